/*
 * Creates a folder chain with mode 0700 by hand: it collects the missing folders from the target
 * upward, makes them top-down, then checks that the result is a directory and strips group and
 * other access.
 */
#include "common/PrivateFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

bool MakePrivateFolder(const std::string& folder, std::string& reason) {
    const fs::path target(folder);
    // The missing folders from the top down; std::filesystem would make them with the
    // process's default mode.
    std::vector<fs::path> missing;
    for (fs::path p = target; !p.empty(); p = p.parent_path()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) == 0)
            break;
        missing.push_back(p);
        // The root is its own parent, so this stops the walk when no ancestor exists.
        if (p == p.parent_path())
            break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is accepted, so a folder another process made meanwhile does not cause a failure.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            reason = std::strerror(errno);
            return false;
        }
    }
    struct stat st {};
    const int err = ::stat(folder.c_str(), &st) != 0 ? errno : S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (err != 0) {
        reason = std::strerror(err);
        return false;
    }
    if ((st.st_mode & 077) != 0 && st.st_uid == ::geteuid())
        ::chmod(folder.c_str(), st.st_mode & 0700);
    return true;
}
