// How long menc lets a picture file be, by the header in front of it.

#include "PictureBound.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// A picture file built byte by byte; writing past the end lengthens it.
class Bytes {
  public:
    explicit Bytes(bool littleEndian = true) : m_Le(littleEndian) {}

    Bytes& Put(uint64_t at, uint64_t value, int size) {
        if (m_Bytes.size() < at + size)
            m_Bytes.resize(at + size);
        for (int i = 0; i < size; ++i)
            m_Bytes[at + (m_Le ? i : size - 1 - i)] = static_cast<uint8_t>(value >> (8 * i));
        return *this;
    }
    Bytes& Length(uint64_t size) {
        m_Bytes.resize(size);
        return *this;
    }

    struct Entry {
        uint16_t tag, type;
        uint32_t count, value; // a SHORT value that fits is stored in the first two bytes
    };
    // A TIFF image directory at `at`: its entries and the offset of the next one.
    Bytes& Directory(uint64_t at, const std::vector<Entry>& entries, uint32_t next = 0) {
        Put(at, entries.size(), 2);
        uint64_t p = at + 2;
        for (const Entry& e : entries) {
            Put(p, e.tag, 2).Put(p + 2, e.type, 2).Put(p + 4, e.count, 4);
            if (e.type == 3 && e.count <= 2)
                Put(p + 8, e.value, 2).Put(p + 10, 0, 2);
            else
                Put(p + 8, e.value, 4);
            p += 12;
        }
        return Put(p, next, 4);
    }
    // Three samples of 8 bits, as a BitsPerSample table outside the directory.
    Bytes& Bits8(uint64_t at) { return Put(at, 8, 2).Put(at + 2, 8, 2).Put(at + 4, 8, 2); }
    // The 8-byte TIFF header pointing at the first directory.
    Bytes& TiffHeader(uint32_t firstDirectory) {
        Put(0, m_Le ? 0x4949 : 0x4D4D, 2);
        return Put(2, 42, 2).Put(4, firstDirectory, 4);
    }

    const std::vector<uint8_t>& bytes() const { return m_Bytes; }

  private:
    bool m_Le;
    std::vector<uint8_t> m_Bytes;
};

constexpr uint16_t SHORT = 3, LONG = 4;

// The directory entries of an 8x8 RGB picture of 8 bits a sample, its bits stored at `bitsAt`.
std::vector<Bytes::Entry> Rgb8x8(uint32_t bitsAt) {
    return {{256, SHORT, 1, 8}, {257, SHORT, 1, 8}, {258, SHORT, 3, bitsAt}, {277, SHORT, 1, 3}};
}

