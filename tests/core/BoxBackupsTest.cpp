#include "db/BoxBackups.h"
#include "db/BoxWrite.h"

#include "TestSupport.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/TableCompare.h"
#include "db/UdbFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class BoxBackupsTest : public DatabaseTest {
  protected:
    TempDir m_Dir;

    static std::time_t At(int year, int month, int day, int hour, int minute, int second) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        tm.tm_isdst = -1;
        return std::mktime(&tm);
    }
};

TEST_F(BoxBackupsTest, NamesCarryTheBoxAndTheTimeAndNothingAFileNameCannotHold) {
    const struct {
        const char* identity;
        const char* box;
    } cases[] = {
        {"STB-9000 HD   ", "STB-9000_HD"},
        {"../../etc/x", ".._.._etc_x"},
        {"\x1b[31mred", "31mred"},
        {"   ", "box"},
        {"", "box"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupBoxName(c.identity), c.box) << c.identity;
    EXPECT_EQ(BackupFileName("STB-9000", At(2026, 12, 13, 9, 5, 7)),
              "STB-9000-20261213-090507.UDB");
}

TEST_F(BoxBackupsTest, TheFolderFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string kept = old ? old : "";
    const char* home = std::getenv("HOME");
    const std::string keptHome = home ? home : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(BackupFolder(), "/data/home/sovrek/backups");
    // A relative XDG_DATA_HOME is to be ignored: the home folder's default then.
    setenv("XDG_DATA_HOME", "relative", 1);
    setenv("HOME", "/home/user", 1);
    EXPECT_EQ(BackupFolder(), "/home/user/.local/share/sovrek/backups");
    if (old)
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (home)
        setenv("HOME", keptHome.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST_F(BoxBackupsTest, StoredBackupsAreListedNewestFirstWithTheirCountsAndPruned) {
    const std::string folder = m_Dir.path("backups/deeper");
    MakeSampleDatabase(SAMPLE_SMALL);
    std::string path, error;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(StoreBackup(folder, "BOX A", At(2026, 1, 1 + i, 12, 0, 0), path, error))
            << error;
    // Two in the same second do not replace each other.
    ASSERT_TRUE(StoreBackup(folder, "BOX A", At(2026, 1, 5, 12, 0, 0), path, error));
    EXPECT_EQ(std::filesystem::path(path).filename(), "BOX_A-20260105-120000-2.UDB");
    ASSERT_TRUE(StoreBackup(folder, "Other", At(2026, 2, 1, 0, 0, 0), path, error));
    WriteBytes(folder + "/notes-20260101-000000.UDB", {1, 2, 3}); // not a database
    WriteBytes(folder + "/readme.txt", {1});

    const std::vector<BackupEntry> a = ListBackups(folder, "BOX A");
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[0].time, At(2026, 1, 5, 12, 0, 0));
    EXPECT_EQ(a.back().time, At(2026, 1, 1, 12, 0, 0));
    EXPECT_EQ(a[0].satellites, 6);
    EXPECT_EQ(a[0].transponders, 48);
    EXPECT_EQ(a[0].tvChannels, 120);
    EXPECT_EQ(a[0].radioChannels, 30);
    EXPECT_EQ(a[0].dataVersion, SAMPLE_DATA_VERSION);
    EXPECT_EQ(ListBackups(folder).size(), 7u);

    // A backup is the database byte for byte.
    const std::vector<uint8_t> image = BuildUdbImage();
    EXPECT_EQ(ReadBytes(a[0].path), image);

    EXPECT_EQ(PruneBackups(folder, "BOX A", 2), 4);
    const std::vector<BackupEntry> left = ListBackups(folder, "BOX A");
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1].time, At(2026, 1, 5, 12, 0, 0));
    EXPECT_EQ(ListBackups(folder, "Other").size(), 1u); // another box's are not touched
}

TEST_F(BoxBackupsTest, AComparisonNamesTheFirstDifferingTableAndRecord) {
    MakeSampleDatabase(SAMPLE_SMALL);
    const CDatabaseSnapshot written;
    EXPECT_TRUE(CompareWithSnapshot(written).same);
    // Bytes beyond the counts take no part.
    g_ChListHead[0][500].setPcrPid(77);
    EXPECT_TRUE(CompareWithSnapshot(written).same);

    struct Case {
        std::function<void()> damage;
        int table;
        int record;
        const char* text;
    };
    const Case cases[] = {
        {[] { g_ChListHead[0][16].setAudioPid(1); }, 2, 16,
         "The box holds another TV channel 17 (\"Travel 16\") than was written."},
        {[] { g_TpTable[3].setFreq(1); }, 1, 3,
         "The box holds another transponder 4 than was written."},
        {[] { g_ChCount[1] = 29; }, 3, -1,
         "The box holds 29 radio channels where 30 were written."},
        {[] { g_SysConfig[100] ^= 1; }, 4, 100,
         "The box holds another system configuration than was written (byte 100 differs)."},
    };
    for (const Case& c : cases) {
        written.Restore();
        c.damage();
        const TableDifference d = CompareWithSnapshot(written);
        EXPECT_FALSE(d.same);
        EXPECT_EQ(d.table, c.table);
        EXPECT_EQ(d.record, c.record);
        EXPECT_EQ(d.text, c.text);
    }
}

