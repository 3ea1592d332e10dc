// The window stopped by a signal, or killed, while MPEG Encode waits for the encoder leaves no
// encoder behind. The window runs in a child process (this program again, set up as sovrek's
// main sets it up: the stop signals, the application, MPEG Encode from its menu); the test
// signals it once the encoder runs. The encoder is a stand-in that never finishes.

#include "ScriptedPrompts.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "app/StopSignals.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>

namespace {

constexpr const char* PICTURE_VARIABLE = "SOVREK_STOP_TEST_PICTURE";

// The window of the child process: MPEG Encode of `picture` as soon as the loop runs.
int RunWindow(int argc, char** argv, const QString& picture) {
    QApplication app(argc, argv);
    QuitOnStopSignals(app);
    QSettings settings(QFileInfo(picture).dir().filePath(QStringLiteral("settings.ini")),
                       QSettings::IniFormat);
    ScriptedPrompts prompts;
    prompts.files = {picture};
    CSovrekApp sovrek(prompts, settings);
    if (!sovrek.InitInstance(QString()))
        return 3;
    QAction* encode = sovrek.Frame()->Action(ID_MPEG_ENCODE);
    if (!encode->isEnabled())
        return 4;
    QTimer::singleShot(0, encode, &QAction::trigger);
    return QApplication::exec();
}

// True while the process runs (a zombie has ended and only waits to be reaped).
bool Alive(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("State:"))
            return !line.mid(6).trimmed().startsWith('Z');
    }
    return false;
}

} // namespace

class WindowEncodeStopTest : public QObject {
    Q_OBJECT

  private slots:
    void noEncoderOutlivesTheWindow_data() {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGKILL") << int(SIGKILL);
    }
    void noEncoderOutlivesTheWindow() {
        QFETCH(int, sig);
        QTemporaryDir tmp;
        const QString fake = tmp.filePath(QStringLiteral("menc"));
        {
            QFile script(fake);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\necho $$ > \"$(dirname \"$0\")/menc.pid\"\nexec sleep 300\n");
        }
        QVERIFY(
            QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString picture = tmp.filePath(QStringLiteral("p.tga"));
        {
            QFile file(picture);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("\0\0\2\0\0\0\0\0\0\0\0\0\10\0\10\0\30\40", 18) +
                       QByteArray(192, '\0'));
        }

        QProcess window;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(PICTURE_VARIABLE), picture);
        env.insert(QStringLiteral("PATH"), tmp.path() + ':' + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        window.setProcessEnvironment(env);
        window.setProcessChannelMode(QProcess::ForwardedChannels);
        window.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(window.waitForStarted());
        qint64 encoder = 0;
        // Whatever the outcome, nothing this test started is left running.
        const auto tidy = qScopeGuard([&] {
            if (encoder > 0 && Alive(encoder))
                ::kill(static_cast<pid_t>(encoder), SIGKILL);
            window.kill();
            window.waitForFinished();
        });

        const QString pidFile = tmp.filePath(QStringLiteral("menc.pid"));
        QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo(pidFile).size() > 0 || window.state() == QProcess::NotRunning, 20000);
        QVERIFY2(window.state() == QProcess::Running,
                 qPrintable(QStringLiteral("the window ended with %1").arg(window.exitCode())));
        QFile pidText(pidFile);
        QVERIFY(pidText.open(QIODevice::ReadOnly));
        encoder = pidText.readAll().trimmed().toLongLong();
        QVERIFY(encoder > 0);
        QVERIFY(Alive(encoder));

        QCOMPARE(::kill(static_cast<pid_t>(window.processId()), sig), 0);
        QVERIFY2(window.waitForFinished(5000), "the window did not end");
        if (sig == SIGKILL) {
            QCOMPARE(window.exitStatus(), QProcess::CrashExit);
        } else {
            // A clean stop: the main loop ended with the signal's status.
            QCOMPARE(window.exitStatus(), QProcess::NormalExit);
            QCOMPARE(window.exitCode(), 128 + sig);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(!Alive(encoder), "the encoder outlived the window", 5000);
        QVERIFY(!QFile::exists(tmp.filePath(QStringLiteral("p.mpg"))));
    }
};

int main(int argc, char** argv) {
    const QByteArray picture = qgetenv(PICTURE_VARIABLE);
    if (!picture.isEmpty())
        return RunWindow(argc, argv, QString::fromLocal8Bit(picture));
    QApplication app(argc, argv);
    WindowEncodeStopTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "WindowEncodeStopTest.moc"