std::vector<Bytes::Entry> With(std::vector<Bytes::Entry> a, const std::vector<Bytes::Entry>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct BoundCase {
    const char* name;
    const char* format;
    std::function<Bytes()> make;
    // The end of what the header accounts for; 0 when the header is refused.
    uint64_t headerEnd;
    uint64_t limit;
    const char* why = "";
};

void PrintTo(const BoundCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr uint64_t SLACK = PICTURE_SLACK;
// What a forged TIFF of one 8x8 RGB picture is held to: its 192 bytes coded in the worst case.
constexpr uint64_t RGB8X8_MOST = 8 + 2 * 192 + TIFF_METADATA_ALLOWANCE;

const BoundCase CASES[] = {
    // Targa: type 2 uncompressed, 10 RLE, 1 colour-mapped; an image ID of 5 bytes.
    {"targa_plain", "targa",
     [] { return Bytes().Put(0, 5, 1).Put(2, 2, 1).Put(12, 8, 2).Put(14, 8, 2).Put(16, 24, 2); },
     18 + 5 + 192, 18 + 5 + 192 + SLACK + 4 * 8},
    {"targa_rle", "targa",
     [] { return Bytes().Put(2, 10, 1).Put(12, 8, 2).Put(14, 8, 2).Put(16, 24, 2); }, 18 + 64 * 4,
     18 + 64 * 4 + SLACK + 32},
    {"targa_colour_map", "targa",
     [] {
         return Bytes()
             .Put(1, 1, 1)
             .Put(2, 1, 1)
             .Put(5, 256, 2)
             .Put(7, 24, 1)
             .Put(12, 8, 2)
             .Put(14, 8, 2)
             .Put(16, 8, 2);
     },
     18 + 768 + 64, 18 + 768 + 64 + SLACK + 32},
    {"targa_largest", "targa",
     [] {
         return Bytes()
             .Put(0, 255, 1)
             .Put(2, 10, 1)
             .Put(12, 65535, 2)
             .Put(14, 65535, 2)
             .Put(16, 32, 2);
     },
     18 + 255 + 65535ull * 65535 * 5, 18 + 255 + 65535ull * 65535 * 5 + SLACK + 4 * 65535},
    {"targa_short", "targa", [] { return Bytes().Length(17); }, 0, 0,
     "it is shorter than a Targa header (18 bytes)"},

    // TIFF: one strip before the directory, the bits per sample after it.
    {"tiff_strip_then_directory", "tiff",
     [] {
         return Bytes().TiffHeader(200).Bits8(278).Directory(
             200, With(Rgb8x8(278), {{273, LONG, 1, 8}, {279, LONG, 1, 192}}));
     },
     284, 284 + SLACK},
    // Big-endian, eight strips listed in SHORT tables outside the directory, the last strip
    // furthest out.
    {"tiff_big_endian_strip_tables", "tiff",
     [] {
         Bytes b(false);
         b.TiffHeader(8).Bits8(100).Directory(
             8, With(Rgb8x8(100), {{273, SHORT, 8, 120}, {279, SHORT, 8, 140}}));
         for (int i = 0; i < 8; ++i)
             b.Put(120 + 2 * i, 1000 - 24 * i, 2).Put(140 + 2 * i, 24, 2);
         return b;
     },
     1024, 1024 + SLACK},
    // Tiles: 16x16 tiles of an 8x8 picture, so a tile's 768 bytes are all it may need.
    {"tiff_tiles", "tiff",
     [] {
         return Bytes().TiffHeader(8).Bits8(200).Directory(
             8, With(Rgb8x8(200), {{322, SHORT, 1, 16},
                                   {323, SHORT, 1, 16},
                                   {324, LONG, 1, 300},
                                   {325, LONG, 1, 768}}));
     },
     1068, 1068 + SLACK},
    // A second directory further on (a second page) counts too.
    {"tiff_two_directories", "tiff",
     [] {
         return Bytes()
             .TiffHeader(8)
             .Bits8(200)
             .Directory(8, With(Rgb8x8(200), {{273, LONG, 1, 300}, {279, LONG, 1, 192}}), 600)
             .Directory(600, With(Rgb8x8(200), {{273, LONG, 1, 800}, {279, LONG, 1, 192}}));
     },
     992, 992 + SLACK},
    // A directory that names itself as the next one ends the walk.
    {"tiff_directory_loop", "tiff",
     [] {
         return Bytes().TiffHeader(8).Bits8(200).Directory(
             8, With(Rgb8x8(200), {{273, LONG, 1, 300}, {279, LONG, 1, 192}}), 8);
     },
     492, 492 + SLACK},
    // A tag value outside the directory (an ICC profile, a description) counts.
    {"tiff_tag_value_furthest", "tiff",
     [] {
         return Bytes().TiffHeader(8).Bits8(200).Directory(
             8, With(Rgb8x8(200), {{273, LONG, 1, 300}, {279, LONG, 1, 192}, {270, 2, 5000, 600}}));
     },
     5600, 5600 + SLACK},
    // A strip far longer than its picture can be is held to what the picture needs.
    {"tiff_forged_strip_length", "tiff",
     [] {
         return Bytes().TiffHeader(8).Bits8(200).Directory(
             8, With(Rgb8x8(200), {{273, LONG, 1, 300}, {279, LONG, 1, 0xFFFFFF00u}}));
     },
     RGB8X8_MOST, RGB8X8_MOST + SLACK},
    {"tiff_no_header", "tiff", [] { return Bytes().Put(0, 0x49494949, 4).Length(5000); }, 0, 0,
     "it has no TIFF header"},
    {"tiff_big_tiff", "tiff", [] { return Bytes().Put(0, 0x4949, 2).Put(2, 43, 2).Length(500); }, 0,
     0, "it has no TIFF header"},
    {"tiff_seven_bytes", "tiff", [] { return Bytes().TiffHeader(8).Length(7); }, 0, 0,
     "it has no TIFF header"},
    {"tiff_directory_outside", "tiff", [] { return Bytes().TiffHeader(4000).Length(500); }, 0, 0,
     "its image directory lies outside the file"},
    {"tiff_directory_cut_short", "tiff",
     [] { return Bytes().TiffHeader(8).Put(8, 20, 2).Length(100); }, 0, 0,
     "its image directory lies outside the file"},
    // A broken link after the first directory, which the decoder reads, is no harm.
    {"tiff_second_directory_outside", "tiff",
     [] {
         return Bytes().TiffHeader(8).Bits8(200).Directory(
             8, With(Rgb8x8(200), {{273, LONG, 1, 300}, {279, LONG, 1, 192}}), 90000);
     },
     492, 492 + SLACK},
};

class PictureBoundTest : public ::testing::TestWithParam<BoundCase> {};

TEST_P(PictureBoundTest, TheHeaderSaysHowLongTheFileMayBe) {
    const BoundCase& c = GetParam();
    const std::vector<uint8_t> file = c.make().bytes();
    uint64_t furthest = 0;
    const PictureBytesAt read = [&](uint64_t offset, size_t length, uint8_t* out) {
        if (offset > file.size() || length > file.size() - offset)
            return false;
        furthest = std::max<uint64_t>(furthest, offset + length);
        std::memcpy(out, file.data() + offset, length);
        return true;
    };
    PictureBound bound;
    std::string why;
    const bool ok = PictureBoundOf(c.format, file.size(), read, bound, why);
    EXPECT_EQ(ok, c.headerEnd != 0);
    EXPECT_EQ(why, c.why);
    if (ok) {
        EXPECT_EQ(bound.headerEnd, c.headerEnd);
        EXPECT_EQ(bound.limit, c.limit);
    }
    // Only the header's own parts are looked at, never the picture's bytes.
    EXPECT_LE(furthest, std::min<uint64_t>(file.size(), 1100));
}

INSTANTIATE_TEST_SUITE_P(Headers, PictureBoundTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
