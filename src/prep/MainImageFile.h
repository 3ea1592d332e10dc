#pragma once

#include "common/Message.h"

#include "db/StbInfo.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The main image file: its marker, the image information block at the start of the image,
// the strings derived from the block, and the check against the connected box.

constexpr uint32_t IMAGE_MARKER_A = 0x7FE00000u;
constexpr uint32_t IMAGE_MARKER_B = 0x7FF00000u;

constexpr const char* IMAGE_MARKER_REFUSAL =
    "Different from image file version, \n\nNeed to Sovrek of STB image file!!";
constexpr const char* IMAGE_INCOMPATIBLE_REFUSAL =
    "Differnt the STB Infomation.   \n\nPlease check to file name.    ";

// The information block as read: N bytes (N = byte 0) in a zeroed 256-byte buffer.
struct ImageInfoBlock {
    std::array<uint8_t, 256> bytes{};
    int size = 0;
};

// What the block says about its target box. Every text is bounded by its field.
struct ImageInfo {
    char fileStbInfo[16]; // at most 15 characters
    char fileHardware[8]; // "%1s%1d%c%2s", at most 7
    char fileSample[5];   // 2 + 2 characters
    char fileModel[4];    // "%02d" of the model number
    char filePrefix[4];   // first 3 characters of the STB info string
    char softwareSource[12];
    char hardwarePcb[8];
};

// The derived strings of the last main image file read.
extern ImageInfo g_ImageInfo;

enum class ImageHeaderStatus { Ok, BadMarker, Broken };

struct ImageHeaderResult {
    ImageHeaderStatus status = ImageHeaderStatus::Broken;
    std::string error; // the sentence to show; IMAGE_MARKER_REFUSAL for a bad marker
    uint32_t marker = 0;
    ImageInfoBlock block;
};

// Reads the marker and the information block from the stream's start and rewinds it.
ImageHeaderResult ReadImageHeader(std::FILE* stream);

// Fills the derived strings from a block; lengths are clamped to their fields and the
// results cut to their sizes, so no block can overflow them.
ImageInfo DecodeInfoBlock(const ImageInfoBlock& block);

// The comparison the download through the main software makes before it sends anything.
bool CheckImageCompatibility(const ImageInfo& file, const StbInfo& box);

// Everything about one main image file, checked whole before anything is sent: the header,
// the derived strings, and the count of image bytes (a file with broken text anywhere, or
// that ends inside its information block, is refused).
struct MainImageSummary {
    bool ok = false;
    bool badMarker = false;
    std::string error;
    uint32_t marker = 0;
    uint32_t imageSize = 0;
    ImageInfoBlock block;
    ImageInfo info{};
};

MainImageSummary InspectMainImage(std::FILE* stream);

// The largest image the box takes in one transfer (main image, CAS key, Neotion image); the
// length travels in 32 bits, but no box has room for more.
constexpr uint32_t MAX_BOX_IMAGE_SIZE = 64u << 20;
// A main image file spends at most six characters on a byte ("0xFF\r\n"); a longer file
// cannot hold an image the box takes.
constexpr uint64_t MAX_HEX_FILE_SIZE = 6ull * MAX_BOX_IMAGE_SIZE + 4096;

// Opens a main image file for InspectMainImage and the transfer: a regular file, not empty and
// at most MAX_HEX_FILE_SIZE bytes (never null); otherwise a sentence naming the file and the
// reason.
CResult<std::FILE*> OpenMainImageFile(const std::string& path);

// The kinds of file the box takes as they are, as a refusal names them.
constexpr const char* CAS_KEY_FILE_KIND = SOVREK_TEXT("Messages", "CAS key file");
constexpr const char* NEOTION_IMAGE_KIND = SOVREK_TEXT("Messages", "Neotion image");

// Reads a file the box takes as it is (CAS key, Neotion image): a regular file of at most
// MAX_BOX_IMAGE_SIZE bytes. `what` names its kind in a refusal.
CResult<std::vector<uint8_t>> ReadBoxImageFile(const std::string& path, const CMessage& what);
