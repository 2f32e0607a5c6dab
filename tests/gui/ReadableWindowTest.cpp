// What a rider reads first: the height label after a load, the summary
// beside the chart, the calculator's layout and limits, the open dialog.
#include "LanguageTestSupport.h"

#include "CalculatorPanel.h"
#include "DesignMetrics.h"
#include "HeightChart.h"
#include "NumberEdit.h"
#include "PanelStatusBar.h"
#include "PlainToolTip.h"
#include "RadioGroup.h"
#include "SummaryMemo.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolTip>

namespace {

using ReadableWindow = LanguageWindowTest;

QModelIndex row(TForm1& w, int r)
{
    return w.ListView1->model()->index(r, 0);
}

// The built-in language and every shipped one, by menu position.
std::vector<int> everyLanguage(TForm1& w)
{
    std::vector<int> items;
    for (int i = 0; i < w.Language1->actions().size(); ++i)
        items.push_back(i);
    return items;
}

TEST_F(ReadableWindow, ALoadClearsTheHeightOfThePreviousTrack)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("nav-three-rows.kml"));
    w.ListView1->setCurrentIndex(row(w, 2));
    ASSERT_EQ(w.Label13->text(), "38.00");

    openAndWait(w, fixture("window-no-heights.kml"));
    EXPECT_EQ(w.Label13->text(), "") << "a file without heights";

    openAndWait(w, fixture("window-three-sections.kml"));
    w.ListView1->setCurrentIndex(row(w, 0));
    ASSERT_FALSE(w.Label13->text().isEmpty());
    w.ListBox1->setCurrentRow(1);
    settle();
    waitForLoad(w);
    EXPECT_EQ(w.FTrack.capture.FSection, 2);
    EXPECT_EQ(w.Label13->text(), "") << "another section";
}

// The press selects the row and draws its crosshair; the release keeps it.
TEST_F(ReadableWindow, AClickOnTheChartLeavesTheCrosshairOnThePoint)
{
    TForm1& w = openWindow();
    openAndWait(w, fixture("nav-three-rows.kml"));
    settle();
    HeightChart& chart = *w.BasicChart;
    const QPoint at(chart.rowPixel(1).x(), chart.plottingRect().top() + 3);
    QTest::mousePress(&chart, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(w.ListView1->currentIndex().row(), 1);
    EXPECT_EQ(QPoint(chart.crossX(), chart.crossY()), chart.rowPixel(1));
    EXPECT_EQ(chart.grab().toImage().pixelColor(chart.rowPixel(1)), chart.crossColor());
}

// A ride with a long file name, in each language the summary has texts for:
// every line on one row, none cut off or scrolled away.
TEST_F(ReadableWindow, TheSummaryShowsAllItsLinesUnwrapped)
{
    shipLanguage("German.lng");
    shipLanguage("Russian.lng");
    const QString ride = QFileInfo(iniPath()).dir().filePath(QStringLiteral("track_1000000_s42_a_long_afternoon_ride_over_the_pass.kml"));
    ASSERT_TRUE(QFile::copy(fixture("nav-three-rows.kml"), ride));
    TForm1& w = openWindow();
    w.resize(1200, 700);
    for (int language : everyLanguage(w)) {
        choose(w, language);
        openAndWait(w, ride);
        settle();
        const vt::SummaryMemo& memo = *w.Memo2;
        const QString name = w.Language1->actions().at(language)->text();
        SCOPED_TRACE(name.toStdString());
        const QStringList lines = memo.toPlainText().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), vt::SummaryMemo::kLines + 1) << "the eight and the ascent line";
        EXPECT_TRUE(lines[0].contains(QStringLiteral("…")) && lines[0].endsWith(QLatin1String(".kml"))) << lines[0].toStdString();
        EXPECT_EQ(memo.toolTip(), vt::plainToolTip(QDir::toNativeSeparators(ride)));

        const QFontMetrics metrics(memo.font());
        EXPECT_GE(memo.sizeHint().height(), vt::SummaryMemo::kLines * metrics.lineSpacing());
        EXPECT_GE(memo.height(), memo.sizeHint().height());
        EXPECT_GE(memo.width(), memo.sizeHint().width());
        EXPECT_LE(memo.verticalScrollBar()->maximum(), lines.size() - vt::SummaryMemo::kLines) << "the eight show unscrolled";
        for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
            EXPECT_EQ(block.layout()->lineCount(), 1) << block.text().toStdString();
            EXPECT_LE(metrics.horizontalAdvance(block.text()), memo.viewport()->width()) << block.text().toStdString();
        }
        EXPECT_GE(w.BasicChart->width(), w.Panel2->width() - vt::design::px(300)) << "the chart keeps the band's width";
    }
}

