/*
 * Tests for reading hexadecimal main image text and its information block. HexScanner turns
 * whitespace-separated hex numbers into values. CountHexBytes, ReadHexBytes and HexImageReader
 * take only the numbers up to FF as image bytes. ReadImageHeader checks the leading marker, reads
 * the block and rewinds the stream. DecodeInfoBlock turns the block into bounded strings that
 * CheckImageCompatibility compares with a box's identity. InspectMainImage runs these steps over a
 * whole file and also enforces the box's size limit.
 */
#include "prep/MainImageFile.h"

#include "HexImage.h"
#include "TestSupport.h"
#include "prep/HexScanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Fixture whose helpers write text into a temporary file and hand back an open read stream that
// fclose closes when the FilePtr goes out of scope.
class MainImageFileTest : public ::testing::Test {
  protected:
    // Writes `text` byte for byte, so each case controls exactly which characters the scanner
    // sees.
    FilePtr Open(const std::string& text) {
        const std::string path = m_Tmp.path("image.hex");
        WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
        return FilePtr(std::fopen(path.c_str(), "r"), std::fclose);
    }
    // Writes a real image through WriteHexFile after the given marker; a nonzero `wordEvery` mixes
    // in numbers above FF, which readers must skip.
    FilePtr OpenImage(const std::vector<uint8_t>& image, uint32_t marker = IMAGE_MARKER_A,
                      int wordEvery = 0) {
        const std::string path = m_Tmp.path("image.hex");
        WriteHexFile(path, image, marker, wordEvery);
        return FilePtr(std::fopen(path.c_str(), "r"), std::fclose);
    }
    TempDir m_Tmp;
};

// One scanner input: the numbers expected before scanning stops, and whether it stops on Broken
// rather than at the end.
struct ScanCase {
    const char* text;
    std::vector<uint32_t> numbers;
    bool broken;
};

// A number must be followed by whitespace or end of text: "12G" gives nothing and is Broken, and
// "0x" with no digits is Broken too. Values too wide for 32 bits saturate to FFFFFFFF instead of
// wrapping.
TEST_F(MainImageFileTest, ScansLikeRepeatedHexConversions) {
    const ScanCase cases[] = {
        {"7FE00000 01 ff FF\n0x1a 0XB \t\r\n c", {0x7FE00000, 1, 255, 255, 0x1A, 0xB, 0xC}, false},
        {"", {}, false},
        {"   \n\n", {}, false},
        {"0 00 000", {0, 0, 0}, false},
        {"123456789ABC", {0xFFFFFFFF}, false}, // more than 32 bits saturates
        {"12 xyz 13", {0x12}, true},
        {"12G", {}, true},
        {"0x", {}, true},
        {"0x 5", {}, true},
        {"-1", {}, true},
    };
    for (const auto& c : cases) {
        FilePtr f = Open(c.text);
        HexScanner scanner(f.get());
        std::vector<uint32_t> got;
        uint32_t value = 0;
        HexScanner::Token t;
        // Scans until the first token that is not a Number, so `t` ends as either the end token or
        // Broken.
        while ((t = scanner.Next(value)) == HexScanner::Token::Number)
            got.push_back(value);
        EXPECT_EQ(got, c.numbers) << '"' << c.text << '"';
        EXPECT_EQ(t == HexScanner::Token::Broken, c.broken) << '"' << c.text << '"';
    }
}

// Byte offsets count from zero: "7FE00000" takes 0 to 7, and the spaces and "10" and "20" take 8
// to 14, so "zz" starts at byte 15. The function must return with that message instead of retrying
// the same bad character.
TEST_F(MainImageFileTest, BrokenTextNamesItsOffsetAndNeverLoops) {
    FilePtr f = Open("7FE00000 10 20 zz 30");
    uint32_t count = 0;
    std::string error;
    EXPECT_FALSE(CountHexBytes(f.get(), count, error));
    EXPECT_EQ(error, "The image file is damaged: byte 15 is not part of a hexadecimal number.");
}

