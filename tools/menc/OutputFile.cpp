/*
 * Writes a byte buffer to a path through a sibling temporary file. WriteOutputFile creates that
 * file with mkstemp, widens its permissions, fills it with WriteAll, syncs and closes it, and
 * renames it over the target only when every step succeeded.
 */
#include "OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write interrupted by a signal is retried, and a zero-byte write counts as failure so
        // the loop cannot spin.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// mkstemp makes the file readable by its owner only; an output file gets the permissions
// any new file would.
void UsualPermissions(int fd) {
    // umask can only be read by setting it, so it is set to 0 and restored at once; a mask of 022
    // gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    [[maybe_unused]] const int rc = ::fchmod(fd, 0666 & ~mask);
}

} // namespace

bool WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes,
                     std::string& error) {
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot create '" + path + "': " + std::strerror(errno);
        return false;
    }
    UsualPermissions(fd);
    bool ok = WriteAll(fd, bytes);
    // errno is kept now, before fsync or close can overwrite it.
    int err = ok ? 0 : errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        // EIO is reported when err is 0.
        error = "cannot write '" + path + "': " + std::strerror(err ? err : EIO);
        return false;
    }
    return true;
}
