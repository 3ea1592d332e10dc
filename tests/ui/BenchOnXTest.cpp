// The service bench on a real X display with a window manager (openbox): a desktop stacks and
// activates windows itself, which the offscreen platform does not imitate. After the bench's
// file dialog and each of its questions the bench must still be in front of the main window.
// The program starts its own Xvfb (on a display number it picks) and openbox; without them it
// reports a skip (exit code 77). With SOVREK_SCREENSHOT_DIR set, the screen is saved there
// after each step (`import -window root`) to look at.
#include "app/BenchCommands.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/QtPrompts.h"
#include "app/ServiceBench.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Starts Xvfb on a display number it picks itself; the number, or an empty text.
std::string StartXvfb(pid_t* server) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x900x24", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return {};
    }
    std::string display;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        display += c;
    close(fds[0]);
    if (display.empty()) {
        waitpid(pid, nullptr, 0);
        return {};
    }
    *server = pid;
    return ":" + display;
}

// A root window property of window ids (`name`), as the window manager keeps it.
std::vector<Window> RootWindows(Display* display, const char* name) {
    std::vector<Window> windows;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, name, False);
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 4096, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        windows.assign(ids, ids + count);
    }
    if (data)
        XFree(data);
    return windows;
}

// Starts openbox on the display and waits until it manages the screen; its process id, or -1.
pid_t StartWindowManager(Display* display) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char name[] = "openbox";
    char* argv[] = {name, nullptr};
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, "openbox", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return -1;
    for (int i = 0; i < 200; ++i) {
        if (!RootWindows(display, "_NET_SUPPORTING_WM_CHECK").empty())
            return pid;
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return -1;
}

Display* g_Display = nullptr;

} // namespace

class BenchOnXTest : public QObject {
    Q_OBJECT

    QtPrompts m_Prompts;
    std::unique_ptr<CMainFrame> m_Frame;
    CBenchCommands* m_Commands = nullptr;
    QTemporaryDir m_Folder;
    QString m_Key;
    int m_Shot = 0;

    CServiceBench& Bench() const { return *m_Commands->Window(); }

