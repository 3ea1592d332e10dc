// The keys of an open in-place editor on a real X display, in the whole main window with every
// command's shortcut: while an edit box or a drop-down (closed or with its list of choices
// open) is open, no shortcut and no key of the list under it acts; with no editor open the same
// keys do. Also what a refused number and an over-long name do there. The program starts its
// own Xvfb (XDisplay); without one it reports a skip (exit code 77).
#include "AppFixture.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"
#include "editor/FindBar.h"
#include "editor/InPlaceEdit.h"
#include "editor/InPlaceList.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"

#include "XDisplay.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

enum class Editor { None, EditBox, DropDown, DropDownOpen };

struct Cell {
    int tab, row, column;
};

// The cell each kind of editor is opened on, per list: the name (an edit box) and a column of
// choices (LNB Type, Favorite).
Cell CellFor(int tab, Editor editor) {
    const bool box = editor == Editor::EditBox;
    if (tab == LIST_SAT)
        return {tab, 1, box ? 1 : 3};
    return {tab, 1, box ? 1 : 11};
}

} // namespace

Q_DECLARE_METATYPE(Editor)

class EditorKeysOnXTest : public QObject, protected AppFixture {
    Q_OBJECT

    QStringList m_Acted;   // the commands a key ran, by their texts
    QStringList m_Dialogs; // dialogs a key opened (closed again at once)
    QTimer m_DialogCloser;

    CMainFrame* Frame() const { return m_App->Frame(); }
    CSovrekView* View() const { return m_App->View(); }

    // Everything a key could have done besides reaching the editor.
    struct State {
        int tab, row, records, boxes, files;
        bool findShown;
        bool operator==(const State&) const = default;
    };
    State Now() const {
        CListCtrlEx* list = View()->List(View()->CurrentTab());
        return {View()->CurrentTab(),
                list->currentIndex().row(),
                g_SatCount + g_TpCount + g_ChCount[ID_CH_TV_SERVICE] +
                    g_ChCount[ID_CH_RADIO_SERVICE],
                static_cast<int>(m_Prompts->boxes.size()),
                static_cast<int>(m_Prompts->fileDialogs.size()),
                View()->findChild<CFindBar*>()->isVisible()};
    }
    static QString Describe(const State& s) {
        return QStringLiteral("tab %1, row %2, %3 records, %4 boxes, %5 file dialogs, find %6")
            .arg(s.tab)
            .arg(s.row)
            .arg(s.records)
            .arg(s.boxes)
            .arg(s.files)
            .arg(s.findShown);
    }

    // The window a key goes to as the desktop delivers it: the pop-up while one is open.
    static QWindow* KeyWindow() {
        QWidget* popup = QApplication::activePopupWidget();
        QWidget* target = popup ? popup : QApplication::activeWindow();
        return target ? target->windowHandle() : nullptr;
    }
    static void Press(int key, Qt::KeyboardModifiers modifiers) {
        QWindow* window = KeyWindow();
        QVERIFY(window);
        QTest::keyClick(window, static_cast<Qt::Key>(key), modifiers);
        QTest::qWait(100);
    }

    void ShowTab(int tab) {
        View()->findChild<QTabBar*>()->setCurrentIndex(tab);
        CListCtrlEx* list = View()->List(tab);
        list->setFocus();
        list->setCurrentIndex(list->TextModel()->index(1, 1));
        QTRY_VERIFY(list->hasFocus());
    }

    // Opens `editor` by a click on its cell (and Alt+Down for the open list of choices).
    QWidget* Open(Editor editor, int tab) {
        const Cell cell = CellFor(tab, editor);
        CListCtrlEx* list = View()->List(tab);
        const QPoint p(list->columnViewportPosition(cell.column) +
                           list->columnWidth(cell.column) / 2,
                       list->rowViewportPosition(cell.row) + 3);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
        QWidget* opened = editor == Editor::EditBox
                              ? static_cast<QWidget*>(list->viewport()->findChild<CInPlaceEdit*>())
                              : list->viewport()->findChild<CInPlaceList*>();
        if (!opened || !QTest::qWaitFor([opened] { return opened->hasFocus(); }))
            return nullptr;
        if (editor == Editor::DropDownOpen) {
            auto* choices = static_cast<CInPlaceList*>(opened);
            Press(Qt::Key_Down, Qt::AltModifier);
            if (!QTest::qWaitFor([choices] { return choices->view()->isVisible(); }))
                return nullptr;
        }
        return opened;
    }

  public:
    explicit EditorKeysOnXTest(XDisplay&) {}

