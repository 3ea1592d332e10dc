/*
 * Tests loading and saving the database file image. LoadUdbImage and LoadUdbFile read a 36-byte
 * header (a 12-byte mark, a 16-byte version field and four little-endian 16-bit counts) and copy
 * the records into the global tables; BuildUdbImage and StoreUdbFile write them back as far as the
 * counts reach. MakeImage builds valid images whose bytes carry a pattern, so a round trip is
 * checked byte for byte. Snapshot captures every global a load or save can touch, so refused files
 * and failed saves can be shown to leave the state as it was. Further tests cover the version
 * state in g_FileDataVer, g_CurDataVer and g_DataVerSource.
 */
#include "db/UdbFile.h"

#include "TestSupport.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/TransponderIndex.h"

#include <gtest/gtest.h>

#include <functional>

#include <csignal>
#include <sys/resource.h>

namespace {

// A file image with the given counts; every record byte, including the ones the program
// does not interpret, gets a pattern so a lost or moved byte shows.
std::vector<uint8_t> MakeImage(int sats, int tps, int tvs, int radios,
                               const char* version = "DV-0123456789ABC", unsigned seed = 1) {
    // UdbFileSize gives the whole length for the counts; e.g. (2, 3, 0, 4) is 36 + 2*24 + 3*16 +
    // 4*48 + SYS_CONFIG_SIZE, the layout RecordsLandAtTheStartOfTheirTables checks.
    std::vector<uint8_t> bytes(UdbFileSize(sats, tps, tvs, radios));
    FillPattern(bytes.data(), bytes.size(), seed);
    std::memcpy(bytes.data(), "Sovrek 02.2i", 12);
    // The version field is zeroed first, so a short version such as "AB" is followed by NULs, not
    // by pattern bytes.
    std::memset(bytes.data() + 12, 0, 16);
    std::memcpy(bytes.data() + 12, version, std::strlen(version));
    // The counts are written after the pattern fill so they replace the pattern in the header.
    WriteU16LE(bytes.data() + 28, static_cast<uint16_t>(sats));
    WriteU16LE(bytes.data() + 30, static_cast<uint16_t>(tps));
    WriteU16LE(bytes.data() + 32, static_cast<uint16_t>(tvs));
    WriteU16LE(bytes.data() + 34, static_cast<uint16_t>(radios));
    return bytes;
}

// Everything a load could change, for "left as it was" checks.
struct Snapshot {
    std::vector<uint8_t> tables;
    std::string fileVer, curVer;
    int source, sats, tps, tvs, radios;

