// sovrek-cli mpeg-encode, end to end with the real encoder (built beside sovrek-cli).

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// The arguments are pasted in unquoted, so callers shell-quote paths themselves. Stdout and stderr
// go to files in a scratch folder that is removed on return, after both files have been read.
CliRun Cli(const std::string& arguments) {
    TempDir scratch;
    CliRun run;
    run.status =
        RunCommand(ShellQuote(SOVREK_CLI) + " mpeg-encode " + arguments + " >" +
                   ShellQuote(scratch.path("out")) + " 2>" + ShellQuote(scratch.path("err")));
    run.out = ReadText(scratch.path("out"));
    run.err = ReadText(scratch.path("err"));
    return run;
}

class MpegCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A run with no arguments serves as a probe, and only an "unknown command" complaint on
        // stderr skips the test.
        const CliRun probe = Cli("");
        if (probe.err.find("unknown command") != std::string::npos)
            GTEST_SKIP() << "sovrek-cli has no mpeg-encode command registered yet";
        // A space in the name and an upper-case extension test quoting and the case of the output
        // names that later tests check.
        const std::string command =
            "ffmpeg -v error -y -f lavfi -i testsrc=size=640x480 -frames:v 1 " +
            ShellQuote(m_Dir.path("Holiday Pic.TGA")) + " </dev/null";
        ASSERT_EQ(RunCommand(command), 0);
    }

    TempDir m_Dir;
};

TEST_F(MpegCliTest, APictureBecomesAStillAndACArray) {
    const CliRun run = Cli(ShellQuote(m_Dir.path("Holiday Pic.TGA")) + " --bitrate 300000");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Successful!! Create MPEG Data[Holiday Pic.c] File.  \n"),
              std::string::npos)
        << run.out;
    // The .mpg name is the stem in lower case, while the .c file keeps the picture's own case.
    const auto size = fs::file_size(m_Dir.path("holiday pic.mpg"));
    EXPECT_GE(size, 4u);
    // 300000 bits divided by eight gives 37500 bytes, one second at that bit rate.
    EXPECT_LE(size, 300000u / 8);
    EXPECT_TRUE(fs::exists(m_Dir.path("Holiday Pic.c")));
}

TEST_F(MpegCliTest, TheOutputFolderCanBeChosen) {
    TempDir out;
    const CliRun run = Cli(ShellQuote(m_Dir.path("Holiday Pic.TGA")) + " --out-dir " +
                           ShellQuote(out.dir().string()));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(out.path("holiday pic.mpg")));
    EXPECT_TRUE(fs::exists(out.path("Holiday Pic.c")));
    EXPECT_FALSE(fs::exists(m_Dir.path("holiday pic.mpg")));
}

TEST_F(MpegCliTest, UsageErrorsExitWithTwo) {
    const std::string picture = ShellQuote(m_Dir.path("Holiday Pic.TGA"));
    // Bit rates just outside 100000 to 2000000, a non-number, an unknown flag, a missing picture,
    // two pictures and a missing output folder each count as a usage error.
    for (const std::string& args :
         {std::string(""), picture + " --bitrate 99999", picture + " --bitrate 2000001",
          picture + " --bitrate fast", picture + " --frobnicate",
          ShellQuote(m_Dir.path("absent.tga")), picture + " " + picture,
          picture + " --out-dir " + ShellQuote(m_Dir.path("no such folder"))}) {
        SCOPED_TRACE(args);
        const CliRun run = Cli(args);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_FALSE(run.err.empty());
    }
}

TEST_F(MpegCliTest, AFailedConversionExitsWithOneAndItsText) {
    // One hundred 0x33 bytes are no readable TIFF, so the encoder fails and neither output file
    // may remain.
    WriteBytes(m_Dir.path("broken.tif"), std::vector<uint8_t>(100, 0x33));
    const CliRun run = Cli(ShellQuote(m_Dir.path("broken.tif")));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Fail!! create MPG Encode file"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(m_Dir.path("broken.mpg")));
    EXPECT_FALSE(fs::exists(m_Dir.path("broken.c")));
}

} // namespace
