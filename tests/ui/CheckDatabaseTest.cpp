// "Check Database" and the check before "Download UDB Data": the findings in the dock, a double
// click asking for the finding's record, and a download with findings that goes on only when
// the user says so.

#include "AppFixture.h"
#include "ScriptedPrompts.h"
#include "SimProcess.h"
#include "TestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "boxui/LinkCommands.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"
#include "db/UdbFile.h"
#include "document/EditHistory.h"
#include "document/SovrekDoc.h"
#include "editor/EditCommands.h"
#include "editor/FindingsDock.h"
#include "editor/InPlaceEdit.h"
#include "editor/ListCtrlEx.h"
#include "editor/ListTextModel.h"
#include "editor/SovrekView.h"

#include <QAction>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QUndoStack>
#include <QtTest>

namespace {

const QString kRepeat = QStringLiteral(
    "TV channel 3 (\"Movie Max\") repeats TV channel 1 (\"News 24\"): the same transponder "
    "(TP ID 1) and service ID (Program No 1).");
const QString kNoName = QStringLiteral("Radio channel 2 has no name.");

} // namespace

class CheckDatabaseTest : public QObject, protected AppFixture {
    Q_OBJECT

    void StartApp(const std::string& port = {}) {
        QVERIFY(LaunchApp(QString(), [&](CSovrekApp& app) {
            if (!port.empty())
                app.SetPortOverride(QString::fromStdString(port));
        }));
        m_App->LinkCommands()->SetTiming(LinkTiming{}.Scaled(5));
        m_App->Frame()->resize(1400, 700);
        QVERIFY(QTest::qWaitForWindowExposed(m_App->Frame()));
    }
    // The small sample, with TV channel 3 repeating TV channel 1's service when `findings`
    // and radio channel 2 without a name; opened as the document.
    void OpenSample(bool findings) {
        MakeSampleDatabase(SAMPLE_SMALL);
        if (findings) {
            g_ChListHead[ID_CH_TV_SERVICE][2].setProgramNo(1);
            StoreName(g_ChListHead[ID_CH_RADIO_SERVICE][1].nameField(), "");
        }
        const QString path = m_Tmp.filePath(findings ? "findings.UDB" : "clean.UDB");
        QVERIFY(StoreUdbFile(path.toStdString()).Ok());
        ResetDatabaseState();
        QVERIFY(m_App->OpenDocumentFile(path));
    }
    CFindingsDock* Dock() { return m_App->Frame()->FindingsDock(); }
    QStringList DockTexts() {
        QStringList texts;
        for (int i = 0; i < Dock()->List()->count(); ++i)
            texts << Dock()->List()->item(i)->text();
        return texts;
    }
    void Trigger(int id) { m_App->Frame()->Action(id)->trigger(); }
    void DoubleClick(int row) {
        QListWidget* list = Dock()->List();
        const QRect rect = list->visualItemRect(list->item(row));
        QVERIFY(!rect.isEmpty());
        // The press that goes before a double click picks the item the double click is on.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

  private slots:
    void init() { PrepareApp(); }
    void cleanup() { StopApp(); }

    void theCommandListsTheFindingsInTheDock() {
        StartApp();
        OpenSample(true);
        QVERIFY(!Dock()->isVisible());
        Trigger(ID_CHECK_DATABASE);
        QVERIFY(Dock()->isVisible());
        QCOMPARE(DockTexts(), QStringList({kRepeat, kNoName}));
        QVERIFY(m_Prompts->boxes.isEmpty());

        // Mended, the next check empties the dock and says so.
        g_ChListHead[ID_CH_TV_SERVICE][2].setProgramNo(3);
        StoreName(g_ChListHead[ID_CH_RADIO_SERVICE][1].nameField(), "Jazz FM");
        Trigger(ID_CHECK_DATABASE);
        QCOMPARE(DockTexts(), QStringList({QStringLiteral("No findings")}));
        QCOMPARE(m_App->Frame()->statusBar()->currentMessage(), QString("No findings"));
    }

    // The findings follow the database: a deletion, a cell edit, an undo, a redo and another
    // file each check again, so a double click leads to the record a finding names now.
    void theDockFollowsEveryChangeAndLeadsToTheRecordsItNames() {
        StartApp();
        OpenSample(true);
        Trigger(ID_CHECK_DATABASE);
        CSovrekView* view = m_App->View();
        QUndoStack* undo = m_App->Document()->History().Stack();
        const std::string movieMax = g_ChListHead[ID_CH_TV_SERVICE][2].name();

        // TV channel 2 deleted: the repeating channel is number 2 now.
        view->findChild<QTabBar*>()->setCurrentIndex(LIST_TV);
        view->SelectRecords(LIST_TV, {1});
        m_App->EditCommands()->Action(CEditCommands::Delete)->trigger();
        QCOMPARE(g_ChCount[ID_CH_TV_SERVICE], 119);
        const QString repeat2 = QStringLiteral(
            "TV channel 2 (\"Movie Max\") repeats TV channel 1 (\"News 24\"): the same "
            "transponder (TP ID 1) and service ID (Program No 1).");
        QCOMPARE(DockTexts(), QStringList({repeat2, kNoName}));
        DoubleClick(0);
        QCOMPARE(view->CurrentRecord(LIST_TV), 1);
        QCOMPARE(view->SelectedRecords(LIST_TV), std::vector<int>{1});
        QCOMPARE(g_ChListHead[ID_CH_TV_SERVICE][1].name(), movieMax);

        // Undone and redone, the findings follow each step.
        undo->undo();
        QCOMPARE(DockTexts(), QStringList({kRepeat, kNoName}));
        DoubleClick(0);
        QCOMPARE(view->CurrentRecord(LIST_TV), 2);
        undo->redo();
        QCOMPARE(DockTexts(), QStringList({repeat2, kNoName}));

        // A cell edit mends a finding: the radio channel gets its name.
        view->findChild<QTabBar*>()->setCurrentIndex(LIST_RADIO);
        CListCtrlEx* radio = view->List(LIST_RADIO);
        const int row = radio->TextModel()->RowOfRecord(1);
        const QRect cell = radio->visualRect(radio->model()->index(row, 1));
        QTest::mouseClick(radio->viewport(), Qt::LeftButton, {}, cell.center());
        auto* edit = radio->viewport()->findChild<CInPlaceEdit*>();
        QVERIFY(edit);
        QTest::keyClicks(edit, QStringLiteral("Jazz FM"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(g_ChListHead[ID_CH_RADIO_SERVICE][1].name(), std::string("Jazz FM"));
        QCOMPARE(DockTexts(), QStringList({repeat2}));

        // Closed, the dock only notes that it is out of date; shown again, it checks again.
        Dock()->close();
        undo->undo();
        QVERIFY(Dock()->IsOutOfDate());
        Dock()->show();
        QVERIFY(!Dock()->IsOutOfDate());
        QCOMPARE(DockTexts(), QStringList({repeat2, kNoName}));

        // Another database: its findings.
        m_Prompts->answers.push_back(Prompts::Answer::No); // do not save the changes
        OpenSample(false);
        QCOMPARE(DockTexts(), QStringList({QStringLiteral("No findings")}));
    }

    void theDockTakesTheRoomItsFindingsNeedAndLeavesTheListsTheRest() {
        StartApp();
        OpenSample(true);
        CSovrekView* view = m_App->View();
        QListWidget* list = Dock()->List();
        Trigger(ID_CHECK_DATABASE);
        // Two findings: both in sight, and the lists keep most of the room.
        QTRY_VERIFY(Dock()->height() <= m_App->Frame()->height() / 3);
        QVERIFY(view->height() > 2 * Dock()->height());
        for (int row = 0; row < list->count(); ++row)
            QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->item(row))));
        const int fewFindings = Dock()->height();

        // Many findings: the dock grows, but stays the smaller part; they scroll.
        for (int i = 3; i < 60; ++i)
            StoreName(g_ChListHead[ID_CH_TV_SERVICE][i].nameField(), "");
        Trigger(ID_CHECK_DATABASE);
        QVERIFY(list->count() > 50);
        QTRY_VERIFY(Dock()->height() > fewFindings);
        QVERIFY(Dock()->height() <= m_App->Frame()->height() / 3);
        QVERIFY(list->verticalScrollBar()->maximum() > 0);
    }

