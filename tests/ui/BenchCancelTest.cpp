#include "ScriptedPrompts.h"
#include "SimProcess.h"
#include "TestSupport.h"
#include "boxui/BenchRunner.h"
#include "boxui/ServiceBench.h"
#include "link/BenchJobs.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>

// The service bench's Cancel on a row that writes a database, against the simulated box: in
// the connect or in the backup read the box is left untouched, and the row, the summary and
// the port's log all say that it was cancelled and that nothing was written; during the write
// they say that the write was interrupted.
class BenchCancelTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_Tmp;

  private slots:
    void initTestCase() { qputenv("XDG_DATA_HOME", QFile::encodeName(m_Tmp.filePath("data"))); }

    void aCancelledRowSaysWhatReachedTheBox_data() {
        QTest::addColumn<QStringList>("boxArgs");
        QTest::addColumn<QString>("cancelWhen"); // the box's log line
        QTest::addColumn<QString>("said");       // in the row's reason
        QTest::addColumn<bool>("untouched");
        const QString none = QStringLiteral("Cancelled: nothing was written to the box.");
        QTest::newRow("connect") << QStringList{"--fault", "delay:500"} << "recv P" << none << true;
        QTest::newRow("backup") << QStringList{"--baud", "9600"} << "recv V" << none << true;
        QTest::newRow("write") << QStringList{} << "recv table 0 blocks"
                               << "Cancelled during the write: the box may now hold only part "
                                  "of the database. Write it again."
                               << false;
    }
    void aCancelledRowSaysWhatReachedTheBox() {
        QFETCH(QStringList, boxArgs);
        QFETCH(QString, cancelWhen);
        QFETCH(QString, said);
        QFETCH(bool, untouched);
        const QString boxFile = m_Tmp.filePath(QStringLiteral("box.UDB"));
        const QString mine = m_Tmp.filePath(QStringLiteral("Mine.UDB"));
        QVERIFY(WriteSampleUdb(boxFile.toStdString(), SAMPLE_SMALL, 1));
        QVERIFY(WriteSampleUdb(mine.toStdString(), SAMPLE_SMALL, 7));
        std::vector<std::string> args{"--udb", boxFile.toStdString()};
        for (const QString& a : boxArgs)
            args.push_back(a.toStdString());
        SimProcess box(args);
        QVERIFY(box.started());

        ScriptedPrompts prompts;
        CServiceBench bench(prompts);
        bench.Runner().SetProgram(QStringLiteral(SOVREK_CLI));
        bench.Runner().SetExtraWords({"--timing-scale", "1"});
        bench.SetPortSource([] { return std::vector<SerialPortInfo>{}; });
        bench.AddPort(QString::fromStdString(box.devicePath()));
        bench.SetJob(BenchJob::DownloadUdb);
        bench.SetInput(mine);
        prompts.answers.push_back(Prompts::Answer::Yes);
        QVERIFY(bench.Start());
        QVERIFY(QTest::qWaitFor(
            [&] { return box.readLog().find(cancelWhen.toStdString()) != std::string::npos; },
            30000));
        bench.CancelButton(0)->click();
        QVERIFY(QTest::qWaitFor([&] { return !bench.Runner().Running(); }, 30000));

        const CPortJob& job = bench.Runner().Jobs()[0];
        QCOMPARE(job.GetState(), CPortJob::Cancelled);
        QVERIFY2(QString::fromStdString(job.Reason()).contains(said), job.Reason().c_str());
        const QString summary = bench.Summary()->text();
        QVERIFY2(summary.contains(QStringLiteral(" (cancelled): ")) && summary.contains(said),
                 qPrintable(summary));
        QVERIFY2(!summary.contains(QStringLiteral("successfully")), qPrintable(summary));
        // The port's transfer log (the whole job's: its connect and backup read may have
        // succeeded) ends as cancelled, not as a success.
        if (!job.LogPath().empty()) {
            const std::string log = ReadText(job.LogPath());
            const size_t result = log.rfind("\nResult:");
            QVERIFY2(result != std::string::npos, log.c_str());
            const std::string end = log.substr(result, log.find('\n', result + 1) - result);
            QVERIFY2(end.find("cancelled") != std::string::npos, log.c_str());
            QVERIFY2(end.find("success") == std::string::npos, log.c_str());
        }
        const std::string boxLog = box.readLog();
        if (untouched)
            QVERIFY2(boxLog.find("recv W") == std::string::npos, boxLog.c_str());
        QVERIFY(!std::filesystem::exists(box.outDir() + "/downloaded.UDB"));
    }

    // A command that ends well all the same after the bench cancelled it (its result came
    // first: the stop reached it in its closing pauses) is a success in the row and the
    // summary. The command here is a stand-in that lets the SIGINT pass and exits 0.
    void aCommandThatEndsWellAfterTheCancelSucceeded() {
        const QString program = m_Tmp.filePath(QStringLiteral("finishes-anyway"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\ntrap '' INT\n"
                     "echo '{\"event\":\"status\",\"text\":\"closing\"}' >&2\n"
                     "sleep 1\nexit 0\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ScriptedPrompts prompts;
        CServiceBench bench(prompts);
        bench.Runner().SetProgram(program);
        QVERIFY(bench.Runner().Start({"connect"}, {QStringLiteral("/dev/null")}, 0));
        const CPortJob& job = bench.Runner().Jobs()[0];
        QVERIFY(QTest::qWaitFor([&] { return job.Status() == "closing"; }, 30000));
        bench.Runner().Cancel(0);
        QVERIFY(bench.Runner().Cancelling(0));
        QVERIFY(QTest::qWaitFor([&] { return !bench.Runner().Running(); }, 30000));
        QCOMPARE(job.GetState(), CPortJob::Succeeded);
        QCOMPARE(bench.Summary()->text(), QStringLiteral("1 of 1 boxes succeeded"));
    }
};

QTEST_MAIN(BenchCancelTest)
#include "BenchCancelTest.moc"
