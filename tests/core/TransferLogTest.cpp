/*
 * Tests the transfer logs. It covers how a log's name and folder are derived, and how logs in a
 * folder are listed, ordered and pruned per port. It checks what a CTransferLog writes, and how it
 * reports a folder or file it cannot use, once. It shows how CRunLog runs inside a
 * CTransferJobScope share the job's log, and how trace taps receive lines beside the global trace
 * sink. Tests that depend on local time run under UtcTest; tests that change XDG_CACHE_HOME or
 * HOME set them back at the end.
 */
#include "common/TransferLog.h"
#include "common/Format.h"
#include "common/Trace.h"
#include "common/TransferJob.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <sys/resource.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The local time of these tests is UTC, whatever the machine says.
class UtcTest : public ::testing::Test {
  protected:
    // The TZ value is copied before setenv can replace it, and tzset makes the C time functions
    // take the new zone.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        m_HadTz = tz != nullptr;
        if (tz)
            m_Tz = tz;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    // Restores TZ, unsetting it when it was absent rather than leaving it empty.
    void TearDown() override {
        if (m_HadTz)
            setenv("TZ", m_Tz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

  private:
    bool m_HadTz = false;
    std::string m_Tz;
};

// Writes a small file and backdates its modification time by secondsAgo, so logs of one second can
// be ordered by it.
void Touch(const fs::path& path, int secondsAgo = 0) {
    std::ofstream(path) << "log\n";
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
}

std::vector<std::string> Names(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const std::string& p : paths)
        names.push_back(fs::path(p).filename().string());
    return names;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

using TransferLogNameTest = UtcTest;

TEST_F(TransferLogNameTest, TheNameIsTheStartTimeTheOperationAndThePort) {
    EXPECT_EQ(TransferLogName(1797159301, "download"), "20261213-105501-download.log");
    EXPECT_EQ(TransferLogName(0, "flash-main"), "19700101-000000-flash-main.log");
    EXPECT_EQ(TransferLogName(0, "download", "/dev/ttyUSB0"),
              "19700101-000000-download@ttyUSB0.log");
    // A port under /dev/ loses that prefix and its other slashes become underscores. Any other
    // path has every slash and space replaced, the leading slash included.
    EXPECT_EQ(TransferLogName(0, "connect", "/dev/pts/3"), "19700101-000000-connect@pts_3.log");
    EXPECT_EQ(TransferLogName(0, "connect", "/tmp/my port"),
              "19700101-000000-connect@_tmp_my_port.log");
}

// An absolute XDG_CACHE_HOME gives its own logs subfolder, and a relative, empty or missing one
// falls back to HOME's .cache. With neither set the result is empty.
TEST(TransferLogFolderTest, TheFolderIsInTheUsersCacheFolder) {
    const std::string cache = std::getenv("XDG_CACHE_HOME") ? std::getenv("XDG_CACHE_HOME") : "";
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("XDG_CACHE_HOME", "/var/tmp/c", 1);
    setenv("HOME", "/home/ann", 1);
    EXPECT_EQ(TransferLogFolder(), "/var/tmp/c/sovrek/logs");
    // A relative or empty cache folder does not count; the home folder's one is used.
    setenv("XDG_CACHE_HOME", "relative", 1);
    EXPECT_EQ(TransferLogFolder(), "/home/ann/.cache/sovrek/logs");
    unsetenv("XDG_CACHE_HOME");
    EXPECT_EQ(TransferLogFolder(), "/home/ann/.cache/sovrek/logs");
    unsetenv("HOME");
    EXPECT_EQ(TransferLogFolder(), "");
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
}

// Only regular files named eight digits, a dash, six digits, a dash, a word and .log are listed.
// The .txt files, the seven-digit name and the folder are not.
TEST(TransferLogsTest, OnlyLogsCountOldestFirst) {
    TempDir dir;
    Touch(dir.dir() / "20261213-105501-download.log", 50);
    Touch(dir.dir() / "20261212-090000-connect.log", 10); // older by its name
    // Within one second the one written to last is the newer, whatever the name says.
    Touch(dir.dir() / "20261213-105501-connect.log", 40);
    Touch(dir.dir() / "20261213-105501-connect-2.log", 30);
    Touch(dir.dir() / "20261213-105501-upload@ttyUSB0-2.log", 20);
    Touch(dir.dir() / "notes.txt");
    Touch(dir.dir() / "20261213-105501-download.txt");
    Touch(dir.dir() / "2026121-105501-x.log");
    fs::create_directory(dir.dir() / "20261214-000000-folder.log");
    // Order goes by the name's time first, so the connect log touched 10 s ago still comes first.
    // The four logs of one second follow their modification times, 50, 40, 30 and 20 s ago.
    EXPECT_EQ(
        Names(TransferLogs(dir.dir().string())),
        (std::vector<std::string>{"20261212-090000-connect.log", "20261213-105501-download.log",
                                  "20261213-105501-connect.log", "20261213-105501-connect-2.log",
                                  "20261213-105501-upload@ttyUSB0-2.log"}));
    EXPECT_EQ(fs::path(LastTransferLog(dir.dir().string())).filename(),
              "20261213-105501-upload@ttyUSB0-2.log");
    // A missing folder gives an empty path and an empty list, not an error.
    EXPECT_EQ(LastTransferLog(dir.path("missing")), "");
    EXPECT_TRUE(TransferLogs(dir.path("missing")).empty());
}

TEST(TransferLogsTest, PruningKeepsTheNewestAndLeavesOtherFiles) {
    TempDir dir;
    for (int i = 0; i < 25; ++i)
        Touch(dir.dir() / Format("20261213-1000%02d-upload.log", i));
    Touch(dir.dir() / "readme.txt");
    // Keeping 20 of 25 logs removes the five oldest, seconds 00 to 04, and leaves the text file
    // alone.
    PruneTransferLogs(dir.dir().string(), 20);
    const std::vector<std::string> left = Names(TransferLogs(dir.dir().string()));
    ASSERT_EQ(left.size(), 20u);
    EXPECT_EQ(left.front(), "20261213-100005-upload.log");
    EXPECT_EQ(left.back(), "20261213-100024-upload.log");
    EXPECT_TRUE(fs::exists(dir.dir() / "readme.txt"));
    PruneTransferLogs(dir.dir().string(), 20); // nothing more to delete
    EXPECT_EQ(TransferLogs(dir.dir().string()).size(), 20u);
}

// Jobs on other ports (a batch's, the bench's) keep their own logs: the newest-20 rule counts
// the logs of one port, as their heads name it.
TEST(TransferLogsTest, PruningCountsTheLogsOfOnePort) {
    TempDir dir;
    const auto log = [&](int second, const std::string& port) {
        const fs::path path = dir.dir() / Format("20261213-1000%02d-upload.log", second);
        std::ofstream(path) << "Sovrek transfer log\nTime:      x\nPort:      " << port << "\n";
    };
    for (int i = 0; i < 25; ++i)
        log(i, "/dev/ttyUSB0");
    for (int i = 30; i < 35; ++i)
        log(i, "/dev/ttyUSB1");
    EXPECT_EQ(TransferLogPort((dir.dir() / "20261213-100030-upload.log").string()), "/dev/ttyUSB1");
    // Only ttyUSB1's 5 logs count, fewer than 20, so nothing is deleted.
    PruneTransferLogs(dir.dir().string(), 20, "/dev/ttyUSB1");
    EXPECT_EQ(TransferLogs(dir.dir().string()).size(), 30u);
    // Keeping 3 of ttyUSB1's 5 removes seconds 30 and 31, so 28 logs remain.
    PruneTransferLogs(dir.dir().string(), 3, "/dev/ttyUSB1");
    // Keeping 20 of ttyUSB0's 25 would remove seconds 00 to 04. Second 00 is spared and kept on
    // top of the 20, so only 01 to 04 go: 28 - 4 = 24.
    PruneTransferLogs(dir.dir().string(), 20, "/dev/ttyUSB0",
                      (dir.dir() / "20261213-100000-upload.log").string());
    const std::vector<std::string> left = Names(TransferLogs(dir.dir().string()));
    ASSERT_EQ(left.size(), 24u);
    EXPECT_EQ(left[0], "20261213-100000-upload.log"); // spared
    EXPECT_EQ(left[1], "20261213-100005-upload.log");
    EXPECT_EQ(left[21], "20261213-100032-upload.log");
}

TEST(TransferLogTest, HeadLinesAndTail) {
    TempDir dir;
    const std::string folder = dir.path("cache/sovrek/logs");
    CTransferLog log;
    // Open makes the missing folders and the file, whose name carries the operation word and the
    // port.
    ASSERT_TRUE(log.Open(folder, "download", "Download User Database", "/dev/ttyUSB0"));
    EXPECT_TRUE(log.IsOpen());
    EXPECT_EQ(fs::path(log.Path()).parent_path(), fs::path(folder));
    EXPECT_TRUE(std::regex_match(fs::path(log.Path()).filename().string(),
                                 std::regex(R"(\d{8}-\d{6}-download@ttyUSB0\.log)")));
    // The box's data: for the user alone.
    EXPECT_EQ(fs::status(log.Path()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The folders Open made below cache are owner-only as well as the file.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(dir.path("cache/sovrek")).permissions() & fs::perms::all,
              fs::perms::owner_all);
    log.Line("COM1 Write.");
    // The text is written as it stands, so the percent sign is not read as a format.
    log.Line("a line with a % sign");
    log.Close("failure: The UDB Data transfer error!");
    EXPECT_FALSE(log.IsOpen());
    // After Close, Line and a second Close write nothing, which keeps the file at 10 lines.
    log.Line("after the end");
    log.Close("twice");

    const std::vector<std::string> lines = Lines(ReadText(log.Path()));
    // Ten lines: four head lines and a blank, the two lines stamped to the millisecond, a blank,
    // the result, and the end time with the elapsed seconds to one decimal.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0], "Sovrek transfer log");
    EXPECT_TRUE(
        std::regex_match(lines[1], std::regex(R"(Time:      \d{4}-\d\d-\d\d \d\d:\d\d:\d\d)")));
    EXPECT_EQ(lines[2], "Port:      /dev/ttyUSB0");
    EXPECT_EQ(lines[3], "Operation: Download User Database (download)");
    EXPECT_EQ(lines[4], "");
    EXPECT_TRUE(std::regex_match(lines[5], std::regex(R"(\d\d:\d\d:\d\d\.\d{3} COM1 Write\.)")));
    EXPECT_TRUE(
        std::regex_match(lines[6], std::regex(R"(\d\d:\d\d:\d\d\.\d{3} a line with a % sign)")));
    EXPECT_EQ(lines[7], "");
    EXPECT_EQ(lines[8], "Result:    failure: The UDB Data transfer error!");
    EXPECT_TRUE(std::regex_match(
        lines[9], std::regex(R"(Ended:     \d{4}-\d\d-\d\d \d\d:\d\d:\d\d \(\d+\.\d s\))")));
}

TEST(TransferLogTest, TwoLogsOfOneSecondGetNamesOfTheirOwn) {
    TempDir dir;
    CTransferLog a, b, c;
    ASSERT_TRUE(a.Open(dir.path("logs"), "connect", "Connecting STB", "/dev/ttyS0"));
    ASSERT_TRUE(b.Open(dir.path("logs"), "connect", "Connecting STB", "/dev/ttyS0"));
    ASSERT_TRUE(c.Open(dir.path("logs"), "connect", "Connecting STB", "/dev/ttyS0"));
    // The first log's path without .log; a second log opened in the same second gets -2 added to
    // it.
    const std::string stem = a.Path().substr(0, a.Path().size() - 4);
    // The clock may pass a second between two of the three.
    if (b.Path().compare(0, stem.size(), stem) == 0) {
        EXPECT_EQ(b.Path(), stem + "-2.log");
    }
    EXPECT_NE(a.Path(), b.Path());
    EXPECT_NE(b.Path(), c.Path());
    EXPECT_NE(a.Path(), c.Path());
}

TEST(TransferLogTest, AFolderThatCannotBeMadeGivesNoLogAndSaysSoOnce) {
    TempDir dir;
    Touch(dir.dir() / "file");
    std::vector<std::string> said;
    CTransferLog log;
    // A plain file where a folder must go makes Open fail, and the callback hears why.
    EXPECT_FALSE(log.Open(dir.path("file/logs"), "connect", "Connecting STB", "/dev/ttyS0",
                          [&](const std::string& text) { said.push_back(text); }));
    // With no file, Path is empty and Line and Close do nothing; the problem is said once, not
    // again on Close.
    EXPECT_EQ(log.Path(), "");
    log.Line("goes nowhere");
    log.Close("success");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "No transfer log is written: the folder '" + dir.path("file/logs") +
                           "' cannot be made: Not a directory.");
    EXPECT_EQ(log.Problem(), said[0]);
    CTransferLog none;
    // An empty folder, which TransferLogFolder gives when there is no HOME, is refused with a
    // reason of its own.
    EXPECT_FALSE(none.Open("", "connect", "Connecting STB", "/dev/ttyS0"));
    EXPECT_NE(none.Problem().find("there is no cache folder"), std::string::npos);
}

// A disk that fills up in the middle of a transfer: said once, the transfer goes on.
TEST(TransferLogTest, ALogThatCannotBeWrittenOnIsSaidOnce) {
    TempDir dir;
    std::vector<std::string> said;
    CTransferLog log;
    ASSERT_TRUE(log.Open(dir.path("logs"), "upload", "Upload User Database", "/dev/ttyS0",
                         [&](const std::string& text) { said.push_back(text); }));
    // A file size limit stands in for the full disk (the signal it sends is ignored here).
    struct rlimit old {};
    // The limit makes writes past 4096 bytes fail with EFBIG. SIGXFSZ is ignored because its
    // default action would end the process.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // 200 timestamped lines of this length go well past 4096 bytes.
    for (int i = 0; i < 200; ++i)
        log.Line(Format("line %d of a long trace that fills the disk", i));
    log.Close("success");
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "The transfer log '" + log.Path() +
                           "' cannot be written: File too large; what follows is missing from it.");
}

TEST(TransferLogTest, LinesOfSeveralThreadsArriveWhole) {
    TempDir dir;
    CTransferLog log;
    ASSERT_TRUE(log.Open(dir.path("logs"), "upload", "Upload User Database", "/dev/ttyS0"));
    std::vector<std::thread> threads;
    // Four threads write 200 lines each into one log at the same time.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 200; ++i)
                log.Line(Format("thread %d line %d of a trace", t, i));
        });
    for (std::thread& th : threads)
        th.join();
    log.Close("success");
    const std::regex line(R"(\d\d:\d\d:\d\d\.\d{3} thread \d line \d+ of a trace)");
    int traced = 0;
    for (const std::string& l : Lines(ReadText(log.Path())))
        traced += std::regex_match(l, line) ? 1 : 0;
    // All 800 lines match the whole-line pattern, so no line was cut or mixed with another.
    EXPECT_EQ(traced, 800);
}

