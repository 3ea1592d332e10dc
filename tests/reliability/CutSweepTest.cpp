#include "CutSweep.h"
#include "HangGuard.h"
#include "HexImage.h"
#include "SimProcess.h"
#include "TestSupport.h"

#include "common/Format.h"
#include "link/Command.h"
#include "link/Crc.h"
#include "link/LinkRun.h"
#include "link/Packet.h"
#include "link/TransferBuffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <regex>
#include <thread>
#include <unistd.h>

// Runs each point of the cut sweep (CutSweep.h) against the simulated box. The writes go the
// way the user sends them: the command line tool for the database, the main image via the
// main software (and its recovery, `flash --via boot`), the CAS key and the Neotion image;
// the link procedure the tool and the window share for the background picture, since the tool
// makes the MPEG from a picture and its size, and so its blocks, are the encoder's, and for
// the main image through the boot loader, whose 66 runs of 2 MB would otherwise spend most of
// the sweep reading the hex file (the main image's recoveries send it from the file). One test per
// write and cut; its points run side by side, each with a box, folders and processes of its own
// (the background's one after the other: the procedure sends from the program's buffer).
// With SOVREK_CUT_SWEEP_OUT naming a file, each point appends a line of results there
// (scripts/fault-matrix.sh sums them up in docs/reliability.md).

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Snapshot = std::map<std::string, std::vector<uint8_t>>;

constexpr size_t MAIN_IMAGE_SIZE = (2u << 20) - 1000;
constexpr size_t CAS_KEY_SIZE = 10000;
constexpr size_t NEOTION_SIZE = 12000;
constexpr size_t BACKGROUND_SIZE = 30000;
constexpr uint32_t BOOT_PIECE = 2048;
constexpr const char* COMPATIBLE_IDENTITY = "SVKA7BC1STSP05";
// The cut run gives up on the silent box after a few port time-outs: at 1/50 a port time-out
// is 240 ms, and the connect's (16 ms) still holds the box's reply on a busy machine.
constexpr double CUT_SCALE = 50;
// The recovery must succeed also on a busy machine: at 1/20 a port time-out is 600 ms.
constexpr double RECOVERY_SCALE = 20;
// Runs of a point that may end before its cut (see RunPoint).
constexpr int CUT_ATTEMPTS = 3;
// Points of one test at a time: they mostly wait for the line, the silent box's the longest.
constexpr unsigned PARALLEL_POINTS = 6;
constexpr unsigned PARALLEL_SILENT_POINTS = 11;
// A test takes seconds; one still running after this has hung.
constexpr auto HANG_LIMIT = std::chrono::seconds(240);

// A file's bytes in one read (the 7 MB image file is read several times per point).
std::vector<uint8_t> Slurp(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    std::FILE* f = ec ? nullptr : std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    bytes.resize(static_cast<size_t>(size));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    return bytes;
}

// Every file under `folder` with its bytes.
Snapshot TakeSnapshot(const std::string& folder) {
    Snapshot files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[entry.path().string()] = Slurp(entry.path().string());
    }
    return files;
}

// The main image as a hex file at `path`. Writing 2 MB as text takes longer than a cut, so
// the points share one copy made by whichever comes first (in the test folder of the build).
void PlaceHexImage(const std::vector<uint8_t>& image, const std::string& path) {
    const fs::path shared =
        fs::path(SOVREK_TEST_HOME) / "cut-sweep" /
        Format("image-%zu-%08X.hex", image.size(), CalcCrc(image.data(), image.size()));
    if (!fs::exists(shared)) {
        fs::create_directories(shared.parent_path());
        const std::string part = shared.string() + Format(".%d", static_cast<int>(::getpid()));
        WriteHexFile(part, image, 0x7FE00000u, 16);
        fs::rename(part, shared);
    }
    fs::copy_file(shared, path);
}

