// The drop-down cells on a real X server: there the pop-up takes the keyboard focus from the
// cell's editor the way a desktop does, which the offscreen platform only partly imitates.
// The program starts its own Xvfb; without one it reports a skip (exit code 77).
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "editor/InPlaceList.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"

#include <QAbstractItemView>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts Xvfb on a display number it picks itself; the number, or an empty text.
std::string StartXvfb(pid_t* server) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
               "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return {};
    }
    std::string display;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        display += c;
    close(fds[0]);
    if (display.empty()) {
        waitpid(pid, nullptr, 0);
        return {};
    }
    *server = pid;
    return ":" + display;
}

} // namespace

class DropDownOnXTest : public QObject {
    Q_OBJECT

    std::unique_ptr<CSovrekView> m_View;

    CInPlaceList* OpenChoices(CListCtrlEx* list, int row, int column) {
        const QPoint p(list->columnViewportPosition(column) + list->columnWidth(column) / 2,
                       list->rowViewportPosition(row) + 3);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
        return list->viewport()->findChild<CInPlaceList*>();
    }

  private slots:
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
        const QPointer<CInPlaceList> alive(choices);
        QStyleOptionComboBox option;
        option.initFrom(choices);
        const QRect arrow = choices->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                             QStyle::SC_ComboBoxArrow, choices);
        QTest::mouseClick(choices, Qt::LeftButton, {}, arrow.center());
        QTest::qWait(300);
        QVERIFY2(alive && alive->isVisible(), "opening the drop-down ended the edit");
        QAbstractItemView* popup = choices->view();
        QVERIFY(popup->isVisible());
        QCOMPARE(choices->count(), 4);
        // A release sooner than a double click after the opening click is taken as part of it.
        QTest::qWait(QApplication::doubleClickInterval());
        const QModelIndex wideband = popup->model()->index(3, 0);
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                          popup->visualRect(wideband).center());
        QTRY_VERIFY(!alive || !alive->isVisible());
        QCOMPARE(g_SatTable[1].lnbType(), 3u);
        QCOMPARE(list->TextModel()->Text(1, 3), QString("Wideband"));
        QVERIFY(list->m_bModified);
    }

    void altDownShowsTheMarkedGroupsAndEscapeChangesNothing() {
        CListCtrlEx* list = m_View->List(LIST_TV);
        m_View->findChild<QTabBar*>()->setCurrentIndex(LIST_TV);
        g_ChListHead[ID_CH_TV_SERVICE][0].set(ChFields::favorite, 0x02); // "News"
        CInPlaceList* choices = OpenChoices(list, 0, 11);
        QVERIFY(choices);
        QTRY_VERIFY(choices->hasFocus());
        const QPointer<CInPlaceList> alive(choices);
        QTest::keyClick(choices, Qt::Key_Down, Qt::AltModifier);
        QTest::qWait(300);
        QVERIFY2(alive && alive->isVisible(), "opening the drop-down ended the edit");
        QVERIFY(choices->view()->isVisible());
        QCOMPARE(choices->itemText(2), QString("*  News"));
        QCOMPARE(choices->itemText(1), QString("   Movie"));
        QCOMPARE(choices->currentIndex(), 9);
        QTest::keyClick(choices->view(), Qt::Key_Escape);
        QTRY_VERIFY(!alive || !alive->isVisible());
        QCOMPARE(g_ChListHead[ID_CH_TV_SERVICE][0].favorite(), 0x02u);
        QVERIFY(!list->m_bModified);
    }
};

int main(int argc, char** argv) {
    pid_t server = -1;
    const std::string display = StartXvfb(&server);
    if (display.empty()) {
        std::fprintf(stderr, "SKIP: Xvfb could not be started (scripts/install-deps.sh installs "
                             "it)\n");
        return 77;
    }
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    int result = 0;
    {
        QApplication app(argc, argv);
        DropDownOnXTest test;
        result = QTest::qExec(&test, argc, argv);
    }
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    return result;
}

#include "DropDownOnXTest.moc"
