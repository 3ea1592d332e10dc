#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"
#include "editor/InPlaceEdit.h"
#include "editor/InPlaceList.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QtTest>

class ListTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { ResetDatabaseState(); }

    void reloadFillsEveryListWithItsColumns() {
        MakeSampleDatabase(SAMPLE_SMALL);
        CSovrekView view;
        view.ReloadLists();
        QCOMPARE(view.List(LIST_SAT)->TextModel()->rowCount(), 6);
        QCOMPARE(view.List(LIST_TP)->TextModel()->rowCount(), 48);
        QCOMPARE(view.List(LIST_TV)->TextModel()->rowCount(), 120);
        QCOMPARE(view.List(LIST_RADIO)->TextModel()->rowCount(), 30);
        QCOMPARE(view.List(LIST_SAT)->TextModel()->columnCount(), 14);
        QCOMPARE(view.List(LIST_TV)->TextModel()->headerData(15, Qt::Horizontal, Qt::DisplayRole),
                 QVariant("Hide CH"));
        QCOMPARE(view.List(LIST_SAT)->columnWidth(2), 120);
        QCOMPARE(view.List(LIST_SAT)->TextModel()->Text(0, 0), QString("1"));
        QCOMPARE(view.List(LIST_SAT)->TextModel()->Text(0, 1), QString("Astra 1"));
        // The degree sign comes from code page 949 bytes A2 AA.
        QVERIFY(view.List(LIST_SAT)->TextModel()->Text(0, 2).contains(QChar(0x02DA)));
        QCOMPARE(view.CurrentTab(), 0);
    }

    void aTableWithoutRecordsKeepsItsListEmpty() {
        MakeSampleDatabase({2, 4, 0, 3});
        CSovrekView view;
        view.ReloadLists();
        QCOMPARE(view.List(LIST_TV)->TextModel()->rowCount(), 0);
        view.ClearLists();
        QCOMPARE(view.List(LIST_SAT)->TextModel()->rowCount(), 0);
    }

    void cellHitTestGivesBoundariesToTheLeftColumn() {
        MakeSampleDatabase(SAMPLE_SMALL);
        CSovrekView view;
        view.resize(3000, 400);
        view.show();
        view.ReloadLists();
        CListCtrlEx* list = view.List(LIST_SAT);
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const int y = list->rowViewportPosition(1) + 2;
        int column = -1;
        QCOMPARE(list->CellHitTest(QPoint(0, y), &column), 1);
        QCOMPARE(column, 0);
        QCOMPARE(list->CellHitTest(QPoint(30, y), &column), 1); // the boundary of "No"
        QCOMPARE(column, 0);
        QCOMPARE(list->CellHitTest(QPoint(31, y), &column), 1);
        QCOMPARE(column, 1);
        int total = 0;
        for (int c = 0; c < 14; ++c)
            total += list->columnWidth(c);
        QCOMPARE(list->CellHitTest(QPoint(total + 5, y), &column), -1);
        QCOMPARE(list->CellHitTest(QPoint(10, list->viewport()->height() - 2)), -1);
    }

    void editorsNeedAColumnWideEnough() {
        MakeSampleDatabase(SAMPLE_SMALL);
        CSovrekView view;
        view.resize(1200, 400);
        view.show();
        view.ReloadLists();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        CListCtrlEx* list = view.List(LIST_SAT);
        list->setColumnWidth(1, 4);
        QVERIFY(!list->EditCell(0, 1));
        list->setColumnWidth(1, 5);
        QVERIFY(list->EditCell(0, 1));
        list->setFocus(); // ends that editor
        list->setColumnWidth(3, 9);
        QVERIFY(!list->ShowCellChoices(0, 3, {"a", "b"}, 0));
        list->setColumnWidth(3, 10);
        QVERIFY(list->ShowCellChoices(0, 3, {"a", "b"}, 0));
        QVERIFY(!list->EditCell(0, 14)); // no such column
        QVERIFY(!list->EditCell(99, 1)); // no such row
    }

    void aCellOutOfSightScrollsTheListToIt() {
        MakeSampleDatabase(SAMPLE_SMALL);
        CSovrekView view;
        view.resize(400, 300);
        view.show();
        view.ReloadLists();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        CListCtrlEx* list = view.List(LIST_SAT);
        QWidget* editor = list->EditCell(0, 12); // "Moter Position", far to the right
        QVERIFY(editor);
        // Scrolled as far as the list goes; the editor sits on the cell, inside the list.
        QVERIFY(list->horizontalScrollBar()->value() > 0);
        QCOMPARE(editor->geometry().left(), list->columnViewportPosition(12));
        QVERIFY(editor->geometry().left() >= 0);
        QVERIFY(editor->geometry().right() <= list->viewport()->width());
    }

    void headerClicksDoNotSort() {
        MakeSampleDatabase(SAMPLE_SMALL);
        CSovrekView view;
        view.ReloadLists();
        CListCtrlEx* list = view.List(LIST_SAT);
        QVERIFY(!list->isSortingEnabled());
        QVERIFY(!list->horizontalHeader()->sectionsClickable());
    }
};

QTEST_MAIN(ListTest)
#include "ListTest.moc"