TEST_F(BoxBackupsTest, AWriteLendsTheDatabaseAndGivesItBack) {
    // The database to write; the box holds another one (seed 2).
    MakeSampleDatabase(SAMPLE_SMALL);
    const std::vector<uint8_t> mine = BuildUdbImage();
    const CDatabaseSnapshot mySnapshot;
    MakeSampleDatabase(SAMPLE_SMALL, 2);
    const std::vector<uint8_t> boxImage = BuildUdbImage();
    std::vector<uint8_t> boxConfig(g_SysConfig, g_SysConfig + SYS_CONFIG_SIZE);
    mySnapshot.Restore();

    BoxWriteOptions options;
    options.folder = m_Dir.path("backups");
    options.keepConfig = true;
    CBoxWrite write(options);
    write.Begin();
    write.BeforeBackup();
    EXPECT_EQ(g_SatCount, 0); // emptied for the box's database
    ASSERT_EQ(LoadUdbImage(boxImage).status, UdbLoadStatus::Loaded); // what the read brings
    std::string path, error;
    ASSERT_TRUE(write.AfterBackup(true, "BOX", At(2026, 3, 1, 8, 0, 0), path, error)) << error;
    EXPECT_EQ(ReadBytes(path), boxImage);
    // The database to write is back, with the box's configuration block.
    EXPECT_EQ(std::vector<uint8_t>(g_SysConfig, g_SysConfig + SYS_CONFIG_SIZE), boxConfig);
    g_SysConfig[0] = mine[mine.size() - SYS_CONFIG_SIZE];
    std::vector<uint8_t> sent = BuildUdbImage();
    std::copy(boxConfig.begin(), boxConfig.end(), sent.end() - SYS_CONFIG_SIZE);
    std::copy(boxConfig.begin(), boxConfig.end(), g_SysConfig);

    // The box stores what was sent; the read-back compares equal, then not.
    write.BeforeVerify();
    ASSERT_EQ(LoadUdbImage(sent).status, UdbLoadStatus::Loaded);
    EXPECT_TRUE(write.AfterVerify(true).same);
    g_ChListHead[0][2].setVideoPid(3);
    EXPECT_EQ(write.AfterVerify(true).table, 2);
    EXPECT_FALSE(write.AfterVerify(false).same);

    write.End();
    EXPECT_EQ(BuildUdbImage(), mine);
}

TEST_F(BoxBackupsTest, AFailedReadMakesNoBackupButLeavesTheDatabaseToWrite) {
    MakeSampleDatabase(SAMPLE_SMALL);
    const std::vector<uint8_t> mine = BuildUdbImage();
    BoxWriteOptions options;
    options.folder = m_Dir.path("b");
    options.keepConfig = true;
    CBoxWrite write(options);
    write.Begin();
    write.BeforeBackup();
    g_SysConfig[5] ^= 0xFF; // half a read
    std::string path, error;
    EXPECT_FALSE(write.AfterBackup(false, "BOX", 0, path, error));
    EXPECT_EQ(error, "The box's database could not be read, so no backup was made.");
    EXPECT_TRUE(ListBackups(options.folder).empty());
    // Nothing of the failed read goes out, not even its configuration block.
    EXPECT_EQ(BuildUdbImage(), mine);
    // A folder that cannot be made is a failed backup too.
    WriteBytes(m_Dir.path("file"), {1});
    options.folder = m_Dir.path("file/backups");
    options.keepConfig = false;
    CBoxWrite second(options);
    second.Begin();
    second.BeforeBackup();
    MakeSampleDatabase(SAMPLE_SMALL, 3);
    EXPECT_FALSE(second.AfterBackup(true, "BOX", 0, path, error));
    EXPECT_NE(error.find("cannot be made"), std::string::npos) << error;
    EXPECT_EQ(BuildUdbImage(), mine);
}

} // namespace
