#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// How long a picture file can be by what its header says, so a file that is much longer (a
// valid header in front of a huge or endless file) is refused before it is read.

// Reads exactly `length` bytes at `offset` of the file into `out`; false when the file does not
// hold them.
using PictureBytesAt = std::function<bool(uint64_t offset, size_t length, uint8_t* out)>;

// What a file may hold beyond what its header accounts for: a Targa's footer, extension area
// and thumbnail, a TIFF's small leftovers.
constexpr uint64_t PICTURE_SLACK = 64 * 1024;
// What a TIFF's tags may carry besides the picture's own bytes (profiles, descriptions, editor
// data), counted when the header names more than its picture can need.
constexpr uint64_t TIFF_METADATA_ALLOWANCE = 16 * 1024 * 1024;

struct PictureBound {
    // The end of the last byte the header accounts for.
    uint64_t headerEnd = 0;
    // The longest file taken: headerEnd and what the kind may carry after it.
    uint64_t limit = 0;
};

// `format` is "targa" or "tiff". False with the reason (a phrase, no file name) when the header
// cannot be read: too short, not the kind's, or pointing outside the file.
bool PictureBoundOf(const std::string& format, uint64_t fileSize, const PictureBytesAt& read,
                    PictureBound& bound, std::string& why);

// Targa: the 18-byte header, the image ID, the colour map and the pixels (for a run-length
// coded picture the worst case: one packet byte before every pixel); after them the footer,
// extension area, thumbnail and one scan-line entry per row.
bool TargaBound(uint64_t fileSize, const PictureBytesAt& read, PictureBound& bound,
                std::string& why);

// TIFF: the furthest byte any image directory of the chain names (the directory itself, tag
// values stored outside it, strips and tiles), but no more than the pictures' bytes coded in
// the worst case (twice their raw size) and TIFF_METADATA_ALLOWANCE beyond that.
bool TiffBound(uint64_t fileSize, const PictureBytesAt& read, PictureBound& bound,
               std::string& why);
