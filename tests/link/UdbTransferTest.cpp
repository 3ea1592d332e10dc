/*
 * Checks the transfer of the user database between memory and the simulated box. An upload fetches
 * the tables from the box into memory, and a download sends memory's tables to the box, which
 * stores them as downloaded.UDB. Box files are prepared with BoxDatabase, and memory is filled
 * with a different database by LoadOther. After each run, the tables are compared as one byte
 * string from TablesNow, along with counts, the data version, status lines and the box's log.
 * Faults given to the box cover damaged, short, oversized, empty and missing tables, and a cancel
 * in mid-upload.
 */
#include "link/UdbTransfer.h"

#include "LinkRunRecorder.h"
#include "SimProcess.h"
#include "TestSupport.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"
#include "link/Crc.h"

#include <gtest/gtest.h>

namespace {

// The tables as one byte string: counts, valid records, configuration.
std::vector<uint8_t> TablesNow() {
    // Drops the first 28 bytes of the image, the mark and the version, so two databases compare by
    // their tables alone.
    std::vector<uint8_t> image = BuildUdbImage();
    image.erase(image.begin(), image.begin() + 28); // mark and version
    return image;
}

class UdbTransferTest : public DatabaseTest {
  protected:
    // Writes a sample database for the box to hold and returns its tables; memory is reset.
    std::vector<uint8_t> BoxDatabase(const SampleSize& size, unsigned seed, const char* name) {
        // The seed picks the sample's contents, so the same size with another seed gives different
        // tables.
        MakeSampleDatabase(size, seed);
        const std::vector<uint8_t> tables = TablesNow();
        EXPECT_TRUE(StoreUdbFile(m_Tmp.path(name)).Ok());
        // The file is written before the reset, so the box holds this database while memory starts
        // empty.
        ResetDatabaseState();
        return tables;
    }

    // A database in memory that differs from every box database here.
    void LoadOther() {
        // Seed 99 is used by no box database here, so any table that was not replaced still shows
        // memory's own contents.
        MakeSampleDatabase(SAMPLE_SMALL, 99);
        SetFixedText(g_CurDataVer, "OLD");
    }