// The marker and the words inserted every seventh place are all above FF, so only the 5000 image
// bytes are counted and read back.
TEST_F(MainImageFileTest, CountAndReadSkipNumbersAboveFF) {
    const auto image = MakeMainImage({}, 5000);
    FilePtr f = OpenImage(image, IMAGE_MARKER_B, 7);
    uint32_t count = 0;
    std::string error;
    ASSERT_TRUE(CountHexBytes(f.get(), count, error)) << error;
    EXPECT_EQ(count, 5000u);
    // CountHexBytes leaves the stream at its end, so it has to be rewound before the bytes are
    // read.
    std::rewind(f.get());
    std::vector<uint8_t> read(5000);
    EXPECT_EQ(ReadHexBytes(read.data(), 5000, f.get()), 5000u);
    EXPECT_EQ(read, image);
    // A smaller buffer is never overrun.
    std::rewind(f.get());
    // With 10 bytes set to EE and a limit of 9, the tenth byte must still be EE afterwards.
    std::vector<uint8_t> small(10, 0xEE);
    EXPECT_EQ(ReadHexBytes(small.data(), 9, f.get()), 9u);
    EXPECT_EQ(small[9], 0xEE);
}

// The reader a main image transfer gets: from the start of the file whatever was read before,
// the scanner's sentence for broken text, and a clear sentence without a file.
TEST_F(MainImageFileTest, HexImageReaderHandsOverTheWholeImage) {
    const auto image = MakeMainImage({}, 3000);
    FilePtr f = OpenImage(image, IMAGE_MARKER_A, 5);
    std::fgetc(f.get()); // the reader starts from the beginning, not where the stream stands
    // The returned reader is called twice. Each pass must yield the whole image, so the reader
    // repositions the stream itself, and any old contents of the vector are replaced.
    const MainImageReader reader = HexImageReader(f.get());
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<uint8_t> read{1, 2, 3};
        std::string error;
        ASSERT_TRUE(reader(read, error)) << error;
        EXPECT_EQ(read, image);
    }
}

TEST_F(MainImageFileTest, HexImageReaderRefusals) {
    // Same damaged text as the CountHexBytes case, so the reader is expected to pass on that
    // function's sentence unchanged.
    FilePtr broken = Open("7FE00000 10 20 zz 30");
    const struct {
        std::FILE* stream;
        const char* error;
    } cases[] = {
        {nullptr, "No main image file."},
        {broken.get(), "The image file is damaged: byte 15 is not part of a hexadecimal number."},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> read;
        std::string error;
        // A null stream is refused with its own sentence instead of being read.
        EXPECT_FALSE(HexImageReader(c.stream)(read, error));
        EXPECT_EQ(error, c.error);
    }
}

struct HeaderCase {
    const char* name;
    std::string text;
    ImageHeaderStatus status;
    const char* error;
};

