#pragma once
#include "TForm1.h"
#include "WindowHooks.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The user's locale for the life of the scope.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

// A window on a settings file of its own, with the network probe answering
// `online` and the messages recorded instead of shown.
class WindowTest : public ::testing::Test {
protected:
    struct Message {
        vt::MessageKind kind;
        QString text;
    };

    void TearDown() override { window.reset(); }

    // The probe answers `online` when asked; messages land in `messages`.
    vt::WindowHooks hooks()
    {
        vt::WindowHooks h;
        h.online = [this] { return online; };
        h.tileCache = m_dir.filePath(QStringLiteral("tiles.sqlite"));
        h.messages = [this](QWidget*, vt::MessageKind kind, const QString& text) { messages.push_back({kind, text}); };
        return h;
    }

    TForm1& openWindow()
    {
        window = std::make_unique<TForm1>(iniPath(), hooks());
        window->show();
        return *window;
    }

    // Google Maps as the map (the fake Maps API stands in for it): a key in
    // the settings file, as a user who has one.
    void useGoogleMaps() const
    {
        QFile ini(iniPath());
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Map]\r\nApiKey=k\r\n");
    }

    QString iniPath() const { return m_dir.filePath(QStringLiteral("velotrace.ini")); }

    static QString fixture(const char* name) { return QStringLiteral(VT_TEST_DATA "/") + QLatin1String(name); }

    // Waits until the window's running load has ended: loads run on a worker thread.
    static void waitForLoad(TForm1& w)
    {
        if (!w.isLoading())
            return;
        QSignalSpy loaded(&w, &TForm1::trackLoaded);
        ASSERT_TRUE(loaded.wait(30000)) << "the load did not end";
    }

    // Opens path as the Open command does and waits for its load.
    static void openAndWait(TForm1& w, const QString& path)
    {
        w.openTrackFile(path);
        waitForLoad(w);
    }

    // Lets queued handlers run.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    bool online = true;
    std::vector<Message> messages;
    std::unique_ptr<TForm1> window;

private:
    QTemporaryDir m_dir;
};
