/*
 * Checks the whole-transfer figures: done, total, percent, measured rate and seconds left. The
 * checks cover how CTransferEstimate derives them from a controllable clock, how
 * TransferFiguresText and TransferRateText put them into words, and how LinkContext adds the
 * images of a transfer into one whole. A LinkContext reports through reports.overall after
 * StartTransfer, StartImage and BlockDone. A full run against the simulated box must announce its
 * total at once, never go back, and end at the full size with 100%.
 */
#include "link/TransferEstimate.h"
#include "MemoryDatabase.h"

#include "HexImage.h"
#include "SimProcess.h"
#include "TestSupport.h"
#include "db/DatabaseImage.h"
#include "db/SampleDatabase.h"
#include "link/LinkContext.h"
#include "link/LinkRun.h"
#include "prep/HexScanner.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

namespace {

using std::chrono::milliseconds;
using TimePoint = std::chrono::steady_clock::time_point;

// A clock that stands still until the test moves it.
struct FakeClock {
    // Starts at the clock's epoch; tests set or advance it before each update, so every elapsed
    // time in the cases is exact.
    TimePoint now{};
    // The returned function reads now through this, so it must not outlive the FakeClock it was
    // bound to.
    CTransferEstimate::Clock Bind() {
        return [this] { return now; };
    }
};

// One update of the estimate: the clock is set to atMs milliseconds after the epoch, then done
// bytes are reported.
struct Step {
    int atMs;
    uint64_t done;
};

// The expected fields are those of the figures after the last step. secondsLeft is -1 whenever no
// time left is shown.
struct EstimateCase {
    const char* name;
    uint64_t total;
    std::vector<Step> steps;
    // What the last step gives.
    int percent;
    bool measured;
    double bytesPerSecond;
    int secondsLeft;
};

class TransferEstimateCase : public ::testing::TestWithParam<EstimateCase> {};

TEST_P(TransferEstimateCase, RateAndTimeLeft) {
    const EstimateCase& c = GetParam();
    FakeClock clock;
    CTransferEstimate estimate(clock.Bind());
    estimate.Start(c.total);
    TransferFigures f;
    for (const Step& s : c.steps) {
        // Each step sets the clock absolutely rather than adding to it, so atMs values are times
        // since the start.
        clock.now = TimePoint{} + milliseconds(s.atMs);
        f = estimate.Update(s.done);
    }
    EXPECT_EQ(f.done, c.steps.back().done);
    EXPECT_EQ(f.total, c.total);
    EXPECT_EQ(f.percent, c.percent);
    EXPECT_EQ(f.measured, c.measured);
    EXPECT_DOUBLE_EQ(f.bytesPerSecond, c.bytesPerSecond);
    EXPECT_EQ(f.secondsLeft, c.secondsLeft);
}

const EstimateCase kEstimateCases[] = {
    {"not measured within the first second", 10000, {{0, 0}, {500, 1000}}, 10, false, 0, -1},
    {"steady", 10000, {{0, 0}, {1000, 1000}, {2000, 2000}}, 20, true, 1000, 8},
    {"the time left is rounded up", 10000, {{0, 0}, {1000, 1000}, {2000, 3500}}, 35, true, 2500, 3},
    // A slow start (handshakes) older than the window no longer counts: 6000 bytes in the last
    // 6 s, not 6200 in 8 s.
    {"only the last seconds count",
     20000,
     {{0, 0}, {1000, 100}, {2000, 200}, {8000, 6200}},
     31,
     true,
     1000,
     14},
    {"a stalled box shows no time left",
     10000,
     {{0, 0}, {1000, 1000}, {7000, 1000}},
     10,
     true,
     0,
     -1},
    {"done", 10000, {{0, 0}, {1000, 5000}, {2000, 10000}}, 100, true, 5000, 0},
    // The handshakes before the first bytes take 3 s; the rate counts from the first bytes.
    {"waits before the first bytes do not count",
     10000,
     {{0, 0}, {3000, 0}, {3500, 1000}, {4500, 3000}},
     30,
     true,
     2000,
     4},
    {"counting back starts over", 10000, {{0, 0}, {2000, 2000}, {2500, 500}}, 5, false, 0, -1},
    {"nothing to move", 0, {{0, 0}, {1500, 0}}, 0, false, 0, -1},
};

// Test names allow only letters, digits and underscores, so every other character of the readable
// case name becomes '_'.
INSTANTIATE_TEST_SUITE_P(Cases, TransferEstimateCase, ::testing::ValuesIn(kEstimateCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// The expected texts show the formatting rules. Rates from 1000 B/s up are in kB/s with one
// decimal (11520 gives 11.5, 2400 gives 2.4). Rates below that are whole B/s. 125 s reads "2 min
// 05 s". 3725 s reads "1 h 02 min" with its seconds dropped. An unmeasured figure shows only the
// percent, and a time left of -1 or 0 adds no "left" part.
TEST(TransferFiguresText, SaysWhatIsKnown) {
    const struct {
        TransferFigures figures;
        const char* text;
    } cases[] = {
        {{0, 27296, 0, false, 0, -1}, "Whole transfer: 0% (0 of 27296 bytes)"},
        {{12288, 27296, 45, true, 11520, 2},
         "Whole transfer: 45% (12288 of 27296 bytes), 11.5 kB/s, 2 s left"},
        {{1000, 200000, 0, true, 850, 125},
         "Whole transfer: 0% (1000 of 200000 bytes), 850 B/s, 2 min 05 s left"},
        {{1000, 9000000, 0, true, 2400, 3725},
         "Whole transfer: 0% (1000 of 9000000 bytes), 2.4 kB/s, 1 h 02 min left"},
        {{4096, 27296, 15, true, 0, -1}, "Whole transfer: 15% (4096 of 27296 bytes), 0 B/s"},
        {{27296, 27296, 100, true, 11520, 0},
         "Whole transfer: 100% (27296 of 27296 bytes), 11.5 kB/s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TransferFiguresText(c.figures), c.text);
    // The first case is not measured, so its rate text is empty.
    EXPECT_EQ(TransferRateText(cases[0].figures), "");
    EXPECT_EQ(TransferRateText(cases[1].figures), "11.5 kB/s, 2 s left");
}

// The images of a transfer follow each other within its whole: a database's tables (the
// empty ones included) and a single image that announces nothing beforehand.
TEST(LinkContextOverall, ImagesAddUpToTheWholeTransfer) {
    CComm comm;
    CStopFlag stop;
    std::vector<TransferFigures> seen;
    LinkReports reports;
    reports.overall = [&seen](const TransferFigures& f) { seen.push_back(f); };
    FakeClock clock;
    LinkContext ctx(comm, stop, LinkTiming{}, reports);
    ctx.SetClock(clock.Bind());

    // 29892 is the sum of the four image sizes announced below: 5000 + 0 + 20000 + 4892.
    ctx.StartTransfer(29892);
    ctx.StartImage(ImageKind::Satellite, 5000);
    // The expected done values show each block counting 4096 bytes, capped at the image's size.
    // The second block of the 5000-byte image therefore reaches 5000, not 8192.
    ctx.BlockDone(1);
    clock.now += milliseconds(2000);
    ctx.BlockDone(2);
    // An empty image still reports once, and done stays at the 5000 of the images before it.
    ctx.StartImage(ImageKind::Transponder, 0);
    ctx.StartImage(ImageKind::TvChannel, 20000);
    // Five blocks would be 20480 bytes, but the image holds 20000, so done becomes 5000 + 20000 =
    // 25000.
    ctx.BlockDone(5);
    ctx.StartImage(ImageKind::SystemConfig, 4892);
    ctx.BlockDone(2);

    std::vector<uint64_t> done;
    for (const TransferFigures& f : seen) {
        EXPECT_EQ(f.total, 29892u);
        done.push_back(f.done);
    }
    // Nine reports: StartTransfer, each StartImage and each BlockDone report once.
    EXPECT_EQ(done, (std::vector<uint64_t>{0, 0, 4096, 5000, 5000, 5000, 25000, 25000, 29892}));
    // 5000 of 29892 is 16.7%, and the expected percent is 16.
    EXPECT_EQ(seen[3].percent, 16);
    // 904 bytes in the 2 s since the first measured block.
    EXPECT_TRUE(seen[3].measured);
    EXPECT_DOUBLE_EQ(seen[3].bytesPerSecond, 452);
    EXPECT_EQ(seen.back().percent, 100);

    seen.clear();
    // This context gets no StartTransfer and no fake clock. Its first StartImage alone sets the
    // total to the image's 5000 bytes.
    LinkContext single(comm, stop, LinkTiming{}, reports);
    single.StartImage(ImageKind::CasKey, 5000);
    single.BlockDone(1);
    single.BlockDone(2);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].total, 5000u);
    EXPECT_EQ(seen[1].done, 4096u);
    EXPECT_EQ(seen[2].done, 5000u);
}

// Each transfer against the simulated box: the whole transfer is announced at once, only goes
// forward and ends at its full size.
struct Recorded {
    // The report callback appends under this mutex; the checks read the vector only after the run
    // has returned.
    std::mutex mutex;
    std::vector<TransferFigures> figures;
};

class OverallOfEveryTransfer : public DatabaseTest {
  protected:
    // Each call builds fresh options and a stop flag that is never set, so only the box ends the
    // run. The recorded figures accumulate until the test clears them.
    LinkRunResult Run(int operation, SimProcess& box, MainImageReader image = {}) {
        LinkRunOptions o;
        o.operation = operation;
        o.port.device = box.devicePath();
        o.timing = LinkTiming{}.Scaled(20);
        o.mainImage = std::move(image);
        o.reports.overall = [this](const TransferFigures& f) {
            std::lock_guard<std::mutex> lock(m_Seen.mutex);
            m_Seen.figures.push_back(f);
        };
        CStopFlag stop;
        return RunWithMemoryDatabase(o, stop);
    }
    void ExpectWholeTransfer(uint64_t total) {
        const auto& seen = m_Seen.figures;
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.front().done, 0u);
        // Every report must carry the same total, and done may repeat but never fall between
        // consecutive reports.
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].total, total) << i;
            if (i > 0) {
                EXPECT_GE(seen[i].done, seen[i - 1].done) << i;
            }
        }
        EXPECT_EQ(seen.back().done, total);
        EXPECT_EQ(seen.back().percent, 100);
    }
    // Sums the sizes of all TABLE_IMAGE_COUNT table images of the database now in memory; after an
    // upload that is what the box sent.
    static uint64_t DatabaseBytes() {
        uint32_t sizes[TABLE_IMAGE_COUNT];
        DatabaseImageSizes(sizes);
        uint64_t total = 0;
        for (uint32_t s : sizes)
            total += s;
        return total;
    }

    TempDir m_Tmp;
    Recorded m_Seen;
};

