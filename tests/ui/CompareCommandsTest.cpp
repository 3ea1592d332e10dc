// "Compare With..." in the User Database menu: another file's differences per tab in the
// compare dock, coloured by kind, with "Differences only"; a double click shows A's record; a
// bad file is refused with the load's sentence; the open database is not touched.

#include "app/CompareCommands.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/RecordOps.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"
#include "editor/CompareDock.h"
#include "editor/SovrekView.h"

#include <QAction>
#include <QCheckBox>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

class CompareCommandsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_Tmp;
    std::unique_ptr<QSettings> m_Settings;
    std::unique_ptr<ScriptedPrompts> m_Prompts;
    std::unique_ptr<CSovrekApp> m_App;

    // The open database: the small sample. other.UDB: TV channel 2 renamed, channel 5's
    // video PID changed, channel 8 deleted.
    void StartWithSample() {
        MakeSampleDatabase(SAMPLE_SMALL);
        StoreName(g_ChListHead[0][1].nameField(), "Other Name");
        g_ChListHead[0][4].setVideoPid(4321);
        QVERIFY(DeleteChannels(LIST_TV, {7}).ok);
        QVERIFY(StoreUdbFile(m_Tmp.filePath("other.UDB").toStdString()).ok);
        MakeSampleDatabase(SAMPLE_SMALL);
        const QString path = m_Tmp.filePath("sample.UDB");
        QVERIFY(StoreUdbFile(path.toStdString()).ok);
        ResetDatabaseState();
        m_App = std::make_unique<CSovrekApp>(*m_Prompts, *m_Settings);
        QVERIFY(m_App->InitInstance(QString()));
        QVERIFY(m_App->OpenDocumentFile(path));
    }
    CCompareDock* Dock() {
        auto* commands = m_App->Frame()->findChild<CCompareCommands*>();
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
    void init() {
        m_Settings =
            std::make_unique<QSettings>(m_Tmp.filePath("settings.ini"), QSettings::IniFormat);
        m_Settings->clear();
        m_Prompts = std::make_unique<ScriptedPrompts>();
    }
    void cleanup() {
        m_App.reset();
        ResetDatabaseState();
    }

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
        QVERIFY(Dock()->windowTitle().startsWith(
            QStringLiteral("Compare with other.UDB: 117 same, 2 changed, 0 moved, 1 only here")));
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
