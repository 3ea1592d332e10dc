/*
 * Stores database images as backup files in a per-user folder, and finds and rotates them later.
 * Each backup is a .UDB file named from the box identity, the station it was read through and the
 * local time. Beside it, a .meta file holds the full identity, station key, port and run id,
 * percent-escaped. StoreBackup writes the metadata first and then the image, each through a
 * temporary file linked into place, and moves on to "-2", "-3" names when a name is taken.
 * ListBackups parses names back, reads metadata and header, filters by identity and sorts newest
 * first. PruneBackups walks that list to delete a station's oldest backups beyond a count.
 */
#include "db/BoxBackups.h"

#include "common/Endian.h"
#include "common/InputFile.h"
#include "common/OutputFile.h"
#include "db/Database.h"
#include "db/UdbFile.h"

#include "common/PrivateFolder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSuffix = ".UDB";
constexpr const char* kMetaSuffix = ".meta";
// "-YYYYMMDD-HHMMSS" after the box's part.
constexpr size_t kStampLength = 16;

bool IsNameByte(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
}

// The box part (and the station part after '@', when there is one) and the time of a
// "<box>[@<station>]-YYYYMMDD-HHMMSS" stem.
bool ParseStem(const std::string& stem, std::string& box, std::string& station, std::time_t& when) {
    // At least one byte must come before the stamp.
    if (stem.size() < kStampLength + 1)
        return false;
    const std::string stamp = stem.substr(stem.size() - kStampLength);
    std::tm tm{};
    int n = 0;
    // %n records how many characters were consumed, and it must be 16, so short fields fail. For
    // example, "-20261213-105501" gives 2026, 12, 13, 10, 55, 1.
    if (std::sscanf(stamp.c_str(), "-%4d%2d%2d-%2d%2d%2d%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                    &tm.tm_hour, &tm.tm_min, &tm.tm_sec, &n) != 6 ||
        n != static_cast<int>(kStampLength))
        return false;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // -1 lets mktime decide daylight saving from the local rules for that date.
    tm.tm_isdst = -1;
    when = std::mktime(&tm);
    box = stem.substr(0, stem.size() - kStampLength);
    station.clear();
    const size_t at = box.find('@');
    if (at != std::string::npos) {
        station = box.substr(at + 1);
        box.erase(at);
        // "box@" with nothing after it is rejected, and so is an empty box part.
        if (station.empty())
            return false;
    }
    return !box.empty();
}

// The parts and the time of a backup's name; false for another name. A "-2" after the stamp
// marks a second backup in the same second (`sequence` 2; 1 without).
bool ParseName(const std::string& name, std::string& box, std::string& station, std::time_t& when,
               int& sequence) {
    if (name.size() < 4 || name.compare(name.size() - 4, 4, kSuffix) != 0)
        return false;
    const std::string stem = name.substr(0, name.size() - 4);
    sequence = 1;
    if (ParseStem(stem, box, station, when))
        return true;
    // Second try with a "-n" suffix of one or two digits: stem.size() - dash of 2 or 3 allows
    // exactly that. For example, "tv-20261213-105501-2" takes the last '-', gives sequence 2, and
    // parses the stem before it.
    const size_t dash = stem.rfind('-');
    if (dash == std::string::npos || stem.size() - dash < 2 || stem.size() - dash > 3)
        return false;
    for (size_t i = dash + 1; i < stem.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(stem[i])))
            return false;
    }
    // Only digits were allowed, so atoi reads the whole suffix.
    sequence = std::atoi(stem.c_str() + dash + 1);
    return ParseStem(stem.substr(0, dash), box, station, when);
}

// FNV-1a, 32 bits: short, and the same on every platform and in every version.
std::string ShortHash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", h);
    return hex;
}

// The identity up to the NUL that ends a fixed-size field.
std::string_view RawIdentity(std::string_view identity) {
    // find returns npos when there is no NUL, and min with size then keeps the whole identity.
    return identity.substr(0, std::min(identity.find('\0'), identity.size()));
}

