/*
 * Tests the database transfer commands against a simulated box, without starting the whole
 * application. init builds a frame, a view and a document and wires them together. Connect then
 * creates the link commands, aims them at the simulator's device and attaches the document. Each
 * test queues the answers the prompts will give, runs a download or an upload, and then checks the
 * last message box, the global tables, the list the view shows and the simulator's log. init
 * clears the global database and box-info state before it builds the window, because the tables
 * live in globals that outlast each test.
 */
#include "ScriptedPrompts.h"
#include "SimProcess.h"
#include "TestSupport.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "boxui/LinkCommands.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"
#include "db/UdbFile.h"
#include "document/SovrekDoc.h"
#include "editor/InPlaceEdit.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"

#include <QTabBar>
#include <QtTest>

class DatabaseCommandTest : public QObject {
    Q_OBJECT

    ScriptedPrompts m_Prompts;
    std::unique_ptr<CMainFrame> m_Frame;
    // The view is handed to the frame as its central widget in init, so it is destroyed with the
    // frame; the test keeps only a plain pointer.
    CSovrekView* m_View = nullptr;
    std::unique_ptr<CSovrekDoc> m_Doc;
    std::unique_ptr<CLinkCommands> m_Commands;
    QTemporaryDir m_Tmp;
    std::string m_Device;

    // The port callback reads m_Device when it is called, not when it is built, so it uses
    // whatever device the last Connect stored.
    void Connect(const std::string& device) {
        m_Device = device;
        m_Commands = std::make_unique<CLinkCommands>(m_Prompts, *m_Frame,
                                                     [this]() -> std::optional<LinkPort> {
                                                         return LinkPort{0, m_Device};
                                                     });
        // The commands are wired to the frame through the application's own connector, so the
        // test's commands behave as they do in the full program.
        CSovrekApp::ConnectLinkCommands(*m_Commands, *m_Frame);
        m_Commands->SetTiming(LinkTiming{}.Scaled(5));
        m_Commands->Attach(m_Doc.get(), nullptr);
    }
    // The file name comes from the seed, so one seed always gives the same path; seed 1 gives
    // db1.UDB, the name the save question in cancellingTheSaveQuestionEndsTheUpload expects.
    QString SampleFile(const SampleSize& size, unsigned seed = 1) {
        const QString path = m_Tmp.filePath(QStringLiteral("db%1.UDB").arg(seed));
        WriteSampleUdb(path.toStdString(), size, seed);
        return path;
    }

