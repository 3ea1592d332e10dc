// The filter bar and the first focus on a real X display, in the whole main window: where the
// keys go at start, the bar's Alt+letter keys beside the menus' and the "Find What" prompt of
// the satellite box. The program starts its own Xvfb (XDisplay); without one it reports a skip
// (exit code 77).
#include "AppFixture.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"

#include "XDisplay.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

class FilterBarOnXTest : public QObject, protected AppFixture {
    Q_OBJECT

    CMainFrame* Frame() const { return m_App->Frame(); }
    CSovrekView* View() const { return m_App->View(); }
    QComboBox* Favorite() const {
        const auto combos = Frame()->findChildren<QComboBox*>();
        for (QComboBox* c : combos) {
            if (c != Frame()->SatelliteCombo() && c->findText(QStringLiteral("Movie")) >= 0)
                return c;
        }
        return nullptr;
    }
    QMenu* FileMenu() const { return Frame()->menuBar()->actions().first()->menu(); }

    // As the desktop delivers a key: to the pop-up while one is open, else the active window.
    static void Press(int key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* popup = QApplication::activePopupWidget();
        QWidget* target = popup ? popup : QApplication::activeWindow();
        QVERIFY(target);
        QTest::keyClick(target->windowHandle(), static_cast<Qt::Key>(key), modifiers);
        QTest::qWait(100);
    }

  public:
    explicit FilterBarOnXTest(XDisplay&) {}

  private slots:
    void init() {
        const QString file = m_Tmp.filePath(QStringLiteral("Filter.UDB"));
        QVERIFY(WriteSampleUdb(file.toStdString(), SAMPLE_SMALL));
        QVERIFY(StartApp(file));
        Frame()->setGeometry(20, 20, 980, 700);
        Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Frame()));
    }
    void cleanup() { StopApp(); }

    void atStartTheKeysGoToTheSatelliteList() {
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(View()->List(LIST_SAT)));
        // A letter is no filter: all satellites stay.
        Press(Qt::Key_X);
        QCOMPARE(View()->ShownRecordCount(), 6);
        QCOMPARE(Frame()->SatelliteCombo()->currentText(), QString("Find What"));
    }

    void altFOpensTheFileMenuEveryTimeFromTheList() {
        View()->findChild<QTabBar*>()->setCurrentIndex(LIST_TV);
        View()->List(LIST_TV)->setFocus();
        QTRY_VERIFY(View()->List(LIST_TV)->hasFocus());
        for (int i = 0; i < 3; ++i) {
            Press(Qt::Key_F, Qt::AltModifier);
            QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(FileMenu()));
            Press(Qt::Key_Escape);
            Press(Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QVERIFY(!Favorite()->hasFocus());
        }
        // The bar's own letters do nothing outside it.
        View()->List(LIST_TV)->setFocus();
        QTRY_VERIFY(View()->List(LIST_TV)->hasFocus());
        Press(Qt::Key_S, Qt::AltModifier);
        QVERIFY(View()->List(LIST_TV)->hasFocus());
        QVERIFY(!QApplication::activePopupWidget());
    }

    void altFGoesToFavoriteInsideTheBar() {
        View()->findChild<QTabBar*>()->setCurrentIndex(LIST_TV);
        for (int i = 0; i < 3; ++i) {
            Frame()->SatelliteCombo()->setFocus();
            QTRY_VERIFY(Frame()->SatelliteCombo()->hasFocus());
            Press(Qt::Key_F, Qt::AltModifier);
            QTRY_VERIFY(Favorite()->hasFocus());
            QVERIFY(!QApplication::activePopupWidget());
            Press(Qt::Key_S, Qt::AltModifier);
            QTRY_VERIFY(Frame()->SatelliteCombo()->hasFocus());
        }
    }

    void theFindWhatPromptIsSelectedAndFiltersNothing() {
        QComboBox* box = Frame()->SatelliteCombo();
        QCOMPARE(box->currentText(), QString("Find What"));
        // A click into the box selects the prompt: typing replaces it.
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QTRY_COMPARE(box->lineEdit()->selectedText(), QString("Find What"));
        Press(Qt::Key_H);
        QCOMPARE(box->currentText(), QString("h"));
        QVERIFY(View()->ShownRecordCount() < 6);
        Press(Qt::Key_Backspace);
        QCOMPARE(View()->ShownRecordCount(), 6);
        // Typed after the prompt and taken back: the prompt again, all rows.
        box->lineEdit()->setText(QStringLiteral("Find What"));
        box->lineEdit()->end(false);
        Press(Qt::Key_X);
        QCOMPARE(View()->ShownRecordCount(), 0);
        Press(Qt::Key_Backspace);
        QCOMPARE(box->currentText(), QString("Find What"));
        QCOMPARE(View()->ShownRecordCount(), 6);
    }
};

int main(int argc, char** argv) {
    return RunTestOnX<FilterBarOnXTest>(argc, argv);
}

#include "FilterBarOnXTest.moc"
