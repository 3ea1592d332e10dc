#include "AppFixture.h"
#include "HexImage.h"
#include "ScriptedPrompts.h"
#include "SimProcess.h"
#include "TestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "boxui/LinkCommands.h"
#include "db/BoxBackups.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"
#include "document/SovrekDoc.h"

#include <QAction>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>

// The window's writes cut off by the line after a block, by a hang-up (the adapter pulled out)
// and by silence (the box freezes): the window never says the write succeeded, the open
// document and its file stay as they were, the backup made first is kept, and writing again
// succeeds. (tests/reliability/CutSweepTest.cpp cuts every block of every write from the
// command line.)
class CutWriteTest : public QObject, protected AppFixture {
    Q_OBJECT

    std::string m_Folder;
    QString m_Mine;
    QString m_BoxFile;

    struct Cut {
        const char* fault;
        int block;
    };

    void StartApp(const std::string& port) {
        QVERIFY(LaunchApp(QString(), [&port](CSovrekApp& app) {
            app.SetPortOverride(QString::fromStdString(port));
        }));
        // A silent box is given up on after a few port time-outs of 120 ms.
        m_App->LinkCommands()->SetTiming(LinkTiming{}.Scaled(100));
        QVERIFY(QTest::qWaitForWindowExposed(m_App->Frame()));
        QVERIFY(m_App->OpenDocumentFile(m_Mine));
    }
    void Trigger(int id) { m_App->Frame()->Action(id)->trigger(); }
    static std::vector<uint8_t> Tables(const std::vector<uint8_t>& image) {
        return std::vector<uint8_t>(image.begin() + 28, image.end());
    }
    QStringList BoxTexts() const {
        QStringList texts;
        for (const ScriptedPrompts::Box& b : m_Prompts->boxes)
            texts << b.text;
        return texts;
    }

    // One write from the window, cut after `cut.block`; `id` the menu command. Checks what the
    // window said, the document, its file, the backups and the box.
    void CutWrite(int id, const Cut& cut, const QString& file, const char* success,
                  const char* failure, const std::string& stored,
                  const std::vector<std::string>& boxArgs) {
        std::vector<std::string> args = boxArgs;
        args.insert(args.end(), {"--udb", m_BoxFile.toStdString(), "--fault",
                                 std::string(cut.fault) + ":" + std::to_string(cut.block)});
        SimProcess box(args);
        StartApp(box.devicePath());
        const std::vector<uint8_t> document = BuildUdbImage();
        const std::vector<uint8_t> mineFile = ReadBytes(m_Mine.toStdString());
        const std::vector<uint8_t> chosenFile = ReadBytes(file.toStdString());
        const size_t backupsBefore = ListBackups(m_Folder).size();

        m_Prompts->boxes.clear();
        m_Prompts->answers = {Prompts::Answer::Ok};
        if (id == ID_DOWNLOAD_MAIN)
            m_Prompts->files = {file};
        Trigger(id);

        const std::string log = box.readLog();
        QVERIFY2(log.find("after block " + std::to_string(cut.block) + " (") != std::string::npos,
                 log.c_str());
        const QStringList said = BoxTexts();
        QVERIFY2(!said.join('|').contains(QString::fromLatin1(success)),
                 qPrintable(said.join('|')));
        QVERIFY2(said.last().startsWith(QString::fromLatin1(failure)), qPrintable(said.join('|')));
        // The document and its file, and the file that was sent, are as they were.
        QCOMPARE(BuildUdbImage(), document);
        QVERIFY(!m_App->Document()->IsModified());
        QCOMPARE(ReadBytes(m_Mine.toStdString()), mineFile);
        QCOMPARE(ReadBytes(file.toStdString()), chosenFile);
        // The backup made before the write is there, and is the box's database.
        const std::vector<BackupEntry> backups = ListBackups(m_Folder);
        QCOMPARE(backups.size(), backupsBefore + 1);
        bool found = false;
        for (const BackupEntry& b : backups)
            found =
                found || Tables(ReadBytes(b.path)) == Tables(ReadBytes(m_BoxFile.toStdString()));
        QVERIFY(found);
        QVERIFY(!std::filesystem::exists(box.outDir() + "/" + stored));
        StopApp();
    }

  private slots:
    void initTestCase() {
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_Tmp.filePath("data")));
        m_Folder = BackupFolder();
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

    void aCutDatabaseDownloadLeavesTheDocumentAndItsFile() {
        // 7 blocks: the satellites, the transponders, the TV channels (2), the radio channels,
        // the configuration (2).
        for (const Cut& cut : {Cut{"hangup-after-block", 1}, Cut{"silence-after-block", 3},
                               Cut{"hangup-after-block", 6}, Cut{"silence-after-block", 7}}) {
            CutWrite(ID_DOWNLOAD_UDB, cut, m_Mine, "The UDB Data transfer successfully!",
                     "The UDB Data transfer error!", "downloaded.UDB", {});
            if (QTest::currentTestFailed())
                return;
        }
        // Writing again succeeds.
        SimProcess box({"--udb", m_BoxFile.toStdString()});
        StartApp(box.devicePath());
        m_Prompts->answers = {Prompts::Answer::Ok};
        Trigger(ID_DOWNLOAD_UDB);
        // The result box after the read-back.
        QCOMPARE(m_Prompts->boxes.last().text,
                 QString("The UDB Data transfer successfully!\n\nVerified: the box holds what was "
                         "written."));
        QCOMPARE(Tables(ReadBytes(box.outDir() + "/downloaded.UDB")),
                 Tables(ReadBytes(m_Mine.toStdString())));
    }

    void aCutMainImageLeavesTheDocumentAndItsFile() {
        // 40000 bytes: 10 blocks.
        const std::vector<uint8_t> image = MakeMainImage({}, 40000);
        const QString hex = m_Tmp.filePath("image.hex");
        WriteHexFile(hex.toStdString(), image, 0x7FE00000u, 16);
        const std::vector<std::string> compatible = {"--identity", "SVKA7BC1STSP05"};
        for (const Cut& cut : {Cut{"hangup-after-block", 1}, Cut{"silence-after-block", 5},
                               Cut{"hangup-after-block", 10}}) {
            CutWrite(ID_DOWNLOAD_MAIN, cut, hex, "The software upgraded successfully!",
                     "The software upgrade error!", "main-image.bin", compatible);
            if (QTest::currentTestFailed())
                return;
        }
        // The box no longer starts its main software: the boot loader takes the image.
        SimProcess box({"--boot"});
        StartApp(box.devicePath());
        m_Prompts->files = {hex};
        Trigger(ID_DOWNLOAD_BOOT);
        QCOMPARE(m_Prompts->boxes.last().text, QString("The software upgraded successfully!"));
        QCOMPARE(ReadBytes(box.outDir() + "/main-image.bin"), image);
    }
};

QTEST_MAIN(CutWriteTest)
#include "CutWriteTest.moc"
