// The real encoder, on pictures the test makes with the ffmpeg command line tool.

#include "TestSupport.h"
#include "prep/MpegBuffer.h"
#include "prep/MpegConversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr size_t BOX_BUFFER = 64512;

class MencTest : public ::testing::Test {
  protected:
    // The pictures are made once: ffmpeg takes a moment to start.
    static void SetUpTestSuite() {
        s_Pictures = std::make_unique<TempDir>();
        const struct {
            const char* source;
            const char* name;
        } pictures[] = {
            {"testsrc=size=800x600", "test.tif"},
            {"testsrc=size=800x600", "test.tga"},
            // Detail everywhere: far more than the buffer at any fine quantizer.
            {"nullsrc=s=720x576,geq=random(1)*255:128:128", "noise.tif"},
            {"nullsrc=s=720x576,geq=r=random(1)*255:g=random(2)*255:b=random(3)*255",
             "colournoise.tga"},
            // Smaller than the screen and an odd size: it is enlarged.
            {"testsrc=size=123x77", "small.tga"},
        };
        for (const auto& p : pictures) {
            const std::string command = "ffmpeg -v error -y -f lavfi -i " + ShellQuote(p.source) +
                                        " -frames:v 1 " + ShellQuote(s_Pictures->path(p.name)) +
                                        " </dev/null";
            ASSERT_EQ(RunCommand(command), 0) << command;
        }
    }
    static void TearDownTestSuite() { s_Pictures.reset(); }

    static std::string Picture(const std::string& name) { return s_Pictures->path(name); }

    // Runs menc with the words as given (each shell-quoted); returns its exit status and
    // fills `errors` with what it wrote to stderr.
    static int Menc(const std::vector<std::string>& words, std::string* errors = nullptr) {
        TempDir scratch;
        std::string command = ShellQuote(SOVREK_MENC);
        for (const std::string& w : words)
            command += " " + ShellQuote(w);
        command += " 2>" + ShellQuote(scratch.path("stderr"));
        const int status = RunCommand(command);
        if (errors)
            *errors = ReadText(scratch.path("stderr"));
        return status;
    }

    // What ffprobe finds when it decodes the whole file, and any complaint it has.
    static std::string Probe(const std::string& path) {
        TempDir scratch;
        const std::string command = "ffprobe -v error -count_frames -select_streams v:0 "
                                    "-show_entries stream=codec_name,width,height,nb_read_frames "
                                    "-of default=nw=1 " +
                                    ShellQuote(path) + " >" + ShellQuote(scratch.path("out")) +
                                    " 2>&1";
        if (RunCommand(command) != 0)
            return "ffprobe failed: " + ReadText(scratch.path("out"));
        return ReadText(scratch.path("out"));
    }

    static void ExpectStill(const std::string& path, size_t limit) {
        const std::vector<uint8_t> bytes = ReadBytes(path);
        ASSERT_GE(bytes.size(), 8u);
        EXPECT_LE(bytes.size(), limit);
        const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 4);
        const std::vector<uint8_t> tail(bytes.end() - 4, bytes.end());
        EXPECT_EQ(head, (std::vector<uint8_t>{0x00, 0x00, 0x01, 0xB3}));
        EXPECT_EQ(tail, (std::vector<uint8_t>{0x00, 0x00, 0x01, 0xB7}));
        EXPECT_EQ(Probe(path), "codec_name=mpeg2video\nwidth=720\nheight=576\nnb_read_frames=1\n");
    }

    static std::unique_ptr<TempDir> s_Pictures;
};

std::unique_ptr<TempDir> MencTest::s_Pictures;

TEST_F(MencTest, EveryPictureFitsAtEveryBitRateAndDecodesAsOneStill) {
    const char* pictures[] = {"test.tif", "test.tga", "noise.tif", "colournoise.tga", "small.tga"};
    const int bitRates[] = {100000, 150000, 500000, 550000, 1150000, 2000000};
    TempDir out;
    for (const char* picture : pictures) {
        const std::string kind = fs::path(picture).extension() == ".tga" ? "targa" : "tiff";
        for (int bitRate : bitRates) {
            SCOPED_TRACE(std::string(picture) + " at " + std::to_string(bitRate));
            const std::string mpeg = out.path(std::string(picture) + ".mpg");
            std::string errors;
            ASSERT_EQ(Menc({"-I0", "-i" + Picture(picture), "-f" + kind, "-o" + mpeg, "-r3",
                            "-b" + std::to_string(bitRate)},
                           &errors),
                      0)
                << errors;
            EXPECT_EQ(errors, "");
            // One second of the bit rate at most, and never more than the box holds.
            ExpectStill(mpeg, std::min(BOX_BUFFER, static_cast<size_t>(bitRate / 8)));
        }
    }
}