// A job's transfers (a write's connect, backup, write and read-back) share one log; a run
// outside any job has its own.
TEST(TransferJobTest, TheRunsOfAJobWriteOneLog) {
    TempDir dir;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const std::string kept = cache ? cache : "";
    // The job's log is expected under this cache folder, in sovrek/logs.
    setenv("XDG_CACHE_HOME", dir.path("cache").c_str(), 1);
    const std::string folder = dir.path("cache/sovrek/logs");
    std::string path;
    {
        // While the scope lives, CurrentTransferJob returns its job, and each CRunLog opened
        // writes into that job's log.
        CTransferJobScope job("download", "sovrek-cli download");
        EXPECT_EQ(CurrentTransferJob().get(), &job.Job());
        const struct {
            const char* word;
            const char* title;
            const char* result;
        } steps[] = {{"connect", "Connecting STB", "success"},
                     {"upload", "Upload User Database", "success: read"},
                     {"download", "Download User Database", "success: written"}};
        for (const auto& step : steps) {
            CRunLog run;
            // Inside a job, Open and Close add === lines naming the step, its port and its result
            // to the shared log rather than making a file each.
            run.Open(step.word, step.title, "/dev/ttyUSB3");
            run.Line(std::string("inside ") + step.word);
            EXPECT_TRUE(run.IsOpen());
            run.Close(step.result);
            EXPECT_FALSE(run.IsOpen());
            path = run.Path();
        }
        // The job's own result, not the last step's, becomes the Result line.
        job.Job().End(false, "failure: exit status 1");
    }
    // Leaving the scope clears the current job.
    EXPECT_EQ(CurrentTransferJob(), nullptr);
    // The folder holds one log only, and the last run's Path is that log.
    ASSERT_EQ(TransferLogs(folder), std::vector<std::string>{path});
    EXPECT_TRUE(std::regex_match(fs::path(path).filename().string(),
                                 std::regex(R"(\d{8}-\d{6}-download@ttyUSB3\.log)")));
    std::vector<std::string> lines = Lines(ReadText(path));
    // 17 lines: five head lines, nine step lines, a blank, Result and Ended.
    ASSERT_EQ(lines.size(), 17u) << ReadText(path);
    EXPECT_EQ(lines[2], "Port:      /dev/ttyUSB3");
    EXPECT_EQ(lines[3], "Operation: sovrek-cli download (download)");
    for (std::string& line : lines)
        line = std::regex_replace(line, std::regex(R"(^\d\d:\d\d:\d\d\.\d{3} )"), "");
    EXPECT_EQ(
        std::vector<std::string>(lines.begin() + 5, lines.begin() + 14),
        (std::vector<std::string>{
            "=== Connecting STB on /dev/ttyUSB3", "inside connect", "=== Connecting STB: success",
            "=== Upload User Database on /dev/ttyUSB3", "inside upload",
            "=== Upload User Database: success: read", "=== Download User Database on /dev/ttyUSB3",
            "inside download", "=== Download User Database: success: written"}));
    // The steps all succeeded, the job did not (a refusal, a read-back that differs).
    EXPECT_EQ(lines[15], "Result:    failure: exit status 1");

    // Without a job a run writes a log of its own, with no step lines.
    CRunLog alone;
    alone.Open("connect", "Connecting STB", "/dev/ttyUSB3");
    alone.Close("success");
    EXPECT_NE(alone.Path(), path);
    const std::string text = ReadText(alone.Path());
    EXPECT_EQ(text.find("==="), std::string::npos) << text;
    EXPECT_NE(text.find("\nOperation: Connecting STB (connect)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nResult:    success\n"), std::string::npos) << text;
    setenv("XDG_CACHE_HOME", kept.c_str(), 1);
}

