/*
 * Checks that each of three file readers (a UDB database, a hex main image and a box image) opens
 * only a regular file within its size limit. Anything else is refused at once, with one line that
 * quotes the path. Every reader is paired with every kind of input: each case builds its input in
 * a temporary folder or points at a device, runs the reader and compares the outcome with the
 * expected refusal. A second test pins down the exact size message of ReadRegularFile at the
 * limit.
 */
#include "common/InputFile.h"

#include "HexImage.h"
#include "TestSupport.h"
#include "db/UdbFile.h"
#include "prep/MainImageFile.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// One reader of a file the user names, run through its core entry point.
struct Reader {
    // Shown in generated test names.
    const char* name;
    // Largest accepted size in bytes; the over-limit case writes one byte more.
    uint64_t limit;
    // An empty file is refused only when this is set; otherwise it counts as read.
    bool emptyRefused;
    // Writes a file this reader accepts.
    std::function<void(const std::string&)> writeGood;
    // Reads it; true with no error, or false with the sentence.
    std::function<bool(const std::string&, std::string&)> read;
};

// Built once on first call, and used both by the tests and by the name generator; its order must
// match the reader range 0 to 3 given at instantiation.
const std::vector<Reader>& Readers() {
    static const std::vector<Reader> readers = {
        {"udb", MaxUdbFileSize(), false,
         [](const std::string& path) { ASSERT_TRUE(WriteSampleUdb(path, SAMPLE_SMALL)); },
         [](const std::string& path, std::string& error) {
             const CResult<std::vector<uint8_t>> bytes = ReadUdbFile(path);
             if (!bytes) {
                 error = bytes.Error().Text();
                 return false;
             }
             const UdbLoadResult r = CheckUdbImage(*bytes);
             error = r.error.Text();
             // An empty database yields EmptyFile, which counts as a successful read, in keeping
             // with emptyRefused being false for this reader.
             return r.status == UdbLoadStatus::Loaded || r.status == UdbLoadStatus::EmptyFile;
         }},
        {"hex", MAX_HEX_FILE_SIZE, true,
         [](const std::string& path) { WriteHexFile(path, MakeMainImage({}, 300)); },
         [](const std::string& path, std::string& error) {
             const CResult<std::FILE*> opened = OpenMainImageFile(path);
             if (!opened) {
                 error = opened.Error().Text();
                 return false;
             }
             std::FILE* f = *opened;
             const MainImageSummary s = InspectMainImage(f);
             // The file is closed before the summary is returned, so no case leaves it open.
             std::fclose(f);
             error = s.error;
             return s.ok;
         }},
        {"box image", MAX_BOX_IMAGE_SIZE, false,
         [](const std::string& path) { WriteBytes(path, std::vector<uint8_t>(5000, 0x5A)); },
         [](const std::string& path, std::string& error) {
             // The CAS key file kind supplies the wording that the refusal uses for this file.
             const CResult<std::vector<uint8_t>> bytes =
                 ReadBoxImageFile(path, CMessage(CAS_KEY_FILE_KIND));
             error = bytes.Error().Text();
             return bytes.Ok();
         }},
    };
    return readers;
}

enum class Kind {
    Regular,
    Empty,
    Folder,
    Fifo,
    DevZero,
    DevUrandom,
    OverLimit,
    Unreadable,
    NonUtf8
};

struct KindCase {
    const char* name;
    Kind kind;
    // Part of the refusal; null when the file is read.
    const char* refusal;
};

// Each refusal is a fragment searched for in the error. "bytes is more than a" is shared by the
// size messages of all readers, and "Permission denied" comes from the system's error text.
const KindCase KINDS[] = {
    {"regular", Kind::Regular, nullptr},
    {"empty", Kind::Empty, "the file is empty."},
    {"folder", Kind::Folder, "it is a folder, not a file."},
    {"fifo", Kind::Fifo, "it is a pipe, not a file."},
    {"dev_zero", Kind::DevZero, "it is a character device, not a file."},
    {"dev_urandom", Kind::DevUrandom, "it is a character device, not a file."},
    {"over_limit", Kind::OverLimit, "bytes is more than a"},
    {"unreadable", Kind::Unreadable, "Permission denied"},
    {"non_utf8_name", Kind::NonUtf8, nullptr},
};

