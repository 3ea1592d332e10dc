#include "AppFixture.h"
#include "ScriptedPrompts.h"
#include "SimProcess.h"
#include "TestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "boxui/LinkCommands.h"
#include "boxui/LinkDlg.h"
#include "db/BoxBackups.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"
#include "document/SovrekDoc.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"
#include "uibase/Translations.h"

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <filesystem>

// Writes to the box from the window with their safety steps, against the simulated box: the
// backup first, the read-back, the box's configuration block kept, a failed backup, and a
// backup written back.
class BoxWriteTest : public QObject, protected AppFixture {
    Q_OBJECT

    std::string m_Folder;
    QString m_Mine;
    QString m_BoxFile;

    void StartApp(const std::string& port) {
        QVERIFY(LaunchApp(QString(), [&port](CSovrekApp& app) {
            app.SetPortOverride(QString::fromStdString(port));
        }));
        m_App->LinkCommands()->SetTiming(LinkTiming{}.Scaled(8));
        QVERIFY(QTest::qWaitForWindowExposed(m_App->Frame()));
        QVERIFY(m_App->OpenDocumentFile(m_Mine));
    }
    void Trigger(int id) { m_App->Frame()->Action(id)->trigger(); }
    // The tables of a .UDB image, without its mark and data version.
    static std::vector<uint8_t> Tables(const std::vector<uint8_t>& image) {
        return std::vector<uint8_t>(image.begin() + 28, image.end());
    }
    std::vector<uint8_t> Held(const SimProcess& box) {
        return Tables(ReadBytes(box.outDir() + "/downloaded.UDB"));
    }

  private slots:
    void initTestCase() {
        // A data folder of this test's own: other tests that write to the box run at the same
        // time and keep their backups in the shared test folder.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_Tmp.filePath("data")));
        m_Folder = BackupFolder();
        QCOMPARE(QString::fromStdString(m_Folder), m_Tmp.filePath("data/sovrek/backups"));
    }
    void init() {
        std::filesystem::remove_all(m_Folder);
        PrepareApp();
        m_Mine = m_Tmp.filePath("mine.UDB");
        QVERIFY(WriteSampleUdb(m_Mine.toStdString(), SAMPLE_SMALL, 7));
        m_BoxFile = m_Tmp.filePath("box.UDB");
        QVERIFY(WriteSampleUdb(m_BoxFile.toStdString(), SAMPLE_SMALL, 1));
    }
    void cleanup() { StopApp(); }

    void aDownloadKeepsTheBoxsDatabaseFirstAndVerifies() {
        SimProcess box({"--udb", m_BoxFile.toStdString()});
        StartApp(box.devicePath());
        const std::vector<uint8_t> mine = BuildUdbImage();
        m_Prompts->answers = {Prompts::Answer::Ok};
        Trigger(ID_DOWNLOAD_UDB);
        const QString question = m_Prompts->boxes[0].text;
        QVERIFY(question.contains(QRegularExpression("kept as a backup \\(about \\d+ s more\\)")));
        QVERIFY(question.contains("read back and compared"));
        QCOMPARE(m_Prompts->optionTexts, QStringList({"[ ] Keep the box's system configuration"}));
        // One result box, after the read-back, saying what the read-back found.
        QCOMPARE(m_Prompts->boxes.size(), qsizetype(2));
        QCOMPARE(m_Prompts->boxes.last().text,
                 QString("The UDB Data transfer successfully!\n\nVerified: the box holds what was "
                         "written."));
        QCOMPARE(m_Prompts->boxes.last().caption, QString("Transfer UDB Data"));
        // The backup is the box's database as it was.
        const std::vector<BackupEntry> backups = ListBackups(m_Folder);
        QCOMPARE(backups.size(), size_t(1));
        QCOMPARE(Tables(ReadBytes(backups[0].path)), Tables(ReadBytes(m_BoxFile.toStdString())));
        QCOMPARE(Held(box), Tables(mine));
        // Two reads (the backup and the read-back), and the window holds its own database as it
        // was, in its lists.
        const std::string log = box.readLog();
        int reads = 0;
        for (size_t at = log.find("send V"); at != std::string::npos;
             at = log.find("send V", at + 1))
            ++reads;
        QCOMPARE(reads, 2);
        QCOMPARE(BuildUdbImage(), mine);
        QCOMPARE(m_App->View()->List(2)->model()->rowCount(), 120);
        QVERIFY(!m_App->Document()->IsModified());
    }

