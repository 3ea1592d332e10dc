/*
 * Works out whether this user can open a serial device the way a transfer does, and if not, why.
 * CheckPortAccess stats the device and then TryOpen opens, locks and closes it. On failure it
 * gathers the owner, group, mode, group membership and the processes holding the device (found
 * through the process tree under `roots.proc`) into PortAccessFacts. AdviseOnAccess then maps the
 * error number to one reason and one remedy. PortHints and PortAccessLine turn the findings into
 * text for the user.
 */
#include "link/PortAccess.h"

#include "common/Format.h"
#include "link/PortFinder.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An empty name is not a number. This test keeps only the numbered entries of the process and
// descriptor folders, so names like "self" or "." are skipped.
bool IsNumber(const char* text) {
    if (!*text)
        return false;
    for (; *text; ++text) {
        if (*text < '0' || *text > '9')
            return false;
    }
    return true;
}

// The process folders of `proc` ("/proc/1234"), with their numbers.
std::vector<std::pair<int, std::string>> Processes(const std::string& proc) {
    std::vector<std::pair<int, std::string>> processes;
    DIR* dir = ::opendir(proc.c_str());
    if (!dir)
        return processes;
    while (const dirent* entry = ::readdir(dir)) {
        if (IsNumber(entry->d_name))
            processes.emplace_back(std::atoi(entry->d_name), proc + "/" + entry->d_name);
    }
    ::closedir(dir);
    // The pairs compare by pid first, so holders and hints come out in ascending pid order.
    std::sort(processes.begin(), processes.end());
    return processes;
}

std::string CommandName(const std::string& processFolder) {
    std::ifstream in(processFolder + "/comm");
    std::string name;
    // For a folder that is gone, the stream fails to open, getline reads nothing, and the name
    // stays empty.
    std::getline(in, name);
    return name;
}

bool HasOpen(const std::string& processFolder, dev_t device) {
    const std::string fdFolder = processFolder + "/fd";
    DIR* dir = ::opendir(fdFolder.c_str());
    if (!dir)
        return false; // another user's process, or it has ended
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsNumber(entry->d_name))
            continue;
        const std::string link = fdFolder + "/" + entry->d_name;
        char target[PATH_MAX];
        // readlink does not add a terminator, and only target[0] is read. A result of 0 or below
        // means the link could not be read.
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        // Sockets, pipes and anonymous files name no path; only files can be the port.
        if (n <= 0 || target[0] != '/')
            continue;
        struct stat st {};
        // stat through the descriptor link reaches the opened file itself. The device number
        // therefore matches however the holder named the port, for example through a symbolic
        // link.
        if (::stat(link.c_str(), &st) == 0 && S_ISCHR(st.st_mode) && st.st_rdev == device) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

std::string UserName(uid_t uid) {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    // If the lookup fails or finds no entry, the numeric uid is used instead, e.g. "1001".
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &result) == 0 && result)
        return result->pw_name;
    return Format("%u", static_cast<unsigned>(uid));
}

// The group's name and whether the database names `user` in it (as a member or as the
// user's primary group).
std::string GroupName(gid_t gid, const std::string& user, bool& listed) {
    listed = false;
    std::vector<char> buffer(65536);
    group entry{};
    group* result = nullptr;
    if (::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &result) != 0 || !result)
        return Format("%u", static_cast<unsigned>(gid));
    // gr_mem is a null-terminated list of members by name. A user whose primary group this is need
    // not appear in it, so the passwd entry is checked below.
    for (char** member = result->gr_mem; member && *member; ++member) {
        if (user == *member)
            listed = true;
    }
    std::vector<char> userBuffer(16384);
    passwd pw{};
    passwd* pwResult = nullptr;
    if (::getpwnam_r(user.c_str(), &pw, userBuffer.data(), userBuffer.size(), &pwResult) == 0 &&
        pwResult && pwResult->pw_gid == gid)
        listed = true;
    return result->gr_name;
}

