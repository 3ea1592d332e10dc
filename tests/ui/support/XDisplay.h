// A real X display of the test program's own, for window tests about keys, focus, pop-ups and
// stacking, which the offscreen platform only partly imitates: Xvfb on a display number it
// picks itself and, on request, openbox as the window manager. Without them the program
// reports a skip (exit code 77, which ctest takes as a skip for every *OnXTest).
#pragma once

#include <QApplication>
#include <QtTest>

#include <cstdio>
#include <string>
#include <sys/types.h>
#include <vector>

class XDisplay {
  public:
    struct Options {
        const char* screen = "1024x768x24"; // Xvfb's screen: width x height x depth
        bool windowManager = false;         // openbox, for stacking and activation as on a desktop
    };

    static constexpr int kSkipped = 77;

    // Starts the server (and the window manager) and points DISPLAY and Qt's platform at it.
    explicit XDisplay(const Options& options);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // Empty when everything asked for runs; otherwise why not (the skip message).
    const std::string& Failure() const { return m_Failure; }
    const std::string& Name() const { return m_Name; }

    // A root window property holding window ids as the window manager keeps it
    // ("_NET_ACTIVE_WINDOW", "_NET_CLIENT_LIST_STACKING"), read after the server has caught up.
    std::vector<unsigned long> RootWindows(const char* property) const;

    // With SOVREK_SCREENSHOT_DIR set, saves the screen there as NN-step.png to look at.
    void Screenshot(const char* step);

  private:
    bool StartServer(const char* screen);
    bool StartWindowManager();

    std::string m_Name;
    std::string m_Failure;
    pid_t m_Server = -1;
    pid_t m_Manager = -1;
    void* m_Connection = nullptr; // Xlib's Display, kept out of the tests' headers
    int m_Shot = 0;
};

// The body of a test program's main(): the display, then the Qt application and the test object
// on it; the display ends after both.
template <class Test> int RunTestOnX(int argc, char** argv, const XDisplay::Options& options = {}) {
    XDisplay display(options);
    if (!display.Failure().empty()) {
        std::fprintf(stderr, "SKIP: %s (scripts/install-deps.sh installs it)\n",
                     display.Failure().c_str());
        return XDisplay::kSkipped;
    }
    QApplication app(argc, argv);
    Test test(display);
    return QTest::qExec(&test, argc, argv);
}
