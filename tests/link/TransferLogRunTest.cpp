/*
 * Runs link operations against the simulated box and reads back the transfer logs they leave, in a
 * cache folder the fixture points XDG_CACHE_HOME at. The logs are checked for their head lines
 * (port and operation), timestamped trace lines, and the closing Result and Ended lines. The cases
 * cover success, failure, a port that cannot be opened and an outside cancel. Other cases cover a
 * CLinkRun opened, executed on a worker and then closed, the pruning of a port's older logs, and
 * one shared log for the runs inside a CTransferJobScope.
 */
#include "common/Format.h"
#include "common/Trace.h"
#include "common/TransferLog.h"
#include "db/DatabaseImage.h"
#include "link/LinkRun.h"

#include "LinkRunRecorder.h"
#include "SimProcess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Every run writes its log into a cache folder of the test's own.
class TransferLogRunTest : public DatabaseTest {
  protected:
    // The base fixture's set-up runs first. The earlier XDG_CACHE_HOME is kept, or an empty string
    // if it was unset, so TearDown can put the variable back.
    void SetUp() override {
        DatabaseTest::SetUp();
        const char* cache = std::getenv("XDG_CACHE_HOME");
        m_OldCache = cache ? cache : "";
        // The third argument 1 overwrites any value already set, so every log of the test lands in
        // m_Cache.
        setenv("XDG_CACHE_HOME", m_Cache.dir().c_str(), 1);
    }
    void TearDown() override {
        setenv("XDG_CACHE_HOME", m_OldCache.c_str(), 1);
        DatabaseTest::TearDown();
    }

    // Logs live in sovrek/logs under the cache folder; Logs returns whatever TransferLogs finds
    // there.
    std::string Folder() const { return m_Cache.path("sovrek/logs"); }
    std::vector<std::string> Logs() const { return TransferLogs(Folder()); }
    // The one log the test's runs left.
    std::string OnlyLog() const {
        // Counts a wrong number of logs as a failed expectation but still returns the last one's
        // text, or an empty string when there is none.
        const std::vector<std::string> logs = Logs();
        EXPECT_EQ(logs.size(), 1u);
        return logs.empty() ? std::string() : ReadText(logs.back());
    }

  private:
    TempDir m_Cache;
    std::string m_OldCache;
};

// regex_search matches anywhere in the text. The patterns below anchor on a leading \n to pin a
// match to the start of a line.
bool Has(const std::string& text, const std::string& pattern) {
    return std::regex_search(text, std::regex(pattern));
}