  private slots:
    void init() {
        // A fresh object drops any answers left queued and any boxes recorded by the previous
        // test.
        m_Prompts = ScriptedPrompts();
        ResetDatabaseState();
        ResetStbInfo();
        m_Frame = std::make_unique<CMainFrame>();
        m_View = new CSovrekView(m_Frame.get());
        m_Frame->setCentralWidget(m_View);
        m_Doc = std::make_unique<CSovrekDoc>(m_Prompts);
        CSovrekApp::ConnectWindow(*m_Doc, *m_Frame, *m_View);
        m_Frame->resize(1400, 600);
        m_Frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_Frame.get()));
    }
    void cleanup() {
        // The commands were built on the frame and attached to the document, so they are destroyed
        // first, then the document, then the frame that owns the view.
        m_Commands.reset();
        m_Doc.reset();
        m_Frame.reset();
    }

    void anEditedChannelGoesToTheBoxAndComesBack() {
        SimProcess box;
        Connect(box.devicePath());
        QCOMPARE(m_Doc->OpenDocument(SampleFile(SAMPLE_SMALL)), CSovrekDoc::OpenResult::Opened);

        // Edit the name of TV channel 3 in its list.
        m_View->findChild<QTabBar*>()->setCurrentIndex(2);
        // Tab and list index 2 is the TV list. Row 2 is the third channel and column 1 holds the
        // name; the point is 5 px into that column and 3 px into that row.
        CListCtrlEx* list = m_View->List(2);
        const QPoint p(list->columnViewportPosition(1) + 5, list->rowViewportPosition(2) + 3);
        // A click on the focused row opens the cell's editor; the first click may only focus it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
        if (!list->viewport()->findChild<CInPlaceEdit*>())
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
        auto* edit = list->viewport()->findChild<CInPlaceEdit*>();
        QVERIFY(edit);
        edit->selectAll();
        QTest::keyClicks(edit, "Sovrek TV");
        QTest::keyClick(edit, Qt::Key_Return);

        // answers are used in order by the prompts the command raises; one Ok is queued for this
        // download.
        m_Prompts.answers = {Prompts::Answer::Ok};
        m_Commands->OnDownloadUdb();
        QCOMPARE(m_Prompts.boxes.last().text, QString("The UDB Data transfer successfully!"));

        // Back from the box into a fresh database: the edit is there.
        m_Prompts.answers = {Prompts::Answer::Ok, Prompts::Answer::No};
        // The second answer, No, goes to the save question raised by the edited document, so the
        // upload replaces it without writing db1.UDB.
        m_Commands->OnUploadUdb();
        QCOMPARE(m_Prompts.boxes.last().text, QString("The UDB Data transfer successfully!"));
        // Record 2 of table 0 is the channel renamed above, so the new name made the trip to the
        // box and back.
        QCOMPARE(QString::fromStdString(g_ChListHead[0][2].name()), QString("Sovrek TV"));
        QCOMPARE(g_DataVerSource, uint8_t(2));
        QCOMPARE(m_View->List(2)->TextModel()->Text(2, 1), QString("Sovrek TV"));
        QVERIFY(!m_Doc->IsIncomplete());
        QCOMPARE(m_Frame->FieldText(1015), QString("..."));
    }

    // The simulator reports a data version unlike the file's, so the command must refuse before it
    // writes anything.
    void anotherDataVersionRefusesTheDownload() {
        SimProcess box({"--data-version", "OTHER-VERSION-01"});
        Connect(box.devicePath());
        m_Doc->OpenDocument(SampleFile(SAMPLE_SMALL));
        m_Prompts.answers = {Prompts::Answer::Ok};
        m_Commands->OnDownloadUdb();
        QCOMPARE(m_Prompts.boxes.last().text,
                 QString("Cannot download UDB data to the STB!\n\nConnected The STB Data-version "
                         "is different from File Data-version."));
        // No "recv W" in the simulator's log shows that no write request reached the box.
        QVERIFY(box.readLog().find("recv W") == std::string::npos);
    }

    void cancellingTheSaveQuestionEndsTheUpload() {
        SimProcess box;
        Connect(box.devicePath());
        m_Doc->OpenDocument(SampleFile(SAMPLE_SMALL));
        // Marking the TV list modified makes the upload ask whether to save first; the queued
        // Cancel answers that question.
        m_View->SetListModified(2, true);
        m_Prompts.answers = {Prompts::Answer::Ok, Prompts::Answer::Cancel};
        m_Commands->OnUploadUdb();
        QCOMPARE(m_Prompts.boxes.last().text, QString("Save changes to db1.UDB?"));
        // No "recv V" in the log shows that the upload ended before it made that request of the
        // box.
        QVERIFY(box.readLog().find("recv V") == std::string::npos);
        // SAMPLE_SMALL holds 120 TV channels; the count is unchanged, so the tables were not
        // cleared before the cancel.
        QCOMPARE(g_ChCount[0], uint16_t(120)); // nothing was cleared
    }

    // No file is opened: only the radio count is set. The upload must still clear that count and
    // load the box's tables.
    void anUploadClearsADatabaseWithOnlyChannels() {
        SimProcess box;
        Connect(box.devicePath());
        g_ChCount[ID_CH_RADIO_SERVICE] = 7; // no satellites or transponders, some channels
        m_Prompts.answers = {Prompts::Answer::Ok};
        m_Commands->OnUploadUdb();
        // 30 radio channels and 6 satellites come from the simulator's database, not from the 7
        // set above.
        QCOMPARE(g_ChCount[ID_CH_RADIO_SERVICE], uint16_t(30)); // the box's
        QCOMPARE(g_SatCount, uint16_t(6));
    }
};

QTEST_MAIN(DatabaseCommandTest)
#include "DatabaseCommandTest.moc"
