// The main window around the lists: the filter bar, the status bar, the information bar, the
// window's size and place, the User Database menu's additions.
#include "AppFixture.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/CommandIds.h"
#include "app/LockKeys.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "app/WindowPlacement.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "document/SovrekDoc.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"
#include "uibase/QtPrompts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <cstring>

// Each private slot runs between init and cleanup, so every test gets a freshly launched app and
// then stops it; the helpers below read the frame, the view and the global tables of whatever that
// app has open.
class FrameTest : public QObject, protected AppFixture {
    Q_OBJECT

    CMainFrame* Frame() { return m_App->Frame(); }
    // The satellite filter combo of the frame's filter bar; entry 1 is "All", and entries from 2
    // on are satellite records, so entry 3 is record 1 and entry 4 is record 2.
    QComboBox* SatCombo() { return Frame()->SatelliteCombo(); }
    const ListTextModel* Rows(int list) { return m_App->View()->List(list)->TextModel(); }
    // Switches tabs through the view's tab bar, which assumes the LIST_ constants are also the tab
    // positions.
    void ShowTab(int tab) { m_App->View()->findChild<QTabBar*>()->setCurrentIndex(tab); }
    // setCurrentIndex alone does not emit activated, which Qt sends only for user choices, so the
    // signal is emitted by hand to run the frame's handler as a click would.
    void ChooseSatellite(int entry) {
        SatCombo()->setCurrentIndex(entry);
        emit SatCombo()->activated(entry);
    }
    // Writes the small sample into the fixture's temporary folder and opens it; a failed QVERIFY
    // here returns only from this helper, marking the test failed while the caller goes on.
    void OpenSample() {
        const QString path = m_Tmp.filePath("sample.UDB");
        WriteSampleUdb(path.toStdString(), SAMPLE_SMALL, 1);
        QVERIFY(m_App->OpenDocumentFile(path));
    }
    // The satellite of every transponder row, as record indexes.
    QList<int> SatellitesShown() {
        // Column 0 holds the 1-based transponder number, so a row showing "5" reads g_TpTable[4]
        // for its satellite.
        QList<int> sats;
        for (int r = 0; r < Rows(LIST_TP)->rowCount(); ++r)
            sats << int(g_TpTable[Rows(LIST_TP)->Text(r, 0).toInt() - 1].satIndex());
        return sats;
    }
    // Used again by the placement test to relaunch after closing the frame, so placement saved on
    // close is read back.
    void StartApp() { QVERIFY(LaunchApp()); }

  private slots:
    void init() {
        PrepareApp();
        StartApp();
    }
    void cleanup() { StopApp(); }

    void theTransponderTabKeepsItsSatelliteAcrossTabs() {
        OpenSample();
        ShowTab(LIST_TP);
        ChooseSatellite(3); // "  2   ...": the second satellite
        // A list of the same length filled with 1 matches only when every shown row belongs to
        // record 1; an empty list would also pass, hence the emptiness checks in the loop.
        QCOMPARE(SatellitesShown(), QList<int>(SatellitesShown().size(), 1));
        for (int other : {LIST_TV, LIST_SAT, LIST_RADIO}) {
            ShowTab(other);
            ShowTab(LIST_TP);
            QCOMPARE(SatCombo()->currentIndex(), 3);
            // The filter bar keeps the chosen entry itself, so it must survive the tab changes,
            // not only the combo's index.
            QCOMPARE(Frame()->FilterBar()->m_nTpSatSel, 3);
            QVERIFY(!SatellitesShown().isEmpty());
            QCOMPARE(SatellitesShown(), QList<int>(SatellitesShown().size(), 1));
        }
    }

    void typedTextFiltersByExactlyWhatWasTyped() {
        OpenSample();
        ShowTab(LIST_TP);
        QLineEdit* edit = SatCombo()->lineEdit();
        edit->selectAll();
        // "A" would complete to "All"; "h" to nothing, but Return must not turn it into an
        // entry of the combo that then counts as a chosen satellite.
        for (const char* typed : {"A", "h"}) {
            edit->clear();
            QTest::keyClicks(edit, typed);
            QCOMPARE(edit->text(), QString(typed));
            // The rows the text alone should select, with no satellite chosen; requiring them to
            // be non-empty keeps the row count comparison from passing on an empty list.
            const auto expected = FillTpList(NO_SATELLITE, typed);
            QVERIFY(!expected.empty());
            QCOMPARE(Rows(LIST_TP)->rowCount(), int(expected.size()));
            // Return in an editable combo may insert the typed text as a new entry; the count
            // taken before must be unchanged afterwards, and so must the filtered rows.
            const int entries = SatCombo()->count();
            QTest::keyClick(edit, Qt::Key_Return);
            QCOMPARE(SatCombo()->count(), entries);
            QCOMPARE(Rows(LIST_TP)->rowCount(), int(expected.size()));
        }
    }

