// "Compare With..." in the User Database menu: another file's differences per tab in the
// compare dock, coloured by kind, with "Differences only"; a double click shows A's record; a
// bad file is refused with the load's sentence; the open database is not touched unless
// records are taken from the other file: the selected ones or all only in B of a tab, with a
// confirmation naming what comes along, as one undo step, refused whole when the table is full.

#include "editor/CompareCommands.h"
#include "AppFixture.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "db/Database.h"
#include "db/DatabaseDelta.h"
#include "db/FavoriteGroups.h"
#include "db/FieldRules.h"
#include "db/RecordOps.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"
#include "document/EditHistory.h"
#include "document/SovrekDoc.h"
#include "editor/CompareDock.h"
#include "editor/EditCommands.h"
#include "editor/InPlaceEdit.h"
#include "editor/ListCtrlEx.h"
#include "editor/ListTextModel.h"
#include "editor/SovrekView.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

class CompareCommandsTest : public QObject, protected AppFixture {
    Q_OBJECT

    // The open database: the small sample. other.UDB: TV channel 2 renamed, channel 5's
    // video PID changed, channel 8 deleted. more.UDB: channel 5's video PID changed, and two
    // TV channels "New TV 0" and "New TV 1" at the end on a transponder of a satellite "New
    // Sat" the sample lacks.
    void StartWithSample() {
        MakeSampleDatabase(SAMPLE_SMALL);
        g_ChListHead[0][4].setVideoPid(4321);
        SatRecord sat = g_SatTable[0];
        StoreName(sat.nameField(), "New Sat");
        sat.set(SatFields::position, 1234);
        QVERIFY(AddSatellite(sat).ok);
        TpRecord tp = g_TpTable[0];
        tp.setFreq(11111);
        const RecordOpResult added = AddTransponder(g_SatCount - 1, tp);
        QVERIFY(added.ok);
        std::vector<ChRecord> tv;
        for (int i = 0; i < 2; ++i) {
            ChRecord ch = g_ChListHead[0][0];
            ch.setTpIndex(static_cast<uint16_t>(added.records.front()));
            ch.setProgramNo(static_cast<uint16_t>(900 + i));
            StoreName(ch.nameField(), "New TV " + std::to_string(i));
            tv.push_back(ch);
        }
        QVERIFY(InsertChannels(LIST_TV, g_ChCount[0], tv).ok);
        QVERIFY(StoreUdbFile(m_Tmp.filePath("more.UDB").toStdString()).Ok());
        MakeSampleDatabase(SAMPLE_SMALL);
        StoreName(g_ChListHead[0][1].nameField(), "Other Name");
        g_ChListHead[0][4].setVideoPid(4321);
        QVERIFY(DeleteChannels(LIST_TV, {7}).ok);
        QVERIFY(StoreUdbFile(m_Tmp.filePath("other.UDB").toStdString()).Ok());
        MakeSampleDatabase(SAMPLE_SMALL);
        const QString path = m_Tmp.filePath("sample.UDB");
        QVERIFY(StoreUdbFile(path.toStdString()).Ok());
        ResetDatabaseState();
        QVERIFY(LaunchApp());
        QVERIFY(m_App->OpenDocumentFile(path));
    }
    CCompareDock* Dock() {
        auto* commands = m_App->CompareCommands();
        return commands ? commands->Dock() : nullptr;
    }
    QStringList Rows() {
        QStringList rows;
        QTreeWidget* tree = Dock()->Tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < tree->columnCount(); ++c)
                cells << tree->topLevelItem(i)->text(c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

  private slots:
    void init() { PrepareApp(); }
    void cleanup() { StopApp(); }

    void showsTheDifferencesOfTheCurrentTab() {
        StartWithSample();
        const std::string name2 = g_ChListHead[0][1].name();
        const std::string name5 = g_ChListHead[0][4].name();
        const std::string name8 = g_ChListHead[0][7].name();
        const QString pid5 = QString::number(g_ChListHead[0][4].videoPid());
        const std::vector<uint8_t> before = BuildUdbImage();
        m_App->View()->findChild<QTabBar*>()->setCurrentIndex(LIST_TV);
        m_Prompts->files.push_back(m_Tmp.filePath("other.UDB"));
        m_App->Frame()->Action(ID_COMPARE_WITH)->trigger();
        QVERIFY(Dock());
        QVERIFY(!Dock()->isHidden());
        QCOMPARE(Dock()->windowTitle(),
                 QStringLiteral("Compare with other.UDB: 201 same, 2 changed, 0 moved, 1 only in "
                                "A, 0 only in B"));
        QCOMPARE(Rows(), (QStringList{
                             QStringLiteral("changed|2|2|%1|Service Name: %1 -> Other Name")
                                 .arg(QString::fromStdString(name2)),
                             QStringLiteral("changed|5|5|%1|Video PID: %2 -> 4321")
                                 .arg(QString::fromStdString(name5), pid5),
                             QStringLiteral("only in A|8||%1|").arg(QString::fromStdString(name8)),
                         }));
        QCOMPARE(Dock()->Tree()->topLevelItem(0)->background(0).color(),
                 CCompareDock::KindColour(RecordDiffKind::Changed));
        QCOMPARE(Dock()->Tree()->topLevelItem(2)->background(0).color(),
                 CCompareDock::KindColour(RecordDiffKind::OnlyA));

        // Every record with the differences in their places.
        Dock()->DifferencesOnly()->setChecked(false);
        QCOMPARE(Dock()->Tree()->topLevelItemCount(), 120);
        QVERIFY(Rows()[0].startsWith(QStringLiteral("same|1|1|")));
        QVERIFY(Rows()[7].startsWith(QStringLiteral("only in A|8||")));
        QVERIFY(Rows()[8].startsWith(QStringLiteral("same|9|8|")));
        Dock()->DifferencesOnly()->setChecked(true);

        // The tab's differences follow the tabs: the satellites are the same.
        m_App->View()->findChild<QTabBar*>()->setCurrentIndex(LIST_SAT);
        QCOMPARE(Dock()->Tree()->topLevelItemCount(), 0);
        m_App->View()->findChild<QTabBar*>()->setCurrentIndex(LIST_TV);

        // A double click shows A's record in the list.
        emit Dock()->Tree()->itemActivated(Dock()->Tree()->topLevelItem(1), 0);
        QCOMPARE(m_App->View()->CurrentRecord(LIST_TV), 4);
        QCOMPARE(BuildUdbImage(), before);
    }

    // The title sums up every list and the line under the buttons names each, in the words of
    // the rows: a difference in the TV list shows on the satellite tab too.
    void theSummaryCoversEveryListInTheWordsOfTheRows() {
        StartWithSample();
        {
            const CDatabaseSnapshot open;
            g_SysConfig[10] ^= 1; // the other file's configuration block differs
            QVERIFY(StoreUdbFile(m_Tmp.filePath("config.UDB").toStdString()).Ok());
            open.Restore();
        }
        m_App->View()->findChild<QTabBar*>()->setCurrentIndex(LIST_SAT);
        m_Prompts->files.push_back(m_Tmp.filePath("other.UDB"));
        m_App->Frame()->Action(ID_COMPARE_WITH)->trigger();
        QCOMPARE(Dock()->Tree()->topLevelItemCount(), 0);
        QCOMPARE(Dock()->windowTitle(),
                 QStringLiteral("Compare with other.UDB: 201 same, 2 changed, 0 moved, 1 only in "
                                "A, 0 only in B"));
        QCOMPARE(QTextDocumentFragment::fromHtml(Dock()->Summary()->text()).toPlainText(),
                 QStringLiteral("Satellites: 6 same \u00b7 Transponders: 48 same \u00b7 TV "
                                "channels: 117 same, 2 changed, 1 only in A \u00b7 Radio "
                                "channels: 30 same \u00b7 System configuration: same"));
        // The list whose rows are shown stands out.
        QVERIFY(Dock()->Summary()->text().startsWith(QStringLiteral("<b>Satellites:")));

        // The rows say what the summary counts.
        m_App->View()->findChild<QTabBar*>()->setCurrentIndex(LIST_TV);
        QVERIFY(Dock()->Summary()->text().contains(QStringLiteral("<b>TV channels:")));
        for (int i = 0; i < Dock()->Tree()->topLevelItemCount(); ++i) {
            const QString kind = Dock()->Tree()->topLevelItem(i)->text(0);
            QVERIFY2(Dock()->windowTitle().contains(QStringLiteral(" ") + kind), qPrintable(kind));
        }

        m_Prompts->files.push_back(m_Tmp.filePath("config.UDB"));
        m_App->Frame()->Action(ID_COMPARE_WITH)->trigger();
        QVERIFY(
            Dock()->Summary()->text().endsWith(QStringLiteral("System configuration: different")));
        QCOMPARE(Dock()->windowTitle(),
                 QStringLiteral("Compare with config.UDB: 204 same, 0 changed, 0 moved, 0 only in "
                                "A, 0 only in B"));
    }

    // Records that only moved can be left out, so the changes among them stand out.
    void hideMovedLeavesTheChanges() {
        StartWithSample();
        {
            const CDatabaseSnapshot open;
            const std::vector<int> block = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109};
            QVERIFY(MoveRecordsTo(LIST_TV, block, 0).ok);
            g_ChListHead[0][50].setVideoPid(4444);
            QVERIFY(StoreUdbFile(m_Tmp.filePath("moved.UDB").toStdString()).Ok());
            open.Restore();
        }
        m_App->View()->findChild<QTabBar*>()->setCurrentIndex(LIST_TV);
        m_Prompts->files.push_back(m_Tmp.filePath("moved.UDB"));
        m_App->Frame()->Action(ID_COMPARE_WITH)->trigger();
        QVERIFY(!Dock()->HideMoved()->isChecked());
        QCOMPARE(Rows().size(), 11);
        QCOMPARE(Rows().filter(QRegularExpression(QStringLiteral("^moved\\|"))).size(), 10);

        Dock()->HideMoved()->setChecked(true);
        QCOMPARE(Rows().size(), 1);
        QVERIFY(Rows()[0].startsWith(QStringLiteral("changed|41|51|")));
        // The counts still count them.
        QVERIFY(Dock()->windowTitle().contains(QStringLiteral("10 moved")));
        // Every record, without the moved ones.
        Dock()->DifferencesOnly()->setChecked(false);
        QCOMPARE(Dock()->Tree()->topLevelItemCount(), 110);
        Dock()->HideMoved()->setChecked(false);
        QCOMPARE(Dock()->Tree()->topLevelItemCount(), 120);
    }

