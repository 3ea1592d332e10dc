// The encoder's picture header bound, fed with any file as a Targa and as a TIFF. It asks only
// for bytes inside the file by offsets that do not wrap, refuses a header exactly when the
// kind's rule says so (with the kind's reason), and a bound it gives covers what the decoder
// reads: a Targa's header, ID, colour map and pixels by a plain reading of the 18-byte header,
// a TIFF's first image directory and the strips or tiles that directory names (up to what any
// picture may carry). The limit is the bound and the kind's room after it.
//
// Input: the file's bytes.

#include "FuzzCheck.h"

#include "PictureBound.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct File {
    const uint8_t* data;
    uint64_t size;

    bool Has(uint64_t offset, uint64_t length) const {
        return offset <= size && length <= size - offset;
    }
    uint64_t Number(uint64_t at, int bytes, bool littleEndian) const {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<uint64_t>(data[at + (littleEndian ? i : bytes - 1 - i)]) << (8 * i);
        return v;
    }
};

// The reader the bound gets: the file's bytes, every request checked.
PictureBytesAt Reader(const File& file) {
    return [&file](uint64_t offset, size_t length, uint8_t* out) {
        FUZZ_CHECK(offset <= UINT64_MAX - length);
        if (!file.Has(offset, length))
            return false;
        if (length != 0)
            std::memcpy(out, file.data + offset, length);
        return true;
    };
}

void CheckTarga(const File& file) {
    PictureBound bound;
    std::string why;
    const bool ok = PictureBoundOf("targa", file.size, Reader(file), bound, why);
    FUZZ_CHECK(ok == (file.size >= 18));
    if (!ok) {
        FUZZ_CHECK(why == "it is shorter than a Targa header (18 bytes)");
        return;
    }
    FUZZ_CHECK(why.empty());
    const uint8_t* h = file.data;
    const uint64_t width = h[12] | h[13] << 8;
    const uint64_t height = h[14] | h[15] << 8;
    const uint64_t mapEntries = h[5] | h[6] << 8;
    const uint64_t pixelBytes = (h[16] + 7) / 8;
    const bool runLength = !(h[2] >= 1 && h[2] <= 3);
    // A run-length picture at its worst: a packet byte in front of every pixel.
    const uint64_t pixels = width * height * (pixelBytes + (runLength ? 1 : 0));
    FUZZ_CHECK(bound.headerEnd == 18 + h[0] + mapEntries * ((h[7] + 7) / 8) + pixels);
    FUZZ_CHECK(bound.limit == bound.headerEnd + PICTURE_SLACK + 4 * height);
}

constexpr uint64_t TypeSize(uint64_t type) {
    return type == 1 || type == 2 || type == 6 || type == 7     ? 1
           : type == 3 || type == 8                             ? 2
           : type == 4 || type == 9 || type == 11 || type == 13 ? 4
           : type == 5 || type == 10 || type == 12              ? 8
                                                                : 0;
}

// The furthest byte the first directory's strips or tiles reach, read as the decoder reads
// them: every offset/length pair of tables that lie in the file.
uint64_t FirstDirectoryDataEnd(const File& file, uint64_t at, bool le) {
    const uint64_t count = file.Number(at, 2, le);
    struct Table {
        uint64_t type = 0, count = 0, at = 0;
    } tables[4]; // strip offsets, strip byte counts, tile offsets, tile byte counts
    const uint16_t tags[4] = {273, 279, 324, 325};
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t e = at + 2 + i * 12;
        const uint64_t tag = file.Number(e, 2, le);
        for (int t = 0; t < 4; ++t) {
            // The first entry of a tag counts, as for the bound.
            if (tag != tags[t] || tables[t].type != 0)
                continue;
            Table& table = tables[t];
            table.type = file.Number(e + 2, 2, le);
            table.count = file.Number(e + 4, 4, le);
            const uint64_t bytes = table.count * TypeSize(table.type);
            table.at = bytes <= 4 ? e + 8 : file.Number(e + 8, 4, le);
            if (table.type == 0)
                table.type = UINT64_MAX; // taken, and no integer type
        }
    }
    uint64_t end = 0;
    for (int t = 0; t < 4; t += 2) {
        const Table& offsets = tables[t];
        const Table& lengths = tables[t + 1];
        const uint64_t so = TypeSize(offsets.type), sl = TypeSize(lengths.type);
        if (so == 0 || so > 4 || sl == 0 || sl > 4)
            continue;
        const uint64_t n = std::min(offsets.count, lengths.count);
        if (!file.Has(offsets.at, n * so) || !file.Has(lengths.at, n * sl))
            continue;
        for (uint64_t i = 0; i < n; ++i)
            end = std::max(end, file.Number(offsets.at + i * so, static_cast<int>(so), le) +
                                    file.Number(lengths.at + i * sl, static_cast<int>(sl), le));
    }
    return end;
}

void CheckTiff(const File& file) {
    PictureBound bound;
    std::string why;
    const bool ok = PictureBoundOf("tiff", file.size, Reader(file), bound, why);

    const uint8_t* h = file.data;
    const bool le = file.size >= 2 && h[0] == 'I' && h[1] == 'I';
    const bool be = file.size >= 2 && h[0] == 'M' && h[1] == 'M';
    const bool header = file.size >= 8 && (le || be) && file.Number(2, 2, le) == 42;
    if (!header) {
        FUZZ_CHECK(!ok);
        FUZZ_CHECK(why == "it has no TIFF header");
        return;
    }
    const uint64_t first = file.Number(4, 4, le);
    // The decoder reads the first directory: its count, its entries and the next link.
    const bool directory =
        first != 0 && file.Has(first, 2) && file.Has(first + 2, file.Number(first, 2, le) * 12 + 4);
    if (first != 0 && !directory) {
        FUZZ_CHECK(!ok);
        FUZZ_CHECK(why == "its image directory lies outside the file");
        return;
    }
    FUZZ_CHECK(ok);
    FUZZ_CHECK(why.empty());
    FUZZ_CHECK(bound.limit == bound.headerEnd + PICTURE_SLACK);
    // Offsets and counts are 32 bits and values at most 8 bytes: nothing reaches 2^36.
    FUZZ_CHECK(bound.headerEnd >= 8 && bound.headerEnd < (1ull << 36));
    if (!directory)
        return;
    // Any picture may carry TIFF_METADATA_ALLOWANCE bytes besides its own: the bound holds the
    // first directory and its data up to there.
    const uint64_t directoryEnd = first + 2 + file.Number(first, 2, le) * 12 + 4;
    FUZZ_CHECK(bound.headerEnd >= std::min(directoryEnd, TIFF_METADATA_ALLOWANCE));
    FUZZ_CHECK(bound.headerEnd >=
               std::min(FirstDirectoryDataEnd(file, first, le), TIFF_METADATA_ALLOWANCE));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const File file{data, size};
    CheckTarga(file);
    CheckTiff(file);
    return 0;
}