// The first byte after the marker is the block's length and counts itself. In "7FE00000 50 01 02
// 03", 50 hex gives 80, and four bytes were found. A length of 00 still gives a block of one byte.
// Numbers above FF inside the block are skipped.
TEST_F(MainImageFileTest, HeaderCases) {
    const HeaderCase cases[] = {
        {"marker A", "7FE00000 03 AA BB CC", ImageHeaderStatus::Ok, ""},
        {"marker B", "0x7FF00000 03 AA BB", ImageHeaderStatus::Ok, ""},
        {"marker off by one", "7FE00001 03 AA BB", ImageHeaderStatus::BadMarker,
         IMAGE_MARKER_REFUSAL},
        {"byte first", "03 AA BB", ImageHeaderStatus::BadMarker, IMAGE_MARKER_REFUSAL},
        {"empty", "", ImageHeaderStatus::BadMarker, IMAGE_MARKER_REFUSAL},
        {"marker only", "7FE00000\n", ImageHeaderStatus::Broken,
         "The image file is damaged: it holds no image bytes."},
        {"ends in block", "7FE00000 50 01 02 03", ImageHeaderStatus::Broken,
         "The image file is damaged: it ends after 4 of the 80 bytes of its information block."},
        {"text in block", "7FE00000 05 01 hello", ImageHeaderStatus::Broken,
         "The image file is damaged: byte 15 is not part of a hexadecimal number."},
        {"size 0", "7FE00000 00", ImageHeaderStatus::Ok, ""},
        {"words in block", "7FE00000 03 12345 AA 23456 BB", ImageHeaderStatus::Ok, ""},
    };
    for (const auto& c : cases) {
        FilePtr f = Open(c.text);
        const ImageHeaderResult r = ReadImageHeader(f.get());
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
        if (r.status == ImageHeaderStatus::Ok) {
            EXPECT_EQ(std::ftell(f.get()), 0) << c.name << ": not rewound";
            // For "03 AA BB CC", bytes[0] is 3, so size is 3. For "00" the length byte alone makes
            // size 1.
            EXPECT_EQ(r.block.size, std::max<int>(1, r.block.bytes[0])) << c.name;
        }
    }
    // Words 12345 and 23456 are skipped, so AA and BB fill bytes 1 and 2. CC lies past the 3-byte
    // block and is not taken.
    FilePtr f = Open("7FE00000 03 12345 AA 23456 BB CC");
    const ImageHeaderResult r = ReadImageHeader(f.get());
    EXPECT_EQ(r.block.bytes[1], 0xAA);
    EXPECT_EQ(r.block.bytes[2], 0xBB);
    EXPECT_EQ(r.block.bytes[3], 0); // only N bytes are read; the rest of the buffer is zero
}

// The default fields of MakeMainImage give prefix SVK, hardware A7BC1, sample STSP and model 05.
// The STB info string is these four joined in that order.
TEST_F(MainImageFileTest, DecodesTheWellFormedBlock) {
    FilePtr f = OpenImage(MakeMainImage({}, 200));
    const ImageHeaderResult r = ReadImageHeader(f.get());
    ASSERT_EQ(r.status, ImageHeaderStatus::Ok);
    const ImageInfo info = DecodeInfoBlock(r.block);
    EXPECT_STREQ(info.fileStbInfo, "SVKA7BC1STSP05");
    EXPECT_STREQ(info.fileHardware, "A7BC1");
    EXPECT_STREQ(info.fileSample, "STSP");
    EXPECT_STREQ(info.fileModel, "05");
    EXPECT_STREQ(info.filePrefix, "SVK");
}

// Lengths larger than their fields, negative lengths and two-digit numbers must still decode into
// strings of at most 15 characters for the STB info and 7 for the hardware.
TEST_F(MainImageFileTest, DecodingIsBoundedForAnyBlock) {
    struct Case {
        const char* name;
        InfoBlockFields fields;
        const char* stbInfo;
        const char* hardware;
    };
    InfoBlockFields longLengths;
    longLengths.softwareSource = "ABCDEFGHIJKL";
    longLengths.l1 = 100;
    longLengths.hardwareClass = "WXYZWXYZ";
    longLengths.l2 = 127;
    InfoBlockFields negative;
    negative.l1 = -100; // a signed length below zero takes nothing
    negative.hardwareNumber = -5;
    InfoBlockFields wideNumber;
    wideNumber.hardwareNumber = 12;
    wideNumber.pcb = "7";
    wideNumber.hardwareClass = "";
    const Case cases[] = {
        {"lengths above their fields", longLengths, "ABCDEFGHIJKWXYZ", "WXYZWXY"},
        {"negative length and number", negative, "A-5BC1STSP05", "A-5BC1"},
        {"two-digit number, short fields", wideNumber, "SVK12B7STSP05", " 12B 7"},
    };
    // Copies the first 80 generated bytes into a full-size block, skipping ReadImageHeader, so
    // DecodeInfoBlock sees the crafted fields directly.
    for (const auto& c : cases) {
        ImageInfoBlock block;
        const auto image = MakeMainImage(c.fields, 80);
        std::copy(image.begin(), image.end(), block.bytes.begin());
        block.size = 80;
        const ImageInfo info = DecodeInfoBlock(block);
        EXPECT_STREQ(info.fileStbInfo, c.stbInfo) << c.name;
        EXPECT_STREQ(info.fileHardware, c.hardware) << c.name;
        EXPECT_LE(std::strlen(info.fileStbInfo), 15u);
        EXPECT_LE(std::strlen(info.fileHardware), 7u);
    }
}

