/*
 * Tests the flows that back up, write, restore and flash a box's database by driving them with a
 * scripted runner that plays the box and scripted questions that play the user. ScriptedRunner
 * numbers each transfer by its place in the flow, so `fails` and `stopAt` pick which step fails or
 * is stopped. An upload hands back the runner's `box` images, and a successful download replaces
 * them, after `storing` if set. ScriptedQuestions records every message as a string and returns
 * fixed answers, so each test compares the `said` and `ran` lists against expected sequences. The
 * fixture loads one sample database as the box's contents and another as the images to write.
 */
#include "prep/BoxFlows.h"

#include "TestSupport.h"
#include "db/Database.h"
#include "db/DatabaseTables.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"
#include "db/UdbFile.h"
#include "link/LinkOperation.h"
#include "prep/FlowQuestions.h"
#include "prep/TransferChecks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

using Shown = TransferRunner::Shown;

// A box behind a scripted runner: an upload brings what the box holds, a download stores what
// it was sent. `fails` and `stopAt` name transfers by their place in the flow (0 the first).
class ScriptedRunner : public TransferRunner {
  public:
    DatabaseImages box;                           // what the box holds
    std::set<size_t> fails;                       // these transfers fail
    std::optional<size_t> stopAt;                 // the user stops during this transfer
    std::function<void(DatabaseImages&)> storing; // how the box garbles what it stores
    // Each started transfer, with its operation and how it is shown. A transfer refused after a
    // stop is not recorded, but the stopped one is.
    std::vector<std::pair<int, Shown>> ran;
    std::vector<std::string> backupsNoted;
    // Copied before the failure check, so it also holds the images of a download that failed.
    DatabaseImages sent; // the last download's images

    // The step index is `ran.size()` taken before recording, so the first transfer is step 0, the
    // second step 1, and so on.
    bool Run(int operation, Shown shown, DatabaseImages* database,
             MainImageReader mainImage) override {
        (void)mainImage;
        if (m_Stopped)
            return false; // a transfer after a stop does not start
        const size_t step = ran.size();
        ran.emplace_back(operation, shown);
        // The stopped transfer stays in `ran`, so expected sequences include it; for example,
        // `stopAt` 1 gives {UP, DOWN}.
        if (stopAt && *stopAt == step) {
            m_Stopped = true;
            return false;
        }
        const bool fail = fails.count(step) != 0;
        switch (operation) {
        // On failure the read is marked incomplete, no table is intact, the version is empty and
        // the configuration block is altered. A flow that used this partial read as if it were
        // whole would send a block different from the box's.
        case LINK_UPLOAD_UDB:
            EXPECT_NE(database, nullptr);
            *database = box;
            database->announced = true;
            // A failed read brings part of the box's database, never all of it.
            database->complete = !fail;
            database->intact.fill(!fail);
            database->dataVersion = fail ? "" : "BOX-VERSION";
            if (fail)
                (*database)[TableImage::SystemConfig][0] ^= 0xFF;
            return !fail;
        // A failed download leaves `box` untouched, while `sent` still shows what the flow tried
        // to write.
        case LINK_DOWNLOAD_UDB:
            EXPECT_NE(database, nullptr);
            sent = *database;
            if (fail)
                return false;
            box = *database;
            // The garbling happens after storing, so only a later read-back can see it.
            if (storing)
                storing(box);
            return true;
        // Other operations, such as the flash via main, only succeed or fail by `fails`.
        default:
            return !fail;
        }
    }
    bool Stopped() const override { return m_Stopped; }
    void NoteBackup(const std::string& path) override { backupsNoted.push_back(path); }

    // Only the operation codes, in order, for comparing against expected lists.
    std::vector<int> Operations() const {
        std::vector<int> out;
        for (const auto& r : ran)
            out.push_back(r.first);
        return out;
    }

  private:
    // Once set, it stays set for the runner's life, so every later `Run` returns false.
    bool m_Stopped = false;
};

