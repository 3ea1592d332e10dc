#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/RecordOps.h"
#include "db/SampleDatabase.h"
#include "editor/InPlaceEdit.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"

#include <QHeaderView>
#include <QPointer>
#include <QtTest>

// The lists' rows stand for records: texts are read from the records when shown, an edit goes
// to the row's record, and a text an edit left in a cell lasts until the next fill.
class ListRowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CSovrekView> m_View;

    CListCtrlEx* Show(int list) {
        m_View->findChild<QTabBar*>()->setCurrentIndex(list);
        return m_View->List(list);
    }
    // Types a text into a cell's edit box and stores it with Return.
    static void Type(CListCtrlEx* list, int row, int column, const QString& text) {
        CInPlaceEdit* edit = list->EditCell(row, column);
        QVERIFY(edit);
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    static void ClickHeader(CListCtrlEx* list, int column) {
        QHeaderView* header = list->horizontalHeader();
        const QPoint p(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                       header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, p);
    }
    static std::vector<int> AllRecords(int list) {
        std::vector<int> records(size_t(ListRecordCount(list)));
        for (size_t i = 0; i < records.size(); ++i)
            records[i] = int(i);
        return records;
    }
    // The bytes of every TV channel, to see that sorting the view leaves the table alone.
    static QByteArray TvTable() {
        QByteArray bytes;
        for (int i = 0; i < g_ChCount[0]; ++i)
            bytes.append(reinterpret_cast<const char*>(g_ChListHead[0][i].bytes.data()),
                         qsizetype(g_ChListHead[0][i].bytes.size()));
        return bytes;
    }

  private slots:
    void init() {
        MakeSampleDatabase(SAMPLE_SMALL);
        m_View = std::make_unique<CSovrekView>();
        m_View->resize(1400, 600);
        m_View->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_View.get()));
        m_View->ReloadLists();
    }
    void cleanup() {
        m_View.reset();
        ResetDatabaseState();
    }

    void rowsMapToTheRecordsOfTheFill() {
        const int satellite = int(g_TpTable[g_ChListHead[0][60].tpIndex()].satIndex());
        m_View->FillTvList(satellite, ALL_FAVORITES);
        const CListCtrlEx* list = m_View->List(LIST_TV);
        const std::vector<int> expected = FillTvList(satellite, ALL_FAVORITES);
        QVERIFY(!expected.empty() && expected.size() < size_t(g_ChCount[0]));
        QCOMPARE(list->TextModel()->Records(), expected);
        for (int row = 0; row < int(expected.size()); ++row) {
            QCOMPARE(list->RecordOfRow(row), expected[size_t(row)]);
            QCOMPARE(list->RowOfRecord(expected[size_t(row)]), row);
            QCOMPARE(list->TextModel()->Text(row, 1),
                     QString::fromStdString(g_ChListHead[0][expected[size_t(row)]].name()));
        }
        QCOMPARE(list->RecordOfRow(-1), -1);
        QCOMPARE(list->RecordOfRow(int(expected.size())), -1);
        QCOMPARE(list->RowOfRecord(-1), -1);
        QCOMPARE(list->RowOfRecord(MAX_CH), -1);
        // A record the filter left out has no row.
        const int hidden = expected.front() == 0 ? expected.back() + 1 : 0;
        QCOMPARE(list->RowOfRecord(hidden), -1);
    }

    void aCellShowsItsRecordAsItIsNow() {
        CListCtrlEx* list = Show(LIST_TP);
        QCOMPARE(list->TextModel()->Text(7, 2), QString::number(g_TpTable[7].freq()));
        g_TpTable[7].setFreq(11111);
        QCOMPARE(list->TextModel()->Text(7, 2), QString("11111"));
        // A renamed satellite shows in its transponders' rows without a refill.
        SetName(g_SatTable[g_TpTable[7].satIndex()], "Renamed");
        QCOMPARE(list->TextModel()->Text(7, 1), QString("Renamed"));
        QCOMPARE(list->model()->data(list->model()->index(7, 1)).toString(), QString("Renamed"));
    }

    void anEditGoesToTheRowsRecordWhateverItsFirstColumnSays() {
        // An odd record whose CH ID is not its position + 1 names another channel.
        g_ChListHead[0][5].setChId(9);
        m_View->FillTvList(ALL_SATELLITES, ALL_FAVORITES);
        CListCtrlEx* list = Show(LIST_TV);
        QCOMPARE(list->TextModel()->Text(5, 0), QString("9"));
        const std::string ninth = g_ChListHead[0][8].name();
        Type(list, 5, 1, "Fifth");
        QCOMPARE(QString::fromStdString(g_ChListHead[0][5].name()), QString("Fifth"));
        QCOMPARE(g_ChListHead[0][8].name(), ninth);
        QVERIFY(list->m_bModified);
    }

    void aTypedTextStaysInItsCellUntilTheNextFill() {
        CListCtrlEx* list = Show(LIST_SAT);
        // The record holds the number; the cell keeps the number as it was typed.
        Type(list, 2, 5, "0123");
        QCOMPARE(g_SatTable[2].highLocal(), uint16_t(123));
        QCOMPARE(list->TextModel()->Text(2, 5), QString("0123"));
        // The same text again is no edit, not even of the kept text.
        list->m_bModified = false;
        Type(list, 2, 5, "0123");
        QVERIFY(!list->m_bModified);
        m_View->FillSatList("");
        QCOMPARE(list->TextModel()->Text(2, 5), QString("123"));
        // Typing the record's own text drops a kept one.
        Type(list, 3, 5, "0456");
        Type(list, 3, 5, "456");
        QCOMPARE(list->TextModel()->Text(3, 5), QString("456"));
        g_SatTable[3].setHighLocal(457);
        QCOMPARE(list->TextModel()->Text(3, 5), QString("457"));
    }

    void headerClicksSortTheRowsShownAndTheThirdGoesBackToTableOrder() {
        CListCtrlEx* list = Show(LIST_TV);
        // Mixed case, so a byte order would differ from the case-blind one.
        StoreName(g_ChListHead[0][7].nameField(), "aardvark");
        StoreName(g_ChListHead[0][8].nameField(), "ZULU");
        const QByteArray table = TvTable();
        QHeaderView* header = list->horizontalHeader();
        const struct {
            int column;
            int clicks;
            int marker; // the header's sort column, -1 for none
            Qt::SortOrder order;
        } cases[] = {
            {1, 1, 1, Qt::AscendingOrder},  {1, 2, 1, Qt::DescendingOrder},
            {1, 3, -1, Qt::AscendingOrder}, {5, 1, 5, Qt::AscendingOrder},
            {5, 2, 5, Qt::DescendingOrder}, {3, 2, 3, Qt::DescendingOrder},
        };
        for (const auto& c : cases) {
            list->ClearSort();
            for (int i = 0; i < c.clicks; ++i)
                ClickHeader(list, c.column);
            const QString what = QStringLiteral("column %1, %2 clicks").arg(c.column).arg(c.clicks);
            const std::vector<int> expected =
                c.marker < 0 ? AllRecords(LIST_TV)
                             : SortedByColumn(LIST_TV, c.column, c.order == Qt::AscendingOrder,
                                              AllRecords(LIST_TV));
            QVERIFY2(list->ShownRecords() == expected, qPrintable(what));
            QCOMPARE(header->sortIndicatorSection(), c.marker);
            QCOMPARE(list->SortColumn(), c.marker);
            if (c.marker >= 0)
                QCOMPARE(header->sortIndicatorOrder(), c.order);
            for (int row = 0; row < list->model()->rowCount(); ++row)
                QCOMPARE(list->RowOfRecord(list->RecordOfRow(row)), row);
        }
        // Sorted by name: "aardvark" first, "ZULU" last, whatever their case.
        list->SortByColumn(1, Qt::AscendingOrder);
        QCOMPARE(list->TextModel()->Text(0, 1), QString("aardvark"));
        QCOMPARE(list->TextModel()->Text(list->model()->rowCount() - 1, 1), QString("ZULU"));
        // Numbers by value: 256 .. 8155 in the video PID column.
        list->SortByColumn(5, Qt::AscendingOrder);
        for (int row = 1; row < list->model()->rowCount(); ++row)
            QVERIFY(list->TextModel()->Text(row - 1, 5).toInt() <=
                    list->TextModel()->Text(row, 5).toInt());
        QCOMPARE(TvTable(), table);
    }

    void anEditInASortedListGoesToItsRecord() {
        CListCtrlEx* list = Show(LIST_TV);
        ClickHeader(list, 1);
        ClickHeader(list, 1);
        const int record = list->RecordOfRow(0);
        QVERIFY(record != 0);
        const QByteArray table = TvTable();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(0, 1)).center());
        auto* edit = list->viewport()->findChild<CInPlaceEdit*>();
        QVERIFY(edit);
        QCOMPARE(edit->text(), QString::fromStdString(g_ChListHead[0][record].name()));
        edit->selectAll();
        QTest::keyClicks(edit, "Aaa first");
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(QString::fromStdString(g_ChListHead[0][record].name()), QString("Aaa first"));
        // Nothing but that record changed, and its row stays where it was until a new sort.
        QByteArray expected = table;
        const qsizetype size = qsizetype(g_ChListHead[0][0].bytes.size());
        expected.replace(
            record * size, size,
            QByteArray(reinterpret_cast<const char*>(g_ChListHead[0][record].bytes.data()), size));
        QCOMPARE(TvTable(), expected);
        QCOMPARE(list->RecordOfRow(0), record);
        QCOMPARE(list->TextModel()->Text(0, 1), QString("Aaa first"));
    }

    void anEditorOpenDuringAHeaderClickStoresIntoItsRecord() {
        CListCtrlEx* list = Show(LIST_SAT);
        CInPlaceEdit* edit = list->EditCell(4, 1);
        QVERIFY(edit);
        const QPointer<CInPlaceEdit> alive(edit);
        edit->selectAll();
        QTest::keyClicks(edit, "Zz last");
        ClickHeader(list, 1);
        QCOMPARE(QString::fromStdString(g_SatTable[4].name()), QString("Zz last"));
        QCOMPARE(list->RecordOfRow(list->model()->rowCount() - 1), 4);
        QTRY_VERIFY(!alive);
    }

    void theSelectionFollowsItsRecord() {
        CListCtrlEx* list = Show(LIST_TV);
        list->setCurrentIndex(list->model()->index(3, 2));
        list->SortByColumn(1, Qt::DescendingOrder);
        QCOMPARE(list->currentIndex().row(), list->RowOfRecord(3));
        QCOMPARE(list->currentIndex().column(), 2);
        QCOMPARE(list->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(list->selectionModel()->selectedRows().front().row(), list->RowOfRecord(3));
        list->ClearSort();
        QCOMPARE(list->currentIndex().row(), 3);
    }

    void aRefillKeepsTheSort() {
        CListCtrlEx* list = Show(LIST_TV);
        list->SortByColumn(6, Qt::DescendingOrder);
        const int satellite = int(g_TpTable[g_ChListHead[0][60].tpIndex()].satIndex());
        m_View->FillTvList(satellite, ALL_FAVORITES);
        QCOMPARE(list->ShownRecords(),
                 SortedByColumn(LIST_TV, 6, false, FillTvList(satellite, ALL_FAVORITES)));
        m_View->ReloadLists();
        QCOMPARE(list->ShownRecords(), SortedByColumn(LIST_TV, 6, false, AllRecords(LIST_TV)));
        QCOMPARE(list->horizontalHeader()->sortIndicatorSection(), 6);
        QCOMPARE(list->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        // The other lists keep their table order.
        QCOMPARE(m_View->List(LIST_RADIO)->ShownRecords(), AllRecords(LIST_RADIO));
        QCOMPARE(m_View->List(LIST_RADIO)->horizontalHeader()->sortIndicatorSection(), -1);
    }

    void theCurrentRowIsDrawnAgainWholeWhenItMoves() {
        // The focus lines run along the current row: a current row that moves without a change
        // of the selection (a Ctrl click, Ctrl+arrows) must not leave them on the old row.
        CListCtrlEx* list = Show(LIST_TV);
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        list->SelectRecords({2, 3, 4, 5});
        list->selectionModel()->setCurrentIndex(list->model()->index(2, 0),
                                                QItemSelectionModel::NoUpdate);
        struct PaintedRegion : QObject {
            QRegion region;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint)
                    region += static_cast<QPaintEvent*>(event)->region();
                return false;
            }
        } painted;
        QTest::qWait(50);
        list->viewport()->installEventFilter(&painted);
        list->selectionModel()->setCurrentIndex(list->model()->index(5, 0),
                                                QItemSelectionModel::NoUpdate);
        // The row's cells, from the left edge to the right one (the grid line under them
        // aside).
        const auto wholeRow = [list](int row) {
            return QRect(0, list->rowViewportPosition(row), list->viewport()->width(),
                         list->rowHeight(row) - 1);
        };
        QTRY_VERIFY(Covers(painted.region, wholeRow(2)) && Covers(painted.region, wholeRow(5)));
        // Losing the focus takes the lines away: the row is drawn again.
        painted.region = QRegion();
        list->clearFocus();
        QTRY_VERIFY(Covers(painted.region, wholeRow(5)));
        list->viewport()->removeEventFilter(&painted);
    }

    // Records selected by the program (a step's rows, an undo's) become one selection range for
    // each run of neighbouring rows: the selection model goes through its ranges for every
    // row it is asked about, and a range a row made 4000 selected rows take seconds to draw.
    void selectedRecordsBecomeOneRangeForEachRunOfRows_data() {
        QTest::addColumn<QList<int>>("records");
        QTest::addColumn<int>("order"); // -1 table order, else a descending sort by column 0
        QTest::addColumn<int>("satellite");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("ranges");
        QTest::addColumn<int>("currentRecord");
        QList<int> all;
        for (int r = 0; r < 120; ++r)
            all << r;
        QTest::newRow("one row") << QList<int>{5} << -1 << ALL_SATELLITES << QList<int>{5} << 1
                                 << 5;
        QTest::newRow("a run") << QList<int>{2, 3, 4, 5} << -1 << ALL_SATELLITES
                               << QList<int>{2, 3, 4, 5} << 1 << 2;
        QTest::newRow("every row") << all << -1 << ALL_SATELLITES << all << 1 << 0;
        QTest::newRow("unsorted, twice, in three runs")
            << QList<int>{9, 3, 4, 3, 7} << -1 << ALL_SATELLITES << QList<int>{3, 4, 7, 9} << 3
            << 3;
        // Reversed rows: records 2..5 are still neighbours; the top row shows record 5.
        QTest::newRow("rows in reverse order") << QList<int>{2, 3, 4, 5, 100} << 0 << ALL_SATELLITES
                                               << QList<int>{2, 3, 4, 5, 100} << 2 << 100;
        // The first satellite's channels (the first records): those the filter hides are left
        // out (the selected ones are the filter's, the current one the first of them).
        QTest::newRow("filtered") << all << -1 << 0 << QList<int>{} << 1 << -1;
    }
    void selectedRecordsBecomeOneRangeForEachRunOfRows() {
        QFETCH(QList<int>, records);
        QFETCH(int, order);
        QFETCH(int, satellite);
        QFETCH(QList<int>, selected);
        QFETCH(int, ranges);
        QFETCH(int, currentRecord);
        CListCtrlEx* list = Show(LIST_TV);
        if (satellite != ALL_SATELLITES) {
            m_View->FillTvList(satellite, ALL_FAVORITES);
            const std::vector<int> shown = FillTvList(satellite, ALL_FAVORITES);
            QVERIFY(shown.size() > 1 && int(shown.size()) < ListRecordCount(LIST_TV));
            selected = QList<int>(shown.begin(), shown.end());
            currentRecord = shown.front();
        }
        if (order >= 0)
            list->SortByColumn(order, Qt::DescendingOrder);
        list->SelectRecords(std::vector<int>(records.begin(), records.end()));
        QCOMPARE(list->SelectedRecords(), std::vector<int>(selected.begin(), selected.end()));
        QCOMPARE(list->selectionModel()->selection().size(), ranges);
        QCOMPARE(list->selectionModel()->selectedRows().size(), selected.size());
        QCOMPARE(list->RecordOfRow(list->currentIndex().row()), currentRecord);
        // Selecting others replaces them.
        list->SelectRecords({selected.back()});
        QCOMPARE(list->SelectedRecords(), std::vector<int>{selected.back()});
    }

    // The selected records are read from the selection's ranges, also while a Ctrl click or
    // a Shift click is still being added to them.
    void selectedRecordsFollowEveryWayOfSelecting() {
        CListCtrlEx* list = Show(LIST_TV);
        list->selectAll();
        std::vector<int> expected = AllRecords(LIST_TV);
        QCOMPARE(list->SelectedRecords(), expected);
        // A row taken out of the middle of the one range.
        list->selectionModel()->select(list->model()->index(5, 0),
                                       QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        expected.erase(expected.begin() + 5);
        QCOMPARE(list->SelectedRecords(), expected);
        // Ctrl clicks toggle a row, Shift clicks extend from the current row.
        list->SelectRecords({10});
        const auto click = [list](int row, Qt::KeyboardModifiers modifiers) {
            const QRect cell = list->visualRect(list->model()->index(row, 0));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, cell.center());
        };
        click(12, Qt::ControlModifier);
        QCOMPARE(list->SelectedRecords(), (std::vector<int>{10, 12}));
        click(15, Qt::ShiftModifier);
        QCOMPARE(list->SelectedRecords(), (std::vector<int>{10, 12, 13, 14, 15}));
        click(10, Qt::ControlModifier);
        QCOMPARE(list->SelectedRecords(), (std::vector<int>{12, 13, 14, 15}));
        // In a sorted list the records are still given in table order.
        list->SortByColumn(0, Qt::DescendingOrder);
        QCOMPARE(list->SelectedRecords(), (std::vector<int>{12, 13, 14, 15}));
    }

  private:
    static void SetName(SatRecord& sat, const char* name) { StoreName(sat.nameField(), name); }
    static bool Covers(const QRegion& region, const QRect& rect) {
        return QRegion(rect).subtracted(region).isEmpty();
    }
};

QTEST_MAIN(ListRowsTest)
#include "ListRowsTest.moc"
