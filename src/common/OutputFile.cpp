#include "common/OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// More hops than this is a loop, as the kernel counts them.
constexpr int MAX_LINK_HOPS = 40;

CMessage Refusal(const std::string& path, int err) {
    return CMessage(SOVREK_TEXT("Messages", "Cannot write '%1': %2"), path, std::strerror(err));
}

CMessage CannotCreateIn(const std::string& path, int err) {
    return CMessage(SOVREK_TEXT("Messages", "Cannot create a file in the folder of '%1': %2"), path,
                    std::strerror(err));
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The names that mean one of this process's open descriptors. Opening them again would give
// a fresh file offset (and for a regular file behind a shell's `>>`, overwrite its start), so
// they are written through the descriptor the process already holds.
int InheritedDescriptor(const std::string& path) {
    if (path == "/dev/stdout")
        return STDOUT_FILENO;
    if (path == "/dev/stderr")
        return STDERR_FILENO;
    const std::string self = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string_view prefix :
         {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
          std::string_view(self)}) {
        if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string digits = path.substr(prefix.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            return -1;
        return std::atoi(digits.c_str());
    }
    return -1;
}

// Follows symbolic links on the last name until it reaches a file, a missing name or one of
// the process's descriptors (`fd` >= 0). Returns false (errno set) on a loop.
bool ResolveTarget(const std::string& path, std::string& resolved, int& fd) {
    resolved = path;
    fd = InheritedDescriptor(path);
    for (int hop = 0; fd < 0; ++hop) {
        struct stat st {};
        if (::lstat(resolved.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        if (hop == MAX_LINK_HOPS) {
            errno = ELOOP;
            return false;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t n = ::readlink(resolved.c_str(), link.data(), link.size());
        if (n < 0)
            return false;
        link.resize(static_cast<size_t>(n));
        resolved = link.front() == '/' ? link : FolderOf(resolved) + "/" + link;
        fd = InheritedDescriptor(resolved);
    }
    return true;
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes, int& err) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteToDescriptor(const std::string& path, int fd, const std::vector<uint8_t>& bytes,
                       CMessage& error) {
    // What the program printed before must come out before the file's bytes.
    std::fflush(stdout);
    std::fflush(stderr);
    int err = 0;
    if (::fcntl(fd, F_GETFL) < 0 || !WriteAll(fd, bytes, err)) {
        error = Refusal(path, err ? err : errno);
        return false;
    }
    return true;
}

// A device, FIFO or terminal is written where it is: no O_CREAT (it exists), no O_TRUNC (a
// device may refuse it), no rename. O_NONBLOCK keeps a FIFO nobody reads from hanging the
// program (ENXIO); the writes themselves block as usual.
bool WriteInPlace(const std::string& path, const std::string& resolved,
                  const std::vector<uint8_t>& bytes, CMessage& error) {
    const int fd = ::open(resolved.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = Refusal(path, errno);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    int err = 0;
    bool ok = WriteAll(fd, bytes, err);
    if (::close(fd) != 0 && ok && errno != EINTR) {
        ok = false;
        err = errno;
    }
    if (!ok)
        error = Refusal(path, err);
    return ok;
}

std::string TempNameIn(const std::string& folder, const std::string& name) {
    std::random_device rd;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", rd());
    return folder + "/." + name + ".tmp-" + suffix;
}

// A temporary file beside `resolved`, renamed over it: a failed write never damages the old
// file, and a crash or power cut leaves the old file or the new one, never an empty one.
bool ReplaceAtomically(const std::string& path, const std::string& resolved, const struct stat* old,
                       const std::vector<uint8_t>& bytes, CMessage& error) {
    const std::string temp = TempNameIn(FolderOf(resolved), BaseNameOf(resolved));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = CannotCreateIn(path, errno);
        return false;
    }
    int err = 0;
    bool ok = WriteAll(fd, bytes, err);
    if (ok && old && ::fchmod(fd, old->st_mode & 07777) != 0) {
        ok = false;
        err = errno;
    }
    if (ok && ::fsync(fd) != 0 && errno != EINVAL) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok && errno != EINTR) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), resolved.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error = Refusal(path, err ? err : EIO);
    }
    return ok;
}

bool EndsInFileName(const std::string& path, CMessage& error) {
    if (!path.empty() && path.back() != '/' && BaseNameOf(path) != "." && BaseNameOf(path) != "..")
        return true;
    error = CMessage(SOVREK_TEXT("Messages", "Cannot write '%1': not a file name."), path);
    return false;
}

// The checks an existing regular file or a missing name must pass for the atomic
// replacement: the folder takes a new file, and an existing file may be written.
bool FolderAndFileWritable(const std::string& path, const std::string& resolved, bool exists,
                           CMessage& error) {
    if (exists && ::access(resolved.c_str(), W_OK) != 0) {
        error = Refusal(path, errno);
        return false;
    }
    const std::string folder = FolderOf(resolved);
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) {
        error = Refusal(path, errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = Refusal(path, ENOTDIR);
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = CannotCreateIn(path, errno);
        return false;
    }
    return true;
}

} // namespace