bool ProcessHasGroup(gid_t gid) {
    // The effective gid is checked on its own because getgroups need not include it.
    if (::getegid() == gid)
        return true;
    // The first call only counts the groups. The second fills the vector, and only the n entries
    // it returns are searched.
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int n = ::getgroups(count, groups.data());
    return n > 0 && std::find(groups.begin(), groups.begin() + n, gid) != groups.begin() + n;
}

// The error a transfer's open would meet, 0 when it would succeed.
int TryOpen(const std::string& device) {
    // The flags match a transfer's open. With O_NONBLOCK the open does not wait on modem lines. A
    // lock held elsewhere (EWOULDBLOCK) is reported as EBUSY, so it gets the same advice as a busy
    // device. The descriptor is closed on every path.
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        error = errno == EWOULDBLOCK ? EBUSY : errno;
    else if (!::isatty(fd))
        error = ENOTTY;
    ::close(fd);
    return error;
}

std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ", ") + item;
    return text;
}

bool HeldBy(const std::vector<PortHolder>& holders, const char* program) {
    return std::any_of(holders.begin(), holders.end(),
                       [program](const PortHolder& h) { return h.program == program; });
}

} // namespace

std::string PresentPortsText(const std::vector<std::string>& presentPorts) {
    if (presentPorts.empty())
        return "No serial port is there now: plug in the USB-serial adapter.";
    return "Serial ports there are: " + Joined(presentPorts) + ".";
}

std::string HoldersText(const std::vector<PortHolder>& holders) {
    std::vector<std::string> items;
    for (const PortHolder& h : holders)
        items.push_back(Format("%s (pid %d)", h.program.c_str(), h.pid));
    return Joined(items);
}

PortAdvice AdviseOnAccess(const PortAccessFacts& f) {
    const char* dev = f.device.c_str();
    // Each error number gives exactly one reason and remedy. An error of 0 gives both strings
    // empty.
    switch (f.error) {
    case 0:
        return {};
    case ENOENT:
        return {Format("%s does not exist.", dev), PresentPortsText(f.presentPorts)};
    case ENXIO:
    case ENODEV:
        return {Format("No device answers behind %s.", dev),
                "Plug in the adapter again, or choose a port that is there."};
    case EACCES:
    case EPERM:
        // The checks run from the outermost cause inward. First, group permissions without read
        // and write (e.g. mode 0600: 0600 & 060 is 0) mean no membership would help. Next, a
        // process that already has the group is being refused by something else. Then a user
        // listed in the group lacks it only in this session. Otherwise the user is not a member.
        if ((f.mode & 060) != 060)
            return {Format("%s may be read and written by its owner '%s' only (mode %04o).", dev,
                           f.owner.c_str(), f.mode),
                    "Give it to the 'dialout' group with read and write for the group (a udev "
                    "rule with GROUP=\"dialout\", MODE=\"0660\")."};
        if (f.inGroupNow)
            return {Format("The system refuses %s although you are in its group '%s'.", dev,
                           f.group.c_str()),
                    "A security module or a sandbox may keep this program from serial ports."};
        if (f.listedInGroup)
            return {Format("Your user '%s' is in group '%s', but this login session started "
                           "before that.",
                           f.user.c_str(), f.group.c_str()),
                    Format("Log out and in again (or start Sovrek from 'newgrp %s').",
                           f.group.c_str())};
        return {Format("%s belongs to group '%s' and your user '%s' is not in it.", dev,
                       f.group.c_str(), f.user.c_str()),
                Format("Add it with 'sudo usermod -aG %s %s', then log out and in again.",
                       f.group.c_str(), f.user.c_str())};
    case EBUSY:
        // A holder known to release the port by itself is checked first. Then any listed holders
        // are reported. An empty list may still hide holders whose fd folders this user cannot
        // open.
        if (HeldBy(f.holders, "ModemManager"))
            return {Format("%s is held by %s.", dev, HoldersText(f.holders).c_str()),
                    "ModemManager tries every new adapter and lets go after a few seconds; if "
                    "it keeps the port, stop it ('sudo systemctl stop ModemManager')."};
        if (!f.holders.empty())
            return {Format("%s is held by %s.", dev, HoldersText(f.holders).c_str()),
                    "Close that program (or end it) and try again."};
        return {Format("%s is held by another program; the system does not tell which (it may "
                       "run as another user).",
                       dev),
                "Close the program that uses the port (a terminal program, another Sovrek) and "
                "try again."};
    case EIO:
        return {Format("%s gives an input/output error: the adapter may have been pulled out, "
                       "or no serial chip is behind this port.",
                       dev),
                "Plug the adapter in again, or choose another port."};
    case ENOTTY:
        return {Format("%s is not a terminal device.", dev),
                "Choose a serial port such as /dev/ttyUSB0."};
    // Any other error gets the system's error text and no remedy.
    default:
        return {Format("%s cannot be opened: %s.", dev, std::strerror(f.error)), ""};
    }
}