// The user's side: the command line's answers (never write without a backup) or the window's
// (either button), and what the flow said.
struct ScriptedQuestions : FlowQuestions {
    // With false, the user cancels when no backup could be made.
    bool writeAnyway = false;
    // An empty value means the user chose no backup.
    std::optional<size_t> choice;
    std::vector<std::string> said;

    void Refused(const CMessage& why) override { said.push_back("refused: " + why.Text()); }
    bool WriteWithoutBackup(const CMessage& why) override {
        said.push_back("no backup: " + why.Text());
        return writeAnyway;
    }
    std::optional<size_t> ChooseBackup(const std::vector<BackupEntry>& backups) override {
        said.push_back("choose of " + std::to_string(backups.size()));
        return choice;
    }
    void BackupUnreadable(const CMessage& error) override {
        said.push_back("unreadable: " + error.Text());
    }
    // Only the fact is recorded; the path is checked through the runner's `backupsNoted`.
    void BackupKept(const std::string& path) override { (void)path, said.push_back("kept"); }
    void Verified() override { said.push_back("verified"); }
    void NotAsWritten(const CMessage& difference) override {
        said.push_back("not as written: " + difference.Text());
    }
};

constexpr int UP = LINK_UPLOAD_UDB;
constexpr int DOWN = LINK_DOWNLOAD_UDB;

class BoxFlowsTest : public DatabaseTest {
  protected:
    TempDir m_Dir;
    ScriptedRunner m_Runner;
    ScriptedQuestions m_Questions;
    DatabaseImages m_Mine;

    // The order matters. Each `MakeSampleDatabase` replaces the database in memory, so the second
    // call leaves the in-memory database as the one `m_Mine` captures.
    void SetUp() override {
        DatabaseTest::SetUp();
        MakeSampleDatabase(SAMPLE_SMALL, 2);
        m_Runner.box = ImagesInMemory();
        MakeSampleDatabase(SAMPLE_SMALL, 1);
        m_Mine = ImagesInMemory();
        // The identity "BOX" is the name later tests pass to `ListBackups` to find this box's
        // backups.
        SetFixedText(g_StbInfo.identity, "BOX");
    }

    BoxWriteOptions Options(bool verify = true, bool keepConfig = false) const {
        BoxWriteOptions o;
        o.folder = m_Dir.path("backups");
        o.verify = verify;
        o.keepConfig = keepConfig;
        o.station = {"/dev/ttyUSB1", "/dev/ttyUSB1", ""};
        o.run = "test";
        return o;
    }
    size_t BackupCount() const { return ListBackups(m_Dir.path("backups")).size(); }
};