    void aCleanDatabaseSaysNoFindings() {
        StartApp();
        OpenSample(false);
        Trigger(ID_CHECK_DATABASE);
        QCOMPARE(m_App->Frame()->statusBar()->currentMessage(), QString("No findings"));
        QVERIFY(!Dock()->isVisible());
    }

    void aDoubleClickAsksForTheFindingsRecord() {
        StartApp();
        OpenSample(true);
        Trigger(ID_CHECK_DATABASE);
        QSignalSpy spy(Dock(), &CFindingsDock::FindingActivated);
        QListWidget* list = Dock()->List();
        for (int row : {1, 0}) {
            const QRect rect = list->visualItemRect(list->item(row));
            QVERIFY(!rect.isEmpty());
            // The press that goes before a double click picks the item the double click is on.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        }
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy[0], QVariantList({LIST_RADIO, 1}));
        QCOMPARE(spy[1], QVariantList({LIST_TV, 2}));
    }

    void cancelBeforeADownloadSendsNothing() {
        SimProcess box;
        StartApp(box.devicePath());
        OpenSample(true);
        m_Prompts->choices = {1};
        Trigger(ID_DOWNLOAD_UDB);
        QCOMPARE(m_Prompts->boxes.size(), 1);
        const ScriptedPrompts::Box& asked = m_Prompts->boxes[0];
        QCOMPARE(asked.choices, QStringList({"Download anyway", "Cancel"}));
        QCOMPARE(asked.text, "Check Database has 2 findings for this database:\n\n" + kRepeat +
                                 "\n" + kNoName + "\n\nDownload it to the STB all the same?");
        QVERIFY(box.readLog().find("recv") == std::string::npos);
        // The findings wait in the dock.
        QVERIFY(Dock()->isVisible());
        QCOMPARE(DockTexts(), QStringList({kRepeat, kNoName}));
    }

