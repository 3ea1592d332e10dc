// The drop-down cells on a real X server: there the pop-up takes the keyboard focus from the
// cell's editor the way a desktop does, which the offscreen platform only partly imitates.
// The program starts its own Xvfb (XDisplay); without one it reports a skip (exit code 77).
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "editor/InPlaceList.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"

#include "XDisplay.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtTest>

class DropDownOnXTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CSovrekView> m_View;

  public:
    // RunTestOnX builds the test with the display it started; the test itself needs nothing from
    // it.
    explicit DropDownOnXTest(XDisplay&) {}

  private:
    // The click lands in the middle of the cell and 3 px below the row's top. The result is the
    // drop-down editor that the click opened inside the viewport, or null if no editor opened.
    CInPlaceList* OpenChoices(CListCtrlEx* list, int row, int column) {
        const QPoint p(list->columnViewportPosition(column) + list->columnWidth(column) / 2,
                       list->rowViewportPosition(row) + 3);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
        return list->viewport()->findChild<CInPlaceList*>();
    }

  private slots:
    // The view is its own top-level window here and must be active, so that the pop-up can take
    // the keyboard focus from the editor the way it does on a desktop.
    void init() {
        MakeSampleDatabase(SAMPLE_SMALL);
        m_View = std::make_unique<CSovrekView>();
        m_View->resize(1000, 500);
        m_View->show();
        m_View->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_View.get()));
        m_View->ReloadLists();
    }
    void cleanup() {
        m_View.reset();
        ResetDatabaseState();
    }

    void clickingTheArrowOpensTheChoicesAndAChoiceEndsTheEdit() {
        CListCtrlEx* list = m_View->List(LIST_SAT);
        CInPlaceList* choices = OpenChoices(list, 1, 3); // "LNB Type"
        QVERIFY(choices);
        QTRY_VERIFY(choices->hasFocus());
        // A QPointer turns null if the editor is deleted when the edit ends, so the checks below
        // can tell a deleted editor from one that is merely hidden.
        const QPointer<CInPlaceList> alive(choices);
        QStyleOptionComboBox option;
        option.initFrom(choices);
        // The arrow's rectangle comes from the current style, so the click hits the arrow whatever
        // theme the X server shows.
        const QRect arrow = choices->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                             QStyle::SC_ComboBoxArrow, choices);
        QTest::mouseClick(choices, Qt::LeftButton, {}, arrow.center());
        // The wait gives the pop-up time to take the focus; if that ended the edit, the editor
        // would be gone or hidden by now.
        QTest::qWait(300);
        QVERIFY2(alive && alive->isVisible(), "opening the drop-down ended the edit");
        QAbstractItemView* popup = choices->view();
        QVERIFY(popup->isVisible());
        QCOMPARE(choices->count(), 4);
        // A release sooner than a double click after the opening click is taken as part of it.
        QTest::qWait(QApplication::doubleClickInterval());
        // Row 3 is the fourth and last of the four LNB Type choices.
        const QModelIndex wideband = popup->model()->index(3, 0);
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                          popup->visualRect(wideband).center());
        QTRY_VERIFY(!alive || !alive->isVisible());
        // The choice went to the table as value 3 and to the list as its text, and the list is
        // marked modified.
        QCOMPARE(g_SatTable[1].lnbType(), 3u);
        QCOMPARE(list->TextModel()->Text(1, 3), QString("Wideband"));
        QVERIFY(list->m_bModified);
    }

    void altDownShowsTheMarkedGroupsAndEscapeChangesNothing() {
        CListCtrlEx* list = m_View->List(LIST_TV);
        m_View->findChild<QTabBar*>()->setCurrentIndex(LIST_TV);
        // The mark must show in the choices before any edit, so it is set straight in the table.
        g_ChListHead[ID_CH_TV_SERVICE][0].set(ChFields::favorite, 0x02); // "News"
        CInPlaceList* choices = OpenChoices(list, 0, 11);
        QVERIFY(choices);
        QTRY_VERIFY(choices->hasFocus());
        const QPointer<CInPlaceList> alive(choices);
        // Alt+Down opens the pop-up from the keyboard instead of by a click on the arrow.
        QTest::keyClick(choices, Qt::Key_Down, Qt::AltModifier);
        QTest::qWait(300);
        QVERIFY2(alive && alive->isVisible(), "opening the drop-down ended the edit");
        QVERIFY(choices->view()->isVisible());
        // A marked group is shown with "*  " in front and an unmarked one with three spaces.
        QCOMPARE(choices->itemText(2), QString("*  News"));
        QCOMPARE(choices->itemText(1), QString("   Movie"));
        QCOMPARE(choices->currentIndex(), 9);
        QTest::keyClick(choices->view(), Qt::Key_Escape);
        QTRY_VERIFY(!alive || !alive->isVisible());
        // Escape ends the edit without writing: the favourite keeps 0x02 and the list is not
        // marked modified.
        QCOMPARE(g_ChListHead[ID_CH_TV_SERVICE][0].favorite(), 0x02u);
        QVERIFY(!list->m_bModified);
    }
};

int main(int argc, char** argv) {
    return RunTestOnX<DropDownOnXTest>(argc, argv);
}

#include "DropDownOnXTest.moc"
