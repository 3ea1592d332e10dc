#include "db/BoxBackups.h"
#include "db/BoxWrite.h"

#include "TestSupport.h"
#include "db/Database.h"
#include "db/DatabaseDelta.h"
#include "db/DatabaseImage.h"
#include "db/SampleDatabase.h"
#include "db/TableCompare.h"
#include "db/UdbFile.h"

#include <gtest/gtest.h>

#include "common/Format.h"

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>

namespace {

const BackupStation kPort1{"/dev/ttyUSB1", "/dev/ttyUSB1", ""};
const BackupStation kPort2{"/dev/ttyUSB2", "/dev/ttyUSB2", ""};
const BackupStation kUsb{"/dev/ttyUSB0", "/dev/ttyUSB0", "A50285BI"};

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

TEST_F(BoxBackupsTest, NamesCarryTheBoxTheStationAndTheTimeAndNothingAFileNameCannotHold) {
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
    for (const auto& c : cases) {
        EXPECT_EQ(BackupBoxName(c.identity), c.box) << c.identity;
        // Cleaned up, a name carries a hash of the identity as the box reported it.
        EXPECT_TRUE(std::regex_match(
            BackupBoxPart(c.identity),
            std::regex(std::regex_replace(c.box, std::regex("\\."), "\\.") + "~[0-9a-f]{8}")))
            << BackupBoxPart(c.identity);
    }
    // A clean identity is its own name.
    EXPECT_EQ(BackupBoxPart("SOVREK-STB-01"), "SOVREK-STB-01");
    EXPECT_EQ(BackupBoxPart(std::string("SOVREK-STB-01\0\0\0", 16)), "SOVREK-STB-01");
    // Identities that clean up alike keep names of their own, and none is a clean one's.
    const char* alike[] = {"a/b", " a b ", "a b", "a_b", "", " ", "\x01", "\x7f\xff"};
    std::set<std::string> parts;
    for (const char* identity : alike)
        EXPECT_TRUE(parts.insert(BackupBoxPart(identity)).second) << identity;

    BackupStation usb{"/dev/ttyUSB0", "/dev/ttyUSB0", "A50285BI"};
    BackupStation pty{"/dev/pts/3", "/dev/pts/3", ""};
    EXPECT_EQ(usb.Key(), "usb:A50285BI");
    EXPECT_EQ(pty.Key(), "port:/dev/pts/3");
    EXPECT_EQ(usb.Text(), "/dev/ttyUSB0 (adapter A50285BI)");
    EXPECT_EQ(pty.Text(), "/dev/pts/3");
    EXPECT_EQ(BackupFileName("STB-9000", usb, At(2026, 12, 13, 9, 5, 7)),
              "STB-9000@usb-A50285BI-20261213-090507.UDB");
    EXPECT_EQ(BackupFileName("STB-9000", pty, At(2026, 12, 13, 9, 5, 7)),
              "STB-9000@pts_3-20261213-090507.UDB");
    EXPECT_EQ(BackupFileName("STB-9000", BackupStation{}, At(2026, 12, 13, 9, 5, 7)),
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
        ASSERT_TRUE(StoreBackup(folder, "BOX A", kPort1, Format("run %d", i),
                                At(2026, 1, 1 + i, 12, 0, 0), path, error))
            << error;
    // Two in the same second do not replace each other.
    ASSERT_TRUE(
        StoreBackup(folder, "BOX A", kPort1, "run 5", At(2026, 1, 5, 12, 0, 0), path, error));
    const std::string second = path;
    EXPECT_TRUE(std::regex_match(std::filesystem::path(path).filename().string(),
                                 std::regex(R"(BOX_A~[0-9a-f]{8}@ttyUSB1-20260105-120000-2\.UDB)")))
        << path;
    ASSERT_TRUE(
        StoreBackup(folder, "Other", kPort1, "run 6", At(2026, 2, 1, 0, 0, 0), path, error));
    WriteBytes(folder + "/notes-20260101-000000.UDB", {1, 2, 3}); // not a database
    WriteBytes(folder + "/readme.txt", {1});

    const std::vector<BackupEntry> a = ListBackups(folder, "BOX A");
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[0].time, At(2026, 1, 5, 12, 0, 0));
    EXPECT_EQ(a[0].path, second); // the second of one second is the newer
    EXPECT_EQ(a[1].time, At(2026, 1, 5, 12, 0, 0));
    EXPECT_EQ(a.back().time, At(2026, 1, 1, 12, 0, 0));
    EXPECT_EQ(a[0].satellites, 6);
    EXPECT_EQ(a[0].transponders, 48);
    EXPECT_EQ(a[0].tvChannels, 120);
    EXPECT_EQ(a[0].radioChannels, 30);
    EXPECT_EQ(a[0].dataVersion, SAMPLE_DATA_VERSION);
    EXPECT_EQ(a[0].identity, "BOX A");
    EXPECT_EQ(a[0].stationKey, "port:/dev/ttyUSB1");
    EXPECT_EQ(a[0].port, "/dev/ttyUSB1");
    EXPECT_EQ(a[0].run, "run 5");
    EXPECT_EQ(ListBackups(folder).size(), 7u);

    // A backup is the database byte for byte.
    const std::vector<uint8_t> image = BuildUdbImage();
    EXPECT_EQ(ReadBytes(a[0].path), image);

    EXPECT_EQ(PruneBackups(folder, "BOX A", kPort1, 2, "now"), 4);
    const std::vector<BackupEntry> left = ListBackups(folder, "BOX A");
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1].time, At(2026, 1, 5, 12, 0, 0));
    EXPECT_FALSE(std::filesystem::exists(a.back().path + ".meta")); // gone with its backup
    EXPECT_EQ(ListBackups(folder, "Other").size(), 1u);             // another box's are not touched
}

