/*
 * Runs EncodePicture against script encoders that log their arguments and write a chosen number of
 * random bytes, and tests FindMpegEncoder's search order. Each fixture test starts with the global
 * buffer, length and C file name holding a known earlier result. A failure must leave all three as
 * they were, and a success must replace them and write the .mpg and .c files. A request names the
 * picture and the folder searched first for menc, and may add an output folder, bit rate, search
 * path, cancel flag or time limit. The result carries ok, cancelled, the run's outcome and message
 * texts with captions and buttons.
 */
#include "prep/MpegConversion.h"

#include "FakeEncoder.h"
#include "TestSupport.h"
#include "common/Format.h"
#include "prep/MpegBuffer.h"
#include "prep/MpegCArray.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every test starts with the globals holding an earlier conversion, so a test can tell
// whether this conversion changed them.
class MpegConversionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The buffer is cleared before the 77 pattern bytes go in. No case writes 77 bytes, so
        // finding 77 afterwards proves nothing was copied.
        ResetMpegBuffer();
        m_Before.resize(77);
        FillPattern(m_Before.data(), m_Before.size(), 77);
        std::copy(m_Before.begin(), m_Before.end(), g_MpegBuffer);
        g_MpegLength = 77;
        g_MpegCFileName = "Before.c";
    }
    void TearDown() override { ResetMpegBuffer(); }

    void ExpectEarlierConversionKept() const {
        EXPECT_EQ(g_MpegLength, 77u);
        EXPECT_EQ(std::vector<uint8_t>(g_MpegBuffer, g_MpegBuffer + 77), m_Before);
        EXPECT_EQ(g_MpegCFileName, "Before.c");
    }

    // A request that finds only `fake`, with a picture file made in `pictures`.
    static MpegRequest RequestFor(const FakeEncoder& fake, const std::string& picture) {
        // The script never reads the picture, so three bytes do. Only the path and its extension
        // reach the encoder's arguments.
        WriteBytes(picture, {1, 2, 3});
        MpegRequest request;
        request.picturePath = picture;
        request.executableDir = fake.dir();
        return request;
    }

    static void ExpectFailure(const MpegConversionResult& r, const std::string& text,
                              const std::string& caption) {
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.cancelled);
        EXPECT_EQ(r.failure.text, text);
        EXPECT_EQ(r.failure.caption, caption);
        EXPECT_EQ(r.failure.buttons, MpegButtons::Ok);
        EXPECT_FALSE(r.success.present());
        EXPECT_FALSE(r.cFileError.present());
    }

    // Reaped means gone: not even a zombie answers a signal.
    static bool Reaped(int pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

    std::vector<uint8_t> m_Before;
};

struct LengthCase {
    const char* extension;
    size_t length;
    const char* failure; // nullptr: accepted
};

TEST_F(MpegConversionTest, TheLengthIsCheckedAtBothEndsWithTheTextForThePictureKind) {
    // Lengths 4 through 64512 pass, while 0, 3 and 64513 fail. The extension, in either case,
    // picks the failure text: tga gets the Targa text, and tif, tiff and anything else, such as
    // bmp, get the TIFF text.
    const LengthCase cases[] = {
        {"tga", 0, MPEG_TEXT_TARGA_LENGTH},
        {"tga", 3, MPEG_TEXT_TARGA_LENGTH},
        {"tga", 4, nullptr},
        {"TGA", 64512, nullptr},
        {"tga", 64513, MPEG_TEXT_TARGA_LENGTH},
        {"tif", 3, MPEG_TEXT_TIFF_LENGTH},
        {"TIF", 4, nullptr},
        {"tiff", 64512, nullptr},
        {"tif", 64513, MPEG_TEXT_TIFF_LENGTH},
        {"bmp", 3, MPEG_TEXT_TIFF_LENGTH},
    };
    EXPECT_EQ(std::string(MPEG_TEXT_TIFF_LENGTH),
              "Fail create MPG file!!\nTiff File Format is Uncompressed and RGB!!");
    EXPECT_EQ(std::string(MPEG_TEXT_TARGA_LENGTH), "Invalid MPG file length");
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(std::string(c.extension) + " " + std::to_string(c.length));
        // SetUp runs again for each case, because an accepted case overwrites the globals the next
        // failing case must find unchanged.
        SetUp();
        FakeEncoder fake(WritesBytes(c.length));
        TempDir pictures;
        const MpegConversionResult r =
            EncodePicture(RequestFor(fake, pictures.path(std::string("Pic.") + c.extension)));
        if (c.failure) {
            ExpectFailure(r, c.failure, "Fail!! File Create");
            ExpectEarlierConversionKept();
            continue;
        }
        ASSERT_TRUE(r.ok) << r.failure.text;
        // Pic.tga gives pic.mpg in lower case, while the C file and the stored name keep "Pic".
        const std::vector<uint8_t> written = ReadBytes(pictures.path("pic.mpg"));
        ASSERT_EQ(written.size(), c.length);
        EXPECT_EQ(g_MpegLength, c.length);
        EXPECT_EQ(std::vector<uint8_t>(g_MpegBuffer, g_MpegBuffer + c.length), written);
        EXPECT_EQ(g_MpegCFileName, "Pic.c");
        EXPECT_TRUE(r.cFileWritten);
        EXPECT_EQ(ReadText(pictures.path("Pic.c")), MpegCArrayText(written.data(), c.length));
        EXPECT_EQ(r.success.text, "Successful!! Create MPEG Data[Pic.c] File.  ");
        EXPECT_EQ(r.success.caption, "Create File");
        EXPECT_FALSE(r.failure.present());
    }
}

