#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The names and the encoder command line of a picture conversion, from the picture's path
// alone.

enum class PictureKind { Tiff, Targa };

// The bit rates the filter bar offers: 100000 to 2000000 bits a second in steps of 50000,
// 1150000 selected at start-up.
constexpr uint32_t MPEG_BIT_RATE_MIN = 100000;
constexpr uint32_t MPEG_BIT_RATE_MAX = 2000000;
constexpr uint32_t MPEG_BIT_RATE_STEP = 50000;
constexpr uint32_t MPEG_BIT_RATE_DEFAULT = 1150000;

// Reads a bit rate in bits a second: decimal digits only, MPEG_BIT_RATE_MIN to
// MPEG_BIT_RATE_MAX (any value between, not only the filter bar's steps).
bool ParseMpegBitRate(const std::string& text, uint32_t& bitRate);

// "tga" in any letter case is Targa; every other extension, or none, is taken as TIFF.
PictureKind PictureKindOf(const std::string& picturePath);
// The encoder's word for the kind: "targa" or "tiff".
const char* PictureKindWord(PictureKind kind);

// The file name without folder and without its last extension, in its own letter case.
std::string PictureTitle(const std::string& picturePath);
// "%s.mpg" filled with the title in lower case.
std::string MpegFileName(const std::string& picturePath);
// "%s.c" filled with the title as it is.
std::string CFileName(const std::string& picturePath);

// The encoder's arguments after its name, in this order: -I0, -i<picture>, -f<kind>,
// -o<mpeg file>, -r3, -b<bits a second>. Each is one argument whatever characters the paths
// hold; nothing here is ever given to a shell.
std::vector<std::string> EncoderArguments(const std::string& picturePath, PictureKind kind,
                                          const std::string& mpegPath, uint32_t bitRate);

// The arguments as one line for the trace: shown, never run.
std::string CommandLineForTrace(const std::string& program, const std::vector<std::string>& args);