    // Copies the raw bytes of each table, so == compares them byte by byte, slots past the counts
    // included.
    static Snapshot Take() {
        Snapshot s;
        auto add = [&](const void* p, size_t n) {
            const auto* b = static_cast<const uint8_t*>(p);
            s.tables.insert(s.tables.end(), b, b + n);
        };
        add(g_SatTable, sizeof g_SatTable);
        add(g_TpTable, sizeof g_TpTable);
        add(g_ChListHead, sizeof g_ChListHead);
        add(g_SysConfig, sizeof g_SysConfig);
        add(g_SatTpIndex, sizeof g_SatTpIndex);
        // Versions are taken at full buffer size, so bytes after the NUL are compared too.
        s.fileVer.assign(g_FileDataVer, sizeof g_FileDataVer);
        s.curVer.assign(g_CurDataVer, sizeof g_CurDataVer);
        s.source = g_DataVerSource;
        s.sats = g_SatCount;
        s.tps = g_TpCount;
        s.tvs = g_ChCount[0];
        s.radios = g_ChCount[1];
        return s;
    }
    bool operator==(const Snapshot&) const = default;
};

class UdbFileTest : public DatabaseTest {
  protected:
    TempDir m_tmp;
};

TEST_F(UdbFileTest, LoadThenBuildGivesTheSameBytes) {
    const auto image = MakeImage(5, 40, 30, 7);
    ASSERT_EQ(LoadUdbImage(image).status, UdbLoadStatus::Loaded);
    EXPECT_EQ(g_SatCount, 5);
    EXPECT_EQ(g_TpCount, 40);
    EXPECT_EQ(g_ChCount[ID_CH_TV_SERVICE], 30);
    EXPECT_EQ(g_ChCount[ID_CH_RADIO_SERVICE], 7);
    EXPECT_STREQ(g_FileDataVer, "DV-0123456789ABC");
    EXPECT_STREQ(g_CurDataVer, "DV-0123456789ABC");
    EXPECT_EQ(g_DataVerSource, 1);
    // Identical bytes show that record bytes the program does not interpret survive the load.
    EXPECT_EQ(BuildUdbImage(), image);
}

TEST_F(UdbFileTest, LoadThenSaveWritesAnIdenticalFile) {
    // Every count at its capacity: 254 satellites, 1536 transponders, 4000 of each channel kind.
    const auto image = MakeImage(254, 1536, 4000, 4000, "FULL", 9);
    const std::string in = m_tmp.path("in.UDB"), out = m_tmp.path("out.UDB");
    WriteBytes(in, image);
    ASSERT_EQ(LoadUdbFile(in).status, UdbLoadStatus::Loaded);
    const CResult<UdbStored> r = StoreUdbFile(out);
    ASSERT_TRUE(r.Ok()) << r.Error().Text();
    EXPECT_EQ(ReadBytes(out), image);
}

TEST_F(UdbFileTest, RecordsLandAtTheStartOfTheirTables) {
    const auto image = MakeImage(2, 3, 0, 4);
    ASSERT_EQ(LoadUdbImage(image).status, UdbLoadStatus::Loaded);
    // Records start right after the 36-byte header; satellites take 24 bytes each, transponders 16
    // and channels 48.
    const uint8_t* p = image.data() + 36;
    EXPECT_EQ(0, std::memcmp(g_SatTable, p, 48));
    EXPECT_EQ(0, std::memcmp(g_TpTable, p + 48, 48));
    // TV count 0: the radio records follow the transponder records directly.
    EXPECT_EQ(0, std::memcmp(g_ChListHead[ID_CH_RADIO_SERVICE], p + 96, 4 * 48));
    EXPECT_EQ(0, std::memcmp(g_SysConfig, p + 96 + 192, SYS_CONFIG_SIZE));
}

TEST_F(UdbFileTest, ADatabaseWithoutChannelsHasTheMinimalLength) {
    g_SatCount = 3;
    g_TpCount = 10;
    g_DataVerSource = 1;
    SetFixedText(g_FileDataVer, "V1");
    const auto image = BuildUdbImage();
    // 4928 is the 36-byte header plus SYS_CONFIG_SIZE; without channels only 3 satellite and 10
    // transponder records are added.
    EXPECT_EQ(image.size(), 4928u + 24 * 3 + 16 * 10);
    ResetDatabaseState();
    ASSERT_EQ(LoadUdbImage(image).status, UdbLoadStatus::Loaded);
    EXPECT_EQ(g_ChCount[0], 0);
    EXPECT_EQ(g_ChCount[1], 0);
}

TEST_F(UdbFileTest, TheFileVersionIsZeroFilledBehindItsNul) {
    auto image = MakeImage(1, 1, 0, 0, "AB");
    // Bytes 12 and 13 hold "AB" and byte 14 its NUL; the garbage at 15 to 21 must not survive.
    std::memcpy(image.data() + 12 + 3, "garbage", 7); // bytes after the NUL mean nothing
    ASSERT_EQ(LoadUdbImage(image).status, UdbLoadStatus::Loaded);
    EXPECT_STREQ(g_FileDataVer, "AB");
    for (int i = 2; i <= DATA_VERSION_LEN; ++i) {
        EXPECT_EQ(g_FileDataVer[i], 0) << i;
        EXPECT_EQ(g_CurDataVer[i], 0) << i;
    }
    // Unlike record bytes, the version field is not written back as read: bytes 14 to 27 come out
    // zero.
    const auto saved = BuildUdbImage();
    EXPECT_EQ(std::vector<uint8_t>(saved.begin() + 14, saved.begin() + 28),
              std::vector<uint8_t>(14, 0));
}

TEST_F(UdbFileTest, SetFixedTextLeavesNoStaleBytes) {
    char text[17];
    // The 17-byte buffer takes at most 16 characters plus a NUL; the rest of the source is
    // dropped.
    SetFixedText(text, "0123456789ABCDEF-too-long");
    EXPECT_STREQ(text, "0123456789ABCDEF");
    SetFixedText(text, "xy");
    // A shorter text clears every byte after it, so nothing of the earlier long text remains.
    EXPECT_EQ(std::string(text, 17), std::string("xy") + std::string(15, '\0'));
}

// One refused file: how to make its bytes, the status it must get and the exact error text.
struct BadFileCase {
    const char* name;
    std::function<std::vector<uint8_t>()> make;
    UdbLoadStatus status;
    const char* error;
};

const BadFileCase kBadFiles[] = {
    {"Empty", [] { return std::vector<uint8_t>(); }, UdbLoadStatus::EmptyFile,
     "The file is empty."},
    {"WrongMark",
     [] {
         auto b = MakeImage(1, 1, 0, 0);
         // Changes the last of the 12 mark bytes.
         b[11] = 'j';
         return b;
     },
     UdbLoadStatus::WrongMark, "The file does not begin with the format mark \"Sovrek 02.2i\"."},
    {"ShorterThanTheMark",
     [] {
         // A file too short to hold the mark counts as a wrong mark, not as a damaged file.
         return std::vector<uint8_t>{'S', 'o', 'v'};
     },
     UdbLoadStatus::WrongMark, "The file does not begin with the format mark \"Sovrek 02.2i\"."},
    {"EndsInHeader",
     [] {
         auto b = MakeImage(1, 1, 0, 0);
         // Cut inside the 36-byte header.
         b.resize(30);
         return b;
     },
     UdbLoadStatus::Damaged, "The file ends at byte 30 inside the header (36 bytes)."},
    {"SatCountAboveCapacity", [] { return MakeImage(255, 0, 0, 0); }, UdbLoadStatus::Damaged,
     "The satellite count 255 is above the capacity of 254 records."},
    {"TpCountAboveCapacity", [] { return MakeImage(1, 1537, 0, 0); }, UdbLoadStatus::Damaged,
     "The transponder count 1537 is above the capacity of 1536 records."},
    {"TvCountAboveCapacity", [] { return MakeImage(1, 1, 4001, 0); }, UdbLoadStatus::Damaged,
     "The TV channel count 4001 is above the capacity of 4000 records."},
    {"RadioCountAboveCapacity", [] { return MakeImage(1, 1, 0, 65535); }, UdbLoadStatus::Damaged,
     "The radio channel count 65535 is above the capacity of 4000 records."},
    {"EndsInTransponderTable",
     [] {
         auto b = MakeImage(2, 10, 5, 0);
         // 36 header bytes + 48 satellite bytes + 100 of the 160 transponder bytes = 184; the full
         // file would be 36 + 48 + 160 + 5*48 + SYS_CONFIG_SIZE = 5376.
         b.resize(36 + 48 + 100);
         return b;
     },
     UdbLoadStatus::Damaged,
     "The file ends at byte 184 inside the transponder table; its counts need 5376 bytes."},
    {"EndsInSystemConfiguration",
     [] {
         auto b = MakeImage(1, 1, 1, 1);
         // Losing only the final byte must still be caught: 5063 of the 5064 bytes.
         b.pop_back();
         return b;
     },
     UdbLoadStatus::Damaged,
     "The file ends at byte 5063 inside the system configuration block; its counts need 5064 "
     "bytes."},
};

// Lets gtest print a case by its name instead of dumping the struct and its std::function.
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class UdbBadFileTest : public UdbFileTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(UdbBadFileTest, IsRefusedAndTheDatabaseStaysAsItWas) {
    const BadFileCase& c = GetParam();
    // A sample database is loaded first, so any change made by the refused load shows against real
    // contents.
    MakeSampleDatabase(SAMPLE_SMALL);
    const Snapshot before = Snapshot::Take();
    const std::string path = m_tmp.path("bad.UDB");
    WriteBytes(path, c.make());

    const UdbLoadResult r = LoadUdbFile(path);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.error.Text(), c.error);
    EXPECT_TRUE(Snapshot::Take() == before);
}

