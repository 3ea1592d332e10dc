#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Where the system tells about devices, drivers and processes. Tests put small fake trees
// in place of the real ones.
struct SystemRoots {
    std::string sys = "/sys";
    std::string proc = "/proc";
    std::string dev = "/dev";
};

// A program that has a port open.
struct PortHolder {
    int pid = 0;
    std::string program; // its command name

    bool operator==(const PortHolder& other) const = default;
};

// Whether this user may open a port the way a transfer does, and if not, why and what to do.
struct PortAccess {
    std::string device;
    bool exists = false;
    bool openable = false;
    int error = 0;                   // the system's error of the failed try; 0 when it opened
    std::string reason;              // one sentence; empty when openable
    std::string remedy;              // one sentence; may be empty
    std::vector<PortHolder> holders; // programs that have the port open
};

// What a refused open is explained from, gathered from the system by CheckPortAccess.
struct PortAccessFacts {
    int error = 0;
    std::string device;
    std::string owner;          // the device file's owner
    std::string group;          // and group
    unsigned mode = 0;          // its permission bits
    std::string user;           // who we are
    bool inGroupNow = false;    // this process has the device's group
    bool listedInGroup = false; // the group database names the user as a member
    std::vector<PortHolder> holders;
    std::vector<std::string> presentPorts; // the serial ports there are, for a missing one
};

struct PortAdvice {
    std::string reason;
    std::string remedy;
};

// The one reason a port could not be opened and its remedy.
PortAdvice AdviseOnAccess(const PortAccessFacts& facts);

// Tries `device` as a transfer opens it (read and write, no controlling terminal, without
// waiting, an exclusive lock, a terminal) and closes it again at once. A port that cannot be
// opened gets its reason, its remedy and the programs that hold it.
PortAccess CheckPortAccess(const std::string& device, const SystemRoots& roots = {});

// The other programs with `device` open (those whose descriptors this user may see).
std::vector<PortHolder> PortHolders(const std::string& device, const SystemRoots& roots = {});

// Programs known to get in the way of USB-serial adapters, when they are running: one
// sentence each on what they do and how to keep them off.
std::vector<std::string> PortHints(const SystemRoots& roots = {});

// Reason and remedy in one line, for a port error a transfer shows; empty when openable.
std::string PortAccessLine(const PortAccess& access);

// The serial ports there are, as one sentence ("Serial ports there are: ttyS0, ttyUSB0."), or
// what to do when there is none.
std::string PresentPortsText(const std::vector<std::string>& presentPorts);

// "minicom (pid 1234), screen (pid 99)"
std::string HoldersText(const std::vector<PortHolder>& holders);