    TempDir m_Tmp;
};

TEST_F(UdbTransferTest, UploadReplacesEveryTableByteForByte) {
    const auto boxTables = BoxDatabase({12, 300, 700, 90}, 5, "box.UDB");
    SimProcess box({"--udb", m_Tmp.path("box.UDB"), "--data-version", "BOX-DATA-VERSION"});
    // The box is started with the same data version; after the successful upload, memory's data
    // version must be that text.
    SetFixedText(g_StbInfo.dataVersion, "BOX-DATA-VERSION");
    LoadOther();
    LinkRunRecorder rec;
    const LinkRunResult r = rec.Run(LINK_UPLOAD_UDB, box.devicePath(), 10);
    EXPECT_TRUE(r.success);
    EXPECT_EQ(rec.results, std::vector<bool>{true});
    EXPECT_EQ(TablesNow(), boxTables);
    EXPECT_STREQ(g_CurDataVer, "BOX-DATA-VERSION");
    for (const char* line :
         {"Satellite Image Transfer Success!", "TP Image Transfer Success!",
          "TV CH Image Transfer Success!", "Radio CH Image Transfer Success!",
          "System Config Image Transfer Success!", "TV CH Image Size [33600 Byte] : 100% Complete"})
        EXPECT_TRUE(rec.SawStatus(line)) << line;
}

TEST_F(UdbTransferTest, ADamagedTableIsKeptButTheUploadFails) {
    const auto boxTables = BoxDatabase(SAMPLE_SMALL, 5, "box.UDB");
    // The table-crc:1 fault damages table 1, the transponders. Their old count and records must
    // stay while the other tables are replaced.
    SimProcess box({"--udb", m_Tmp.path("box.UDB"), "--fault", "table-crc:1"});
    LoadOther();
    const std::vector<TpRecord> oldTps(g_TpTable, g_TpTable + g_TpCount);
    const int oldTpCount = g_TpCount;
    LinkRunRecorder rec;
    const LinkRunResult r = rec.Run(LINK_UPLOAD_UDB, box.devicePath(), 10);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(rec.results, std::vector<bool>{false});
    EXPECT_EQ(g_TpCount, oldTpCount);
    EXPECT_EQ(g_TpTable[0].bytes, oldTps[0].bytes);
    // The intact tables are stored, but the database does not take the box's version.
    EXPECT_EQ(g_SatCount, 6);
    EXPECT_EQ(g_ChCount[0], 120);
    // After the failed upload, the data version reads "0", neither the box's nor the "OLD" that
    // LoadOther set.
    EXPECT_STREQ(g_CurDataVer, "0");
}

TEST_F(UdbTransferTest, AShortBlockFailsTheUpload) {
    BoxDatabase(SAMPLE_SMALL, 5, "box.UDB");
    SimProcess box({"--udb", m_Tmp.path("box.UDB"), "--fault", "short-block:2"});
    LoadOther();
    LinkRunRecorder rec;
    const LinkRunResult r = rec.Run(LINK_UPLOAD_UDB, box.devicePath(), 50);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(rec.results.front(), false);
    EXPECT_STREQ(g_CurDataVer, "0");
}

TEST_F(UdbTransferTest, ASizeAboveCapacityStoresNothing) {
    BoxDatabase(SAMPLE_SMALL, 5, "box.UDB");
    // size:0:6120 makes the box announce 6120 bytes for table 0. That is above the 6096 the table
    // holds, so nothing is stored and every table stays as before.
    SimProcess box({"--udb", m_Tmp.path("box.UDB"), "--fault", "size:0:6120"});
    LoadOther();
    const auto before = TablesNow();
    LinkRunRecorder rec;
    const LinkRunResult r = rec.Run(LINK_UPLOAD_UDB, box.devicePath(), 10);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(TablesNow(), before);
    EXPECT_TRUE(rec.SawStatus("The box announces 6120 bytes for table 0; it holds at most 6096."));
}

TEST_F(UdbTransferTest, AnEmptyRadioTableKeepsTheOldOne) {
    BoxDatabase({3, 10, 20, 0}, 5, "box.UDB");
    SimProcess box({"--udb", m_Tmp.path("box.UDB")});
    LoadOther();
    // A copy, taken before the upload, of memory's first radio record, from the 30 radio channels
    // LoadOther made.
    const ChRecord firstRadio = g_ChListHead[ID_CH_RADIO_SERVICE][0];
    LinkRunRecorder rec;
    ASSERT_TRUE(rec.Run(LINK_UPLOAD_UDB, box.devicePath(), 10).success);
    // The box's radio table is empty, so the 30 old radio channels stay, while the satellite count
    // shows the other tables were taken.
    EXPECT_EQ(g_ChCount[ID_CH_RADIO_SERVICE], 30);
    EXPECT_EQ(g_ChListHead[ID_CH_RADIO_SERVICE][0].bytes, firstRadio.bytes);
    EXPECT_EQ(g_SatCount, 3);
}

TEST_F(UdbTransferTest, ASilentBoxFailsTheUpload) {
    SimProcess box({"--fault", "silence"});
    LoadOther();
    const auto before = TablesNow();
    LinkRunRecorder rec;
    const LinkRunResult r = rec.Run(LINK_UPLOAD_UDB, box.devicePath(), 100);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(rec.results, std::vector<bool>{false});
    EXPECT_EQ(TablesNow(), before);
}

TEST_F(UdbTransferTest, DownloadDeliversTheDatabaseAndUploadBringsItBack) {
    MakeSampleDatabase({9, 200, 400, 50}, 7);
    // The changed byte must reach the box and come back unchanged, which a rebuild from edited
    // fields would not ensure.
    g_TpTable[5].bytes[7] = 0xA5; // a byte the editor never touches
    const auto sent = TablesNow();
    SimProcess box;
    LinkRunRecorder rec;
    const LinkRunResult r = rec.Run(LINK_DOWNLOAD_UDB, box.devicePath(), 10);
    ASSERT_TRUE(r.success);
    EXPECT_TRUE(rec.SawStatus("Wait for writing Image to Flash..."));
    const auto stored = ReadBytes(box.outDir() + "/downloaded.UDB");
    // The stored file is the 28-byte mark and version followed by exactly the tables sent.
    ASSERT_EQ(stored.size(), sent.size() + 28);
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), stored.begin() + 28));

    ResetDatabaseState();
    LinkRunRecorder back;
    // The same box process serves the upload, and the tables that come back must equal those sent.
    ASSERT_TRUE(back.Run(LINK_UPLOAD_UDB, box.devicePath(), 10).success);
    EXPECT_EQ(TablesNow(), sent);
}

