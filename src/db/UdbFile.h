#pragma once

#include "common/Message.h"

#include <cstdint>
#include <string>
#include <vector>

struct DatabaseImages;

// The .UDB file: format mark, data version, the four counts, the valid records of the four
// tables and the system configuration block, all little-endian, no trailer.

constexpr const char* UDB_FORMAT_MARK = "Sovrek 02.2i";
constexpr int UDB_MARK_SIZE = 12;
constexpr int UDB_HEADER_SIZE = 36;

enum class UdbLoadStatus {
    Loaded,    // the database in memory is the file's
    EmptyFile, // a 0-byte file is not read; nothing changed
    WrongMark, // not a database of this format; nothing changed
    Damaged,   // counts or length do not fit; nothing changed
    ReadError, // the file could not be read; nothing changed
};

struct UdbLoadResult {
    UdbLoadStatus status = UdbLoadStatus::ReadError;
    CMessage error; // one sentence for the user, empty when loaded
    // Loaded: the bytes after the system configuration block, which nothing reads (a save
    // writes the database without them).
    size_t unreadBytes = 0;
};

// The warning for a loaded file with bytes after its system configuration block.
std::string UdbUnreadWarning(size_t unreadBytes);

// Exact byte length of a file with these counts.
size_t UdbFileSize(int sats, int tps, int tvs, int radios);

// Checks a file image without touching the database.
UdbLoadResult CheckUdbImage(const std::vector<uint8_t>& bytes);

// Loads a file image into the tables and rebuilds the transponder index. On any status
// other than Loaded the database is left exactly as it was.
UdbLoadResult LoadUdbImage(const std::vector<uint8_t>& bytes);
UdbLoadResult LoadUdbFile(const std::string& path);

// The longest .UDB file the header's counts can describe (about 9 MB).
size_t MaxUdbFileSize();

// Reads the bytes of a .UDB file for CheckUdbImage: a regular file of at most MaxUdbFileSize()
// bytes; otherwise a sentence naming the file and the reason.
CResult<std::vector<uint8_t>> ReadUdbFile(const std::string& path);

// The file image of the database in memory.
std::vector<uint8_t> BuildUdbImage();
// The file image of held table images with `version` (16 bytes; none when nullptr).
std::vector<uint8_t> BuildUdbImage(const DatabaseImages& images, const char* version);

struct UdbStored {
    // The file version was taken over from the connected box's upload (show it).
    bool adoptedVersion = false;
};

// Writes the database to `path` through a temporary file. A failed store changes neither
// the old file nor memory.
CResult<UdbStored> StoreUdbFile(const std::string& path);
