#include "link/ui/LinkDlg.h"
#include "ScriptedPrompts.h"
#include "SimProcess.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"

#include <QTimer>
#include <QtTest>

class LinkDlgTest : public QObject {
    Q_OBJECT

    ScriptedPrompts m_Prompts;

    bool Run(CLinkDlg& dlg, const std::string& device, int operation, double scale) {
        dlg.SetTransfer(LinkPort{1, device}, operation, nullptr);
        dlg.SetTiming(LinkTiming{}.Scaled(scale));
        return dlg.DoModal();
    }

  private slots:
    void init() {
        m_Prompts = ScriptedPrompts();
        ResetDatabaseState();
        ResetStbInfo();
    }

    void aConnectThatSucceedsShowsNoBox() {
        SimProcess box;
        CLinkDlg dlg(m_Prompts);
        QVERIFY(Run(dlg, box.devicePath(), LINK_CONNECT, 4));
        QVERIFY(dlg.Reported());
        QVERIFY(dlg.Succeeded());
        QCOMPARE(g_StbInfo.connected, 1);
        QCOMPARE(QString(g_StbInfo.identity), QString("SOVREK-STB-01"));
        QVERIFY(m_Prompts.boxes.isEmpty());
        QCOMPARE(dlg.windowTitle(), QString("Connecting STB"));
    }

    void aSilentBoxGivesTheConnectionErrorOnce() {
        SimProcess box({"--fault", "silence"});
        CLinkDlg dlg(m_Prompts);
        QVERIFY(Run(dlg, box.devicePath(), LINK_CONNECT, 50));
        QVERIFY(!dlg.Succeeded());
        QCOMPARE(m_Prompts.boxes.size(), 1);
        QCOMPARE(m_Prompts.boxes[0].text, QString("Error! Connect with the SetTopBox."));
        QCOMPARE(m_Prompts.boxes[0].caption, QString("Connection Error"));
        QCOMPARE(QString(g_StbInfo.dataVersion), QString("..."));
    }

    void aPortThatCannotBeOpenedRunsNothing() {
        CLinkDlg dlg(m_Prompts);
        QVERIFY(!Run(dlg, "/dev/sovrek-no-such-port", LINK_CONNECT, 4));
        QVERIFY(!dlg.Reported());
        // The first open and the real open each show the port's error.
        QCOMPARE(m_Prompts.boxes.size(), 2);
        QCOMPARE(m_Prompts.boxes[0].caption, QString("Serial Communication Device Error"));
    }

    void anUploadFillsTheTablesAndShowsItsBox() {
        SimProcess box;
        CLinkDlg dlg(m_Prompts);
        QVERIFY(Run(dlg, box.devicePath(), LINK_UPLOAD_UDB, 10));
        QVERIFY(dlg.Succeeded());
        QCOMPARE(g_SatCount, uint16_t(6));
        QCOMPARE(m_Prompts.boxes.size(), 1);
        QCOMPARE(m_Prompts.boxes[0].text, QString("The UDB Data transfer successfully!"));
        QCOMPARE(m_Prompts.boxes[0].caption, QString("Transfer UDB Data"));
    }

    void cancelAndCloseRequestsEndTheTransferOnceTheWorkerIsDone() {
        MakeSampleDatabase(SAMPLE_FULL);
        // A box paced at line speed, so the transfer is still running when the user cancels.
        SimProcess box({"--baud", "115200"});
        CLinkDlg dlg(m_Prompts);
        QTimer::singleShot(400, &dlg, [&] {
            dlg.close(); // a window-manager close acts as Cancel
            dlg.close(); // and a second request changes nothing
        });
        QVERIFY(Run(dlg, box.devicePath(), LINK_DOWNLOAD_UDB, 1));
        QVERIFY(dlg.Reported());
        QVERIFY(!dlg.Succeeded());
        QCOMPARE(m_Prompts.boxes.size(), 1);
        QCOMPARE(m_Prompts.boxes[0].text, QString("The UDB Data transfer error!"));
    }
};

QTEST_MAIN(LinkDlgTest)
#include "LinkDlgTest.moc"