TEST_F(MpegConversionTest, TheEncoderGetsItsArgumentsInOrderWithFullPaths) {
    FakeEncoder fake(WritesBytes(100));
    TempDir pictures;
    MpegRequest request = RequestFor(fake, pictures.path("Sunset.TGA"));
    request.bitRate = 250000;
    const MpegConversionResult r = EncodePicture(request);
    ASSERT_TRUE(r.ok) << r.failure.text;
    // The arguments come in a fixed order, with the picture and output as full paths and the kind
    // taken from the upper-case .TGA extension.
    const std::vector<std::string> expected = {"-I0",     "-i" + pictures.path("Sunset.TGA"),
                                               "-ftarga", "-o" + pictures.path("sunset.mpg"),
                                               "-r3",     "-b250000"};
    EXPECT_EQ(fake.arguments(), expected);
    EXPECT_EQ(r.encoderPath, fake.path("menc"));
}

TEST_F(MpegConversionTest, NoShellEverSeesThePictureName) {
    FakeEncoder fake(WritesBytes(64));
    TempDir work;
    fs::create_directory(work.path("My Pictures"));
    // The name carries a semicolon, $( ), backticks and &. If any shell parsed it, touch would
    // create the PWNED files that the final loop looks for in every folder a shell could have run
    // in.
    const std::string picture =
        work.path("My Pictures") + "/Sun; touch PWNED $(touch PWNED2) `touch PWNED3` & x.tga";
    const MpegConversionResult r = EncodePicture(RequestFor(fake, picture));
    ASSERT_TRUE(r.ok) << r.failure.text;
    const std::string mpeg =
        work.path("My Pictures") + "/sun; touch pwned $(touch pwned2) `touch pwned3` & x.mpg";
    // 1150000 is the bit rate used when the request leaves bitRate unset.
    const std::vector<std::string> expected = {"-I0",       "-i" + picture, "-ftarga",
                                               "-o" + mpeg, "-r3",          "-b1150000"};
    EXPECT_EQ(fake.arguments(), expected);
    EXPECT_EQ(ReadBytes(mpeg).size(), 64u);
    // Only the .mpg name is lower-cased; the C file name keeps every character of the stem as
    // given.
    EXPECT_EQ(g_MpegCFileName, "Sun; touch PWNED $(touch PWNED2) `touch PWNED3` & x.c");
    for (const fs::path& where :
         {work.dir(), work.dir() / "My Pictures", fs::path(fake.dir()), fs::current_path()})
        for (const char* name : {"PWNED", "PWNED2", "PWNED3"})
            EXPECT_FALSE(fs::exists(where / name)) << where / name;
}

TEST_F(MpegConversionTest, TheFilesGoToTheOutputFolderWhenOneIsGiven) {
    FakeEncoder fake(WritesBytes(10));
    TempDir pictures;
    TempDir out;
    MpegRequest request = RequestFor(fake, pictures.path("Logo.tif"));
    // With outputDir set, neither file may appear beside the picture.
    request.outputDir = out.dir().string();
    ASSERT_TRUE(EncodePicture(request).ok);
    EXPECT_TRUE(fs::exists(out.path("logo.mpg")));
    EXPECT_TRUE(fs::exists(out.path("Logo.c")));
    EXPECT_FALSE(fs::exists(pictures.path("logo.mpg")));
    EXPECT_FALSE(fs::exists(pictures.path("Logo.c")));
}

TEST_F(MpegConversionTest, AMissingEncoderIsReportedUnderItsOwnCaption) {
    TempDir empty;
    TempDir pictures;
    WriteBytes(pictures.path("a.tga"), {1});
    MpegRequest request;
    request.picturePath = pictures.path("a.tga");
    request.executableDir = empty.dir().string();
    // The search covers only an empty folder and a nonexistent one, so no menc is found and the
    // encoder never starts.
    request.searchPath = empty.dir().string() + ":/nonexistent";
    const MpegConversionResult r = EncodePicture(request);
    ExpectFailure(r, "Error!! Cannot found file 'MENC.EXE' ", "Error");
    EXPECT_FALSE(r.run.started);
    ExpectEarlierConversionKept();
}

