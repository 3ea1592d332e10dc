// The window a technician meets first, on the screens it is laid out for (1024x768, 1366x768,
// 1920x1080) and in English and Korean: the first start shows enough of the list, a dock takes
// its room from the lists, and the information bar shows its values whole.
#include "AppFixture.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"
#include "uibase/Translations.h"

#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

// Each case starts the app anew for every screen and language. The loops call cleanup themselves
// between starts, because QtTest runs it only after the whole test function.
class FirstWindowTest : public QObject, protected AppFixture {
    Q_OBJECT

    CMainFrame* Frame() { return m_App->Frame(); }
    const CListCtrlEx* ListInView() { return m_App->View()->List(m_App->View()->CurrentTab()); }
    int RowsInView() {
        const CListCtrlEx* list = ListInView();
        // Counts only whole rows, because integer division drops a partial one: a 250 px viewport
        // with 24 px rows gives 10.
        return list->viewport()->height() / list->verticalHeader()->defaultSectionSize();
    }
    // A first start (no kept placement) with the sample database, the window placed on `screen`.
    void FirstStart(const QScreen* screen, bool korean) {
        // The translations go in before the app is prepared, so the window is built in that
        // language.
        InstallTranslations(LocaleFromOption(korean ? "ko" : "en"));
        PrepareApp();
        const QString path = m_Tmp.filePath("sample.UDB");
        QVERIFY(WriteSampleUdb(path.toStdString(), SAMPLE_SMALL, 1));
        QVERIFY(LaunchApp(path));
        QVERIFY(QTest::qWaitForWindowExposed(Frame()));
        // The launch alone stands for the primary screen's start. For any other screen, the window
        // is hidden, placed from that screen's full and available geometry, and shown again.
        if (screen != QGuiApplication::primaryScreen()) {
            // The same start on another screen.
            Frame()->hide();
            Frame()->PlaceForFirstStart(screen->geometry(), screen->availableGeometry());
            Frame()->show();
            QVERIFY(QTest::qWaitForWindowExposed(Frame()));
        }
        QTest::qWait(50); // the growth after the first layout
    }
    static QString Name(const QScreen* screen, bool korean) {
        return QStringLiteral("%1x%2 %3")
            .arg(screen->size().width())
            .arg(screen->size().height())
            .arg(korean ? "ko" : "en");
    }

  private slots:
    void cleanup() {
        StopApp();
        InstallTranslations(LocaleFromOption("en"));
    }

    void theFirstStartShowsTenRowsWithinTheScreen() {
        for (const QScreen* screen : QGuiApplication::screens()) {
            for (bool korean : {false, true}) {
                FirstStart(screen, korean);
                const QString where = Name(screen, korean);
                // The frame geometry includes the window decoration, so the whole window must fit
                // the screen's available area.
                QVERIFY2(RowsInView() >= CMainFrame::FIRST_START_ROWS,
                         qPrintable(QStringLiteral("%1: %2 rows").arg(where).arg(RowsInView())));
                QVERIFY2(screen->availableGeometry().contains(Frame()->frameGeometry()),
                         qPrintable(where));
                cleanup();
            }
        }
    }

    // Shows each dock in turn. The window must keep its size, and fewer rows must fit; hiding the
    // dock must give back exactly the rows seen before.
    void aDockTakesItsRoomFromTheLists() {
        FirstStart(QGuiApplication::primaryScreen(), false);
        const QSize size = Frame()->size();
        const int rows = RowsInView();
        const QList<QDockWidget*> docks = Frame()->findChildren<QDockWidget*>();
        QVERIFY(!docks.isEmpty());
        for (QDockWidget* dock : docks) {
            const QString name = dock->windowTitle();
            dock->show();
            QTest::qWait(50);
            QVERIFY2(dock->isVisible() && dock->height() > 0, qPrintable(name));
            QCOMPARE(Frame()->size(), size);
            QVERIFY2(RowsInView() < rows, qPrintable(name));
            dock->hide();
            QTest::qWait(50);
            QCOMPARE(Frame()->size(), size);
            QCOMPARE(RowsInView(), rows);
        }
    }

    void theInformationBarShowsItsValuesWhole() {
        for (const QScreen* screen : QGuiApplication::screens()) {
            for (bool korean : {false, true}) {
                FirstStart(screen, korean);
                // Values of the full widths the box reports, one of them of wide letters.
                SetFixedText(g_StbInfo.identity, "SOVREK-STB-012");
                SetFixedText(g_StbInfo.dataVersion, "UDB-2006-12-21.1");
                Frame()->SetStbInfo(QStringLiteral("HW-A1"), QStringLiteral("MWMWMWMWMWMWM"),
                                    false);
                Frame()->ShowInfoString(CMainFrame::INFO_BOX);
                Frame()->SetFileStbInfo(QStringLiteral("SOVREK-STB-0123"));
                Frame()->ShowInfoString(CMainFrame::INFO_FILE);
                // Both connection states are checked, each at the first start's width and at the
                // full available width of the screen.
                for (bool connected : {false, true}) {
                    Frame()->SetStbInfo(QStringLiteral("HW-A1"), QStringLiteral("MWMWMWMWMWMWM"),
                                        connected);
                    // The first start's width, and the whole screen's.
                    for (int width : {Frame()->width(), screen->availableGeometry().width()}) {
                        Frame()->resize(width, Frame()->height());
                        QTest::qWait(30); // the bar wraps on its resize, then lays out again
                        const auto* bar = Frame()->findChild<QToolBar*>("infobar");
                        for (const QLabel* field : bar->findChildren<QLabel*>()) {
                            // Unframed labels are skipped. Each framed value label must be at
                            // least as wide as its size hint and lie inside the frame.
                            if (field->frameShape() == QFrame::NoFrame)
                                continue; // a field's name
                            QVERIFY2(field->width() >= field->sizeHint().width(),
                                     qPrintable(QStringLiteral("%1 at %2 px: \"%3\" has %4 of "
                                                               "%5 px")
                                                    .arg(Name(screen, korean))
                                                    .arg(width)
                                                    .arg(field->text())
                                                    .arg(field->width())
                                                    .arg(field->sizeHint().width())));
                            const QRect r(field->mapTo(Frame(), QPoint()), field->size());
                            QVERIFY2(Frame()->rect().contains(r), qPrintable(field->text()));
                        }
                    }
                }
                cleanup();
            }
        }
    }
};

int main(int argc, char** argv) {
    // The screens the window is laid out for, side by side, in place of the offscreen default.
    QTemporaryDir config;
    // This runs only on the offscreen platform. It writes three screens side by side, at x 0, 1024
    // and 2390 (1024 + 1366), and points the platform at that file. QApplication is not yet built
    // at this point, which is when the platform reads it. If the file cannot be opened, the
    // default offscreen screen stays.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        QFile f(config.filePath("screens.json"));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(R"({"screens": [)"
                    R"({"name": "a", "x": 0, "y": 0, "width": 1024, "height": 768,)"
                    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},)"
                    R"({"name": "b", "x": 1024, "y": 0, "width": 1366, "height": 768,)"
                    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},)"
                    R"({"name": "c", "x": 2390, "y": 0, "width": 1920, "height": 1080,)"
                    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            f.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + f.fileName().toLocal8Bit());
        }
    }
    // config is declared before app, so the screen file outlives the application.
    QApplication app(argc, argv);
    FirstWindowTest test;
    // A main of its own, instead of QTEST_MAIN, so the environment is set before QApplication
    // exists; the macro records the source path that QtTest uses to find test data.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "FirstWindowTest.moc"
