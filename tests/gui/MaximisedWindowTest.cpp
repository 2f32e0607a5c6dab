// The window under a real window manager: the program started as a user
// starts it, on an X server of its own (Xvfb) with openbox managing it.
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

const QSize kScreen(1600, 900);

// A program that runs for the life of the object and is ended at its end
// (asked first, so an X server removes its lock file).
class Running {
public:
    Running(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
        bool keepOutput = false)
    {
        m_process.setProgram(program);
        m_process.setArguments(arguments);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (!keepOutput)
            m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start();
    }
    ~Running()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    bool started() { return m_process.waitForStarted(5000); }
    bool running() const { return m_process.state() == QProcess::Running; }
    // The first line the program writes, without its line end; empty when none comes in time.
    QString firstLine(int milliseconds)
    {
        if (!QTest::qWaitFor([this] { return m_process.canReadLine() || m_process.state() != QProcess::Running; },
                             milliseconds))
            return QString();
        return QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }

private:
    QProcess m_process;
};

QString output(const QString& program, const QStringList& arguments, const QString& display)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(5000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

class MaximisedWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"Xvfb", "openbox", "xprop", "xwininfo"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (scripts/install brings it)";
        // Xvfb picks a display number no other server holds and names it,
        // so test runs side by side never share one.
        environment = QProcessEnvironment::systemEnvironment();
        server = std::make_unique<Running>(QStringLiteral("Xvfb"),
            QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                        QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(kScreen.width()).arg(kScreen.height())},
            environment, true);
        ASSERT_TRUE(server->started());
        const QString number = server->firstLine(30000);
        ASSERT_FALSE(number.isEmpty()) << "Xvfb did not start";
        display = QStringLiteral(":") + number;
        environment.insert(QStringLiteral("DISPLAY"), display);
        manager = std::make_unique<Running>(QStringLiteral("openbox"), QStringList{}, environment);
        ASSERT_TRUE(manager->started());
        ASSERT_TRUE(QTest::qWaitFor([&] { return output(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, display).contains(QLatin1String("window id")); }, 30000))
            << "openbox did not start";
    }

    void TearDown() override
    {
        program.reset();
        manager.reset();
        server.reset();
    }

    // Starts the program's window with extra arguments.
    bool startWindow(const QStringList& arguments)
    {
        QProcessEnvironment env = environment;
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        env.insert(QStringLiteral("HOME"), home.path()); // settings of the browser profile stay here
        program = std::make_unique<Running>(QStringLiteral(VT_BINARY), arguments, env);
        return program->started();
    }

    // The X id of the program's window, empty while it has none. The id
    // changes while the program starts: the embedded browser has the
    // window's surface made anew.
    QString windowId() const
    {
        const QString clients = output(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")}, display);
        for (const auto& match : QRegularExpression(QStringLiteral("0x[0-9a-f]+")).globalMatch(clients))
            if (output(QStringLiteral("xprop"), {QStringLiteral("-id"), match.captured(), QStringLiteral("WM_NAME")}, display).contains(QLatin1String("Velotrace")))
                return match.captured();
        return {};
    }

    QString state(const QString& id) const
    {
        return output(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_STATE")}, display);
    }

    QSize size(const QString& id) const
    {
        const QString info = output(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, display);
        const auto number = [&](const char* field) {
            return QRegularExpression(QLatin1String(field) + QStringLiteral(":\\s+(\\d+)")).match(info).captured(1).toInt();
        };
        return {number("Width"), number("Height")};
    }

    QString display;
    QProcessEnvironment environment;
    QTemporaryDir home;
    std::unique_ptr<Running> server;
    std::unique_ptr<Running> manager;
    std::unique_ptr<Running> program;
};

TEST_F(MaximisedWindow, OpensMaximisedEvenWhenASmallerSizeIsAskedFor)
{
    // As started, and with the size a session or the platform restores.
    for (const QStringList& arguments : {QStringList{}, QStringList{QStringLiteral("-geometry"), QStringLiteral("700x400+30+40")}}) {
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        ASSERT_TRUE(startWindow(arguments));
        QString id;
        const bool maximised = QTest::qWaitFor([&] {
            id = windowId();
            const QString s = id.isEmpty() ? QString() : state(id);
            return s.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_VERT")) && s.contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"));
        }, 30000);
        ASSERT_FALSE(id.isEmpty()) << "no window appeared";
        EXPECT_TRUE(maximised) << state(id).toStdString();
        QTest::qWait(2000); // and it stays so once the program has settled
        id = windowId();
        EXPECT_TRUE(state(id).contains(QLatin1String("_NET_WM_STATE_MAXIMIZED_HORZ"))) << state(id).toStdString();
        const QSize shown = size(id);
        EXPECT_GE(shown.width(), kScreen.width() * 9 / 10) << shown.height();
        EXPECT_GE(shown.height(), kScreen.height() * 8 / 10) << shown.width();
        program.reset();
    }
}

} // namespace
