// A program that starts children with QProcess (the service bench its commands, the demo box
// its simulated box) stays as it was: what the child changes between its start and its exec
// (the signal dispositions QProcess and a child modifier reset) is the child's alone, and the
// program can start threads afterwards. Under ThreadSanitizer this holds only with the build's
// treatment of QProcess's vfork-style start (tests/sanitizers/TsanVforkAsFork.cpp).
#include <QProcess>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <thread>

namespace {

volatile std::sig_atomic_t g_Caught = 0;

extern "C" void OnUser1(int) {
    g_Caught = 1;
}

} // namespace

class ChildProcessTest : public QObject {
    Q_OBJECT

  private slots:
    void theParentKeepsItsSignalHandlersAndStartsThreads() {
        struct sigaction action {};
        action.sa_handler = OnUser1;
        sigemptyset(&action.sa_mask);
        QCOMPARE(::sigaction(SIGUSR1, &action, nullptr), 0);

        for (int run = 0; run < 2; ++run) {
            QProcess child;
            child.setProgram(QStringLiteral("/bin/sh"));
            child.setArguments({QStringLiteral("-c"), QStringLiteral("exit 3")});
            child.setChildProcessModifier([] { ::signal(SIGUSR1, SIG_DFL); });
            child.start();
            QVERIFY(child.waitForFinished(20000));
            QCOMPARE(child.exitStatus(), QProcess::NormalExit);
            QCOMPARE(child.exitCode(), 3);

            g_Caught = 0;
            QCOMPARE(::raise(SIGUSR1), 0);
            QCOMPARE(int(g_Caught), 1);

            std::atomic<bool> ran = false;
            std::thread worker([&ran] { ran = true; });
            worker.join();
            QVERIFY(ran);
        }
        ::signal(SIGUSR1, SIG_DFL);
    }
};

QTEST_MAIN(ChildProcessTest)
#include "ChildProcessTest.moc"
