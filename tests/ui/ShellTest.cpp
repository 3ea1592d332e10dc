/*
 * Drives the whole application through its main window under Qt Test. Each slot starts the app
 * through the fixture in init and stops it in cleanup, so every test sees a fresh frame and
 * document. User prompts go through m_Prompts: its queued files and answers are used in order, and
 * its fileDialogs and boxes lists record what was asked. The tests check the menu, toolbar and
 * shortcut layout, the initial status fields, how commands are enabled from the global table
 * counts, and how open, save, close and export react to good, damaged, foreign, empty and
 * oversized files.
 */
#include "AppFixture.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/AboutDlg.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "app/WindowPlacement.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"
#include "db/UdbFile.h"
#include "document/SovrekDoc.h"
#include "editor/SovrekView.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

// Inherits AppFixture as protected so the tests can reach m_App, m_Prompts and m_Tmp, which are
// used here but declared in the base, without making them public.
class ShellTest : public QObject, protected AppFixture {
    Q_OBJECT

  private:
    // Writes a generated database of the given size into the temporary folder and returns its
    // path. The seed is passed to the generator, and tests that need two different files give two
    // different seeds.
    QString SampleFile(const QString& name, const SampleSize& size, unsigned seed = 1) {
        const QString path = m_Tmp.filePath(name);
        WriteSampleUdb(path.toStdString(), size, seed);
        return path;
    }
    // Writes raw bytes under the temporary folder for files the reader must reject or treat
    // specially, and returns the full path QFile was given.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        QFile f(m_Tmp.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    CMainFrame* Frame() { return m_App->Frame(); }

  private slots:
    // A QVERIFY failure returns from init, so a failed start fails the test before its slot runs.
    void init() { QVERIFY(StartApp()); }
    void cleanup() { StopApp(); }

    // Builds one line per top-level menu and compares the whole layout at once, so any reordering
    // shows up in a single diff. Separators appear as '-'.
    void menusHoldTheCommandsInOrder() {
        QStringList seen;
        for (QAction* menu : Frame()->menuBar()->actions()) {
            QStringList items;
            // The described commands by their ids, the Edit menu's by their texts.
            for (QAction* a : menu->menu()->actions())
                items << (a->isSeparator()      ? QStringLiteral("-")
                          : a->data().isValid() ? QString::number(a->data().toInt())
                                                : a->text().remove(QLatin1Char('&')));
            // The top-level action text keeps its '&', which is why each expected line starts with
            // '&File', '&Edit' and so on.
            seen << menu->text() + ": " + items.join(' ');
        }
        QCOMPARE(
            seen,
            QStringList({
                "&File: 32775 32771 - 57607 57609 32890 - 32898 - 57665",
                "&Edit: Undo Redo - Cut Copy Paste Delete Duplicate - Move Up Move Down Move To "
                "Position... Apply This Order Sort Channels - Add Satellite Select All - Find... "
                "Find Next Find "
                "Previous",
                "&Main Image: 32772 32793",
                "&User Database: 57600 57601 57603 57604 - 32774 32773 32850 32851 32852 - 32785 "
                "32880 "
                "32881 32882 32883 32895 32896 - 32814 163",
                "&CAS Key: 32800",
                "&Neotion: 32812",
                "&Help: 32897 32870 32871 - 57664",
            }));
        // The ids alone do not cover wording, so two of the item texts are checked directly.
        QCOMPARE(Frame()->Action(ID_DOWNLOAD_BOOT)->text(), QString("Download s/w via Boot"));
        QCOMPARE(Frame()->Action(ID_APP_ABOUT)->text(), QString("&Sovrek Infomation..."));
    }

    void acceleratorsReachTheirCommands() {
        const QList<QPair<QString, int>> keys = {
            {"Ctrl+L", ID_CONNECT},       {"Ctrl+N", ID_FILE_NEW},     {"Ctrl+O", ID_FILE_OPEN},
            {"Ctrl+P", ID_SET_COM_PORT},  {"Ctrl+R", ID_DOWNLOAD_UDB}, {"Ctrl+S", ID_FILE_SAVE},
            {"Ctrl+U", ID_DOWNLOAD_MAIN}, {"Ctrl+W", ID_UPLOAD_UDB},   {"Ctrl+B", ID_DOWNLOAD_BOOT},
            {"F1", ID_HELP_GUIDE},
        };
        // QKeySequence parses the portable text form, so "Ctrl+L" compares equal to the shortcut
        // however the frame built it.
        for (const auto& [key, id] : keys)
            QCOMPARE(Frame()->Action(id)->shortcut(), QKeySequence(key));
    }