// Each case becomes a test named after its name field.
INSTANTIATE_TEST_SUITE_P(Cases, UdbBadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The counts say where the database ends: what follows the configuration block is left unread,
// counted for the warning, and a save writes the database without it.
TEST_F(UdbFileTest, BytesAfterTheConfigurationBlockAreCountedLeftUnreadAndNotSaved) {
    const auto exact = MakeImage(2, 3, 4, 1);
    // 0 checks the exact file, 1 and 2 the first counts past it, and SYS_CONFIG_SIZE + 7 a trailer
    // longer than a whole configuration block.
    for (size_t extra : {size_t{0}, size_t{1}, size_t{2}, size_t{SYS_CONFIG_SIZE + 7}}) {
        SCOPED_TRACE(extra);
        auto longer = exact;
        for (size_t i = 0; i < extra; ++i)
            longer.push_back(static_cast<uint8_t>(0xA5 ^ i));
        const std::string in = m_tmp.path("in.UDB"), out = m_tmp.path("out.UDB");
        WriteBytes(in, longer);

        const UdbLoadResult r = LoadUdbFile(in);
        ASSERT_EQ(r.status, UdbLoadStatus::Loaded) << r.error.Text();
        // Extra bytes are not an error: the text stays empty and only unreadBytes reports them.
        EXPECT_EQ(r.error.Text(), "");
        EXPECT_EQ(r.unreadBytes, extra);
        EXPECT_EQ(g_ChCount[ID_CH_RADIO_SERVICE], 1);
        ASSERT_TRUE(StoreUdbFile(out).Ok());
        EXPECT_EQ(ReadBytes(out), exact);
    }
    // Singular and plural wording; 4899 is SYS_CONFIG_SIZE + 7, the longest trailer above.
    EXPECT_EQ(UdbUnreadWarning(1), "1 byte after the system configuration block was not read; a "
                                   "save writes the database without it.");
    EXPECT_EQ(UdbUnreadWarning(4899), "4899 bytes after the system configuration block were not "
                                      "read; a save writes the database without them.");
}

TEST_F(UdbFileTest, AMissingFileIsAReadError) {
    const UdbLoadResult r = LoadUdbFile(m_tmp.path("missing.UDB"));
    EXPECT_EQ(r.status, UdbLoadStatus::ReadError);
    // The error text names the file that could not be read.
    EXPECT_NE(r.error.Text().find("missing.UDB"), std::string::npos);
}

TEST_F(UdbFileTest, OpenANewOpenBSaveWritesBUnchanged) {
    const auto a = MakeImage(20, 300, 200, 50, "AAAA", 1);
    const auto b = MakeImage(3, 12, 10, 2, "BBBB", 2);
    const std::string pathA = m_tmp.path("a.UDB"), pathB = m_tmp.path("b.UDB");
    WriteBytes(pathA, a);
    WriteBytes(pathB, b);

    ASSERT_EQ(LoadUdbFile(pathA).status, UdbLoadStatus::Loaded);
    // ClearDatabase keeps the table bytes, so A's records stay in the slots beyond B's counts.
    ClearDatabase();
    ASSERT_EQ(LoadUdbFile(pathB).status, UdbLoadStatus::Loaded);
    EXPECT_EQ(g_TpCount, 12); // A's stale slots are not counted
    ASSERT_TRUE(StoreUdbFile(pathB).Ok());
    // Only B's counted records are written, so A's leftovers never reach the saved file.
    EXPECT_EQ(ReadBytes(pathB), b);
}

TEST_F(UdbFileTest, ClearKeepsTheTableBytesAndResetsTheVersionState) {
    ASSERT_EQ(LoadUdbImage(MakeImage(2, 2, 2, 2)).status, UdbLoadStatus::Loaded);
    const SatRecord first = g_SatTable[0];
    ClearDatabase();
    EXPECT_EQ(g_SatCount + g_TpCount + g_ChCount[0] + g_ChCount[1], 0);
    EXPECT_STREQ(g_FileDataVer, "");
    EXPECT_STREQ(g_CurDataVer, "0");
    EXPECT_EQ(g_DataVerSource, 0);
    // Only counts and version state are reset; the table memory keeps the loaded records.
    EXPECT_EQ(g_SatTable[0].bytes, first.bytes);
}

// After an upload the database's version is the box's, held in g_CurDataVer; a later
// connect (failed or to another box) must not change what a save writes.
TEST_F(UdbFileTest, SourceTwoWritesTheUploadedVersionNotTheLiveBox) {
    MakeSampleDatabase(SAMPLE_SMALL);
    ClearDatabase();
    g_SatCount = 2;
    g_TpCount = 2;
    // Source 2: the current version came from an upload and differs from the box's live
    // g_StbInfo.dataVersion.
    SetFixedText(g_CurDataVer, "BOX-VERSION-0001");
    g_DataVerSource = 2;
    SetFixedText(g_StbInfo.dataVersion, "...");
    g_StbInfo.connected = 0;

    const auto image = BuildUdbImage();
    // The header's version field holds g_CurDataVer, not the box's live version.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.data() + 12), 16),
              "BOX-VERSION-0001");

    const std::string path = m_tmp.path("up.UDB");
    const CResult<UdbStored> r = StoreUdbFile(path);
    ASSERT_TRUE(r.Ok());
    EXPECT_FALSE(r->adoptedVersion); // not connected: the state stays as it was
    EXPECT_EQ(g_DataVerSource, 2);

    ASSERT_EQ(LoadUdbFile(path).status, UdbLoadStatus::Loaded);
    // Reloading the saved file makes the uploaded version the file version, with source 1.
    EXPECT_EQ(g_DataVerSource, 1);
    EXPECT_STREQ(g_FileDataVer, "BOX-VERSION-0001");
}