// The window says a log problem in the job's first result box: once.
TEST(TransferJobTest, ALogProblemIsTakenOnce) {
    TempDir dir;
    Touch(dir.dir() / "file");
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const std::string kept = cache ? cache : "";
    // XDG_CACHE_HOME names a plain file, so the logs folder below it cannot be made.
    setenv("XDG_CACHE_HOME", dir.path("file").c_str(), 1);
    {
        CTransferJobScope job("download", "Download UDB Data");
        for (int i = 0; i < 2; ++i) {
            CRunLog run;
            // Each run fails to open, but the job keeps a single copy of the problem.
            EXPECT_FALSE(run.Open("connect", "Connecting STB", "/dev/ttyS0"));
            run.Close("success");
        }
        // The first take returns the kept message and clears it, so the second returns nothing.
        EXPECT_EQ(TakeTransferLogProblem(), "No transfer log is written: the folder '" +
                                                dir.path("file/sovrek/logs") +
                                                "' cannot be made: Not a directory.");
        EXPECT_EQ(TakeTransferLogProblem(), "");
    }
    // A terminal is told at once, once.
    std::vector<std::string> said;
    {
        // With a callback the problem goes to it as it arises, once over three runs, and nothing
        // is kept to take.
        CTransferJobScope job("download", "sovrek-cli download",
                              [&](const std::string& text) { said.push_back(text); });
        for (int i = 0; i < 3; ++i) {
            CRunLog run;
            run.Open("connect", "Connecting STB", "/dev/ttyS0");
            run.Close("success");
        }
        EXPECT_EQ(TakeTransferLogProblem(), "");
    }
    EXPECT_EQ(said.size(), 1u);
    setenv("XDG_CACHE_HOME", kept.c_str(), 1);
}

