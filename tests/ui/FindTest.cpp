#include "app/MainFrame.h"
#include "app/WindowPlacement.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "editor/FindBar.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QtTest>

#include <algorithm>

// Ctrl+F, F3 and Shift+F3 over the four lists of a window; the filter bar's record count.
class FindTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CMainFrame> m_Frame;
    CSovrekView* m_View = nullptr;

    CFindBar* Bar() { return m_View->FindBar(); }
    void Show(int list) { m_View->findChild<QTabBar*>()->setCurrentIndex(list); }
    // The record of the selected row of the current tab, -1 for none.
    int SelectedRecord() {
        const CListCtrlEx* list = m_View->List(m_View->CurrentTab());
        const QModelIndexList rows = list->selectionModel()->selectedRows();
        if (rows.size() != 1 || rows[0].row() != list->currentIndex().row())
            return -1;
        return list->RecordOfRow(rows[0].row());
    }
    bool SelectedRowInSight() {
        const CListCtrlEx* list = m_View->List(m_View->CurrentTab());
        return list->viewport()->rect().contains(list->visualRect(list->currentIndex()));
    }
    void Type(const QString& text) {
        Bar()->TextField()->selectAll();
        QTest::keyClicks(Bar()->TextField(), text);
    }
    void ChooseScope(FindScope scope) {
        QComboBox* choice = Bar()->ScopeChoice();
        const int entry = choice->findData(int(scope));
        choice->setCurrentIndex(entry);
        emit choice->activated(entry);
    }

  private slots:
    void init() {
        MakeSampleDatabase(SAMPLE_SMALL);
        m_Frame = std::make_unique<CMainFrame>();
        m_View = new CSovrekView(m_Frame.get());
        m_Frame->setCentralWidget(m_View);
        m_Frame->SetView(m_View);
        connect(m_View, &CSovrekView::TabChanged, m_Frame.get(), &CMainFrame::FillFilterCombos);
        m_Frame->resize(1200, 500);
        m_Frame->show();
        m_Frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_Frame.get()));
        m_View->ReloadLists();
        m_Frame->FillFilterCombos(0);
    }
    void cleanup() {
        m_Frame.reset();
        ResetDatabaseState();
    }

    void typingSelectsTheMatchOnItsTabAndF3GoesOn() {
        CListCtrlEx* sats = m_View->List(LIST_SAT);
        sats->setFocus();
        QVERIFY(Bar()->isHidden());
        QTest::keyClick(sats, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(Bar()->isVisible());
        QVERIFY(Bar()->TextField()->hasFocus());
        // Radio channels 1, 6, 11, ... are "Jazz FM" ones; the TV list has none.
        Type("JAZZ");
        QCOMPARE(m_View->CurrentTab(), LIST_RADIO);
        QCOMPARE(SelectedRecord(), 1);
        QVERIFY(SelectedRowInSight());
        QVERIFY(Bar()->TextField()->hasFocus());
        QCOMPARE(Bar()->Status(), QString());
        // Typing on keeps a match that still fits.
        QTest::keyClicks(Bar()->TextField(), " FM");
        QCOMPARE(SelectedRecord(), 1);

        QTest::keyClick(Bar()->TextField(), Qt::Key_F3);
        QCOMPARE(SelectedRecord(), 6);
        QTest::keyClick(Bar()->TextField(), Qt::Key_Return);
        QCOMPARE(SelectedRecord(), 11);
        QTest::keyClick(Bar()->TextField(), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(SelectedRecord(), 6);
        // F3 from the list too.
        m_View->List(LIST_RADIO)->setFocus();
        QTest::keyClick(m_View->List(LIST_RADIO), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(SelectedRecord(), 1);
        // Back from the first match: around to the last one, the TV list passed.
        QTest::keyClick(m_View->List(LIST_RADIO), Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(SelectedRecord(), 26);
        QCOMPARE(Bar()->Status(), QString("Continued from the bottom"));
        QVERIFY(SelectedRowInSight());
    }

    void aServiceIdFindsItsChannelInTheOrderShown() {
        Show(LIST_TV);
        CListCtrlEx* tv = m_View->List(LIST_TV);
        tv->SortByColumn(1, Qt::DescendingOrder);
        tv->setCurrentIndex(tv->model()->index(0, 3));
        m_View->FindAction()->trigger();
        // Channel 77 (record 76) has service ID 77; its name holds other digits.
        Type("77");
        QCOMPARE(m_View->CurrentTab(), LIST_TV);
        QCOMPARE(SelectedRecord(), 76);
        QCOMPARE(tv->currentIndex().row(), tv->RowOfRecord(76));
        QCOMPARE(tv->currentIndex().column(), 3);
        QVERIFY(SelectedRowInSight());
        // Sorted by name going down, "Weather" rows come first: the next one down the rows.
        Type("weather");
        const int first = SelectedRecord();
        QCOMPARE(tv->currentIndex().row(), 0);
        m_View->FindNextAction()->trigger();
        QVERIFY(tv->currentIndex().row() > 0);
        QVERIFY(SelectedRecord() != first);
        QVERIFY(
            QString::fromStdString(g_ChListHead[0][SelectedRecord()].name()).startsWith("Weather"));
    }

    void theCurrentTabScopeAndNoMatch() {
        m_View->FindAction()->trigger();
        ChooseScope(FindScope::CurrentList);
        Type("bird");
        QCOMPARE(m_View->CurrentTab(), LIST_SAT);
        QCOMPARE(SelectedRecord(), 1);
        // A channel name is not looked for on the satellite tab.
        Type("news");
        QCOMPARE(Bar()->Status(), QString("No match"));
        QCOMPARE(m_View->CurrentTab(), LIST_SAT);
        QCOMPARE(SelectedRecord(), 1);
        // Across TV and radio it is found.
        ChooseScope(FindScope::TvAndRadio);
        QCOMPARE(m_View->CurrentTab(), LIST_TV);
        QCOMPARE(SelectedRecord(), 0);
        QCOMPARE(Bar()->Status(), QString());
        // A channel the filter leaves out is not shown, so not found.
        Show(LIST_RADIO);
        m_View->FillRadioList(NO_SATELLITE, ALL_FAVORITES);
        ChooseScope(FindScope::CurrentList);
        Type("jazz");
        QCOMPARE(Bar()->Status(), QString("No match"));
    }

    void escapeClosesTheBar() {
        m_View->FindAction()->trigger();
        QVERIFY(Bar()->isVisible());
        QTest::keyClick(Bar()->TextField(), Qt::Key_Escape);
        QVERIFY(Bar()->isHidden());
        QVERIFY(m_View->List(LIST_SAT)->hasFocus());
        // F3 opens it again, with the text kept.
        Bar()->TextField()->setText("Hot");
        QTest::keyClick(m_View->List(LIST_SAT), Qt::Key_F3);
        QVERIFY(Bar()->isVisible());
        QCOMPARE(Bar()->Text(), QString("Hot"));
    }

    void theFilterBarCountsTheRecordsShown() {
        QLabel* count = m_Frame->RecordCountLabel();
        QCOMPARE(count->text(), QString("6 of 6"));
        m_Frame->SatelliteCombo()->setEditText("hot");
        QCOMPARE(count->text(), QString("1 of 6"));
        Show(LIST_TV);
        QCOMPARE(count->text(), QString("120 of 120"));
        QComboBox* sat = m_Frame->SatelliteCombo();
        sat->setCurrentIndex(2);
        emit sat->activated(2);
        const int satellite = sat->itemText(2).left(3).trimmed().toInt() - 1;
        const int shown = int(FillTvList(satellite, ALL_FAVORITES).size());
        QVERIFY(shown > 0 && shown < 120);
        QCOMPARE(count->text(), QStringLiteral("%1 of 120").arg(shown));
        Show(LIST_RADIO);
        QCOMPARE(count->text(), QString("30 of 30"));
        Show(LIST_TV);
        QCOMPARE(count->text(), QStringLiteral("%1 of 120").arg(shown));
        m_View->ClearLists();
        QCOMPARE(count->text(), QString("0 of 6"));
    }

    void theFindBarAndTheCountFitTheFirstStartWidth() {
        // The narrowest window: the first start on a screen of 1024 x 768, grown to the
        // window's minimum width (the information bar's values whole).
        const int width =
            std::max(MainWindowPlacement(1024, 768).width(), m_Frame->minimumSizeHint().width());
        m_Frame->resize(width, 500);
        QTRY_COMPARE(m_Frame->width(), width);
        Show(LIST_TV);
        m_View->FindAction()->trigger();
        QVERIFY(Bar()->isVisible());
        auto* filterBar = m_Frame->findChild<QToolBar*>("filterbar");
        QVERIFY(filterBar);
        for (const QString& count : {QString("6 of 6"), QString("4000 of 4000")}) {
            for (const QString& status :
                 {QString(), QString("No match"), QString("Continued from the bottom")}) {
                const QString where = count + " / " + status;
                m_Frame->RecordCountLabel()->setText(count);
                Bar()->SetStatus(status);
                QTest::qWait(20); // the bars wrap on their resize, then lay out again
                // Neither widens the window.
                QVERIFY2(m_Frame->minimumSizeHint().width() <= width, qPrintable(where));
                QCOMPARE(m_Frame->width(), width);
                // The filter bar's labels and combos meet nowhere; the count shows whole.
                QList<QWidget*> widgets;
                for (QLabel* l : filterBar->findChildren<QLabel*>())
                    widgets << l;
                for (QComboBox* c : filterBar->findChildren<QComboBox*>())
                    widgets << c;
                for (QWidget* a : widgets) {
                    const QRect ra(a->mapTo(m_Frame.get(), QPoint()), a->size());
                    QVERIFY2(ra.right() < width, qPrintable(where));
                    for (QWidget* b : widgets) {
                        const QRect rb(b->mapTo(m_Frame.get(), QPoint()), b->size());
                        QVERIFY2(a == b || !ra.intersects(rb), qPrintable(where));
                    }
                }
                QLabel* label = m_Frame->RecordCountLabel();
                QVERIFY2(label->contentsRect().width() >=
                             label->fontMetrics().horizontalAdvance(count),
                         qPrintable(where));
            }
        }
        // What a search answers takes no more room either.
        Bar()->TextField()->setText("no such name");
        QCOMPARE(Bar()->Status(), QString("No match"));
        QTest::qWait(20);
        QCOMPARE(m_Frame->width(), width);
    }
};

QTEST_MAIN(FindTest)
#include "FindTest.moc"
