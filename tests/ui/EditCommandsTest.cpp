/*
 * Runs the whole application through AppFixture with a sample database opened in init, then drives
 * editing beyond single cells through keys, menu actions and direct calls. Each test checks the
 * global tables, the records each list shows, the selection and the document's undo stack. TvTable
 * snapshots every TV channel's bytes so that an undo can be compared byte for byte, TopRow finds
 * where the current row should sit, and Rename works a cell's edit box. Any question a command
 * asks is answered from m_Prompts, whose answers, choices and numbers must be queued before that
 * command runs. cleanup stops the application, so each test starts from an unmodified SAMPLE_SMALL
 * file.
 */
#include "editor/EditCommands.h"
#include "AppFixture.h"
#include "ListCells.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "db/Database.h"
#include "db/DatabaseDelta.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "document/SovrekDoc.h"
#include "editor/InPlaceEdit.h"
#include "editor/InPlaceList.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"

#include <QAction>
#include <QDataStream>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

// Editing beyond single cells through the window: undo and redo, record commands, several
// rows at once, drag and drop.
class EditCommandsTest : public QObject, protected AppFixture {
    Q_OBJECT

    QString m_Path;

    CSovrekView* View() { return m_App->View(); }
    CEditCommands* Commands() { return m_App->EditCommands(); }
    // The undo stack belongs to the document's history; its count is the number of steps the test
    // has made since the file was opened.
    QUndoStack* Stack() { return m_App->Document()->History().Stack(); }
    // Selecting the tab first makes this list the current one, so commands that act on the current
    // tab, and their enabled states, refer to it.
    CListCtrlEx* Show(int list) {
        View()->findChild<QTabBar*>()->setCurrentIndex(list);
        return View()->List(list);
    }
    // The bytes of every TV channel.
    static QByteArray TvTable() {
        // Records are appended in table order, so two equal results mean the same records with the
        // same bytes in the same order.
        QByteArray bytes;
        for (int i = 0; i < g_ChCount[0]; ++i)
            bytes.append(reinterpret_cast<const char*>(g_ChListHead[0][i].bytes.data()),
                         qsizetype(g_ChListHead[0][i].bytes.size()));
        return bytes;
    }
    // The top row of these records in the list.
    static int TopRow(const CListCtrlEx* list, const std::vector<int>& records) {
        // -1 means no record of the set is shown; records that the filter hides (row -1) are
        // skipped. Example: records {4, 9} shown at rows 7 and 2 give 2.
        int top = -1;
        for (int r : records) {
            const int row = list->RowOfRecord(r);
            if (row >= 0 && (top < 0 || row < top))
                top = row;
        }
        return top;
    }
    static QByteArray FileBytes(const QString& path) {
        QFile f(path);
        // A file that cannot be read gives an empty array, so a comparison with it fails instead
        // of stopping the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Renames a record through its cell's edit box.
    void Rename(CListCtrlEx* list, int row, const QString& name) {
        // Column 1 holds the name. OpenEditorOf returns whatever editor opened, and qobject_cast
        // gives null if that is not a text box, which fails the check.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CellCentre(list, row, 1));
        auto* edit = qobject_cast<CInPlaceEdit*>(OpenEditorOf(list));
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
    }

  private slots:
    void init() {
        // The application starts with no document; the sample is written and opened afterwards, so
        // each test begins from the same unmodified file.
        QVERIFY(StartApp(QString()));
        m_App->Frame()->resize(1400, 700);
        QVERIFY(QTest::qWaitForWindowExposed(m_App->Frame()));
        m_Path = m_Tmp.filePath("sample.UDB");
        QVERIFY(WriteSampleUdb(m_Path.toStdString(), SAMPLE_SMALL));
        QVERIFY(m_App->OpenDocumentFile(m_Path));
    }
    void cleanup() { StopApp(); }

    void editUndoAndSaveGivesTheOriginalFileByteForByte() {
        const QByteArray original = FileBytes(m_Path);
        CListCtrlEx* tv = Show(LIST_TV);
        Rename(tv, 11, "Renamed");
        QCOMPARE(QString::fromStdString(g_ChListHead[0][11].name()), QString("Renamed"));
        QVERIFY(m_App->Document()->IsModified());
        // The action's text names the step, and channels are counted from 1 there, so record 11
        // reads "TV channel 12".
        QCOMPARE(Commands()->Action(CEditCommands::Undo)->text(),
                 QString("&Undo Rename TV channel 12"));
        // Ctrl+Z in the list: the record and the cell come back, and so does the saved state.
        tv->setFocus();
        // The shortcut reaches the list only while it has the focus, hence setFocus first.
        QTest::keyClick(tv, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(QString::fromStdString(g_ChListHead[0][11].name()) != "Renamed");
        QCOMPARE(tv->TextModel()->Text(11, 1), QString::fromStdString(g_ChListHead[0][11].name()));
        // Undoing back to the state last saved clears the modified flag, and saving then writes
        // the original bytes.
        QVERIFY(!m_App->Document()->IsModified());
        QVERIFY(m_App->Document()->SaveDatabase());
        QCOMPARE(FileBytes(m_Path), original);
        // Ctrl+Y does it again.
        QTest::keyClick(tv, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(QString::fromStdString(g_ChListHead[0][11].name()), QString("Renamed"));
        QVERIFY(m_App->Document()->IsModified());
    }

    // The rename leaves exactly one step; Delete and Ctrl+Z in the open editor must act on its
    // text and add or undo no step.
    void keysOfAnOpenEditorStayWithIt() {
        CListCtrlEx* tv = Show(LIST_TV);
        Rename(tv, 3, "First");
        const int channels = g_ChCount[0];
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, CellCentre(tv, 4, 1));
        auto* edit = qobject_cast<CInPlaceEdit*>(OpenEditorOf(tv));
        QVERIFY(edit);
        edit->setText("abc");
        edit->setCursorPosition(0);
        // Delete deletes a letter, Ctrl+Z undoes typing: the records and the history stay.
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->text(), QString("bc"));
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(g_ChCount[0], channels);
        QCOMPARE(QString::fromStdString(g_ChListHead[0][3].name()), QString("First"));
        QCOMPARE(Stack()->count(), 1);
    }

    void deleteAndUndoBringTheRowsBack() {
        CListCtrlEx* radio = Show(LIST_RADIO);
        const std::string third = g_ChListHead[1][2].name();
        const std::string fifth = g_ChListHead[1][4].name();
        // Records 2 and 4 are the third and fifth radio channels; the sample has 30.
        radio->SelectRecords({2, 4});
        radio->setFocus();
        QTest::keyClick(radio, Qt::Key_Delete);
        QCOMPARE(int(g_ChCount[1]), 28);
        QCOMPARE(radio->model()->rowCount(), 28);
        QVERIFY(g_ChListHead[1][2].name() != third);
        // After the delete, the former fourth channel sits at index 2 and is numbered 3, so
        // channel ids follow positions from 1.
        QCOMPARE(int(g_ChListHead[1][2].chId()), 3);
        QTest::keyClick(radio, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(int(g_ChCount[1]), 30);
        QCOMPARE(radio->model()->rowCount(), 30);
        QCOMPARE(g_ChListHead[1][2].name(), third);
        QCOMPARE(g_ChListHead[1][4].name(), fifth);
        // The rows the undo brought back are selected again.
        QCOMPARE(radio->SelectedRecords(), (std::vector<int>{2, 4}));
    }

    void favouritesSetOnThreeRowsAreOneStep() {
        CListCtrlEx* tv = Show(LIST_TV);
        // Clearing the favourites first makes the change to 0x02 visible below.
        for (int i : {5, 6, 7})
            g_ChListHead[0][i].set(ChFields::favorite, 0);
        tv->SelectRecords({5});
        // Shift-click on row 7 extends the selection from record 5, so rows and records match
        // while the list is in table order.
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(tv, 7, 0));
        QCOMPARE(tv->SelectedRecords(), (std::vector<int>{5, 6, 7}));
        // F2 on a cell of the selection opens that cell's choices for all the selected rows.
        tv->selectionModel()->setCurrentIndex(tv->model()->index(6, 11),
                                              QItemSelectionModel::NoUpdate);
        // setCurrentIndex with NoUpdate moved the current cell to column 11 of row 6 without
        // touching the selection, so F2 opens that column's choices for all three rows.
        QTest::keyClick(tv, Qt::Key_F2);
        auto* choices = qobject_cast<CInPlaceList*>(OpenEditorOf(tv));
        QVERIFY(choices);
        QCOMPARE(tv->SelectedRecords(), (std::vector<int>{5, 6, 7}));
        // Index 2 is the News group, whose favourite value is 0x02.
        choices->setCurrentIndex(2); // "   News"
        QTest::keyClick(choices, Qt::Key_Return);
        for (int i : {5, 6, 7})
            QCOMPARE(g_ChListHead[0][i].favorite(), 0x02u);
        // The three rows change in a single step, so a single undo restores all three.
        QCOMPARE(Stack()->count(), 1);
        QCOMPARE(Stack()->undoText(), QString("Set Favorite on 3 rows"));
        QVERIFY(m_App->Frame()->statusBar()->currentMessage().contains("3 rows"));
        Stack()->undo();
        for (int i : {5, 6, 7})
            QCOMPARE(g_ChListHead[0][i].favorite(), 0u);
    }

    void movesKeepTheSelectionOnTheMovedRows() {
        CListCtrlEx* tv = Show(LIST_TV);
        const std::string second = g_ChListHead[0][1].name();
        tv->SelectRecords({1});
        tv->setFocus();
        // Ctrl+Down moves record 1 to index 2, and the selection follows the moved record.
        QTest::keyClick(tv, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(g_ChListHead[0][2].name(), second);
        QCOMPARE(tv->SelectedRecords(), std::vector<int>{2});
        // MoveTo asks for a position; 10 is queued, counted from 1, so the channel lands at index
        // 9.
        m_Prompts->numbers.push_back(10);
        Commands()->Action(CEditCommands::MoveTo)->trigger();
        QCOMPARE(g_ChListHead[0][9].name(), second);
        QCOMPARE(tv->SelectedRecords(), std::vector<int>{9});
        // The stack holds two steps: the Ctrl+Down and the MoveTo.
        QCOMPARE(Stack()->count(), 2);
    }

    void rowsDroppedElsewhereMoveThere() {
        CListCtrlEx* tv = Show(LIST_TV);
        const std::string first = g_ChListHead[0][0].name();
        const std::string second = g_ChListHead[0][1].name();
        QByteArray payload;
        QDataStream out(&payload, QIODevice::WriteOnly);
        // The payload is the list id, the count of records, then the record indexes: two records
        // here, 0 and 1.
        out << int(LIST_TV) << qint32(2) << qint32(0) << qint32(1);
        QMimeData mime;
        mime.setData("application/x-sovrek-rows", payload);
        // On the upper half of the sixth row: before it.
        const QPoint at(CellCentre(tv, 5, 1) - QPoint(0, tv->rowHeight(5) / 4));
        // Records 0 and 1 go before record 5. Once they are taken out, records 2 to 4 move up to 0
        // to 2, so the dropped ones land at 3 and 4, and the second is numbered 5.
        QVERIFY(tv->DropRows(&mime, at));
        QCOMPARE(g_ChListHead[0][3].name(), first);
        QCOMPARE(g_ChListHead[0][4].name(), second);
        QCOMPARE(int(g_ChListHead[0][4].chId()), 5);
        // Rows of another list are not taken.
        QVERIFY(!View()->List(LIST_RADIO)->DropRows(&mime, at));
    }

    void aSortedViewAppliedBecomesTheTablesOrder() {
        CListCtrlEx* tv = Show(LIST_TV);
        // Sorting changes only what the list shows; ApplyOrder writes that order into the table,
        // after which the list returns to table order (SortColumn -1).
        tv->SortByColumn(1, Qt::AscendingOrder);
        Commands()->Action(CEditCommands::ApplyOrder)->trigger();
        for (int i = 1; i < g_ChCount[0]; ++i)
            QVERIFY(QString::fromStdString(g_ChListHead[0][i - 1].name())
                        .compare(QString::fromStdString(g_ChListHead[0][i].name()),
                                 Qt::CaseInsensitive) <= 0);
        QCOMPARE(tv->SortColumn(), -1);
        QCOMPARE(Stack()->undoText(), QString("Sort TV channels by Service Name"));
    }

    void channelsSortedByTransponderFrequencyAsOneStep() {
        Show(LIST_RADIO);
        // Channels are ordered by the frequency of their transponder, not by a column, and are
        // then numbered again from 1.
        Commands()->Action(CEditCommands::SortByFrequency)->trigger();
        for (int i = 1; i < g_ChCount[1]; ++i)
            QVERIFY(g_TpTable[g_ChListHead[1][i - 1].tpIndex()].freq() <=
                    g_TpTable[g_ChListHead[1][i].tpIndex()].freq());
        QCOMPARE(int(g_ChListHead[1][0].chId()), 1);
        QCOMPARE(Stack()->undoText(), QString("Sort radio channels by transponder frequency"));
        // The list shows the new order at once.
        QCOMPARE(View()->List(LIST_RADIO)->TextModel()->Text(0, 1),
                 QString::fromStdString(g_ChListHead[1][0].name()));
    }

    void aTransponderInUseGoesOnlyWithItsChannelsAfterTheQuestion() {
        // Transponder 0 carries channels, so Delete asks first; choice 1 cancels, leaving every
        // channel in place and no step on the stack.
        CListCtrlEx* tp = Show(LIST_TP);
        const int channels = g_ChCount[0] + g_ChCount[1];
        tp->SelectRecords({0});
        m_Prompts->choices.push_back(1); // Cancel
        Commands()->Action(CEditCommands::Delete)->trigger();
        QCOMPARE(g_ChCount[0] + g_ChCount[1], channels);
        QVERIFY(m_Prompts->boxes.last().text.startsWith("Transponder 1 is used by"));
        QCOMPARE(Stack()->count(), 0);
        m_Prompts->choices.push_back(0); // Delete with channels
        // Choice 0 deletes the transponder together with its channels, so the channel count drops.
        Commands()->Action(CEditCommands::Delete)->trigger();
        QVERIFY(g_ChCount[0] + g_ChCount[1] < channels);
        QCOMPARE(g_TpTable[0].satIndex(), uint32_t(NO_SAT));
        // A single undo restores the transponder and all its channels, so the deletion was one
        // step.
        Stack()->undo();
        QCOMPARE(g_ChCount[0] + g_ChCount[1], channels);
    }

    void copiedChannelsPasteAfterTheCurrentRow() {
        CListCtrlEx* tv = Show(LIST_TV);
        const std::string copied = g_ChListHead[0][0].name();
        tv->SelectRecords({0});
        tv->setFocus();
        // The copy comes from the TV list and the paste goes into the radio list after the current
        // record 3, so it lands at index 4 and the count goes from 30 to 31.
        QTest::keyClick(tv, Qt::Key_C, Qt::ControlModifier);
        CListCtrlEx* radio = Show(LIST_RADIO);
        radio->SelectRecords({3});
        radio->setFocus();
        QTest::keyClick(radio, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(int(g_ChCount[1]), 31);
        QCOMPARE(g_ChListHead[1][4].name(), copied);
        QCOMPARE(radio->SelectedRecords(), std::vector<int>{4});
    }

    void openingAnotherDatabaseLeavesNoStepBehind() {
        Rename(Show(LIST_SAT), 0, "Moved");
        QVERIFY(Stack()->canUndo());
        m_Prompts->answers.push_back(Prompts::Answer::No); // not saved
        // The No answers the save question; reopening the file clears the history, so neither Undo
        // nor its action is available afterwards.
        QVERIFY(m_App->OpenDocumentFile(m_Path));
        QVERIFY(!Stack()->canUndo());
        QVERIFY(!Commands()->Action(CEditCommands::Undo)->isEnabled());
    }

    void everyMenuGivesEachLetterToOneItem() {
        // The menu bar and each menu under it, the Edit menu with the texts of every tab.
        const auto letters = [](const QList<QAction*>& actions, const QString& where) {
            // For each action, the first '&' not followed by another '&' gives the letter ("&&" is
            // a literal ampersand, which the step of 2 skips). The letter is lowercased, and a
            // second action with the same letter fails the test. Example: "&Undo" takes 'u'.
            QMap<QChar, QString> taken;
            for (const QAction* a : actions) {
                const QString text = a->text();
                for (qsizetype i = text.indexOf('&'); i >= 0 && i + 1 < text.size();
                     i = text.indexOf('&', i + 2)) {
                    if (text[i + 1] == '&')
                        continue;
                    const QChar letter = text[i + 1].toLower();
                    QVERIFY2(!taken.contains(letter),
                             qPrintable(QString("%1: \"%2\" and \"%3\"")
                                            .arg(where, taken.value(letter), text)));
                    taken.insert(letter, text);
                    break;
                }
            }
        };
        QMenuBar* bar = m_App->Frame()->menuBar();
        // Each tab is visited because the Edit menu's texts change with the current tab.
        for (int tab : {LIST_SAT, LIST_TP, LIST_TV, LIST_RADIO}) {
            Show(tab);
            letters(bar->actions(), "menu bar");
            // QVERIFY inside the lambda returns only from the lambda, so the test checks for a
            // failure here and stops.
            if (QTest::currentTestFailed())
                return;
            QList<QMenu*> menus;
            for (QAction* a : bar->actions())
                if (a->menu())
                    menus << a->menu();
            // Submenus are appended as they are found, so every menu under the bar is checked
            // once, level by level.
            while (!menus.isEmpty()) {
                QMenu* menu = menus.takeFirst();
                letters(menu->actions(), menu->title());
                if (QTest::currentTestFailed())
                    return;
                for (QAction* a : menu->actions())
                    if (a->menu())
                        menus << a->menu();
            }
        }
    }

    void sortCommandsAreEnabledWhereTheyWork() {
        QMenu* sortMenu = nullptr;
        for (QAction* a : m_App->Frame()->EditMenu()->actions())
            if (a->menu() && a->text() == "&Sort Channels")
                sortMenu = a->menu();
        QVERIFY(sortMenu);
        QAction* apply = Commands()->Action(CEditCommands::ApplyOrder);
        // Each case gives the tab, whether it is sorted by column 1, and the expected states: the
        // sort menu is enabled on channel tabs only, and ApplyOrder only while the shown order
        // differs from the table's.
        const struct {
            int list;
            bool sortColumn;
            bool sortMenuEnabled;
            bool applyEnabled;
        } cases[] = {
            {LIST_SAT, false, false, false}, {LIST_SAT, true, false, true},
            {LIST_TP, false, false, false},  {LIST_TV, false, true, false},
            {LIST_TV, true, true, true},     {LIST_RADIO, true, true, true},
        };
        for (const auto& c : cases) {
            CListCtrlEx* list = Show(c.list);
            if (c.sortColumn)
                list->SortByColumn(1, Qt::AscendingOrder);
            else
                list->ClearSort();
            const QString where =
                QStringLiteral("list %1, sorted %2").arg(c.list).arg(c.sortColumn);
            QVERIFY2(sortMenu->menuAction()->isEnabled() == c.sortMenuEnabled, qPrintable(where));
            QVERIFY2(apply->isEnabled() == c.applyEnabled, qPrintable(where));
        }
        // Back on a tab whose list shows the table's order, there is no order to apply.
        Show(LIST_TP);
        // Switching tabs alone updates ApplyOrder: the transponder list is unsorted, while the
        // radio list is still sorted from its case above.
        QVERIFY(!apply->isEnabled());
        Show(LIST_RADIO);
        QVERIFY(apply->isEnabled());
    }

    void theInformationBarCountsTheChannelsAfterRecordCommands() {
        CMainFrame* frame = m_App->Frame();
        const QString tv = QString::number(g_ChCount[0]);
        const QString radio = QString::number(g_ChCount[1]);
        QCOMPARE(frame->FieldText(1016), tv);
        CListCtrlEx* list = Show(LIST_TV);
        list->SelectRecords({0, 1});
        // Duplicating the two selected records adds two TV channels; the TV field must follow the
        // step, its undo and its redo.
        Commands()->Action(CEditCommands::Duplicate)->trigger();
        QCOMPARE(frame->FieldText(1016), QString::number(tv.toInt() + 2));
        Stack()->undo();
        QCOMPARE(frame->FieldText(1016), tv);
        Stack()->redo();
        QCOMPARE(frame->FieldText(1016), QString::number(tv.toInt() + 2));
        list = Show(LIST_RADIO);
        list->SelectRecords({3});
        Commands()->Action(CEditCommands::Delete)->trigger();
        // The radio deletion changes only the radio field; the TV field keeps the duplicates.
        QCOMPARE(frame->FieldText(1017), QString::number(radio.toInt() - 1));
        QCOMPARE(frame->FieldText(1016), QString::number(tv.toInt() + 2));
    }

    // Steps on many rows at once: the step, its undo and its redo each leave the table, the
    // rows shown (the filter and the sort kept), the selection and the current row as they
    // should be.
    void stepsOnManyRowsKeepRowsSelectionSortAndFilter_data() {
        QTest::addColumn<QString>("rows");   // which rows are selected first
        QTest::addColumn<int>("command");    // a CEditCommands::Command
        QTest::addColumn<int>("sortColumn"); // -1: table order
        QTest::addColumn<int>("satellite");  // the TV list's satellite filter
        QTest::addColumn<QList<int>>("selectedAfter");
        // The satellite's first three channels with another one after the first two at the top
        // of the table: deleting the first two leaves another satellite's channel in the first
        // one's place and the satellite's third channel in the second one's.
        QTest::addColumn<bool>("mixed");
        // The sample's 120 TV channels: all of them, and all but record 0. Moving all but the last
        // down shifts each selected record by one, so the selection becomes 1 to 119.
        QList<int> all, allButFirst;
        for (int r = 0; r < 120; ++r) {
            all << r;
            if (r > 0)
                allButFirst << r;
        }
        QTest::newRow("all but the last down") << "all but the last" << int(CEditCommands::MoveDown)
                                               << -1 << ALL_SATELLITES << allButFirst << false;
        QTest::newRow("all deleted, sorted by name")
            << "all" << int(CEditCommands::Delete) << 1 << ALL_SATELLITES << QList<int>{} << false;
        QTest::newRow("every other of a satellite's rows up, sorted by number")
            << "every other" << int(CEditCommands::MoveUp) << 0 << 1 << QList<int>{} << false;
        QTest::newRow("every other of a satellite's rows deleted")
            << "every other" << int(CEditCommands::Delete) << -1 << 1 << QList<int>{} << false;
        QTest::newRow("a satellite's first two rows deleted, others between them")
            << "first two" << int(CEditCommands::Delete) << -1 << 1 << QList<int>{} << true;
        QTest::newRow("every other of a satellite's rows down, others between them")
            << "every other" << int(CEditCommands::MoveDown) << -1 << 1 << QList<int>{} << true;
    }
    void stepsOnManyRowsKeepRowsSelectionSortAndFilter() {
        QFETCH(QString, rows);
        QFETCH(int, command);
        QFETCH(int, sortColumn);
        QFETCH(int, satellite);
        QFETCH(QList<int>, selectedAfter);
        QFETCH(bool, mixed);
        CListCtrlEx* tv = Show(LIST_TV);
        if (mixed) {
            // The satellite's own records are laid out as ours[0], others[0], ours[1], others[1],
            // ours[2], then every remaining record in its old order, so the selected rows have
            // other records between them.
            const std::vector<int> ours = FillTvList(satellite, ALL_FAVORITES);
            std::vector<int> others;
            for (int r = 0; r < g_ChCount[0]; ++r) {
                if (std::find(ours.begin(), ours.end(), r) == ours.end())
                    others.push_back(r);
            }
            std::vector<int> order{ours[0], others[0], ours[1], others[1], ours[2]};
            for (int r = 0; r < g_ChCount[0]; ++r) {
                if (std::find(order.begin(), order.end(), r) == order.end())
                    order.push_back(r);
            }
            QVERIFY(ReorderRecords(LIST_TV, order).ok);
            // The reorder changes only the table, so the lists are refreshed before the filter and
            // the sort are applied.
            View()->RefreshLists(TABLE_BIT_TV);
        }
        if (satellite != ALL_SATELLITES)
            View()->FillTvList(satellite, ALL_FAVORITES);
        // The sort is descending, so the list order differs from the table's and from an ascending
        // sort.
        if (sortColumn >= 0)
            tv->SortByColumn(sortColumn, Qt::DescendingOrder);
        std::vector<int> chosen;
        const std::vector<int> shown = tv->ShownRecords();
        // Rows are picked by their place in the list as shown; "every other" takes positions 1, 3,
        // 5 and so on.
        for (size_t i = 0; i < shown.size(); ++i) {
            if (rows == "all" || (rows == "all but the last" && shown[i] != 119) ||
                (rows == "every other" && i % 2 == 1) || (rows == "first two" && i < 2))
                chosen.push_back(shown[i]);
        }
        // At least two rows must be picked, so that each case is a step on many rows.
        QVERIFY(chosen.size() > 1);
        tv->SelectRecords(chosen);
        // Sorting puts the chosen records in ascending order, the order in which SelectedRecords
        // gives them, as the comparison below checks.
        std::sort(chosen.begin(), chosen.end());
        // The state the undo is to bring back.
        const QByteArray table = TvTable();
        const std::vector<int> selected = tv->SelectedRecords();
        QCOMPARE(selected, chosen);

        Commands()->Action(CEditCommands::Command(command))->trigger();
        QCOMPARE(Stack()->count(), 1);
        const QByteArray changed = TvTable();
        QVERIFY(changed != table);
        const std::vector<int> shownAfter = tv->ShownRecords();
        const std::vector<int> selectedAfterStep = tv->SelectedRecords();
        // After a delete, the selection is the record now in the first deleted one's place, if it
        // still exists and is shown. Example: deleting all leaves first 0 but no channels, so
        // nothing is selected.
        if (command == CEditCommands::Delete) {
            // The record now in the first deleted one's place, where the list shows it; never
            // rows left from before, which name other records now.
            const int first = chosen.front();
            std::vector<int> expected;
            if (first < g_ChCount[0] && tv->RowOfRecord(first) >= 0)
                expected.push_back(first);
            QCOMPARE(selectedAfterStep, expected);
        } else if (!selectedAfter.isEmpty())
            QCOMPARE(selectedAfterStep,
                     std::vector<int>(selectedAfter.begin(), selectedAfter.end()));
        else
            QCOMPARE(selectedAfterStep.size(), selected.size());
        // The rows the lists show: the filter's records of the table as it is now, sorted.
        const auto expectedRows = [&] {
            // The filter is run again on the table as it is now, then sorted descending (false)
            // when a sort column is set.
            std::vector<int> records = satellite == ALL_SATELLITES
                                           ? FillTvList(ALL_SATELLITES, ALL_FAVORITES)
                                           : FillTvList(satellite, ALL_FAVORITES);
            return sortColumn < 0 ? records : SortedByColumn(LIST_TV, sortColumn, false, records);
        };
        QCOMPARE(shownAfter, expectedRows());

        // Ctrl+Z and Ctrl+Y as often as one likes.
        for (int round = 0; round < 2; ++round) {
            // Undo must restore the table bytes, the same shown rows, the sort column and the
            // selection, with the current row on the topmost selected record.
            Commands()->Action(CEditCommands::Undo)->trigger();
            QCOMPARE(TvTable(), table);
            QCOMPARE(tv->ShownRecords(), expectedRows());
            QCOMPARE(tv->ShownRecords(), shown);
            QCOMPARE(tv->SortColumn(), sortColumn);
            QCOMPARE(tv->SelectedRecords(), selected);
            QCOMPARE(tv->currentIndex().row(), TopRow(tv, selected));
            // Redo must give back exactly the state the step left, so a second round checks that
            // undo and redo can be repeated.
            Commands()->Action(CEditCommands::Redo)->trigger();
            QCOMPARE(TvTable(), changed);
            QCOMPARE(tv->ShownRecords(), shownAfter);
            QCOMPARE(tv->SelectedRecords(), selectedAfterStep);
            // The current row is checked only when something stays selected, since TopRow gives -1
            // for none.
            if (!selectedAfterStep.empty())
                QCOMPARE(tv->currentIndex().row(), TopRow(tv, selectedAfterStep));
        }
    }

    // Every row selected cannot go down: nothing changes, and nothing is there to undo.
    void everyRowDownChangesNothing() {
        CListCtrlEx* tv = Show(LIST_TV);
        tv->setFocus();
        Commands()->Action(CEditCommands::SelectAll)->trigger();
        const QByteArray table = TvTable();
        // With every row selected, no row can move down, so the command leaves the table alone and
        // pushes no step.
        Commands()->Action(CEditCommands::MoveDown)->trigger();
        QCOMPARE(TvTable(), table);
        QCOMPARE(Stack()->count(), 0);
        QCOMPARE(m_App->Frame()->statusBar()->currentMessage(), QString("Nothing to change."));
        QCOMPARE(tv->SelectedRecords().size(), size_t(120));
        // The selection of all 120 rows and the current row 0 stay as they were.
        QCOMPARE(tv->currentIndex().row(), 0);
    }

    void aDragOverTheListShowsWhereTheRowsGo() {
        CListCtrlEx* tv = Show(LIST_TV);
        QByteArray payload;
        QDataStream out(&payload, QIODevice::WriteOnly);
        // The payload holds one record, 0, of the TV list.
        out << int(LIST_TV) << qint32(1) << qint32(0);
        QMimeData mime;
        mime.setData("application/x-sovrek-rows", payload);
        QDragEnterEvent enter(CellCentre(tv, 0, 1), Qt::MoveAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(tv->viewport(), &enter);
        // Qt sends drag move events to a widget only after it accepts the drag enter event.
        QVERIFY(enter.isAccepted());
        const auto dragTo = [&](const QPoint& at) {
            QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
            QApplication::sendEvent(tv->viewport(), &move);
            return move.isAccepted();
        };
        // The upper half of a row: the line above it; the lower half: under it.
        QVERIFY(dragTo(CellCentre(tv, 4, 1) - QPoint(0, tv->rowHeight(4) / 4)));
        // DropLine is the y of the line drawn: the top of row 4 for its upper half, and the top of
        // row 5 for its lower half.
        QCOMPARE(tv->DropLine(), std::optional<int>(tv->rowViewportPosition(4)));
        QVERIFY(dragTo(CellCentre(tv, 4, 1) + QPoint(0, tv->rowHeight(4) / 4)));
        QCOMPARE(tv->DropLine(), std::optional<int>(tv->rowViewportPosition(5)));
        QDragLeaveEvent leave;
        QApplication::sendEvent(tv->viewport(), &leave);
        // Leaving the list removes the line.
        QCOMPARE(tv->DropLine(), std::nullopt);
        // A sorted list takes no rows, and shows no line.
        tv->SortByColumn(1, Qt::AscendingOrder);
        // A sorted list refuses the move, since a drop position has no meaning in table order
        // there.
        QVERIFY(!dragTo(CellCentre(tv, 4, 1)));
        QCOMPARE(tv->DropLine(), std::nullopt);
    }
};

QTEST_MAIN(EditCommandsTest)
#include "EditCommandsTest.moc"