    void satelliteNamesAreCodePage949() {
        OpenSample();
        // "위성" (satellite) in code page 949.
        const char name[] = "\xC0\xA7\xBC\xBA";
        // All 12 bytes of the name field are cleared first so no byte of the sample's name is left
        // after the 4 new ones.
        std::memset(g_SatTable[1].nameField(), 0, 12);
        std::memcpy(g_SatTable[1].nameField(), name, 4);
        const QString korean = QString::fromUtf8("\xEC\x9C\x84\xEC\x84\xB1");
        ShowTab(LIST_TP);
        QCOMPARE(SatCombo()->itemText(3), QString("  2   ") + korean);
        // Setting the edit text to the decoded name must filter to satellite record 1, as if the
        // entry had been chosen.
        SatCombo()->setEditText(korean);
        QVERIFY(!SatellitesShown().isEmpty());
        QCOMPARE(SatellitesShown(), QList<int>(SatellitesShown().size(), 1));
        ShowTab(LIST_TV);
        // findText returns -1 when absent; requiring more than 0 also rules out the name sitting
        // at entry 0.
        QVERIFY(SatCombo()->findText(QString("  2   ") + korean) > 0);
    }

    void aSatelliteEditRefillsTransponderTabWithTheChosenSatellite() {
        OpenSample();
        ShowTab(LIST_TP);
        ChooseSatellite(4); // the third satellite
        ShowTab(LIST_SAT);
        // Tells the view about a satellite field edit while the transponder tab is hidden, so the
        // refill on return must still use the satellite chosen earlier.
        m_App->View()->OnTablesChanged(TABLE_BIT_SAT,
                                       TableChange::Fields); // a satellite was edited
        ShowTab(LIST_TP);
        // Record 2 is the satellite behind entry 4; FillTpList gives the rows expected for that
        // satellite with "None" as the text.
        QCOMPARE(Rows(LIST_TP)->rowCount(), int(FillTpList(2, "None").size()));
        QCOMPARE(SatellitesShown(), QList<int>(SatellitesShown().size(), 2));
        // "All" refills with every transponder.
        ChooseSatellite(1);
        ShowTab(LIST_SAT);
        ShowTab(LIST_TP);
        // With "All" the refill shows every transponder, so the row count equals the table's
        // count.
        QCOMPARE(Rows(LIST_TP)->rowCount(), int(g_TpCount));
    }

    void newEmptiesBothFilterCombosFromEveryTab() {
        for (int tab : {LIST_SAT, LIST_TP, LIST_TV, LIST_RADIO}) {
            // The sample is reopened on each pass because OnFileNew empties the tables and both
            // combos.
            OpenSample();
            ShowTab(tab);
            QVERIFY(SatCombo()->count() > 0);
            m_App->OnFileNew();
            QCOMPARE(g_SatCount, uint16_t(0));
            QVERIFY2(SatCombo()->count() == 0, qPrintable(QString("tab %1").arg(tab)));
            QVERIFY2(Frame()->FavoriteCombo()->count() == 0, qPrintable(QString::number(tab)));
        }
    }

    void theStatusBarHasItsPanes() {
        QCOMPARE(Frame()->MessagePane()->text(), QString("Ready"));
        QVERIFY(Frame()->MessagePane()->isVisible());
        const QList<QPair<int, QStringList>> cases = {
            {0, {"", "", ""}},
            {LOCK_CAPS, {"CAP", "", ""}},
            {LOCK_NUM | LOCK_SCROLL, {"", "NUM", "SCRL"}},
            {LOCK_CAPS | LOCK_NUM | LOCK_SCROLL, {"CAP", "NUM", "SCRL"}},
        };
        for (const auto& [state, texts] : cases) {
            // Replaces reading the keyboard with a fixed lock state; the init-capture copies the
            // state into the lambda for this case.
            Frame()->SetLockKeySource([state = state] { return state; });
            QStringList shown;
            for (int i = 0; i < 3; ++i) {
                // Panes 0, 1 and 2 show CAP, NUM and SCRL; a pane whose key is off shows empty
                // text but stays visible.
                QVERIFY(Frame()->LockPane(i)->isVisible());
                shown << Frame()->LockPane(i)->text();
            }
            QCOMPARE(shown, texts);
        }
    }