TEST_F(OverallOfEveryTransfer, DatabaseDownloadCountsEveryTable) {
    // The TV table sends nothing, but the expected total is still the full sum of the table sizes.
    MakeSampleDatabase({5, 300, 0, 90}); // no TV channels: that table is not sent
    SimProcess box;
    ASSERT_TRUE(Run(LINK_DOWNLOAD_UDB, box).success) << box.readLog();
    ExpectWholeTransfer(DatabaseBytes());
}

TEST_F(OverallOfEveryTransfer, DatabaseUploadCountsWhatTheBoxAnnounces) {
    SimProcess box;
    ASSERT_TRUE(Run(LINK_UPLOAD_UDB, box).success) << box.readLog();
    ExpectWholeTransfer(DatabaseBytes()); // the tables now hold what came
}

TEST_F(OverallOfEveryTransfer, MainImageViaMainAndViaBoot) {
    const std::vector<uint8_t> image = MakeMainImage({}, 10000, 3);
    const std::string path = m_Tmp.path("image.hex");
    WriteHexFile(path, image);
    // Each pass clears the figures and opens the hex file again, so the second run reads the image
    // from its start.
    for (const bool viaBoot : {false, true}) {
        m_Seen.figures.clear();
        // The file is closed by fclose when the pointer goes at the end of each pass; the reader
        // from HexImageReader must not be used after that.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "r"),
                                                             std::fclose);
        SimProcess box(viaBoot ? std::vector<std::string>{"--boot"} : std::vector<std::string>{});
        const LinkRunResult r =
            Run(viaBoot ? LINK_MAIN_VIA_BOOT : LINK_MAIN_VIA_MAIN, box, HexImageReader(file.get()));
        ASSERT_TRUE(r.success) << box.readLog();
        ExpectWholeTransfer(image.size());
    }
}

} // namespace