struct CompatCase {
    const char* name;
    const char* identity;
    const char* dataVersion;
    InfoBlockFields file;
    bool compatible;
};

// Each case pairs a box's identity and data version with a file's fields. An identical STB info
// string is accepted whatever the data version. A box whose data version starts with STSP is
// compared on model and hardware. Otherwise all four parts must agree, and letter case counts.
TEST(ImageCompatibilityTest, FollowsTheOrderOfTheRules) {
    InfoBlockFields otherSample;
    otherSample.sample = "AB";
    otherSample.subSample = "CD";
    otherSample.softwareSource = "QQQ";
    const CompatCase cases[] = {
        {"same STB info string", "SVKA7BC1STSP05", "ZZZZ99", {}, true},
        {"STSP box, model and hardware agree", "XYZA7BC1ABCD05", "STSP05-0000", otherSample, true},
        {"STSP box, model differs", "XYZA7BC1ABCD05", "STSP06-0000", otherSample, false},
        {"all four agree", "SVKA7BC1XXXX05", "STSP05", {}, true},
        {"only the prefix differs", "SVXA7BC1XXXX05", "ABCD05",
         [] {
             InfoBlockFields f;
             f.sample = "AB";
             f.subSample = "CD";
             return f;
         }(),
         false},
        {"hardware differs", "SVKA7BX1XXXX05", "STSP05", {}, false},
        {"case matters", "svkA7BC1STSP05", "stsp05", {}, false},
    };
    for (const auto& c : cases) {
        ImageInfoBlock block;
        const auto image = MakeMainImage(c.file, 80);
        std::copy(image.begin(), image.end(), block.bytes.begin());
        block.size = 80;
        // Zero-initialising `box` means a strncpy that fills all 14 or 16 characters still leaves
        // the array in a known state around the copied text.
        StbInfo box{};
        std::strncpy(box.identity, c.identity, 14);
        std::strncpy(box.dataVersion, c.dataVersion, 16);
        EXPECT_EQ(CheckImageCompatibility(DecodeInfoBlock(block), box), c.compatible) << c.name;
    }
}

// Text appended after a valid block must still make the whole file fail, so InspectMainImage scans
// past the block to the end.
TEST_F(MainImageFileTest, InspectRefusesAFileBrokenAfterItsBlock) {
    const std::string path = m_Tmp.path("tail.hex");
    WriteHexFile(path, MakeMainImage({}, 300));
    // Opens in append mode so "oops" lands after the image bytes written above.
    std::FILE* f = std::fopen(path.c_str(), "a");
    std::fputs("oops\n", f);
    std::fclose(f);
    FilePtr file(std::fopen(path.c_str(), "r"), std::fclose);
    const MainImageSummary s = InspectMainImage(file.get());
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.error.find("not part of a hexadecimal number"), std::string::npos);

    FilePtr good = OpenImage(MakeMainImage({}, 300));
    const MainImageSummary g = InspectMainImage(good.get());
    EXPECT_TRUE(g.ok);
    EXPECT_EQ(g.imageSize, 300u);
    EXPECT_STREQ(g.info.fileStbInfo, "SVKA7BC1STSP05");
}

// A main image text made as it is read, so a file of any length costs no disk and no memory:
// the marker, then `bytes` numbers "0", with `words` numbers above FF (addresses) first.
class GeneratedHexText {
  public:
    // Each image byte costs two characters, "0" and a space, so the total length is known without
    // building the text.
    GeneratedHexText(uint64_t bytes, int words) {
        m_Head = "7FE00000\n";
        for (int i = 0; i < words; ++i)
            m_Head += "1FF\n";
        m_Size = m_Head.size() + 2 * bytes;
    }

