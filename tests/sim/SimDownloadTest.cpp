// The download into the simulated box: ready replies per table, the stored reply, the file
// it stores, and what it refuses.

#include "PtyClient.h"
#include "SimFrames.h"
#include "SimProcess.h"

#include "TestSupport.h"
#include "common/Endian.h"
#include "common/Format.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"
#include "link/Crc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using namespace std::chrono_literals;

// Makes a sample database in memory with a patterned configuration block and returns its
// tables.
TableImages MakeDatabase(const SampleSize& size, unsigned seed) {
    MakeSampleDatabase(size, seed);
    FillPattern(g_SysConfig, sizeof g_SysConfig, seed);
    return ImagesOfDatabase();
}

// The file the box must store for the database in memory: its own data version as the
// file's version.
std::vector<uint8_t> ExpectedFile() {
    SetFixedText(g_FileDataVer, SAMPLE_DATA_VERSION);
    g_DataVerSource = 1;
    return BuildUdbImage();
}

struct DownloadCase {
    const char* name;
    SampleSize size;
    const char* baud;
};

void PrintTo(const DownloadCase& c, std::ostream* os) {
    *os << c.name;
}

const DownloadCase kDownloadCases[] = {
    {"AllTables", {6, 48, 120, 30}, nullptr},
    // The empty satellite table still comes as its end packet; the empty TV table is
    // skipped after its ready reply.
    {"NoSatellitesNoTvChannels", {0, 20, 0, 90}, nullptr},
    {"OnlyTheConfiguration", {0, 0, 0, 0}, nullptr},
    {"FullTables", SAMPLE_FULL, nullptr},
    {"PacedAtLineRate", {4, 30, 60, 0}, "115200"},
};

class SimDownloadTest : public DatabaseTest, public ::testing::WithParamInterface<DownloadCase> {};

TEST_P(SimDownloadTest, StoresWhatWasSentAndServesItBack) {
    const DownloadCase& c = GetParam();
    const TableImages sent = MakeDatabase(c.size, 21);
    const std::vector<uint8_t> expectedFile = ExpectedFile();
    std::vector<std::string> args;
    if (c.baud)
        args = {"--baud", c.baud};
    SimProcess box(args);
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    ASSERT_TRUE(pc.isOpen());

    ASSERT_EQ(RunDownload(pc, sent), "");
    EXPECT_EQ(ReadBytes(box.outDir() + "/downloaded.UDB"), expectedFile);

    const std::string log = box.readLog();
    const TableSizes s = SizesOf(sent);
    EXPECT_NE(log.find(Format("recv W sizes %u %u %u %u %u", s[0], s[1], s[2], s[3], s[4])),
              std::string::npos);
    for (int t = 0; t < TABLES; ++t) {
        EXPECT_NE(log.find(Format("send q table %d", t)), std::string::npos) << log;
        const bool skipped = (t == 2 || t == 3) && s[static_cast<size_t>(t)] == 0;
        const std::string received =
            Format("recv table %d blocks %u crc ok", t, BlockCount(s[static_cast<size_t>(t)]));
        EXPECT_EQ(log.find(received) != std::string::npos, !skipped) << log;
        EXPECT_EQ(log.find(Format("skip table %d empty", t)) != std::string::npos, skipped);
    }
    EXPECT_NE(log.find("stored downloaded.UDB\nsend r\n"), std::string::npos) << log;

    // The box now holds what it received.
    const UploadStream up = RunUpload(pc);
    ASSERT_EQ(up.problem, "");
    EXPECT_EQ(up.sizes, s);
    EXPECT_EQ(up.images, sent);
}

