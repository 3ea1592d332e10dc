#pragma once

#include "link/Comm.h"
#include "link/LinkContext.h"
#include "link/LinkTiming.h"

#include <string>

// Operation codes of the progress dialog, one ASCII character each.
constexpr int LINK_CONNECT = 's';
constexpr int LINK_MAIN_VIA_MAIN = 'S';
constexpr int LINK_MAIN_VIA_BOOT = ']';
constexpr int LINK_UPLOAD_UDB = 'V';
constexpr int LINK_DOWNLOAD_UDB = 'W';
constexpr int LINK_CAS_KEY = 'U';
constexpr int LINK_NEOTION = '^';
constexpr int LINK_BACKGROUND = '_';

using LinkProcedure = void (*)(LinkContext&);

// Everything the dialog and the command line tool need to know about one operation: its
// window title, its result box texts and its transfer procedure.
struct LinkOperationInfo {
    int code;
    const char* title;
    const char* caption;
    const char* successText; // nullptr: no box on success
    const char* failureText;
    LinkProcedure procedure; // nullptr until the operation is built
};

// nullptr for an unknown code.
const LinkOperationInfo* FindLinkOperation(int code);

// Where the box hangs: a port number (COM1 = 1 ...) and, optionally, a device path that
// replaces the number's device.
struct LinkPort {
    int number = 1;
    std::string device;
};

// Sets up and opens the port the way every transfer does: a first open and close whose
// result does not matter, the mode string, the transfer time-outs, then the real open.
// False when the mode string is refused or the port cannot be opened (the port has reported
// why through its error sink).
bool OpenLinkPort(CComm& comm, const LinkPort& port, const LinkTiming& timing);