    void readyComesBackAfterAPrompt() {
        QtPrompts prompts(Frame());
        // The prompt blocks in its own event loop, so the timer is armed before the call; it fires
        // inside that loop and closes whatever modal widget is active.
        const auto closeDialog = [] {
            QTimer::singleShot(50, [] {
                if (QWidget* w = QApplication::activeModalWidget())
                    w->close();
            });
        };
        // What hovering the command's menu item or button shows before it opens its prompt.
        Frame()->statusBar()->showMessage(QStringLiteral("Open an existing document"));
        closeDialog();
        prompts.Message(QStringLiteral("Text"), QStringLiteral("Sovrek"), Prompts::Buttons::Ok,
                        Prompts::Icon::Warning);
        // Once the prompt closes, the hover message must be gone so the message pane shows again.
        QCOMPARE(Frame()->statusBar()->currentMessage(), QString());
        QVERIFY(Frame()->MessagePane()->isVisible());

        Frame()->statusBar()->showMessage(QStringLiteral("Open an existing document"));
        closeDialog();
        // The file dialog closed by the timer counts as cancelled, so OpenFile must return
        // nothing.
        QVERIFY(!prompts.OpenFile(UDB_FILE_FILTER, UDB_DEFAULT_EXT, UDB_INITIAL_NAME));
        QCOMPARE(Frame()->statusBar()->currentMessage(), QString());
    }

    void fileDialogsListWhatTheirEntriesName() {
        // Pipe-separated pairs of description and pattern, ended by "||", become Qt filters joined
        // by ";;", and the semicolons in a description's pattern list become spaces, as
        // "(*.tif;*.tiff)" gives "(*.tif *.tiff)".
        QCOMPARE(QtFileFilter("Tagged Image File Format (*.tif;*.tiff)|*.tif; *.tiff|Truevision "
                              "Targa (*.tga)|*.tga||"),
                 QString("Tagged Image File Format (*.tif *.tiff);;Truevision Targa (*.tga)"));
        QCOMPARE(QtFileFilter(UDB_FILE_FILTER),
                 QString("STB User Database files (*.UDB);;All files (*)"));
    }

    void theInformationBarDocksAtTheBottomOnly() {
        // The information bar is found by its object name.
        auto* bar = Frame()->findChild<QToolBar*>("infobar");
        QVERIFY(bar);
        QCOMPARE(Frame()->toolBarArea(bar), Qt::BottomToolBarArea);
        QCOMPARE(bar->allowedAreas(), Qt::ToolBarAreas(Qt::BottomToolBarArea));
        QVERIFY(!bar->isFloatable());
        QVERIFY(!bar->isMovable());
    }

    void theWindowFitsTheFirstStartWidthAndLabelsNeverMeetFields() {
        OpenSample();
        Frame()->SetStbInfo(QStringLiteral("HW-1.0"), QStringLiteral("MAIN-1.23.456-LONG"), true);
        // The information bar keeps room for its values: the window may be wider than the
        // formula's place, never wider than the smallest screen.
        const int smallest = Frame()->minimumSizeHint().width();
        // 1024 is the width of the screen main sets up for the offscreen platform.
        QVERIFY2(smallest <= 1024, qPrintable(QString::number(smallest)));
        auto* bar = Frame()->findChild<QToolBar*>("infobar");
        for (int width : {smallest, 700, 900, 1366, 1920}) {
            Frame()->resize(width, 500);
            // QTRY_COMPARE keeps polling until the resize has taken effect.
            QTRY_COMPARE(Frame()->width(), width);
            QTest::qWait(20); // the bars wrap on their resize, then lay out again
            QList<QLabel*> labels = bar->findChildren<QLabel*>();
            for (QLabel* a : labels) {
                QVERIFY(a->isVisible());
                const QRect ra(a->mapTo(Frame(), QPoint()), a->size());
                QVERIFY2(ra.right() < width, qPrintable(a->text()));
                for (QLabel* b : labels) {
                    const QRect rb(b->mapTo(Frame(), QPoint()), b->size());
                    // Every pair of labels is compared, each pair twice; a label is skipped only
                    // against itself.
                    QVERIFY2(a == b || !ra.intersects(rb),
                             qPrintable(QString("%1 meets %2 at width %3")
                                            .arg(a->text(), b->text())
                                            .arg(width)));
                }
                // A label too narrow for its text must carry the whole text as its tooltip.
                const bool whole =
                    a->contentsRect().width() >= a->fontMetrics().horizontalAdvance(a->text());
                QVERIFY2(whole || a->toolTip() == a->text(), qPrintable(a->text()));
            }
        }
    }