TEST_F(MencTest, AHigherBitRateBuysAFinerPicture) {
    TempDir out;
    for (int bitRate : {100000, 2000000}) {
        ASSERT_EQ(
            Menc({"-I0", "-i" + Picture("test.tif"), "-ftiff",
                  "-o" + out.path(std::to_string(bitRate)), "-r3", "-b" + std::to_string(bitRate)}),
            0);
    }
    EXPECT_GT(ReadBytes(out.path("2000000")).size(), ReadBytes(out.path("100000")).size());
}

TEST_F(MencTest, OptionValuesMayAlsoComeAsTheNextArgument) {
    TempDir out;
    ASSERT_EQ(Menc({"-I", "0", "-i", Picture("test.tga"), "-f", "targa", "-o", out.path("a.mpg"),
                    "-r", "3", "-b", "1150000"}),
              0);
    ExpectStill(out.path("a.mpg"), BOX_BUFFER);
}

TEST_F(MencTest, TheKindWordChoosesTheDecoderNotTheFileName) {
    TempDir out;
    fs::copy_file(Picture("test.tga"), out.path("really-targa.tif"));
    ASSERT_EQ(Menc({"-I0", "-i" + out.path("really-targa.tif"), "-ftarga", "-o" + out.path("a.mpg"),
                    "-r3", "-b500000"}),
              0);
    ExpectStill(out.path("a.mpg"), BOX_BUFFER);
    std::string errors;
    EXPECT_NE(Menc({"-I0", "-i" + Picture("test.tga"), "-ftiff", "-o" + out.path("b.mpg"), "-r3",
                    "-b500000"},
                   &errors),
              0);
    EXPECT_FALSE(fs::exists(out.path("b.mpg")));
}

TEST_F(MencTest, AnUnreadablePictureLeavesNoOutputAndOneLineOfExplanation) {
    TempDir dir;
    WriteBytes(dir.path("junk.tga"), {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c'});
    WriteBytes(dir.path("junk.tif"), std::vector<uint8_t>(5000, 0x49));
    WriteBytes(dir.path("empty.tif"), {});
    const struct {
        const char* picture;
        const char* kind;
    } cases[] = {{"junk.tga", "targa"},
                 {"junk.tif", "tiff"},
                 {"empty.tif", "tiff"},
                 {"missing.tif", "tiff"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        std::string errors;
        EXPECT_NE(Menc({"-I0", "-i" + dir.path(c.picture), std::string("-f") + c.kind,
                        "-o" + dir.path("out.mpg"), "-r3", "-b1150000"},
                       &errors),
                  0);
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    }
    // Nothing was left behind, not even a temporary file.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.dir()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"empty.tif", "junk.tga", "junk.tif"}));
}

// A picture file is read no further than its header accounts for: a little more (a Targa's
// footer, say) passes, a file that goes on far beyond it is refused before it is read, even when
// the header in front is a good one.
TEST_F(MencTest, APictureLongerThanItsHeaderAccountsForIsRefused) {
    TempDir dir;
    // An 8x8 uncompressed 24-bit Targa picture: 18 header bytes and 192 pixel bytes.
    std::vector<uint8_t> plain = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 8, 0, 24, 32};
    plain.resize(18 + 192, 0x80);
    WriteBytes(dir.path("plain.tga"), plain);
    constexpr uint64_t MIB = 1024 * 1024;
    const struct {
        const char* name;
        std::string picture;
        const char* kind;
        uint64_t added; // bytes after the picture
        bool sparse;    // added as a hole, which costs no disk
        bool refused;
    } cases[] = {
        {"targa_footer_room", dir.path("plain.tga"), "targa", 4096, false, false},
        {"tiff_a_little_more", Picture("test.tif"), "tiff", 4096, false, false},
        {"targa_one_mib_more", dir.path("plain.tga"), "targa", MIB, false, true},
        {"tiff_one_mib_more", Picture("test.tif"), "tiff", MIB, false, true},
        // Run-length coded: beyond even the worst case of its coding.
        {"targa_rle_300_mib_more", Picture("small.tga"), "targa", 300 * MIB, true, true},
        {"tiff_300_mib_more", Picture("test.tif"), "tiff", 300 * MIB, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.path(std::string(c.name) + "." + c.kind);
        std::vector<uint8_t> bytes = ReadBytes(c.picture);
        const uint64_t size = bytes.size() + c.added;
        if (!c.sparse)
            bytes.resize(size, 0x5A);
        WriteBytes(path, bytes);
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(size)), 0);
        const std::string mpeg = dir.path(std::string(c.name) + ".mpg");
        std::string errors;
        const int status =
            Menc({"-I0", "-i" + path, std::string("-f") + c.kind, "-o" + mpeg, "-r3", "-b500000"},
                 &errors);
        if (!c.refused) {
            EXPECT_EQ(status, 0) << errors;
            ExpectStill(mpeg, BOX_BUFFER);
            continue;
        }
        EXPECT_EQ(status, 2);
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find("picture '" + path + "' holds " + std::to_string(size) +
                              " bytes, more than its header accounts for"),
                  std::string::npos)
            << errors;
        EXPECT_FALSE(fs::exists(mpeg));
    }
}