// The backups kept under the data folder: every .UDB file there.
std::vector<std::string> Backups(const std::string& dataFolder) {
    std::vector<std::string> found;
    if (!fs::exists(dataFolder))
        return found;
    for (const auto& entry : fs::recursive_directory_iterator(dataFolder)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::toupper);
        if (entry.is_regular_file() && ext == ".UDB")
            found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The tables of a .UDB image, without its mark and data version.
std::vector<uint8_t> Tables(const std::vector<uint8_t>& image) {
    if (image.size() < 28)
        return {};
    return std::vector<uint8_t>(image.begin() + 28, image.end());
}

// How many blocks the box took whole in a write it stored, from its log: the packet
// protocol's 4096-byte blocks, or the boot loader's 2048-byte pieces.
uint32_t BlocksStored(const std::string& log, bool boot) {
    if (boot) {
        static const std::regex data("boot recv data (\\d+) bytes");
        std::smatch m;
        return std::regex_search(log, m, data)
                   ? static_cast<uint32_t>(std::stoull(m[1]) / BOOT_PIECE)
                   : 0;
    }
    static const std::regex stored("recv (table \\d|[SU^_]) blocks (\\d+) crc ok");
    uint64_t total = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), stored);
         it != std::sregex_iterator(); ++it)
        total += std::stoull((*it)[2]);
    return static_cast<uint32_t>(total);
}

void AppendReportLine(const std::string& line) {
    const char* path = std::getenv("SOVREK_CUT_SWEEP_OUT");
    if (!path || !*path)
        return;
    const std::string text = line + "\n";
    const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << path;
    // One write per line: points run in parallel processes append whole lines.
    EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fd);
}

// Whether the command line tool sends the write (else the link procedure does, see above).
bool ByTool(CutWrite write) {
    return write != CutWrite::Background && write != CutWrite::ViaBoot;
}

// What one run of a write came to.
struct RunOutcome {
    bool success = false; // the PC claimed success
    int exitCode = -1;    // the command line tool's, -1 for the procedure
    std::string said;     // what the tool printed (stdout and stderr)
    double ms = 0;
};

// What a write sends, made once per test: the user's file and what the box must store of it.
struct WriteInput {
    std::string fileName; // in the user's folder; empty for the background (a buffer is sent)
    std::string filePath; // the file made once, linked into each point's folder
    std::vector<uint8_t> file;
    std::vector<uint8_t> sent; // the box's stored file (a database: its tables)
    std::string storedName;
    std::vector<uint8_t> boxDatabase;
};

class CutSweepTest : public DatabaseTest, public ::testing::WithParamInterface<CutGroup> {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // The transfer logs of the procedures run here (the tool's go to each point's folder).
        ::setenv("XDG_CACHE_HOME", m_Tmp.path("cache").c_str(), 1);
        // The inputs are made here, on one thread: making a database uses the program's.
        ASSERT_TRUE(WriteSampleUdb(m_Tmp.path("box.UDB"), SAMPLE_SMALL, 1));
        m_Input.boxDatabase = ReadBytes(m_Tmp.path("box.UDB"));
        ASSERT_NO_FATAL_FAILURE(Prepare(GetParam().write));
        if (!m_Input.fileName.empty()) {
            m_Input.filePath = m_Tmp.path(m_Input.fileName);
            if (!fs::exists(m_Input.filePath))
                WriteBytes(m_Input.filePath, m_Input.file);
        }
    }

    void TearDown() override {
        ReleaseTransferBuffers();
        g_MpegLength = 0;
        DatabaseTest::TearDown();
    }

    void Prepare(CutWrite write) {
        WriteInput& in = m_Input;
        switch (write) {
        case CutWrite::Database:
            in.fileName = "mine.UDB";
            ASSERT_TRUE(WriteSampleUdb(m_Tmp.path(in.fileName), SAMPLE_SMALL, 7));
            in.file = ReadBytes(m_Tmp.path(in.fileName));
            in.sent = Tables(in.file);
            in.storedName = "downloaded.UDB";
            return;
        case CutWrite::ViaMain:
            in.fileName = "image.hex";
            in.sent = MakeMainImage({}, MAIN_IMAGE_SIZE, 3);
            PlaceHexImage(in.sent, m_Tmp.path(in.fileName));
            in.file = ReadBytes(m_Tmp.path(in.fileName));
            in.storedName = "main-image.bin";
            return;
        case CutWrite::ViaBoot:
            // The image as the procedure reads it; `flash --via boot` sends it from the file
            // in the recovery of every main image cut above.
            in.sent = MakeMainImage({}, MAIN_IMAGE_SIZE, 3);
            in.storedName = "main-image.bin";
            return;
        case CutWrite::CasKey:
            in.fileName = "Softcam.key";
            in.sent.resize(CAS_KEY_SIZE);
            FillPattern(in.sent.data(), in.sent.size(), 4);
            in.file = in.sent;
            in.storedName = "softcam.key";
            return;
        case CutWrite::Neotion:
            in.fileName = "NeotionImage.bin";
            in.sent.resize(NEOTION_SIZE);
            FillPattern(in.sent.data(), in.sent.size(), 5);
            in.file = in.sent;
            in.storedName = "neotion.bin";
            return;
        case CutWrite::Background:
            in.sent.resize(BACKGROUND_SIZE);
            FillPattern(in.sent.data(), in.sent.size(), 6);
            in.storedName = "background.mpg";
            return;
        }
    }

    void RunPoint(const CutPoint& point);

    TempDir m_Tmp;
    WriteInput m_Input;
};

