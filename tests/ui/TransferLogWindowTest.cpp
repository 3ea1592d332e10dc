/*
 * Runs the link dialog and the whole application against a simulated box, then checks the transfer
 * logs they leave in the sovrek/logs folder under a temporary cache folder. ScriptedPrompts
 * records each message box instead of showing it. UrlRecorder is installed as the desktop's
 * handler for file URLs, so each log or folder the code opens becomes a recorded URL. initTestCase
 * points XDG_CACHE_HOME at m_Cache and installs the handler once, and init clears the boxes, the
 * URLs, the logs folder and the shared database state, so each test starts with no logs.
 */
#include "MemoryDatabase.h"
#include "ScriptedPrompts.h"
#include "SimProcess.h"
#include "TestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "boxui/LinkCommands.h"
#include "boxui/LinkDlg.h"
#include "common/TransferJob.h"
#include "common/TransferLog.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

// What the desktop was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    // Every URL handed to the desktop, in order of opening; init empties it before each test.
    QList<QUrl> urls;
  public slots:
    // QDesktopServices finds this slot by the name "open" given in initTestCase, so the name and
    // the QUrl parameter must stay as registered.
    void open(const QUrl& url) { urls << url; }
};

// The window's side of the transfer logs: a failed transfer's box names its log, and the Help
// menu opens the newest log and the logs' folder.
class TransferLogWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_Cache;
    // Holds the settings files and the UDB written by the tests, apart from the cache folder that
    // init empties.
    QTemporaryDir m_Tmp;
    // The caller's XDG_CACHE_HOME, saved so cleanupTestCase can put it back.
    QByteArray m_OldCache;
    ScriptedPrompts m_Prompts;
    UrlRecorder m_Opened;

    // The logs folder once XDG_CACHE_HOME points at m_Cache; the last test's expected message
    // shows the same layout under another cache root.
    QString Folder() const { return m_Cache.filePath(QStringLiteral("sovrek/logs")); }

    // Returns whether the dialog ran, not whether the transfer worked, so tests read Succeeded
    // separately. The database lives only for this call, and Store runs after DoModal has
    // returned.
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
    void initTestCase() {
        // Saved before it is overwritten; the redirect has to come before every test, because both
        // Folder() and the logs the code writes depend on it.
        m_OldCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", m_Cache.path().toLocal8Bit());
        // From here on, every file URL the code opens lands in m_Opened.urls instead of reaching a
        // real desktop.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_Opened, "open");
    }
    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        qputenv("XDG_CACHE_HOME", m_OldCache);
    }
    void init() {
        m_Prompts = ScriptedPrompts();
        m_Opened.urls.clear();
        // Removing the whole folder makes each test's log count start at zero, and it gives the
        // Help-menu test its "no transfer yet" case.
        QDir(Folder()).removeRecursively();
        ResetDatabaseState();
        ResetStbInfo();
    }

    void aFailedTransferNamesItsLogAfterTheDescribedText() {
        // With the "silence" fault the box sends nothing back, which gives the "Nothing came back
        // on" reason checked below.
        SimProcess box({"--fault", "silence"});
        CLinkDlg dlg(m_Prompts);
        // Run is true even though the transfer fails, because the dialog still ran.
        QVERIFY(Run(dlg, box.devicePath(), LINK_CONNECT, 50));
        QVERIFY(!dlg.Succeeded());
        QCOMPARE(m_Prompts.boxes.size(), 1);
        // The described text, why and what to check, then the log.
        const QStringList lines = m_Prompts.boxes[0].text.split('\n');
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[0], QString("Error! Connect with the SetTopBox."));
        QVERIFY2(lines[2].startsWith("Nothing came back on "), qPrintable(lines[2]));
        // The log is looked up in the folder, independently of the box, so the box's sentence is
        // checked against the file that really is newest.
        const QString log = QString::fromStdString(LastTransferLog(Folder().toStdString()));
        QVERIFY(!log.isEmpty());
        QCOMPARE(lines[6], QStringLiteral("The transfer log is %1.").arg(log));
        QCOMPARE(m_Prompts.boxes[0].caption, QString("Connection Error"));
        // The log the box names holds the transfer to its end.
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(
            text.contains(
                QStringLiteral("\nPort:      %1\n").arg(QString::fromStdString(box.devicePath()))),
            qPrintable(text));
        // The read line and the Result line together show that the log covers the failed transfer
        // to its end, not just its start.
        QVERIFY2(text.contains(" COM1 Read.\n"), qPrintable(text));
        QVERIFY2(text.contains("\nResult:    failure: Error! Connect with the SetTopBox.\n"),
                 qPrintable(text));
    }

    void aSuccessfulTransferKeepsItsBoxAsItWas() {
        SimProcess box;
        CLinkDlg dlg(m_Prompts);
        QVERIFY(Run(dlg, box.devicePath(), LINK_UPLOAD_UDB, 10));
        QVERIFY(dlg.Succeeded());
        QCOMPARE(m_Prompts.boxes.size(), 1);
        QCOMPARE(m_Prompts.boxes[0].text, QString("The UDB Data transfer successfully!"));
        // A success still writes one log, even though its box does not mention it.
        QCOMPARE(TransferLogs(Folder().toStdString()).size(), size_t(1));
    }

    void theHelpMenuOpensTheNewestLogAndTheFolder() {
        QSettings settings(m_Tmp.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        CSovrekApp app(m_Prompts, settings);
        QVERIFY(app.InitInstance(QString()));
        QAction* openLast = app.Frame()->Action(ID_OPEN_LAST_LOG);
        QAction* showFolder = app.Frame()->Action(ID_SHOW_LOGS_FOLDER);
        QCOMPARE(openLast->text(), QString("Open Last Transfer Log"));
        QCOMPARE(showFolder->text(), QString("Show Logs Folder"));

        // No transfer yet: a box says so and nothing is opened.
        openLast->trigger();
        // init has removed the folder, so the action shows one box naming where logs are kept and
        // opens nothing.
        QCOMPARE(m_Prompts.boxes.size(), 1);
        QCOMPARE(m_Prompts.boxes[0].caption, QString("Open Last Transfer Log"));
        QCOMPARE(m_Prompts.boxes[0].text,
                 QStringLiteral("No transfer has been logged yet (the logs are kept in %1).")
                     .arg(Folder()));
        QVERIFY(m_Opened.urls.isEmpty());

        // The folder is made when missing and handed to the desktop.
        showFolder->trigger();
        // The folder is opened even though no log exists yet; the isDir check after this confirms
        // the action created it.
        QCOMPARE(m_Opened.urls, QList<QUrl>{QUrl::fromLocalFile(Folder())});
        QVERIFY(QFileInfo(Folder()).isDir());

        // The expected file is neither the first nor the last one written, so "newest" follows the
        // stamp in the name, not the order of writing; notes.txt is not a .log file and is passed
        // over.
        for (const char* name : {"20261213-105501-download.log", "20261214-090000-connect.log",
                                 "20261212-235959-upload.log", "notes.txt"}) {
            QFile f(Folder() + '/' + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        openLast->trigger();
        // Two URLs: the folder from the step above, then the log.
        QCOMPARE(m_Opened.urls.size(), 2);
        QCOMPARE(m_Opened.urls[1],
                 QUrl::fromLocalFile(Folder() + QStringLiteral("/20261214-090000-connect.log")));
        // Still one box: when a log is found, it is opened without any message.
        QCOMPARE(m_Prompts.boxes.size(), 1);
    }

    // A write from the window is one job: its connect, backup read, download and read-back go
    // into one log named after the port, and the Help menu opens that log.
    void aWriteIsOneLogAndTheHelpMenuOpensIt() {
        SimProcess box;
        QSettings settings(m_Tmp.filePath(QStringLiteral("job.ini")), QSettings::IniFormat);
        settings.clear();
        CSovrekApp app(m_Prompts, settings);
        // Sends the application's transfers to the simulated box's device.
        app.SetPortOverride(QString::fromStdString(box.devicePath()));
        QVERIFY(app.InitInstance(QString()));
        app.LinkCommands()->SetTiming(LinkTiming{}.Scaled(8));
        const QString udb = m_Tmp.filePath(QStringLiteral("mine.UDB"));
        QVERIFY(WriteSampleUdb(udb.toStdString(), SAMPLE_SMALL, 7));
        QVERIFY(app.OpenDocumentFile(udb));
        // A single scripted Ok answers the confirmation the write asks for.
        m_Prompts.answers = {Prompts::Answer::Ok};
        app.Frame()->Action(ID_DOWNLOAD_UDB)->trigger();
        QCOMPARE(m_Prompts.boxes.last().text,
                 QString("The UDB Data transfer successfully!\n\nVerified: the "
                         "box holds what was written."));
        const std::vector<std::string> logs = TransferLogs(Folder().toStdString());
        // The four steps of the write share one file rather than one file each.
        QCOMPARE(logs.size(), size_t(1));
        const QString log = QString::fromStdString(logs[0]);
        // The name holds a stamp, the operation and, after '@', the port in a form matching pts_
        // and digits.
        QVERIFY2(QFileInfo(log).fileName().contains(
                     QRegularExpression("^\\d{8}-\\d{6}-download@pts_\\d+\\.log$")),
                 qPrintable(log));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QStringList steps;
        for (const QString& line : text.split('\n')) {
            // Collects the name of each step's header line, in order, to compare against the job's
            // expected sequence.
            const QRegularExpressionMatch m =
                QRegularExpression("^[0-9:.]+ === (.*) on ").match(line);
            if (m.hasMatch())
                steps << m.captured(1);
        }
        // The box is read as a backup, written, and then read back to verify; reads are logged as
        // uploads.
        QCOMPARE(steps, QStringList({"Connecting STB", "Upload User Database",
                                     "Download User Database", "Upload User Database"}));
        // The header names the whole job, not the step that ran last.
        QVERIFY2(text.contains("\nOperation: Download UDB Data (download)\n"), qPrintable(text));
        app.Frame()->Action(ID_OPEN_LAST_LOG)->trigger();
        // The action opens exactly the log the write produced.
        QCOMPARE(m_Opened.urls, QList<QUrl>{QUrl::fromLocalFile(log)});
    }

    // A log that cannot be written is said once, in the result box, and the transfer goes on.
    void aLogThatCannotBeWrittenIsSaidOnceInTheResultBox() {
        SimProcess box;
        QTemporaryDir blocked;
        QFile sovrek(blocked.filePath(QStringLiteral("sovrek")));
        // Because a file sits where the sovrek folder belongs, creating sovrek/logs fails with
        // "Not a directory".
        QVERIFY(sovrek.open(QIODevice::WriteOnly)); // a file where the folder belongs
        sovrek.close();
        qputenv("XDG_CACHE_HOME", blocked.path().toLocal8Bit());
        {
            // Both runs belong to one job, which is why only the first result box carries the
            // failure.
            CTransferJobScope job("upload", "Upload UDB Data");
            for (int run = 0; run < 2; ++run) {
                CLinkDlg dlg(m_Prompts);
                QVERIFY(Run(dlg, box.devicePath(), LINK_UPLOAD_UDB, 10));
                QVERIFY(dlg.Succeeded());
            }
        }
        // The cache is restored before the comparisons, because a failing QCOMPARE returns early
        // and would leave later tests pointed at the blocked folder.
        qputenv("XDG_CACHE_HOME", m_Cache.path().toLocal8Bit());
        // Each run still shows its own result box, and both transfers succeed.
        QCOMPARE(m_Prompts.boxes.size(), 2);
        QCOMPARE(m_Prompts.boxes[0].text,
                 QStringLiteral("The UDB Data transfer successfully!\nNo transfer log is written: "
                                "the folder '%1/sovrek/logs' cannot be made: Not a directory.")
                     .arg(blocked.path()));
        QCOMPARE(m_Prompts.boxes[1].text, QString("The UDB Data transfer successfully!"));
    }
};

QTEST_MAIN(TransferLogWindowTest)
#include "TransferLogWindowTest.moc"