TEST_F(MencTest, ABadOrMissingOptionIsRefusedWithoutOutput) {
    TempDir out;
    const std::string in = "-i" + Picture("test.tif");
    const std::string o = "-o" + out.path("x.mpg");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"-I0", in, "-ftiff", o, "-r3"},                         // no bit rate
        {"-I0", "-ftiff", o, "-r3", "-b500000"},                 // no picture
        {"-I0", in, o, "-r3", "-b500000"},                       // no kind
        {"-I0", in, "-ftiff", "-r3", "-b500000"},                // no output
        {"-I0", in, "-fpng", o, "-r3", "-b500000"},              // unknown kind
        {"-I1", in, "-ftiff", o, "-r3", "-b500000"},             // not intra only
        {"-I0", in, "-ftiff", o, "-r4", "-b500000"},             // another frame rate
        {"-I0", in, "-ftiff", o, "-r3", "-b99999"},              // too low
        {"-I0", in, "-ftiff", o, "-r3", "-b15000001"},           // too high
        {"-I0", in, "-ftiff", o, "-r3", "-b1e6"},                // not a number
        {"-I0", in, "-ftiff", o, "-r3", "-b500000", "-x1"},      // unknown option
        {"-I0", in, "-ftiff", o, "-r3", "-b500000", "extra"},    // stray word
        {"-I0", in, "-ftiff", o, "-r3", "-b500000", "-b600000"}, // twice
        {"-I0", in, "-ftiff", o, "-r3", "-b"},                   // value missing at the end
    };
    for (const auto& words : cases) {
        std::string all;
        for (const auto& w : words)
            all += w + " ";
        SCOPED_TRACE(all);
        std::string errors;
        EXPECT_EQ(Menc(words, &errors), 1);
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(errors.rfind("menc: ", 0), 0u) << errors;
        EXPECT_FALSE(fs::exists(out.path("x.mpg")));
    }
}

TEST_F(MencTest, AFailedRunLeavesAnEarlierOutputUntouched) {
    TempDir out;
    const std::vector<uint8_t> earlier(300, 0x11);
    WriteBytes(out.path("x.mpg"), earlier);
    EXPECT_NE(Menc({"-I0", "-i" + out.path("missing.tga"), "-ftarga", "-o" + out.path("x.mpg"),
                    "-r3", "-b500000"}),
              0);
    EXPECT_EQ(ReadBytes(out.path("x.mpg")), earlier);
}

// The whole conversion with the real encoder, found beside "the program" as an
// installation places it.
TEST_F(MencTest, TheConversionRunsTheRealEncoderAndFillsTheBuffer) {
    ResetMpegBuffer();
    TempDir dir;
    fs::copy_file(Picture("colournoise.tga"), dir.path("My Noise.TGA"));
    MpegRequest request;
    request.picturePath = dir.path("My Noise.TGA");
    request.bitRate = 2000000;
    request.executableDir = fs::path(SOVREK_MENC).parent_path().string();
    const MpegConversionResult r = EncodePicture(request);
    ASSERT_TRUE(r.ok) << r.failure.text;
    ASSERT_TRUE(r.cFileWritten) << r.cFileError.text;
    ExpectStill(dir.path("my noise.mpg"), BOX_BUFFER);
    const std::vector<uint8_t> mpeg = ReadBytes(dir.path("my noise.mpg"));
    EXPECT_EQ(g_MpegLength, mpeg.size());
    EXPECT_EQ(std::vector<uint8_t>(g_MpegBuffer, g_MpegBuffer + g_MpegLength), mpeg);
    EXPECT_EQ(r.success.text, "Successful!! Create MPEG Data[My Noise.c] File.  ");
    EXPECT_TRUE(fs::exists(dir.path("My Noise.c")));
    ResetMpegBuffer();
}

} // namespace