    void theBoxsConfigurationIsKeptWhenAsked() {
        SimProcess box({"--udb", m_BoxFile.toStdString()});
        StartApp(box.devicePath());
        const std::vector<uint8_t> mine = BuildUdbImage();
        m_Prompts->answers = {Prompts::Answer::Ok};
        m_Prompts->options = {true};
        Trigger(ID_DOWNLOAD_UDB);
        const std::vector<uint8_t> boxFile = ReadBytes(m_BoxFile.toStdString());
        const std::vector<uint8_t> held = Held(box);
        QVERIFY(
            std::equal(held.end() - SYS_CONFIG_SIZE, held.end(), boxFile.end() - SYS_CONFIG_SIZE));
        QVERIFY(std::equal(held.begin(), held.end() - SYS_CONFIG_SIZE, mine.begin() + 28));
        QCOMPARE(BuildUdbImage(), mine); // the document keeps its own block
    }

    void aBoxThatKeepsATableChangedFailsTheReadBack() {
        SimProcess box({"--udb", m_BoxFile.toStdString(), "--fault", "store-flip:3"});
        StartApp(box.devicePath());
        m_Prompts->answers = {Prompts::Answer::Ok};
        Trigger(ID_DOWNLOAD_UDB);
        const QString said = m_Prompts->boxes.last().text;
        QVERIFY2(
            said.startsWith("The UDB Data transfer error!\n\nThe box holds another radio channel "),
            qPrintable(said));
        QCOMPARE(m_Prompts->boxes.last().icon, Prompts::Icon::Error);
        // No success said before the read-back found the difference: the question, then the
        // one result.
        QCOMPARE(m_Prompts->boxes.size(), qsizetype(2));
    }

    void aFailedBackupAsksAndCancelWritesNothing() {
        SimProcess box({"--udb", m_BoxFile.toStdString(), "--fault", "table-crc:2"});
        StartApp(box.devicePath());
        m_Prompts->answers = {Prompts::Answer::Ok};
        m_Prompts->choices = {1};
        Trigger(ID_DOWNLOAD_UDB);
        const ScriptedPrompts::Box& asked = m_Prompts->boxes.last();
        QCOMPARE(asked.choices, QStringList({"Write without backup", "Cancel"}));
        QVERIFY(
            asked.text.startsWith("The box's database could not be read, so no backup was made."));
        QVERIFY(box.readLog().find("recv W") == std::string::npos);
        QVERIFY(!std::filesystem::exists(box.outDir() + "/downloaded.UDB"));
        // "Write without backup" writes.
        m_Settings->setValue("Transfers/Verify After Writing", false);
        m_App->Frame()->Action(ID_VERIFY_WRITES)->setChecked(false);
        m_Prompts->answers = {Prompts::Answer::Ok};
        m_Prompts->choices = {0};
        Trigger(ID_DOWNLOAD_UDB);
        QVERIFY(std::filesystem::exists(box.outDir() + "/downloaded.UDB"));
        QCOMPARE(m_Prompts->boxes.last().text, QString("The UDB Data transfer successfully!"));
    }

