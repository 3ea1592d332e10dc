/*
 * Runs one parameterized test per fault matrix row. SetUp builds two different sample databases:
 * the box's tables go into a UDB file for the simulated box, and the PC's stay in memory. Prepare
 * then readies what the row's transfer sends. The test starts the simulated box and runs the link
 * operation through RunWithMemoryDatabase, with callbacks recording into a shared RunRecord. A
 * CStopFlag cancels it, either on a matching status or from a watcher thread on a matching box log
 * line. Afterwards it checks the outcome, the last status, the port errors, each table's source,
 * the data version and the box's stored file, and only a passing row appends its report line.
 */
#include "FaultMatrix.h"
#include "HangGuard.h"
#include "HexImage.h"
#include "MemoryDatabase.h"
#include "SimProcess.h"
#include "TestSupport.h"

#include "common/Format.h"
#include "db/DatabaseImage.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"
#include "db/UdbFile.h"
#include "link/Command.h"
#include "link/LinkRun.h"
#include "link/TransferBuffers.h"
#include "prep/HexScanner.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>

// Runs each row of the fault matrix against the simulated box, as the command line tool and
// the link dialog run a transfer, and checks what the user gets. With SOVREK_FAULT_MATRIX_OUT
// naming a file, each row appends its line of the results table there (scripts/fault-matrix.sh
// makes docs/reliability.md from it).

namespace {

using Clock = std::chrono::steady_clock;
using Tables = std::array<std::vector<uint8_t>, TABLE_IMAGE_COUNT>;

// The box's version reaches the simulated box through BoxArguments. The PC's goes into
// g_CurDataVer, and the previous one into g_StbInfo for Connect rows, so the final version check
// can tell which of the three won.
constexpr const char* BOX_DATA_VERSION = "BOX-DATA-VER-001";
constexpr const char* PC_DATA_VERSION = "OLD-DATA-VER-001";
constexpr const char* PREVIOUS_BOX_VERSION = "PREVIOUS-BOX-VER";
// The size and seed differ from the box's SAMPLE_SMALL database and BOX_SEED, so every table image
// differs between the two sides, which SetUp asserts.
constexpr SampleSize PC_DATABASE{5, 40, 100, 20};
constexpr unsigned BOX_SEED = 5;
constexpr unsigned PC_SEED = 99;
constexpr size_t MAIN_IMAGE_SIZE = 10000;
constexpr size_t BOOT_IMAGE_SIZE = 5000;
constexpr size_t CAS_KEY_SIZE = 10000;
constexpr size_t NEOTION_SIZE = 12000;
constexpr size_t BACKGROUND_SIZE = 30000;
// Matched as a substring of the first port error, and quoted with a trailing ellipsis in the
// report.
constexpr const char* LINE_LOST = "The line to the box was lost";
// A row takes a few seconds at most; one still running after this has hung.
constexpr auto HANG_LIMIT = std::chrono::seconds(60);
// Each watcher wait lasts at most this long before it checks again whether the run has ended, so
// joining the watcher after the run takes no longer than about one poll.
constexpr auto LOG_POLL = std::chrono::milliseconds(20);

// In table image order; used in failure messages and in the report's from-the-box and kept lists.
const char* const TABLE_NAMES[TABLE_IMAGE_COUNT] = {"satellites", "transponders", "TV", "radio",
                                                    "configuration"};

// Copies every table image out of the in-memory database, so snapshots taken before and after a
// rebuild or a run can be compared by value.
Tables TablesNow() {
    uint32_t sizes[TABLE_IMAGE_COUNT];
    DatabaseImageSizes(sizes);
    Tables tables;
    for (size_t t = 0; t < TABLE_IMAGE_COUNT; ++t)
        tables[t].assign(DatabaseImage(kTableImages[t]), DatabaseImage(kTableImages[t]) + sizes[t]);
    return tables;
}

// The final return is reached only for a value outside the enum.
int OperationOf(Transfer transfer) {
    switch (transfer) {
    case Transfer::Connect:
        return LINK_CONNECT;
    case Transfer::Upload:
        return LINK_UPLOAD_UDB;
    case Transfer::Download:
        return LINK_DOWNLOAD_UDB;
    case Transfer::ViaMain:
        return LINK_MAIN_VIA_MAIN;
    case Transfer::ViaBoot:
        return LINK_MAIN_VIA_BOOT;
    case Transfer::CasKey:
        return LINK_CAS_KEY;
    case Transfer::Neotion:
        return LINK_NEOTION;
    case Transfer::Background:
        return LINK_BACKGROUND;
    }
    return 0;
}

const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Success:
        return "success";
    case Outcome::Failure:
        return "failure";
    case Outcome::Cancelled:
        return "cancelled";
    }
    return "?";
}

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// What the PC sends and where the box keeps it.
struct Sending {
    // Opened only for the main image transfers and handed to HexImageReader; the deleter closes it
    // when the Sending goes out of scope.
    FilePtr imageFile{nullptr, std::fclose};
    // Nonzero only for Neotion and Background; at zero the run options get no size pointer at all.
    uint32_t size = 0;
    std::vector<uint8_t> bytes;
    std::string storedName;
    size_t storedOffset = 0; // the box's database file: its tables start after mark and version
};

