// A stop ends every wait of a transfer at once: the reads that wait for the box and the pauses
// of the procedures wake on the stop flag. Each case stretches the wait it stops in to an hour
// (the port time-out or the pause), lets the simulated box say that the wait has begun, stops,
// and expects the run to have ended long before any of its time-outs could have: a wait that
// ignored the stop would hold the run for the hour. The box is then asked what reached it.

#include "MemoryDatabase.h"
#include "SimProcess.h"
#include "TestSupport.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "link/LinkRun.h"
#include "link/TransferBuffers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <ostream>
#include <thread>

namespace {

constexpr int kHour = 3600 * 1000;

struct StopCase {
    const char* name;
    std::vector<std::string> box; // stb-sim's options (a fault that makes the wait)
    int operation;
    const char* event;                     // the box's log line after which the PC waits
    std::function<void(LinkTiming&)> wait; // stretches the wait to an hour
    bool dataSent;                         // the stop comes after the write began
    const char* stored;                    // what the box stores on a complete write
};

// The case's name in test listings.
void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

void LongReads(LinkTiming& t) {
    t.ioTimeoutMs = kHour;
    t.connectIoTimeoutMs = kHour;
}

const StopCase kCases[] = {
    {"ConnectReply", {"--fault", "silence"}, LINK_CONNECT, "recv P", LongReads, false, nullptr},
    {"UploadSizes", {"--fault", "silence"}, LINK_UPLOAD_UDB, "recv V", LongReads, false, nullptr},
    // A box that stops sending in the middle of a table.
    {"UploadBlock",
     {"--fault", "short-block:0"},
     LINK_UPLOAD_UDB,
     "fault short-block",
     LongReads,
     false,
     nullptr},
    {"DownloadReady",
     {"--fault", "silence"},
     LINK_DOWNLOAD_UDB,
     "recv W",
     LongReads,
     false,
     "downloaded.UDB"},
    {"DownloadTablePause",
     {},
     LINK_DOWNLOAD_UDB,
     "recv table 0 blocks",
     [](LinkTiming& t) { t.tablePauseMs = kHour; },
     true,
     "downloaded.UDB"},
    {"MainCrcPause",
     {},
     LINK_MAIN_VIA_MAIN,
     "send q S",
     [](LinkTiming& t) { t.mainCrcPauseMs = kHour; },
     false,
     "main-image.bin"},
    {"MainStored",
     {"--fault", "no-stored:S"},
     LINK_MAIN_VIA_MAIN,
     "fault no-stored",
     LongReads,
     true,
     nullptr},
    {"BootStart",
     {"--boot", "--fault", "boot-silent"},
     LINK_MAIN_VIA_BOOT,
     "boot-silent",
     LongReads,
     false,
     "main-image.bin"},
    {"BootFlashWait",
     {"--boot", "--fault", "boot-no-flash"},
     LINK_MAIN_VIA_BOOT,
     "boot recv sum",
     LongReads,
     true,
     nullptr},
    {"CasKeyReady",
     {"--fault", "no-ready:U"},
     LINK_CAS_KEY,
     "fault no-ready",
     LongReads,
     false,
     "softcam.key"},
    {"NeotionStored",
     {"--fault", "no-stored:^"},
     LINK_NEOTION,
     "fault no-stored",
     LongReads,
     true,
     nullptr},
    {"BackgroundReady",
     {"--fault", "no-ready:_"},
     LINK_BACKGROUND,
     "fault no-ready",
     LongReads,
     false,
     "background.mpg"},
};

class StopWaitTest : public DatabaseTest, public ::testing::WithParamInterface<StopCase> {
  protected:
    void TearDown() override {
        ReleaseTransferBuffers();
        g_MpegLength = 0;
        DatabaseTest::TearDown();
    }
};

TEST_P(StopWaitTest, AStopEndsTheWaitAtOnce) {
    const StopCase& c = GetParam();
    TempDir tmp;
    std::vector<std::string> args = c.box;
    if (c.operation == LINK_UPLOAD_UDB) {
        ASSERT_TRUE(WriteSampleUdb(tmp.path("box.UDB"), SAMPLE_SMALL));
        args.insert(args.end(), {"--udb", tmp.path("box.UDB")});
    }
    SimProcess box(args);
    ASSERT_TRUE(box.started());

    MakeSampleDatabase(SAMPLE_SMALL);
    std::vector<uint8_t> image(64 * 1024);
    FillPattern(image.data(), image.size(), 7);
    uint32_t size = 4096;
    TakeCasKey("softcam.key", std::vector<uint8_t>(size, 0x5A));
    g_NeotionBuffer.assign(size, 0x4E);
    g_MpegLength = size;

    LinkRunOptions o;
    o.operation = c.operation;
    o.port.device = box.devicePath();
    o.timing = LinkTiming{}.Scaled(10);
    c.wait(o.timing);
    o.size = &size;
    o.mainImage = [&image](std::vector<uint8_t>& bytes, std::string&) {
        bytes = image;
        return true;
    };

    CStopFlag stop;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    LinkRunResult r;
    std::thread worker([&] {
        const LinkRunResult result = RunWithMemoryDatabase(o, stop);
        std::lock_guard<std::mutex> lock(mutex);
        r = result;
        done = true;
        ended.notify_all();
    });
    const bool began = box.waitForLog(c.event, std::chrono::seconds(30));
    stop.Set();
    bool endedInTime = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Far below the hour the wait would otherwise last; not a measure of speed (the
        // benchmark measures that).
        endedInTime = ended.wait_for(lock, std::chrono::seconds(60), [&] { return done; });
    }
    if (!endedInTime)
        box.stop(SIGKILL); // the line goes, so that the worker can end and the test report
    worker.join();
    ASSERT_TRUE(began) << box.readLog();
    ASSERT_TRUE(endedInTime) << "the run waited on after the stop\n" << box.readLog();
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.reported);
    EXPECT_EQ(r.dataSent, c.dataSent);
    if (c.stored) {
        EXPECT_FALSE(std::filesystem::exists(box.outDir() + "/" + c.stored)) << box.readLog();
    }
    if (!c.dataSent && IsWriteOperation(c.operation)) {
        EXPECT_EQ(box.readLog().find(" blocks "), std::string::npos) << box.readLog();
    }
}

INSTANTIATE_TEST_SUITE_P(Waits, StopWaitTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
