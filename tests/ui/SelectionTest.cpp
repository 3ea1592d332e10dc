/*
 * Checks which rows the list's clicks, keys and menu act on, in a shown and active main window
 * with the small sample opened. Each test picks a list with Show, which switches the tab and gives
 * that list the focus, then sets a selection or clicks cells. The result is read from the list's
 * SelectedRecords, the open in-place editor, the global channel tables g_ChListHead and g_ChCount,
 * the document's undo stack and the status bar. Edits are checked both in the stored channel data
 * and in the undo text, which names either one row or the count of rows set.
 */
#include "AppFixture.h"
#include "ListCells.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "document/SovrekDoc.h"
#include "editor/EditCommands.h"
#include "editor/InPlaceEdit.h"
#include "editor/InPlaceList.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

// Which rows a click, a key or the menu acts on: one click selects one row, Shift and Ctrl
// clicks pick several, and only F2, Return or the menu's "Set ... on N Rows" edit them all.
class SelectionTest : public QObject, protected AppFixture {
    Q_OBJECT

    CSovrekView* View() { return m_App->View(); }
    CEditCommands* Commands() { return m_App->EditCommands(); }
    // The document's undo stack: its count and undoText show whether an edit was stored as one
    // command and for how many rows.
    QUndoStack* Stack() { return m_App->Document()->History().Stack(); }
    QString Status() { return m_App->Frame()->statusBar()->currentMessage(); }
    // Switches the tab to the list and gives the list the keyboard focus before returning it.
    CListCtrlEx* Show(int list) {
        View()->findChild<QTabBar*>()->setCurrentIndex(list);
        View()->List(list)->setFocus();
        return View()->List(list);
    }
    // An inclusive range: Records(5, 7) is {5, 6, 7}; a first past the last gives an empty vector.
    static std::vector<int> Records(int first, int last) {
        std::vector<int> r;
        for (int i = first; i <= last; ++i)
            r.push_back(i);
        return r;
    }
    // The TV channel names in stored order, read from the global table, so renames and deletes
    // show where they happened.
    static std::vector<std::string> TvNames() {
        std::vector<std::string> names;
        for (int i = 0; i < g_ChCount[ID_CH_TV_SERVICE]; ++i)
            names.push_back(g_ChListHead[ID_CH_TV_SERVICE][i].name());
        return names;
    }