// One point: its own folders (the user's, the box's database, the backups and logs).
class PointRun {
  public:
    PointRun(const WriteInput& input, CutWrite write) : m_In(input), m_Write(write) {
        fs::create_directories(m_Tmp.path("user"));
        WriteBytes(BoxDatabase(), m_In.boxDatabase);
        if (!m_In.fileName.empty())
            fs::create_hard_link(m_In.filePath, UserFile()); // a change shows in either
    }

    std::string BoxDatabase() const { return m_Tmp.path("box.UDB"); }
    std::string UserFile() const { return m_Tmp.path("user/" + m_In.fileName); }
    std::string UserFolder() const { return m_Tmp.path("user"); }
    std::string DataFolder() const { return m_Tmp.path("data"); }

    // The box as the write finds it: in its main software, or in its boot loader.
    std::vector<std::string> BoxArguments(bool boot) const {
        std::vector<std::string> args = {"--udb", BoxDatabase()};
        if (boot)
            args.push_back("--boot");
        // A main image is sent only to a box it is made for; the Neotion image only to a box
        // whose software takes it.
        if (m_Write == CutWrite::ViaMain)
            args.insert(args.end(), {"--identity", COMPATIBLE_IDENTITY});
        if (m_Write == CutWrite::Neotion)
            args.insert(args.end(), {"--feature-tag", "NEOTION"});
        return args;
    }

    RunOutcome Run(bool viaBoot, const std::string& device, double scale) {
        RunOutcome out;
        const Clock::time_point start = Clock::now();
        if (m_Write == CutWrite::Background || m_Write == CutWrite::ViaBoot) {
            CStopFlag stop;
            LinkRunOptions o;
            o.port.device = device;
            o.timing = LinkTiming{}.Scaled(scale);
            // The flash wait, reached only by a write that was not cut, has a bound.
            o.timing.bootFlashWaitMs = 60000;
            uint32_t size = static_cast<uint32_t>(m_In.sent.size());
            if (m_Write == CutWrite::Background) {
                std::copy(m_In.sent.begin(), m_In.sent.end(), g_MpegBuffer);
                g_MpegLength = size;
                o.operation = LINK_BACKGROUND;
                o.size = &size;
            } else {
                o.operation = LINK_MAIN_VIA_BOOT;
                o.mainImage = [this](std::vector<uint8_t>& image, std::string&) {
                    image = m_In.sent;
                    return true;
                };
            }
            const LinkRunResult r = RunLinkOperation(o, stop);
            out.success = r.reported && r.success;
        } else {
            const std::string stdoutPath = m_Tmp.path("out.txt");
            const std::string stderrPath = m_Tmp.path("err.txt");
            // The backups and transfer logs of this point's runs go into folders of its own.
            out.exitCode = RunCommand("XDG_DATA_HOME=" + ShellQuote(DataFolder()) +
                                      " XDG_CACHE_HOME=" + ShellQuote(m_Tmp.path("cache")) + " " +
                                      std::string(SOVREK_CLI) + " " + Command(viaBoot) +
                                      Format(" --timing-scale %g --port ", scale) +
                                      ShellQuote(device) + " " + ShellQuote(UserFile()) + " >" +
                                      ShellQuote(stdoutPath) + " 2>" + ShellQuote(stderrPath));
            out.said = ReadText(stdoutPath) + ReadText(stderrPath);
            const LinkOperationInfo* op =
                FindLinkOperation(m_Write == CutWrite::Database  ? LINK_DOWNLOAD_UDB
                                  : m_Write == CutWrite::CasKey  ? LINK_CAS_KEY
                                  : m_Write == CutWrite::Neotion ? LINK_NEOTION
                                                                 : LINK_MAIN_VIA_MAIN);
            const bool claimed = out.said.find(op->successText) != std::string::npos;
            out.success = out.exitCode == 0 || claimed;
        }
        out.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        return out;
    }

