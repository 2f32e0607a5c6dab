// A load runs on a worker thread: the window shows that it is busy, keeps
// painting, and holds back every command that would start another load.
#include "WindowTest.h"

#include "HeightChart.h"
#include "PanelStatusBar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDragEnterEvent>
#include <QFile>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>
#include <QTableView>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A track file whose reader waits until the test hands it the contents: a
// named pipe the test holds open for writing, so the scanner blocks in its
// first read and the load lasts as long as the test wants, whatever the
// machine's speed. Should the window block on it (a load on the window's
// thread), a watchdog lets the reader go with an empty file after a while, so
// the test fails instead of hanging.
class HeldTrack {
public:
    explicit HeldTrack(const QString& path)
        : m_path(QFile::encodeName(path))
    {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        // Read and write: opening a pipe so waits for nobody, and it has a writer.
        m_writer = ::open(m_path.constData(), O_RDWR | O_CLOEXEC);
        m_watchdog = std::thread([this] {
            std::unique_lock lock(m_mutex);
            if (!m_done.wait_for(lock, std::chrono::seconds(20), [this] { return m_fed; }))
                release();
        });
    }

    ~HeldTrack()
    {
        bool fed;
        {
            const std::lock_guard lock(m_mutex);
            fed = std::exchange(m_fed, true);
        }
        m_done.notify_all();
        m_watchdog.join();
        if (!fed)
            release();
    }

    bool made() const { return m_made && m_writer >= 0; }

    void feed(const QString& fixturePath)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_fed = true;
        }
        m_done.notify_all();
        QFile source(fixturePath);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll(); // far less than a pipe holds
        ASSERT_EQ(::write(m_writer, bytes.constData(), std::size_t(bytes.size())), bytes.size());
        release();
    }

private:
    // Without a writer the waiting reader meets the end of the file.
    void release()
    {
        const int writer = m_writer.exchange(-1);
        if (writer >= 0)
            ::close(writer);
    }

    QByteArray m_path;
    bool m_made = false;
    std::atomic<int> m_writer{-1};
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_fed = false;
    std::thread m_watchdog;
};

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

bool dropAccepted(TForm1& w, const QString& path)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(w.rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QCoreApplication::sendEvent(&w, &enter);
    return enter.isAccepted();
}

// Open, Reload, export, stroll and the four layer boxes.
std::vector<bool> trackCommandsEnabled(const TForm1& w)
{
    return {w.ToolbarButton971->isEnabled(), w.ToolbarButton974->isEnabled(), w.ToolbarButton975->isEnabled(),
            w.OpenFile1->isEnabled(), w.Savefile1->isEnabled(), w.CheckBox4->isEnabled(),
            w.CheckBoxTraffic->isEnabled(), w.CheckBoxBicycling->isEnabled(), w.CheckBox3->isEnabled(),
            w.CheckBoxStreeView->isEnabled()};
}

class BackgroundLoad : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        online = false; // the map pane plays no part here
        useGoogleMaps(); // so every layer box is there to be held back
    }

    QString heldPath() const { return m_dir.filePath(QStringLiteral("held.kml")); }

private:
    QTemporaryDir m_dir;
};

TEST_F(BackgroundLoad, ALongLoadShowsItIsBusyKeepsPaintingAndHoldsBackOtherCommands)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("window-two-tuples.kml"));
    w.CheckBox4->setChecked(true); // strolling through the old table when the load starts
    HeldTrack held(heldPath());
    ASSERT_TRUE(held.made());
    auto* bar = w.StatusBar1->findChild<QProgressBar*>(QStringLiteral("LoadProgress"));
    ASSERT_NE(bar, nullptr);
    PaintCounter painted;
    bar->installEventFilter(&painted);
    QSignalSpy loaded(&w, &TForm1::trackLoaded);

    w.openTrackFile(heldPath());
    ASSERT_TRUE(w.isLoading());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "a quick load shows nothing";
    EXPECT_EQ(w.ListView1->model()->rowCount(), 0) << "the views are emptied at once";

    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::overrideCursor() != nullptr; }, 10000));
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return painted.paints > 0; }, 10000)) << "the window stopped painting";

    // Every command that would start another load waits, visibly.
    EXPECT_EQ(trackCommandsEnabled(w), std::vector<bool>(10, false));
    w.openTrackFile(fixture("window-three-sections.kml"));
    w.ToolbarButton974Click();
    w.ListBox1Click();
    w.ToolbarButton975Click();
    w.Timer1Timer();
    EXPECT_FALSE(dropAccepted(w, fixture("window-three-sections.kml")));
    QTest::qWait(50);
    EXPECT_TRUE(w.isLoading());
    EXPECT_EQ(loaded.count(), 0);

    held.feed(fixture("window-two-tuples.kml"));
    ASSERT_TRUE(loaded.wait(30000));
    QTest::qWait(50);
    EXPECT_EQ(loaded.count(), 1) << "the held-back commands started no load of their own";
    EXPECT_FALSE(w.isLoading());
    EXPECT_EQ(w.ListView1->model()->rowCount(), 2);
    EXPECT_EQ(w.ListBox1->count(), 1);
    EXPECT_EQ(w.StatusBar1->panelText(2), heldPath());
    EXPECT_TRUE(w.Memo2->toPlainText().contains("Accum: 6.00 m"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(trackCommandsEnabled(w), std::vector<bool>(10, true));
    EXPECT_TRUE(dropAccepted(w, fixture("window-three-sections.kml")));
    EXPECT_TRUE(messages.empty());
}

// Two rides never share the memory: while a reload reads the file again, the
// window holds nothing of the ride it replaces, its text included.
TEST_F(BackgroundLoad, AReloadLetsGoOfTheRideItReplacesBeforeReadingTheNext)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("ride-values.kml"));
    ASSERT_GT(w.FTrack.capture.FCoordText.size(), 1000u);
    w.ToolbarButton974Click();
    ASSERT_TRUE(w.isLoading());
    EXPECT_LT(w.FTrack.capture.FCoordText.capacity(), 100u) << "the old ride's text is kept through the load";
    EXPECT_TRUE(w.FTrack.analysis.rows.empty());
    EXPECT_EQ(w.BasicChart->pointCount(), 0);
    waitForLoad(w);
    EXPECT_GT(w.FTrack.capture.FCoordText.size(), 1000u);
}

TEST_F(BackgroundLoad, AfterALoadTheStrollBoxIsAsTheCommandLeavesIt)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("window-no-heights.kml"));
    ASSERT_FALSE(w.CheckBox4->isEnabled());
    w.ToolbarButton974Click(); // Reload leaves the box as it was
    waitForLoad(w);
    EXPECT_FALSE(w.CheckBox4->isEnabled());
    EXPECT_TRUE(w.ToolbarButton971->isEnabled());

    openAndWait(w, fixture("window-two-tuples.kml"));
    EXPECT_TRUE(w.CheckBox4->isEnabled());
    openAndWait(w, fixture("window-bad-longitude.kml")); // ends at its conversion error
    EXPECT_TRUE(w.CheckBox4->isEnabled());
}

TEST_F(BackgroundLoad, ClosingTheWindowDuringALoadLeavesNothingBehind)
{
    HeldTrack held(heldPath());
    ASSERT_TRUE(held.made());
    {
        TForm1& w = openWindow();
        w.openTrackFile(heldPath());
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::overrideCursor() != nullptr; }, 10000));
        w.close();
        window.reset();
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    held.feed(fixture("window-two-tuples.kml"));
    QTest::qWait(100); // the orphaned load's result arrives nowhere
    EXPECT_TRUE(messages.empty());
}

} // namespace
