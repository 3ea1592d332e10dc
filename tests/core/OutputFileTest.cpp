/*
 * Tests for writing an output file beside the input it was made from. Each target case builds a
 * kind of destination: a new or existing file, links, devices, FIFOs, read-only places or missing
 * folders. It then checks that CheckOutputIsNotInput, CheckOutputWritable and WriteOutputFile
 * agree on success, or on a one-line refusal that names the target in quotes. Further tests write
 * to the process's own standard output and refuse loops of symbolic links.
 */
#include "common/OutputFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::vector<uint8_t> kInput = {'I', 'N', 'P', 'U', 'T'};
const std::vector<uint8_t> kOld = {'O', 'L', 'D'};
const std::vector<uint8_t> kNew = {'N', 'e', 'w', ' ', 'b', 'y', 't', 'e', 's', '\n'};

bool IsRoot() {
    return ::geteuid() == 0;
}

// Returns only the file-type bits from lstat, so a link is seen as a link and not as its target.
// Returns 0 if the path cannot be examined.
mode_t LinkMode(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// Counts the entries directly inside `dir`, used to show that no temporary file was left behind.
int EntriesIn(const fs::path& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++n;
    return n;
}

// One output target: how it is made beside the input file, and what must hold afterwards.
struct Scene {
    // Each Scene has its own temporary folder, with input.UDB holding kInput written when the
    // Scene is built.
    TempDir dir;
    std::string input;
    // Read end of a FIFO, or -1. It is opened nonblocking so opening does not wait for a writer,
    // and the destructor closes it.
    int fifoReader = -1;
    std::string skip;

    Scene() : input(dir.path("input.UDB")) { WriteBytes(input, kInput); }
    ~Scene() {
        if (fifoReader >= 0)
            ::close(fifoReader);
        // A read-only folder must be removable again.
        for (const auto& e : fs::directory_iterator(dir.dir()))
            if (e.is_directory() && !e.is_symlink())
                fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add);
    }

    // What the reader of a FIFO received once the writer closed it.
    std::vector<uint8_t> DrainFifo() {
        // Reads until two seconds pass with no data or read reports end of file. With no writer
        // left, read returns 0, which ends the loop.
        std::vector<uint8_t> got;
        for (;;) {
            pollfd p{fifoReader, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0)
                break;
            uint8_t buf[256];
            const ssize_t n = ::read(fifoReader, buf, sizeof buf);
            if (n <= 0)
                break;
            got.insert(got.end(), buf, buf + n);
        }
        return got;
    }
};

// `make` may set Scene::skip when a case cannot run as the current user. An empty `refusal` means
// the write must succeed.
struct TargetCase {
    const char* name;
    std::function<std::string(Scene&)> make;
    // Empty: the write succeeds. Otherwise the system's reason (or our own) in the refusal.
    const char* refusal;
    std::function<void(Scene&, const std::string&)> after;
};

// Lets GoogleTest print the case's name instead of the bytes of the struct.
void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.name;
}

