// The files the window reads, named as something that is not a readable regular file of its
// kind: the window refuses each at once with one line naming the file and the reason, and opens a
// name that is not UTF-8 as the command line tool does.

#include "HexImage.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "boxui/LinkCommands.h"
#include "db/Database.h"
#include "db/StbInfo.h"
#include "db/UdbFile.h"
#include "document/SovrekDoc.h"
#include "prep/MainImageFile.h"
#include "uibase/LocalPath.h"

#include <QtTest>

#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Kind { Regular, Empty, Folder, Fifo, DevZero, OverLimit, Unreadable, NonUtf8 };

} // namespace

Q_DECLARE_METATYPE(Kind)

class InputFilesTest : public QObject {
    Q_OBJECT

    ScriptedPrompts m_Prompts;
    TempDir m_Tmp;

    // The file of this kind as the system names it; empty after a skip.
    std::string Make(Kind kind, const std::function<void(const std::string&)>& writeGood,
                     uint64_t limit) {
        // One name per row: the rows share the folder.
        std::string path =
            m_Tmp.path(std::string(QTest::currentTestFunction()) + "-" + QTest::currentDataTag());
        switch (kind) {
        case Kind::Regular:
            writeGood(path);
            break;
        case Kind::Empty:
            WriteBytes(path, {});
            break;
        case Kind::Folder:
            ::mkdir(path.c_str(), 0755);
            break;
        case Kind::Fifo:
            ::mkfifo(path.c_str(), 0644);
            break;
        case Kind::DevZero:
            path = "/dev/zero";
            break;
        case Kind::OverLimit:
            writeGood(path);
            // Sparse: costs no disk space.
            if (::truncate(path.c_str(), static_cast<off_t>(limit + 1)) != 0)
                qFatal("truncate failed");
            break;
        case Kind::Unreadable:
            writeGood(path);
            ::chmod(path.c_str(), 0);
            break;
        case Kind::NonUtf8:
            path += "-\xb1\xe2\xc1\xd8\xff.in";
            writeGood(path);
            break;
        }
        return path;
    }

    static void AddKinds(bool emptyRefused) {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("refusal"); // empty: the file is read
        QTest::newRow("regular") << Kind::Regular << QString();
        QTest::newRow("empty") << Kind::Empty
                               << (emptyRefused ? QStringLiteral("the file is empty.") : QString());
        QTest::newRow("folder") << Kind::Folder << QStringLiteral("it is a folder, not a file.");
        QTest::newRow("fifo") << Kind::Fifo << QStringLiteral("it is a pipe, not a file.");
        QTest::newRow("dev_zero") << Kind::DevZero
                                  << QStringLiteral("it is a character device, not a file.");
        QTest::newRow("over_limit") << Kind::OverLimit << QStringLiteral("bytes is more than a");
        QTest::newRow("unreadable") << Kind::Unreadable << QStringLiteral("Permission denied");
        QTest::newRow("non_utf8_name") << Kind::NonUtf8 << QString();
    }

    // The one box shown: the refusal naming the file, on one line.
    void ExpectRefusal(const std::string& path, const QString& refusal) {
        QCOMPARE(m_Prompts.boxes.size(), 1);
        const QString text = m_Prompts.boxes.first().text;
        QVERIFY2(text.contains("'" + DecodeLocalPath(QByteArray::fromStdString(path)) + "'"),
                 qPrintable(text));
        QVERIFY2(text.contains(refusal), qPrintable(text));
        QVERIFY2(!text.contains('\n'), qPrintable(text));
    }

  private slots:
    void init() {
        m_Prompts = ScriptedPrompts();
        ResetDatabaseState();
        ResetStbInfo();
        // A read that blocks on the pipe or takes /dev/zero whole ends the program, not the
        // suite.
        ::alarm(20);
    }
    void cleanup() {
        ::alarm(0);
        ResetDatabaseState();
        ResetStbInfo();
    }