class InputFileTest : public ::testing::TestWithParam<std::tuple<size_t, size_t>> {
  protected:
    // A reader that blocked on the pipe or read an endless file whole ends the test program
    // instead of hanging the suite.
    void SetUp() override { ::alarm(20); }
    // Cancels the pending alarm so that it cannot fire during a later test.
    void TearDown() override { ::alarm(0); }
    TempDir m_Tmp;
};

TEST_P(InputFileTest, RefusesAllButARegularFileWithinItsLimitAtOnce) {
    const Reader& reader = Readers()[std::get<0>(GetParam())];
    const KindCase& c = KINDS[std::get<1>(GetParam())];
    std::string path = m_Tmp.path("input");
    switch (c.kind) {
    case Kind::Regular:
        reader.writeGood(path);
        break;
    case Kind::Empty:
        WriteBytes(path, {});
        break;
    case Kind::Folder:
        ASSERT_EQ(::mkdir(path.c_str(), 0755), 0);
        break;
    case Kind::Fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        break;
    case Kind::DevZero:
        // Both devices never end, so they must be refused by their type before any reading starts.
        path = "/dev/zero";
        break;
    case Kind::DevUrandom:
        path = "/dev/urandom";
        break;
    case Kind::OverLimit:
        // Sparse: one byte past the limit costs no disk space.
        reader.writeGood(path);
        // Extending the good file to limit + 1 bytes keeps its valid start, so only the size can
        // cause the refusal.
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(reader.limit + 1)), 0);
        break;
    case Kind::Unreadable:
        if (::geteuid() == 0)
            GTEST_SKIP() << "running as root, which reads a file of mode 000 all the same";
        reader.writeGood(path);
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);
        break;
    case Kind::NonUtf8:
        // "\xb1\xe2\xc1\xd8" is code page 949; "\xff" is valid in no encoding of a name.
        path = m_Tmp.path("\xb1\xe2\xc1\xd8\xff.in");
        reader.writeGood(path);
        break;
    }
    std::string error;
    const bool ok = reader.read(path, error);

    // For example, udb with an empty file has a refusal text, but emptyRefused is false, so a
    // successful read is expected.
    const bool refused = c.refusal != nullptr && (c.kind != Kind::Empty || reader.emptyRefused);
    if (!refused) {
        EXPECT_TRUE(ok) << error;
        return;
    }
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("'" + path + "'"), std::string::npos) << error;
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// Three readers times nine kinds give 27 tests. Spaces in the joined name, as in "box image",
// become underscores because test names may not contain them.
INSTANTIATE_TEST_SUITE_P(Kinds, InputFileTest,
                         ::testing::Combine(::testing::Range<size_t>(0, 3),
                                            ::testing::Range<size_t>(0, std::size(KINDS))),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, size_t>>& info) {
                             std::string name =
                                 std::string(Readers()[std::get<0>(info.param)].name) + "_" +
                                 KINDS[std::get<1>(info.param)].name;
                             for (char& ch : name)
                                 ch = (ch == ' ') ? '_' : ch;
                             return name;
                         });

// The limit is inclusive: a 1000-byte file is refused at 999 and read in full at 1000.
TEST(InputFileLimit, NamesTheSizeAndTheLimit) {
    TempDir tmp;
    const std::string path = tmp.path("big.key");
    WriteBytes(path, {});
    // Extends the empty file to 1000 zero bytes without writing them.
    ASSERT_EQ(::truncate(path.c_str(), 1000), 0);
    const CMessage what(CAS_KEY_FILE_KIND);
    const CResult<std::vector<uint8_t>> refused = ReadRegularFile(path, 999, what);
    EXPECT_FALSE(refused.Ok());
    EXPECT_EQ(refused.Error().Text(),
              "Cannot read '" + path +
                  "': 1000 bytes is more than a CAS key file can be (at most 999 bytes).");
    const CResult<std::vector<uint8_t>> bytes = ReadRegularFile(path, 1000, what);
    EXPECT_TRUE(bytes.Ok()) << bytes.Error().Text();
    EXPECT_EQ(bytes->size(), 1000u);
}

} // namespace
