/*
 * Runs the display's helper processes and the Xlib connection. The constructor starts Xvfb and, on
 * request, openbox, recording a failure message rather than throwing. The destructor takes them
 * down in reverse order. StartServer learns the display number through a pipe given to Xvfb, and
 * StartWindowManager connects to that display and watches the root window until openbox has taken
 * the screen.
 */
#include "XDisplay.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifdef SOVREK_TEST_HAVE_XLIB
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

extern char** environ;

namespace {

// Ends a child with SIGTERM and reaps it; the pid then becomes -1, so a later call for it does
// nothing.
void Stop(pid_t& pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

} // namespace

XDisplay::XDisplay(const Options& options) {
    if (!StartServer(options.screen)) {
        m_Failure = "Xvfb could not be started";
        return;
    }
    // Reached only when the server runs, so a failed start leaves DISPLAY and Qt's platform as
    // they were.
    setenv("DISPLAY", m_Name.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (options.windowManager && !StartWindowManager())
        m_Failure = "openbox could not be started on " + m_Name;
}

XDisplay::~XDisplay() {
    // The window manager goes first, while the server it draws on still exists; the server goes
    // last.
    Stop(m_Manager);
#ifdef SOVREK_TEST_HAVE_XLIB
    if (m_Connection)
        XCloseDisplay(static_cast<Display*>(m_Connection));
#endif
    Stop(m_Server);
}

bool XDisplay::StartServer(const char* screen) {
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        // A test that crashes leaves no server behind holding its output open.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent drops its copy of the write end, so the read below sees end of file if Xvfb dies
    // before writing instead of blocking for ever.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    // Xvfb writes the number it took once it accepts connections.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) {
        waitpid(pid, nullptr, 0);
        return false;
    }
    m_Server = pid;
    // A written "1\n" gives the name ":1".
    m_Name = ":" + number;
    return true;
}

bool XDisplay::StartWindowManager() {
#ifdef SOVREK_TEST_HAVE_XLIB
    // The connection must exist before openbox runs, because RootWindows reads through it to see
    // when openbox has taken over.
    m_Connection = XOpenDisplay(m_Name.c_str());
    if (!m_Connection)
        return false;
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
        return false;
    m_Manager = pid;
    // Managing the screen shows as the supporting window on the root window.
    for (int i = 0; i < 200; ++i) {
        if (!RootWindows("_NET_SUPPORTING_WM_CHECK").empty())
            return true;
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            // Already reaped here, so the destructor must not signal or wait for it again.
            m_Manager = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    Stop(m_Manager);
    return false;
#else
    return false; // built without Xlib: the window manager's state cannot be read
#endif
}

std::vector<unsigned long> XDisplay::RootWindows(const char* property) const {
    std::vector<unsigned long> windows;
#ifdef SOVREK_TEST_HAVE_XLIB
    auto* display = static_cast<Display*>(m_Connection);
    if (!display)
        return windows;
    // Waits until the server has handled every earlier request, so the property read reflects
    // them.
    XSync(display, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom atom = XInternAtom(display, property, False);
    if (XGetWindowProperty(display, DefaultRootWindow(display), atom, 0, 4096, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        windows.assign(ids, ids + count);
    }
    if (data)
        XFree(data);
#else
    static_cast<void>(property);
#endif
    return windows;
}

void XDisplay::Screenshot(const char* step) {
    const QByteArray folder = qgetenv("SOVREK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    // Blocks until the import command ends; m_Shot is raised first, so shots are numbered from 01,
    // and the third shot of step "menu" is 03-menu.png.
    QProcess::execute(QStringLiteral("import"),
                      {QStringLiteral("-display"), QString::fromStdString(m_Name),
                       QStringLiteral("-window"), QStringLiteral("root"),
                       QStringLiteral("%1/%2-%3.png")
                           .arg(QString::fromLocal8Bit(folder))
                           .arg(++m_Shot, 2, 10, QLatin1Char('0'))
                           .arg(QLatin1String(step))});
}
