/*
 * Drives the link dialog against a simulated box for the plain cases: a connect that works, a
 * silent box, a port that cannot be opened, an upload, a cancel during a download, the
 * whole-transfer line and the switch-off warning. Run is the common path for each test: it builds
 * a database wrapper for the operation, sets the port with no size, scales the timing, runs the
 * dialog modally and stores the database afterwards. The tests then read the dialog's flags and
 * texts, the globals the transfer filled, and the boxes the scripted prompts recorded. init clears
 * the prompts and the globals before each test.
 */
#include "boxui/LinkDlg.h"
#include "HexImage.h"
#include "MemoryDatabase.h"
#include "ScriptedPrompts.h"
#include "SimProcess.h"
#include "TestSupport.h"
#include "db/Database.h"
#include "db/DatabaseImage.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"
#include "prep/HexScanner.h"

#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <memory>

class LinkDlgTest : public QObject {
    Q_OBJECT

    ScriptedPrompts m_Prompts;

    // Returns DoModal's result, which is false when the port cannot be opened; database.Store()
    // runs even then.
    bool Run(CLinkDlg& dlg, const std::string& device, int operation, double scale) {
        MemoryDatabase database(operation);
        dlg.SetDatabase(database.get());
        dlg.SetTransfer(LinkPort{1, device}, operation, nullptr);
        dlg.SetTiming(LinkTiming{}.Scaled(scale));
        const bool ran = dlg.DoModal();
        database.Store();
        return ran;
    }

  private slots:
    void init() {
        m_Prompts = ScriptedPrompts();
        ResetDatabaseState();
        ResetStbInfo();
    }

    // A SimProcess with no arguments behaves normally; after the connect g_StbInfo holds the box's
    // identity.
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

    // Scale 50 stretches the waits. The dialog must show one error box, and the data version must
    // stay at "...".
    void aSilentBoxGivesTheConnectionErrorOnce() {
        SimProcess box({"--fault", "silence"});
        CLinkDlg dlg(m_Prompts);
        QVERIFY(Run(dlg, box.devicePath(), LINK_CONNECT, 50));
        QVERIFY(!dlg.Succeeded());
        QCOMPARE(m_Prompts.boxes.size(), 1);
        QCOMPARE(m_Prompts.boxes[0].text.section('\n', 0, 0),
                 QString("Error! Connect with the SetTopBox."));
        QCOMPARE(m_Prompts.boxes[0].caption, QString("Connection Error"));
        QCOMPARE(QString(g_StbInfo.dataVersion), QString("..."));
    }

    // No box is started: the port open fails, so DoModal returns false and nothing is reported.
    // The single box gives the system error with the port name, then the reason on a later line.
    void aPortThatCannotBeOpenedRunsNothing() {
        CLinkDlg dlg(m_Prompts);
        QVERIFY(!Run(dlg, "/dev/sovrek-no-such-port", LINK_CONNECT, 4));
        QVERIFY(!dlg.Reported());
        // One box, before the transfer's own opens: the system's text, then the reason.
        QCOMPARE(m_Prompts.boxes.size(), 1);
        QCOMPARE(m_Prompts.boxes[0].caption, QString("Serial Communication Device Error"));
        QVERIFY(m_Prompts.boxes[0].text.startsWith(
            QStringLiteral("No such file or directory (/dev/sovrek-no-such-port).\n")));
        QVERIFY(m_Prompts.boxes[0].text.contains(
            QStringLiteral("\n/dev/sovrek-no-such-port does not exist.")));
    }

    // The six satellites come from the simulated box's database, not from a sample made here.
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