INSTANTIATE_TEST_SUITE_P(Databases, SimDownloadTest, ::testing::ValuesIn(kDownloadCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SimDownloadFlowTest : public DatabaseTest {};

TEST_F(SimDownloadFlowTest, EmptySatelliteTableIsOnlyAnEndPacket) {
    MakeDatabase({0, 3, 2, 1}, 5);
    const TableImages sent = ImagesOfDatabase();
    SimProcess box;
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    ASSERT_TRUE(pc.write(DownloadCommand(SizesOf(sent))));
    ASSERT_TRUE(IsReply(pc.read(PACKET_SIZE), 'q'));
    // No block at all: the end packet of an empty image carries the CRC of nothing.
    ASSERT_TRUE(pc.write(MakeEndPacket(0, 0xFFFFFFFFu)));
    EXPECT_TRUE(IsReply(pc.read(PACKET_SIZE), 'q'));
    EXPECT_TRUE(box.waitForLog("recv table 0 blocks 0 crc ok"));
}

// A download the box gives up: after the ready replies it sent, it goes silent, stores
// nothing, keeps its database and answers the next command.
struct RefusalCase {
    const char* name;
    std::function<void(TableSizes&)> sizes;            // changes to the announced sizes
    int tablesSent;                                    // tables the PC sends, each after its q
    std::function<void(std::vector<uint8_t>&)> damage; // done to the frames of the last one
    const char* logLine;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

void NoChange(TableSizes&) {}
void Intact(std::vector<uint8_t>&) {}

// Stores a fresh packet CRC in the end packet at the end of `frames`, so only the change made
// to it shows.
void ResealEndPacket(std::vector<uint8_t>& frames) {
    const auto end = frames.end() - PACKET_SIZE;
    Packet p;
    std::copy(end, frames.end(), p.begin());
    SealPacket(p);
    std::copy(p.begin(), p.end(), end);
}

const RefusalCase kRefusalCases[] = {
    {"SatelliteSizeNotWholeRecords", [](TableSizes& s) { s[0] = 25; }, 0, Intact,
     "refuse table 0 size 25: not a multiple of the satellite record (24 bytes)"},
    {"TransponderTableAboveCapacity", [](TableSizes& s) { s[1] = 1537 * 16; }, 1, Intact,
     "refuse table 1 size 24592: above the transponder table's capacity of 24576 bytes"},
    {"TvTableAboveCapacity", [](TableSizes& s) { s[2] = 4001 * 48; }, 2, Intact,
     "refuse table 2 size 192048"},
    {"RadioSizeNotWholeRecords", [](TableSizes& s) { s[3] = 50; }, 3, Intact,
     "refuse table 3 size 50"},
    {"ConfigurationOfAnotherSize", [](TableSizes& s) { s[4] = 4891; }, 4, Intact,
     "refuse table 4 size 4891: the system configuration is 4892 bytes"},
    {"WrongImageCrc", NoChange, 2,
     [](std::vector<uint8_t>& f) {
         f[f.size() - PACKET_SIZE + 3] ^= 0x80;
         ResealEndPacket(f);
     },
     "recv table 1 blocks 1 crc bad"},
    {"DamagedBlockByte", NoChange, 2,
     [](std::vector<uint8_t>& f) { f[BLOCK_DATA_OFFSET + 10] ^= 0x01; },
     "recv table 1 blocks 1 crc bad"},
    {"EndPacketOfAnotherTable", NoChange, 2,
     [](std::vector<uint8_t>& f) {
         f[f.size() - PACKET_SIZE + 2] = 2;
         ResealEndPacket(f);
     },
     "refuse table 1 end packet header 11 23 02"},
    {"EndPacketWithBadPacketCrc", NoChange, 2,
     [](std::vector<uint8_t>& f) { f[f.size() - 1] ^= 0x01; },
     "refuse table 1 end packet: packet crc"},
    {"BlockOfAnotherTable", NoChange, 2, [](std::vector<uint8_t>& f) { f[2] = 7; },
     "refuse table 1 block 1 header 11 23 07"},
};

class SimDownloadRefusalTest : public DatabaseTest,
                               public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(SimDownloadRefusalTest, GoesSilentAndKeepsItsDatabase) {
    const RefusalCase& c = GetParam();
    const TableImages sent = MakeDatabase({2, 6, 3, 2}, 9);
    TableSizes sizes = SizesOf(sent);
    c.sizes(sizes);
    ResetDatabaseState();
    MakeSampleDatabase(SAMPLE_SMALL);
    const TableImages boxDatabase = ImagesOfDatabase();

    SimProcess box;
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    ASSERT_TRUE(pc.write(DownloadCommand(sizes)));
    for (int t = 0; t < c.tablesSent; ++t) {
        ASSERT_TRUE(IsReply(pc.read(PACKET_SIZE), 'q')) << "table " << t;
        std::vector<uint8_t> frames = TableFrames(t, sent[static_cast<size_t>(t)]);
        if (t + 1 == c.tablesSent)
            c.damage(frames);
        ASSERT_TRUE(pc.write(frames));
    }
    ASSERT_TRUE(box.waitForLog(c.logLine)) << box.readLog();
    EXPECT_TRUE(pc.readFor(200ms).empty());
    EXPECT_FALSE(std::filesystem::exists(box.outDir() + "/downloaded.UDB"));

    ASSERT_TRUE(pc.write(ConnectCommand()));
    EXPECT_TRUE(IsReply(pc.read(PACKET_SIZE), 's'));
    const UploadStream up = RunUpload(pc);
    ASSERT_EQ(up.problem, "");
    EXPECT_EQ(up.images, boxDatabase);
}

INSTANTIATE_TEST_SUITE_P(Refusals, SimDownloadRefusalTest, ::testing::ValuesIn(kRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A transfer that stops halfway gives up after the frame time-out and the box is idle again.
struct StallCase {
    const char* name;
    size_t bytesOfTable0; // how much of the satellite table's frames the PC sends
    const char* logLine;
};

void PrintTo(const StallCase& c, std::ostream* os) {
    *os << c.name;
}

const StallCase kStallCases[] = {
    {"NothingAfterTheReadyReply", 0, "timeout table 0 block 1 of 1"},
    {"HalfABlock", 2000, "timeout table 0 block 1 of 1"},
    {"BlockWithoutEndPacket", BLOCK_SIZE, "timeout table 0 end packet"},
    {"HalfAnEndPacket", BLOCK_SIZE + 100, "timeout table 0 end packet"},
};

class SimDownloadStallTest : public DatabaseTest,
                             public ::testing::WithParamInterface<StallCase> {};

TEST_P(SimDownloadStallTest, GivesUpAfterTheFrameTimeout) {
    const StallCase& c = GetParam();
    const TableImages sent = MakeDatabase({2, 6, 3, 2}, 4);
    SimProcess box({"--frame-timeout", "300"});
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    ASSERT_TRUE(pc.write(DownloadCommand(SizesOf(sent))));
    ASSERT_TRUE(IsReply(pc.read(PACKET_SIZE), 'q'));
    const std::vector<uint8_t> frames = TableFrames(0, sent[0]);
    ASSERT_TRUE(pc.write(frames.data(), c.bytesOfTable0));
    ASSERT_TRUE(box.waitForLog(c.logLine)) << box.readLog();

    // The partial frame is gone: a connect right after it is answered.
    ASSERT_TRUE(pc.write(ConnectCommand()));
    EXPECT_TRUE(IsReply(pc.read(PACKET_SIZE), 's'));
}

INSTANTIATE_TEST_SUITE_P(Stalls, SimDownloadStallTest, ::testing::ValuesIn(kStallCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimDownloadFlowTest, ACommandInsteadOfBlocksAbandonsTheTransfer) {
    const TableImages sent = MakeDatabase({2, 6, 3, 2}, 4);
    SimProcess box;
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    ASSERT_TRUE(pc.write(DownloadCommand(SizesOf(sent))));
    ASSERT_TRUE(IsReply(pc.read(PACKET_SIZE), 'q'));
    ASSERT_TRUE(pc.write(TableFrames(0, sent[0])));
    ASSERT_TRUE(IsReply(pc.read(PACKET_SIZE), 'q'));
    // The PC gave up and connects again: the box answers at once, without a time-out.
    ASSERT_TRUE(pc.write(ConnectCommand()));
    EXPECT_TRUE(IsReply(pc.read(PACKET_SIZE), 's'));
    EXPECT_NE(box.readLog().find("abandon table 1: a command arrived\nrecv P\n"), std::string::npos)
        << box.readLog();
}

} // namespace