// The trace keeps going to its sink; a tap gets the lines of its own thread besides.
TEST(TraceTapTest, ATapGetsTheLinesOfItsThreadBesidesTheSink) {
    std::mutex mutex;
    std::vector<std::string> sink, tapped, inner;
    // The sink is also called from another thread, so it locks.
    SetTraceSink([&](std::string_view l) {
        std::lock_guard<std::mutex> lock(mutex);
        sink.emplace_back(l);
    });
    {
        // A tap gets the lines traced on the thread that made it for as long as it lives, while
        // the sink still gets them; lines arrive without their newline.
        CTraceTap tap([&](std::string_view l) { tapped.emplace_back(l); });
        EXPECT_TRUE(TraceEnabled());
        Trace("one %d\n", 1);
        // A line traced on another thread reaches the sink but not this tap.
        std::thread other([] { Trace("from another thread\n"); });
        other.join();
        {
            // A nested tap takes this thread's lines from the outer tap until it ends.
            CTraceTap nested([&](std::string_view l) { inner.emplace_back(l); });
            Trace("two\n");
        }
        {
            CTraceTap empty(nullptr); // leaves the outer tap in place
            Trace("three\n");
        }
    }
    // Once the taps have ended, only the sink gets lines.
    Trace("four\n");
    SetTraceSink(nullptr);
    EXPECT_EQ(sink,
              (std::vector<std::string>{"one 1", "from another thread", "two", "three", "four"}));
    EXPECT_EQ(tapped, (std::vector<std::string>{"one 1", "three"}));
    EXPECT_EQ(inner, (std::vector<std::string>{"two"}));

    // Without a sink the tap alone receives the lines.
    EXPECT_FALSE(TraceEnabled());
    std::vector<std::string> alone;
    {
        CTraceTap tap([&](std::string_view l) { alone.emplace_back(l); });
        Trace("only the tap\n");
    }
    EXPECT_EQ(alone, std::vector<std::string>{"only the tap"});
}