// Every widget of the calculator against every other: in each language, and
// with a result far wider than any estimate, nothing overlaps or is clipped.
TEST_F(ReadableWindow, TheCalculatorsWidgetsDoNotOverlap)
{
    for (const QString& path : shippedLanguageFiles())
        shipLanguage(QFileInfo(path).fileName().toUtf8().constData());
    TForm1& w = openWindow();
    w.resize(1200, 700);
    w.PageControl2->setCurrentWidget(w.TabSheet5);
    vt::CalculatorPanel& panel = *w.GroupBox1;
    for (int language : everyLanguage(w)) {
        choose(w, language);
        SCOPED_TRACE(w.Language1->actions().at(language)->text().toStdString());
        for (const char* result : {"0", "19428978000000000000000000.00"}) {
            panel.Label8->setText(QString::fromLatin1(result));
            // The new size climbs one layout level per layout request; the
            // window is a few levels deep.
            for (int level = 0; level < 12; ++level)
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QList<QWidget*> parts;
            for (QWidget* child : panel.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                if (child->isVisible())
                    parts.append(child);
            ASSERT_GE(parts.size(), 19);
            for (QWidget* part : parts) {
                const std::string name = part->objectName().toStdString();
                EXPECT_TRUE(panel.contentsRect().contains(part->geometry())) << name;
                EXPECT_GE(part->width(), part->minimumSizeHint().width()) << name;
                for (QWidget* other : parts)
                    if (other != part)
                        EXPECT_FALSE(part->geometry().intersects(other->geometry()))
                            << name << " overlaps " << other->objectName().toStdString();
            }
            const QRect first = panel.RadioGroup1->item(0)->geometry();
            const QRect second = panel.RadioGroup1->item(1)->geometry();
            EXPECT_FALSE(first.intersects(second));
            EXPECT_TRUE(panel.RadioGroup1->contentsRect().contains(second));
            EXPECT_GE(second.width(), panel.RadioGroup1->item(1)->sizeHint().width());
        }
    }
}

TEST_F(ReadableWindow, RightToLeftTheStatusBarStartsAtTheRight)
{
    shipLanguage("Hebrew.lng");
    TForm1& w = openWindow();
    w.PageControl2->setCurrentWidget(w.TabSheet5);
    const QRect leftToRight = w.StatusBar1->panelRect(0);
    choose(w, 1);
    settle();
    const QRect rightToLeft = w.StatusBar1->panelRect(0);
    EXPECT_EQ(leftToRight.left(), 0);
    EXPECT_EQ(rightToLeft.right(), w.StatusBar1->width() - 1);
    EXPECT_EQ(rightToLeft.width(), leftToRight.width());
    // The result stands on the side the label's arrows point to: on the left.
    EXPECT_LT(w.GroupBox1->Label8->x(), w.GroupBox1->Label7->x());
    EXPECT_TRUE(w.GroupBox1->Label7->text().endsWith(QLatin1String("<<<")));
    choose(w, 0);
    settle();
    EXPECT_EQ(w.StatusBar1->panelRect(0), leftToRight);
    EXPECT_EQ(w.GroupBox1->Label7->text(), "Calories Burned>>>");
}

TEST_F(ReadableWindow, EditsKeepTheirValuesWithinTheirLimitsAndShowThem)
{
    TForm1& w = openWindow();
    w.PageControl2->setCurrentWidget(w.TabSheet5);
    vt::CalculatorPanel& panel = *w.GroupBox1;
    const struct {
        vt::NumberEdit* edit;
        const char* typed;
        const char* kept;
        const char* limits; // shown while the typed value lies outside; null when inside
    } cases[] = {
        {panel.DurationEdit, "99999999999", "999", "0 … 999"}, // ten digits are all that can be typed
        {panel.DurationEdit, "999", "999", nullptr},
        {panel.JvValidateEdit1, "75", "59", "0 … 59"},
        {panel.AgeEdit, "0", "1", "1 … 120"},
        {panel.AgeEdit, "121", "120", "1 … 120"},
        {panel.AgeEdit, "36.5", "36.5", nullptr},
        {panel.WeightEdit, "501", "500", "1 … 500"},
        {panel.HartRateEdit, "300", "250", "1 … 250"},
        {panel.VO2maxEdit, "100.5", "100", "0 … 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit->objectName().toStdString() + " " + c.typed);
        c.edit->setFocus();
        c.edit->clear();
        QToolTip::hideText();
        ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
        QTest::keyClicks(c.edit, c.typed);
        if (c.limits) {
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), QString::fromUtf8(c.limits));
        } else {
            EXPECT_FALSE(QToolTip::isVisible());
        }
        QTest::keyClick(c.edit, Qt::Key_Return);
        EXPECT_EQ(c.edit->text(), c.kept);
    }
}

// Enter closes the dialog while the completion list is open; the list must
// not stay behind as a window of its own.
TEST_F(ReadableWindow, TheOpenDialogsCompletionListClosesWithIt)
{
    QTemporaryDir folder;
    for (const char* name : {"alpine-pass.kml", "alpine-lakes.kml"}) {
        QFile file(QDir(folder.path()).filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TForm1& w = openWindow();
    QFileDialog& dialog = *w.OpenDialog1;
    dialog.setDirectory(folder.path());
    dialog.open();
    auto* nameEdit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(nameEdit);
    QCompleter* completer = nameEdit->completer();
    ASSERT_TRUE(completer);
    nameEdit->setFocus();
    QTest::keyClicks(nameEdit, "alp");
    // The folder is read on a thread of its own: ask until the list has it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        completer->complete();
        return completer->popup()->isVisible();
    }, 10000));
    static_cast<QDialog&>(dialog).done(QDialog::Accepted); // as Enter on a chosen file ends it
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(completer->popup()->isVisible());
}

} // namespace