// The outcomes of a write, step by step: what ran, what was asked and said, what the box
// holds afterwards, and that the database in memory took no part.
TEST_F(BoxFlowsTest, AWriteRunsItsStepsAndEndsAsTheUserMustSeeIt) {
    struct Case {
        const char* name;
        std::set<size_t> fails;
        std::optional<size_t> stopAt;
        bool writeAnyway;
        bool garble; // the box stores another TV channel 17
        bool result;
        std::vector<int> ran;
        std::vector<std::string> said;
        size_t backups;
        bool boxHoldsMine;
    };
    // This is the message expected when the garble changes record 16, which counts from 0, so it
    // is channel 17.
    const std::string another =
        "not as written: The box holds another TV channel 17 (\"Travel 16\") than was written.";
    // Trace of "the read-back fails": fails {2} hits the second upload, so three transfers ran.
    // The backup from step 0 was kept, and the box holds `m_Mine` because the download at step 1
    // succeeded.
    const Case cases[] = {
        {"all goes well",
         {},
         {},
         false,
         false,
         true,
         {UP, DOWN, UP},
         {"kept", "verified"},
         1,
         true},
        {"backup fails, the answer is cancel",
         {0},
         {},
         false,
         false,
         false,
         {UP},
         {"no backup: The box's database could not be read, so no backup was made."},
         0,
         false},
        {"backup fails, the answer is write anyway",
         {0},
         {},
         true,
         false,
         true,
         {UP, DOWN, UP},
         {"no backup: The box's database could not be read, so no backup was made.", "verified"},
         0,
         true},
        {"the read-back finds another record",
         {},
         {},
         false,
         true,
         false,
         {UP, DOWN, UP},
         {"kept", another},
         1,
         false},
        {"the read-back fails",
         {2},
         {},
         false,
         false,
         false,
         {UP, DOWN, UP},
         {"kept", "not as written: The database could not be read back from the box."},
         1,
         true},
        {"the download fails", {1}, {}, false, false, false, {UP, DOWN}, {"kept"}, 1, false},
        {"stopped in the backup read", {}, 0, false, false, false, {UP}, {}, 0, false},
        {"stopped in the download", {}, 1, false, false, false, {UP, DOWN}, {"kept"}, 1, false},
        {"stopped in the read-back", {}, 2, false, false, false, {UP, DOWN, UP}, {"kept"}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh runner and fresh questions for each case, so step numbers, stops and messages
        // start clean.
        ScriptedRunner runner;
        runner.box = m_Runner.box;
        const DatabaseImages boxBefore = runner.box;
        runner.fails = c.fails;
        runner.stopAt = c.stopAt;
        if (c.garble)
            runner.storing = [](DatabaseImages& box) {
                // Flips the lowest bit of byte 20 of record 16 in the stored TV channel table.
                box[TableImage::TvChannels][16 * CH_RECORD_SIZE + 20] ^= 1;
            };
        ScriptedQuestions questions;
        questions.writeAnyway = c.writeAnyway;
        // Taken before the write and compared at the end, to show the flow leaves the database in
        // memory untouched.
        const std::vector<uint8_t> inMemory = BuildUdbImage();
        // Cleared for each case, so `BackupCount` counts only this case's backups.
        std::filesystem::remove_all(m_Dir.path("backups"));

        EXPECT_EQ(WriteDatabase(runner, questions, m_Mine, Options()), c.result);
        EXPECT_EQ(runner.Operations(), c.ran);
        EXPECT_EQ(questions.said, c.said);
        EXPECT_EQ(BackupCount(), c.backups);
        EXPECT_EQ(runner.backupsNoted.size(), c.backups);
        if (c.boxHoldsMine) {
            EXPECT_EQ(runner.box.bytes, m_Mine.bytes);
        } else if (runner.Operations().size() < 2) {
            EXPECT_EQ(runner.box.bytes, boxBefore.bytes); // nothing was written
        }
        EXPECT_EQ(BuildUdbImage(), inMemory);
    }
}

TEST_F(BoxFlowsTest, TheWriteSaysItsSuccessAfterTheReadBackOnly) {
    // With verification, the download shows only a failure and the success comes from the
    // read-back. Without it, the download shows everything and no read-back runs.
    EXPECT_TRUE(WriteDatabase(m_Runner, m_Questions, m_Mine, Options(true)));
    EXPECT_EQ(m_Runner.ran, (std::vector<std::pair<int, Shown>>{
                                {UP, Shown::None}, {DOWN, Shown::FailureOnly}, {UP, Shown::None}}));
    ScriptedRunner plain;
    plain.box = m_Runner.box;
    EXPECT_TRUE(WriteDatabase(plain, m_Questions, m_Mine, Options(false)));
    EXPECT_EQ(plain.ran,
              (std::vector<std::pair<int, Shown>>{{UP, Shown::None}, {DOWN, Shown::All}}));
}

// The box's configuration block goes out instead of the database's only when asked and only
// from a backup read that brought all of it.
TEST_F(BoxFlowsTest, KeepConfigSendsTheBoxsBlockFromACompleteReadOnly) {
    const std::vector<uint8_t> boxConfig = m_Runner.box[TableImage::SystemConfig];
    const std::vector<uint8_t> myConfig = m_Mine[TableImage::SystemConfig];
    // Guards the test: if the two blocks were equal, `sent` could not show which one went out.
    ASSERT_NE(boxConfig, myConfig);
    struct Case {
        bool keepConfig;
        bool readFails;
        const std::vector<uint8_t>* config;
    };
    // Keep with a complete read sends the box's block. No keep sends mine. Keep after a failed
    // read also sends mine, because that read's block was altered.
    for (const Case& c : {Case{true, false, &boxConfig}, Case{false, false, &myConfig},
                          Case{true, true, &myConfig}}) {
        ScriptedRunner runner;
        runner.box = m_Runner.box;
        if (c.readFails)
            runner.fails = {0};
        ScriptedQuestions questions;
        // Lets the failed-read case still reach the download, so `sent` is filled.
        questions.writeAnyway = true;
        EXPECT_TRUE(WriteDatabase(runner, questions, m_Mine, Options(false, c.keepConfig)));
        EXPECT_EQ(runner.sent[TableImage::SystemConfig], *c.config) << c.keepConfig << c.readFails;
        // Whatever happens to the configuration block, the other tables always come from the
        // database being written.
        for (const TableImage t : {TableImage::Satellites, TableImage::TvChannels})
            EXPECT_EQ(runner.sent[t], m_Mine[t]);
    }
}

TEST_F(BoxFlowsTest, NoBackupWritesAtOnceAndABackupThatCannotBeStoredIsAsked) {
    BoxWriteOptions options = Options(false);
    options.backup = false;
    // With `backup` off, the only transfer is the download.
    EXPECT_TRUE(WriteDatabase(m_Runner, m_Questions, m_Mine, options));
    EXPECT_EQ(m_Runner.Operations(), std::vector<int>{DOWN});

    // `file` is a regular file, so a backup folder beneath it cannot be created. The user is then
    // asked, and the default answer cancels after the upload.
    WriteBytes(m_Dir.path("file"), {1});
    options = Options(false);
    options.folder = m_Dir.path("file/backups");
    ScriptedRunner runner;
    runner.box = m_Runner.box;
    EXPECT_FALSE(WriteDatabase(runner, m_Questions, m_Mine, options));
    ASSERT_EQ(m_Questions.said.size(), 1u);
    EXPECT_NE(m_Questions.said[0].find("cannot be made"), std::string::npos) << m_Questions.said[0];
    EXPECT_EQ(runner.Operations(), std::vector<int>{UP});
}

TEST_F(BoxFlowsTest, TheBackupIsTheBoxsDatabaseWithItsVersion) {
    ASSERT_TRUE(BackUpBox(m_Runner, m_Questions, Options(), 1));
    const std::vector<BackupEntry> backups = ListBackups(m_Dir.path("backups"), "BOX");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0].dataVersion, "BOX-VERSION");
    // The stored backup must parse back into tables whose images equal the box's bytes.
    const CResult<DatabaseTables> kept = TablesFromUdbImage(ReadBytes(backups[0].path));
    ASSERT_TRUE(kept) << kept.Error().Text();
    EXPECT_EQ(ImagesOfTables(*kept).bytes, m_Runner.box.bytes);
    EXPECT_EQ(m_Runner.backupsNoted, std::vector<std::string>{backups[0].path});
}