    // Toolbar actions are listed by their data ids, with '-' for separators. An entry without data
    // would show as 0, because toInt on an invalid QVariant gives 0.
    void toolbarFollowsTheListedOrder() {
        auto* bar = Frame()->findChild<QToolBar*>("toolbar");
        QVERIFY(bar);
        QStringList ids;
        for (QAction* a : bar->actions())
            ids << (a->isSeparator() ? QStringLiteral("-") : QString::number(a->data().toInt()));
        QCOMPARE(ids.join(' '), QString("57600 57601 57603 - 32775 32771 - 32772 - 32774 32773 - "
                                        "32800 - 32812 32793 32814 57664"));
        // The status tip and the tool tip are separate strings, so both are checked on one
        // command.
        QCOMPARE(Frame()->Action(ID_DOWNLOAD_UDB)->statusTip(),
                 QString("Download UDB data to the STB"));
        QCOMPARE(Frame()->Action(ID_DOWNLOAD_UDB)->toolTip(), QString("Download UDB Data"));
    }

    // MainWindowPlacement depends only on the screen size, so it is tested without the window; the
    // two expected rectangles fix its results for two common resolutions.
    void windowPlacementFollowsTheScreen() {
        QCOMPARE(MainWindowPlacement(1024, 768), QRect(269, 192, 487, 333));
        QCOMPARE(MainWindowPlacement(1920, 1080), QRect(505, 270, 914, 469));
    }

    // Right after start the status fields 1014, 1016 and 1015 hold their initial texts. The
    // bit-rate combo offers 39 entries and shows its value in thousands: the text 1150 becomes
    // 1150000 from SelectedBitRate.
    void startsWithTheInitialBars() {
        QCOMPARE(Frame()->windowHandle()->title(), QString("Untitled - Sovrek 02.2i Users"));
        QCOMPARE(Frame()->FieldText(1014), QString("discon"));
        QCOMPARE(Frame()->FieldText(1016), QString("0"));
        QCOMPARE(Frame()->FieldText(1015), QString("..."));
        QCOMPARE(Frame()->BitRateCombo()->count(), 39);
        QCOMPARE(Frame()->BitRateCombo()->currentText(), QString("1150"));
        QCOMPARE(Frame()->SelectedBitRate(), 1150000u);
    }

    // Commands are enabled by UpdateCommandUi rather than by triggering them, so it is called
    // before each group of checks. With empty tables, Save and the bit-rate combo are off and text
    // export is on.
    void availabilityFollowsTheDatabase() {
        Frame()->UpdateCommandUi();
        QVERIFY(!Frame()->Action(ID_FILE_SAVE)->isEnabled());
        QVERIFY(Frame()->Action(ID_CREATE_FDB)->isEnabled());
        QVERIFY(!Frame()->Action(ID_DOWNLOAD_PICTURE)->isEnabled());
        QVERIFY(!Frame()->BitRateCombo()->isEnabled());
        QVERIFY(Frame()->Action(ID_DOWNLOAD_NEOTION)->isEnabled());
        g_SatCount = 1; // one of the two counts is enough to enable Save
        Frame()->UpdateCommandUi();
        QVERIFY(Frame()->Action(ID_FILE_SAVE)->isEnabled());
    }

    // The file dialog is recorded as one string joined by '|': mode, filter, default extension and
    // default name. The queued path answers it.
    void openingAGoodFileShowsIt() {
        const QString path = SampleFile("good.UDB", SAMPLE_SMALL);
        m_Prompts->files.push_back(path);
        Frame()->Action(ID_FILE_OPEN)->trigger();
        QCOMPARE(m_Prompts->fileDialogs.value(0),
                 QString("open|STB User Database files (*.UDB)|*.UDB| All files (*.*)|*.*||"
                         "|UDB|UserDatabase.UDB"));
        // The small sample holds 6 satellites, and the fields 1016 and 1017 show its 120 and 30
        // channel counts.
        QCOMPARE(g_SatCount, uint16_t(6));
        QCOMPARE(m_App->Document()->PathName(), path);
        QCOMPARE(Frame()->FieldText(1015), QString(SAMPLE_DATA_VERSION));
        QCOMPARE(Frame()->FieldText(1016), QString("120"));
        QCOMPARE(Frame()->FieldText(1017), QString("30"));
        // A successful open puts the path into the recent files and raises no message box.
        QCOMPARE(m_App->RecentFiles(), QStringList{path});
        QVERIFY(m_Prompts->boxes.isEmpty());
    }

