/*
 * Tests the in-place editors of the channel lists by clicking and typing into a real main window
 * built over the small sample database. Each test checks three things: what lands in the global
 * tables (g_SatTable, g_TpTable, g_ChListHead), the list's text model, and the list's m_bModified
 * flag. init builds a fresh CMainFrame with a CSovrekView before every test and routes the view's
 * warnings into m_Warnings. cleanup destroys the frame and then resets the database state. The
 * tests find the open editor through OpenEditorOf(list) and rely on it returning null when no
 * editor is open.
 */
#include "ListCells.h"
#include "app/MainFrame.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "editor/InPlaceEdit.h"
#include "editor/InPlaceList.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QtTest>

class EditorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CMainFrame> m_Frame;
    // Not owned here: setCentralWidget hands the view to the frame, so it dies with m_Frame in
    // cleanup and is only valid between init and cleanup.
    CSovrekView* m_View = nullptr;
    // Texts the view passed to its warning sink; cleared in init so each test counts from zero.
    QStringList m_Warnings;

    // Assumes the tab index equals the list constant (LIST_SAT, LIST_TP, ...); it does not give
    // the list the focus.
    CListCtrlEx* Show(int table) {
        m_View->findChild<QTabBar*>()->setCurrentIndex(table);
        return m_View->List(table);
    }
    // Viewport coordinates: the column's horizontal middle and 3 pixels under the row's top. For
    // example, a column at x 100 and 80 wide gives x 140.
    static QPoint CellCentre(CListCtrlEx* list, int row, int column) {
        return QPoint(list->columnViewportPosition(column) + list->columnWidth(column) / 2,
                      list->rowViewportPosition(row) + 3);
    }
    // One click on a cell opens its editor.
    QWidget* OpenEditor(CListCtrlEx* list, int row, int column) {
        // No wait after the click, so the result is whatever editor OpenEditorOf finds at once.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellCentre(list, row, column));
        return OpenEditorOf(list);
    }

  private slots:
    // The sample tables must exist before the frame and view read them; the filter combos are
    // filled explicitly for tab 0, the tab shown at start.
    void init() {
        MakeSampleDatabase(SAMPLE_SMALL);
        m_Frame = std::make_unique<CMainFrame>();
        m_View = new CSovrekView(m_Frame.get());
        m_Frame->setCentralWidget(m_View);
        m_Frame->SetView(m_View);
        connect(m_View, &CSovrekView::TabChanged, m_Frame.get(), &CMainFrame::FillFilterCombos);
        m_Warnings.clear();
        m_View->SetWarningSink([this](const QString& w) { m_Warnings << w; });
        // Tests click columns as far right as 13, which must lie inside the visible viewport for
        // the click to reach a cell.
        m_Frame->resize(1600, 700);
        m_Frame->show();
        // Cell positions are only meaningful once the window is exposed and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(m_Frame.get()));
        m_View->ReloadLists();
        m_Frame->FillFilterCombos(0);
    }
    void cleanup() {
        // The frame, and with it the view and any open editor, goes before the tables are reset.
        m_Frame.reset();
        ResetDatabaseState();
    }

    void returnStoresAName() {
        CListCtrlEx* list = Show(LIST_SAT);
        auto* edit = qobject_cast<CInPlaceEdit*>(OpenEditor(list, 1, 1));
        QVERIFY(edit);
        QCOMPARE(edit->text(), QString("Hotbird"));
        edit->selectAll();
        // selectAll first, so the typed text replaces "Hotbird" instead of adding to it.
        QTest::keyClicks(edit, "Hotbird 13E");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(QString::fromStdString(g_SatTable[1].name()), QString("Hotbird 13E"));
        QCOMPARE(list->TextModel()->Text(1, 1), QString("Hotbird 13E"));
        QVERIFY(list->m_bModified);
    }

    void escapeKeepsTheOldValue() {
        CListCtrlEx* list = Show(LIST_SAT);
        // Row 0, column 5 holds the satellite's high local value, 10600 in the sample.
        auto* edit = qobject_cast<CInPlaceEdit*>(OpenEditor(list, 0, 5));
        QVERIFY(edit);
        QTest::keyClicks(edit, "1234");
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(g_SatTable[0].highLocal(), uint16_t(10600));
        QCOMPARE(list->TextModel()->Text(0, 5), QString("10600"));
        QVERIFY(!list->m_bModified);
    }

    void digitsOnlyAndElevenBytes() {
        CListCtrlEx* list = Show(LIST_TP);
        auto* edit = qobject_cast<CInPlaceEdit*>(OpenEditor(list, 0, 2));
        QVERIFY(edit);
        edit->clear();
        // Letters and the space are dropped and the keypad 4 is ignored, so only "123" remains.
        QTest::keyClicks(edit, "1a2 b3");
        QTest::keyClick(edit, Qt::Key_4, Qt::KeypadModifier); // the keypad is dropped
        QCOMPARE(edit->text(), QString("123"));
        QTest::keyClick(edit, Qt::Key_Escape);

        auto* name = qobject_cast<CInPlaceEdit*>(OpenEditor(Show(LIST_SAT), 0, 1));
        QVERIFY(name);
        name->clear();
        // Sixteen letters typed, but a name holds 11 bytes, so only "ABCDEFGHIJK" is kept.
        QTest::keyClicks(name, "ABCDEFGHIJKLMNOP");
        QCOMPARE(name->text(), QString("ABCDEFGHIJK"));
        QTest::keyClick(name, Qt::Key_Escape);
    }

    void anOutOfRangeNumberWarnsAndKeepsItsEditor() {
        CListCtrlEx* list = Show(LIST_TP);
        const uint16_t before = g_TpTable[0].freq();
        auto* edit = qobject_cast<CInPlaceEdit*>(OpenEditor(list, 0, 2));
        QVERIFY(edit);
        edit->clear();
        // 30000 is just past the allowed 0 to 29999 range, so Return gives the warning and stores
        // nothing.
        QTest::keyClicks(edit, "30000");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(m_Warnings.size(), 1);
        QCOMPARE(m_Warnings[0],
                 QString::fromUtf8("Warning!!\n\nBeyond the bounds of number. (0\u223C29999)"));
        QCOMPARE(g_TpTable[0].freq(), before);
        QCOMPARE(list->TextModel()->Text(0, 2), QString::number(before));
        QVERIFY(!list->m_bModified);
        // The edit box comes back over the same cell with the typed text, to be corrected.
        QTRY_VERIFY(qobject_cast<CInPlaceEdit*>(OpenEditorOf(list)));
        edit = qobject_cast<CInPlaceEdit*>(OpenEditorOf(list));
        QCOMPARE(edit->text(), QString("30000"));
        QCOMPARE(edit->geometry().left(), list->columnViewportPosition(2));
        QVERIFY(edit->hasFocus());
        // Backspace leaves "3000", which is within range: it is stored with no second warning, and
        // the editor closes.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(g_TpTable[0].freq(), uint16_t(3000));
        QCOMPARE(m_Warnings.size(), 1);
        QVERIFY(list->m_bModified);
        QVERIFY(!OpenEditorOf(list));
    }

    void aChoiceIsStored() {
        CListCtrlEx* list = Show(LIST_SAT);
        auto* choices = qobject_cast<CInPlaceList*>(OpenEditor(list, 0, 3));
        QVERIFY(choices);
        // The four LNB types; index 3 shows as "Wideband".
        QCOMPARE(choices->count(), 4);
        choices->setCurrentIndex(3);
        QTest::keyClick(choices, Qt::Key_Return);
        QCOMPARE(g_SatTable[0].lnbType(), 3u);
        QCOMPARE(list->TextModel()->Text(0, 3), QString("Wideband"));
    }

    void aTabSwitchCommitsAnOpenEditor() {
        CListCtrlEx* list = Show(LIST_SAT);
        auto* edit = qobject_cast<CInPlaceEdit*>(OpenEditor(list, 2, 1));
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, "Eutelsat 9");
        // Switching tabs alone must commit the edit. The refilled transponder list then shows the
        // new satellite name.
        m_View->findChild<QTabBar*>()->setCurrentIndex(LIST_TP);
        QCOMPARE(QString::fromStdString(g_SatTable[2].name()), QString("Eutelsat 9"));
        // The transponder list was refilled with the new satellite name.
        bool seen = false;
        for (int r = 0; r < m_View->List(LIST_TP)->TextModel()->rowCount(); ++r)
            seen = seen || m_View->List(LIST_TP)->TextModel()->Text(r, 1) == "Eutelsat 9";
        QVERIFY(seen);
    }

    void anOpenEditorIsCommittedBeforeTheDocumentActs() {
        CListCtrlEx* list = Show(LIST_SAT);
        auto* edit = qobject_cast<CInPlaceEdit*>(OpenEditor(list, 3, 1));
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, "Turksat 42");
        // Committed without any key, so the name is stored and the view reports a modified list.
        m_View->CommitOpenEditor(); // what Save, New, Open and Exit do first
        QCOMPARE(QString::fromStdString(g_SatTable[3].name()), QString("Turksat 42"));
        QVERIFY(m_View->AnyListModified());
    }

    void oneClickOpensTheEditorOfAnyRow() {
        // A list that just got the focus, then a click on another row and another column: each
        // single click focuses its row and opens that cell's editor, one editor at a time.
        CListCtrlEx* list = Show(LIST_TV);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellCentre(list, 0, 1));
        auto* edit = qobject_cast<CInPlaceEdit*>(OpenEditorOf(list));
        QVERIFY(edit);
        QCOMPARE(edit->text(), list->TextModel()->Text(0, 1));
        // Column 12 of the TV list opens a drop-down. The earlier edit box has to disappear, which
        // may take a moment, hence QTRY.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellCentre(list, 3, 12));
        QCOMPARE(list->currentIndex().row(), 3);
        QTRY_COMPARE(list->viewport()->findChildren<CInPlaceEdit*>().size(), 0);
        const auto editors = list->viewport()->findChildren<CInPlaceList*>();
        QCOMPARE(editors.size(), 1);
        QVERIFY(editors[0]->isVisible());
        QCOMPARE(editors[0]->currentText(), list->TextModel()->Text(3, 12));
        // A cell without an editor opens none.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellCentre(list, 5, 3));
        QTRY_VERIFY(!OpenEditorOf(list));
    }

    void leavingAnEditorUnchangedMarksNothing() {
        CListCtrlEx* list = Show(LIST_SAT);
        // Table and model are both set to 12 so the editor opens on a value they agree on.
        g_SatTable[0].setHighLocal(12);
        list->TextModel()->SetText(0, 5, "12");
        auto* edit = qobject_cast<CInPlaceEdit*>(OpenEditor(list, 0, 5));
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!list->m_bModified);
        edit = qobject_cast<CInPlaceEdit*>(OpenEditor(list, 0, 5));
        QVERIFY(edit);
        // Typing "012" is expected to leave the value at 12, so a leading zero alone marks
        // nothing.
        QTest::keyClicks(edit, "012");
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!list->m_bModified);
        QVERIFY(!m_View->AnyListModified());
        auto* choices = qobject_cast<CInPlaceList*>(OpenEditor(list, 0, 3));
        QVERIFY(choices);
        QTest::keyClick(choices, Qt::Key_Return); // the choice it already holds
        QVERIFY(!list->m_bModified);
    }

    void f2AndReturnOpenTheCurrentCell() {
        CListCtrlEx* list = Show(LIST_SAT);
        list->setFocus();
        list->setCurrentIndex(list->TextModel()->index(2, 1));
        // The key goes straight to the list, so F2 opens the current cell (row 2, column 1)
        // without a click.
        QTest::keyClick(list, Qt::Key_F2);
        auto* edit = qobject_cast<CInPlaceEdit*>(OpenEditorOf(list));
        QVERIFY(edit);
        QCOMPARE(edit->text(), list->TextModel()->Text(2, 1));
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(!OpenEditorOf(list));
        QTest::keyClick(list, Qt::Key_Right); // "Sat Information" has no editor
        QTest::keyClick(list, Qt::Key_Right); // "LNB Type"
        QTest::keyClick(list, Qt::Key_Return);
        auto* choices = qobject_cast<CInPlaceList*>(OpenEditorOf(list));
        QVERIFY(choices);
        QCOMPARE(choices->currentText(), list->TextModel()->Text(2, 3));
    }

    void tabAndShiftTabStoreAndMoveToTheNextEditableCell() {
        CListCtrlEx* list = Show(LIST_SAT);
        auto* edit = qobject_cast<CInPlaceEdit*>(OpenEditor(list, 0, 1));
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, "Astra 19E");
        QTest::keyClick(edit, Qt::Key_Tab);
        QCOMPARE(QString::fromStdString(g_SatTable[0].name()), QString("Astra 19E"));
        // "Sat Information" has no editor: the next editable cell is "LNB Type".
        auto* choices = qobject_cast<CInPlaceList*>(OpenEditorOf(list));
        QVERIFY(choices);
        QCOMPARE(choices->geometry().left(), list->columnViewportPosition(3));
        // The old edit box may outlive the key briefly, hence the wait for none to remain.
        QTRY_COMPARE(list->viewport()->findChildren<CInPlaceEdit*>().size(), 0);
        // Shift+Tab skips the editor-less column 2 back to the name, which now shows the stored
        // "Astra 19E".
        QTest::keyClick(choices, Qt::Key_Backtab, Qt::ShiftModifier);
        edit = qobject_cast<CInPlaceEdit*>(OpenEditorOf(list));
        QVERIFY(edit);
        QCOMPARE(edit->geometry().left(), list->columnViewportPosition(1));
        QCOMPARE(edit->text(), QString("Astra 19E"));
        QTest::keyClick(edit, Qt::Key_Escape);
        // From the last editable cell of a row, Tab goes on to the first of the next row.
        edit = qobject_cast<CInPlaceEdit*>(OpenEditor(list, 0, 13));
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_Tab);
        edit = qobject_cast<CInPlaceEdit*>(OpenEditorOf(list));
        QVERIFY(edit);
        QCOMPARE(list->currentIndex().row(), 1);
        QCOMPARE(edit->text(), list->TextModel()->Text(1, 1));
    }

    void ctrlTabSwitchesTabs() {
        CListCtrlEx* list = Show(LIST_SAT);
        auto* edit = qobject_cast<CInPlaceEdit*>(OpenEditor(list, 1, 1));
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, "Hot 13");
        // An open editor keeps Control keys, Ctrl+Tab included.
        QTest::keyClick(edit, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(m_View->CurrentTab(), int(LIST_SAT));
        QCOMPARE(edit->text(), QString("Hot 13"));
        // The name is stored by Return; only then do Control-Tab keys sent to the list change the
        // tab.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(QString::fromStdString(g_SatTable[1].name()), QString("Hot 13")); // stored
        QTest::keyClick(list, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(m_View->CurrentTab(), int(LIST_TP));
        m_View->List(LIST_TP)->setFocus();
        QTest::keyClick(m_View->List(LIST_TP), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(m_View->CurrentTab(), int(LIST_TV));
        QTest::keyClick(m_View->List(LIST_TV), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_View->CurrentTab(), int(LIST_TP));
        QTest::keyClick(m_View->List(LIST_TP), Qt::Key_Tab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_View->CurrentTab(), int(LIST_SAT));
        QTest::keyClick(m_View->List(LIST_SAT), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_View->CurrentTab(), int(LIST_RADIO));
    }

    void theDropDownStaysOpenUntilAChoice() {
        CListCtrlEx* list = Show(LIST_TP);
        auto* choices = qobject_cast<CInPlaceList*>(OpenEditor(list, 0, 5));
        QVERIFY(choices);
        const QPointer<CInPlaceList> alive(choices);
        // Opening the list of choices must not count as leaving the editor, so the editor stays
        // visible.
        QTest::keyClick(choices, Qt::Key_Down, Qt::AltModifier);
        QTest::qWait(50);
        QVERIFY2(alive && alive->isVisible(), "opening the drop-down ended the edit");
        QVERIFY(choices->view()->isVisible());
        QCOMPARE(choices->count(), 3);
        QVERIFY(!list->m_bModified);
        const QModelIndex horizon = choices->view()->model()->index(1, 0);
        // Row 1 of the three polarities is "Horizon"; the click stores polar 1, and the commit and
        // closing are awaited.
        QTest::mouseClick(choices->view()->viewport(), Qt::LeftButton, {},
                          choices->view()->visualRect(horizon).center());
        QTRY_COMPARE(g_TpTable[0].polar(), 1u);
        QTRY_VERIFY(!alive || !alive->isVisible());
        QCOMPARE(list->TextModel()->Text(0, 5), QString("Horizon"));
    }

    void favouritesToggleGroupByGroup() {
        CListCtrlEx* list = Show(LIST_TV);
        // Bits 0 and 1 set, which the list marks with "*  " on Movie and News.
        g_ChListHead[0][0].set(ChFields::favorite, 0x03); // Movie and News
        auto* choices = qobject_cast<CInPlaceList*>(OpenEditor(list, 0, 11));
        QVERIFY(choices);
        QCOMPARE(choices->count(), 10);
        QCOMPARE(choices->itemText(1), QString("*  Movie"));
        QCOMPARE(choices->itemText(2), QString("*  News"));
        QCOMPARE(choices->itemText(3), QString("   Sports"));
        // The list holds 10 items, and item 9 is the current one when the editor opens.
        QCOMPARE(choices->currentIndex(), 9); // "   Fav"
        choices->setCurrentIndex(2);
        // Choosing a group toggles its bit: 0x03 with News (bit 1) toggled gives 0x01, and the
        // cell reads "Fav".
        QTest::keyClick(choices, Qt::Key_Return);
        QCOMPARE(g_ChListHead[0][0].favorite(), 0x01u);
        QCOMPARE(list->TextModel()->Text(0, 11), QString("Fav"));

        choices = qobject_cast<CInPlaceList*>(OpenEditor(list, 0, 11));
        QVERIFY(choices);
        // Item 0 clears every bit: 0x01 becomes 0 and the cell reads "   None".
        choices->setCurrentIndex(0);
        QTest::keyClick(choices, Qt::Key_Return);
        QCOMPARE(g_ChListHead[0][0].favorite(), 0u);
        QCOMPARE(list->TextModel()->Text(0, 11), QString("   None"));
    }

    void typingInTheSatelliteComboFiltersTransponders() {
        Show(LIST_TP);
        QComboBox* sat = m_Frame->SatelliteCombo();
        // Lowercase "hot" still keeps only the Hotbird rows; an empty text brings back all
        // g_TpCount transponders.
        sat->setEditText("hot");
        const ListTextModel* model = m_View->List(LIST_TP)->TextModel();
        QVERIFY(model->rowCount() > 0);
        for (int r = 0; r < model->rowCount(); ++r)
            QCOMPARE(model->Text(r, 1), QString("Hotbird"));
        sat->setEditText("");
        QCOMPARE(model->rowCount(), int(g_TpCount));
    }

    void theFavouriteFilterIsRememberedPerTab() {
        for (int i = 0; i < g_ChCount[1]; ++i)
            g_ChListHead[1][i].set(ChFields::favorite, i % 3 == 0 ? 0x02 : 0);
        Show(LIST_RADIO);
        QComboBox* fav = m_Frame->FavoriteCombo();
        fav->setCurrentIndex(2); // "News"
        // setCurrentIndex does not emit activated, which is the signal the filter reacts to, so
        // the test emits it by hand.
        emit fav->activated(2);
        const ListTextModel* model = m_View->List(LIST_RADIO)->TextModel();
        QCOMPARE(model->rowCount(), (g_ChCount[1] + 2) / 3);
        Show(LIST_SAT);
        // Leaving and coming back must restore this tab's own filter choice, not reset it.
        Show(LIST_RADIO);
        QCOMPARE(fav->currentIndex(), 2);
    }

    void theSatelliteFilterSelectsItsChannels() {
        Show(LIST_TV);
        QComboBox* sat = m_Frame->SatelliteCombo();
        QCOMPARE(sat->itemText(0), QString("All"));
        QVERIFY(sat->count() > 2);
        sat->setCurrentIndex(2);
        emit sat->activated(2);
        // The item text starts with the satellite's 1-based number in its first three characters;
        // subtracting 1 gives the table index that satIndex() is compared against.
        const int satellite = sat->itemText(2).left(3).trimmed().toInt() - 1;
        const ListTextModel* model = m_View->List(LIST_TV)->TextModel();
        QVERIFY(model->rowCount() > 0);
        for (int r = 0; r < model->rowCount(); ++r) {
            // Column 0 holds the channel's 1-based number, which leads through tpIndex() to the
            // transponder and its satellite.
            const int ch = model->Text(r, 0).toInt() - 1;
            const int tp = g_ChListHead[0][ch].tpIndex();
            QCOMPARE(int(g_TpTable[tp].satIndex()), satellite);
        }
    }
};

QTEST_MAIN(EditorTest)
#include "EditorTest.moc"
