#include "common/FileIo.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {
std::string Describe(const std::string& what, const std::string& path, int err) {
    return what + " '" + path + "': " + std::strerror(err);
}

std::string TempNameBeside(const fs::path& target) {
    std::random_device rd;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", rd());
    fs::path dir = target.parent_path();
    return (dir / ("." + target.filename().string() + ".tmp-" + suffix)).string();
}
} // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = Describe("Cannot open", path, errno);
        return false;
    }
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (failed) {
        error = Describe("Cannot read", path, err);
        return false;
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes,
                         std::string& error) {
    const fs::path target(path);
    if (target.filename().empty()) {
        error = "Cannot write '" + path + "': not a file name.";
        return false;
    }
    std::error_code ec;
    if (fs::is_directory(target, ec)) {
        error = "Cannot write '" + path + "': it is a folder.";
        return false;
    }
    const std::string temp = TempNameBeside(target);
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        error = Describe("Cannot create a file in the folder of", path, errno);
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    int err = ok ? 0 : errno;
    if (std::fflush(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // On disk before the rename, so a crash or power cut leaves the old file or the new one,
    // never an empty one.
    if (ok && ::fsync(fileno(f)) != 0 && errno != EINVAL) {
        ok = false;
        err = errno;
    }
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        std::remove(temp.c_str());
        error = Describe("Cannot write", path, err ? err : EIO);
        return false;
    }
    const fs::file_status old = fs::status(target, ec);
    if (!ec && fs::exists(old))
        fs::permissions(temp, old.permissions(), ec);
    fs::rename(temp, target, ec);
    if (ec) {
        std::remove(temp.c_str());
        error = "Cannot write '" + path + "': " + ec.message();
        return false;
    }
    return true;
}