    void theDocumentOpensOnlyARegularDatabaseFile_data() { AddKinds(false); }
    void theDocumentOpensOnlyARegularDatabaseFile() {
        QFETCH(Kind, kind);
        QFETCH(QString, refusal);
        if (kind == Kind::Unreadable && ::geteuid() == 0)
            QSKIP("running as root, which reads a file of mode 000 all the same");
        const std::string path = Make(
            kind, [](const std::string& p) { WriteSampleUdb(p, SAMPLE_SMALL); }, MaxUdbFileSize());
        CSovrekDoc doc(m_Prompts);
        const CSovrekDoc::OpenResult r =
            doc.OpenDocument(DecodeLocalPath(QByteArray::fromStdString(path)));
        if (!refusal.isEmpty()) {
            QCOMPARE(r, CSovrekDoc::OpenResult::Refused);
            ExpectRefusal(path, refusal);
            QCOMPARE(g_SatCount, uint16_t(0));
            return;
        }
        QVERIFY(m_Prompts.boxes.isEmpty());
        if (kind == Kind::Empty) {
            QCOMPARE(r, CSovrekDoc::OpenResult::EmptyFile);
            return;
        }
        QCOMPARE(r, CSovrekDoc::OpenResult::Opened);
        QCOMPARE(g_SatCount, uint16_t(SAMPLE_SMALL.satellites));
        QCOMPARE(EncodeLocalPath(doc.PathName()).toStdString(), path);

        // Saving goes back to that very file (a save renames a new file over it, so its inode
        // changes), not to a name made of it by a lossy conversion beside it.
        struct stat before {};
        QCOMPARE(::stat(path.c_str(), &before), 0);
        const auto folder = std::filesystem::path(path).parent_path();
        const auto entries = [&folder] {
            return std::distance(std::filesystem::directory_iterator(folder),
                                 std::filesystem::directory_iterator());
        };
        const auto entriesBefore = entries();
        QVERIFY(doc.SaveDatabase());
        struct stat after {};
        QCOMPARE(::stat(path.c_str(), &after), 0);
        QVERIFY(after.st_ino != before.st_ino);
        QCOMPARE(entries(), entriesBefore);
    }

    void theMainImageCommandOpensOnlyARegularImageFile_data() { AddKinds(true); }
    void theMainImageCommandOpensOnlyARegularImageFile() {
        QFETCH(Kind, kind);
        QFETCH(QString, refusal);
        if (kind == Kind::Unreadable && ::geteuid() == 0)
            QSKIP("running as root, which reads a file of mode 000 all the same");
        const std::string path = Make(
            kind, [](const std::string& p) { WriteHexFile(p, MakeMainImage({}, 500)); },
            MAX_HEX_FILE_SIZE);
        CMainFrame frame;
        // No port: a file that is taken ends the command right after it is shown.
        CLinkCommands commands(m_Prompts, frame, [] { return std::optional<LinkPort>(); });
        CSovrekApp::ConnectLinkCommands(commands, frame);
        const QString shownBefore = frame.FieldText(1024);
        m_Prompts.files = {DecodeLocalPath(QByteArray::fromStdString(path))};
        commands.OnDownloadBoot();
        if (!refusal.isEmpty()) {
            ExpectRefusal(path, refusal);
            QCOMPARE(frame.FieldText(1024), shownBefore);
            return;
        }
        QVERIFY(m_Prompts.boxes.isEmpty());
        QCOMPARE(frame.FieldText(1024), QString("SVKA7BC1STSP05"));
    }

    void localNamesComeBackByteForByte() {
        const QByteArray names[] = {"plain.UDB", "\xb1\xe2\xc1\xd8.UDB", "\xff\xfe\x80",
                                    "caf\xc3\xa9/\xed\xa0\x80", "\xf0\x9f\x98\x80\xc3"};
        for (const QByteArray& name : names)
            QCOMPARE(EncodeLocalPath(DecodeLocalPath(name)), name);
        // UTF-8 names read as Qt reads them.
        QCOMPARE(DecodeLocalPath("caf\xc3\xa9"), QFile::decodeName("caf\xc3\xa9"));
    }
};

QTEST_MAIN(InputFilesTest)
#include "InputFilesTest.moc"