    void laterStartsRestoreTheLastSizeAndPlace() {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The first start: where the formula puts it, grown to the window's minimum size.
        const QRect formula = MainWindowPlacement(screen.width(), screen.height());
        // On the first start the position is exactly the formula's, while the size may grow to fit
        // the minimum size hint.
        QCOMPARE(Frame()->geometry().topLeft(), formula.topLeft());
        QCOMPARE(Frame()->width(), std::max(formula.width(), Frame()->minimumSizeHint().width()));
        QVERIFY(Frame()->height() >= formula.height());
        const QRect chosen(screen.left() + 40, screen.top() + 30, 620, 430);
        Frame()->setGeometry(chosen);
        // The next start relies on closing the frame to store its geometry.
        QVERIFY(Frame()->close());
        StartApp();
        QCOMPARE(Frame()->geometry(), chosen);

        // Kept on a larger screen: back onto this one.
        Frame()->setGeometry(screen.right() + 300, screen.bottom() + 200, 620, 430);
        QVERIFY(Frame()->close());
        StartApp();
        QVERIFY2(screen.contains(Frame()->geometry()),
                 qPrintable(QString("%1,%2").arg(Frame()->x()).arg(Frame()->y())));
        QCOMPARE(Frame()->size(), chosen.size());
    }

    void saveAsSitsAfterSave() {
        QAction* saveAs = Frame()->Action(ID_FILE_SAVE_AS);
        QVERIFY(saveAs);
        QCOMPARE(saveAs->text(), QString("Save UDB Data &As..."));
        const QList<QKeySequence> usual = QKeySequence::keyBindings(QKeySequence::SaveAs);
        // Uses the platform's first Save As binding, or Ctrl+Shift+S where the platform has none.
        QCOMPARE(saveAs->shortcut(), usual.value(0, QKeySequence("Ctrl+Shift+S")));
        const QList<QAction*> items = Frame()->DatabaseMenu()->actions();
        // An index one past Save's puts Save As directly after it in the menu.
        QCOMPARE(items.indexOf(saveAs), items.indexOf(Frame()->Action(ID_FILE_SAVE)) + 1);
        // Checks every action with a shortcut, so no other command shares the Save As keys.
        for (QAction* a : Frame()->findChildren<QAction*>()) {
            if (a != saveAs && !a->shortcut().isEmpty())
                QVERIFY2(a->shortcut() != saveAs->shortcut(), qPrintable(a->text()));
        }
    }

    void recentFilesOfTheSameNameShowTheirFolders() {
        Frame()->SetRecentFiles(
            {"/srv/box1/UserDatabase.UDB", "/srv/box2/UserDatabase.UDB", "/tmp/R&D.UDB"});
        QStringList texts;
        for (QAction* a : Frame()->DatabaseMenu()->actions()) {
            const int id = a->data().toInt();
            // Recent-file items are recognized by their command id in the action data, in a range
            // of four starting at ID_FILE_MRU_FIRST.
            if (id >= ID_FILE_MRU_FIRST && id < ID_FILE_MRU_FIRST + 4)
                texts << a->text();
        }
        // The two files both named UserDatabase.UDB are told apart by their parent folder, and the
        // ampersand in "R&D" is doubled so it is not taken as a mnemonic.
        QCOMPARE(texts, QStringList({"&1 box1/UserDatabase.UDB", "&2 box2/UserDatabase.UDB",
                                     "&3 R&&D.UDB"}));
    }
};

int main(int argc, char** argv) {
    // The smallest screen the window is laid out for, in place of the offscreen default.
    QTemporaryDir config;
    // Only the plain offscreen platform is given the 1024 by 768 screen; any other platform
    // setting is left as it is.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        QFile f(config.filePath("screen.json"));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(R"({"screens": [{"name": "main", "x": 0, "y": 0, "width": 1024, )"
                    R"("height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            f.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + f.fileName().toLocal8Bit());
        }
    }
    // Constructed after qputenv because the platform plugin and its arguments are read when the
    // application is built.
    QApplication app(argc, argv);
    FrameTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "FrameTest.moc"