const TargetCase kTargets[] = {
    {"NewFile", [](Scene& s) { return s.dir.path("new.UDB"); }, "",
     [](Scene&, const std::string& target) { EXPECT_EQ(ReadBytes(target), kNew); }},
    {"ExistingFileKeepsItsPermissions",
     [](Scene& s) {
         WriteBytes(s.dir.path("old.UDB"), kOld);
         ::chmod(s.dir.path("old.UDB").c_str(), 0640);
         return s.dir.path("old.UDB");
     },
     "",
     [](Scene&, const std::string& target) {
         EXPECT_EQ(ReadBytes(target), kNew);
         struct stat st {};
         ASSERT_EQ(::stat(target.c_str(), &st), 0);
         // The mode is compared after the write, so replacing the content must keep the 0640 set
         // earlier.
         EXPECT_EQ(st.st_mode & 07777, 0640u);
     }},
    {"TheInputThroughAnotherName",
     [](Scene& s) {
         fs::create_directory(s.dir.path("sub"));
         return s.dir.path("sub/../input.UDB");
     },
     "being read", nullptr},
    {"AHardLinkToTheInput",
     [](Scene& s) {
         fs::create_hard_link(s.input, s.dir.path("hard.UDB"));
         return s.dir.path("hard.UDB");
     },
     "being read", nullptr},
    {"ASymbolicLinkToTheInput",
     [](Scene& s) {
         fs::create_symlink("input.UDB", s.dir.path("link.UDB"));
         return s.dir.path("link.UDB");
     },
     "being read", nullptr},
    {"ASymbolicLinkStaysALinkAndItsFileIsReplaced",
     [](Scene& s) {
         fs::create_directory(s.dir.path("data"));
         fs::create_directory(s.dir.path("links"));
         WriteBytes(s.dir.path("data/real.UDB"), kOld);
         fs::create_symlink("../data/real.UDB", s.dir.path("links/db.UDB"));
         return s.dir.path("links/db.UDB");
     },
     "",
     [](Scene& s, const std::string& target) {
         // The link must survive, and the file it points to gets the new bytes. One entry in each
         // folder shows that no temporary file remains in either.
         EXPECT_EQ(LinkMode(target), S_IFLNK);
         EXPECT_EQ(ReadBytes(s.dir.path("data/real.UDB")), kNew);
         // The temporary file went to the file's folder and is gone.
         EXPECT_EQ(EntriesIn(s.dir.path("data")), 1);
         EXPECT_EQ(EntriesIn(s.dir.path("links")), 1);
     }},
    {"ADanglingSymbolicLinkCreatesItsFile",
     [](Scene& s) {
         fs::create_symlink("made.UDB", s.dir.path("dangling.UDB"));
         return s.dir.path("dangling.UDB");
     },
     "",
     [](Scene& s, const std::string& target) {
         EXPECT_EQ(LinkMode(target), S_IFLNK);
         EXPECT_EQ(ReadBytes(s.dir.path("made.UDB")), kNew);
     }},
    {"ASymbolicLinkInAReadOnlyFolder",
     [](Scene& s) {
         if (IsRoot())
             s.skip = "root writes into read-only folders";
         // Only the link's folder is read-only and the real file sits one level up, so a success
         // here shows the write lands in the resolved file's folder.
         fs::create_directory(s.dir.path("ro"));
         WriteBytes(s.dir.path("real.UDB"), kOld);
         fs::create_symlink("../real.UDB", s.dir.path("ro/db.UDB"));
         ::chmod(s.dir.path("ro").c_str(), 0555);
         return s.dir.path("ro/db.UDB");
     },
     "", [](Scene& s, const std::string&) { EXPECT_EQ(ReadBytes(s.dir.path("real.UDB")), kNew); }},
    {"ACopyOfTheNullDevice",
     [](Scene& s) {
         const std::string node = s.dir.path("null");
         // Builds a character device node inside the temporary folder. After the write it must
         // still be a device, and the folder must hold only it and input.UDB.
         if (::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
             s.skip = std::string("mknod needs root here: ") + std::strerror(errno);
         return node;
     },
     "",
     [](Scene& s, const std::string& target) {
         EXPECT_EQ(LinkMode(target), S_IFCHR);
         EXPECT_EQ(EntriesIn(s.dir.dir()), 2);
     }},
    {"TheNullDeviceItself",
     [](Scene& s) {
         // Should the write ever rename again, root would replace the system's /dev/null; the
         // mknod copy above covers devices then.
         if (IsRoot())
             s.skip = "as root a faulty write would replace the system's /dev/null";
         return std::string("/dev/null");
     },
     "", [](Scene&, const std::string& target) { EXPECT_EQ(LinkMode(target), S_IFCHR); }},
    {"AFifoWithAReader",
     [](Scene& s) {
         const std::string fifo = s.dir.path("fifo");
         EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
         // A reader must exist before a writer can open the FIFO without blocking.
         s.fifoReader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
         return fifo;
     },
     "",
     [](Scene& s, const std::string& target) {
         EXPECT_EQ(LinkMode(target), S_IFIFO);
         EXPECT_EQ(s.DrainFifo(), kNew);
     }},
    {"AFifoWithoutAReaderIsRefusedAtOnce",
     [](Scene& s) {
         const std::string fifo = s.dir.path("fifo");
         EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
         return fifo;
     },
     "No such device or address",
     [](Scene&, const std::string& target) { EXPECT_EQ(LinkMode(target), S_IFIFO); }},
    {"AReadOnlyFolder",
     [](Scene& s) {
         if (IsRoot())
             s.skip = "root writes into read-only folders";
         fs::create_directory(s.dir.path("ro"));
         ::chmod(s.dir.path("ro").c_str(), 0555);
         return s.dir.path("ro/new.UDB");
     },
     "Permission denied",
     [](Scene& s, const std::string&) { EXPECT_EQ(EntriesIn(s.dir.path("ro")), 0); }},
    {"AReadOnlyFile",
     [](Scene& s) {
         if (IsRoot())
             s.skip = "root writes read-only files";
         WriteBytes(s.dir.path("ro.UDB"), kOld);
         ::chmod(s.dir.path("ro.UDB").c_str(), 0444);
         return s.dir.path("ro.UDB");
     },
     "Permission denied",
     [](Scene&, const std::string& target) { EXPECT_EQ(ReadBytes(target), kOld); }},
    {"ADirectory",
     [](Scene& s) {
         fs::create_directory(s.dir.path("folder.UDB"));
         return s.dir.path("folder.UDB");
     },
     "Is a directory",
     [](Scene&, const std::string& target) { EXPECT_TRUE(fs::is_directory(target)); }},
    {"AMissingFolder", [](Scene& s) { return s.dir.path("gone/new.UDB"); },
     "No such file or directory", nullptr},
};

// Runs IsWrittenOrRefusedWithItsReason once per entry of kTargets, named after the case.
class OutputTargetTest : public ::testing::TestWithParam<TargetCase> {};

// What a command that reads `input` and writes `target` does: refuse its own input, then
// write. The pre-check an upload makes must agree with the write about every refusal.
TEST_P(OutputTargetTest, IsWrittenOrRefusedWithItsReason) {
    const TargetCase& c = GetParam();
    Scene scene;
    const std::string target = c.make(scene);
    if (!scene.skip.empty())
        GTEST_SKIP() << scene.skip;

    // Mirrors an upload's pre-check: the input test first, then the writability test, stopping at
    // the first refusal.
    CResult<> check = CheckOutputIsNotInput(target, scene.input);
    if (check)
        check = CheckOutputWritable(target);
    const bool checked = check.Ok();
    const std::string checkError = check.Error().Text();
    CResult<> write = CheckOutputIsNotInput(target, scene.input);
    if (write)
        write = WriteOutputFile(target, kNew);
    const bool ok = write.Ok();
    const std::string error = write.Error().Text();

    // On a refusal, the message must contain the system's reason and the target in quotes, and
    // must have no line break. Unless the case is the FIFO without a reader, the pre-check must
    // fail with the very same text.
    if (c.refusal[0] == '\0') {
        EXPECT_TRUE(ok) << error;
        EXPECT_TRUE(checked) << checkError;
    } else {
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
        EXPECT_NE(error.find("'" + target + "'"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        // A FIFO without a reader only shows when it is opened.
        if (std::string(c.name) != "AFifoWithoutAReaderIsRefusedAtOnce") {
            EXPECT_FALSE(checked);
            EXPECT_EQ(checkError, error);
        }
    }
    // Whatever happened, input.UDB must keep its original bytes.
    EXPECT_EQ(ReadBytes(scene.input), kInput);
    if (c.after)
        c.after(scene, target);
}

INSTANTIATE_TEST_SUITE_P(Targets, OutputTargetTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OutputFileTest, TheStandardOutputIsWrittenThroughTheDescriptorItHolds) {
    // /dev/stdout is a link in /dev: as root a faulty write would replace it, so root tries
    // only the names inside /proc, where a rename cannot land.
    std::vector<std::string> names = {"/dev/fd/1", "/proc/self/fd/1"};
    if (!IsRoot())
        names.push_back("/dev/stdout");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TempDir dir;
        const std::string captured = dir.path("captured");
        // fd 1 as a shell's `>>` leaves it: appending, its earlier bytes kept.
        WriteBytes(captured, kOld);
        // Opened in append mode, so a write that truncated or replaced the file would lose the OLD
        // bytes the expectation keeps.
        const int file = ::open(captured.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(file, 0);
        // Flushes stdio first so nothing buffered for the real stdout goes into the captured file.
        std::fflush(stdout);
        // Saves the real fd 1 so it can be restored after the write, even if the write fails.
        const int saved = ::dup(STDOUT_FILENO);
        ::dup2(file, STDOUT_FILENO);
        ::close(file);
        const CResult<> written = WriteOutputFile(name, kNew);
        const bool ok = written.Ok();
        const std::string error = written.Error().Text();
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);

        EXPECT_TRUE(ok) << error;
        std::vector<uint8_t> expected = kOld;
        expected.insert(expected.end(), kNew.begin(), kNew.end());
        EXPECT_EQ(ReadBytes(captured), expected);
        // The captured file must still be the same regular file, with the new bytes appended
        // through the descriptor instead of a new file renamed into place.
        EXPECT_EQ(LinkMode(captured), S_IFREG);
    }
}

// Links a and b point at each other, so resolving either fails with ELOOP. The refusal must carry
// that system message and leave a as a link.
TEST(OutputFileTest, ALoopOfLinksIsRefused) {
    TempDir dir;
    fs::create_symlink("b", dir.path("a"));
    fs::create_symlink("a", dir.path("b"));
    const CResult<> written = WriteOutputFile(dir.path("a"), kNew);
    EXPECT_FALSE(written.Ok());
    const std::string error = written.Error().Text();
    EXPECT_NE(error.find(std::strerror(ELOOP)), std::string::npos) << error;
    EXPECT_EQ(LinkMode(dir.path("a")), S_IFLNK);
}

} // namespace