  private slots:
    void initTestCase() {
        // A key that slipped through to a command with a dialog of its own would wait in it.
        connect(&m_DialogCloser, &QTimer::timeout, this, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                m_Dialogs << modal->windowTitle();
                modal->close();
            }
        });
        m_DialogCloser.start(100);
    }

    void init() {
        const QString file = m_Tmp.filePath(QStringLiteral("Keys.UDB"));
        QVERIFY(WriteSampleUdb(file.toStdString(), SAMPLE_SMALL));
        QVERIFY(StartApp(file));
        Frame()->setGeometry(20, 20, 980, 700);
        Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Frame()));
        m_Acted.clear();
        m_Dialogs.clear();
        for (QAction* action : Frame()->findChildren<QAction*>()) {
            connect(action, &QAction::triggered, this,
                    [this, action] { m_Acted << action->text().remove('&'); });
        }
    }
    void cleanup() { StopApp(); }

    void keysGoToTheOpenEditorOnly_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("tab");
        QTest::addColumn<Editor>("editor");
        const struct {
            const char* name;
            int key;
            Qt::KeyboardModifiers modifiers;
            int tab;
        } keys[] = {
            {"Delete", Qt::Key_Delete, {}, LIST_TV},
            {"Ctrl+D", Qt::Key_D, Qt::ControlModifier, LIST_TV},
            {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier, LIST_TV},
            {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier, LIST_TV},
            {"Ctrl+M", Qt::Key_M, Qt::ControlModifier, LIST_TV},
            {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, LIST_TV},
            {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, LIST_TV},
            {"Ctrl+F", Qt::Key_F, Qt::ControlModifier, LIST_TV},
            {"F3", Qt::Key_F3, {}, LIST_TV},
            {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, LIST_TV},
            {"Up", Qt::Key_Up, {}, LIST_TV},
            {"Down", Qt::Key_Down, {}, LIST_TV},
            {"Insert", Qt::Key_Insert, {}, LIST_SAT},
            {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, LIST_SAT},
            {"Delete on a satellite", Qt::Key_Delete, {}, LIST_SAT},
        };
        const struct {
            const char* name;
            Editor editor;
        } editors[] = {{"no editor", Editor::None},
                       {"edit box", Editor::EditBox},
                       {"drop-down", Editor::DropDown},
                       {"open drop-down", Editor::DropDownOpen}};
        for (const auto& k : keys) {
            for (const auto& e : editors) {
                QTest::addRow("%s, %s", k.name, e.name)
                    << k.key << k.modifiers << k.tab << e.editor;
            }
        }
    }
    void keysGoToTheOpenEditorOnly() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, tab);
        QFETCH(Editor, editor);
        ShowTab(tab);
        QPointer<QWidget> open;
        if (editor != Editor::None) {
            open = Open(editor, tab);
            QVERIFY(open);
        }
        const State before = Now();
        m_Acted.clear();
        Press(key, modifiers);
        const State after = Now();
        if (editor == Editor::None) {
            // The key does what it is there for.
            QVERIFY2(!m_Acted.isEmpty() || !m_Dialogs.isEmpty() || !(after == before),
                     "the key did nothing without an editor");
            return;
        }
        QVERIFY2(m_Acted.isEmpty(), qPrintable(QStringLiteral("ran: ") + m_Acted.join(", ")));
        QVERIFY2(m_Dialogs.isEmpty(),
                 qPrintable(QStringLiteral("opened: ") + m_Dialogs.join(", ")));
        QVERIFY2(after == before, qPrintable(Describe(before) + " -> " + Describe(after)));
        QVERIFY2(open && open->isVisible(), "the editor ended");
        if (editor == Editor::DropDownOpen)
            QVERIFY(static_cast<CInPlaceList*>(open.data())->view()->isVisible());
        // The editor still ends as before.
        Press(Qt::Key_Escape, {});
        if (editor == Editor::DropDownOpen)
            Press(Qt::Key_Escape, {});
        QTRY_VERIFY(!open || !open->isVisible());
    }

    void altWithALetterOpensItsMenuAndEndsTheEdit() {
        ShowTab(LIST_TV);
        auto* edit = qobject_cast<CInPlaceEdit*>(Open(Editor::EditBox, LIST_TV));
        QVERIFY(edit);
        const QPointer<CInPlaceEdit> alive(edit);
        edit->selectAll();
        QTest::keyClicks(edit, "Keys 1");
        Press(Qt::Key_E, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget());
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QCOMPARE(menu, Frame()->EditMenu());
        // The menu took the focus: the edit ended and stored its text.
        QTRY_VERIFY(!alive || !alive->isVisible());
        QCOMPARE(View()->List(LIST_TV)->TextModel()->Text(1, 1), QString("Keys 1"));
        Press(Qt::Key_Escape, {});
        QTRY_VERIFY(!QApplication::activePopupWidget());

        // The same for a drop-down: the choice shown is stored before a command can run.
        ShowTab(LIST_SAT);
        auto* choices = qobject_cast<CInPlaceList*>(Open(Editor::DropDown, LIST_SAT));
        QVERIFY(choices);
        const QPointer<CInPlaceList> open(choices);
        const int next = (choices->currentIndex() + 1) % choices->count();
        Press(Qt::Key_Down, {});
        QCOMPARE(choices->currentIndex(), next);
        Press(Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget*>(Frame()->EditMenu()));
        QTRY_VERIFY(!open || !open->isVisible());
        QCOMPARE(g_SatTable[1].lnbType(), static_cast<unsigned>(next));
        Press(Qt::Key_Escape, {});
    }

    void returnAndEscapeStillEndTheOpenList() {
        ShowTab(LIST_SAT);
        const unsigned before = g_SatTable[1].lnbType();
        auto* choices = qobject_cast<CInPlaceList*>(Open(Editor::DropDownOpen, LIST_SAT));
        QVERIFY(choices);
        QPointer<CInPlaceList> open(choices);
        Press(Qt::Key_Down, {});
        Press(Qt::Key_Escape, {});
        QTRY_VERIFY(!open || !open->isVisible());
        QCOMPARE(g_SatTable[1].lnbType(), before);
        const unsigned next = (before + 1) % 4;
        choices = qobject_cast<CInPlaceList*>(Open(Editor::DropDownOpen, LIST_SAT));
        QVERIFY(choices);
        open = choices;
        Press(Qt::Key_Down, {});
        Press(Qt::Key_Return, {});
        QTRY_VERIFY(!open || !open->isVisible());
        QCOMPARE(g_SatTable[1].lnbType(), next);
    }

    void aFocusChangeAfterARefusedNumberStoresNothing() {
        ShowTab(LIST_TP);
        CListCtrlEx* list = View()->List(LIST_TP);
        const QString before = list->TextModel()->Text(0, 2);
        const QPoint cell(list->columnViewportPosition(2) + 5, list->rowViewportPosition(0) + 3);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
        auto* edit = list->viewport()->findChild<CInPlaceEdit*>();
        QVERIFY(edit);
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, "30000");
        Press(Qt::Key_Return, {});
        QCOMPARE(m_Prompts->boxes.size(), 1); // the warning
        // The box comes back with the typed number.
        CInPlaceEdit* again = nullptr;
        QTRY_VERIFY((again = list->viewport()->findChild<CInPlaceEdit*>()) && again->isVisible() &&
                    again->hasFocus());
        QCOMPARE(again->text(), QString("30000"));
        const QPointer<CInPlaceEdit> alive(again);
        // A click on another row: no second warning, no box again, nothing stored.
        const QPoint other(list->columnViewportPosition(0) + 5, list->rowViewportPosition(3) + 3);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, other);
        QTest::qWait(300);
        QCOMPARE(m_Prompts->boxes.size(), 1);
        QVERIFY(!alive || !alive->isVisible());
        QVERIFY(!list->viewport()->findChild<CInPlaceEdit*>() ||
                !list->viewport()->findChild<CInPlaceEdit*>()->isVisible());
        QCOMPARE(list->TextModel()->Text(0, 2), before);
        // Return on a refused number still asks again.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
        QTRY_VERIFY((edit = list->viewport()->findChild<CInPlaceEdit*>()) && edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, "30000");
        Press(Qt::Key_Return, {});
        QCOMPARE(m_Prompts->boxes.size(), 2);
        QTRY_VERIFY((again = list->viewport()->findChild<CInPlaceEdit*>()) && again->hasFocus());
        Press(Qt::Key_Return, {});
        QCOMPARE(m_Prompts->boxes.size(), 3);
        QTRY_VERIFY((again = list->viewport()->findChild<CInPlaceEdit*>()) && again->hasFocus());
        Press(Qt::Key_Escape, {});
        QCOMPARE(list->TextModel()->Text(0, 2), before);
    }

    void aNameLongerThanItsBytesIsSaidInTheStatusBar() {
        ShowTab(LIST_SAT);
        auto* edit = qobject_cast<CInPlaceEdit*>(Open(Editor::EditBox, LIST_SAT));
        QVERIFY(edit);
        edit->selectAll();
        // Ten letters, then a Korean letter (2 bytes in code page 949) that does not fit.
        QTest::keyClicks(edit, "ABCDEFGHIJ");
        QCOMPARE(Frame()->statusBar()->currentMessage(), QString());
        QKeyEvent korean(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("\xed\x95\x9c"));
        QApplication::sendEvent(edit, &korean);
        QCOMPARE(edit->text(), QString("ABCDEFGHIJ"));
        QCOMPARE(Frame()->statusBar()->currentMessage(),
                 QString("Names hold 11 bytes (a Korean letter takes 2): the box keeps "
                         "\"ABCDEFGHIJ\"."));
        Press(Qt::Key_Return, {});
        QCOMPARE(QString::fromStdString(g_SatTable[1].name()), QString("ABCDEFGHIJ"));
    }
};

int main(int argc, char** argv) {
    return RunTestOnX<EditorKeysOnXTest>(argc, argv);
}

#include "EditorKeysOnXTest.moc"