    // Uses the glibc fopencookie so stdio reads and seeks call back into this object. The object
    // must outlive the returned stream, which is why the test declares it before the FilePtr.
    FilePtr Open() {
        cookie_io_functions_t io{};
        io.read = [](void* self, char* buf, size_t size) -> ssize_t {
            return static_cast<ssize_t>(static_cast<GeneratedHexText*>(self)->Read(buf, size));
        };
        // SEEK_END counts from m_Size, and a target before zero fails with -1, so rewind and ftell
        // behave as on a real file.
        io.seek = [](void* self, off64_t* offset, int whence) -> int {
            auto* t = static_cast<GeneratedHexText*>(self);
            const off64_t base = whence == SEEK_SET   ? 0
                                 : whence == SEEK_CUR ? static_cast<off64_t>(t->m_Pos)
                                                      : static_cast<off64_t>(t->m_Size);
            if (base + *offset < 0)
                return -1;
            t->m_Pos = static_cast<uint64_t>(base + *offset);
            *offset = static_cast<off64_t>(t->m_Pos);
            return 0;
        };
        return FilePtr(::fopencookie(this, "r", io), std::fclose);
    }

  private:
    // Serves the header first, then slices of a repeating "0 " pattern, until `size` is filled or
    // the end is reached.
    size_t Read(char* buf, size_t size) {
        size_t n = 0;
        while (n < size && m_Pos < m_Size) {
            if (m_Pos < m_Head.size()) {
                const size_t part = std::min<uint64_t>(size - n, m_Head.size() - m_Pos);
                std::memcpy(buf + n, m_Head.data() + m_Pos, part);
                n += part;
                m_Pos += part;
                continue;
            }
            // "0 0 0 ...": even places hold the digit.
            static const std::string pattern = [] {
                std::string p;
                for (int i = 0; i < 32768; ++i)
                    p += "0 ";
                return p;
            }();
            // The parity of the position inside the body picks the phase. At body position 5
            // `from` is 1, so the copy starts on a space. The pattern has an even length, so each
            // slice ends in phase for the next.
            const size_t from = (m_Pos - m_Head.size()) % 2;
            const size_t part =
                std::min<uint64_t>({size - n, m_Size - m_Pos, pattern.size() - from});
            std::memcpy(buf + n, pattern.data() + from, part);
            n += part;
            m_Pos += part;
        }
        return n;
    }

    // Marker line followed by one "1FF" line per address word; these characters count in m_Size
    // but are not image bytes.
    std::string m_Head;
    uint64_t m_Size = 0;
    uint64_t m_Pos = 0;
};

// The count of image bytes, not the file's length, meets the box's limit: exactly the limit
// passes, one byte more is refused, and address words do not count.
TEST_F(MainImageFileTest, InspectHoldsTheImageToWhatTheBoxTakes) {
    // One over the limit is refused with a message that gives both byte counts. Words above FF in
    // the text do not count toward the limit.
    const struct {
        const char* name;
        uint64_t bytes;
        int words;
        const char* error;
    } cases[] = {
        {"at the limit", MAX_BOX_IMAGE_SIZE, 0, ""},
        {"one byte over", uint64_t{MAX_BOX_IMAGE_SIZE} + 1, 0,
         "The image file holds 67108865 bytes, more than the box takes (at most 67108864)."},
        {"at the limit with words", MAX_BOX_IMAGE_SIZE, 3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GeneratedHexText text(c.bytes, c.words);
        FilePtr f = text.Open();
        ASSERT_TRUE(f);
        const MainImageSummary s = InspectMainImage(f.get());
        EXPECT_EQ(s.error, c.error);
        EXPECT_EQ(s.ok, *c.error == '\0');
        // For the case one byte over the limit, the expected count is the true count, which is the
        // limit plus one.
        EXPECT_EQ(s.imageSize, std::min<uint64_t>(c.bytes, MAX_BOX_IMAGE_SIZE + 1ull));
        // Inspection must leave the stream at offset zero, ready for the transfer to read it
        // again.
        EXPECT_EQ(std::ftell(f.get()), 0) << "not rewound";
    }
}

} // namespace
