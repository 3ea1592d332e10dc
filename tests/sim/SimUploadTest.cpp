// The upload stream of the simulated box: the V reply and the tables of the database it
// holds, checked against a database file written with the core.

#include "PtyClient.h"
#include "SimFrames.h"
#include "SimProcess.h"

#include "TestSupport.h"
#include "common/Format.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"
#include "link/Crc.h"

#include <gtest/gtest.h>

namespace {

struct UploadCase {
    const char* name;
    SampleSize size;
    unsigned seed;
    const char* baud; // nullptr: no pacing
};

void PrintTo(const UploadCase& c, std::ostream* os) {
    *os << c.name;
}

const UploadCase kUploadCases[] = {
    // 100 TV channels are 4800 bytes: two blocks, the second mostly padding.
    {"EmptyRadioTableIsNotSent", {3, 10, 100, 0}, 11, nullptr},
    {"OnlyTranspondersAndConfiguration", {0, 1, 0, 0}, 12, nullptr},
    {"FullTables", SAMPLE_FULL, 13, nullptr},
    {"PacedAtLineRate", SAMPLE_SMALL, 14, "115200"},
};

class SimUploadTest : public DatabaseTest, public ::testing::WithParamInterface<UploadCase> {
  protected:
    TempDir m_tmp;
};

TEST_P(SimUploadTest, StreamsTheTablesOfTheHeldDatabase) {
    const UploadCase& c = GetParam();
    MakeSampleDatabase(c.size, c.seed);
    FillPattern(g_SysConfig, sizeof g_SysConfig, c.seed);
    const TableImages held = ImagesOfDatabase();
    ASSERT_TRUE(StoreUdbFile(m_tmp.path("box.UDB")).Ok());
    ResetDatabaseState();

    std::vector<std::string> args = {"--udb", m_tmp.path("box.UDB")};
    if (c.baud)
        args.insert(args.end(), {"--baud", c.baud});
    SimProcess box(args);
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    ASSERT_TRUE(pc.isOpen());

    const UploadStream up = RunUpload(pc);
    ASSERT_EQ(up.problem, "");
    EXPECT_EQ(up.reply[2], 'V');
    EXPECT_EQ(up.sizes, SizesOf(held));
    for (int t = 0; t < TABLES; ++t) {
        const auto ti = static_cast<size_t>(t);
        SCOPED_TRACE("table " + std::to_string(t));
        EXPECT_EQ(up.images[ti], held[ti]);
        EXPECT_EQ(up.blockCounts[ti], BlockCount(static_cast<uint32_t>(held[ti].size())));
        if (held[ti].empty()) {
            EXPECT_TRUE(up.ends[ti].empty());
            continue;
        }
        ASSERT_EQ(up.ends[ti].size(), static_cast<size_t>(PACKET_SIZE));
        EXPECT_EQ(GetU32(up.ends[ti].data(), 3), CalcCrc(held[ti].data(), held[ti].size()));
    }
    // Nothing follows the configuration's end packet.
    ASSERT_TRUE(box.waitForLog("send table 4"));
    EXPECT_TRUE(pc.readFor(std::chrono::milliseconds(200)).empty());
    const TableSizes s = SizesOf(held);
    EXPECT_NE(box.readLog().find(
                  Format("recv V\nsend V sizes %u %u %u %u %u\n", s[0], s[1], s[2], s[3], s[4])),
              std::string::npos)
        << box.readLog();
}

INSTANTIATE_TEST_SUITE_P(Databases, SimUploadTest, ::testing::ValuesIn(kUploadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimUpload, WithoutAFileTheBoxHoldsTheSmallSample) {
    ResetDatabaseState();
    MakeSampleDatabase(SAMPLE_SMALL);
    const TableImages sample = ImagesOfDatabase();
    ResetDatabaseState();

    SimProcess box;
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    const UploadStream up = RunUpload(pc);
    ASSERT_EQ(up.problem, "");
    EXPECT_EQ(up.sizes, (TableSizes{144, 768, 5760, 1440, 4892}));
    EXPECT_EQ(up.images, sample);
}

TEST(SimUpload, ARepeatedUploadSendsTheSameStream) {
    SimProcess box;
    ASSERT_TRUE(box.started());
    PtyClient pc(box.devicePath());
    const UploadStream first = RunUpload(pc);
    const UploadStream second = RunUpload(pc);
    ASSERT_EQ(first.problem, "");
    ASSERT_EQ(second.problem, "");
    EXPECT_EQ(first.images, second.images);
    EXPECT_EQ(first.ends, second.ends);
}

} // namespace
