// The window stopped by a signal while the link dialog runs a transfer ends within moments and
// lets go of the port, also in the boot loader's flash wait that only Cancel ends. The window
// runs in a child process (this program again, set up as sovrek's main sets it up: the stop
// signals, the application, --port, a transfer command from its menu) against the simulated
// box, which this test owns and which keeps the transfer going: a box that never finishes
// writing its flash, or a slow line carrying the box's whole database. A stop, like Cancel,
// takes effect at the transfer's next stop check; in a wait for the box that is when the read
// in progress ends (up to one port time-out), so the flash wait runs with the times divided.

#include "HexImage.h"
#include "ScriptedPrompts.h"
#include "SimProcess.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "app/StopSignals.h"
#include "boxui/LinkCommands.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"
#include "link/LinkTiming.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <string>
#include <vector>

namespace {

// What the child process is to do: the port, the command and its file, the times' divisor.
constexpr const char* DEVICE_VARIABLE = "SOVREK_LINK_STOP_TEST_DEVICE";
constexpr const char* COMMAND_VARIABLE = "SOVREK_LINK_STOP_TEST_COMMAND";
constexpr const char* FILE_VARIABLE = "SOVREK_LINK_STOP_TEST_FILE";
constexpr const char* DIVISOR_VARIABLE = "SOVREK_LINK_STOP_TEST_DIVISOR";

// The window of the child process: `command` ("Download s/w via Boot" of `file`, or "Upload
// UDB Data") to `device` as soon as the loop runs.
int RunWindow(int argc, char** argv) {
    QApplication app(argc, argv);
    QuitOnStopSignals(app);
    const QString device = qEnvironmentVariable(DEVICE_VARIABLE);
    const int command = qEnvironmentVariableIntValue(COMMAND_VARIABLE);
    const QString file = qEnvironmentVariable(FILE_VARIABLE);
    QSettings settings(
        QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("settings.ini")),
        QSettings::IniFormat);
    ScriptedPrompts prompts;
    prompts.files = {file};
    prompts.answers = {Prompts::Answer::Ok}; // the upload's question
    CSovrekApp sovrek(prompts, settings);
    sovrek.SetPortOverride(device);
    if (!sovrek.InitInstance(QString()))
        return 3;
    sovrek.LinkCommands()->SetTiming(
        LinkTiming{}.Scaled(qEnvironmentVariableIntValue(DIVISOR_VARIABLE)));
    QAction* action = sovrek.Frame()->Action(command);
    if (!action->isEnabled())
        return 4;
    QTimer::singleShot(0, action, &QAction::trigger);
    return QApplication::exec();
}

// The terminals a process holds open.
QStringList OpenTerminals(qint64 pid) {
    QStringList found;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = fd.symLinkTarget();
        if (target.startsWith(QLatin1String("/dev/pts/")))
            found << target;
    }
    return found;
}

} // namespace

class WindowLinkStopTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_Tmp;

    QString BootImage() {
        const QString path = m_Tmp.filePath(QStringLiteral("image.hex"));
        if (!QFile::exists(path))
            WriteHexFile(path.toStdString(), MakeMainImage({}, 4000));
        return path;
    }
    QString FullDatabase() {
        const QString path = m_Tmp.filePath(QStringLiteral("full.UDB"));
        if (!QFile::exists(path)) {
            MakeSampleDatabase(SAMPLE_FULL);
            (void)StoreUdbFile(path.toStdString());
            ResetDatabaseState();
        }
        return path;
    }

  private slots:
    void theWindowEndsAndLetsGoOfThePort_data() {
        QTest::addColumn<QStringList>("boxArgs");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("file");        // what the window sends
        QTest::addColumn<int>("divisor");         // of the link's times
        QTest::addColumn<QString>("runningWhen"); // the box's log line once the transfer runs
        QTest::addColumn<int>("sig");
        // The flash wait never ends by itself; the slow line takes over a minute to carry the
        // database, a block every few milliseconds.
        const QStringList flash = {"--boot", "--fault", "boot-no-flash"};
        const QStringList slow = {"--baud", "57600", "--udb", FullDatabase()};
        for (const auto& [name, sig] : std::initializer_list<std::pair<const char*, int>>{
                 {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}}) {
            QTest::addRow("flash wait, %s", name)
                << flash << int(ID_DOWNLOAD_BOOT) << BootImage() << 8
                << QStringLiteral("fault boot-no-flash") << sig;
            QTest::addRow("slow upload, %s", name) << slow << int(ID_UPLOAD_UDB) << QString() << 1
                                                   << QStringLiteral("send table 1") << sig;
        }
    }
    void theWindowEndsAndLetsGoOfThePort() {
        QFETCH(QStringList, boxArgs);
        QFETCH(int, command);
        QFETCH(QString, file);
        QFETCH(int, divisor);
        QFETCH(QString, runningWhen);
        QFETCH(int, sig);
        std::vector<std::string> args;
        for (const QString& a : boxArgs)
            args.push_back(a.toStdString());
        SimProcess box(args);
        QVERIFY(box.started());
        QTemporaryDir config;

        QProcess window;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(DEVICE_VARIABLE), QString::fromStdString(box.devicePath()));
        env.insert(QLatin1String(COMMAND_VARIABLE), QString::number(command));
        env.insert(QLatin1String(FILE_VARIABLE), file);
        env.insert(QLatin1String(DIVISOR_VARIABLE), QString::number(divisor));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        window.setProcessEnvironment(env);
        window.setProcessChannelMode(QProcess::ForwardedChannels);
        window.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(window.waitForStarted());
        // Whatever the outcome, the window this test started does not outlive it.
        const auto tidy = qScopeGuard([&] {
            window.kill();
            window.waitForFinished();
        });

        QTRY_VERIFY_WITH_TIMEOUT(box.readLog().find(runningWhen.toStdString()) !=
                                         std::string::npos ||
                                     window.state() == QProcess::NotRunning,
                                 30000);
        QVERIFY2(window.state() == QProcess::Running,
                 qPrintable(QStringLiteral("the window ended with %1").arg(window.exitCode())));
        // The transfer runs on the box's line.
        QCOMPARE(
            OpenTerminals(window.processId()),
            QStringList{QFileInfo(QString::fromStdString(box.devicePath())).canonicalFilePath()});

        QCOMPARE(::kill(static_cast<pid_t>(window.processId()), sig), 0);
        QVERIFY2(window.waitForFinished(5000), "the window did not end");
        // A clean stop: the main loop ended with the signal's status.
        QCOMPARE(window.exitStatus(), QProcess::NormalExit);
        QCOMPARE(window.exitCode(), 128 + sig);
        // The box is still there for the next transfer (its destructor checks its clean end).
        QVERIFY(box.running());
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(DEVICE_VARIABLE))
        return RunWindow(argc, argv);
    QApplication app(argc, argv);
    WindowLinkStopTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "WindowLinkStopTest.moc"