    // Answers the next modal dialog once it is shown (`answer` gets it), while the code that
    // opened it waits in the dialog's loop.
    void WhenDialogShows(std::function<void(QWidget*)> answer) {
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll, answer] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            // Shown on the screen for a moment, as a person would see it.
            QTimer::singleShot(300, modal, [this, modal, answer] {
                Screenshot("dialog");
                answer(modal);
            });
        });
        poll->start(50);
    }

    static void ClickButton(QWidget* dialog, const QString& text) {
        const auto buttons = dialog->findChildren<QPushButton*>();
        const auto found = std::find_if(buttons.begin(), buttons.end(), [&](QPushButton* b) {
            return b->text().remove('&') == text;
        });
        QVERIFY2(found != buttons.end(), qPrintable(text));
        (*found)->click();
    }

    void Screenshot(const char* step) {
        const QByteArray folder = qgetenv("SOVREK_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"),
                           QStringLiteral("%1/%2-%3.png")
                               .arg(QString::fromLocal8Bit(folder))
                               .arg(++m_Shot, 2, 10, QLatin1Char('0'))
                               .arg(QLatin1String(step))});
    }

    // The bench is the active window and stacked above the main window, and stays so a while
    // (the desktop may change its mind a moment after a dialog has gone).
    bool BenchInFront(QString& why) const {
        XSync(g_Display, False);
        const std::vector<Window> stacking = RootWindows(g_Display, "_NET_CLIENT_LIST_STACKING");
        const std::vector<Window> active = RootWindows(g_Display, "_NET_ACTIVE_WINDOW");
        const auto bench = std::find(stacking.begin(), stacking.end(), Bench().winId());
        const auto frame = std::find(stacking.begin(), stacking.end(), m_Frame->winId());
        if (bench == stacking.end() || frame == stacking.end()) {
            why = QStringLiteral("a window is not managed");
            return false;
        }
        if (bench < frame) {
            why = QStringLiteral("the main window is stacked above the bench");
            return false;
        }
        if (active.empty() || active[0] != Bench().winId()) {
            why = QStringLiteral("the bench is not the active window");
            return false;
        }
        return true;
    }

    void CheckBenchInFront(const char* step) {
        QString why;
        // The state to look at, as it settles (or not).
        static_cast<void>(QTest::qWaitFor([&] { return BenchInFront(why); }, 5000));
        QTest::qWait(700);
        Screenshot(step);
        QVERIFY2(BenchInFront(why), qPrintable(QStringLiteral("%1: %2").arg(step, why)));
        QVERIFY(QApplication::activeWindow() == &Bench());
    }

  private slots:
    void initTestCase() {
        m_Key = m_Folder.filePath(QStringLiteral("Softcam.key"));
        QFile key(m_Key);
        QVERIFY(key.open(QIODevice::WriteOnly));
        key.write("keys");
        key.close();

        m_Frame = std::make_unique<CMainFrame>();
        m_Prompts.SetParent(m_Frame.get());
        m_Commands = new CBenchCommands(m_Prompts, *m_Frame);
        m_Frame->setGeometry(40, 40, 1100, 800);
        m_Frame->show();
        QVERIFY(QTest::qWaitForWindowActive(m_Frame.get()));
        m_Frame->Action(ID_SERVICE_BENCH)->trigger();
        QVERIFY(QTest::qWaitForWindowActive(&Bench()));
        // Smaller than the main window, so both show.
        Bench().resize(900, 600);
        Bench().SetPortSource([] { return std::vector<SerialPortInfo>{}; });
        CheckBenchInFront("opened");
    }

    void cleanupTestCase() { m_Frame.reset(); }

    void afterTheFileDialog() {
        Bench().SetJob(BenchJob::CasKey);
        QString chosen = m_Key;
        WhenDialogShows([chosen](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            QVERIFY(files);
            files->selectFile(chosen);
            QMetaObject::invokeMethod(files, &QDialog::accept);
        });
        Bench().Browse();
        CheckBenchInFront("file-dialog");
    }

    void afterAMessage() {
        // No port ticked: the bench says so in a message box.
        WhenDialogShows([](QWidget* dialog) { ClickButton(dialog, QStringLiteral("OK")); });
        QVERIFY(!Bench().Start());
        CheckBenchInFront("message");
    }

    void afterTheQuestionBeforeAWrite() {
        Bench().AddPort(QStringLiteral("/dev/sovrek-bench-no-such-port"));
        Bench().SetJob(BenchJob::CasKey);
        Bench().SetInput(m_Key);
        WhenDialogShows([](QWidget* dialog) { ClickButton(dialog, QStringLiteral("No")); });
        QVERIFY(!Bench().Start());
        CheckBenchInFront("question");
    }

    void afterTheDatabaseCheckQuestion() {
        // A database whose TV channel 3 repeats channel 1's service: Check Database finds it.
        const QString repeat = m_Folder.filePath(QStringLiteral("Repeat.UDB"));
        MakeSampleDatabase(SAMPLE_SMALL);
        g_ChListHead[ID_CH_TV_SERVICE][2].setProgramNo(1);
        QVERIFY(StoreUdbFile(repeat.toStdString()).ok);
        ResetDatabaseState();
        Bench().SetJob(BenchJob::DownloadUdb);
        Bench().SetInput(repeat);
        WhenDialogShows([](QWidget* dialog) { ClickButton(dialog, QStringLiteral("Cancel")); });
        QVERIFY(!Bench().Start());
        CheckBenchInFront("database-check");
    }

    void afterTheMainWindowWasClickedAndTheBenchAskedFor() {
        // The main window brought forward by a click, then the menu command again: the bench
        // comes back in front.
        m_Frame->raise();
        m_Frame->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == m_Frame.get());
        m_Frame->Action(ID_SERVICE_BENCH)->trigger();
        CheckBenchInFront("asked-for-again");
    }
};

int main(int argc, char** argv) {
    pid_t server = -1;
    const std::string display = StartXvfb(&server);
    if (display.empty()) {
        std::fprintf(stderr, "SKIP: Xvfb could not be started (scripts/install-deps.sh installs "
                             "it)\n");
        return 77;
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    g_Display = XOpenDisplay(display.c_str());
    const pid_t manager = g_Display ? StartWindowManager(g_Display) : -1;
    int result = 77;
    if (manager < 0) {
        std::fprintf(stderr,
                     "SKIP: openbox could not be started on %s (scripts/install-deps.sh "
                     "installs it)\n",
                     display.c_str());
    } else {
        QApplication app(argc, argv);
        BenchOnXTest test;
        result = QTest::qExec(&test, argc, argv);
        kill(manager, SIGTERM);
        waitpid(manager, nullptr, 0);
    }
    if (g_Display)
        XCloseDisplay(g_Display);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return result;
}

#include "BenchOnXTest.moc"
