#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// What the PC side holds when a procedure runs against a fuzzed box: the database, the
// buffers of the images it sends and the main image file. The box_procedures target and the
// seed maker set it up the same way, so a recorded exchange replays against the same data.

// The procedures in the order the first input byte picks them (its low three bits).
constexpr int PROCEDURE_COUNT = 8;
extern const int kProcedureCodes[PROCEDURE_COUNT];
const char* ProcedureName(int index);

// Four sizes for what the PC sends (bits 4 and 5 of the first input byte).
constexpr int PRESET_COUNT = 4;

// The box's data version as the connect reported it before an upload.
constexpr const char* BOX_DATA_VERSION = "BOX-DATA-2006.1A";

struct PcSide {
    std::string imageText;   // the main image file (hex text)
    uint32_t imageSize = 0;  // Neotion and background length
    uint32_t imageBytes = 0; // how many image bytes the procedure sends (all image kinds)
};

// Sets the transfer buffers, g_StbInfo (connected, with BOX_DATA_VERSION and our loader) and,
// for an upload or a download, the database (BeforeDatabase) for the procedure and preset;
// returns the main image file text and the length parameter.
PcSide PreparePcSide(int procedureIndex, int preset);

struct DatabaseSnapshot;
// Makes the database in memory the preset's: a sample of one of four sizes with the bytes
// behind every count filled with a pattern, so a write past what a transfer announced shows.
// Returns the snapshot it was made from.
const DatabaseSnapshot& BeforeDatabase(int preset);

// Hex text of a main image of `size` bytes (at least 88), as the image files are written.
std::string MainImageText(uint32_t size);

// An in-memory read-only stream of `text` (closed by the caller).
std::FILE* OpenText(const std::string& text);
