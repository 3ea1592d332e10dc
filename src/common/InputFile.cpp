#include "common/InputFile.h"

#include "common/Format.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

std::string SystemReason(const char* verb, const std::string& path, int err) {
    return std::string(verb) + " " + Quoted(path) + ": " + std::strerror(err);
}

// Why a file of this type cannot be read as a file, or null for a regular file.
const char* NotAFile(mode_t mode) {
    if (S_ISREG(mode))
        return nullptr;
    if (S_ISDIR(mode))
        return "it is a folder, not a file.";
    if (S_ISFIFO(mode))
        return "it is a pipe, not a file.";
    if (S_ISCHR(mode))
        return "it is a character device, not a file.";
    if (S_ISBLK(mode))
        return "it is a block device, not a file.";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file.";
    return "it is not a regular file.";
}

std::string TooLarge(const std::string& path, uint64_t size, uint64_t limit,
                     const std::string& what) {
    return Format("Cannot read %s: %llu bytes is more than a %s can be (at most %llu bytes).",
                  Quoted(path).c_str(), static_cast<unsigned long long>(size), what.c_str(),
                  static_cast<unsigned long long>(limit));
}

} // namespace

int OpenRegularFile(const std::string& path, uint64_t limit, const std::string& what,
                    std::string& error, uint64_t* size) {
    // Non-blocking, so that naming a pipe nobody writes to cannot hang the open itself.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = SystemReason("Cannot open", path, errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = SystemReason("Cannot read", path, errno);
        ::close(fd);
        return -1;
    }
    if (const char* why = NotAFile(st.st_mode)) {
        error = "Cannot read " + Quoted(path) + ": " + why;
        ::close(fd);
        return -1;
    }
    const uint64_t length = static_cast<uint64_t>(st.st_size);
    if (length > limit) {
        error = TooLarge(path, length, limit, what);
        ::close(fd);
        return -1;
    }
    // A regular file never blocks; the flag only guarded the open.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (size)
        *size = length;
    return fd;
}

std::FILE* OpenRegularStream(const std::string& path, uint64_t limit, const std::string& what,
                             std::string& error, uint64_t* size) {
    const int fd = OpenRegularFile(path, limit, what, error, size);
    if (fd < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(fd, "r");
    if (!stream) {
        error = SystemReason("Cannot read", path, errno);
        ::close(fd);
    }
    return stream;
}

bool ReadRegularFile(const std::string& path, uint64_t limit, const std::string& what,
                     std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    uint64_t size = 0;
    const int fd = OpenRegularFile(path, limit, what, error, &size);
    if (fd < 0)
        return false;
    bytes.reserve(static_cast<size_t>(size));
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = SystemReason("Cannot read", path, errno);
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (n == 0)
            break;
        if (bytes.size() + static_cast<size_t>(n) > limit) {
            error = Format("Cannot read %s: it grew beyond %llu bytes while it was read.",
                           Quoted(path).c_str(), static_cast<unsigned long long>(limit));
            ::close(fd);
            bytes.clear();
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return true;
}