    void downloadAnywayGoesOnAsBefore() {
        SimProcess box;
        StartApp(box.devicePath());
        OpenSample(true);
        m_Prompts->choices = {0};
        m_Prompts->answers = {Prompts::Answer::Ok};
        Trigger(ID_DOWNLOAD_UDB);
        QVERIFY(m_Prompts->boxes.size() >= 3);
        // The described question, then what the write does besides (the backup read first).
        QCOMPARE(m_Prompts->boxes[1].text.section("\n\n", 0, 0),
                 QString("Do you really Download UserDatabase data to the STB?    "));
        QCOMPARE(m_Prompts->boxes.last().text,
                 QString("The UDB Data transfer successfully!\n\nVerified: the box holds what was "
                         "written."));
        QVERIFY(box.readLog().find("recv W") != std::string::npos);
    }

    void aCleanDatabaseGoesStraightToTheDownloadsQuestion() {
        SimProcess box;
        StartApp(box.devicePath());
        OpenSample(false);
        m_Prompts->answers = {Prompts::Answer::Cancel};
        Trigger(ID_DOWNLOAD_UDB);
        QCOMPARE(m_Prompts->boxes.size(), 1);
        QCOMPARE(m_Prompts->boxes[0].text.section("\n\n", 0, 0),
                 QString("Do you really Download UserDatabase data to the STB?    "));
    }

    void theSummaryStopsAfterTwentyFindings() {
        SimProcess box;
        StartApp(box.devicePath());
        MakeSampleDatabase(SAMPLE_SMALL);
        for (int i = 0; i < 25; ++i)
            StoreName(g_ChListHead[ID_CH_TV_SERVICE][i].nameField(), "");
        const QString path = m_Tmp.filePath("nameless.UDB");
        QVERIFY(StoreUdbFile(path.toStdString()).Ok());
        ResetDatabaseState();
        QVERIFY(m_App->OpenDocumentFile(path));
        Trigger(ID_DOWNLOAD_UDB);
        QCOMPARE(m_Prompts->boxes.size(), 1);
        const QStringList lines = m_Prompts->boxes[0].text.split('\n');
        QCOMPARE(lines[0], QString("Check Database has 25 findings for this database:"));
        QCOMPARE(lines[2], QString("TV channel 1 has no name."));
        QCOMPARE(lines[21], QString("TV channel 20 has no name."));
        QCOMPARE(lines[22], QString("and 5 more."));
    }
};

QTEST_MAIN(CheckDatabaseTest)
#include "CheckDatabaseTest.moc"