TEST_F(BoxFlowsTest, ARestoreWritesTheChosenBackupAndSparesIt) {
    // Two backups of the box, one kept: the write's own backup must not prune the one chosen.
    BoxWriteOptions options = Options(false);
    options.keep = 1;
    // With one backup kept, the restore's own backup of the box would be the second one; the
    // chosen file must survive it.
    ASSERT_TRUE(BackUpBox(m_Runner, m_Questions, options, 1));
    const std::string chosen = ListBackups(options.folder, "BOX")[0].path;
    const DatabaseImages backedUp = m_Runner.box;
    m_Runner.box = m_Mine; // the box holds another database now
    m_Questions.choice = 0;
    options.run = "restore";
    const std::optional<bool> written = RestoreBackup(m_Runner, m_Questions, options);
    ASSERT_TRUE(written.has_value());
    EXPECT_TRUE(*written);
    EXPECT_EQ(m_Runner.box.bytes, backedUp.bytes);
    EXPECT_TRUE(std::filesystem::exists(chosen));
    // The first entry is the message from the backup made above, so the choice comes next, over
    // the single backup.
    EXPECT_EQ(m_Questions.said[1], "choose of 1");

    // None chosen, none there, or a damaged one: nothing is written.
    m_Questions.choice.reset();
    // Cleared so the check at the end shows that none of the three refused restores started a
    // transfer.
    m_Runner.ran.clear();
    EXPECT_FALSE(RestoreBackup(m_Runner, m_Questions, options).has_value());
    for (const BackupEntry& b : ListBackups(options.folder, "BOX")) {
        std::vector<uint8_t> cut = ReadBytes(b.path);
        // Cutting each file to 40 bytes makes every backup unreadable.
        cut.resize(40); // the header and no more
        WriteBytes(b.path, cut);
    }
    m_Questions.choice = 0;
    m_Questions.said.clear();
    EXPECT_FALSE(RestoreBackup(m_Runner, m_Questions, options).has_value());
    // The expected text is the prefix alone, so the error's text must be empty.
    EXPECT_EQ(m_Questions.said.back(), "unreadable: ");
    options.folder = m_Dir.path("none");
    EXPECT_FALSE(RestoreBackup(m_Runner, m_Questions, options).has_value());
    EXPECT_TRUE(m_Runner.ran.empty());
}