CResult<> CheckOutputIsNotInput(const std::string& output, const std::string& input) {
    struct stat out {};
    struct stat in {};
    if (::stat(output.c_str(), &out) != 0 || ::stat(input.c_str(), &in) != 0)
        return {};
    if (out.st_dev != in.st_dev || out.st_ino != in.st_ino)
        return {};
    return CMessage(SOVREK_TEXT("Messages", "Cannot write '%1': it is the file '%2' being read."),
                    output, input);
}

namespace {

// What a name leads to: a descriptor the program already holds (standard output and its
// kin), or the file at the end of its links, which may not exist yet.
struct OutputTarget {
    std::string resolved;
    int fd = -1;
    bool exists = false;
    struct stat st {};
};

bool ExamineTarget(const std::string& path, OutputTarget& target, CMessage& error) {
    if (!EndsInFileName(path, error))
        return false;
    if (!ResolveTarget(path, target.resolved, target.fd)) {
        error = Refusal(path, errno);
        return false;
    }
    if (target.fd >= 0)
        return true;
    if (::stat(target.resolved.c_str(), &target.st) == 0) {
        target.exists = true;
        return true;
    }
    if (errno == ENOENT)
        return true;
    error = Refusal(path, errno);
    return false;
}

bool TargetWritable(const std::string& path, const OutputTarget& target, CMessage& error) {
    if (target.fd >= 0) {
        if (::fcntl(target.fd, F_GETFL) >= 0)
            return true;
        error = Refusal(path, errno);
        return false;
    }
    if (!target.exists)
        return FolderAndFileWritable(path, target.resolved, false, error);
    if (S_ISDIR(target.st.st_mode)) {
        error = Refusal(path, EISDIR);
        return false;
    }
    if (!S_ISREG(target.st.st_mode)) {
        if (::access(target.resolved.c_str(), W_OK) == 0)
            return true;
        error = Refusal(path, errno);
        return false;
    }
    return FolderAndFileWritable(path, target.resolved, true, error);
}

} // namespace

CResult<> CheckOutputWritable(const std::string& path) {
    OutputTarget target;
    CMessage error;
    if (!ExamineTarget(path, target, error) || !TargetWritable(path, target, error))
        return error;
    return {};
}

CResult<> WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // The same look at the target decides whether it may be written and how: the check a
    // long work makes first never says more than the write would.
    OutputTarget target;
    CMessage error;
    if (!ExamineTarget(path, target, error) || !TargetWritable(path, target, error))
        return error;
    bool ok = false;
    if (target.fd >= 0)
        ok = WriteToDescriptor(path, target.fd, bytes, error);
    else if (!target.exists)
        ok = ReplaceAtomically(path, target.resolved, nullptr, bytes, error);
    else if (!S_ISREG(target.st.st_mode))
        ok = WriteInPlace(path, target.resolved, bytes, error);
    else
        ok = ReplaceAtomically(path, target.resolved, &target.st, bytes, error);
    if (!ok)
        return error;
    return {};
}