    std::vector<uint8_t> Stored(const SimProcess& box) const {
        const std::vector<uint8_t> bytes = Slurp(box.outDir() + "/" + m_In.storedName);
        return m_In.storedName == "downloaded.UDB" ? Tables(bytes) : bytes;
    }

  private:
    std::string Command(bool viaBoot) const {
        switch (m_Write) {
        case CutWrite::Database:
            return "download";
        case CutWrite::ViaMain:
        case CutWrite::ViaBoot:
            // The flash wait is bounded, as in a script; it is never reached before a cut.
            return viaBoot ? "flash --via boot --flash-wait 60" : "flash --via main";
        case CutWrite::CasKey:
            return "caskey";
        case CutWrite::Neotion:
            return "neotion";
        case CutWrite::Background:
            break;
        }
        return "";
    }

    TempDir m_Tmp;
    const WriteInput& m_In;
    CutWrite m_Write;
};

void CutSweepTest::RunPoint(const CutPoint& point) {
    SCOPED_TRACE(Format("%s cut by %s after block %u of %u", CutWriteId(point.write),
                        CutKindId(point.kind), point.block, point.blocks));
    const CutWrite write = point.write;
    const bool backsUp = write == CutWrite::Database || write == CutWrite::ViaMain;
    const std::string cutName = point.kind == CutKind::Hangup ? "hangup" : "silence";
    const std::vector<uint8_t> boxTables = Tables(m_Input.boxDatabase);

    // The write, cut after block k. On a loaded machine a port time-out of the quickened link
    // can end a write before the box took block k; such a run is checked as any and repeated.
    std::unique_ptr<PointRun> run;
    Snapshot userFiles;
    RunOutcome cut;
    std::vector<std::string> backups;
    int attempts = 0;
    for (bool reached = false; !reached;) {
        ASSERT_LT(attempts, CUT_ATTEMPTS) << "the write never reached the cut:\n" << cut.said;
        ++attempts;
        run = std::make_unique<PointRun>(m_Input, write);
        userFiles = TakeSnapshot(run->UserFolder());
        std::vector<std::string> args = run->BoxArguments(write == CutWrite::ViaBoot);
        args.insert(args.end(),
                    {"--fault", Format("%s-after-block:%u", cutName.c_str(), point.block)});
        SimProcess box(args);
        ASSERT_TRUE(box.started());
        cut = run->Run(write == CutWrite::ViaBoot, box.devicePath(), CUT_SCALE);
        const std::string log = box.readLog();
        const std::string mark = Format("fault %s after block %u (", cutName.c_str(), point.block);
        reached = log.find(mark) != std::string::npos;
        if (point.kind == CutKind::Hangup && reached) {
            EXPECT_TRUE(box.waitForExit()) << "the box did not hang up";
        }
        box.stop();

        EXPECT_FALSE(cut.success) << cut.said << "\n" << log;
        if (ByTool(write)) {
            EXPECT_EQ(cut.exitCode, 1) << cut.said;
        }
        EXPECT_FALSE(fs::exists(box.outDir() + "/" + m_Input.storedName))
            << "the box stored what was cut off";
        EXPECT_TRUE(TakeSnapshot(run->UserFolder()) == userFiles) << "the user's files changed";
        if (!reached)
            continue;
        backups = Backups(run->DataFolder());
        if (backsUp) {
            ASSERT_EQ(backups.size(), 1u) << cut.said;
            EXPECT_EQ(Tables(ReadBytes(backups[0])), boxTables)
                << "the backup is not the box's database";
        } else {
            EXPECT_TRUE(backups.empty());
        }
    }

    // The recovery the user is told about: write again, the main image through the boot
    // loader once the box no longer starts its main software.
    const bool recoverViaBoot = write == CutWrite::ViaMain || write == CutWrite::ViaBoot;
    SimProcess box(run->BoxArguments(recoverViaBoot));
    ASSERT_TRUE(box.started());
    const RunOutcome again = run->Run(recoverViaBoot, box.devicePath(), RECOVERY_SCALE);
    box.stop();
    const std::string log = box.readLog();
    EXPECT_TRUE(again.success) << again.said << "\n" << log;
    if (ByTool(write)) {
        EXPECT_EQ(again.exitCode, 0) << again.said;
    }
    EXPECT_TRUE(run->Stored(box) == m_Input.sent) << "the box does not hold what was written again";
    // The sweep's block counts are the writes' own.
    if (write == CutWrite::ViaMain) {
        EXPECT_EQ(BlockCount(static_cast<uint32_t>(MAIN_IMAGE_SIZE)), point.blocks);
    } else {
        EXPECT_EQ(BlocksStored(log, recoverViaBoot), point.blocks) << log;
    }
    EXPECT_TRUE(TakeSnapshot(run->UserFolder()) == userFiles) << "the user's files changed";
    for (const std::string& backup : backups)
        EXPECT_TRUE(fs::exists(backup)) << backup << " was deleted by the recovery";

    if (!::testing::Test::HasFailure())
        AppendReportLine(Format("%s\t%s\t%u\t%u\t%.0f\t%.0f\t%d", CutWriteId(write),
                                CutKindId(point.kind), point.block, point.blocks, cut.ms, again.ms,
                                attempts));
}

