/*
 * Tests for the naming and argument helpers used before MPEG encoding: the picture kind taken from
 * a path, the MPEG and C file names, the encoder's argument list, the bit-rate constants and
 * parsing, and the trace line. Each table-driven test loops over its cases under SCOPED_TRACE, so
 * a failure names the input that caused it.
 */
#include "prep/MpegNames.h"

#include <gtest/gtest.h>

namespace {

struct KindCase {
    const char* path;
    PictureKind kind;
    const char* word;
};

// Only the last extension decides, in any case: "a.tga.tif" is TIFF and "a.tif.tga" is Targa. A
// ".tga" directory name, a ".tgax" suffix, a missing extension and any other extension all fall
// back to Tiff.
TEST(MpegNamesTest, ThePictureKindComesFromTheExtensionInAnyCase) {
    const KindCase cases[] = {
        {"/p/a.tga", PictureKind::Targa, "targa"},
        {"/p/a.TGA", PictureKind::Targa, "targa"},
        {"/p/a.Tga", PictureKind::Targa, "targa"},
        {"/p/a.tif", PictureKind::Tiff, "tiff"},
        {"/p/a.TIF", PictureKind::Tiff, "tiff"},
        {"/p/a.tiff", PictureKind::Tiff, "tiff"},
        {"/p/a.TIFF", PictureKind::Tiff, "tiff"},
        {"/p/a.jpg", PictureKind::Tiff, "tiff"},
        {"/p/noextension", PictureKind::Tiff, "tiff"},
        {"/p.tga/a.tgax", PictureKind::Tiff, "tiff"},
        {"/p/a.tga.tif", PictureKind::Tiff, "tiff"},
        {"/p/a.tif.tga", PictureKind::Targa, "targa"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PictureKindOf(c.path), c.kind);
        EXPECT_STREQ(PictureKindWord(PictureKindOf(c.path)), c.word);
    }
}

struct NameCase {
    const char* path;
    const char* mpeg;
    const char* cFile;
};

// Only the final extension is replaced: "v1.2.Final.tif" keeps its inner dots, and "NoExt" just
// gains one.
TEST(MpegNamesTest, TheMpegNameIsLowerCaseWhileTheCNameKeepsTheTitlesCase) {
    const NameCase cases[] = {
        {"/home/u/Pictures/MyLogo.TGA", "mylogo.mpg", "MyLogo.c"},
        {"/home/u/back.tif", "back.mpg", "back.c"},
        {"/home/u/BACK.TIFF", "back.mpg", "BACK.c"},
        {"relative/Dir/Sun Set.tga", "sun set.mpg", "Sun Set.c"},
        {"/a/v1.2.Final.tif", "v1.2.final.mpg", "v1.2.Final.c"},
        {"/a/NoExt", "noext.mpg", "NoExt.c"},
        // Only ASCII letters change case; other bytes pass as they are.
        {"/a/\xC3\x84pfel.TGA", "\xC3\x84pfel.mpg", "\xC3\x84pfel.c"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(MpegFileName(c.path), c.mpeg);
        EXPECT_EQ(CFileName(c.path), c.cFile);
    }
}

// The paths hold spaces and shell characters, yet each one arrives joined to its flag as a single
// element, unquoted, and the flags keep a fixed order.
TEST(MpegNamesTest, TheArgumentsKeepTheirOrderAndEachPathStaysOneArgument) {
    const std::string picture = "/home/u/My Pictures/sun; rm -rf $(HOME) `x`.tga";
    const std::string mpeg = "/home/u/My Pictures/sun; rm -rf $(home) `x`.mpg";
    const std::vector<std::string> expected = {
        "-I0", "-i" + picture, "-ftarga", "-o" + mpeg, "-r3", "-b1150000",
    };
    EXPECT_EQ(EncoderArguments(picture, PictureKind::Targa, mpeg, MPEG_BIT_RATE_DEFAULT), expected);
    const std::vector<std::string> tiff = {"-I0",      "-i/a.tif", "-ftiff",
                                           "-o/a.mpg", "-r3",      "-b100000"};
    EXPECT_EQ(EncoderArguments("/a.tif", PictureKind::Tiff, "/a.mpg", 100000), tiff);
}

// Together, the two sums fix the maximum 17 steps above the default (38 − 21).
TEST(MpegNamesTest, TheDefaultBitRateIsTheFilterBarsStartUpEntry) {
    EXPECT_EQ(MPEG_BIT_RATE_DEFAULT, 1150000u);
    // Index 21 of the table that runs from the minimum in even steps.
    EXPECT_EQ(MPEG_BIT_RATE_MIN + 21 * MPEG_BIT_RATE_STEP, MPEG_BIT_RATE_DEFAULT);
    EXPECT_EQ(MPEG_BIT_RATE_MIN + 38 * MPEG_BIT_RATE_STEP, MPEG_BIT_RATE_MAX);
}

TEST(MpegNamesTest, BitRatesOutsideTheRangeOrNotWholeNumbersAreRefused) {
    const struct {
        const char* text;
        bool ok;
        uint32_t value;
    } cases[] = {
        {"100000", true, 100000}, {"2000000", true, 2000000}, {"1150000", true, 1150000},
        {"123457", true, 123457}, {"99999", false, 0},        {"2000001", false, 0},
        {"", false, 0},           {"-100000", false, 0},      {"1e6", false, 0},
        {"150000 ", false, 0},    {"+150000", false, 0},      {"4294967396", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Seeding the value with 7 shows that a refused text leaves the output untouched.
        uint32_t value = 7;
        EXPECT_EQ(ParseMpegBitRate(c.text, value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 7u);
    }
}

// Only arguments holding a space or ';' gain double quotes; "-I0" stays bare.
TEST(MpegNamesTest, TheTraceLineQuotesArgumentsAShellWouldSplit) {
    EXPECT_EQ(CommandLineForTrace("/bin/menc", {"-I0", "-i/a b.tga", "-o/x;y.mpg"}),
              "/bin/menc -I0 \"-i/a b.tga\" \"-o/x;y.mpg\"");
}

} // namespace