    // A file without the database mark, opened after a good one, empties the current database
    // without replacing it. One warning is shown, the document keeps no path, and the file is not
    // added to the recent list.
    void aWrongMarkWarnsOnceEmptiesAndTakesNoPath() {
        QVERIFY(m_App->OpenDocumentFile(SampleFile("first.UDB", SAMPLE_SMALL)));
        const QString foreign = WriteFile("picture.UDB", QByteArray("GIF89a not a database"));
        QVERIFY(!m_App->OpenDocumentFile(foreign));
        QCOMPARE(m_Prompts->boxes.size(), 1);
        QCOMPARE(m_Prompts->boxes[0].text,
                 QString("Warning!! \n\nCannot open file because different from File format!!  "));
        QCOMPARE(m_Prompts->boxes[0].caption, QString("File Format Error!!"));
        QCOMPARE(m_Prompts->boxes[0].icon, Prompts::Icon::Warning);
        QCOMPARE(g_SatCount, uint16_t(0));
        QVERIFY(m_App->Document()->PathName().isEmpty());
        QVERIFY(!m_App->RecentFiles().contains(foreign));
        QCOMPARE(Frame()->FieldText(1016), QString("0"));
    }

    // A zero-length file is accepted without being read: the 6 satellites already loaded stay,
    // while the document takes the new path.
    void anEmptyFileIsNotReadButTakesThePath() {
        QVERIFY(m_App->OpenDocumentFile(SampleFile("first.UDB", SAMPLE_SMALL)));
        const QString empty = WriteFile("empty.UDB", QByteArray());
        QVERIFY(m_App->OpenDocumentFile(empty));
        QVERIFY(m_Prompts->boxes.isEmpty());
        QCOMPARE(g_SatCount, uint16_t(6));
        QCOMPARE(m_App->Document()->PathName(), empty);
    }

    // Only the first 500 bytes of a good file are written. The reader refuses it with a message
    // naming the byte where the data ends, and the loaded tables and the path stay as they were.
    void aDamagedFileIsRefusedAndChangesNothing() {
        const QString good = SampleFile("first.UDB", SAMPLE_SMALL);
        QVERIFY(m_App->OpenDocumentFile(good));
        QFile f(good);
        f.open(QIODevice::ReadOnly);
        const QString cut = WriteFile("cut.UDB", f.readAll().left(500));
        QVERIFY(!m_App->OpenDocumentFile(cut));
        QCOMPARE(m_Prompts->boxes.size(), 1);
        QVERIFY(m_Prompts->boxes[0].text.contains("ends at byte 500"));
        QCOMPARE(g_SatCount, uint16_t(6));
        QCOMPARE(m_App->Document()->PathName(), good);
    }

    // Trailing data of one byte and of 4895 bytes checks both the singular and the plural status
    // message. Each save rewrites the file to exactly the bytes of the original.
    void bytesAfterTheConfigurationBlockAreLeftUnreadSaidAndNotSaved() {
        const QString good = SampleFile("exact.UDB", SAMPLE_SMALL);
        QFile f(good);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray exact = f.readAll();
        // WriteOnly truncates, so each pass writes longer.UDB afresh before opening it.
        for (const QByteArray& extra : {QByteArray("x"), QByteArray(4892 + 3, 'y')}) {
            const QString longer = WriteFile("longer.UDB", exact + extra);
            QVERIFY(m_App->OpenDocumentFile(longer));
            QVERIFY(m_Prompts->boxes.isEmpty());
            QCOMPARE(g_SatCount, uint16_t(6));
            QCOMPARE(Frame()->statusBar()->currentMessage(),
                     extra.size() == 1
                         ? QString("1 byte after the system configuration block was not read; a "
                                   "save writes the database without it.")
                         : QString("4895 bytes after the system configuration block were not "
                                   "read; a save writes the database without them."));
            // Saved, the file is the database its counts describe.
            QVERIFY(m_App->Document()->SaveDatabase());
            QFile saved(longer);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(saved.readAll(), exact);
        }
    }