TEST_F(UdbFileTest, SaveWhileConnectedAdoptsTheWrittenVersion) {
    g_SatCount = 1;
    g_TpCount = 1;
    SetFixedText(g_CurDataVer, "UPLOADED-VER");
    g_DataVerSource = 2;
    // Connected to a box whose live version differs, so only the written version can be what is
    // adopted.
    g_StbInfo.connected = 1;
    SetFixedText(g_StbInfo.dataVersion, "ANOTHER-BOX");

    const CResult<UdbStored> r = StoreUdbFile(m_tmp.path("x.UDB"));
    ASSERT_TRUE(r.Ok());
    // adoptedVersion reports that the save moved the state to source 1 with the written version as
    // the file version.
    EXPECT_TRUE(r->adoptedVersion);
    EXPECT_EQ(g_DataVerSource, 1);
    EXPECT_STREQ(g_FileDataVer, "UPLOADED-VER");
    const auto saved = ReadBytes(m_tmp.path("x.UDB"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved.data() + 12)), "UPLOADED-VER");
}

TEST_F(UdbFileTest, AFailedSaveKeepsTheOldFileAndTheState) {
    MakeSampleDatabase(SAMPLE_SMALL);
    g_StbInfo.connected = 1;
    // An empty file version makes any adoption by a failed save show in the snapshot, since the
    // box is connected.
    SetFixedText(g_FileDataVer, "");
    const Snapshot before = Snapshot::Take();

    // The target is a folder; and a path whose folder is a plain file.
    std::filesystem::create_directory(m_tmp.path("folder.UDB"));
    WriteBytes(m_tmp.path("plain"), {1, 2, 3});
    // A folder cannot be replaced by a file and a plain file cannot hold a path; both saves must
    // fail without changing the state.
    for (const std::string& target : {m_tmp.path("folder.UDB"), m_tmp.path("plain/x.UDB")}) {
        const CResult<UdbStored> r = StoreUdbFile(target);
        EXPECT_FALSE(r.Ok()) << target;
        EXPECT_FALSE(r.Error().Empty());
    }
    EXPECT_TRUE(Snapshot::Take() == before);
    EXPECT_EQ(ReadBytes(m_tmp.path("plain")), (std::vector<uint8_t>{1, 2, 3}));
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(m_tmp.dir()))
        ++entries;
    // Only folder.UDB and plain remain, so no temporary file was left.
    EXPECT_EQ(entries, 2);
}

