// The look of the selection and of the current cell on a real X display with a window manager,
// where the keyboard focus comes and goes as on a desktop: what the screen shows, read back
// from the screen.
#include "AppFixture.h"
#include "ListCells.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "XDisplay.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "editor/CellColours.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"

#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

class SelectionOnXTest : public QObject, protected AppFixture {
    Q_OBJECT

    XDisplay& m_Display;

    // The colour the screen shows at a point of the list's viewport.
    static QColor OnScreen(CListCtrlEx* list, const QPoint& point) {
        QCoreApplication::processEvents();
        const QPoint global = list->viewport()->mapToGlobal(point);
        const QImage shot =
            QGuiApplication::primaryScreen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage();
        return shot.pixelColor(0, 0);
    }
    static QPoint LeftEdge(CListCtrlEx* list, int row, int column) {
        const QRect cell = list->visualRect(list->model()->index(row, column));
        return QPoint(cell.left() + 1, cell.center().y());
    }

  public:
    explicit SelectionOnXTest(XDisplay& display) : m_Display(display) {}

  private slots:
    void init() {
        QVERIFY(StartApp(QString()));
        const QString path = m_Tmp.filePath("sample.UDB");
        QVERIFY(WriteSampleUdb(path.toStdString(), SAMPLE_SMALL));
        QVERIFY(m_App->OpenDocumentFile(path));
        m_App->Frame()->setGeometry(20, 40, 980, 600);
        m_App->Frame()->show();
        m_App->Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_App->Frame()));
    }
    void cleanup() { StopApp(); }

    void theSelectionAndTheCurrentCellShowOnTheScreen() {
        CSovrekView* view = m_App->View();
        view->findChild<QTabBar*>()->setCurrentIndex(LIST_TV);
        CListCtrlEx* tv = view->List(LIST_TV);
        tv->setFocus();
        QTRY_VERIFY(tv->hasFocus());
        tv->selectAll();
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, CellCentre(tv, 2, 3));
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, Qt::ShiftModifier, CellCentre(tv, 5, 3));
        QCOMPARE(tv->SelectedRecords(), (std::vector<int>{2, 3, 4, 5}));
        const QColor red = CellColours::SelectionEdge(tv->palette());
        QTRY_COMPARE(OnScreen(tv, QPoint(1, CellCentre(tv, 3, 0).y())), red);
        QVERIFY(OnScreen(tv, QPoint(1, CellCentre(tv, 1, 0).y())) != red);
        // Tab moves the current cell (the Shift click's) on; its frame goes with it.
        QCOMPARE(tv->currentIndex(), tv->model()->index(5, 3));
        QTest::keyClick(tv, Qt::Key_Tab);
        QCOMPARE(tv->currentIndex(), tv->model()->index(5, 4));
        const QColor edge = CellColours::CurrentCellEdge(tv->palette());
        QTRY_COMPARE(OnScreen(tv, LeftEdge(tv, 5, 4)), edge);
        QVERIFY(OnScreen(tv, LeftEdge(tv, 5, 3)) != edge);
        m_Display.Screenshot("current-cell");
        // The focus elsewhere in the window: the frame goes, the selection stays.
        view->findChild<QTabBar*>()->setFocus();
        QTRY_VERIFY(!tv->hasFocus());
        QTRY_VERIFY(OnScreen(tv, LeftEdge(tv, 5, 4)) != edge);
        QCOMPARE(OnScreen(tv, QPoint(1, CellCentre(tv, 3, 0).y())), red);
        m_Display.Screenshot("focus-elsewhere");
    }
};

int main(int argc, char** argv) {
    XDisplay::Options options;
    options.windowManager = true;
    return RunTestOnX<SelectionOnXTest>(argc, argv, options);
}
#include "SelectionOnXTest.moc"
