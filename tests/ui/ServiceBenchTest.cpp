/*
 * Drives the Service Bench window through scripted dialog answers against simulated boxes,
 * checking what its table, summary, buttons, log files and saved files show once a job has run on
 * several serial ports. Each case builds simulated boxes and a bench on their device paths, sets a
 * job and its input, then calls Start, which only launches the per-port commands; the case then
 * waits for the runner to stop while the event loop keeps running. ScriptedPrompts is shared by
 * every case: answers and choices are queued before the call that asks, and each question shown is
 * recorded for later checks. init resets it before every case.
 */
#include "boxui/ServiceBench.h"
#include "BenchWiring.h"
#include "ScriptedPrompts.h"
#include "SimProcess.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "boxui/BenchCommands.h"
#include "boxui/BenchRunner.h"
#include "common/TransferLog.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"
#include "link/BatchPlan.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <memory>

namespace {

// A device path that does not exist, so the command run on it fails with a "does not exist"
// reason. The test feeds it in among real simulated ports.
constexpr const char* MISSING_PORT = "/dev/sovrek-bench-no-such-port";
// Upper bound for each wait on a run or a progress step; slow boxes take seconds per upload.
constexpr int RUN_LIMIT_MS = 60000;

// kill with signal 0 sends nothing and only probes the process id. This returns true only when the
// call fails with ESRCH (no such process), so a failure for any other reason, such as EPERM,
// counts as still present.
bool ProcessGone(qint64 pid) {
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Three boxes that answer with their own identities; `slow` ones send at 38400 baud, so an
// upload takes seconds.
struct Boxes {
    // One simulated box per entry in the constructor's argument, in the same order, so index i
    // here is port i of the bench when ports are added in this order.
    std::vector<std::unique_ptr<SimProcess>> sims;
    // Each box gets its identity from the table below by index, which holds four names, so at most
    // four boxes can be asked for. The slow flag adds the baud words to that box's arguments.
    explicit Boxes(const std::vector<bool>& slow) {
        const char* names[] = {"BOX-A", "BOX-B", "BOX-C", "BOX-D"};
        for (size_t i = 0; i < slow.size(); ++i) {
            std::vector<std::string> args = {"--identity", names[i]};
            if (slow[i])
                args.insert(args.end(), {"--baud", "38400"});
            sims.push_back(std::make_unique<SimProcess>(args));
        }
    }
    // Device path of box i, used as the port name handed to the bench and compared with paths in
    // the summary.
    QString Device(size_t i) const { return QString::fromStdString(sims[i]->devicePath()); }
};

} // namespace

class ServiceBenchTest : public QObject {
    Q_OBJECT

    ScriptedPrompts m_Prompts;
    // Every path the bench asked to open through its log opener, in call order; cleared in init.
    QStringList m_Opened;

    // Builds a bench that asks its questions through m_Prompts and runs the SOVREK_CLI program
    // with the extra words added to each command. The port source returns no ports, so only the
    // ports added here appear and are ticked. The log opener records the path and reports success,
    // so no viewer starts. Ports are added in the given order, which is the row order of a run.
    std::unique_ptr<CServiceBench> Bench(const QStringList& ports) {
        auto bench = std::make_unique<CServiceBench>(m_Prompts);
        bench->Runner().SetProgram(QStringLiteral(SOVREK_CLI));
        bench->Runner().SetExtraWords({"--timing-scale", "4"});
        bench->SetPortSource([] { return std::vector<SerialPortInfo>{}; });
        bench->SetLogOpener([this](const QString& path) {
            m_Opened << path;
            return true;
        });
        for (const QString& port : ports)
            bench->AddPort(port);
        return bench;
    }

    // Reads the text of one result cell; the row and column must already hold an item, that is, a
    // run must have filled the table.
    static QString Cell(CServiceBench& bench, int row, int column) {
        return bench.Table()->item(row, column)->text();
    }

    static bool WaitForRun(CServiceBench& bench) {
        // qWaitFor keeps processing events while it polls, so the runner's process signals are
        // delivered. It returns false if the runner still runs after RUN_LIMIT_MS.
        return QTest::qWaitFor([&] { return !bench.Runner().Running(); }, RUN_LIMIT_MS);
    }

  private slots:
    // QtTest calls init before every test function, so each case starts with no queued answers, no
    // recorded questions and no opened logs.
    void init() {
        m_Prompts = ScriptedPrompts();
        m_Opened.clear();
    }

