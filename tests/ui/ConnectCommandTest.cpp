/*
 * Exercises the link commands' connect step against simulated boxes and a real main frame.
 * Commands() builds the commands with a port source that counts its calls and returns the given
 * device, then wires them to the frame's information fields. Scripted answers decide the
 * confirmation, and the recorded boxes and field texts are compared afterwards. init clears the
 * prompts, the counter, the database and the box information, so each test starts from the same
 * state.
 */
#include "ScriptedPrompts.h"
#include "SimProcess.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "boxui/LinkCommands.h"
#include "db/Database.h"
#include "db/StbInfo.h"
#include "link/PortAccess.h"
#include "link/PortFinder.h"

#include <QLabel>
#include <QtTest>

class ConnectCommandTest : public QObject {
    Q_OBJECT

    ScriptedPrompts m_Prompts;
    // Incremented each time the commands ask for a port; noDoesNotEvenReadThePort expects it to
    // stay 0.
    int m_PortReads = 0;

    std::unique_ptr<CLinkCommands> Commands(CMainFrame& frame, const std::string& device) {
        // The device is captured by value, so the port source stays valid after this call returns,
        // and the same port number 0 is handed out on every read.
        auto c = std::make_unique<CLinkCommands>(m_Prompts, frame,
                                                 [this, device]() -> std::optional<LinkPort> {
                                                     ++m_PortReads;
                                                     return LinkPort{0, device};
                                                 });
        // The commands are connected to the frame the way the application connects them, so the
        // field texts checked below are the ones the application would show.
        CSovrekApp::ConnectLinkCommands(*c, frame);
        c->SetTiming(LinkTiming{}.Scaled(4));
        return c;
    }

  private slots:
    void init() {
        // A fresh ScriptedPrompts empties answers and boxes, so boxes[0] is always the first box
        // of the current test.
        m_Prompts = ScriptedPrompts();
        m_PortReads = 0;
        ResetDatabaseState();
        ResetStbInfo();
    }

    void yesConnectsAndFillsTheInformationBar() {
        // These software and hardware strings come back in fields 1013 and 1012 below, which shows
        // the fields are filled from the box's reply.
        SimProcess box({"--software", "SW-7.1", "--hardware", "HW-C3"});
        CMainFrame frame;
        auto commands = Commands(frame, box.devicePath());
        m_Prompts.answers.push_back(Prompts::Answer::Yes);
        commands->OnConnection();
        QCOMPARE(m_Prompts.boxes[0].text,
                 QString("While connect the STB, we will set standby-mode the STB!    \n\nDo you "
                         "really connect?"));
        QCOMPARE(m_Prompts.boxes[0].caption, QString("Connection..."));
        QCOMPARE(m_Prompts.boxes[0].buttons, Prompts::Buttons::YesNo);
        QCOMPARE(m_Prompts.boxes.size(), 1); // a good connect shows no result box
        QCOMPARE(frame.FieldText(1014), QString("Connec"));
        QCOMPARE(frame.FieldText(1013), QString("SW-7.1"));
        QCOMPARE(frame.FieldText(1012), QString("HW-C3"));
        QCOMPARE(frame.FieldText(1020), QString("SOVREK-STB-01"));
        QCOMPARE(frame.FieldText(1018), QString("UDB-2006-12-21.1"));
        // A field too narrow for its text still shows it whole as its tooltip.
        int shown = 0;
        // Exactly one label may show this text with a matching tooltip, so a duplicated or missing
        // tooltip fails the count.
        for (const QLabel* field : frame.findChildren<QLabel*>())
            if (field->text() == "SOVREK-STB-01" && field->toolTip() == field->text())
                ++shown;
        QCOMPARE(shown, 1);
    }

    void noDoesNotEvenReadThePort() {
        CMainFrame frame;
        // The device does not exist, but with No answered the port source never runs, so the path
        // is never opened.
        auto commands = Commands(frame, "/dev/sovrek-no-such-port");
        m_Prompts.answers.push_back(Prompts::Answer::No);
        commands->OnConnection();
        QCOMPARE(m_PortReads, 0);
        QCOMPARE(m_Prompts.boxes.size(), 1);
        QCOMPARE(frame.FieldText(1014), QString("discon"));
    }

    void aFailedConnectShowsTheDisconnectedState() {
        {
            SimProcess box;
            CMainFrame frame;
            QVERIFY(Commands(frame, box.devicePath())->ConnectBox(LinkPort{0, box.devicePath()}));
        }
        SimProcess silent({"--fault", "silence"});
        CMainFrame frame;
        auto commands = Commands(frame, silent.devicePath());
        // This is set after Commands() has already set the timing scaled by 4, and it applies only
        // to the silent connect.
        commands->SetTiming(LinkTiming{}.Scaled(50));
        QVERIFY(!commands->ConnectBox(LinkPort{0, silent.devicePath()}));
        QCOMPARE(frame.FieldText(1014), QString("Disconnec"));
        QCOMPARE(frame.FieldText(1013), QString("..."));
        QCOMPARE(frame.FieldText(1020), QString("..."));
        QCOMPARE(frame.FieldText(1018), QString("..."));
        // The described text, then why and what to check with the ports there are, then the
        // transfer's log.
        const QString said = m_Prompts.boxes.last().text;
        QCOMPARE(said.section('\n', 0, 0), QString("Error! Connect with the SetTopBox."));
        QCOMPARE(said.section('\n', 2, 2), QString("Nothing came back on %1 to 7 requests.")
                                               .arg(QString::fromStdString(silent.devicePath())));
        QVERIFY2(said.section('\n', 3, 3)
                     .startsWith("Check that the box is switched on and in "
                                 "standby"),
                 qPrintable(said));
        QCOMPARE(said.section('\n', 4, 4),
                 "The box may hang on another port. " +
                     QString::fromStdString(PresentPortsText(SerialPortDevices())));
        QVERIFY2(said.section('\n', 6, 6).startsWith("The transfer log is "), qPrintable(said));
    }
};

QTEST_MAIN(ConnectCommandTest)
#include "ConnectCommandTest.moc"