TEST_F(TransferLogRunTest, AConnectLeavesItsHeadTraceAndResult) {
    SimProcess box;
    // The trace goes to its sink as before; the log gets the lines besides.
    std::mutex mutex;
    std::string sink;
    // The sink can be called from the run's own thread, so the buffer is guarded by the mutex. The
    // sink is removed before the lambda's captures go out of scope.
    SetTraceSink([&](std::string_view line) {
        std::lock_guard<std::mutex> lock(mutex);
        sink.append(line).append("\n");
    });
    LinkRunRecorder rec;
    const LinkRunResult r = rec.Run(LINK_CONNECT, box.devicePath(), 4);
    SetTraceSink(nullptr);
    ASSERT_TRUE(r.success);

    const std::vector<std::string> logs = Logs();
    ASSERT_EQ(logs.size(), 1u);
    // The log's file name is an eight-digit date, a six-digit time, the operation, and a port name
    // of the form pts_ followed by a number.
    EXPECT_TRUE(std::regex_match(fs::path(logs[0]).filename().string(),
                                 std::regex(R"(\d{8}-\d{6}-connect@pts_\d+\.log)")))
        << logs[0];
    const std::string log = ReadText(logs[0]);
    EXPECT_EQ(log.rfind("Sovrek transfer log\n", 0), 0u) << log;
    EXPECT_NE(log.find("\nPort:      " + box.devicePath() + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\nOperation: Connecting STB (connect)\n"), std::string::npos) << log;
    EXPECT_TRUE(Has(log, R"(\n\d\d:\d\d:\d\d\.\d{3} COM1 Write\.\n)")) << log;
    EXPECT_TRUE(Has(log, R"(\n\d\d:\d\d:\d\d\.\d{3} COM1 write: all \d+ bytes written\.\n)"))
        << log;
    EXPECT_TRUE(Has(log, R"(\n\d\d:\d\d:\d\d\.\d{3} COM1 Read\.\n)")) << log;
    // The trailing $ requires the Ended line to be the very last line of the log.
    EXPECT_TRUE(Has(log, R"(\nResult:    success\nEnded:     [^\n]+\n$)")) << log;
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_NE(sink.find("COM1 Write.\n"), std::string::npos);
    }
}

TEST_F(TransferLogRunTest, AFailedTransferEndsWithTheFailureText) {
    SimProcess box({"--fault", "silence"});
    LinkRunRecorder rec;
    // The silent box never answers, so the log shows the read the connect waited in and the
    // failure text as its result.
    EXPECT_FALSE(rec.Run(LINK_CONNECT, box.devicePath(), 50).success);
    const std::string log = OnlyLog();
    EXPECT_TRUE(Has(log, R"(COM1 Read\.\n)")) << log;
    EXPECT_TRUE(Has(log, R"(\nResult:    failure: Error! Connect with the SetTopBox\.\n)")) << log;
}

TEST_F(TransferLogRunTest, APortThatCannotBeOpenedIsLoggedWithItsError) {
    LinkRunRecorder rec;
    // The run must fail before opening the port, and the log still records the operation, the
    // system error with the path, and a line saying the device does not exist.
    EXPECT_FALSE(rec.Run(LINK_UPLOAD_UDB, "/dev/sovrek-no-such-port", 10).opened);
    const std::string log = OnlyLog();
    EXPECT_NE(log.find("\nOperation: Upload User Database (upload)\n"), std::string::npos) << log;
    EXPECT_TRUE(Has(log, R"(\d{3} No such file or directory \(/dev/sovrek-no-such-port\)\.\n)"))
        << log;
    EXPECT_NE(log.find("\n/dev/sovrek-no-such-port does not exist."), std::string::npos) << log;
    EXPECT_TRUE(Has(log, R"(\nResult:    the port could not be opened\n)")) << log;
}

TEST_F(TransferLogRunTest, ACancelFromOutsideIsLoggedAsCancelled) {
    SimProcess box({"--fault", "silence"});
    CStopFlag stop;
    // The cancel comes after 200 ms from another thread, while the connect waits on the silent
    // box.
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stop.Set();
    });
    LinkRunRecorder rec;
    EXPECT_FALSE(rec.Run(LINK_CONNECT, box.devicePath(), 1, &stop).success);
    canceller.join();
    EXPECT_TRUE(Has(OnlyLog(), R"(\nResult:    cancelled\n)"));
}

// As the progress dialog runs it: opened here, the procedure on a worker that also claims
// the result. The worker's lines reach the log, the tail comes with Close.
TEST_F(TransferLogRunTest, TheWorkersLinesReachTheLogAndCloseEndsIt) {
    SimProcess box;
    CStopFlag stop;
    CLinkRun run(stop);
    LinkRunOptions o;
    o.operation = LINK_UPLOAD_UDB;
    o.port.device = box.devicePath();
    o.timing = LinkTiming{}.Scaled(10);
    DatabaseImages images;
    o.database = &images;
    // The result callback hands the outcome to the run with Claim. The log's Result line carries
    // the success text once Close is called.
    o.reports.result = [&run](bool success) { run.Claim(success); };
    ASSERT_TRUE(run.Open(o));
    const std::string path = run.LogPath();
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(Folder()));
    std::thread worker([&run] { run.Execute(); });
    worker.join();
    EXPECT_FALSE(Has(ReadText(path), "Result:")); // not before the run is closed
    // Close writes the log's tail. Before it, the file has the worker's trace lines but no Result
    // line.
    run.Close();
    const std::string log = ReadText(path);
    EXPECT_TRUE(Has(log, R"(\d{3} COM1 Read\.\n)")) << log;
    EXPECT_TRUE(Has(log, R"(\nResult:    success: The UDB Data transfer successfully!\n)")) << log;
}