TEST_P(CutSweepTest, NoSuccessFilesKeptRecoveryWorks) {
    const CutGroup& group = GetParam();
    HangGuard guard(Format("cut sweep %s %s", CutWriteId(group.write), CutKindId(group.kind)),
                    HANG_LIMIT);
    std::vector<CutPoint> points;
    for (const CutPoint& p : CutSweepPoints()) {
        if (p.write == group.write && p.kind == group.kind)
            points.push_back(p);
    }
    ASSERT_FALSE(points.empty());
    // The background is sent from the program's buffer: one point at a time. (Transfers on
    // ports of their own may run side by side, as the service bench runs them.)
    const unsigned workers =
        group.write == CutWrite::Background
            ? 1
            : std::min<unsigned>(group.kind == CutKind::Silence ? PARALLEL_SILENT_POINTS
                                                                : PARALLEL_POINTS,
                                 points.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&] {
            for (size_t i = next++; i < points.size(); i = next++)
                RunPoint(points[i]);
        });
    }
    for (std::thread& t : threads)
        t.join();
}

} // namespace

// The group in gtest's and ctest's listings.
void PrintTo(const CutGroup& g, std::ostream* os) {
    *os << CutWriteId(g.write) << " cut by " << CutKindId(g.kind);
}

namespace {

INSTANTIATE_TEST_SUITE_P(Cut, CutSweepTest, ::testing::ValuesIn(CutSweepGroups()),
                         [](const auto& info) {
                             return Format("%s_%s", CutWriteId(info.param.write),
                                           CutKindId(info.param.kind));
                         });

} // namespace
