/*
 * Turns SIGTERM, SIGINT and SIGHUP into an exit of the event loop through a self-pipe. The handler
 * writes the signal number as one byte. A read notifier on the pipe drains every byte and exits
 * with 128 plus the last number, which StopSignalTaken keeps.
 */
#include "app/StopSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_SignalPipe[2] = {-1, -1};
int g_StopSignal = 0;

extern "C" void OnStopSignal(int sig) {
    // The handler saves and restores errno, so a failing write cannot change the error value of
    // the code it interrupted.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] ssize_t n = ::write(g_SignalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void QuitOnStopSignals(QCoreApplication& app) {
    if (::pipe2(g_SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_SignalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        unsigned char byte = 0;
        while (::read(g_SignalPipe[0], &byte, 1) == 1)
            g_StopSignal = byte;
        QCoreApplication::exit(128 + g_StopSignal);
    });
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

int StopSignalTaken() {
    return g_StopSignal;
}
