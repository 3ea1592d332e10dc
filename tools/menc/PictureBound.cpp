#include "PictureBound.h"

#include <algorithm>
#include <deque>
#include <set>
#include <vector>

namespace {

constexpr size_t TARGA_HEADER = 18;
// A chain of directories longer than this is a loop or a forgery; the decoder takes the first.
constexpr size_t MAX_TIFF_DIRECTORIES = 64;
// Strip and tile tables are read this many entries at a time, so a forged count costs no memory.
constexpr uint64_t VALUE_CHUNK = 4096;

enum TiffTag : uint16_t {
    TAG_WIDTH = 256,
    TAG_HEIGHT = 257,
    TAG_BITS_PER_SAMPLE = 258,
    TAG_STRIP_OFFSETS = 273,
    TAG_SAMPLES_PER_PIXEL = 277,
    TAG_STRIP_BYTE_COUNTS = 279,
    TAG_TILE_WIDTH = 322,
    TAG_TILE_LENGTH = 323,
    TAG_TILE_OFFSETS = 324,
    TAG_TILE_BYTE_COUNTS = 325,
    TAG_SUB_IFDS = 330,
};

uint64_t Add(uint64_t a, uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

uint64_t Mul(uint64_t a, uint64_t b) {
    return a != 0 && b > UINT64_MAX / a ? UINT64_MAX : a * b;
}

uint64_t RoundUp(uint64_t value, uint64_t step) {
    return step == 0 ? value : Mul((value + step - 1) / step, step);
}

// The bytes one value of a TIFF field type takes; 0 for a type this reader does not know.
uint64_t TypeSize(uint16_t type) {
    switch (type) {
    case 1: // BYTE
    case 2: // ASCII
    case 6: // SBYTE
    case 7: // UNDEFINED
        return 1;
    case 3: // SHORT
    case 8: // SSHORT
        return 2;
    case 4:  // LONG
    case 9:  // SLONG
    case 11: // FLOAT
    case 13: // IFD
        return 4;
    case 5:  // RATIONAL
    case 10: // SRATIONAL
    case 12: // DOUBLE
        return 8;
    default:
        return 0;
    }
}

struct TiffEntry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint64_t count = 0;
    // Where the values are: inside the directory when they fit in four bytes, else where the
    // entry points.
    uint64_t valuesAt = 0;
};

class TiffReader {
  public:
    TiffReader(const PictureBytesAt& read, bool littleEndian) : m_Read(read), m_Le(littleEndian) {}

    uint64_t Number(const uint8_t* p, uint64_t size) const {
        uint64_t v = 0;
        for (uint64_t i = 0; i < size; ++i)
            v |= static_cast<uint64_t>(p[m_Le ? i : size - 1 - i]) << (8 * i);
        return v;
    }

    bool Read(uint64_t offset, size_t length, uint8_t* out) const {
        return m_Read(offset, length, out);
    }

    // Values `first` .. `first + n - 1` of an integer entry (BYTE, SHORT, LONG, IFD).
    bool Values(const TiffEntry& e, uint64_t first, uint64_t n, std::vector<uint64_t>& out) const {
        const uint64_t size = TypeSize(e.type);
        out.clear();
        if (size == 0 || size > 4 || first + n > e.count)
            return false;
        std::vector<uint8_t> bytes(static_cast<size_t>(n * size));
        if (!bytes.empty() && !Read(e.valuesAt + first * size, bytes.size(), bytes.data()))
            return false;
        for (uint64_t i = 0; i < n; ++i)
            out.push_back(Number(bytes.data() + i * size, size));
        return true;
    }

    // The first value of an integer entry, or `fallback`.
    uint64_t First(const TiffEntry* e, uint64_t fallback) const {
        std::vector<uint64_t> v;
        return e && e->count > 0 && Values(*e, 0, 1, v) ? v[0] : fallback;
    }

  private:
    const PictureBytesAt& m_Read;
    bool m_Le;
};

// The furthest end of offset[i] + count[i] over a strip or tile table.
uint64_t DataEnd(const TiffReader& r, const TiffEntry* offsets, const TiffEntry* counts) {
    if (!offsets || !counts)
        return 0;
    const uint64_t n = std::min(offsets->count, counts->count);
    uint64_t end = 0;
    std::vector<uint64_t> at, length;
    for (uint64_t first = 0; first < n; first += VALUE_CHUNK) {
        const uint64_t chunk = std::min(VALUE_CHUNK, n - first);
        if (!r.Values(*offsets, first, chunk, at) || !r.Values(*counts, first, chunk, length))
            break;
        for (uint64_t i = 0; i < chunk; ++i)
            end = std::max(end, Add(at[i], length[i]));
    }
    return end;
}

} // namespace

bool PictureBoundOf(const std::string& format, uint64_t fileSize, const PictureBytesAt& read,
                    PictureBound& bound, std::string& why) {
    return format == "targa" ? TargaBound(fileSize, read, bound, why)
                             : TiffBound(fileSize, read, bound, why);
}