    // A full database at 115200 baud is still being sent after 400 ms, so the close lands
    // mid-transfer. The dialog must end as cancelled, not as reported.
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
        QVERIFY(!dlg.Reported());
        QVERIFY(dlg.Cancelled());
        QVERIFY(!dlg.Succeeded());
        QCOMPARE(m_Prompts.boxes.size(), 1);
        // The failure box as described, then what the cancel means for the box.
        QCOMPARE(m_Prompts.boxes[0].text.section('\n', 0, 0),
                 QString("The UDB Data transfer error!"));
        QCOMPARE(m_Prompts.boxes[0].text.section('\n', 1, 1),
                 QString("Cancelled during the write: the box may now hold only part of the "
                         "database. Write it again."));
    }

    // Under the status line: all five tables together, with the rate and the time left once
    // the line has run for a while. The status line itself goes on as before.
    void theWholeTransferShowsUnderTheStatusLine() {
        // Small enough to finish in about four seconds at line speed, yet long enough for the rate
        // and the time left to appear.
        MakeSampleDatabase({12, 300, 700, 90});
        uint32_t sizes[TABLE_IMAGE_COUNT];
        DatabaseImageSizes(sizes);
        // The total is the sum of the five table image sizes, which is the byte count the
        // whole-transfer line must reach.
        const uint32_t total = sizes[0] + sizes[1] + sizes[2] + sizes[3] + sizes[4];
        SimProcess box({"--baud", "115200"}); // about 4 s at line speed
        CLinkDlg dlg(m_Prompts);
        QStringList seen;
        QStringList statuses;
        QTimer sample;
        connect(&sample, &QTimer::timeout, &dlg, [&] {
            if (seen.isEmpty() || seen.last() != dlg.OverallText())
                seen << dlg.OverallText();
            if (statuses.isEmpty() || statuses.last() != dlg.StatusText())
                statuses << dlg.StatusText();
        });
        sample.start(50);
        QVERIFY(Run(dlg, box.devicePath(), LINK_DOWNLOAD_UDB, 10));
        QVERIFY(dlg.Succeeded());

        // Only the text up to the first ')' is compared, so the rate and time fields that may
        // follow at the end are ignored.
        QCOMPARE(dlg.OverallText().left(dlg.OverallText().indexOf(')') + 1),
                 QStringLiteral("Whole transfer: 100% (%1 of %1 bytes)").arg(total));
        // "[1-9][0-9]?" accepts 1 to 99 only, so a line matches only while the transfer runs,
        // never at 0% or 100%.
        const QRegularExpression running(
            QStringLiteral("^Whole transfer: [1-9][0-9]?% \\(\\d+ of %1 bytes\\), "
                           "\\d+\\.\\d kB/s, \\d+ s left$")
                .arg(total));
        QVERIFY2(!seen.filter(running).isEmpty(), qPrintable(seen.join('\n')));
        // The per-table lines of the status line are still there, one table after the other.
        QVERIFY2(
            !statuses.filter(QRegularExpression("^TV CH Image Size \\[33600 Byte\\]")).isEmpty(),
            qPrintable(statuses.join('\n')));
        // A database transfer must not show the switch-off warning.
        QVERIFY(!dlg.SwitchOffWarningShown());
    }

    // Rewriting the box's software warns against switching it off, by either way.
    void aMainImageWarnsNotToSwitchTheBoxOff_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<bool>("overallShown");
        // Each row gives the operation, whether the warning shows, and whether the whole-transfer
        // line shows; a connect shows neither.
        QTest::newRow("via main") << int(LINK_MAIN_VIA_MAIN) << true << true;
        QTest::newRow("via boot") << int(LINK_MAIN_VIA_BOOT) << true << true;
        QTest::newRow("database") << int(LINK_DOWNLOAD_UDB) << false << true;
        QTest::newRow("connect") << int(LINK_CONNECT) << false << false;
    }
    void aMainImageWarnsNotToSwitchTheBoxOff() {
        QFETCH(int, operation);
        QFETCH(bool, warned);
        QFETCH(bool, overallShown);
        MakeSampleDatabase(SAMPLE_SMALL);
        TempDir tmp;
        // 9000 bytes, so both main-image rows must end at "9000 of 9000 bytes".
        const std::vector<uint8_t> image = MakeMainImage({}, 9000, 2);
        WriteHexFile(tmp.path("image.hex"), image);
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
            std::fopen(tmp.path("image.hex").c_str(), "r"), std::fclose);
        // Only the boot row starts the box with --boot.
        SimProcess box(operation == LINK_MAIN_VIA_BOOT ? std::vector<std::string>{"--boot"}
                                                       : std::vector<std::string>{});
        CLinkDlg dlg(m_Prompts);
        dlg.SetMainImage(HexImageReader(file.get()));
        bool warnedWhileRunning = false;
        bool overallWhileRunning = false;
        // A zero timeout fires on the first turn of the event loop, which is DoModal's own, so it
        // reads the dialog while the transfer runs.
        QTimer::singleShot(0, &dlg, [&] {
            warnedWhileRunning = dlg.SwitchOffWarningShown();
            overallWhileRunning = dlg.OverallIsShown();
        });
        QVERIFY(Run(dlg, box.devicePath(), operation, 20));
        QVERIFY(dlg.Succeeded());
        QCOMPARE(warnedWhileRunning, warned);
        QCOMPARE(overallWhileRunning, overallShown);
        // The byte count is checked only for the two main-image operations, whose total is the
        // image's 9000 bytes.
        if (operation == LINK_MAIN_VIA_MAIN || operation == LINK_MAIN_VIA_BOOT)
            QVERIFY2(dlg.OverallText().startsWith("Whole transfer: 100% (9000 of 9000 bytes)"),
                     qPrintable(dlg.OverallText()));
    }
};

QTEST_MAIN(LinkDlgTest)
#include "LinkDlgTest.moc"
