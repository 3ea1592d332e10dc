// Each fault of the simulated box: what the PC does and what it must see.

#include "PtyClient.h"
#include "SimFrames.h"
#include "SimProcess.h"

#include "common/Endian.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "link/Crc.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace std::chrono_literals;

// The tables of the database the box holds when no file is given.
TableImages SampleTables() {
    MakeSampleDatabase(SAMPLE_SMALL);
    const TableImages tables = ImagesOfDatabase();
    ResetDatabaseState();
    return tables;
}

std::vector<uint8_t> Connect(PtyClient& pc) {
    EXPECT_TRUE(pc.write(ConnectCommand()));
    return pc.read(PACKET_SIZE);
}

// Bytes of an upload of the sample up to, not including, table `table`.
size_t UploadBytesBefore(const TableImages& tables, int table) {
    size_t n = PACKET_SIZE;
    for (int t = 0; t < table; ++t) {
        const auto size = static_cast<uint32_t>(tables[static_cast<size_t>(t)].size());
        if (size != 0)
            n += BlockCount(size) * static_cast<size_t>(BLOCK_SIZE) + PACKET_SIZE;
    }
    return n;
}

struct FaultCase {
    const char* name;
    std::vector<std::string> args;
    // What the PC does and what it must observe.
    std::function<void(PtyClient&, SimProcess&)> run;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

const FaultCase kFaultCases[] = {
    {"Silence",
     {"--fault", "silence"},
     [](PtyClient& pc, SimProcess& box) {
         ASSERT_TRUE(pc.write(ConnectCommand()));
         ASSERT_TRUE(pc.write(UploadCommand()));
         ASSERT_TRUE(box.waitForLog("fault silence reply 2 not sent"));
         EXPECT_TRUE(pc.readFor(300ms).empty());
     }},
    {"BadCrcOfTheSecondReply",
     {"--fault", "bad-crc:2"},
     [](PtyClient& pc, SimProcess& box) {
         EXPECT_TRUE(IsReply(Connect(pc), 's'));
         std::vector<uint8_t> damaged = Connect(pc);
         ASSERT_EQ(damaged.size(), static_cast<size_t>(PACKET_SIZE));
         EXPECT_EQ(damaged[2], 's');
         EXPECT_FALSE(IsValidPacket(damaged.data(), damaged.size()));
         // One bit, in the CRC: flipping it back makes the packet whole.
         damaged[PACKET_CRC_OFFSET] ^= 0x01;
         EXPECT_TRUE(IsValidPacket(damaged.data(), damaged.size()));
         EXPECT_TRUE(IsReply(Connect(pc), 's'));
         EXPECT_TRUE(box.waitForLog("fault bad-crc reply 2\nsend reply s\n"));
     }},
    {"BadCrcCountsEveryReply",
     {"--fault", "bad-crc:1", "--fault", "bad-crc:3"},
     [](PtyClient& pc, SimProcess&) {
         // The V reply is the first reply; the tables still follow it.
         ASSERT_TRUE(pc.write(UploadCommand()));
         const size_t upload = UploadBytesBefore(SampleTables(), TABLES);
         const std::vector<uint8_t> got = pc.read(upload);
         ASSERT_EQ(got.size(), upload);
         EXPECT_FALSE(IsValidPacket(got.data(), PACKET_SIZE));
         EXPECT_EQ(got[2], 'V');
         EXPECT_TRUE(IsReply(Connect(pc), 's'));
         const std::vector<uint8_t> third = Connect(pc);
         EXPECT_EQ(third.size(), static_cast<size_t>(PACKET_SIZE));
         EXPECT_FALSE(IsValidPacket(third.data(), third.size()));
     }},
    {"WrongCodeOfTheUploadReply",
     {"--fault", "wrong-code:2"},
     [](PtyClient& pc, SimProcess&) {
         EXPECT_TRUE(IsReply(Connect(pc), 's'));
         const UploadStream up = RunUpload(pc);
         ASSERT_EQ(up.problem, "");
         EXPECT_TRUE(IsReply(up.reply, 'x'));
         EXPECT_EQ(up.sizes, SizesOf(SampleTables()));
         EXPECT_EQ(up.images, SampleTables());
     }},
    {"ShortLastBlockOfTheTvTable",
     {"--fault", "short-block:2"},
     [](PtyClient& pc, SimProcess& box) {
         const TableImages tables = SampleTables();
         ASSERT_EQ(BlockCount(static_cast<uint32_t>(tables[2].size())), 2u);
         ASSERT_TRUE(pc.write(UploadCommand()));
         const size_t expected = UploadBytesBefore(tables, 2) + BLOCK_SIZE + 1000;
         const std::vector<uint8_t> got = pc.read(expected);
         ASSERT_EQ(got.size(), expected);
         ASSERT_TRUE(box.waitForLog("fault short-block table 2 block 2 cut to 1000 bytes"));
         EXPECT_TRUE(pc.readFor(200ms).empty());
         // The cut block starts like a whole one.
         const size_t cut = expected - 1000;
         EXPECT_EQ(got[cut], HDR_IMAGE);
         EXPECT_EQ(got[cut + 2], 2);
     }},
    {"DamagedTransponderTableCrc",
     {"--fault", "table-crc:1"},
     [](PtyClient& pc, SimProcess&) {
         const TableImages tables = SampleTables();
         const UploadStream up = RunUpload(pc);
         ASSERT_EQ(up.problem, "");
         EXPECT_EQ(up.images, tables);
         for (size_t t = 0; t < TABLES; ++t) {
             const uint32_t crc = CalcCrc(tables[t].data(), tables[t].size());
             EXPECT_EQ(GetU32(up.ends[t].data(), 3) != crc, t == 1) << "table " << t;
         }
     }},
    {"SizeAboveTheSatelliteCapacity",
     {"--fault", "size:0:6120"},
     [](PtyClient& pc, SimProcess&) {
         const TableImages tables = SampleTables();
         const UploadStream up = RunUpload(pc);
         ASSERT_EQ(up.problem, "");
         EXPECT_EQ(up.sizes[0], 6120u);
         EXPECT_EQ(up.blockCounts[0], 2u);
         // The held satellites, then zeros up to the announced size; the CRC covers all.
         std::vector<uint8_t> expected = tables[0];
         expected.resize(6120, 0);
         EXPECT_EQ(up.images[0], expected);
         EXPECT_EQ(GetU32(up.ends[0].data(), 3), CalcCrc(expected.data(), expected.size()));
         EXPECT_EQ(up.images[1], tables[1]);
     }},
    {"SizeZeroForTheRadioTable",
     {"--fault", "size:3:0"},
     [](PtyClient& pc, SimProcess&) {
         const UploadStream up = RunUpload(pc);
         ASSERT_EQ(up.problem, "");
         EXPECT_EQ(up.sizes[3], 0u);
         EXPECT_TRUE(up.ends[3].empty());
         EXPECT_EQ(up.images[4], SampleTables()[4]);
         EXPECT_TRUE(pc.readFor(200ms).empty());
     }},
    {"DelayMissesAShortRead",
     {"--fault", "delay:1500"},
     [](PtyClient& pc, SimProcess& box) {
         ASSERT_TRUE(pc.write(ConnectCommand()));
         // A PC whose read gives up early sees nothing; a later read gets the whole reply.
         EXPECT_TRUE(pc.read(PACKET_SIZE, 300ms).empty());
         EXPECT_TRUE(IsReply(pc.read(PACKET_SIZE), 's'));
         EXPECT_TRUE(box.waitForLog("fault delay 1500 ms reply 1"));
     }},
    {"GarbageBeforeEveryReply",
     {"--fault", "garbage:37"},
     [](PtyClient& pc, SimProcess&) {
         for (int i = 0; i < 2; ++i) {
             ASSERT_TRUE(pc.write(ConnectCommand()));
             const std::vector<uint8_t> got = pc.read(37 + PACKET_SIZE);
             ASSERT_EQ(got.size(), 37u + PACKET_SIZE);
             EXPECT_FALSE(IsValidPacket(got.data(), PACKET_SIZE));
             EXPECT_TRUE(IsReply(std::vector<uint8_t>(got.begin() + 37, got.end()), 's'));
         }
         EXPECT_TRUE(pc.readFor(200ms).empty());
     }},
    {"HangupInTheUploadReply",
     {"--fault", "hangup:300"},
     [](PtyClient& pc, SimProcess& box) {
         EXPECT_TRUE(IsReply(Connect(pc), 's'));
         ASSERT_TRUE(pc.write(UploadCommand()));
         EXPECT_EQ(pc.read(37, 5s).size(), 37u);
         EXPECT_TRUE(pc.waitForHangup());
         ASSERT_TRUE(box.waitForExit());
         EXPECT_TRUE(box.exitedCleanly());
         EXPECT_NE(box.readLog().find("fault hangup after 300 bytes"), std::string::npos);
     }},
    {"HangupBeforeAnything",
     {"--fault", "hangup:0"},
     [](PtyClient& pc, SimProcess& box) {
         ASSERT_TRUE(box.waitForExit());
         EXPECT_TRUE(box.exitedCleanly());
         // The line may be gone before the PC could even open it.
         EXPECT_TRUE(!pc.isOpen() || pc.waitForHangup());
     }},
};

class SimFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SimFaultTest, PcSeesTheFault) {
    const FaultCase& c = GetParam();
    SimProcess box(c.args);
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    c.run(pc, box);
    if (box.running()) {
        EXPECT_TRUE(box.stop()) << box.readStderr();
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, SimFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