    // Connect on four ports, the third of which does not exist: each real box succeeds with its
    // identity, the missing one fails with a reason, and the summary names only the failure.
    void connectRunsOnEveryBoxAndTheMissingPortFails() {
        Boxes boxes({false, false, false});
        auto bench = Bench({boxes.Device(0), boxes.Device(1), MISSING_PORT, boxes.Device(2)});
        // All four added ports are ticked, so all four become rows.
        QCOMPARE(bench->CheckedPorts().size(), 4);
        bench->SetJob(BenchJob::Connect);
        QVERIFY(bench->Start());
        QVERIFY(WaitForRun(*bench));

        QTableWidget* table = bench->Table();
        QCOMPARE(table->rowCount(), 4);
        // The good rows skip row 2, the missing port; the third simulated box therefore sits on
        // row 3 and answers as BOX-C.
        const struct {
            int row;
            const char* box;
        } good[] = {{0, "BOX-A"}, {1, "BOX-B"}, {3, "BOX-C"}};
        for (const auto& g : good) {
            QCOMPARE(Cell(*bench, g.row, CServiceBench::STATE), QString("Succeeded"));
            QCOMPARE(Cell(*bench, g.row, CServiceBench::BOX), QString(g.box));
            // Runner jobs are indexed like table rows, so row g.row's job holds that box's log
            // path.
            const CPortJob& job = bench->Runner().Jobs()[g.row];
            QVERIFY(QFileInfo(QString::fromStdString(job.LogPath())).isFile());
            // A finished row can open its log but no longer be cancelled.
            QVERIFY(bench->LogButton(g.row)->isEnabled());
            QVERIFY(!bench->CancelButton(g.row)->isEnabled());
        }
        QCOMPARE(Cell(*bench, 2, CServiceBench::STATE), QString("Failed"));
        QCOMPARE(Cell(*bench, 2, CServiceBench::BOX), QString());
        const QString reason = Cell(*bench, 2, CServiceBench::DETAILS);
        // The failing command's reason is shown whole in the details cell; QVERIFY2 prints it when
        // it lacks the expected words.
        QVERIFY2(reason.contains(QString(MISSING_PORT) + " does not exist"), qPrintable(reason));

        // The summary is one count line followed by one line per row that did not succeed, as
        // "<port> (failed): <details>". With one failure out of four this gives exactly two lines.
        const QStringList summary = bench->Summary()->text().split('\n');
        QCOMPARE(summary.size(), 2);
        QCOMPARE(summary[0], QString("3 of 4 boxes succeeded"));
        QCOMPARE(summary[1], QString(MISSING_PORT) + " (failed): " + reason);

        // A row's log opens the log of that box's run.
        bench->LogButton(1)->click();
        QCOMPARE(m_Opened,
                 QStringList{QString::fromStdString(bench->Runner().Jobs()[1].LogPath())});
        // After a run with a failure, Retry and Start are enabled and Cancel All is not, since
        // nothing runs.
        QVERIFY(bench->RetryButton()->isEnabled());
        QVERIFY(!bench->CancelAllButton()->isEnabled());
        QVERIFY(bench->StartButton()->isEnabled());
    }

