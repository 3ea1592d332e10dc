/*
 * Blocks SIGTERM and SIGINT, saves the mask from before that, minus those two, as the wait mask,
 * and installs a handler that only sets a flag for requested() to read.
 */
#include "StopSignal.h"

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;
sigset_t g_waitMask;

void OnStopSignal(int) {
    g_stopRequested = 1;
}

} // namespace

bool StopSignal::install() {
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    if (sigprocmask(SIG_BLOCK, &stopSignals, &g_waitMask) != 0)
        return false;
    // The saved mask is the one from before blocking, so both signals are taken out in case they
    // were already blocked then.
    sigdelset(&g_waitMask, SIGTERM);
    sigdelset(&g_waitMask, SIGINT);

    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGTERM, &action, nullptr) != 0 || sigaction(SIGINT, &action, nullptr) != 0)
        return false;
    return true;
}

bool StopSignal::requested() {
    return g_stopRequested != 0;
}

const sigset_t& StopSignal::waitMask() {
    return g_waitMask;
}