    void aBackupIsWrittenBackAndTheWindowKeepsItsDatabase() {
        SimProcess box({"--udb", m_BoxFile.toStdString()});
        StartApp(box.devicePath());
        const std::vector<uint8_t> mine = BuildUdbImage();
        m_Prompts->answers = {Prompts::Answer::Ok};
        Trigger(ID_DOWNLOAD_UDB); // the box's database goes into a backup, mine to the box
        QCOMPARE(Held(box), Tables(mine));
        m_Prompts->numbers = {0};
        Trigger(ID_RESTORE_BACKUP);
        // The backups of this box on this port.
        QVERIFY2(m_Prompts->questions.last().startsWith(
                     QStringLiteral("item|Backups of SOVREK-STB-01 on %1, newest first.")
                         .arg(QString::fromStdString(box.devicePath()))),
                 qPrintable(m_Prompts->questions.last()));
        QCOMPARE(Held(box), Tables(ReadBytes(m_BoxFile.toStdString())));
        QCOMPARE(BuildUdbImage(), mine);
        // The restore was a write like any: the database it replaced was kept too.
        QCOMPARE(ListBackups(m_Folder).size(), size_t(2));
    }

    // With one backup kept, the one being restored is the oldest: the restore's own backup
    // must not prune it, also when the restore then fails (here its read-back differs).
    void aRestoreKeepsTheBackupItWritesEvenWhenItFails() {
        SimProcess box({"--udb", m_BoxFile.toStdString(), "--fault", "store-flip:3"});
        m_Settings->setValue("Transfers/Backups Kept", 1);
        StartApp(box.devicePath());
        m_Prompts->answers = {Prompts::Answer::Ok};
        Trigger(ID_DOWNLOAD_UDB); // keeps the box's database; the read-back then fails
        const std::vector<BackupEntry> before = ListBackups(m_Folder);
        QCOMPARE(before.size(), size_t(1));
        m_Prompts->numbers = {0};
        Trigger(ID_RESTORE_BACKUP);
        QVERIFY2(m_Prompts->boxes.last().text.startsWith("The UDB Data transfer error!"),
                 qPrintable(m_Prompts->boxes.last().text));
        QVERIFY2(std::filesystem::exists(before[0].path), before[0].path.c_str());
        QCOMPARE(ListBackups(m_Folder).size(), size_t(2));
        // Another write to the box prunes as before: the oldest goes.
        m_Prompts->answers = {Prompts::Answer::Ok};
        Trigger(ID_DOWNLOAD_UDB);
        QVERIFY(!std::filesystem::exists(before[0].path));
    }

    // While the box's database is read (the backup before a write, the read-back after it,
    // Compare With Box) the lists keep showing the open database: the transfer fills images
    // of its own, never the tables the lists show.
    void theListsKeepShowingTheOpenDatabaseWhileTheBoxIsRead_data() {
        QTest::addColumn<int>("command");
        QTest::newRow("download: backup and read-back") << int(ID_DOWNLOAD_UDB);
        QTest::newRow("compare with box") << int(ID_COMPARE_WITH_BOX);
    }
    void theListsKeepShowingTheOpenDatabaseWhileTheBoxIsRead() {
        QFETCH(int, command);
        // A box on a slow line: the lists are looked at many times while its tables arrive.
        SimProcess box({"--udb", m_BoxFile.toStdString(), "--baud", "115200"});
        StartApp(box.devicePath());
        m_Prompts->answers = {Prompts::Answer::Ok};
        const QString reading =
            TranslateMessage(QString::fromLatin1(FindLinkOperation(LINK_UPLOAD_UDB)->title));
        int looks = 0;
        int fewestRows = 120;
        QTimer watch;
        watch.setInterval(5);
        connect(&watch, &QTimer::timeout, this, [&] {
            auto* dlg = qobject_cast<CLinkDlg*>(QApplication::activeModalWidget());
            if (!dlg || dlg->windowTitle() != reading ||
                !dlg->StatusText().contains(QStringLiteral("Image Size")))
                return;
            ++looks;
            fewestRows = std::min(fewestRows, m_App->View()->List(2)->model()->rowCount());
        });
        watch.start();
        Trigger(command);
        watch.stop();
        QVERIFY(looks > 0);
        QCOMPARE(fewestRows, 120);
        QVERIFY(!m_App->Document()->IsModified());
    }
};

QTEST_MAIN(BoxWriteTest)
#include "BoxWriteTest.moc"