// Metadata values are one line of printable ASCII: other bytes, '%' among them, as %XX.
std::string EscapeValue(std::string_view value) {
    std::string out;
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        // A newline becomes "%0A" and '%' becomes "%25", so each value stays on one line and
        // decodes back exactly.
        if (u < 0x20 || u >= 0x7f || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::string UnescapeValue(std::string_view value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        unsigned byte = 0;
        // A '%' that is not followed by two hex digits is kept as it is; "%4" at the end, for
        // example, stays "%4".
        if (value[i] == '%' && i + 2 < value.size() &&
            std::isxdigit(static_cast<unsigned char>(value[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(value[i + 2])) &&
            std::sscanf(std::string(value.substr(i + 1, 2)).c_str(), "%2x", &byte) == 1) {
            out += static_cast<char>(byte);
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

// Writes `bytes` as the new file `path` for this user alone; false with errno set when the
// name is taken (EEXIST) or the write fails. The bytes go to a temporary file first, which is
// then linked to the name: the name never shows half a file, and never replaces another's.
bool CreatePrivateFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    const fs::path target(path);
    // The temporary file is hidden by a leading dot and sits in the same folder, so the later link
    // stays within one file system.
    std::string temp =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkostemp replaces the XXXXXX in `temp` in place and creates the file readable by this user
    // only.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC); // 0600
    if (fd < 0)
        return false;
    int err = 0;
    // Short writes and EINTR are retried until every byte is written or another error is seen.
    for (size_t done = 0; err == 0 && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<size_t>(n);
        else if (n < 0 && errno != EINTR)
            err = errno;
    }
    // An EINVAL from fsync is not treated as a failure.
    if (err == 0 && ::fsync(fd) != 0 && errno != EINVAL)
        err = errno;
    if (::close(fd) != 0 && err == 0 && errno != EINTR)
        err = errno;
    // link fails with EEXIST when the name exists, so the new file never replaces one already
    // there.
    if (err == 0 && ::link(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        // A file system without hard links: the name is checked, then taken by a rename.
        if ((err == EPERM || err == ENOTSUP || err == EOPNOTSUPP) &&
            ::access(path.c_str(), F_OK) != 0)
            err = ::rename(temp.c_str(), path.c_str()) == 0 ? 0 : errno;
    }
    ::unlink(temp.c_str());
    // Set again because the unlink above may have changed errno.
    errno = err;
    return err == 0;
}

std::vector<uint8_t> MetaText(std::string_view identity, const BackupStation& station,
                              const std::string& run) {
    std::string text = "# Sovrek backup: the box and the station it was read from\n";
    // The identity is cut at its first NUL before escaping.
    text += "identity=" + EscapeValue(RawIdentity(identity)) + "\n";
    text += "station=" + EscapeValue(station.Key()) + "\n";
    text += "port=" + EscapeValue(station.port) + "\n";
    text += "run=" + EscapeValue(run) + "\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The metadata beside a backup; false when there is none.
bool ReadMeta(const std::string& path, BackupEntry& entry) {
    std::ifstream in(path + kMetaSuffix);
    if (!in)
        return false;
    bool identity = false;
    for (std::string line; std::getline(in, line);) {
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq);
        const std::string value = UnescapeValue(std::string_view(line).substr(eq + 1));
        if (key == "identity") {
            entry.identity = value;
            identity = true;
        } else if (key == "station") {
            entry.stationKey = value;
        } else if (key == "port") {
            entry.port = value;
        } else if (key == "run") {
            entry.run = value;
        }
    }
    // A metadata file counts only when it has an identity line.
    return identity;
}

// Counts and data version from a backup's header; false when it is not a database file.
bool ReadHeader(const std::string& path, BackupEntry& entry) {
    const CResult<std::FILE*> opened =
        OpenRegularStream(path, MaxUdbFileSize(), CMessage::Verbatim("backup"));
    if (!opened)
        return false;
    std::FILE* f = *opened;
    uint8_t header[UDB_HEADER_SIZE];
    const bool read = std::fread(header, 1, sizeof header, f) == sizeof header;
    std::fclose(f);
    // A short read or a first UDB_MARK_SIZE bytes that differ from UDB_FORMAT_MARK rejects the
    // file.
    if (!read || std::memcmp(header, UDB_FORMAT_MARK, UDB_MARK_SIZE) != 0)
        return false;
    // The data version is the text at offset 12, up to 16 bytes or the first NUL. The four counts
    // are little-endian 16-bit values at offsets 28 to 35.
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
    // Only an absolute XDG_DATA_HOME is used. Without HOME the base is "./.local/share", relative
    // to the working directory.
    if (data && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && home[0] ? home : ".") + "/.local/share";
    }
    return base + "/sovrek/backups";
}

std::string BackupStation::Key() const {
    // Preference order is the adapter serial, then the device, then the port. For example, serial
    // "A1" gives "usb:A1", and only a port "/dev/ttyUSB0" gives "port:/dev/ttyUSB0".
    if (!serial.empty())
        return "usb:" + serial;
    if (!device.empty())
        return "port:" + device;
    return port.empty() ? std::string() : "port:" + port;
}

std::string BackupStation::NamePart() const {
    if (!serial.empty())
        return "usb-" + BackupBoxName(serial);
    std::string path = device.empty() ? port : device;
    if (path.empty())
        return {};
    if (path.rfind("/dev/", 0) == 0)
        path.erase(0, 5);
    // A long path's end names the device; the metadata keeps the whole.
    constexpr size_t kLongest = 64;
    // Keeps the last 64 bytes of the path.
    if (path.size() > kLongest)
        path.erase(0, path.size() - kLongest);
    return BackupBoxName(path);
}

std::string BackupStation::Text() const {
    const std::string& shown = port.empty() ? device : port;
    return serial.empty() ? shown : shown + " (adapter " + serial + ")";
}

std::string BackupBoxName(std::string_view identity) {
    std::string name;
    for (char c : RawIdentity(identity))
        name += IsNameByte(c) ? c : '_';
    // Blanks padding a fixed-size identity say nothing.
    while (!name.empty() && name.back() == '_')
        name.pop_back();
    while (!name.empty() && name.front() == '_')
        name.erase(name.begin());
    return name.empty() ? std::string("box") : name;
}

std::string BackupBoxPart(std::string_view identity) {
    const std::string_view raw = RawIdentity(identity);
    const std::string name = BackupBoxName(raw);
    // A clean identity is its own name; any other carries a hash of itself, which no clean one
    // can (it has no '~').
    return name == raw ? name : name + "~" + ShortHash(raw);
}

std::string BackupFileName(std::string_view identity, const BackupStation& station,
                           std::time_t when) {
    std::tm tm{};
    localtime_r(&when, &tm);
    char stamp[32];
    // For example "-20261213-105501", in local time.
    std::strftime(stamp, sizeof stamp, "-%Y%m%d-%H%M%S", &tm);
    const std::string part = station.NamePart();
    // "<box part>[@<station part>]-<stamp>.UDB".
    return BackupBoxPart(identity) + (part.empty() ? "" : "@" + part) + stamp + kSuffix;
}

std::string BackupRunId() {
    // Computed once per process. A non-empty SOVREK_RUN_ID is taken as given, so processes started
    // with the same value share one run id.
    static const std::string id = [] {
        const char* given = std::getenv("SOVREK_RUN_ID");
        return given && *given ? std::string(given) : NewBackupRunId();
    }();
    return id;
}

std::string NewBackupRunId() {
    std::random_device random;
    char text[48];
    // The seconds since the epoch, the process id, and 32 random bits as eight hex digits.
    std::snprintf(text, sizeof text, "%ld-%d-%08x", static_cast<long>(std::time(nullptr)),
                  static_cast<int>(::getpid()), random());
    return text;
}

bool StoreBackup(const std::string& folder, std::string_view identity, const BackupStation& station,
                 const std::string& run, std::time_t when, std::string& path, std::string& error) {
    return StoreBackup(folder, identity, station, run, when, BuildUdbImage(), path, error);
}

bool StoreBackup(const std::string& folder, std::string_view identity, const BackupStation& station,
                 const std::string& run, std::time_t when, const std::vector<uint8_t>& image,
                 std::string& path, std::string& error) {
    std::string reason;
    if (!MakePrivateFolder(folder, reason)) {
        error = "The backup folder '" + folder + "' cannot be made: " + reason + ".";
        return false;
    }
    const std::string name = BackupFileName(identity, station, when);
    // Tries at most 99 names: the plain one, then "-2" to "-99".
    for (int n = 1; n < 100; ++n) {
        path =
            folder + "/" +
            (n == 1 ? name : name.substr(0, name.size() - 4) + "-" + std::to_string(n) + kSuffix);
        // The metadata first: a backup is never seen without it.
        const std::vector<uint8_t> meta = MetaText(identity, station, run);
        if (!CreatePrivateFile(path + kMetaSuffix, meta)) {
            // A taken name moves on to the next one; any other failure ends the attempts.
            if (errno == EEXIST)
                continue;
            break;
        }
        if (CreatePrivateFile(path, image))
            return true;
        const int err = errno;
        ::unlink((path + kMetaSuffix).c_str());
        if (err != EEXIST) {
            errno = err;
            break;
        }
    }
    // When all 99 names were taken, errno still holds EEXIST from the last attempt.
    error = "The backup '" + path + "' cannot be written: " + std::strerror(errno) + ".";
    return false;
}

std::vector<BackupEntry> ListBackups(const std::string& folder, std::string_view identity) {
    std::vector<BackupEntry> entries;
    std::error_code ec;
    const std::string_view raw = RawIdentity(identity);
    // When the folder cannot be opened, ec is set and the loop body never runs, so the list is
    // empty.
    for (const fs::directory_entry& file : fs::directory_iterator(folder, ec)) {
        if (!file.is_regular_file(ec))
            continue;
        BackupEntry entry;
        std::string station;
        if (!ParseName(file.path().filename().string(), entry.box, station, entry.time,
                       entry.sequence))
            continue;
        entry.path = file.path().string();
        // A name with a station part but no metadata gets the key "name:<station>". Without
        // either, stationKey stays empty.
        if (!ReadMeta(entry.path, entry) && !station.empty()) {
            // A name of this version without its metadata: the name says what it can.
            entry.stationKey = "name:" + station;
        }
        if (!identity.empty()) {
            // With metadata, the full identity must match. Without it, names that have no station
            // part are compared with BackupBoxName, and names that have one with BackupBoxPart,
            // which may carry the hash.
            const bool mine =
                entry.identity.empty()
                    ? entry.box == (station.empty() ? BackupBoxName(raw) : BackupBoxPart(raw))
                    : entry.identity == raw;
            if (!mine)
                continue;
        }
        // Only files whose header reads as a database are listed.
        if (ReadHeader(entry.path, entry))
            entries.push_back(std::move(entry));
    }
    // Within one second "-2" came after the first.
    std::sort(entries.begin(), entries.end(), [](const BackupEntry& a, const BackupEntry& b) {
        // Newest first. Within one second the higher sequence comes first, then the larger path.
        if (a.time != b.time)
            return a.time > b.time;
        return a.sequence != b.sequence ? a.sequence > b.sequence : a.path > b.path;
    });
    return entries;
}

std::vector<BackupEntry> ListBackups(const std::string& folder, std::string_view identity,
                                     const BackupStation& station) {
    std::vector<BackupEntry> entries = ListBackups(folder, identity);
    const std::string key = station.Key();
    const std::string byName = "name:" + station.NamePart();
    std::erase_if(entries, [&](const BackupEntry& e) {
        // Entries with an empty station key are kept. So are those matching the station's key or
        // its name-derived "name:" key.
        return !e.stationKey.empty() && e.stationKey != key && e.stationKey != byName;
    });
    return entries;
}

int PruneBackups(const std::string& folder, std::string_view identity, const BackupStation& station,
                 int keep, const std::string& run, const std::vector<std::string>& spared) {
    const std::string key = station.Key();
    // A station with no key prunes nothing.
    if (key.empty())
        return 0;
    int kept = 0;
    int deleted = 0;
    for (const BackupEntry& e : ListBackups(folder, identity)) {
        // Only what the metadata says is this station's takes part in its rotation.
        if (e.identity.empty() || e.stationKey != key)
            continue;
        // The list is newest first, so the first `keep` backups stay. With keep 3 and 5 backups,
        // the 4th and 5th are candidates.
        if (kept < keep) {
            ++kept;
            continue;
        }
        std::error_code ec;
        // Backups of the same run, or equivalent to a spared path, are skipped and do not count
        // toward `keep`. A failed equivalence check counts as not spared.
        const bool isSpared =
            e.run == run || std::any_of(spared.begin(), spared.end(), [&](const std::string& s) {
                return fs::equivalent(e.path, s, ec);
            });
        if (isSpared)
            continue;
        // The metadata is removed only after the image itself was deleted, and only images are
        // counted.
        if (::unlink(e.path.c_str()) == 0) {
            ++deleted;
            ::unlink((e.path + kMetaSuffix).c_str());
        }
    }
    return deleted;
}
