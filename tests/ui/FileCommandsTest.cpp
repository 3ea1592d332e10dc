// The application's file commands as the user meets them: the title's mark of unsaved changes,
// Save As, and which files the recent-file list keeps.

#include "AppFixture.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/CommandIds.h"
#include "app/DemoBox.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"
#include "db/UdbFile.h"
#include "document/SovrekDoc.h"
#include "editor/InPlaceEdit.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"
#include "uibase/LocalPath.h"

#include <QAction>
#include <QFile>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <unistd.h>

Q_DECLARE_METATYPE(SampleSize)

class FileCommandsTest : public QObject, protected AppFixture {
    Q_OBJECT

    QString SampleFile(const QString& name, const SampleSize& size, unsigned seed = 1) {
        const QString path = m_Tmp.filePath(name);
        WriteSampleUdb(path.toStdString(), size, seed);
        return path;
    }
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        QFile f(m_Tmp.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    void StartApp(const QString& file = QString(), const DemoBox* demo = nullptr) {
        QVERIFY(LaunchApp(file, [demo](CSovrekApp& app) {
            if (demo)
                app.UseDemoBox(*demo);
        }));
        m_App->Frame()->resize(1400, 600);
        QVERIFY(QTest::qWaitForWindowExposed(m_App->Frame()));
    }
    CMainFrame* Frame() { return m_App->Frame(); }
    // The title as the window shows it, with "[*]" resolved.
    QString ShownTitle() { return Frame()->windowHandle()->title(); }
    QStringList StoredRecentFiles() {
        QStringList files;
        for (int i = 1; i <= 4; ++i)
            files << m_Settings->value(QStringLiteral("Recent File List/File%1").arg(i)).toString();
        return files;
    }
    // Types a name into TV channel 1's name cell and stores it with Return.
    void EditFirstChannelName(const QString& text) {
        CSovrekView* view = m_App->View();
        view->findChild<QTabBar*>()->setCurrentIndex(2);
        CListCtrlEx* list = view->List(2);
        const QPoint p(list->columnViewportPosition(1) + 5, list->rowViewportPosition(0) + 3);
        // A click on the focused row opens the cell's editor; the first click may only focus it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
        if (!list->viewport()->findChild<CInPlaceEdit*>())
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
        auto* edit = list->viewport()->findChild<CInPlaceEdit*>();
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

  private slots:
    void init() { PrepareApp(); }
    void cleanup() { StopApp(); }

    // An edit marks the title at once (it counts before any focus change), a save clears the
    // mark; the rest of the title stays as it is.
    void theTitleMarksUnsavedChanges_data() {
        QTest::addColumn<SampleSize>("size");
        QTest::newRow("a whole database") << SAMPLE_SMALL;
        QTest::newRow("channels only") << SampleSize{0, 0, 5, 2};
    }
    void theTitleMarksUnsavedChanges() {
        QFETCH(SampleSize, size);
        StartApp(SampleFile("a.UDB", size));
        QCOMPARE(ShownTitle(), QString("a.UDB - Sovrek 02.2i Users"));
        QVERIFY(!Frame()->isWindowModified());

        EditFirstChannelName(QStringLiteral("Edited"));
        QTRY_COMPARE(ShownTitle(), QString("a.UDB* - Sovrek 02.2i Users"));

        m_Prompts->answers = {Prompts::Answer::Yes};
        Frame()->Action(ID_FILE_NEW)->trigger(); // asks; Yes saves
        QCOMPARE(m_Prompts->boxes.size(), 1);
        QCOMPARE(ShownTitle(), QString("Untitled - Sovrek 02.2i Users"));
        QVERIFY(!Frame()->isWindowModified());
    }

    void saveAsFromTheMenu_data() {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("a new name") << true;
        QTest::newRow("cancelled") << false;
    }
    void saveAsFromTheMenu() {
        QFETCH(bool, chosen);
        const QString a = SampleFile("a.UDB", SAMPLE_SMALL);
        StartApp(a);
        EditFirstChannelName(QStringLiteral("Elsewhere"));
        const QString b = m_Tmp.filePath("b.UDB");
        QFile::remove(b);
        m_Prompts->files = {chosen ? b : QString()};

        Frame()->Action(ID_FILE_SAVE_AS)->trigger();

        QCOMPARE(m_Prompts->fileDialogs,
                 QStringList{QStringLiteral("save|%1|UDB|%2").arg(UDB_FILE_FILTER, a)});
        if (!chosen) {
            QCOMPARE(ShownTitle(), QString("a.UDB* - Sovrek 02.2i Users"));
            QCOMPARE(m_App->RecentFiles(), QStringList{a});
            QVERIFY(!QFile::exists(b));
            return;
        }
        QCOMPARE(ShownTitle(), QString("b.UDB - Sovrek 02.2i Users"));
        QCOMPARE(m_App->Document()->PathName(), b);
        QCOMPARE(m_App->RecentFiles(), QStringList({b, a}));
        QCOMPARE(StoredRecentFiles(), QStringList({b, a, "", ""}));
        ResetDatabaseState();
        QCOMPARE(LoadUdbFile(b.toStdString()).status, UdbLoadStatus::Loaded);
        QCOMPARE(QString::fromStdString(g_ChListHead[0][0].name()), QString("Elsewhere"));
    }

    // A file of the list that cannot be opened leaves it (it would fail the same way next
    // time); one that opens, even an empty one, moves to the top.
    void aFileThatFailsToOpenLeavesTheRecentList_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("stays");
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("damaged") << "damaged" << false;
        QTest::newRow("not a database") << "foreign" << false;
        QTest::newRow("empty") << "empty" << true;
    }
    void aFileThatFailsToOpenLeavesTheRecentList() {
        QFETCH(QString, kind);
        QFETCH(bool, stays);
        const QString good = SampleFile("good.UDB", SAMPLE_SMALL);
        const QString other = SampleFile("other.UDB", {3, 9, 5, 2}, 2);
        QString listed = m_Tmp.filePath("listed.UDB");
        if (kind == "damaged")
            listed = WriteFile("listed.UDB", QByteArray("Sovrek 02.2i") + QByteArray(40, '\x7f'));
        else if (kind == "foreign")
            listed = WriteFile("listed.UDB", "GIF89a not a database");
        else if (kind == "empty")
            listed = WriteFile("listed.UDB", QByteArray());
        const QStringList before{good, listed, other};
        for (int i = 0; i < before.size(); ++i)
            m_Settings->setValue(QStringLiteral("Recent File List/File%1").arg(i + 1), before[i]);
        StartApp();
        QCOMPARE(m_App->RecentFiles(), before);

        emit Frame()->RecentFileChosen(listed);

        const QStringList after =
            stays ? QStringList{listed, good, other} : QStringList{good, other};
        QCOMPARE(m_App->RecentFiles(), after);
        QCOMPARE(StoredRecentFiles().mid(0, after.size()), after);
        QCOMPARE(StoredRecentFiles().value(after.size()), QString());
        QCOMPARE(m_Prompts->boxes.size(), stays ? 0 : 1); // the refusal itself is unchanged
    }

    // `sovrek --demo`: the sample database lives in a folder that goes with the program; it
    // never enters the list, not by opening nor by saving, while Save As elsewhere does.
    void theDemoDatabaseNeverEntersTheRecentList() {
        DemoBox demo;
        QString error;
        QVERIFY2(demo.Start(&error), qPrintable(error));
        StartApp(demo.SampleDatabase(), &demo);
        QCOMPARE(m_App->Document()->PathName(), demo.SampleDatabase());
        QVERIFY(m_App->RecentFiles().isEmpty());

        Frame()->Action(ID_FILE_SAVE)->trigger();
        QVERIFY(m_App->RecentFiles().isEmpty());
        QCOMPARE(StoredRecentFiles(), QStringList({"", "", "", ""}));

        const QString mine = m_Tmp.filePath("mine.UDB");
        m_Prompts->files = {mine};
        Frame()->Action(ID_FILE_SAVE_AS)->trigger();
        QCOMPARE(m_App->RecentFiles(), QStringList{mine});
    }

    // The recent-file list keeps a name exactly, also one that is not UTF-8 (code page 949,
    // stray bytes), through the settings file and a new start; a name as an earlier version
    // wrote it is read as it is.
    void aRecentNameComesBackFromTheSettingsFileByteForByte_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("plainText"); // the settings file holds it as plain text
        QTest::newRow("ascii") << QByteArray("plain.UDB") << true;
        QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9 \xed\x95\x9c.UDB") << true;
        QTest::newRow("code page 949") << QByteArray("\xb1\xe2\xc1\xd8.UDB") << false;
        QTest::newRow("stray bytes") << QByteArray("\xff\xfe\x80;=,.UDB") << false;
        QTest::newRow("utf-8 and a stray byte") << QByteArray("caf\xc3\xa9\xc3.UDB") << false;
    }
    void aRecentNameComesBackFromTheSettingsFileByteForByte() {
        QFETCH(QByteArray, name);
        QFETCH(bool, plainText);
        const QByteArray raw = QFile::encodeName(m_Tmp.path()) + '/' + name;
        WriteSampleUdb(raw.toStdString(), SAMPLE_SMALL);
        // QTemporaryDir cannot remove a name that is not UTF-8.
        const auto removeFile = qScopeGuard([&raw] { ::unlink(raw.constData()); });
        const QString path = DecodeLocalPath(raw);
        const QString other = SampleFile("other.UDB", SAMPLE_SMALL);
        StartApp(other);
        QVERIFY(m_App->OpenDocumentFile(path));
        QCOMPARE(m_App->RecentFiles(), QStringList({path, other}));
        m_App.reset();
        m_Settings->sync();
        QCOMPARE(m_Settings->status(), QSettings::NoError);
        if (plainText) {
            // Readable by an earlier version, which takes every entry as a string.
            QFile ini(m_Settings->fileName());
            QVERIFY(ini.open(QIODevice::ReadOnly));
            QVERIFY2(ini.readAll().contains("File1=" + raw), qPrintable(m_Settings->fileName()));
        }

        // A new start reads the file afresh: QSettings keeps the values of a file it has
        // written in memory for the whole process, a copy under another name it has to parse.
        QFile::remove(m_Tmp.filePath("next-start.ini"));
        QVERIFY(QFile::copy(m_Settings->fileName(), m_Tmp.filePath("next-start.ini")));
        m_Settings =
            std::make_unique<QSettings>(m_Tmp.filePath("next-start.ini"), QSettings::IniFormat);
        StartApp();
        QCOMPARE(m_App->RecentFiles(), QStringList({path, other}));
        QCOMPARE(EncodeLocalPath(m_App->RecentFiles().value(0)), raw);
        emit Frame()->RecentFileChosen(path);
        QVERIFY(m_Prompts->boxes.isEmpty());
        QCOMPARE(m_App->Document()->PathName(), path);
        QCOMPARE(m_App->RecentFiles(), QStringList({path, other}));
    }

    // The list as an earlier version left it in the settings file: plain strings.
    void aRecentListOfAnEarlierVersionIsRead() {
        const QString a = SampleFile("caf\u00e9.UDB", SAMPLE_SMALL);
        const QString b = SampleFile("b.UDB", SAMPLE_SMALL);
        m_Settings.reset();
        QFile ini(m_Tmp.filePath("settings.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Recent%20File%20List]\nFile1=" + a.toUtf8() + "\nFile2=" + b.toUtf8() +
                  "\nFile3=\nFile4=\n");
        ini.close();
        m_Settings =
            std::make_unique<QSettings>(m_Tmp.filePath("settings.ini"), QSettings::IniFormat);
        StartApp();
        QCOMPARE(m_App->RecentFiles(), QStringList({a, b}));
        emit Frame()->RecentFileChosen(b);
        QCOMPARE(m_App->Document()->PathName(), b);
        QCOMPARE(StoredRecentFiles(), QStringList({b, a, "", ""}));
    }
};

QTEST_MAIN(FileCommandsTest)
#include "FileCommandsTest.moc"