TEST_F(MpegConversionTest, AnEncoderThatWritesNothingNeverPassesAnOldFileOff) {
    FakeEncoder fake("exit 0");
    TempDir pictures;
    const std::vector<uint8_t> stale(5000, 0x42);
    // The old back.mpg must be removed, not taken as the new output, when the script exits 0
    // without writing anything.
    WriteBytes(pictures.path("back.mpg"), stale);
    const MpegConversionResult r = EncodePicture(RequestFor(fake, pictures.path("Back.tif")));
    ExpectFailure(r, "Fail!! create MPG Encode file", "Fail!! File Create");
    EXPECT_TRUE(r.run.started);
    EXPECT_EQ(r.run.exitStatus, 0);
    EXPECT_FALSE(fs::exists(pictures.path("back.mpg")));
    EXPECT_FALSE(fs::exists(pictures.path("Back.c")));
    ExpectEarlierConversionKept();
}

TEST_F(MpegConversionTest, AnEncoderThatFailsIsNotBelievedEvenWithAFileOfFittingLength) {
    const struct {
        const char* body;
        int status;
    } cases[] = {
        {"head -c 100 /dev/urandom > \"$out\"; exit 3", 3},
        {"head -c 100 /dev/urandom > \"$out\"; kill -9 $$", 128 + SIGKILL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        FakeEncoder fake(c.body);
        TempDir pictures;
        const MpegConversionResult r = EncodePicture(RequestFor(fake, pictures.path("x.tga")));
        ExpectFailure(r, "Fail!! create MPG Encode file", "Fail!! File Create");
        EXPECT_TRUE(r.run.exited);
        EXPECT_EQ(r.run.exitStatus, c.status);
        ExpectEarlierConversionKept();
    }
}

TEST_F(MpegConversionTest, ACancelledEncoderIsKilledAndReapedWithoutAMessage) {
    // The script touches started before it execs sleep, so cancel is raised only once the encoder
    // runs. Because of exec, the pid in pid.txt belongs to the sleeping process that must be
    // reaped.
    FakeEncoder fake("touch \"$here/started\"; exec sleep 600");
    TempDir pictures;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    MpegRequest request = RequestFor(fake, pictures.path("slow.tga"));
    request.wait.cancel = &cancel;
    std::thread user([&] {
        // done also ends the loop, so the thread cannot spin forever if EncodePicture returns
        // before started appears.
        while (!done && !fs::exists(fake.path("started")))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        cancel = true;
    });
    const MpegConversionResult r = EncodePicture(request);
    done = true;
    user.join();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.run.started);
    EXPECT_FALSE(r.run.timedOut);
    EXPECT_FALSE(r.failure.present());
    EXPECT_TRUE(Reaped(fake.pid())) << fake.pid();
    ExpectEarlierConversionKept();
}

TEST_F(MpegConversionTest, AnEncoderPastTheTimeLimitIsKilledAndCountsAsStillActive) {
    FakeEncoder fake("exec sleep 600");
    TempDir pictures;
    MpegRequest request = RequestFor(fake, pictures.path("slow.tif"));
    // 100 milliseconds is far shorter than the 600-second sleep, so the limit always trips first.
    request.wait.timeLimit = std::chrono::milliseconds(100);
    const MpegConversionResult r = EncodePicture(request);
    ExpectFailure(r, "Process still Active", "Fail!! File Create");
    EXPECT_TRUE(r.run.timedOut);
    EXPECT_TRUE(Reaped(fake.pid())) << fake.pid();
    ExpectEarlierConversionKept();
}

TEST_F(MpegConversionTest, AnExitStatusThatCannotBeHadIsReported) {
    // With SIGCHLD ignored the system reaps the encoder itself and its status is lost.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &previous), 0);
    FakeEncoder fake(WritesBytes(100));
    TempDir pictures;
    const MpegConversionResult r = EncodePicture(RequestFor(fake, pictures.path("x.tif")));
    ::sigaction(SIGCHLD, &previous, nullptr);
    ExpectFailure(r, "Fail process exit", "Fail!! File Create");
    ExpectEarlierConversionKept();
}