TEST_F(TransferLogRunTest, ARunKeepsTheNewestTwentyLogsOfItsPort) {
    SimProcess box;
    // Twenty-five logs of this port dated in 2000 and twenty-five of another port dated in 2099.
    // Only the first group competes with the new run's log.
    fs::create_directories(Folder());
    // Older logs of this port, and newer ones of another port that do not count.
    for (int i = 0; i < 25; ++i)
        std::ofstream(Folder() + Format("/20000101-0000%02d-connect.log", i))
            << "Sovrek transfer log\nTime:      x\nPort:      " << box.devicePath() << "\n";
    for (int i = 0; i < 25; ++i)
        std::ofstream(Folder() + Format("/20990101-0000%02d-connect.log", i))
            << "Sovrek transfer log\nTime:      x\nPort:      /dev/ttyUSB9\n";
    LinkRunRecorder rec;
    ASSERT_TRUE(rec.Run(LINK_CONNECT, box.devicePath(), 4).success);
    std::vector<std::string> mine = Logs();
    std::erase_if(mine,
                  [&](const std::string& log) { return TransferLogPort(log) != box.devicePath(); });
    // This port then has 25 old logs plus the new one. Keeping TRANSFER_LOGS_KEPT removes the
    // oldest, so files 000000 to 000005 go and 000006 is the first left.
    ASSERT_EQ(mine.size(), TRANSFER_LOGS_KEPT);
    EXPECT_EQ(fs::path(mine.front()).filename(), "20000101-000006-connect.log");
    EXPECT_EQ(ReadText(mine.back()).rfind("Sovrek transfer log\n", 0), 0u);
    // The other port's 25 logs are all untouched, even though they sort as newer.
    EXPECT_EQ(Logs().size(), TRANSFER_LOGS_KEPT + 25);
}

// A command's transfers (its connect, then the upload) write one log, each step in it.
TEST_F(TransferLogRunTest, TheRunsOfAJobShareItsLog) {
    SimProcess box;
    {
        // While the scope lives, both runs write into the job's log instead of opening their own;
        // the log is finished when the scope ends.
        CTransferJobScope job("upload", "sovrek-cli upload");
        LinkRunRecorder rec;
        ASSERT_TRUE(rec.Run(LINK_CONNECT, box.devicePath(), 4).success);
        LinkRunRecorder second;
        const LinkRunResult r = second.Run(LINK_UPLOAD_UDB, box.devicePath(), 10);
        ASSERT_TRUE(r.success);
        // The second run reports the job's log path as its own.
        EXPECT_EQ(r.logPath, job.Job().LogPath());
    }
    const std::string log = OnlyLog();
    EXPECT_NE(log.find("\nOperation: sovrek-cli upload (upload)\n"), std::string::npos) << log;
    // The steps in their order, each between its line and its result, the job's result last.
    size_t at = 0;
    // Each part is searched from where the previous one was found, so the parts must appear in
    // this order. The job's Result line must come after both step results.
    for (const std::string& part :
         {" === Connecting STB on " + box.devicePath() + "\n", std::string(" COM1 Read.\n"),
          std::string(" === Connecting STB: success\n"),
          " === Upload User Database on " + box.devicePath() + "\n", std::string(" COM1 Read.\n"),
          std::string(" === Upload User Database: success: The UDB Data transfer successfully!\n"),
          std::string("\nResult:    success: The UDB Data transfer successfully!\n")}) {
        at = log.find(part, at);
        ASSERT_NE(at, std::string::npos) << part << log;
    }
}

} // namespace
