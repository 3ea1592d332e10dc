/*
 * Opens files the user names and refuses non-regular or oversized ones before reading.
 * OpenRegularFile does the open, type and size checks; OpenRegularStream wraps its descriptor in a
 * stdio stream, and ReadRegularFile reads it whole. Each error path closes the descriptor it
 * opened, and each refusal is a CMessage naming the path and the system's or the code's reason.
 */
#include "common/InputFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Formats the errno value err with strerror as the %2 argument, verbatim and untranslated.
CMessage SystemReason(const char* pattern, const std::string& path, int err) {
    return CMessage(pattern, path, std::strerror(err));
}

CMessage CannotRead(const std::string& path, int err) {
    return SystemReason(SOVREK_TEXT("Messages", "Cannot read '%1': %2"), path, err);
}

// Why a file of this type cannot be read as a file, or null for a regular file.
const char* NotAFile(mode_t mode) {
    if (S_ISREG(mode))
        return nullptr;
    if (S_ISDIR(mode))
        return SOVREK_TEXT("Messages", "it is a folder, not a file.");
    if (S_ISFIFO(mode))
        return SOVREK_TEXT("Messages", "it is a pipe, not a file.");
    if (S_ISCHR(mode))
        return SOVREK_TEXT("Messages", "it is a character device, not a file.");
    if (S_ISBLK(mode))
        return SOVREK_TEXT("Messages", "it is a block device, not a file.");
    if (S_ISSOCK(mode))
        return SOVREK_TEXT("Messages", "it is a socket, not a file.");
    return SOVREK_TEXT("Messages", "it is not a regular file.");
}

// Here the quotes travel inside the %1 argument. With `what` set to "database file", the text
// reads "Cannot read 'x.db': 5000 bytes is more than a database file can be (at most 4096 bytes)."
CMessage TooLarge(const std::string& path, uint64_t size, uint64_t limit, const CMessage& what) {
    return CMessage(
        SOVREK_TEXT("Messages",
                    "Cannot read %1: %2 bytes is more than a %3 can be (at most %4 bytes)."),
        "'" + path + "'", size, what, limit);
}

} // namespace

CResult<int> OpenRegularFile(const std::string& path, uint64_t limit, const CMessage& what,
                             uint64_t* size) {
    // Non-blocking, so that naming a pipe nobody writes to cannot hang the open itself.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return SystemReason(SOVREK_TEXT("Messages", "Cannot open '%1': %2"), path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // errno is saved before close, because close may change it.
        const int err = errno;
        ::close(fd);
        return CannotRead(path, err);
    }
    if (const char* why = NotAFile(st.st_mode)) {
        ::close(fd);
        return CMessage(SOVREK_TEXT("Messages", "Cannot read '%1': %2"), path, CMessage(why));
    }
    const uint64_t length = static_cast<uint64_t>(st.st_size);
    // The size comes from fstat on the open descriptor, so nothing is read from an oversized file.
    if (length > limit) {
        ::close(fd);
        return TooLarge(path, length, limit, what);
    }
    // A regular file never blocks; the flag only guarded the open.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (size)
        *size = length;
    return fd;
}

CResult<std::FILE*> OpenRegularStream(const std::string& path, uint64_t limit, const CMessage& what,
                                      uint64_t* size) {
    const CResult<int> fd = OpenRegularFile(path, limit, what, size);
    if (!fd)
        return fd.Error();
    // On success the stream owns the descriptor, and closing the stream closes it. On failure the
    // descriptor is still held here and is closed.
    std::FILE* stream = ::fdopen(*fd, "r");
    if (!stream) {
        const int err = errno;
        ::close(*fd);
        return CannotRead(path, err);
    }
    return stream;
}

CResult<std::vector<uint8_t>> ReadRegularFile(const std::string& path, uint64_t limit,
                                              const CMessage& what) {
    uint64_t size = 0;
    const CResult<int> opened = OpenRegularFile(path, limit, what, &size);
    if (!opened)
        return opened.Error();
    const int fd = *opened;
    std::vector<uint8_t> bytes;
    // Reserving the size fstat reported avoids regrowth for a file that does not change while it
    // is read.
    bytes.reserve(static_cast<size_t>(size));
    uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return CannotRead(path, err);
        }
        if (n == 0)
            break;
        // Counts the bytes actually read, not the earlier fstat size. With a limit of 100, a
        // 90-byte file that grows to 150 is refused once the running total passes 100.
        if (bytes.size() + static_cast<size_t>(n) > limit) {
            ::close(fd);
            return CMessage(SOVREK_TEXT("Messages", "Cannot read '%1': %2"), path,
                            "it grew beyond " + std::to_string(limit) +
                                " bytes while it was read.");
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    ::close(fd);
    return bytes;
}