    // A channel's favourite groups are named where they differ, beside the other fields.
    void namesTheFavouriteGroupsThatDiffer() {
        StartWithSample();
        const uint32_t groups3 = g_ChListHead[0][2].favorite();
        {
            const CDatabaseSnapshot open;
            g_ChListHead[0][2].set(ChFields::favorite, 0x03);
            g_ChListHead[0][6].set(ChFields::favorite, 0x80);
            g_ChListHead[0][6].setAudioPid(1234);
            QVERIFY(StoreUdbFile(m_Tmp.filePath("groups.UDB").toStdString()).Ok());
            open.Restore();
        }
        m_App->View()->findChild<QTabBar*>()->setCurrentIndex(LIST_TV);
        // The open database: channel 7 in group Movie.
        m_App->Document()->History().Record(
            QStringLiteral("Favorite"), [] { g_ChListHead[0][6].set(ChFields::favorite, 0x01); });
        m_Prompts->files.push_back(m_Tmp.filePath("groups.UDB"));
        m_App->Frame()->Action(ID_COMPARE_WITH)->trigger();
        const QStringList rows = Rows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].section(QLatin1Char('|'), 4),
                 QStringLiteral("Favorite: %1 -> Movie+News")
                     .arg(QString::fromStdString(FavoriteGroupsText(groups3))));
        QCOMPARE(rows[1].section(QLatin1Char('|'), 4),
                 QStringLiteral("Audio PID: %1 -> 1234; Favorite: Movie -> Misc")
                     .arg(g_ChListHead[0][6].audioPid()));
    }

    // An edit of the open database is compared again at once: renamed as in the other file,
    // the channel is no difference any more; undone, it is again.
    void aCellEditIsComparedAgain() {
        StartWithSample();
        QVERIFY(QTest::qWaitForWindowExposed(m_App->Frame()));
        m_App->View()->findChild<QTabBar*>()->setCurrentIndex(LIST_TV);
        m_Prompts->files.push_back(m_Tmp.filePath("other.UDB"));
        m_App->Frame()->Action(ID_COMPARE_WITH)->trigger();
        QCOMPARE(Rows().size(), 3);
        CListCtrlEx* tv = m_App->View()->List(LIST_TV);
        const QRect cell = tv->visualRect(tv->model()->index(tv->TextModel()->RowOfRecord(1), 1));
        QTest::mouseClick(tv->viewport(), Qt::LeftButton, {}, cell.center());
        auto* edit = tv->viewport()->findChild<CInPlaceEdit*>();
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Other Name"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(g_ChListHead[0][1].name(), std::string("Other Name"));
        QCOMPARE(Rows().size(), 2);
        QVERIFY(Rows()[0].startsWith(QStringLiteral("changed|5|5|")));
        m_App->Document()->History().Stack()->undo();
        QCOMPARE(Rows().size(), 3);
    }

    void takesRecordsAsOneUndoStep() {
        StartWithSample();
        const std::vector<uint8_t> before = BuildUdbImage();
        QUndoStack* undo = m_App->Document()->History().Stack();
        const int steps = undo->count();
        m_App->View()->findChild<QTabBar*>()->setCurrentIndex(LIST_TV);
        m_Prompts->files.push_back(m_Tmp.filePath("more.UDB"));
        m_App->Frame()->Action(ID_COMPARE_WITH)->trigger();
        QCOMPARE(Rows().size(), 3);
        QVERIFY(Rows()[0].startsWith(QStringLiteral("changed|5|5|")));
        QCOMPARE(Rows()[1], QStringLiteral("only in B||121|New TV 0|"));
        QCOMPARE(Rows()[2], QStringLiteral("only in B||122|New TV 1|"));

        // The changed channel and "New TV 0" selected: the confirmation names the satellite
        // and the transponder that come along; Cancel changes nothing.
        Dock()->Tree()->topLevelItem(0)->setSelected(true);
        Dock()->Tree()->topLevelItem(1)->setSelected(true);
        m_Prompts->answers.push_back(Prompts::Answer::Cancel);
        Dock()->TakeSelectedButton()->click();
        QCOMPARE(m_Prompts->boxes.size(), 1);
        const ScriptedPrompts::Box box = m_Prompts->boxes[0];
        QCOMPARE(box.buttons, Prompts::Buttons::OkCancel);
        QVERIFY(box.text.contains(QStringLiteral("Satellite \"New Sat\"")));
        QVERIFY(box.text.contains(QStringLiteral("Transponder 11111 ")));
        QCOMPARE(BuildUdbImage(), before);
        QCOMPARE(undo->count(), steps);

        // Ok: both taken in one step, the lists and the comparison follow.
        m_Prompts->answers.push_back(Prompts::Answer::Ok);
        Dock()->TakeSelectedButton()->click();
        QCOMPARE(m_Prompts->boxes.size(), 2);
        QCOMPARE(undo->count(), steps + 1);
        QCOMPARE(g_ChListHead[0][4].videoPid(), 4321);
        QCOMPARE(g_ChCount[0], 121);
        QCOMPARE(g_ChListHead[0][120].name(), std::string("New TV 0"));
        QCOMPARE(g_SatCount, 7);
        QCOMPARE(m_App->View()->ShownRecordCount(), 121);
        QCOMPARE(Rows(), (QStringList{QStringLiteral("only in B||122|New TV 1|")}));

        // One undo takes all of it back, and the comparison with it.
        undo->undo();
        QCOMPARE(BuildUdbImage(), before);
        QCOMPARE(Rows().size(), 3);

        // Take All Only-in-B of the tab: both new channels; the changed one stays.
        m_Prompts->answers.push_back(Prompts::Answer::Ok);
        Dock()->TakeAllOnlyBButton()->click();
        QCOMPARE(m_Prompts->boxes.size(), 3);
        QCOMPARE(undo->count(), steps + 1);
        QCOMPARE(g_ChCount[0], 122);
        QCOMPARE(Rows().size(), 1);
        QVERIFY(Rows()[0].startsWith(QStringLiteral("changed|5|5|")));
        QVERIFY(!Dock()->TakeAllOnlyBButton()->isEnabled());

        // What needs nothing to come along is taken without a question.
        Dock()->Tree()->topLevelItem(0)->setSelected(true);
        Dock()->TakeSelectedButton()->click();
        QCOMPARE(m_Prompts->boxes.size(), 3);
        QCOMPARE(undo->count(), steps + 2);
        QCOMPARE(g_ChListHead[0][4].videoPid(), 4321);
        QCOMPARE(Dock()->Tree()->topLevelItemCount(), 0);
    }

    // A closed dock is not compared after every edit; it shows the tables as they are when it
    // opens again.
    void aClosedDockComparesAgainWhenItOpens() {
        StartWithSample();
        m_App->View()->findChild<QTabBar*>()->setCurrentIndex(LIST_TV);
        m_Prompts->files.push_back(m_Tmp.filePath("more.UDB"));
        m_App->Frame()->Action(ID_COMPARE_WITH)->trigger();
        const QStringList compared = Rows();
        QCOMPARE(compared.size(), 3);
        Dock()->close();
        QTRY_VERIFY(!Dock()->isVisible());
        // The changed channel 5 deleted, with the dock closed.
        m_App->View()->SelectRecords(LIST_TV, {4});
        m_App->EditCommands()->Action(CEditCommands::Delete)->trigger();
        QCOMPARE(g_ChCount[0], 119);
        Dock()->show();
        QTRY_VERIFY(Dock()->isVisible());
        const QStringList afterDelete = Rows();
        QVERIFY(afterDelete != compared);
        // The same as comparing anew.
        m_Prompts->files.push_back(m_Tmp.filePath("more.UDB"));
        m_App->Frame()->Action(ID_COMPARE_WITH)->trigger();
        QCOMPARE(Rows(), afterDelete);
        // Undone while closed: the first comparison again.
        Dock()->close();
        QTRY_VERIFY(!Dock()->isVisible());
        m_App->Document()->History().Stack()->undo();
        Dock()->show();
        QTRY_COMPARE(Rows(), compared);
    }

    void namesTheCapacityThatStopsATake() {
        // The open database's TV list is full; the other file has a TV channel it lacks.
        MakeSampleDatabase(SAMPLE_FULL);
        ChRecord extra = g_ChListHead[0][0];
        extra.setProgramNo(65000);
        StoreName(extra.nameField(), "One More");
        QVERIFY(DeleteChannels(LIST_TV, {0}).ok);
        QVERIFY(InsertChannels(LIST_TV, 0, {extra}).ok);
        QVERIFY(StoreUdbFile(m_Tmp.filePath("extra.UDB").toStdString()).Ok());
        MakeSampleDatabase(SAMPLE_FULL);
        const QString path = m_Tmp.filePath("full.UDB");
        QVERIFY(StoreUdbFile(path.toStdString()).Ok());
        ResetDatabaseState();
        QVERIFY(LaunchApp());
        QVERIFY(m_App->OpenDocumentFile(path));
        const std::vector<uint8_t> before = BuildUdbImage();
        const int steps = m_App->Document()->History().Stack()->count();
        m_App->View()->findChild<QTabBar*>()->setCurrentIndex(LIST_TV);
        m_Prompts->files.push_back(m_Tmp.filePath("extra.UDB"));
        m_App->Frame()->Action(ID_COMPARE_WITH)->trigger();
        Dock()->TakeAllOnlyBButton()->click();
        QCOMPARE(m_Prompts->boxes.size(), 1);
        QCOMPARE(m_Prompts->boxes[0].icon, Prompts::Icon::Warning);
        QCOMPARE(m_Prompts->boxes[0].text,
                 QStringLiteral("No room for 1 more TV channels: the database holds at most 4000 "
                                "TV channels, and has 4000."));
        QCOMPARE(BuildUdbImage(), before);
        QCOMPARE(m_App->Document()->History().Stack()->count(), steps);
    }

    void refusesAFileThatIsNoDatabase() {
        StartWithSample();
        QFile bad(m_Tmp.filePath("bad.UDB"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a database");
        bad.close();
        m_Prompts->files.push_back(bad.fileName());
        m_App->Frame()->Action(ID_COMPARE_WITH)->trigger();
        QCOMPARE(m_Prompts->boxes.size(), 1);
        QVERIFY(m_Prompts->boxes[0].text.contains(QStringLiteral("format mark")));
        QVERIFY(Dock()->isHidden());
        // A cancelled dialog does nothing.
        m_Prompts->files.push_back(QString());
        m_App->Frame()->Action(ID_COMPARE_WITH)->trigger();
        QCOMPARE(m_Prompts->boxes.size(), 1);
        QVERIFY(Dock()->isHidden());
    }
};

QTEST_MAIN(CompareCommandsTest)
#include "CompareCommandsTest.moc"
