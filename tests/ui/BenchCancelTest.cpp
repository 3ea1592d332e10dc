#include "ScriptedPrompts.h"
#include "SimProcess.h"
#include "TestSupport.h"
#include "app/BenchRunner.h"
#include "app/ServiceBench.h"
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
        // The port's transfer log ends as cancelled, not as a success.
        if (!job.LogPath().empty()) {
            const std::string log = ReadText(job.LogPath());
            QVERIFY2(log.find("cancelled") != std::string::npos, log.c_str());
            QVERIFY2(log.find("success") == std::string::npos, log.c_str());
        }
        const std::string boxLog = box.readLog();
        if (untouched)
            QVERIFY2(boxLog.find("recv W") == std::string::npos, boxLog.c_str());
        QVERIFY(!std::filesystem::exists(box.outDir() + "/downloaded.UDB"));
    }

    // A Cancel that comes after the write has reported its success (the command is in its
    // closing pauses) changes nothing: the result came first, and the row, the summary and the
    // log all say it succeeded.
    void aCancelAfterTheResultLeavesTheSuccess() {
        const QString mine = m_Tmp.filePath(QStringLiteral("Mine.UDB"));
        QVERIFY(WriteSampleUdb(mine.toStdString(), SAMPLE_SMALL, 7));
        SimProcess box;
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
        const CPortJob& job = bench.Runner().Jobs()[0];
        // The box has confirmed the write; the command's result (and the log of that step)
        // reach the bench after its closing pauses, just before it ends.
        QVERIFY(QTest::qWaitFor(
            [&] { return box.readLog().find("stored downloaded.UDB") != std::string::npos; },
            30000));
        const std::string backupLog = job.LogPath();
        QVERIFY(QTest::qWaitFor(
            [&] {
                return job.LogPath() != backupLog &&
                       job.ResultText() == "The UDB Data transfer successfully!";
            },
            30000));
        bench.CancelButton(0)->click();
        QVERIFY(QTest::qWaitFor([&] { return !bench.Runner().Running(); }, 30000));
        QVERIFY2(job.GetState() == CPortJob::Succeeded,
                 qPrintable(QStringLiteral("%1, exit %2: %3")
                                .arg(job.StateText())
                                .arg(job.ExitCode())
                                .arg(QString::fromStdString(job.Reason()))));
        QCOMPARE(bench.Summary()->text(), QStringLiteral("1 of 1 boxes succeeded"));
        QVERIFY(std::filesystem::exists(box.outDir() + "/downloaded.UDB"));
    }
};

QTEST_MAIN(BenchCancelTest)
#include "BenchCancelTest.moc"
