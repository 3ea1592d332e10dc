#pragma once

// Every pause, time-out and attempt limit of the link in one place. The defaults are what
// the box expects; tests divide the times to run a failure path in milliseconds.
struct LinkTiming {
    int ioTimeoutMs = 12000;      // bound of one read or write during a transfer
    int connectIoTimeoutMs = 800; // the connect's shorter bound
    int pollStepMs = 100;         // reads wait in whole steps of this
    int connectPauseMs = 200;     // after a good connect reply
    int reportPauseMs = 555;      // after every result report
    int finishPauseMs = 500;      // before the dialog is closed
    int tablePauseMs = 700;       // after each database table sent
    int mainCrcPauseMs = 1001;    // before the main image's CRC command
    int connectAttempts = 6;      // connect fails once this many attempts got nothing
    int readyLimit = 5;           // attempts for a 'q' before the data
    int storedLimitMain = 15;     // attempts for the main image's final 'r'
    int storedLimit = 5;          // attempts for the other final 'r' waits
    // How long the boot loader may take to write its flash; 0 waits until cancelled. A bound
    // the user gives in seconds of the clock, so Scaled leaves it alone.
    int bootFlashWaitMs = 0;

    // Every time divided by `divisor` (limits unchanged); at least 1 ms where it was not 0.
    LinkTiming Scaled(double divisor) const;
};