TEST_F(MpegConversionTest, ACFileThatCannotBeWrittenStillLeavesASuccessfulConversion) {
    FakeEncoder fake(WritesBytes(300));
    TempDir pictures;
    // A folder named Photo.c blocks the C file. The conversion still counts as ok with the buffer
    // filled, and the C file error offers OK and Cancel.
    fs::create_directory(pictures.path("Photo.c"));
    const MpegConversionResult r = EncodePicture(RequestFor(fake, pictures.path("Photo.tga")));
    ASSERT_TRUE(r.ok) << r.failure.text;
    EXPECT_FALSE(r.cFileWritten);
    EXPECT_FALSE(r.success.present());
    const std::string prefix = "Error! \n\nCouldn't open source file: ";
    ASSERT_EQ(r.cFileError.text.compare(0, prefix.size(), prefix), 0) << r.cFileError.text;
    EXPECT_GT(r.cFileError.text.size(), prefix.size());
    EXPECT_EQ(r.cFileError.buttons, MpegButtons::OkCancel);
    EXPECT_EQ(g_MpegLength, 300u);
    EXPECT_EQ(std::vector<uint8_t>(g_MpegBuffer, g_MpegBuffer + 300),
              ReadBytes(pictures.path("photo.mpg")));
    EXPECT_EQ(g_MpegCFileName, "Photo.c");
}

TEST_F(MpegConversionTest, ASecondConversionReplacesTheFirstCompletely) {
    // The 2000-byte first result must leave nothing behind: the length, the name and the first
    // five bytes all come from the second run.
    FakeEncoder big(WritesBytes(2000));
    FakeEncoder small(WritesBytes(5));
    TempDir pictures;
    ASSERT_TRUE(EncodePicture(RequestFor(big, pictures.path("One.tif"))).ok);
    ASSERT_TRUE(EncodePicture(RequestFor(small, pictures.path("Two.tif"))).ok);
    EXPECT_EQ(g_MpegLength, 5u);
    EXPECT_EQ(g_MpegCFileName, "Two.c");
    const std::vector<uint8_t> two = ReadBytes(pictures.path("two.mpg"));
    EXPECT_EQ(std::vector<uint8_t>(g_MpegBuffer, g_MpegBuffer + 5), two);
    EXPECT_EQ(ReadText(pictures.path("Two.c")), MpegCArrayText(two.data(), two.size()));
}

// Changes the current folder for one test.
class CurrentFolder {
  public:
    // The previous folder is captured before the change, and the destructor restores it even when
    // an assertion ends the test early.
    explicit CurrentFolder(const fs::path& to) : m_Previous(fs::current_path()) {
        fs::current_path(to);
    }
    ~CurrentFolder() { fs::current_path(m_Previous); }

  private:
    fs::path m_Previous;
};

TEST(MpegEncoderSearchTest, TheProgramsFolderComesBeforePath) {
    FakeEncoder beside("exit 0");
    FakeEncoder onPath("exit 0");
    std::string found;
    // Both folders hold an executable menc, and the program's folder wins. With an empty program
    // folder, the search moves on through the path list, skipping /nonexistent.
    ASSERT_TRUE(FindMpegEncoder(beside.dir(), "/nonexistent:" + onPath.dir(), found));
    EXPECT_EQ(found, beside.path("menc"));
    TempDir empty;
    ASSERT_TRUE(FindMpegEncoder(empty.dir().string(), "/nonexistent:" + onPath.dir(), found));
    EXPECT_EQ(found, onPath.path("menc"));
}

TEST(MpegEncoderSearchTest, ANonExecutableFileOrAFolderNamedMencIsPassedOver) {
    TempDir notExecutable;
    WriteBytes(notExecutable.path("menc"), {'#', '!'});
    // Read and write only, with no execute bit, so this file fails the executable check.
    fs::permissions(notExecutable.path("menc"), fs::perms::owner_read | fs::perms::owner_write);
    TempDir folder;
    fs::create_directory(folder.path("menc"));
    FakeEncoder real("exit 0");
    std::string found;
    ASSERT_TRUE(FindMpegEncoder(notExecutable.dir().string(),
                                folder.dir().string() + ":" + real.dir(), found));
    EXPECT_EQ(found, real.path("menc"));
}

TEST(MpegEncoderSearchTest, TheCurrentFolderIsNeverSearched) {
    FakeEncoder planted("exit 0");
    CurrentFolder here(planted.dir());
    std::string found;
    // Empty, ".", relative and blank path entries would all resolve to the current folder. None of
    // them may find the planted menc, and found stays empty on every miss.
    EXPECT_FALSE(FindMpegEncoder("", "", found));
    EXPECT_FALSE(FindMpegEncoder("", ".:./:relative:", found));
    EXPECT_FALSE(FindMpegEncoder("", "::", found));
    EXPECT_FALSE(FindMpegEncoder(".", "/nonexistent", found));
    EXPECT_TRUE(found.empty());
}

TEST(MpegEncoderSearchTest, TheRunningProgramsFolderIsKnown) {
    const std::string dir = RunningExecutableDir();
    ASSERT_FALSE(dir.empty());
    // On Linux, /proc/self/exe links to the running binary, so its parent folder is the expected
    // answer.
    EXPECT_TRUE(fs::equivalent(dir, fs::canonical("/proc/self/exe").parent_path()));
}

} // namespace
