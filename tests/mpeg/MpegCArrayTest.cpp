/*
 * Tests the text MpegCArrayText builds: a UINT8 UserImage declaration sized to the byte count,
 * each byte as hex followed by ", ", a CRLF after every sixteenth byte, then a CRLF and "};". The
 * short cases pin the exact text at 3, 16 and 17 bytes. ExpectCompilesToTheSameBytes compiles the
 * file WriteMpegCArrayFile writes and checks it against the source bytes.
 */
#include "prep/MpegCArray.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(MpegCArrayTest, ThreeBytesGiveFourLines) {
    const uint8_t bytes[] = {0x00, 0xAB, 0x0F};
    EXPECT_EQ(MpegCArrayText(bytes, 3),
              "UINT8\tUserImage[3] =\r\n{\r\n0x00, 0xAB, 0x0F, \r\n};\r\n");
}

TEST(MpegCArrayTest, SixteenBytesLeaveAnEmptyLineBeforeTheBrace) {
    uint8_t bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(0xF0 + i);
    // The break after the sixteenth byte and the CRLF that always precedes "};" both appear, which
    // gives the empty line.
    EXPECT_EQ(MpegCArrayText(bytes, 16),
              "UINT8\tUserImage[16] =\r\n{\r\n"
              "0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, "
              "0xFD, 0xFE, 0xFF, \r\n"
              "\r\n};\r\n");
}

TEST(MpegCArrayTest, SeventeenBytesBreakAfterTheSixteenth) {
    uint8_t bytes[17] = {};
    bytes[16] = 0x7E;
    // With fifteen zeros before it, 0x7E shows that the break falls after index 15, leaving the
    // last byte alone on its own line.
    EXPECT_EQ(MpegCArrayText(bytes, 17),
              "UINT8\tUserImage[17] =\r\n{\r\n"
              "0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, "
              "0x00, 0x00, 0x00, 0x00, \r\n"
              "0x7E, \r\n};\r\n");
}

TEST(MpegCArrayTest, EveryLineEndsInCarriageReturnLineFeed) {
    std::vector<uint8_t> bytes(1000);
    FillPattern(bytes.data(), bytes.size(), 3);
    const std::string text = MpegCArrayText(bytes.data(), bytes.size());
    size_t lines = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n')
            continue;
        ++lines;
        ASSERT_GT(i, 0u);
        EXPECT_EQ(text[i - 1], '\r') << "at " << i;
    }
    // Declaration, brace, 62 full lines, the rest (8 bytes), closing brace.
    EXPECT_EQ(lines, 2u + 62u + 1u + 1u);
}

// The file is meant for a C compiler: compile it with a tiny program that compares the
// array with the bytes it came from.
void ExpectCompilesToTheSameBytes(size_t length, unsigned seed) {
    SCOPED_TRACE(length);
    TempDir dir;
    std::vector<uint8_t> bytes(length);
    FillPattern(bytes.data(), bytes.size(), seed);
    const CResult<> written = WriteMpegCArrayFile(dir.path("Logo.c"), bytes.data(), bytes.size());
    ASSERT_TRUE(written.Ok()) << written.Error().Text();
    WriteBytes(dir.path("image.bin"), bytes);
    // The program exits with 2 on a bad call, 3 if the file has more bytes than the array, 4 on
    // the first mismatch and 5 if the array is longer, so a nonzero status tells which way the two
    // differ.
    std::ofstream(dir.path("check.c")) << "#include <stdio.h>\n"
                                          "typedef unsigned char UINT8;\n"
                                          "#include \"Logo.c\"\n"
                                          "int main(int argc, char** argv) {\n"
                                          "    FILE* f = fopen(argv[1], \"rb\");\n"
                                          "    size_t i = 0;\n"
                                          "    int c;\n"
                                          "    if (!f || argc != 2) return 2;\n"
                                          "    while ((c = fgetc(f)) != EOF) {\n"
                                          "        if (i >= sizeof UserImage) return 3;\n"
                                          "        if (UserImage[i++] != c) return 4;\n"
                                          "    }\n"
                                          "    return i == sizeof UserImage ? 0 : 5;\n"
                                          "}\n";
    // -Werror turns any warning about the generated declaration into a failed build, not only
    // outright errors.
    const std::string build = ShellQuote(SOVREK_C_COMPILER) + " -std=c99 -Wall -Werror -o " +
                              ShellQuote(dir.path("check")) + " " + ShellQuote(dir.path("check.c"));
    ASSERT_EQ(RunCommand(build), 0);
    EXPECT_EQ(RunCommand(ShellQuote(dir.path("check")) + " " + ShellQuote(dir.path("image.bin"))),
              0);
}

TEST(MpegCArrayTest, TheFileCompilesToTheSameBytes) {
    // 1 byte is the smallest case, 32 is an exact multiple of sixteen and so ends with the empty
    // line, and 64512 is the largest length the conversion accepts.
    ExpectCompilesToTheSameBytes(1, 1);
    ExpectCompilesToTheSameBytes(32, 2);
    ExpectCompilesToTheSameBytes(64512, 3);
}

TEST(MpegCArrayTest, AFileThatCannotBeWrittenSaysWhy) {
    TempDir dir;
    // A folder at the target path makes opening the file for writing fail, and the returned error
    // must name that path.
    std::filesystem::create_directory(dir.path("Logo.c"));
    const uint8_t bytes[] = {1, 2, 3, 4};
    const CResult<> written = WriteMpegCArrayFile(dir.path("Logo.c"), bytes, 4);
    EXPECT_FALSE(written.Ok());
    const std::string error = written.Error().Text();
    EXPECT_NE(error.find("Logo.c"), std::string::npos) << error;
}

} // namespace
