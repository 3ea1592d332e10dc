// "Compare With Box" against the simulated box: the box's database is read and compared with
// the open one, which stays as it was in memory and in its lists; records are taken from it
// like from a file; a failed read leaves the dock as it was.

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
#include "db/UdbFile.h"
#include "document/EditHistory.h"
#include "document/SovrekDoc.h"
#include "editor/CompareCommands.h"
#include "editor/CompareDock.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"

#include <QAction>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

// Each test builds two files in init, then starts a simulated box on one and the window on the
// other. The box file differs from the window's file only in the name of TV channel 3, so any
// other difference the dock shows must come from the read or the comparison.
class CompareWithBoxTest : public QObject, protected AppFixture {
    Q_OBJECT

    QString m_Mine;
    // The simulated box serves this file through --udb, while m_Mine is the file the window opens.
    // Both are written into m_Tmp in init and are read again only by the test that follows.
    QString m_BoxFile;

    // The port override is set inside the launch callback, so the link commands use the simulated
    // box's device and never a real serial port.
    void StartApp(const std::string& port) {
        QVERIFY(LaunchApp(QString(), [&port](CSovrekApp& app) {
            app.SetPortOverride(QString::fromStdString(port));
        }));
        m_App->LinkCommands()->SetTiming(LinkTiming{}.Scaled(8));
        QVERIFY(QTest::qWaitForWindowExposed(m_App->Frame()));
        // The document is opened only once the frame is exposed. BuildUdbImage, taken by the
        // callers after this, then records the window's own database and not the box's.
        QVERIFY(m_App->OpenDocumentFile(m_Mine));
        // The dock lists the differences of the current tab, so the TV tab is chosen here because
        // the renamed channel is a TV channel.
        m_App->View()->findChild<QTabBar*>()->setCurrentIndex(LIST_TV);
    }
    CCompareDock* Dock() {
        auto* commands = m_App->CompareCommands();
        return commands ? commands->Dock() : nullptr;
    }

  private slots:
    // The order matters. The box file is stored while channel 3 is renamed, then a fresh sample
    // rebuilds the tables before mine.UDB is written, so mine is the plain sample.
    // ResetDatabaseState comes last, after both files are on disk.
    void init() {
        PrepareApp();
        // The box: the sample with TV channel 3 renamed.
        MakeSampleDatabase(SAMPLE_SMALL);
        // Index 2 is TV channel 3 in the one-based numbers the dock rows use.
        StoreName(g_ChListHead[0][2].nameField(), "Box Name");
        m_BoxFile = m_Tmp.filePath("box.UDB");
        QVERIFY(StoreUdbFile(m_BoxFile.toStdString()).Ok());
        MakeSampleDatabase(SAMPLE_SMALL);
        m_Mine = m_Tmp.filePath("mine.UDB");
        QVERIFY(StoreUdbFile(m_Mine.toStdString()).Ok());
        ResetDatabaseState();
    }
    void cleanup() { StopApp(); }

    void comparesWithTheBoxsDatabaseAndTakesFromIt() {
        SimProcess box({"--udb", m_BoxFile.toStdString()});
        StartApp(box.devicePath());
        const std::vector<uint8_t> mine = BuildUdbImage();
        const std::string name3 = g_ChListHead[0][2].name();
        m_App->Frame()->Action(ID_COMPARE_WITH_BOX)->trigger();
        // The box's log must record this request, so the comparison was made with data fetched
        // from the box and not from the file on disk.
        QVERIFY(box.readLog().find("send V") != std::string::npos);
        QVERIFY(!Dock()->isHidden());
        // The 203 same and 1 changed add up to the 204 records of the small sample: 6 satellites,
        // 48 transponders, 120 TV and 30 radio channels.
        QCOMPARE(Dock()->windowTitle(),
                 QStringLiteral("Compare with the box: 203 same, 1 changed, 0 moved, 0 only in A, "
                                "0 only in B"));
        QCOMPARE(Dock()->Tree()->topLevelItemCount(), 1);
        QCOMPARE(Dock()->Tree()->topLevelItem(0)->text(4),
                 QStringLiteral("Service Name: %1 -> Box Name").arg(QString::fromStdString(name3)));
        // The window holds its own database, in its lists, unchanged.
        QCOMPARE(BuildUdbImage(), mine);
        QCOMPARE(m_App->View()->List(LIST_TV)->model()->rowCount(), 120);
        QVERIFY(!m_App->Document()->IsModified());

        // The box's record taken, as one step.
        QUndoStack* undo = m_App->Document()->History().Stack();
        const int steps = undo->count();
        // A changed channel brings no satellite or transponder along, so no answer is scripted and
        // the take goes through without a confirmation.
        Dock()->Tree()->topLevelItem(0)->setSelected(true);
        Dock()->TakeSelectedButton()->click();
        QCOMPARE(g_ChListHead[0][2].name(), std::string("Box Name"));
        QCOMPARE(undo->count(), steps + 1);
        QCOMPARE(Dock()->Tree()->topLevelItemCount(), 0);
        undo->undo();
        QCOMPARE(BuildUdbImage(), mine);
    }

    void aFailedReadLeavesEverythingAsItWas() {
        // The fault option makes the simulated box spoil its answer, so the read must fail and the
        // window must keep its own database unchanged.
        SimProcess box({"--udb", m_BoxFile.toStdString(), "--fault", "table-crc:2"});
        StartApp(box.devicePath());
        const std::vector<uint8_t> mine = BuildUdbImage();
        m_App->Frame()->Action(ID_COMPARE_WITH_BOX)->trigger();
        QVERIFY(!m_Prompts->boxes.isEmpty()); // the transfer said why
        QVERIFY(Dock()->isHidden());
        QCOMPARE(BuildUdbImage(), mine);
        QCOMPARE(m_App->View()->List(LIST_TV)->model()->rowCount(), 120);
        QVERIFY(!m_App->Document()->IsModified());
    }
};

QTEST_MAIN(CompareWithBoxTest)
#include "CompareWithBoxTest.moc"