std::vector<PortHolder> PortHolders(const std::string& device, const SystemRoots& roots) {
    std::vector<PortHolder> holders;
    struct stat st {};
    // A path that is missing or not a character device has no holders. Matching uses the device
    // number, not the path.
    if (::stat(device.c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
        return holders;
    // Another program: descriptors this one inherited do not count.
    const int self = static_cast<int>(::getpid());
    for (const auto& [pid, folder] : Processes(roots.proc)) {
        if (pid != self && HasOpen(folder, st.st_rdev))
            holders.push_back({pid, CommandName(folder)});
    }
    return holders;
}

PortAccess CheckPortAccess(const std::string& device, const SystemRoots& roots) {
    PortAccess access;
    access.device = device;
    PortAccessFacts facts;
    facts.device = device;
    struct stat st {};
    // stat's errno, e.g. ENOENT for a missing path, becomes the error without trying to open.
    if (::stat(device.c_str(), &st) != 0) {
        facts.error = errno;
    } else {
        access.exists = true;
        facts.error = TryOpen(device);
    }
    access.error = facts.error;
    access.openable = facts.error == 0;
    // An openable port returns with no holders gathered here.
    if (access.openable)
        return access;
    // For an existing device, the ownership and holder facts are gathered. For a missing one, only
    // the present ports are listed, which is what the ENOENT advice uses.
    if (access.exists) {
        facts.user = UserName(::geteuid());
        facts.owner = UserName(st.st_uid);
        facts.group = GroupName(st.st_gid, facts.user, facts.listedInGroup);
        facts.mode = st.st_mode & 07777;
        facts.inGroupNow = ProcessHasGroup(st.st_gid);
        facts.holders = PortHolders(device, roots);
        access.holders = facts.holders;
    } else {
        facts.presentPorts = SerialPortDevices(roots);
    }
    const PortAdvice advice = AdviseOnAccess(facts);
    access.reason = advice.reason;
    access.remedy = advice.remedy;
    return access;
}

std::vector<std::string> PortHints(const SystemRoots& roots) {
    bool modemManager = false;
    bool brltty = false;
    // Every process is checked, and each flag stays set once a matching name is seen.
    for (const auto& process : Processes(roots.proc)) {
        const std::string name = CommandName(process.second);
        modemManager = modemManager || name == "ModemManager";
        brltty = brltty || name == "brltty";
    }
    std::vector<std::string> hints;
    if (modemManager)
        hints.push_back("ModemManager is running: it tries every newly plugged adapter for a "
                        "modem and holds the port for a few seconds meanwhile. If it keeps "
                        "yours, stop it ('sudo systemctl stop ModemManager') or keep it off the "
                        "adapter with a udev rule (ENV{ID_MM_DEVICE_IGNORE}=\"1\").");
    if (brltty)
        hints.push_back("brltty is running: it takes some USB-serial adapters (CH340, CP210x) "
                        "for braille displays, and their port vanishes once plugged in. Without "
                        "a braille display, remove it ('sudo apt remove brltty').");
    return hints;
}

std::string PortAccessLine(const PortAccess& access) {
    // The remedy follows the reason after one space, or the reason stands alone when there is no
    // remedy.
    if (access.openable || access.reason.empty())
        return {};
    return access.remedy.empty() ? access.reason : access.reason + " " + access.remedy;
}