    // Upload into a folder: each box's database is saved as "<identity>-<short port name>.UDB".
    void uploadSavesOneFilePerBoxNamedAfterBoxAndPort() {
        Boxes boxes({false, false, false});
        QTemporaryDir folder;
        auto bench = Bench({boxes.Device(0), boxes.Device(1), boxes.Device(2)});
        bench->SetJob(BenchJob::Upload);
        bench->SetInput(folder.path());
        QVERIFY(bench->Start());
        QVERIFY(WaitForRun(*bench));
        QCOMPARE(bench->Summary()->text(), QString("3 of 3 boxes succeeded"));
        QStringList expected;
        const char* names[] = {"BOX-A", "BOX-B", "BOX-C"};
        for (size_t i = 0; i < 3; ++i)
            expected << QStringLiteral("%1-%2.UDB")
                            .arg(names[i], QString::fromStdString(
                                               PortShortName(boxes.sims[i]->devicePath())));
        // entryList with QDir::Name returns names sorted, so the expected list, built in port
        // order, must be sorted too before comparing.
        expected.sort();
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files, QDir::Name), expected);
        for (const QString& name : expected)
            QVERIFY(QFileInfo(folder.filePath(name)).size() > 0);
    }

    // Writes one database to two boxes, then uploads from both into a new folder and compares each
    // saved file byte for byte with the sent one.
    void aDatabaseIsWrittenToEveryBox() {
        Boxes boxes({false, false});
        QTemporaryDir folder;
        const QString mine = folder.filePath("Mine.UDB");
        QVERIFY(WriteSampleUdb(mine.toStdString(), SAMPLE_SMALL, 7));
        auto bench = Bench({boxes.Device(0), boxes.Device(1)});
        bench->SetJob(BenchJob::DownloadUdb);
        bench->SetInput(mine);
        // Writing to boxes is confirmed first, so one Yes is queued for Start's question.
        m_Prompts.answers.push_back(Prompts::Answer::Yes);
        QVERIFY(bench->Start());
        QVERIFY(WaitForRun(*bench));
        QCOMPARE(bench->Summary()->text(), QString("2 of 2 boxes succeeded"));
        // Each box holds the file now: an upload from both gives it back.
        const QString back = folder.filePath("back");
        // A separate empty folder, so the uploaded files are not mixed with Mine.UDB.
        QVERIFY(QDir().mkpath(back));
        bench->SetJob(BenchJob::Upload);
        bench->SetInput(back);
        QVERIFY(bench->Start());
        QVERIFY(WaitForRun(*bench));
        const QStringList files = QDir(back).entryList(QDir::Files);
        QCOMPARE(files.size(), 2);
        for (const QString& name : files)
            QCOMPARE(ReadBytes(QDir(back).filePath(name).toStdString()),
                     ReadBytes(mine.toStdString()));
    }

    // One slow box cancelled in the middle of its upload; the others go on and succeed, the
    // window's event loop runs all the while, and Retry Failed runs only the cancelled one.
    void cancelOneRowThenRetryOnlyIt() {
        // Only the middle box is slow, so its upload is still under way when the other two have
        // finished.
        Boxes boxes({false, true, false});
        QTemporaryDir folder;
        auto bench = Bench({boxes.Device(0), boxes.Device(1), boxes.Device(2)});
        bench->SetJob(BenchJob::Upload);
        bench->SetInput(folder.path());

        // The timer fires every 5 ms on the same event loop as the bench. ticksWhileRunning counts
        // ticks seen while any job was Running, which can only grow if the loop keeps turning
        // during the run.
        int ticks = 0, ticksWhileRunning = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, this, [&] {
            ++ticks;
            for (const CPortJob& job : bench->Runner().Jobs())
                if (job.GetState() == CPortJob::Running) {
                    ++ticksWhileRunning;
                    break;
                }
        });
        timer.start(5);

        QVERIFY(bench->Start());
        // Start hands the work to the commands and returns at once.
        QVERIFY(bench->Runner().Running());
        // While the run goes on, Cancel All is available and Start is not.
        QVERIFY(bench->CancelAllButton()->isEnabled());
        QVERIFY(!bench->StartButton()->isEnabled());
        // A reference into the runner's job list, read again on each poll to watch the slow box's
        // progress.
        const CPortJob& slow = bench->Runner().Jobs()[1];
        // Cancelling between 0 and 50 percent lands in the middle of the upload, after it began
        // and well before it ends.
        QVERIFY(QTest::qWaitFor([&] { return slow.Percent() > 0 && slow.Percent() < 50; },
                                RUN_LIMIT_MS));
        QCOMPARE(Cell(*bench, 1, CServiceBench::BOX), QString("BOX-B"));
        bench->CancelButton(1)->click();
        // The row's Cancel button is disabled at once on click, before the command has stopped.
        QVERIFY(!bench->CancelButton(1)->isEnabled());
        QVERIFY(WaitForRun(*bench));
        timer.stop();
        QVERIFY(ticksWhileRunning > 0);

        QCOMPARE(Cell(*bench, 0, CServiceBench::STATE), QString("Succeeded"));
        // A finished row says what came of it, not the last step it showed.
        QCOMPARE(Cell(*bench, 0, CServiceBench::DETAILS),
                 QString("The UDB Data transfer successfully!"));
        QCOMPARE(Cell(*bench, 1, CServiceBench::STATE), QString("Cancelled"));
        QCOMPARE(Cell(*bench, 2, CServiceBench::STATE), QString("Succeeded"));
        // The summary's first failure line names the cancelled port with "(cancelled)"; only its
        // start is checked, since the reason text follows.
        QVERIFY(bench->Summary()->text().startsWith("2 of 3 boxes succeeded\n" + boxes.Device(1) +
                                                    " (cancelled): "));
        // The cancelled upload leaves no file, so only the two finished boxes saved one.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 2);

        // Log paths from the first run, kept to show after the retry which rows ran again.
        std::vector<std::string> logs;
        for (const CPortJob& job : bench->Runner().Jobs())
            logs.push_back(job.LogPath());
        // Retry reruns only rows that did not succeed: rows 0 and 2 stay Succeeded right after the
        // click, while the runner is running again for row 1.
        bench->RetryButton()->click();
        QCOMPARE(bench->Runner().Jobs()[0].GetState(), CPortJob::Succeeded);
        QCOMPARE(bench->Runner().Jobs()[2].GetState(), CPortJob::Succeeded);
        QVERIFY(bench->Runner().Running());
        QVERIFY(WaitForRun(*bench));
        QCOMPARE(bench->Summary()->text(), QString("3 of 3 boxes succeeded"));
        // The others kept their runs; only the cancelled box ran again, with a log of its own.
        QCOMPARE(bench->Runner().Jobs()[0].LogPath(), logs[0]);
        QCOMPARE(bench->Runner().Jobs()[2].LogPath(), logs[2]);
        QVERIFY(bench->Runner().Jobs()[1].LogPath() != logs[1]);
        // The retried box now saves its file, giving one per box; Retry is then disabled because
        // no row is left to retry.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), 3);
        QVERIFY(!bench->RetryButton()->isEnabled());
    }

    // With a limit of 1 and three slow boxes, no more than one command has a process at any
    // sampled moment, and Cancel All also cancels the rows still waiting.
    void atMostTheLimitRunAtOnce() {
        Boxes boxes({true, true, true});
        QTemporaryDir folder;
        auto bench = Bench({boxes.Device(0), boxes.Device(1), boxes.Device(2)});
        bench->SetJob(BenchJob::Upload);
        bench->SetInput(folder.path());
        bench->SetLimit(1);
        int most = 0;
        QTimer timer;
        // Counts rows with a live process id every 5 ms and keeps the largest count seen in most.
        connect(&timer, &QTimer::timeout, this, [&] {
            int running = 0;
            for (int row = 0; row < 3; ++row)
                running += bench->Runner().ProcessId(row) > 0;
            most = std::max(most, running);
        });
        timer.start(5);
        QVERIFY(bench->Start());
        // Right after Start, row 0 has taken the only slot, so row 1 is queued and shows Waiting.
        QCOMPARE(Cell(*bench, 1, CServiceBench::STATE), QString("Waiting"));
        // Cancel All: the running one is cancelled, the waiting ones never start.
        QVERIFY(
            QTest::qWaitFor([&] { return bench->Runner().Jobs()[0].Percent() > 0; }, RUN_LIMIT_MS));
        bench->CancelAllButton()->click();
        QVERIFY(WaitForRun(*bench));
        // Never more than one command ran at once, and the queued rows were never started.
        QCOMPARE(most, 1);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(Cell(*bench, row, CServiceBench::STATE), QString("Cancelled"));
        QCOMPARE(bench->Summary()->text().split('\n').first(), QString("0 of 3 boxes succeeded"));
        // No upload finished, so the folder stays empty.
        QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    }

    // A command that cannot be run fails its port with the reason; the next ones still start,
    // one at a time.
    void aProgramThatCannotRunFailsEveryPort_data() {
        // program is the command path given to the runner, an empty QString makes the runner
        // search for it; the reason must start with reasonStart and end with reasonEnd.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("reasonStart");
        QTest::addColumn<QString>("reasonEnd"); // after the system's words
        // A path that does not exist: the reason is the path, a colon and then the system's error
        // text.
        QTest::newRow("missing") << "/no/such/sovrek-cli"
                                 << "/no/such/sovrek-cli: "
                                 << "No such file or directory";
        // No program set: the reason lists where the runner looked and has no system text after
        // it, so reasonEnd is empty and any ending matches.
        QTest::newRow("not found")
            << QString()
            << "sovrek-cli was not found beside this program, in ../libexec/sovrek beside it or "
               "on PATH"
            << QString();
    }
    void aProgramThatCannotRunFailsEveryPort() {
        QFETCH(QString, program);
        QFETCH(QString, reasonStart);
        QFETCH(QString, reasonEnd);
        // These ports are never opened, since no command can start; the failure comes from
        // launching the program.
        auto bench = Bench({"/dev/ttyUSB5", "/dev/ttyUSB6", "/dev/ttyUSB7"});
        bench->Runner().SetProgram(program);
        bench->SetJob(BenchJob::Connect);
        // With a limit of 1 each port starts only after the one before has failed, so every row
        // must still be reached one at a time.
        bench->SetLimit(1);
        // Finished must be emitted exactly once for the whole run, even when every launch fails.
        QSignalSpy finished(&bench->Runner(), &CBenchRunner::Finished);
        // The return value is not checked here; the rows and the signal show the outcome.
        bench->Start();
        QVERIFY(WaitForRun(*bench));
        QCOMPARE(finished.size(), 1);
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(Cell(*bench, row, CServiceBench::STATE), QString("Failed"));
            const QString reason = Cell(*bench, row, CServiceBench::DETAILS);
            QVERIFY2(reason.startsWith(reasonStart) && reason.endsWith(reasonEnd),
                     qPrintable(reason));
        }
        QCOMPARE(bench->Summary()->text().split('\n').first(), QString("0 of 3 boxes succeeded"));
    }

    void closingDuringARunAsksThenCancelsEveryCommand() {
        // Two slow uploads keep both commands running while the window is asked to close.
        Boxes boxes({true, true});
        QTemporaryDir folder;
        auto bench = Bench({boxes.Device(0), boxes.Device(1)});
        bench->SetJob(BenchJob::Upload);
        bench->SetInput(folder.path());
        bench->show();
        QVERIFY(bench->Start());
        // qWaitFor with no timeout uses its default; both rows have a process once row 1 has one,
        // since the default limit lets both run together.
        QVERIFY(QTest::qWaitFor([&] { return bench->Runner().ProcessId(1) > 0; }));
        // Process ids are taken before closing, because a cancelled row may no longer report one.
        const qint64 pids[] = {bench->Runner().ProcessId(0), bench->Runner().ProcessId(1)};

        // No to the close question: close returns false, the window stays shown and the commands
        // go on.
        m_Prompts.answers.push_back(Prompts::Answer::No);
        QVERIFY(!bench->close());
        QVERIFY(bench->isVisible());
        QCOMPARE(m_Prompts.boxes.size(), 1);
        // The close question has Yes and No buttons only.
        QCOMPARE(m_Prompts.boxes[0].buttons, Prompts::Buttons::YesNo);
        QVERIFY(bench->Runner().Running());

        // Yes: the window closes and every running command is cancelled, so both processes end and
        // both rows read Cancelled.
        m_Prompts.answers.push_back(Prompts::Answer::Yes);
        QVERIFY(bench->close());
        QVERIFY(!bench->isVisible());
        QVERIFY(WaitForRun(*bench));
        for (qint64 pid : pids)
            QVERIFY(ProcessGone(pid));
        QCOMPARE(Cell(*bench, 0, CServiceBench::STATE), QString("Cancelled"));
        QCOMPARE(Cell(*bench, 1, CServiceBench::STATE), QString("Cancelled"));
    }

    // Destroying the bench while a command runs stops that command: the process is already gone
    // right after reset, with no wait in between.
    void theWindowGoingStopsItsCommands() {
        Boxes boxes({true});
        QTemporaryDir folder;
        auto bench = Bench({boxes.Device(0)});
        bench->SetJob(BenchJob::Upload);
        bench->SetInput(folder.path());
        QVERIFY(bench->Start());
        QVERIFY(QTest::qWaitFor([&] { return bench->Runner().ProcessId(0) > 0; }));
        const qint64 pid = bench->Runner().ProcessId(0);
        bench.reset();
        QVERIFY(ProcessGone(pid));
    }

    // The main window asks about a running bench too: with no bench window open it closes without
    // a question; with a run going, No keeps both open and running, Yes closes and cancels.
    void closingTheMainWindowDuringARunAsksToo() {
        Boxes boxes({true});
        QTemporaryDir folder;
        CMainFrame frame;
        // Hooks the bench command onto the frame, with the frame's questions going to m_Prompts;
        // the returned object owns the bench window once it is opened.
        auto* commands = BenchCommandsOn(frame, m_Prompts);
        frame.show();
        QVERIFY(frame.close()); // no bench yet: nothing to ask
        QVERIFY(m_Prompts.boxes.isEmpty());
        frame.show();
        frame.Action(ID_SERVICE_BENCH)->trigger();
        CServiceBench& bench = *commands->Window();
        // The window is built by the menu command, not by Bench, so the program and an empty port
        // source are set here by hand.
        bench.Runner().SetProgram(QStringLiteral(SOVREK_CLI));
        bench.SetPortSource([] { return std::vector<SerialPortInfo>{}; });
        bench.AddPort(boxes.Device(0));
        bench.SetJob(BenchJob::Upload);
        bench.SetInput(folder.path());
        QVERIFY(bench.Start());
        QVERIFY(QTest::qWaitFor([&] { return bench.Runner().ProcessId(0) > 0; }));

        m_Prompts.answers.push_back(Prompts::Answer::No);
        QVERIFY(!frame.close());
        QVERIFY(frame.isVisible());
        QVERIFY(bench.Runner().Running());
        m_Prompts.answers.push_back(Prompts::Answer::Yes);
        QVERIFY(frame.close());
        // Both answers were used: one question per close attempt during the run and none for the
        // first close.
        QCOMPARE(m_Prompts.boxes.size(), 2);
        QVERIFY(WaitForRun(bench));
        QCOMPARE(Cell(bench, 0, CServiceBench::STATE), QString("Cancelled"));
    }

    void startSaysWhatIsMissing_data() {
        // job is the BenchJob as an int, input the path given to the bench, ticked whether the one
        // port is ticked, text the single message Start must show.
        QTest::addColumn<int>("job");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("text");
        // With the only port unticked there is nothing to run on, whatever the job.
        QTest::newRow("no port") << int(BenchJob::Connect) << QString() << false
                                 << "Tick the ports of the boxes first, or add a port by its name.";
        // Upload needs a folder, so an empty or non-folder input is refused.
        QTest::newRow("no folder") << int(BenchJob::Upload) << QString() << true
                                   << "Choose the folder to save each box's database in.";
        QTest::newRow("not a folder") << int(BenchJob::Upload) << "/no/such/folder" << true
                                      << "/no/such/folder is not a folder.";
        // Jobs that send a file need an existing file as input.
        QTest::newRow("no file") << int(BenchJob::FlashMain) << QString() << true
                                 << "Choose the file to send to the boxes.";
        QTest::newRow("not a file")
            << int(BenchJob::CasKey) << "/no/such.key" << true << "/no/such.key is not a file.";
    }
    void startSaysWhatIsMissing() {
        QFETCH(int, job);
        QFETCH(QString, input);
        QFETCH(bool, ticked);
        QFETCH(QString, text);
        auto bench = Bench({"/dev/ttyUSB7"});
        // AddPort ticked the port, so ticked false unticks it for the "no port" row.
        bench->SetChecked("/dev/ttyUSB7", ticked);
        bench->SetJob(static_cast<BenchJob>(job));
        bench->SetInput(input);
        // A refused Start shows exactly one message with the given text and adds no rows.
        QVERIFY(!bench->Start());
        QCOMPARE(m_Prompts.boxes.size(), 1);
        QCOMPARE(m_Prompts.boxes[0].text, text);
        QCOMPARE(bench->Table()->rowCount(), 0);
    }

    // Sending a file to several boxes asks first: No starts nothing and adds no rows, Yes starts
    // the commands.
    void aWriteToTheBoxesIsConfirmedFirst() {
        QTemporaryDir folder;
        const QString image = folder.filePath("main.hex");
        QFile file(image);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The image only has to exist as a file; it is empty.
        file.close();
        auto bench = Bench({MISSING_PORT, "/dev/sovrek-bench-other"});
        bench->SetJob(BenchJob::FlashMain);
        bench->SetInput(image);
        m_Prompts.answers.push_back(Prompts::Answer::No);
        QVERIFY(!bench->Start());
        QCOMPARE(m_Prompts.boxes[0].text,
                 QString("Do you really start \"Download s/w via Main\" on 2 boxes at once?"));
        QCOMPARE(bench->Table()->rowCount(), 0);
        // Yes: the command runs on each port (and fails there: there is no port).
        m_Prompts.answers.push_back(Prompts::Answer::Yes);
        QVERIFY(bench->Start());
        QVERIFY(WaitForRun(*bench));
        // Neither port exists, so after Yes both commands run and fail.
        QCOMPARE(bench->Summary()->text().split('\n').first(), QString("0 of 2 boxes succeeded"));
    }

    // Browse asks for the kind of input the current job needs: a file through the prompts' file
    // dialog for a file job, a folder through the folder chooser for Upload.
    void browseAsksForTheJobsFile() {
        auto bench = Bench({});
        bench->SetJob(BenchJob::CasKey);
        // The file the scripted file dialog returns for the next request.
        m_Prompts.files.push_back("/srv/keys/Softcam.key");
        bench->Browse();
        // The recorded file dialog request, as the fields ScriptedPrompts joins with '|'.
        QCOMPARE(m_Prompts.fileDialogs,
                 QStringList{
                     "open|CAS Key Image Files (*.key)|*.key|All files (*.*)|*.*||||Softcam.key"});
        bench->SetJob(BenchJob::Upload);
        QStringList captions;
        // Replaces the folder dialog: records the caption it was shown and returns a fixed folder.
        bench->SetFolderChooser([&](const QString& caption) -> std::optional<QString> {
            captions << caption;
            return QString("/srv/boxes");
        });
        bench->Browse();
        QCOMPARE(captions, QStringList{"Upload UDB Data"});
        // No port was added, so Start refuses with one message; with the folder set by Browse,
        // that message is the port one.
        QVERIFY(bench->Start() == false); // no port ticked; the folder is what Browse gave
        QCOMPARE(m_Prompts.boxes.size(), 1);
    }

    void thePortListTicksUsbAdaptersAndKeepsAddedPorts() {
        auto bench = Bench({});
        // Three listed ports: a serial port with no USB ids, and two with vendor and product ids.
        std::vector<SerialPortInfo> ports(3);
        ports[0].device = "/dev/ttyS0";
        ports[0].description = "16550A";
        ports[1].device = "/dev/ttyUSB0";
        ports[1].vendorId = "0403";
        ports[1].productId = "6001";
        ports[1].description = "FT232R USB UART";
        ports[2].device = "/dev/ttyACM0";
        ports[2].vendorId = "2341";
        ports[2].productId = "0043";
        // The source captures ports by reference, so changing the vector later changes what a
        // refresh lists.
        bench->SetPortSource([&] { return ports; });
        QCOMPARE(bench->PortList()->topLevelItemCount(), 3);
        // Column 3 shows the USB ids as "vendor:product".
        QCOMPARE(bench->PortList()->topLevelItem(1)->text(3), QString("0403:6001"));
        QVERIFY(bench->CheckedPorts().isEmpty());
        // Only ports with USB ids are ticked, here the second and third; ttyS0 has none and stays
        // unticked.
        bench->SelectUsbAdapters();
        QCOMPARE(bench->CheckedPorts(), (QStringList{"/dev/ttyUSB0", "/dev/ttyACM0"}));

        // The added name is trimmed and appended as a fourth row, ticked.
        bench->AddPort(" /dev/pts/99 ");
        // An already listed device is only ticked, so the row count stays at four and CheckedPorts
        // keeps list order.
        bench->AddPort("/dev/ttyS0"); // listed already: ticked, not added twice
        QCOMPARE(bench->PortList()->topLevelItemCount(), 4);
        QCOMPARE(bench->CheckedPorts(),
                 (QStringList{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM0", "/dev/pts/99"}));
        // A refresh keeps the ticks of the ports still there and the ports added by name.
        ports.erase(ports.begin() + 2);
        // ttyACM0 is gone from the source: its row and tick go, the remaining ticks stay, and the
        // port added by name is kept.
        bench->RefreshPorts();
        QCOMPARE(bench->CheckedPorts(), (QStringList{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/pts/99"}));
    }

    // The menu command creates the bench window on first use and shows the same window again after
    // it was closed; it is non-modal.
    void theMenuCommandOpensOneWindow() {
        CMainFrame frame;
        auto* commands = BenchCommandsOn(frame, m_Prompts);
        QVERIFY(!commands->Window());
        frame.Action(ID_SERVICE_BENCH)->trigger();
        CServiceBench* window = commands->Window();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowTitle(), QString("Service Bench"));
        window->close();
        frame.Action(ID_SERVICE_BENCH)->trigger();
        // Triggering again after close returns the same window object, shown again.
        QCOMPARE(commands->Window(), window);
        QVERIFY(window->isVisible());
        QCOMPARE(frame.Action(ID_SERVICE_BENCH)->statusTip(),
                 QString("Run one job on many boxes at once"));
        QCOMPARE(frame.Action(ID_SERVICE_BENCH)->toolTip(), QString("Service Bench"));
    }

    // A database with findings is asked about before any box is written to, with the main
    // window's question: Cancel (the default) starts nothing; "Download anyway" goes on to the
    // start's own question. Retry Failed asks both again.
    void aDatabaseWithFindingsIsAskedAboutFirst() {
        // One real box and one missing port, so the download succeeds on one and fails on the
        // other, leaving a row for Retry.
        Boxes boxes({false});
        QTemporaryDir folder;
        const QString repeat = folder.filePath("Repeat.UDB");
        // Builds the sample database in the shared global state, then gives the third TV channel
        // the program number that makes it repeat the first, which Check Database reports as one
        // finding.
        MakeSampleDatabase(SAMPLE_SMALL);
        g_ChListHead[ID_CH_TV_SERVICE][2].setProgramNo(1);
        // The database with the finding is written to a file, and the global state is reset so the
        // bench sees only what it reads from that file.
        QVERIFY(StoreUdbFile(repeat.toStdString()).Ok());
        ResetDatabaseState();
        auto bench = Bench({boxes.Device(0), MISSING_PORT});
        bench->SetJob(BenchJob::DownloadUdb);
        bench->SetInput(repeat);

        const QString question =
            "Check Database has 1 finding for this database:\n\nTV channel 3 (\"Movie Max\") "
            "repeats TV channel 1 (\"News 24\"): the same transponder (TP ID 1) and service ID "
            "(Program No 1).\n\nDownload it to the STB all the same?";
        // No choice is queued, so the findings question gets its default, Cancel: Start returns
        // false, adds no rows and writes nothing to the box.
        QVERIFY(!bench->Start());
        QCOMPARE(m_Prompts.boxes.size(), 1);
        QCOMPARE(m_Prompts.boxes[0].text, question);
        QCOMPARE(m_Prompts.boxes[0].caption, QString("Check Database"));
        QCOMPARE(m_Prompts.boxes[0].choices, QStringList({"Download anyway", "Cancel"}));
        QCOMPARE(m_Prompts.boxes[0].icon, Prompts::Icon::Warning);
        QCOMPARE(bench->Table()->rowCount(), 0);
        // The box's log has no "stored" entry, so nothing reached it.
        QVERIFY(boxes.sims[0]->readLog().find("stored") == std::string::npos);

        // Choice 0 is "Download anyway"; the Yes then answers the start's own question.
        m_Prompts.choices.push_back(0);
        m_Prompts.answers.push_back(Prompts::Answer::Yes);
        QVERIFY(bench->Start());
        // This Start asked twice: the findings question again and then the confirmation, bringing
        // the recorded total to three.
        QCOMPARE(m_Prompts.boxes.size(), 3);
        QCOMPARE(m_Prompts.boxes[2].text,
                 QString("Do you really start \"Download UDB Data\" on 2 boxes at once?"));
        QVERIFY(WaitForRun(*bench));
        QCOMPARE(bench->Summary()->text().split('\n').first(), QString("1 of 2 boxes succeeded"));
        QVERIFY(boxes.sims[0]->readLog().find("stored downloaded.UDB") != std::string::npos);

        // Retry Failed: the same question first; Cancel leaves the failed port as it was.
        bench->RetryButton()->click();
        // Retry asks the findings question again first; with no choice queued it is cancelled, so
        // nothing runs and the failed row stays Failed.
        QCOMPARE(m_Prompts.boxes.size(), 4);
        QCOMPARE(m_Prompts.boxes[3].text, question);
        QVERIFY(!bench->Runner().Running());
        QCOMPARE(Cell(*bench, 1, CServiceBench::STATE), QString("Failed"));
        m_Prompts.choices.push_back(0);
        m_Prompts.answers.push_back(Prompts::Answer::Yes);
        // Called directly with both answers queued, the retry asks the findings and the
        // confirmation questions, now counting only the one failed port, "on 1 box".
        QVERIFY(bench->RetryFailed());
        QCOMPARE(m_Prompts.boxes.size(), 6);
        QCOMPARE(m_Prompts.boxes[5].text,
                 QString("Do you really start \"Download UDB Data\" on 1 box?"));
        QVERIFY(WaitForRun(*bench));
    }

    // A file that does not read as a database is refused with one warning before any confirmation
    // is asked, and no rows are added.
    void aDamagedDatabaseIsRefusedBeforeAnyBoxIsAsked() {
        QTemporaryDir folder;
        const QString damaged = folder.filePath("Damaged.UDB");
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a database");
        file.close();
        auto bench = Bench({MISSING_PORT});
        bench->SetJob(BenchJob::DownloadUdb);
        bench->SetInput(damaged);
        QVERIFY(!bench->Start());
        QCOMPARE(m_Prompts.boxes.size(), 1);
        QVERIFY2(m_Prompts.boxes[0].text.startsWith("Cannot open '" + damaged + "'.\n\n"),
                 qPrintable(m_Prompts.boxes[0].text));
        QCOMPARE(m_Prompts.boxes[0].icon, Prompts::Icon::Warning);
        QCOMPARE(bench->Table()->rowCount(), 0);
    }

    // The bench's database writes follow the main window's "Verify After Writing": with it a
    // box that stores something else than it was sent fails its row; without it the same box
    // passes as written.
    void verifyAfterWritingFailsABoxThatHoldsSomethingElse() {
        // Two boxes built directly: the second runs with a fault option, and the test expects what
        // it stores to differ from what it was sent.
        SimProcess keeps({"--identity", "BOX-A"});
        SimProcess changes({"--identity", "BOX-B", "--fault", "store-flip:2"});
        QTemporaryDir folder;
        const QString mine = folder.filePath("Mine.UDB");
        QVERIFY(WriteSampleUdb(mine.toStdString(), SAMPLE_SMALL, 7));
        CMainFrame frame;
        auto* commands = BenchCommandsOn(frame, m_Prompts);
        QAction* verify = frame.Action(ID_VERIFY_WRITES);
        // The verify action is made checkable and ticked here, so the bench reads the frame's
        // setting as on.
        verify->setCheckable(true);
        verify->setChecked(true);
        frame.Action(ID_SERVICE_BENCH)->trigger();
        CServiceBench& bench = *commands->Window();
        bench.Runner().SetProgram(QStringLiteral(SOVREK_CLI));
        bench.Runner().SetExtraWords({"--timing-scale", "4"});
        bench.SetPortSource([] { return std::vector<SerialPortInfo>{}; });
        bench.AddPort(QString::fromStdString(keeps.devicePath()));
        bench.AddPort(QString::fromStdString(changes.devicePath()));
        bench.SetJob(BenchJob::DownloadUdb);
        bench.SetInput(mine);

        m_Prompts.answers.push_back(Prompts::Answer::Yes);
        QVERIFY(bench.Start());
        QVERIFY(WaitForRun(bench));
        QCOMPARE(Cell(bench, 0, CServiceBench::STATE), QString("Succeeded"));
        QCOMPARE(Cell(bench, 1, CServiceBench::STATE), QString("Failed"));
        const QString reason = Cell(bench, 1, CServiceBench::DETAILS);
        // The failed row gives the transfer error with a detail about the TV data, never the
        // success text.
        QVERIFY2(reason.contains("The UDB Data transfer error!") && reason.contains("TV"),
                 qPrintable(reason));
        QVERIFY2(!reason.contains("successfully"), qPrintable(reason));
        const QStringList summary = bench.Summary()->text().split('\n');
        QCOMPARE(summary.size(), 2);
        QCOMPARE(summary[0], QString("1 of 2 boxes succeeded"));
        // The summary's failure line holds the same reason as the row's details cell.
        QCOMPARE(summary[1], QString::fromStdString(changes.devicePath()) + " (failed): " + reason);
        // Both boxes were read back after the write.
        const auto readBack = [](const SimProcess& box) {
            const std::string log = box.readLog();
            const size_t stored = log.rfind("stored downloaded.UDB");
            return stored != std::string::npos &&
                   log.find("send table 0", stored) != std::string::npos;
        };
        QVERIFY(readBack(keeps));
        QVERIFY(readBack(changes));

        // With the option off, the next write is not read back, so the faulty box passes and the
        // latest store in the first box's log has no read after it.
        verify->setChecked(false);
        m_Prompts.answers.push_back(Prompts::Answer::Yes);
        QVERIFY(bench.Start());
        QVERIFY(WaitForRun(bench));
        QCOMPARE(bench.Summary()->text(), QString("2 of 2 boxes succeeded"));
        QVERIFY(!readBack(keeps));
    }

    // Retry Failed writes again only after the question Start asks, about the job that ran
    // (whatever the job box shows now) and the ports that run again.
    void retryFailedAsksBeforeWritingAsStartDoes() {
        QTemporaryDir folder;
        const QString image = folder.filePath("main.hex");
        QFile file(image);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        auto bench = Bench({MISSING_PORT, "/dev/sovrek-bench-other"});
        // FlashMain on two missing ports fails on both, leaving two rows to retry.
        bench->SetJob(BenchJob::FlashMain);
        bench->SetInput(image);
        m_Prompts.answers.push_back(Prompts::Answer::Yes);
        QVERIFY(bench->Start());
        QVERIFY(WaitForRun(*bench));
        // Changing the job box after the run must not change what Retry asks about or runs.
        bench->SetJob(BenchJob::Connect);
        // Questions from the first run are cleared so the indexes below count only the retry's.
        m_Prompts.boxes.clear();
        QSignalSpy finished(&bench->Runner(), &CBenchRunner::Finished);

        // No to the retry's question: nothing runs, Finished is not emitted, and the rows and
        // Retry button stay as they were.
        m_Prompts.answers.push_back(Prompts::Answer::No);
        bench->RetryButton()->click();
        QCOMPARE(m_Prompts.boxes.size(), 1);
        QCOMPARE(m_Prompts.boxes[0].text,
                 QString("Do you really start \"Download s/w via Main\" on 2 boxes at once?"));
        QCOMPARE(m_Prompts.boxes[0].buttons, Prompts::Buttons::YesNo);
        QVERIFY(!bench->Runner().Running());
        QCOMPARE(finished.size(), 0);
        QCOMPARE(Cell(*bench, 0, CServiceBench::STATE), QString("Failed"));
        QVERIFY(bench->RetryButton()->isEnabled());

        m_Prompts.answers.push_back(Prompts::Answer::Yes);
        // Yes runs the failed rows again with the job that ran before, emitting Finished once.
        bench->RetryButton()->click();
        QCOMPARE(m_Prompts.boxes.size(), 2);
        QVERIFY(WaitForRun(*bench));
        QCOMPARE(finished.size(), 1);
        QVERIFY(bench->Summary()->text().startsWith("0 of 2 boxes succeeded\n"));
    }

    // A new bench's limit is the batch default, which is 32.
    void theBenchRunsAsManyAsTheBatchAtOnceUnlessToldOtherwise() {
        auto bench = Bench({});
        QCOMPARE(bench->Limit(), DEFAULT_BATCH_JOBS);
        QCOMPARE(DEFAULT_BATCH_JOBS, 32);
    }

    // Each row's log is its own port's and holds the whole job (a download's connect, backup
    // read and write), named after the port; newer logs of another port (another bench's) push
    // none of them out.
    void eachRowsLogIsItsPortsWholeJob() {
        // XDG_CACHE_HOME is pointed at a temporary folder so the run's logs go under it, in
        // sovrek/logs.
        QTemporaryDir cache;
        const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
        const QString logs = cache.filePath(QStringLiteral("sovrek/logs"));
        QVERIFY(QDir().mkpath(logs));
        // Twenty-five logs of another port, with file names that sort after any log this run
        // writes, to show they push none of this run's logs out.
        for (int i = 10; i < 35; ++i) {
            QFile other(logs + QStringLiteral("/20991231-0000%1-connect@ttyUSB99.log").arg(i));
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write("Sovrek transfer log\nTime:      x\nPort:      /dev/ttyUSB99\n");
        }
        Boxes boxes({false, false});
        QTemporaryDir folder;
        const QString mine = folder.filePath("Mine.UDB");
        QVERIFY(WriteSampleUdb(mine.toStdString(), SAMPLE_SMALL, 7));
        auto bench = Bench({boxes.Device(0), boxes.Device(1)});
        bench->SetJob(BenchJob::DownloadUdb);
        bench->SetInput(mine);
        m_Prompts.answers.push_back(Prompts::Answer::Yes);
        QVERIFY(bench->Start());
        // The result is stored first and the environment restored before QVERIFY, because a
        // failing QVERIFY returns at once and would leave the cache path changed for later cases.
        const bool ended = WaitForRun(*bench);
        qputenv("XDG_CACHE_HOME", oldCache);
        QVERIFY(ended);
        QCOMPARE(bench->Summary()->text(), QString("2 of 2 boxes succeeded"));
        for (size_t row = 0; row < 2; ++row) {
            const std::string log = bench->Runner().Jobs()[row].LogPath();
            QVERIFY2(QFileInfo(QString::fromStdString(log)).isFile(), log.c_str());
            // The Port line of each row's log names that row's own box device.
            QCOMPARE(TransferLogPort(log), boxes.sims[row]->devicePath());
            // The log file name ends with the job and the port's short name; the simulated devices
            // live under /dev/pts, so the short name is "pts_" and the device's file name.
            QVERIFY2(QFileInfo(QString::fromStdString(log))
                         .fileName()
                         .endsWith(QStringLiteral("-download@pts_%1.log")
                                       .arg(QFileInfo(boxes.Device(row)).fileName())),
                     log.c_str());
            const std::string text = ReadText(log);
            // A download log holds all three steps it runs on the box: connect, backup upload and
            // download.
            for (const char* step : {"=== Connecting STB on ", "=== Upload User Database on ",
                                     "=== Download User Database on "})
                QVERIFY2(text.find(step) != std::string::npos, text.c_str());
        }
    }
};

// Generates main, which creates the Qt application and runs each private slot in order, with init
// before each.
QTEST_MAIN(ServiceBenchTest)
#include "ServiceBenchTest.moc"
