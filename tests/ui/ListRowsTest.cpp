#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "editor/InPlaceEdit.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"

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

  private:
    static void SetName(SatRecord& sat, const char* name) { StoreName(sat.nameField(), name); }
};

QTEST_MAIN(ListRowsTest)
#include "ListRowsTest.moc"
