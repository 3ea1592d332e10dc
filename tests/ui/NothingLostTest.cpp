// Nothing the user made is lost: every way out of a modified database asks first, a save that
// fails says so and keeps both the file and the edits, and an upload that breaks off half way
// leaves the lists showing exactly what the tables hold.

#include "AppFixture.h"
#include "ScriptedPrompts.h"
#include "SimProcess.h"
#include "TestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "boxui/LinkCommands.h"
#include "boxui/LinkDlg.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"
#include "db/UdbFile.h"
#include "document/SovrekDoc.h"
#include "editor/InPlaceEdit.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QSettings>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <map>

namespace {

// Every cell of the four lists, row by row.
QStringList ListTexts(const CSovrekView& view) {
    QStringList cells;
    for (int table = 0; table < 4; ++table) {
        const CListCtrlEx* list = view.List(table);
        const auto* model = list->TextModel();
        cells << QStringLiteral("list %1: %2 rows").arg(table).arg(model->rowCount());
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < model->columnCount(); ++c)
                row << model->Text(r, c);
            cells << row.join('|');
        }
    }
    return cells;
}

} // namespace

class NothingLostTest : public QObject, protected AppFixture {
    Q_OBJECT

    QString SampleFile(const QString& name, const SampleSize& size, unsigned seed = 1) {
        const QString path = m_Tmp.filePath(name);
        WriteSampleUdb(path.toStdString(), size, seed);
        return path;
    }
    void StartApp(const QString& port = QString()) {
        QVERIFY(LaunchApp(QString(), [&port](CSovrekApp& app) {
            if (!port.isEmpty())
                app.SetPortOverride(port);
        }));
        m_App->LinkCommands()->SetTiming(LinkTiming{}.Scaled(5));
        m_App->Frame()->resize(1400, 600);
        m_App->Frame()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_App->Frame()));
    }
    // Types a new name into TV channel 1's name cell and leaves the edit box open.
    CInPlaceEdit* StartNameEdit(const QString& text) {
        CSovrekView* view = m_App->View();
        view->findChild<QTabBar*>()->setCurrentIndex(2);
        CListCtrlEx* list = view->List(2);
        const QPoint p(list->columnViewportPosition(1) + 5, list->rowViewportPosition(0) + 3);
        // A click on the focused row opens the cell's editor; the first click may only focus it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
        if (!list->viewport()->findChild<CInPlaceEdit*>())
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
        auto* edit = list->viewport()->findChild<CInPlaceEdit*>();
        if (!edit)
            return nullptr;
        edit->selectAll();
        QTest::keyClicks(edit, text);
        return edit;
    }

  private slots:
    void init() { PrepareApp(); }
    void cleanup() { StopApp(); }

    // Each way the database could be replaced or the program left, with an edit still in its
    // edit box: the question comes, and Cancel keeps the edit and the database.
    void everyWayOutAsksFirst_data() {
        QTest::addColumn<QString>("way");
        for (const char* way : {"close", "exit", "new", "open", "recent", "drop", "upload"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void everyWayOutAsksFirst() {
        QFETCH(QString, way);
        std::unique_ptr<SimProcess> box;
        if (way == "upload")
            box = std::make_unique<SimProcess>();
        StartApp(box ? QString::fromStdString(box->devicePath()) : QString());
        const QString a = SampleFile("a.UDB", SAMPLE_SMALL, 1);
        const QString b = SampleFile("b.UDB", {3, 9, 5, 2}, 2);
        QVERIFY(m_App->OpenDocumentFile(a));
        QVERIFY(StartNameEdit(QStringLiteral("Unsaved")));

        CMainFrame* frame = m_App->Frame();
        if (way == "upload")
            m_Prompts->answers = {Prompts::Answer::Ok}; // the upload's own question first
        m_Prompts->answers.push_back(Prompts::Answer::Cancel);
        m_Prompts->files = {b};
        const std::map<QString, std::function<void()>> ways = {
            {"close", [&] { QVERIFY(!frame->close()); }},
            {"exit", [&] { frame->Action(ID_APP_EXIT)->trigger(); }},
            {"new", [&] { frame->Action(ID_FILE_NEW)->trigger(); }},
            {"open", [&] { frame->Action(ID_FILE_OPEN)->trigger(); }},
            {"recent", [&] { emit frame->RecentFileChosen(b); }},
            {"drop", [&] { emit frame->FileDropped(b); }},
            {"upload", [&] { frame->Action(ID_UPLOAD_UDB)->trigger(); }},
        };
        ways.at(way)();

        QVERIFY(!m_Prompts->boxes.isEmpty());
        QCOMPARE(m_Prompts->boxes.last().text, QString("Save changes to a.UDB?"));
        QVERIFY(frame->isVisible());
        QCOMPARE(g_SatCount, uint16_t(6));
        QCOMPARE(QString::fromStdString(g_ChListHead[0][0].name()), QString("Unsaved"));
        QVERIFY(m_App->Document()->IsModified());
        if (box)
            QVERIFY(box->readLog().find("recv V") == std::string::npos);
    }

    // The file's folder disappears before Save: the user is told, the edit stays, the window
    // still asks on the way out and stays open while the save keeps failing.
    void aSaveThatFailsSaysSoAndKeepsTheEdits() {
        StartApp();
        const QString path = SampleFile("gone/a.UDB", SAMPLE_SMALL);
        QVERIFY(m_App->OpenDocumentFile(path));
        CInPlaceEdit* edit = StartNameEdit(QStringLiteral("Keep me"));
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(QDir(m_Tmp.filePath("gone")).removeRecursively());

        m_App->OnFileSave();
        QCOMPARE(m_Prompts->boxes.size(), 1);
        QVERIFY(m_Prompts->boxes[0].text.startsWith(
            "The database was not saved; the file on disk is as it was."));
        QVERIFY(m_Prompts->boxes[0].text.contains("No such file or directory"));
        QVERIFY(m_App->Document()->IsModified());
        QCOMPARE(QString::fromStdString(g_ChListHead[0][0].name()), QString("Keep me"));

        // Yes at the way out: the save fails again and the window stays.
        m_Prompts->answers = {Prompts::Answer::Yes};
        QVERIFY(!m_App->Frame()->close());
        QCOMPARE(m_Prompts->boxes.size(), 3); // question, failure
        QVERIFY(m_App->Frame()->isVisible());
        QCOMPARE(QString::fromStdString(g_ChListHead[0][0].name()), QString("Keep me"));

        // The folder back: Yes saves the edit and the window closes.
        QVERIFY(QDir().mkpath(m_Tmp.filePath("gone")));
        m_Prompts->answers = {Prompts::Answer::Yes};
        QVERIFY(m_App->Frame()->close());
        ResetDatabaseState();
        QCOMPARE(LoadUdbFile(path.toStdString()).status, UdbLoadStatus::Loaded);
        QCOMPARE(QString::fromStdString(g_ChListHead[0][0].name()), QString("Keep me"));
    }

    // An upload that breaks off: whatever arrived is shown, and nothing else; the title and
    // the information bar say that it is only part of the box's database, until New.
    void aBrokenUploadLeavesTheListsShowingTheTables_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("TV table damaged") << "table-crc:2";
        QTest::newRow("radio block short") << "short-block:3";
        QTest::newRow("line lost") << "hangup:12000";
        QTest::newRow("cancelled") << QString();
    }
    void aBrokenUploadLeavesTheListsShowingTheTables() {
        QFETCH(QString, fault);
        // Without a fault the user cancels; the box goes at line speed so there is time to.
        SimProcess box(fault.isEmpty() ? std::vector<std::string>{"--baud", "115200"}
                                       : std::vector<std::string>{"--fault", fault.toStdString()});
        StartApp(QString::fromStdString(box.devicePath()));
        QVERIFY(m_App->OpenDocumentFile(SampleFile("a.UDB", {9, 30, 200, 50}, 3)));
        m_Prompts->answers = {Prompts::Answer::Ok};
        QTimer cancel;
        if (fault.isEmpty()) {
            // Once the first table has arrived (the dialog shows the second), which is all
            // the box gets to send: the cancel ends the read at once.
            connect(&cancel, &QTimer::timeout, this, [&cancel] {
                auto* dlg = qobject_cast<CLinkDlg*>(QApplication::activeModalWidget());
                if (!dlg || dlg->windowTitle() != QString("Upload User Database") ||
                    !dlg->StatusText().startsWith("TP Image Size"))
                    return;
                cancel.stop();
                static_cast<QDialog*>(dlg)->reject();
            });
            cancel.start(5);
        }
        m_App->Frame()->Action(ID_UPLOAD_UDB)->trigger();
        QVERIFY(!m_Prompts->boxes.isEmpty());
        QVERIFY2(!m_Prompts->boxes.last().text.startsWith("The UDB Data transfer successfully!"),
                 qPrintable(m_Prompts->boxes.last().text));

        QVERIFY(g_SatCount > 0); // part of the database arrived; the lists are not empty
        // A view made now from the tables shows what the window shows.
        CSovrekView fresh;
        fresh.ReloadLists();
        QCOMPARE(ListTexts(*m_App->View()), ListTexts(fresh));
        QCOMPARE(m_App->View()->List(0)->TextModel()->rowCount(), int(g_SatCount));
        QCOMPARE(m_App->Frame()->FieldText(1016), QString::number(g_ChCount[0]));

        QCOMPARE(m_App->Frame()->windowHandle()->title(),
                 QString("Untitled (incomplete upload) - Sovrek 02.2i Users"));
        QCOMPARE(m_App->Frame()->FieldText(1015), QString("Incomplete upload"));
        m_App->Frame()->Action(ID_FILE_NEW)->trigger();
        QCOMPARE(m_App->Frame()->windowHandle()->title(), QString("Untitled - Sovrek 02.2i Users"));
        QCOMPARE(m_App->Frame()->FieldText(1015), QString("..."));
    }

    // A database without satellites or transponders, with an edited channel: the way out asks,
    // and "Yes" saves and lets the way go on.
    void aDatabaseWithoutSatellitesIsSavedWhenAsked_data() {
        QTest::addColumn<QString>("way");
        for (const char* way : {"close", "new", "open"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void aDatabaseWithoutSatellitesIsSavedWhenAsked() {
        QFETCH(QString, way);
        StartApp();
        const QString path = SampleFile("channels.UDB", {0, 0, 5, 2}, 4);
        const QString b = SampleFile("b.UDB", {3, 9, 5, 2}, 2);
        QVERIFY(m_App->OpenDocumentFile(path));
        CInPlaceEdit* edit = StartNameEdit(QStringLiteral("Kept"));
        QVERIFY(edit);
        QTest::keyClick(edit, Qt::Key_Return);

        CMainFrame* frame = m_App->Frame();
        m_Prompts->answers = {Prompts::Answer::Yes};
        m_Prompts->files = {b};
        if (way == "close")
            QVERIFY(frame->close());
        else
            frame->Action(way == "new" ? ID_FILE_NEW : ID_FILE_OPEN)->trigger();

        QCOMPARE(m_Prompts->boxes.size(), 1);
        QCOMPARE(m_Prompts->boxes[0].text, QString("Save changes to channels.UDB?"));
        QVERIFY(!m_App->Document()->IsModified());
        if (way == "new")
            QCOMPARE(m_App->Document()->PathName(), QString());
        if (way == "open")
            QCOMPARE(m_App->Document()->PathName(), b);
        ResetDatabaseState();
        QCOMPARE(LoadUdbFile(path.toStdString()).status, UdbLoadStatus::Loaded);
        QCOMPARE(QString::fromStdString(g_ChListHead[0][0].name()), QString("Kept"));
    }
};

QTEST_MAIN(NothingLostTest)
#include "NothingLostTest.moc"