    // After OnFileNew the document has no path, so the first Save must ask for one;
    // MakeSampleDatabase with seed 3 gives it content to write. The second trigger checks that the
    // path, once taken, is reused without another dialog.
    void saveAsksForAPathOnceAndWritesTheFile() {
        QVERIFY(m_App->OpenDocumentFile(SampleFile("a.UDB", SAMPLE_SMALL)));
        m_App->OnFileNew();
        MakeSampleDatabase(SAMPLE_SMALL, 3);
        Frame()->UpdateCommandUi(); // what the idle update does
        const QString target = m_Tmp.filePath("saved.UDB");
        m_Prompts->files.push_back(target);
        Frame()->Action(ID_FILE_SAVE)->trigger();
        QVERIFY(!m_Prompts->fileDialogs.isEmpty());
        QCOMPARE(m_Prompts->fileDialogs.last(),
                 QString("save|STB User Database files (*.UDB)|*.UDB| All files (*.*)|*.*||"
                         "|UDB|UserDatabase.UDB"));
        QVERIFY(QFile::exists(target));
        QCOMPARE(m_App->Document()->PathName(), target);
        QCOMPARE(Frame()->windowHandle()->title(), QString("saved.UDB - Sovrek 02.2i Users"));
        Frame()->Action(ID_FILE_SAVE)->trigger(); // has a path now: no dialog
        QCOMPARE(m_Prompts->fileDialogs.size(), 1);
    }

    // An edit flag on list 2 makes OnFileNew ask Yes/No/Cancel with the file name. Cancel keeps
    // the 6 satellites. A second try answered No empties the tables and clears both the list flags
    // and the modified flag.
    void anEditAsksBeforeNewAndTheAnswerCounts() {
        QVERIFY(m_App->OpenDocumentFile(SampleFile("a.UDB", SAMPLE_SMALL)));
        m_App->View()->SetListModified(2, true); // an edit committed in the TV list
        m_Prompts->answers.push_back(Prompts::Answer::Cancel);
        m_App->OnFileNew();
        QVERIFY(!m_Prompts->boxes.isEmpty());
        QCOMPARE(m_Prompts->boxes.last().text, QString("Save changes to a.UDB?"));
        QCOMPARE(m_Prompts->boxes.last().buttons, Prompts::Buttons::YesNoCancel);
        QCOMPARE(g_SatCount, uint16_t(6)); // cancelled: nothing changed

        m_Prompts->answers.push_back(Prompts::Answer::No);
        m_App->OnFileNew();
        QCOMPARE(g_SatCount, uint16_t(0));
        QVERIFY(!m_App->View()->AnyListModified()); // flags do not outlive the database
        QVERIFY(!m_App->Document()->IsModified());
    }

    // The video PID of the first row in list 0 is changed, and Yes is answered when b is opened.
    // Reopening a then shows that the change reached a's file.
    void yesSavesBeforeOpeningAnother() {
        const QString a = SampleFile("a.UDB", SAMPLE_SMALL, 1);
        const QString b = SampleFile("b.UDB", {3, 9, 5, 2}, 2);
        QVERIFY(m_App->OpenDocumentFile(a));
        g_ChListHead[0][0].setVideoPid(4321);
        m_App->View()->SetListModified(2, true);
        m_Prompts->answers.push_back(Prompts::Answer::Yes);
        QVERIFY(m_App->OpenDocumentFile(b));
        QCOMPARE(g_SatCount, uint16_t(3));
        QVERIFY(m_App->OpenDocumentFile(a));
        QCOMPARE(g_ChListHead[0][0].videoPid(), uint16_t(4321));
    }

    // Cancel at the close question makes close() return false and keeps the window visible, with
    // exactly one question asked.
    void closingWithUnsavedEditsAsks() {
        QVERIFY(m_App->OpenDocumentFile(SampleFile("a.UDB", SAMPLE_SMALL)));
        m_App->View()->SetListModified(0, true);
        m_Prompts->answers.push_back(Prompts::Answer::Cancel);
        QVERIFY(!Frame()->close());
        QVERIFY(Frame()->isVisible());
        QCOMPARE(m_Prompts->boxes.size(), 1);
    }

