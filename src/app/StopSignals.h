#pragma once

class QCoreApplication;

// SIGTERM, SIGINT and SIGHUP end the application's event loops instead of the process, so
// everything a run owns (the demo's box and folder, an encoder behind the MPEG Encode wait) is
// put away as on a normal exit. The handler only writes to a pipe; the event loop reads it.
void QuitOnStopSignals(QCoreApplication& app);

// The stop signal an event loop has taken, 0 while none has come. A signal taken by a loop that
// runs before the main one (a message about a file named on the command line) ends only that
// loop, and QCoreApplication::exec would forget it: look here before entering it.
int StopSignalTaken();
