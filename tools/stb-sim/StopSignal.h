#pragma once

#include <csignal>

// SIGTERM and SIGINT end the box cleanly. They stay blocked except while the box waits in
// ppoll, so a signal can never slip in between the check and the wait.
class StopSignal {
  public:
    // Installs the handlers and blocks the signals; returns false if that failed.
    static bool install();
    static bool requested();
    // The mask to wait with: the signals unblocked.
    static const sigset_t& waitMask();
};