    // LaunchApp starts the app with a file argument. A good file sets the title from its name; a
    // file that is too short gives one message box and leaves the window untitled.
    void aFileOnTheCommandLineIsOpenedAfterSetUp() {
        const QString path = SampleFile("cmd.UDB", SAMPLE_SMALL);
        QVERIFY(LaunchApp(path));
        QCOMPARE(g_SatCount, uint16_t(6));
        QCOMPARE(Frame()->windowHandle()->title(), QString("cmd.UDB - Sovrek 02.2i Users"));

        const QString bad = WriteFile("bad.UDB", QByteArray("Sovrek 02.2i but far too short"));
        QVERIFY(LaunchApp(bad));
        QCOMPARE(m_Prompts->boxes.size(), 1);
        QCOMPARE(Frame()->windowHandle()->title(), QString("Untitled - Sovrek 02.2i Users"));
    }

    // Text export uses the same dialog description with txt in place of UDB. On success a box
    // names the created file and the file's first line is the data version declaration. A path
    // inside a folder that does not exist produces an error box.
    void fdbExportAsksForATextFileAndSaysWhenDone() {
        QVERIFY(m_App->OpenDocumentFile(SampleFile("a.UDB", SAMPLE_SMALL)));
        const QString target = m_Tmp.filePath("export.txt");
        m_Prompts->files.push_back(target);
        Frame()->Action(ID_CREATE_FDB)->trigger();
        QCOMPARE(m_Prompts->fileDialogs.last(),
                 QString("save|STB User Database files (*.txt)|*.txt| All files (*.*)|*.*||"
                         "|txt|UserDatabase.txt"));
        QCOMPARE(m_Prompts->boxes.last().text,
                 QString("Success!   The file '%1' was created.  ").arg(target));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readLine().startsWith("static char chd_UserDataVer[] = \"UDB-2006-12-21.1\";"));

        m_Prompts->files.push_back(m_Tmp.filePath("no/such/folder/x.txt"));
        Frame()->Action(ID_CREATE_FDB)->trigger();
        QCOMPARE(m_Prompts->boxes.last().icon, Prompts::Icon::Error);
    }

    // Exporting onto the open database's own file (by its name or through a link) is refused
    // and the file stays a database.
    void fdbExportNeverReplacesTheOpenDatabase() {
        const QString udb = SampleFile("own.UDB", SAMPLE_SMALL);
        QVERIFY(m_App->OpenDocumentFile(udb));
        QFile original(udb);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        original.close();
        const QString link = m_Tmp.filePath("link.txt");
        // On Unix QFile::link creates a symbolic link, so the second pass checks that the refusal
        // sees through the link to the same file.
        QVERIFY(QFile::link(udb, link));
        // Both targets must be refused with an error that mentions the file being read, and the
        // database bytes must still match those read before the attempt.
        for (const QString& target : {udb, link}) {
            m_Prompts->files.push_back(target);
            Frame()->Action(ID_CREATE_FDB)->trigger();
            QCOMPARE(m_Prompts->boxes.last().icon, Prompts::Icon::Error);
            QVERIFY2(m_Prompts->boxes.last().text.contains(QStringLiteral("being read")),
                     qPrintable(m_Prompts->boxes.last().text));
            QVERIFY(original.open(QIODevice::ReadOnly));
            QCOMPARE(original.readAll(), before);
            original.close();
        }
    }

    // The dialog is built but never shown. Its label texts are collected, and each expected text
    // must equal one label exactly.
    void aboutShowsTheVersions() {
        CAboutDlg about;
        QStringList texts;
        for (QLabel* l : about.findChildren<QLabel*>())
            texts << l->text();
        for (const char* t : {"Sovrek 02.2i", "02.2i", "Users", "12/21/2006"})
            QVERIFY2(texts.contains(QString(t)), t);
        QCOMPARE(about.windowTitle(), QString("About Sovrek"));
    }
};

// QTEST_MAIN creates the application object that widgets need and runs every private slot in
// order. The .moc include supplies the meta-object code for the class declared in this .cpp.
QTEST_MAIN(ShellTest)
#include "ShellTest.moc"