  private slots:
    // The frame is shown, activated and waited for before the sample is opened, so clicks and keys
    // go to a visible, active window.
    void init() {
        QVERIFY(StartApp(QString()));
        m_App->Frame()->resize(1400, 700);
        m_App->Frame()->show();
        m_App->Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_App->Frame()));
        const QString path = m_Tmp.filePath("sample.UDB");
        QVERIFY(WriteSampleUdb(path.toStdString(), SAMPLE_SMALL));
        QVERIFY(m_App->OpenDocumentFile(path));
    }
    void cleanup() { StopApp(); }

    // Columns 1 and 14 open an editor on a click, column 3 opens none, and column 0 opens none and
    // selects only on release.
    void aPlainClickSelectsTheClickedRowAlone_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("editor");
        QTest::newRow("edit box") << 1 << true;
        QTest::newRow("drop-down") << 14 << true;
        QTest::newRow("read-only") << 3 << false;
        // The column rows are dragged by: the selection waits for the release.
        QTest::newRow("first column") << 0 << false;
    }
    void aPlainClickSelectsTheClickedRowAlone() {
        QFETCH(int, column);
        QFETCH(bool, editor);
        CListCtrlEx* tv = Show(LIST_TV);
        const int count = g_ChCount[ID_CH_TV_SERVICE];
        const std::string fifth = g_ChListHead[ID_CH_TV_SERVICE][4].name();
        const std::string sixth = g_ChListHead[ID_CH_TV_SERVICE][5].name();
        // Everything is selected first, so the click must narrow a full selection to the one
        // clicked row.
        Commands()->Action(CEditCommands::SelectAll)->trigger();
        QCOMPARE(tv->SelectedRecords(), Records(0, count - 1));
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, CellCentre(tv, 4, column));
        QCOMPARE(tv->SelectedRecords(), std::vector<int>{4});
        QCOMPARE(tv->currentIndex().row(), 4);
        // Escape closes an opened editor without storing anything, leaving the list with no editor
        // before the delete.
        QWidget* open = OpenEditorOf(tv);
        QCOMPARE(open != nullptr, editor);
        if (open)
            QTest::keyClick(open, Qt::Key_Escape);
        QVERIFY(!OpenEditorOf(tv));
        // Delete now takes that one channel.
        Commands()->Action(CEditCommands::Delete)->trigger();
        QCOMPARE(int(g_ChCount[ID_CH_TV_SERVICE]), count - 1);
        QCOMPARE(g_ChListHead[ID_CH_TV_SERVICE][4].name(), sixth);
        QVERIFY(g_ChListHead[ID_CH_TV_SERVICE][3].name() != fifth);
    }

    void shiftAndCtrlClicksPickRowsAndOpenNothing() {
        CListCtrlEx* tv = Show(LIST_TV);
        // The Shift click spans from the first click's row to row 4 whatever the columns; the Ctrl
        // clicks then add row 7 and take row 3 out.
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, CellCentre(tv, 2, 3));
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(tv, 4, 1));
        QCOMPARE(tv->SelectedRecords(), Records(2, 4));
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          CellCentre(tv, 7, 1));
        QCOMPARE(tv->SelectedRecords(), (std::vector<int>{2, 3, 4, 7}));
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          CellCentre(tv, 3, 14));
        QCOMPARE(tv->SelectedRecords(), (std::vector<int>{2, 4, 7}));
        QVERIFY(!OpenEditorOf(tv));
    }

    void aPressOnTheSelectedRowsFirstColumnKeepsThemUntilTheRelease() {
        CListCtrlEx* tv = Show(LIST_TV);
        tv->SelectRecords(Records(5, 7));
        // Row 6 is one of the selected rows and column 0 is the column rows are dragged by.
        QTest::mousePress(tv->viewport(), Qt::LeftButton, {}, CellCentre(tv, 6, 0));
        // A drag could start from here: the rows stay selected.
        QCOMPARE(tv->SelectedRecords(), Records(5, 7));
        QTest::mouseRelease(tv->viewport(), Qt::LeftButton, {}, CellCentre(tv, 6, 0));
        // The release without a drag narrows the selection to the pressed row.
        QCOMPARE(tv->SelectedRecords(), std::vector<int>{6});
        // A right click keeps them, for the menu's commands.
        tv->SelectRecords(Records(5, 7));
        QTest::mouseClick(tv->viewport(), Qt::RightButton, {}, CellCentre(tv, 6, 1));
        QCOMPARE(tv->SelectedRecords(), Records(5, 7));
        QVERIFY(!OpenEditorOf(tv));
    }

    void anEditorOpenedForOneRowStoresIntoThatRowOnly() {
        CListCtrlEx* tv = Show(LIST_TV);
        std::vector<std::string> names = TvNames();
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, CellCentre(tv, 3, 1));
        // The click on an editable cell of one row opens the in-place edit box for row 3.
        auto* edit = qobject_cast<CInPlaceEdit*>(OpenEditorOf(tv));
        QVERIFY(edit);
        // Rows selected while the box is open do not widen the edit.
        tv->SelectRecords(Records(1, 4));
        edit->selectAll();
        QTest::keyClicks(edit, "Solo");
        QTest::keyClick(edit, Qt::Key_Return);
        names[3] = "Solo";
        QCOMPARE(TvNames(), names);
        // The undo text counts channels from 1, so row 3 is "TV channel 4".
        QCOMPARE(Stack()->undoText(), QString("Rename TV channel 4"));
    }

    void f2OrReturnOnSeveralRowsSetsTheFieldOnAll_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("F2") << int(Qt::Key_F2);
        QTest::newRow("Return") << int(Qt::Key_Return);
    }
    void f2OrReturnOnSeveralRowsSetsTheFieldOnAll() {
        QFETCH(int, key);
        CListCtrlEx* tv = Show(LIST_TV);
        // The lock field of rows 5 to 7 is cleared first, so choosing "Lock" changes each of them.
        for (int i : {5, 6, 7})
            g_ChListHead[ID_CH_TV_SERVICE][i].set(ChFields::lock, 0);
        tv->SelectRecords(Records(5, 7));
        // NoUpdate moves the current cell to row 6, column 14 without touching the selection of
        // rows 5 to 7.
        tv->selectionModel()->setCurrentIndex(tv->model()->index(6, 14),
                                              QItemSelectionModel::NoUpdate);
        QTest::keyClick(tv, Qt::Key(key));
        auto* choices = qobject_cast<CInPlaceList*>(OpenEditorOf(tv));
        QVERIFY(choices);
        // The drop-down opens over the current row, 6, not over the first selected row.
        QCOMPARE(choices->geometry().top(), tv->rowViewportPosition(6));
        choices->setCurrentIndex(1); // "Lock"
        QTest::keyClick(choices, Qt::Key_Return);
        for (int i : {5, 6, 7})
            QCOMPARE(g_ChListHead[ID_CH_TV_SERVICE][i].lock(), 1u);
        QCOMPARE(int(g_ChListHead[ID_CH_TV_SERVICE][4].lock()), 0);
        // All three rows are set by a single undo command.
        QCOMPARE(Stack()->count(), 1);
        QCOMPARE(Stack()->undoText(), QString("Set Lock on 3 rows"));
        QCOMPARE(tv->SelectedRecords(), Records(5, 7));
        // One row selected: F2 edits that row alone.
        tv->SelectRecords({9});
        QTest::keyClick(tv, Qt::Key(key));
        choices = qobject_cast<CInPlaceList*>(OpenEditorOf(tv));
        QVERIFY(choices);
        choices->setCurrentIndex(1);
        QTest::keyClick(choices, Qt::Key_Return);
        QCOMPARE(g_ChListHead[ID_CH_TV_SERVICE][9].lock(), 1u);
        QCOMPARE(Stack()->undoText(), QString("Edit Lock of TV channel 10"));
    }

    void keysAlongTheRowKeepTheRowsSelected_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("column");
        // From column 3, Tab and Right move the current cell to column 4 and Left to column 2.
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 4;
        QTest::newRow("Right") << int(Qt::Key_Right) << 4;
        QTest::newRow("Left") << int(Qt::Key_Left) << 2;
    }
    void keysAlongTheRowKeepTheRowsSelected() {
        QFETCH(int, key);
        QFETCH(int, column);
        CListCtrlEx* tv = Show(LIST_TV);
        tv->SelectRecords(Records(5, 7));
        tv->selectionModel()->setCurrentIndex(tv->model()->index(6, 3),
                                              QItemSelectionModel::NoUpdate);
        QTest::keyClick(tv, Qt::Key(key));
        QCOMPARE(tv->currentIndex(), tv->model()->index(6, column));
        QCOMPARE(tv->SelectedRecords(), Records(5, 7));
        // A key to another row selects that row, as in any list.
        QTest::keyClick(tv, Qt::Key_Down);
        QCOMPARE(tv->SelectedRecords(), std::vector<int>{7});
    }

    void anEditOfSeveralRowsLeftUnchangedAndUnconfirmedSetsNothing_data() {
        QTest::addColumn<QString>("end");
        QTest::newRow("a click elsewhere") << "click";
        QTest::newRow("the window closes") << "close";
        QTest::newRow("Return") << "return";
        QTest::newRow("typed, then the window closes") << "typed";
    }
    void anEditOfSeveralRowsLeftUnchangedAndUnconfirmedSetsNothing() {
        QFETCH(QString, end);
        CListCtrlEx* tv = Show(LIST_TV);
        std::vector<std::string> names = TvNames();
        tv->SelectRecords(Records(5, 7));
        // The current cell is row 6's name column, so F2 opens one edit box for the three selected
        // rows.
        tv->selectionModel()->setCurrentIndex(tv->model()->index(6, 1),
                                              QItemSelectionModel::NoUpdate);
        QTest::keyClick(tv, Qt::Key_F2);
        QWidget* edit = OpenEditorOf(tv);
        QVERIFY(edit);
        if (end == "click") {
            // A click on another row ends the edit; nothing was typed, so no name changes.
            QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, CellCentre(tv, 12, 3));
        } else if (end == "close") {
            // Destroying the app while the box is open must store nothing when nothing was typed.
            m_App.reset();
        } else if (end == "typed") {
            // A typed name is stored as the window goes, as in a box over one row.
            QTest::keyClicks(edit, "Xyz");
            m_App.reset();
            // The typed text replaces the box's content, and all three names become "Xyz".
            names[5] = names[6] = names[7] = "Xyz";
        } else {
            // Confirmed: the row's name goes to all three.
            QTest::keyClick(edit, Qt::Key_Return);
            // Return on the unchanged box copies row 6's name, the current row's, to rows 5 and 7.
            names[5] = names[7] = names[6];
        }
        QCOMPARE(TvNames(), names);
    }

    void theMenuSetsTheColumnUnderThePointerOnTheSelectedRows() {
        CListCtrlEx* tv = Show(LIST_TV);
        std::vector<std::string> names = TvNames();
        tv->SelectRecords(Records(2, 5));
        // The right press is on row 3, column 1, inside the selection of rows 2 to 5, so the
        // selection stays for the menu.
        QTest::mousePress(tv->viewport(), Qt::RightButton, {}, CellCentre(tv, 3, 1));
        QStringList texts;
        // Runs once events are processed after the menu is shown: it records the pop-up's action
        // texts and triggers the first action; with no active pop-up it does nothing and the texts
        // check below fails.
        QTimer::singleShot(0, this, [&texts] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* a : menu->actions())
                texts << a->text();
            menu->setActiveAction(menu->actions().front());
            QTest::keyClick(menu, Qt::Key_Return);
        });
        Commands()->ShowContextMenu(CellCentre(tv, 3, 1));
        QTest::mouseRelease(tv->viewport(), Qt::RightButton, {}, CellCentre(tv, 3, 1));
        // The offscreen platform does not hand the activation back from a closed pop-up.
        m_App->Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_App->Frame()));
        // The menu names the column under the pointer and the count of selected rows, 4 for rows 2
        // to 5.
        QVERIFY2(texts.contains("&Set Service Name on 4 Rows..."), qPrintable(texts.join('|')));
        // The editor may open only after further events are processed, hence the retrying check.
        QTRY_VERIFY(OpenEditorOf(tv));
        auto* edit = qobject_cast<CInPlaceEdit*>(OpenEditorOf(tv));
        QVERIFY(edit);
        // The box opens over row 3, the row under the pointer.
        QCOMPARE(edit->geometry().top(), tv->rowViewportPosition(3));
        edit->selectAll();
        QTest::keyClicks(edit, "Same");
        QTest::keyClick(edit, Qt::Key_Return);
        for (int i = 2; i <= 5; ++i)
            names[size_t(i)] = "Same";
        QCOMPARE(TvNames(), names);
        // The undo text writes "rows" in lower case, unlike the menu's "Rows".
        QCOMPARE(Stack()->undoText(), QString("Set Service Name on 4 rows"));
    }

    void f2OnAColumnWithoutEditorSaysWhyInTheStatusBar_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("note");
        QTest::newRow("number") << LIST_TV << 0
                                << "CH ID is the record's number in its table: it changes when "
                                   "records move, not by typing.";
        QTest::newRow("read-only") << LIST_TV << 3
                                   << "Program No is shown as it is stored; this list does not "
                                      "edit it.";
        QTest::newRow("transponder's satellite")
            << LIST_TP << 1
            << "Sat Name is the name of the transponder's satellite: rename the satellite in the "
               "satellite list.";
        QTest::newRow("band and position")
            << LIST_SAT << 2
            << "Sat Information is made from the satellite's band and position; this list does "
               "not edit them.";
        QTest::newRow("turned off")
            << LIST_SAT << 6 << "Low Local is not used while LNB Type is Single.";
        // An editable column gives no note, and the editor opens instead.
        QTest::newRow("editable") << LIST_TV << 1 << "";
    }
    void f2OnAColumnWithoutEditorSaysWhyInTheStatusBar() {
        QFETCH(int, list);
        QFETCH(int, column);
        QFETCH(QString, note);
        // The first satellite's lnbType is changed and the lists are refreshed with every bit of
        // the argument set; the "turned off" row's note depends on this record.
        g_SatTable[0].set(SatFields::lnbType, 1);
        View()->RefreshLists(~0u);
        CListCtrlEx* view = Show(list);
        // The message is cleared first, so an empty status afterwards means F2 set no note.
        m_App->Frame()->statusBar()->clearMessage();
        view->SelectRecords({0});
        view->selectionModel()->setCurrentIndex(view->model()->index(0, column),
                                                QItemSelectionModel::NoUpdate);
        QTest::keyClick(view, Qt::Key_F2);
        QCOMPARE(Status(), note);
        // An editor opens exactly when there is no note to show.
        QCOMPARE(OpenEditorOf(view) != nullptr, note.isEmpty());
    }
};

QTEST_MAIN(SelectionTest)
#include "SelectionTest.moc"
