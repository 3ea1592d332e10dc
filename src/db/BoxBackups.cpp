#include "db/BoxBackups.h"

#include "common/Endian.h"
#include "common/InputFile.h"
#include "common/OutputFile.h"
#include "db/Database.h"
#include "db/UdbFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSuffix = ".UDB";
// "-YYYYMMDD-HHMMSS" after the box's part.
constexpr size_t kStampLength = 16;

// The box part and the time of a "<box>-YYYYMMDD-HHMMSS" stem.
bool ParseStem(const std::string& stem, std::string& box, std::time_t& when) {
    if (stem.size() < kStampLength + 1)
        return false;
    const std::string stamp = stem.substr(stem.size() - kStampLength);
    std::tm tm{};
    int n = 0;
    if (std::sscanf(stamp.c_str(), "-%4d%2d%2d-%2d%2d%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                    &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &n) != 6 ||
        n != static_cast<int>(kStampLength))
        return false;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_isdst = -1;
    when = std::mktime(&tm);
    box = stem.substr(0, stem.size() - kStampLength);
    return !box.empty();
}

// The box part and the time of a backup's name; false for another name. A "-2" after the
// stamp marks a second backup in the same second.
bool ParseName(const std::string& name, std::string& box, std::time_t& when) {
    if (name.size() < 4 || name.compare(name.size() - 4, 4, kSuffix) != 0)
        return false;
    const std::string stem = name.substr(0, name.size() - 4);
    if (ParseStem(stem, box, when))
        return true;
    const size_t dash = stem.rfind('-');
    if (dash == std::string::npos || stem.size() - dash < 2 || stem.size() - dash > 3)
        return false;
    for (size_t i = dash + 1; i < stem.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(stem[i])))
            return false;
    }
    return ParseStem(stem.substr(0, dash), box, when);
}

// Counts and data version from a backup's header; false when it is not a database file.
bool ReadHeader(const std::string& path, BackupEntry& entry) {
    std::string error;
    std::FILE* f = OpenRegularStream(path, MaxUdbFileSize(), "backup", error);
    if (!f)
        return false;
    uint8_t header[UDB_HEADER_SIZE];
    const bool read = std::fread(header, 1, sizeof header, f) == sizeof header;
    std::fclose(f);
    if (!read || std::memcmp(header, UDB_FORMAT_MARK, UDB_MARK_SIZE) != 0)
        return false;
    entry.dataVersion = std::string(reinterpret_cast<const char*>(header + 12),
                                    strnlen(reinterpret_cast<const char*>(header + 12), 16));
    entry.satellites = ReadU16LE(header + 28);
    entry.transponders = ReadU16LE(header + 30);
    entry.tvChannels = ReadU16LE(header + 32);
    entry.radioChannels = ReadU16LE(header + 34);
    return true;
}

} // namespace

std::string BackupFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && home[0] ? home : ".") + "/.local/share";
    }
    return base + "/sovrek/backups";
}

std::string BackupBoxName(std::string_view identity) {
    std::string name;
    for (char c : identity) {
        if (c == '\0')
            break;
        const bool keep =
            std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
        name += keep ? c : '_';
    }
    // Blanks padding a fixed-size identity say nothing.
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    while (!name.empty() && name.front() == '_')
        name.erase(name.begin());
    return name.empty() ? std::string("box") : name;
}

std::string BackupFileName(std::string_view identity, std::time_t when) {
    std::tm tm{};
    localtime_r(&when, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "-%Y%m%d-%H%M%S", &tm);
    return BackupBoxName(identity) + stamp + kSuffix;
}

bool StoreBackup(const std::string& folder, std::string_view identity, std::time_t when,
                 std::string& path, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = "The backup folder '" + folder + "' cannot be made: " + ec.message() + ".";
        return false;
    }
    const std::string name = BackupFileName(identity, when);
    path = folder + "/" + name;
    for (int n = 2; fs::exists(path, ec) && n < 100; ++n)
        path = folder + "/" + name.substr(0, name.size() - 4) + "-" + std::to_string(n) + kSuffix;
    return WriteOutputFile(path, BuildUdbImage(), error);
}

std::vector<BackupEntry> ListBackups(const std::string& folder, std::string_view identity) {
    std::vector<BackupEntry> entries;
    std::error_code ec;
    const std::string wanted = identity.empty() ? std::string() : BackupBoxName(identity);
    for (const fs::directory_entry& file : fs::directory_iterator(folder, ec)) {
        if (!file.is_regular_file(ec))
            continue;
        BackupEntry entry;
        if (!ParseName(file.path().filename().string(), entry.box, entry.time))
            continue;
        if (!wanted.empty() && entry.box != wanted)
            continue;
        entry.path = file.path().string();
        if (ReadHeader(entry.path, entry))
            entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const BackupEntry& a, const BackupEntry& b) {
        return a.time != b.time ? a.time > b.time : a.path > b.path;
    });
    return entries;
}

int PruneBackups(const std::string& folder, std::string_view identity, int keep) {
    const std::vector<BackupEntry> entries = ListBackups(folder, identity);
    int deleted = 0;
    for (size_t i = static_cast<size_t>(std::max(keep, 0)); i < entries.size(); ++i) {
        if (::unlink(entries[i].path.c_str()) == 0)
            ++deleted;
    }
    return deleted;
}