// Boxes of one model share an identity: each station keeps its own backups, and identities that
// clean up to one name are told apart by what the backup records.
TEST_F(BoxBackupsTest, EachStationKeepsItsOwnBackups) {
    const std::string folder = m_Dir.path("backups");
    MakeSampleDatabase(SAMPLE_SMALL);
    std::string path, error;
    const BackupStation stations[] = {kPort1, kPort2, kUsb};
    for (int day = 1; day <= 3; ++day) {
        for (const BackupStation& s : stations) {
            ASSERT_TRUE(StoreBackup(folder, "STB", s, Format("run %d", day),
                                    At(2026, 3, day, 10, 0, 0), path, error))
                << error;
            PruneBackups(folder, "STB", s, 2, Format("run %d", day));
        }
    }
    for (const BackupStation& s : stations) {
        const std::vector<BackupEntry> kept = ListBackups(folder, "STB", s);
        ASSERT_EQ(kept.size(), 2u) << s.Key();
        EXPECT_EQ(kept[0].time, At(2026, 3, 3, 10, 0, 0));
        EXPECT_EQ(kept[1].time, At(2026, 3, 2, 10, 0, 0));
        for (const BackupEntry& e : kept)
            EXPECT_EQ(e.stationKey, s.Key());
    }
    // The USB adapter is the station wherever it is plugged in.
    const BackupStation moved{"/dev/ttyUSB7", "/dev/ttyUSB7", "A50285BI"};
    EXPECT_EQ(ListBackups(folder, "STB", moved).size(), 2u);

    // "a/b" and " a b " clean up alike; their backups stay apart all the same.
    for (const char* identity : {"a/b", " a b "}) {
        for (int day = 1; day <= 2; ++day)
            ASSERT_TRUE(
                StoreBackup(folder, identity, kPort1, "r", At(2026, 4, day, 0, 0, 0), path, error));
    }
    EXPECT_EQ(PruneBackups(folder, "a/b", kPort1, 1, "now"), 1);
    EXPECT_EQ(ListBackups(folder, "a/b", kPort1).size(), 1u);
    EXPECT_EQ(ListBackups(folder, " a b ", kPort1).size(), 2u);
}

TEST_F(BoxBackupsTest, NeitherARestoredBackupNorOneOfTheRunNorAnOldOneIsPruned) {
    const std::string folder = m_Dir.path("backups");
    MakeSampleDatabase(SAMPLE_SMALL);
    std::string oldest, path, error;
    ASSERT_TRUE(
        StoreBackup(folder, "STB", kPort1, "yesterday", At(2026, 5, 1, 0, 0, 0), oldest, error));
    ASSERT_TRUE(StoreBackup(folder, "STB", kPort1, "batch", At(2026, 5, 2, 0, 0, 0), path, error));
    const std::string ofTheBatch = path;
    ASSERT_TRUE(StoreBackup(folder, "STB", kPort1, "batch", At(2026, 5, 3, 0, 0, 0), path, error));
    // Named the older way, with no record of its station: it may be any station's.
    const std::string legacy = folder + "/STB-20260101-000000.UDB";
    WriteBytes(legacy, BuildUdbImage());

    // Written back to the box, the oldest is spared; so is what the batch made.
    EXPECT_EQ(PruneBackups(folder, "STB", kPort1, 1, "batch", {oldest}), 0);
    EXPECT_EQ(ListBackups(folder, "STB").size(), 4u);
    // Through another name of the same file too.
    const std::string link = m_Dir.path("chosen.UDB");
    std::filesystem::create_symlink(oldest, link);
    EXPECT_EQ(PruneBackups(folder, "STB", kPort1, 1, "later", {link}), 1);
    EXPECT_TRUE(std::filesystem::exists(oldest));
    EXPECT_FALSE(std::filesystem::exists(ofTheBatch));
    EXPECT_TRUE(std::filesystem::exists(legacy));

    // The old backup is listed (for the box on any port) with nothing known of its station.
    const std::vector<BackupEntry> listed = ListBackups(folder, "STB", kPort2);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].path, legacy);
    EXPECT_EQ(listed[0].stationKey, "");
    EXPECT_EQ(ListBackups(folder, "STB", kPort1).size(), 3u);
}