TEST_F(UdbTransferTest, DownloadWithoutTvChannelsSkipsTheirTableAfterTheReadyReply) {
    MakeSampleDatabase({2, 5, 0, 4}, 3);
    SimProcess box;
    LinkRunRecorder rec;
    ASSERT_TRUE(rec.Run(LINK_DOWNLOAD_UDB, box.devicePath(), 10).success);
    const std::string log = box.readLog();
    // The box's log lines tell apart the query the box sends for each table and the table it
    // receives. For table 2, the TV table, only the query must appear.
    EXPECT_NE(log.find("send q table 2"), std::string::npos) << log;
    EXPECT_NE(log.find("send q table 3"), std::string::npos) << log;
    EXPECT_EQ(log.find("recv table 2"), std::string::npos) << log;
    EXPECT_NE(log.find("recv table 3"), std::string::npos) << log;
}

TEST_F(UdbTransferTest, DownloadWithoutSatellitesSendsAnEmptyTable) {
    MakeSampleDatabase({0, 5, 3, 0}, 3);
    // With no satellites, every transponder points at NO_SAT, and the satellite table goes out
    // with zero size and zero blocks.
    for (int i = 0; i < g_TpCount; ++i)
        g_TpTable[i].set(TpFields::satIndex, NO_SAT);
    SimProcess box;
    LinkRunRecorder rec;
    ASSERT_TRUE(rec.Run(LINK_DOWNLOAD_UDB, box.devicePath(), 10).success);
    const std::string log = box.readLog();
    EXPECT_NE(log.find("recv W sizes 0 80 144 0 4892"), std::string::npos) << log;
    EXPECT_NE(log.find("recv table 0 blocks 0 crc ok"), std::string::npos) << log;
}

struct DownloadFault {
    const char* fault;
    bool success;
};

class DownloadFaultTest : public UdbTransferTest,
                          public ::testing::WithParamInterface<DownloadFault> {};

// The outcome must match the fault, and the first result the recorder saw must agree with it.
TEST_P(DownloadFaultTest, EndsAsTheBoxBehaves) {
    MakeSampleDatabase(SAMPLE_SMALL, 3);
    SimProcess box({"--fault", GetParam().fault});
    LinkRunRecorder rec;
    const LinkRunResult r = rec.Run(LINK_DOWNLOAD_UDB, box.devicePath(), 100);
    EXPECT_EQ(r.success, GetParam().success) << box.readLog();
    ASSERT_FALSE(rec.results.empty());
    EXPECT_EQ(rec.results.front(), GetParam().success);
}

INSTANTIATE_TEST_SUITE_P(Faults, DownloadFaultTest,
                         ::testing::Values(DownloadFault{"silence", false},
                                           DownloadFault{"bad-crc:1", false},
                                           DownloadFault{"wrong-code:6", false},
                                           DownloadFault{"delay:30", true},
                                           DownloadFault{"garbage:100", false}),
                         [](const auto& info) {
                             // The fault string, such as "bad-crc:1", becomes a test name by
                             // turning every character that is not a letter or digit into '_'.
                             std::string n = info.param.fault;
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST_F(UdbTransferTest, ACancelledUploadKeepsWhatArrived) {
    const auto boxTables = BoxDatabase(SAMPLE_FULL, 5, "box.UDB");
    // The full sample at 115200 baud gives the canceller time to act while the later tables are
    // still coming.
    SimProcess box({"--udb", m_Tmp.path("box.UDB"), "--baud", "115200"});
    LoadOther();
    LinkRunRecorder rec;
    CStopFlag stop;
    // Polls every 50 ms, at most 400 times (20 s), for the transponder table's success status,
    // then sets the stop flag; the flag is set even if the status never comes.
    std::thread canceller([&] {
        // Cancel once the transponder table is complete (the TV table is then on its way).
        for (int i = 0; i < 400 && !rec.SawStatus("TP Image Transfer Success!"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop.Set();
    });
    const LinkRunResult r = rec.Run(LINK_UPLOAD_UDB, box.devicePath(), 1, &stop);
    canceller.join();
    EXPECT_TRUE(r.cancelled);
    // A cancelled run reports no result. The satellite and transponder tables that arrived are
    // kept at their full sizes, and the data version reads "0".
    EXPECT_TRUE(rec.results.empty());
    EXPECT_EQ(g_SatCount, MAX_SAT);
    EXPECT_EQ(g_TpCount, MAX_TP);
    EXPECT_EQ(g_ChCount[ID_CH_RADIO_SERVICE], 30); // never arrived: the old table stays
    EXPECT_STREQ(g_CurDataVer, "0");
}

} // namespace
