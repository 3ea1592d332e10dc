// Main image files: the hex scanner, the count pass and the byte read, the header (marker and
// information block), the derived strings and the whole-file inspection. The scanner reads
// in large chunks and keeps a window ahead of each number; a plain one-pass tokenizer here
// says what every reader must find, so a chunk or window edge that loses, splits or
// misplaces a number shows.
//
// Input: byte 0: bits 6 and 7 both set put (bits 0-5) + 1 bytes of the text before the end of
// the scanner's first 64 KiB chunk (white space in front); the rest is the file's text. (Only
// a quarter of the inputs pay for the 64 KiB.)

#include "FuzzCheck.h"
#include "PcSide.h"

#include "common/Format.h"
#include "prep/HexScanner.h"
#include "prep/MainImageFile.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kChunk = 65536;

bool IsSpace(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

int Digit(uint8_t c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Every number of the text up to the first thing that is not one.
struct Tokens {
    std::vector<uint32_t> numbers;
    bool broken = false;
    uint64_t brokenAt = 0;
};

Tokens Tokenize(const std::string& text) {
    Tokens t;
    size_t p = 0;
    const size_t end = text.size();
    for (;;) {
        while (p < end && IsSpace(static_cast<uint8_t>(text[p])))
            ++p;
        if (p == end)
            return t;
        const size_t start = p;
        int digits = 0;
        if (text[p] == '0') {
            ++p;
            digits = 1;
            if (p < end && (text[p] == 'x' || text[p] == 'X')) {
                ++p;
                digits = 0;
            }
        }
        uint64_t value = 0;
        for (; p < end && Digit(static_cast<uint8_t>(text[p])) >= 0; ++p, ++digits)
            value = std::min<uint64_t>(value * 16 + Digit(static_cast<uint8_t>(text[p])),
                                       0x100000000ull);
        if (digits == 0 || (p < end && !IsSpace(static_cast<uint8_t>(text[p])))) {
            t.broken = true;
            t.brokenAt = digits == 0 ? start : p;
            return t;
        }
        t.numbers.push_back(static_cast<uint32_t>(std::min<uint64_t>(value, 0xFFFFFFFFu)));
    }
}

std::string BrokenText(uint64_t at) {
    return Format("The image file is damaged: byte %llu is not part of a hexadecimal number.",
                  static_cast<unsigned long long>(at));
}

template <size_t N> void CheckBounded(const char (&text)[N]) {
    FUZZ_CHECK(std::memchr(text, 0, N) != nullptr);
}

// What the header read must find: the marker first, then N bytes (N = the first byte, at
// least 1), numbers above 0xFF skipped.
void CheckHeader(const Tokens& tokens, const std::vector<uint8_t>& bytes,
                 const ImageHeaderResult& header) {
    if (tokens.numbers.empty()) {
        FUZZ_CHECK(header.status ==
                   (tokens.broken ? ImageHeaderStatus::Broken : ImageHeaderStatus::BadMarker));
        if (tokens.broken)
            FUZZ_CHECK(header.error == BrokenText(tokens.brokenAt));
        return;
    }
    const uint32_t marker = tokens.numbers[0];
    if (marker != IMAGE_MARKER_A && marker != IMAGE_MARKER_B) {
        FUZZ_CHECK(header.status == ImageHeaderStatus::BadMarker);
        FUZZ_CHECK(header.error == IMAGE_MARKER_REFUSAL);
        return;
    }
    FUZZ_CHECK(header.marker == marker);
    // The bytes after the marker (the marker itself is above 0xFF, so not among `bytes`).
    const size_t wanted = bytes.empty() ? 1 : std::max<size_t>(1, bytes[0]);
    if (bytes.size() < wanted) {
        FUZZ_CHECK(header.status == ImageHeaderStatus::Broken);
        if (tokens.broken)
            FUZZ_CHECK(header.error == BrokenText(tokens.brokenAt));
        return;
    }
    FUZZ_CHECK(header.status == ImageHeaderStatus::Ok);
    FUZZ_CHECK(header.block.size == static_cast<int>(wanted));
    FUZZ_CHECK(std::equal(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(wanted),
                          header.block.bytes.begin()));
    FUZZ_CHECK(std::all_of(header.block.bytes.begin() + static_cast<ptrdiff_t>(wanted),
                           header.block.bytes.end(), [](uint8_t b) { return b == 0; }));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    std::string text;
    if ((data[0] & 0xC0) == 0xC0) {
        const size_t before = (data[0] & 0x3F) + 1u;
        text.assign(kChunk - before, ' ');
    }
    text.append(reinterpret_cast<const char*>(data + 1), size - 1);

    const Tokens tokens = Tokenize(text);
    std::vector<uint8_t> bytes;
    for (uint32_t v : tokens.numbers)
        if (v <= 0xFF)
            bytes.push_back(static_cast<uint8_t>(v));

    std::FILE* f = OpenText(text);
    uint32_t count = 0;
    std::string error;
    const bool counted = CountHexBytes(f, count, error);
    FUZZ_CHECK(counted == !tokens.broken);
    if (counted)
        FUZZ_CHECK(count == bytes.size());
    else
        FUZZ_CHECK(error == BrokenText(tokens.brokenAt));

    // The byte read stops at its capacity or where the text breaks.
    for (uint32_t capacity :
         {static_cast<uint32_t>(bytes.size()), static_cast<uint32_t>(bytes.size() / 2)}) {
        std::rewind(f);
        std::vector<uint8_t> read(capacity + 1, 0xEE);
        const uint32_t stored = ReadHexBytes(read.data(), capacity, f);
        FUZZ_CHECK(stored == capacity);
        FUZZ_CHECK(std::equal(read.begin(), read.begin() + stored, bytes.begin()));
        FUZZ_CHECK(read[stored] == 0xEE);
    }

    const ImageHeaderResult header = ReadImageHeader(f);
    CheckHeader(tokens, bytes, header);
    const ImageInfo info = DecodeInfoBlock(header.block);
    CheckBounded(info.fileStbInfo);
    CheckBounded(info.fileHardware);
    CheckBounded(info.fileSample);
    CheckBounded(info.fileModel);
    CheckBounded(info.filePrefix);
    CheckBounded(info.softwareSource);
    CheckBounded(info.hardwarePcb);

    const MainImageSummary summary = InspectMainImage(f);
    FUZZ_CHECK(summary.ok == (header.status == ImageHeaderStatus::Ok && !tokens.broken));
    FUZZ_CHECK(summary.badMarker == (header.status == ImageHeaderStatus::BadMarker));
    FUZZ_CHECK(summary.ok == summary.error.empty());
    if (summary.ok) {
        FUZZ_CHECK(summary.imageSize == bytes.size());
        FUZZ_CHECK(std::memcmp(&summary.info, &info, sizeof info) == 0);
    }
    FUZZ_CHECK(std::ftell(f) == 0);
    std::fclose(f);
    return 0;
}