TEST_F(BoxBackupsTest, BackupsAreForTheirUserAloneAndTheirRecordSurvivesAnyIdentity) {
    const std::string folder = m_Dir.path("data/sovrek/backups");
    MakeSampleDatabase(SAMPLE_SMALL);
    std::string path, error;
    const std::string odd("line\nbreak %41 \xff\x01=", 18);
    ASSERT_TRUE(StoreBackup(folder, odd, kUsb, "r=1", At(2026, 6, 1, 0, 0, 0), path, error));
    const auto mode = [](const std::string& p) {
        return std::filesystem::status(p).permissions() & std::filesystem::perms::all;
    };
    using std::filesystem::perms;
    EXPECT_EQ(mode(path), perms::owner_read | perms::owner_write);
    EXPECT_EQ(mode(path + ".meta"), perms::owner_read | perms::owner_write);
    for (const char* f : {"data", "data/sovrek", "data/sovrek/backups"})
        EXPECT_EQ(mode(m_Dir.path(f)), perms::owner_all) << f;
    const std::vector<BackupEntry> listed = ListBackups(folder, odd);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].identity, odd);
    EXPECT_EQ(listed[0].run, "r=1");
    EXPECT_EQ(listed[0].stationKey, "usb:A50285BI");

    // A folder an older version made open to others is closed.
    const std::string open = m_Dir.path("open");
    std::filesystem::create_directory(open);
    std::filesystem::permissions(open, perms::owner_all | perms::group_read | perms::others_read);
    ASSERT_TRUE(StoreBackup(open, "STB", kUsb, "r", At(2026, 6, 1, 0, 0, 0), path, error));
    EXPECT_EQ(mode(open), perms::owner_all);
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

TEST_F(BoxBackupsTest, AKeptBackupIsTheBoxsDatabaseByteForByte) {
    // The database in memory; the box holds another one (seed 2).
    MakeSampleDatabase(SAMPLE_SMALL);
    const std::vector<uint8_t> mine = BuildUdbImage();
    const CDatabaseSnapshot mySnapshot;
    MakeSampleDatabase(SAMPLE_SMALL, 2);
    const std::vector<uint8_t> boxImage = BuildUdbImage();
    DatabaseImages box = ImagesInMemory();
    box.dataVersion = SelectedDataVersion() ? SelectedDataVersion() : "";
    mySnapshot.Restore();

    BoxWriteOptions options;
    options.folder = m_Dir.path("backups");
    std::string path, error;
    ASSERT_TRUE(KeepBackup(options, true, box, "BOX", At(2026, 3, 1, 8, 0, 0), path, error))
        << error;
    EXPECT_EQ(ReadBytes(path), boxImage);
    EXPECT_EQ(BuildUdbImage(), mine);

    // What was written against what the box holds: equal, then not.
    EXPECT_TRUE(CompareImages(box, box).same);
    DatabaseImages readBack = box;
    readBack[TableImage::TvChannels][2 * CH_RECORD_SIZE + 20] ^= 1;
    EXPECT_EQ(CompareImages(box, readBack).table, 2);
}

// Restoring the oldest backup with one kept: the backup the write makes first must not prune
// the one being written back (a failed restore would leave no restore point).
TEST_F(BoxBackupsTest, TheBackupBeingRestoredIsNotPrunedByTheWritesOwnBackup) {
    MakeSampleDatabase(SAMPLE_SMALL);
    const std::string folder = m_Dir.path("backups");
    std::string restoring, path, error;
    ASSERT_TRUE(
        StoreBackup(folder, "BOX", kPort1, "earlier", At(2026, 3, 1, 8, 0, 0), restoring, error));
    MakeSampleDatabase(SAMPLE_SMALL, 2);
    const DatabaseImages box = ImagesInMemory();
    for (const bool restore : {true, false}) {
        BoxWriteOptions options;
        options.folder = folder;
        options.keep = 1;
        options.station = kPort1;
        options.run = restore ? "restore" : "later";
        if (restore)
            options.spared = {restoring};
        ASSERT_TRUE(KeepBackup(options, true, box, "BOX", At(2026, 3, restore ? 2 : 3, 8, 0, 0),
                               path, error))
            << error;
        EXPECT_EQ(std::filesystem::exists(restoring), restore);
        EXPECT_TRUE(std::filesystem::exists(path));
    }
    EXPECT_EQ(ListBackups(folder, "BOX", kPort1).size(), 1u);
}

TEST_F(BoxBackupsTest, AFailedReadMakesNoBackup) {
    MakeSampleDatabase(SAMPLE_SMALL);
    const DatabaseImages half = ImagesInMemory();
    BoxWriteOptions options;
    options.folder = m_Dir.path("b");
    std::string path, error;
    EXPECT_FALSE(KeepBackup(options, false, half, "BOX", 0, path, error));
    EXPECT_EQ(error, "The box's database could not be read, so no backup was made.");
    EXPECT_TRUE(ListBackups(options.folder).empty());
    // A folder that cannot be made is a failed backup too.
    WriteBytes(m_Dir.path("file"), {1});
    options.folder = m_Dir.path("file/backups");
    EXPECT_FALSE(KeepBackup(options, true, half, "BOX", 0, path, error));
    EXPECT_NE(error.find("cannot be made"), std::string::npos) << error;
}

} // namespace