TEST_F(BoxFlowsTest, AFlashViaMainKeepsTheBoxsDatabaseFirst) {
    struct Case {
        std::set<size_t> fails;
        bool writeAnyway;
        std::vector<int> ran;
    };
    // A failed backup read with a cancel stops before the flash. With "write anyway", the flash
    // still runs.
    for (const Case& c : {Case{{}, false, {UP, LINK_MAIN_VIA_MAIN}}, Case{{0}, false, {UP}},
                          Case{{0}, true, {UP, LINK_MAIN_VIA_MAIN}}}) {
        ScriptedRunner runner;
        runner.box = m_Runner.box;
        runner.fails = c.fails;
        ScriptedQuestions questions;
        questions.writeAnyway = c.writeAnyway;
        // The flash reports success exactly when both transfers ran.
        EXPECT_EQ(FlashViaMain(runner, questions, Options(), {}), c.ran.size() == 2);
        EXPECT_EQ(runner.Operations(), c.ran);
    }
}

TEST_F(BoxFlowsTest, ChecksRefuseWithTheirSentences) {
    struct Case {
        const char* loader;
        const char* dataVersion; // of the database to write; the box's is BOX-DATA-VERSION
        bool upload;
        bool download;
        std::string refusal; // the download's
    };
    // An old loader refuses both directions. A different data version refuses only the download.
    // Matching values allow both.
    const Case cases[] = {
        {"01.0a", "BOX-DATA-VERSION", false, false, DOWNLOAD_LOADER_REFUSAL},
        {LOADER_VERSION, "OTHER-VERSION-00", true, false, DOWNLOAD_DATA_VERSION_REFUSAL},
        {LOADER_VERSION, "BOX-DATA-VERSION", true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataVersion);
        SetFixedText(g_StbInfo.loaderVersion, c.loader);
        SetFixedText(g_StbInfo.dataVersion, "BOX-DATA-VERSION");
        // One more byte than the version length, for a terminator.
        char version[DATA_VERSION_LEN + 1];
        SetFixedText(version, c.dataVersion);
        ScriptedQuestions questions;
        EXPECT_EQ(UploadAllowed(questions), c.upload);
        // A refused upload says exactly one thing; an allowed one says nothing.
        EXPECT_EQ(questions.said.size(), c.upload ? 0u : 1u);
        questions.said.clear();
        EXPECT_EQ(DownloadAllowed(questions, version), c.download);
        EXPECT_EQ(questions.said, c.download ? std::vector<std::string>{}
                                             : std::vector<std::string>{"refused: " + c.refusal});
    }
}

} // namespace