// A disk that fills up half way: the process may write only `bytes` more per file
// (EFBIG on the write that crosses it, the same path as ENOSPC).
class FileSizeLimit {
  public:
    // Lowers only the soft limit and keeps the hard one, so the destructor can raise it back.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_Old);
        // SIGXFSZ would otherwise end the process when a write crosses the limit; ignoring it
        // makes the write fail with EFBIG instead.
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_Old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldHandler);
    }

  private:
    rlimit m_Old{};
    void (*m_OldHandler)(int) = nullptr;
};

TEST_F(UdbFileTest, ADiskThatFillsUpKeepsTheOldFileAndSaysWhy) {
    const std::string path = m_tmp.path("db.UDB");
    MakeSampleDatabase(SAMPLE_SMALL);
    ASSERT_TRUE(StoreUdbFile(path).Ok());
    const std::vector<uint8_t> old = ReadBytes(path);
    MakeSampleDatabase(SAMPLE_FULL);
    const Snapshot before = Snapshot::Take();
    CResult<UdbStored> r;
    {
        // 4096 bytes over the small file's size, so the full sample's larger write crosses the
        // limit part way.
        FileSizeLimit limit(old.size() + 4096);
        r = StoreUdbFile(path);
    }
    EXPECT_FALSE(r.Ok());
    // "File too large" is the system's text for EFBIG, so the error carries the cause.
    EXPECT_NE(r.Error().Text().find("File too large"), std::string::npos) << r.Error().Text();
    EXPECT_EQ(ReadBytes(path), old);
    EXPECT_TRUE(Snapshot::Take() == before);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(m_tmp.dir()))
        ++entries;
    EXPECT_EQ(entries, 1); // no temporary file left
}

TEST_F(UdbFileTest, SaveReplacesAnExistingFileAndKeepsItsPermissions) {
    const std::string path = m_tmp.path("db.UDB");
    WriteBytes(path, {9, 9, 9});
    // A mode set on the old file must survive the replacement.
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    MakeSampleDatabase(SAMPLE_SMALL);
    ASSERT_TRUE(StoreUdbFile(path).Ok());
    EXPECT_EQ(ReadBytes(path), BuildUdbImage());
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
}

} // namespace