bool TargaBound(uint64_t fileSize, const PictureBytesAt& read, PictureBound& bound,
                std::string& why) {
    uint8_t h[TARGA_HEADER];
    if (fileSize < TARGA_HEADER || !read(0, TARGA_HEADER, h)) {
        why = "it is shorter than a Targa header (18 bytes)";
        return false;
    }
    const auto le16 = [&h](int at) { return static_cast<uint64_t>(h[at] | (h[at + 1] << 8)); };
    const uint64_t idLength = h[0];
    const uint64_t imageType = h[2];
    // The decoder takes a colour map's length whatever the map's type says.
    const uint64_t mapBytes = le16(5) * ((h[7] + 7u) / 8u);
    const uint64_t width = le16(12);
    const uint64_t height = le16(14);
    const uint64_t pixelBytes = (h[16] + 7u) / 8u;
    const bool raw = imageType == 1 || imageType == 2 || imageType == 3;
    const uint64_t pixels = width * height * (raw ? pixelBytes : pixelBytes + 1);
    bound.headerEnd = TARGA_HEADER + idLength + mapBytes + pixels;
    bound.limit = bound.headerEnd + PICTURE_SLACK + 4 * height;
    return true;
}

bool TiffBound(uint64_t fileSize, const PictureBytesAt& read, PictureBound& bound,
               std::string& why) {
    uint8_t h[8];
    if (fileSize < sizeof h || !read(0, sizeof h, h) ||
        !((h[0] == 'I' && h[1] == 'I') || (h[0] == 'M' && h[1] == 'M'))) {
        why = "it has no TIFF header";
        return false;
    }
    const TiffReader r(read, h[0] == 'I');
    if (r.Number(h + 2, 2) != 42) {
        why = "it has no TIFF header";
        return false;
    }
    uint64_t end = sizeof h;
    uint64_t pictureBytes = 0;
    std::deque<uint64_t> pending{r.Number(h + 4, 4)};
    std::set<uint64_t> seen;
    while (!pending.empty() && seen.size() < MAX_TIFF_DIRECTORIES) {
        const uint64_t at = pending.front();
        pending.pop_front();
        if (at == 0 || !seen.insert(at).second)
            continue;
        const bool first = seen.size() == 1;
        uint8_t countBytes[2];
        std::vector<uint8_t> entries;
        bool whole = r.Read(at, 2, countBytes);
        if (whole) {
            entries.resize(static_cast<size_t>(r.Number(countBytes, 2) * 12 + 4));
            whole = r.Read(at + 2, entries.size(), entries.data());
        }
        if (!whole) {
            // The decoder reads the first directory only; a broken link further on is no harm.
            if (first) {
                why = "its image directory lies outside the file";
                return false;
            }
            continue;
        }
        end = std::max(end, at + 2 + entries.size());

        std::vector<TiffEntry> fields;
        for (size_t i = 0; i + 4 < entries.size(); i += 12) {
            const uint8_t* p = entries.data() + i;
            TiffEntry e;
            e.tag = static_cast<uint16_t>(r.Number(p, 2));
            e.type = static_cast<uint16_t>(r.Number(p + 2, 2));
            e.count = r.Number(p + 4, 4);
            const uint64_t bytes = Mul(e.count, TypeSize(e.type));
            e.valuesAt = bytes <= 4 ? at + 2 + i + 8 : r.Number(p + 8, 4);
            if (bytes > 4)
                end = std::max(end, Add(e.valuesAt, bytes));
            fields.push_back(e);
        }
        const auto field = [&fields](uint16_t tag) -> const TiffEntry* {
            for (const TiffEntry& e : fields) {
                if (e.tag == tag)
                    return &e;
            }
            return nullptr;
        };
        end = std::max({end, DataEnd(r, field(TAG_STRIP_OFFSETS), field(TAG_STRIP_BYTE_COUNTS)),
                        DataEnd(r, field(TAG_TILE_OFFSETS), field(TAG_TILE_BYTE_COUNTS))});

        // The picture's bytes uncoded, each row and each plane rounded up to whole bytes and
        // tiles counted whole.
        const bool tiled = field(TAG_TILE_OFFSETS) != nullptr;
        const uint64_t width =
            RoundUp(r.First(field(TAG_WIDTH), 0), tiled ? r.First(field(TAG_TILE_WIDTH), 0) : 0);
        const uint64_t height =
            RoundUp(r.First(field(TAG_HEIGHT), 0), tiled ? r.First(field(TAG_TILE_LENGTH), 0) : 0);
        const uint64_t samples = r.First(field(TAG_SAMPLES_PER_PIXEL), 1);
        uint64_t bits = 1;
        if (const TiffEntry* e = field(TAG_BITS_PER_SAMPLE)) {
            std::vector<uint64_t> v;
            if (r.Values(*e, 0, std::min<uint64_t>(e->count, 16), v) && !v.empty())
                bits = *std::max_element(v.begin(), v.end());
        }
        const uint64_t row = Mul((Mul(width, bits) + 7) / 8, std::max<uint64_t>(samples, 1));
        pictureBytes = Add(pictureBytes, Mul(row, height));

        if (const TiffEntry* e = field(TAG_SUB_IFDS)) {
            std::vector<uint64_t> v;
            if (r.Values(*e, 0, std::min<uint64_t>(e->count, MAX_TIFF_DIRECTORIES), v))
                pending.insert(pending.end(), v.begin(), v.end());
        }
        pending.push_back(r.Number(entries.data() + entries.size() - 4, 4));
    }
    // A header may name strips of any length; no more than the pictures can need is taken.
    const uint64_t needed = Add(Add(sizeof h, Mul(pictureBytes, 2)), TIFF_METADATA_ALLOWANCE);
    bound.headerEnd = std::min(end, needed);
    bound.limit = Add(bound.headerEnd, PICTURE_SLACK);
    return true;
}