// What one run saw, written from the transfer's thread and the cancelling one.
struct RunRecord {
    // Guards every field below, because the status, result and port error callbacks and the log
    // watcher may run on threads other than the test's.
    std::mutex mutex;
    std::vector<std::string> statuses;
    std::vector<bool> results;
    std::vector<std::string> portErrors;
    // start and end are set by the test thread around the run, cancelled by the first cancel, and
    // lineLost at the first port error.
    Clock::time_point start, end, cancelled, lineLost;
    bool cancelSet = false;
};

// One markdown line of the results table, behind its row number for sorting.
void AppendReportLine(size_t index, const std::string& cells) {
    // With the variable unset or empty nothing is written, so an ordinary test run leaves no file.
    const char* path = std::getenv("SOVREK_FAULT_MATRIX_OUT");
    if (!path || !*path)
        return;
    // The zero-padded index lets the script sort lines from parallel processes back into matrix
    // order; row 7, for example, is written as 007 followed by a tab.
    const std::string line = Format("%03zu\t%s\n", index, cells.c_str());
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    // One write per line: rows run in parallel processes append whole lines.
    EXPECT_EQ(::write(fd, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    ::close(fd);
}

class FaultMatrixTest : public DatabaseTest, public ::testing::WithParamInterface<MatrixRow> {
  protected:
    void SetUp() override {
        // The order matters: each MakeSampleDatabase replaces the in-memory database, so the box's
        // tables are copied and written to box.UDB before the PC database is built.
        DatabaseTest::SetUp();
        MakeSampleDatabase(SAMPLE_SMALL, BOX_SEED);
        m_BoxTables = TablesNow();
        ASSERT_TRUE(StoreUdbFile(m_Tmp.path("box.UDB")).Ok());
        MakeSampleDatabase(PC_DATABASE, PC_SEED);
        SetFixedText(g_CurDataVer, PC_DATA_VERSION);
        m_PcTables = TablesNow();
        // The rows tell, table by table, whose image a table holds.
        for (size_t t = 0; t < TABLE_IMAGE_COUNT; ++t)
            ASSERT_NE(m_BoxTables[t], m_PcTables[t]) << TABLE_NAMES[t];
        // A transfer command connects first; the upload takes the box's version from there.
        SetFixedText(g_StbInfo.dataVersion, GetParam().transfer == Transfer::Connect
                                                ? PREVIOUS_BOX_VERSION
                                                : BOX_DATA_VERSION);
    }

    void TearDown() override {
        // Clears what Prepare may have set, the transfer buffers and the background length, so the
        // next row starts empty.
        ReleaseTransferBuffers();
        g_MpegLength = 0;
        DatabaseTest::TearDown();
    }

    // Connect and Upload send nothing from the PC; the other transfers put their bytes where the
    // run reads them and name the file the box should store.
    void Prepare(Transfer transfer, Sending& s) {
        switch (transfer) {
        case Transfer::Connect:
        case Transfer::Upload:
            return;
        case Transfer::Download: {
            const std::vector<uint8_t> file = BuildUdbImage();
            // The box's stored file is compared from byte 28 onward, against the PC file's bytes
            // from the same offset.
            s.storedOffset = 28;
            s.bytes.assign(file.begin() + 28, file.end());
            s.storedName = "downloaded.UDB";
            return;
        }
        case Transfer::ViaMain:
        case Transfer::ViaBoot: {
            s.bytes = MakeMainImage(
                {}, transfer == Transfer::ViaMain ? MAIN_IMAGE_SIZE : BOOT_IMAGE_SIZE, 3);
            const std::string path = m_Tmp.path("image.hex");
            WriteHexFile(path, s.bytes, 0x7FE00000u, 16);
            s.imageFile.reset(std::fopen(path.c_str(), "r"));
            // A failed ASSERT here only returns from Prepare, which is why the test wraps the call
            // in ASSERT_NO_FATAL_FAILURE.
            ASSERT_NE(s.imageFile, nullptr);
            s.storedName = "main-image.bin";
            return;
        }
        case Transfer::CasKey:
            s.bytes.resize(CAS_KEY_SIZE);
            FillPattern(s.bytes.data(), s.bytes.size(), 4);
            TakeCasKey(m_Tmp.path("Softcam.key"), s.bytes);
            s.storedName = "softcam.key";
            return;
        case Transfer::Neotion:
            s.bytes.resize(NEOTION_SIZE);
            FillPattern(s.bytes.data(), s.bytes.size(), 5);
            g_NeotionBuffer = s.bytes;
            s.size = static_cast<uint32_t>(s.bytes.size());
            s.storedName = "neotion.bin";
            return;
        case Transfer::Background:
            s.bytes.resize(BACKGROUND_SIZE);
            FillPattern(s.bytes.data(), s.bytes.size(), 6);
            std::copy(s.bytes.begin(), s.bytes.end(), g_MpegBuffer);
            // Tells the run how much of g_MpegBuffer to send; TearDown sets it back to 0.
            g_MpegLength = static_cast<uint32_t>(s.bytes.size());
            s.size = g_MpegLength;
            s.storedName = "background.mpg";
            return;
        }
    }

    // Gives the simulated box its database file and version, adds --boot for the boot loader path,
    // and appends the row's own box arguments last.
    std::vector<std::string> BoxArguments(const MatrixRow& row) {
        std::vector<std::string> args = {"--udb", m_Tmp.path("box.UDB"), "--data-version",
                                         BOX_DATA_VERSION};
        if (row.transfer == Transfer::ViaBoot)
            args.push_back("--boot");
        args.insert(args.end(), row.box.begin(), row.box.end());
        return args;
    }

    std::string TablesText(const MatrixRow& row) const;
    std::string ReportLine(const MatrixRow& row, RunRecord& rec) const;

    TempDir m_Tmp;
    Tables m_BoxTables;
    Tables m_PcTables;
};

// Builds the report cell from the row's expectations only; the line is written only after every
// check has passed, so the text matches what happened.
std::string FaultMatrixTest::TablesText(const MatrixRow& row) const {
    if (row.transfer == Transfer::Connect) {
        if (row.version == Version::Box)
            return "unchanged; connected, Data Ver the box's";
        if (row.version == Version::Dots)
            return "unchanged; not connected, Data Ver `...`";
        return "unchanged; not connected, Data Ver as before";
    }
    if (row.transfer != Transfer::Upload)
        return "unchanged";
    const std::string mask = row.tables;
    std::string text;
    if (mask == "BBBBB") {
        text = "the box's five tables";
    } else if (mask == "KKKKK") {
        text = "unchanged";
    } else {
        std::string from, kept;
        for (size_t t = 0; t < TABLE_IMAGE_COUNT; ++t) {
            // Any mask character other than 'B' counts as kept; for example, "BBKKK" gives "from
            // the box: satellites, transponders; kept: TV, radio, configuration".
            std::string& list = mask[t] == 'B' ? from : kept;
            list += (list.empty() ? "" : ", ") + std::string(TABLE_NAMES[t]);
        }
        text = "from the box: " + from + "; kept: " + kept;
    }
    switch (row.version) {
    case Version::Box:
        return text + "; data version the box's";
    case Version::Zero:
        return text + "; data version `0`";
    // Kept and any other version read as before.
    default:
        return text + "; data version as before";
    }
}

std::string FaultMatrixTest::ReportLine(const MatrixRow& row, RunRecord& rec) const {
    const LinkOperationInfo* op = FindLinkOperation(OperationOf(row.transfer));
    std::string shown;
    if (row.outcome == Outcome::Success)
        shown = op->successText ? Format("\"%s\"", op->successText) : "no box";
    else
        shown = Format("\"%s\"", op->failureText);
    if (row.lineLost)
        shown = "port error \"" + std::string(LINE_LOST) + " ...\", then " + shown;

    std::string box = "—";
    if (row.boxKeeps == BoxKeeps::Complete)
        box = row.transfer == Transfer::Download ? "stored the database as sent"
                                                 : "stored the image as sent";
    else if (row.boxKeeps == BoxKeeps::Nothing)
        box = "stored nothing";

    std::string ends = "—";
    if (row.outcome != Outcome::Success) {
        // Time to the end is measured from the cancel if there was one, otherwise from the line
        // loss, otherwise from the start.
        Clock::time_point from = rec.start;
        if (row.outcome == Outcome::Cancelled)
            from = rec.cancelled;
        else if (row.lineLost)
            from = rec.lineLost;
        const double ms = std::chrono::duration<double, std::milli>(rec.end - from).count();
        // The time is multiplied back by the timing scale; for example, 150 ms at scale 20 prints
        // "3.0 s (150 ms at 1/20)".
        ends = Format("%.1f s (%.0f ms at 1/%g)", ms * row.scale / 1000.0, ms, row.scale);
    }
    return Format("| %s | %s | %s | %s | `%s` | %s | %s | %s |", TransferName(row.transfer),
                  row.what.c_str(), OutcomeName(row.outcome), shown.c_str(), row.lastStatus.c_str(),
                  TablesText(row).c_str(), box.c_str(), ends.c_str());
}

TEST_P(FaultMatrixTest, EndsAsTheUserMustSeeIt) {
    const MatrixRow& row = GetParam();
    // Created first so that a hang in Prepare or in starting the box is caught too, and destroyed
    // last, after the box.
    HangGuard guard("fault matrix row " + row.id, HANG_LIMIT);
    Sending sending;
    ASSERT_NO_FATAL_FAILURE(Prepare(row.transfer, sending));

    SimProcess box(BoxArguments(row));
    ASSERT_TRUE(box.started());
    // Registered as soon as the pid exists, so a hang kills the box rather than leaving it
    // running.
    guard.SetChild(box.pid());

    RunRecord rec;
    CStopFlag stop;
    // Only the first request counts, so rec.cancelled holds the earliest cancel time and the flag
    // is set once.
    auto cancel = [&] {
        // Called with rec.mutex held.
        if (rec.cancelSet)
            return;
        rec.cancelSet = true;
        rec.cancelled = Clock::now();
        stop.Set();
    };
    LinkRunOptions o;
    o.operation = OperationOf(row.transfer);
    o.port.device = box.devicePath();
    o.timing = LinkTiming{}.Scaled(row.scale);
    o.mainImage = HexImageReader(sending.imageFile.get());
    // The run gets a size only when Prepare set one.
    o.size = sending.size ? &sending.size : nullptr;
    o.reports.status = [&](const std::string& text) {
        std::lock_guard<std::mutex> lock(rec.mutex);
        rec.statuses.push_back(text);
        // The text must equal the cancel text exactly, not just contain it.
        if (row.cancelAt == CancelAt::Status && text == row.cancelText)
            cancel();
    };
    o.reports.result = [&](bool success) {
        std::lock_guard<std::mutex> lock(rec.mutex);
        rec.results.push_back(success);
    };
    // The second argument is ignored; the time of the first port error is kept as the moment the
    // line was lost.
    o.portError = [&](const std::string& text, const std::string&) {
        std::lock_guard<std::mutex> lock(rec.mutex);
        if (rec.portErrors.empty())
            rec.lineLost = Clock::now();
        rec.portErrors.push_back(text);
    };

    std::atomic<bool> ended{false};
    std::thread watcher;
    if (row.cancelAt == CancelAt::BoxLog) {
        // Stops at the first log match or once the run has ended, whichever comes first.
        watcher = std::thread([&] {
            while (!ended) {
                if (box.waitForLog(row.cancelText, LOG_POLL)) {
                    std::lock_guard<std::mutex> lock(rec.mutex);
                    cancel();
                    return;
                }
            }
        });
    }
    rec.start = Clock::now();
    const LinkRunResult r = RunWithMemoryDatabase(o, stop);
    rec.end = Clock::now();
    // Set before the join, so the watcher leaves its loop within about one LOG_POLL.
    ended = true;
    if (watcher.joinable())
        watcher.join();
    // The box has dealt with all it got before its files are looked at.
    box.stop();
    const std::string log = box.readLog();

    // If the port never opened, none of the checks below mean anything.
    ASSERT_TRUE(r.opened) << log;
    switch (row.outcome) {
    case Outcome::Success:
        EXPECT_TRUE(r.reported && r.success) << log;
        break;
    case Outcome::Failure:
        EXPECT_TRUE(r.reported && !r.success) << log;
        break;
    case Outcome::Cancelled:
        // A cancelled run must have reached its cancel point, and it must end cancelled without
        // reporting a result.
        EXPECT_TRUE(rec.cancelSet) << "the cancel point was never reached\n" << log;
        EXPECT_TRUE(r.cancelled && !r.reported) << log;
        break;
    }
    // The result callback fires exactly once when the run reports, and never otherwise.
    EXPECT_EQ(rec.results.size(), r.reported ? 1u : 0u);
    ASSERT_FALSE(rec.statuses.empty());
    EXPECT_EQ(rec.statuses.back(), row.lastStatus);

    if (row.lineLost) {
        // A lost line must be noted exactly once, whatever else fails afterwards.
        ASSERT_EQ(rec.portErrors.size(), 1u) << log;
        EXPECT_NE(rec.portErrors[0].find(LINE_LOST), std::string::npos) << rec.portErrors[0];
    } else {
        EXPECT_TRUE(rec.portErrors.empty()) << rec.portErrors.front();
    }

    const Tables now = TablesNow();
    for (size_t t = 0; t < TABLE_IMAGE_COUNT; ++t) {
        // Each table must equal the side named by its mask character.
        const bool fromBox = row.tables[t] == 'B';
        EXPECT_EQ(now[t], fromBox ? m_BoxTables[t] : m_PcTables[t])
            << TABLE_NAMES[t] << (fromBox ? " should be the box's" : " should be kept");
    }
    const char* expectedVersion = "";
    // Connect rows check the version taken from the box; every other transfer checks the PC's
    // current version.
    const char* version = row.transfer == Transfer::Connect ? g_StbInfo.dataVersion : g_CurDataVer;
    switch (row.version) {
    case Version::Kept:
        // Kept means the version that was there before the run: the previous box version for
        // Connect, the PC's own otherwise.
        expectedVersion =
            row.transfer == Transfer::Connect ? PREVIOUS_BOX_VERSION : PC_DATA_VERSION;
        break;
    case Version::Box:
        expectedVersion = BOX_DATA_VERSION;
        break;
    case Version::Zero:
        expectedVersion = "0";
        break;
    case Version::Dots:
        expectedVersion = "...";
        break;
    }
    EXPECT_STREQ(version, expectedVersion);
    if (row.transfer == Transfer::Connect) {
        EXPECT_EQ(g_StbInfo.connected, row.outcome == Outcome::Success ? 1 : 0);
    }

    // Unused skips this check; Nothing requires the file to be absent; Complete requires it to be
    // present and equal to what was sent from storedOffset on.
    if (row.boxKeeps != BoxKeeps::Unused) {
        const std::string path = box.outDir() + "/" + sending.storedName;
        const bool stored = std::filesystem::exists(path);
        EXPECT_EQ(stored, row.boxKeeps == BoxKeeps::Complete) << path << "\n" << log;
        if (stored && row.boxKeeps == BoxKeeps::Complete) {
            const std::vector<uint8_t> bytes = ReadBytes(path);
            // Guards the iterator arithmetic below against a file shorter than the offset.
            ASSERT_GE(bytes.size(), sending.storedOffset);
            EXPECT_TRUE(std::equal(bytes.begin() + static_cast<ptrdiff_t>(sending.storedOffset),
                                   bytes.end(), sending.bytes.begin(), sending.bytes.end()))
                << path << " differs from what was sent";
        }
    }

    if (!HasFailure()) {
        const auto& rows = FaultMatrixRows();
        size_t index = 0;
        // The index is the row's position in FaultMatrixRows, found by id.
        while (index < rows.size() && rows[index].id != row.id)
            ++index;
        AppendReportLine(index, ReportLine(row, rec));
    }
}

// Names each test instance by its row id.
INSTANTIATE_TEST_SUITE_P(Matrix, FaultMatrixTest, ::testing::ValuesIn(FaultMatrixRows()),
                         [](const auto& info) { return info.param.id; });

} // namespace
