#include "ScriptedPrompts.h"
#include "SimProcess.h"
#include "TestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "common/TransferLog.h"
#include "db/StbInfo.h"
#include "link/ui/LinkDlg.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

// What the desktop was asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> urls;
  public slots:
    void open(const QUrl& url) { urls << url; }
};

// The window's side of the transfer logs: a failed transfer's box names its log, and the Help
// menu opens the newest log and the logs' folder.
class TransferLogWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_Cache;
    QTemporaryDir m_Tmp;
    QByteArray m_OldCache;
    ScriptedPrompts m_Prompts;
    UrlRecorder m_Opened;

    QString Folder() const { return m_Cache.filePath(QStringLiteral("sovrek/logs")); }

    bool Run(CLinkDlg& dlg, const std::string& device, int operation, double scale) {
        dlg.SetTransfer(LinkPort{1, device}, operation, nullptr);
        dlg.SetTiming(LinkTiming{}.Scaled(scale));
        return dlg.DoModal();
    }

  private slots:
    void initTestCase() {
        m_OldCache = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", m_Cache.path().toLocal8Bit());
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_Opened, "open");
    }
    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        qputenv("XDG_CACHE_HOME", m_OldCache);
    }
    void init() {
        m_Prompts = ScriptedPrompts();
        m_Opened.urls.clear();
        QDir(Folder()).removeRecursively();
        ResetDatabaseState();
        ResetStbInfo();
    }

    void aFailedTransferNamesItsLogAfterTheDescribedText() {
        SimProcess box({"--fault", "silence"});
        CLinkDlg dlg(m_Prompts);
        QVERIFY(Run(dlg, box.devicePath(), LINK_CONNECT, 50));
        QVERIFY(!dlg.Succeeded());
        QCOMPARE(m_Prompts.boxes.size(), 1);
        const QStringList lines = m_Prompts.boxes[0].text.split('\n');
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QString("Error! Connect with the SetTopBox."));
        const QString log = QString::fromStdString(LastTransferLog(Folder().toStdString()));
        QVERIFY(!log.isEmpty());
        QCOMPARE(lines[1], QStringLiteral("The transfer log is %1.").arg(log));
        QCOMPARE(m_Prompts.boxes[0].caption, QString("Connection Error"));
        // The log the box names holds the transfer to its end.
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(
            text.contains(
                QStringLiteral("\nPort:      %1\n").arg(QString::fromStdString(box.devicePath()))),
            qPrintable(text));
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
        QCOMPARE(m_Prompts.boxes.size(), 1);
        QCOMPARE(m_Prompts.boxes[0].caption, QString("Open Last Transfer Log"));
        QCOMPARE(m_Prompts.boxes[0].text,
                 QStringLiteral("No transfer has been logged yet (the logs are kept in %1).")
                     .arg(Folder()));
        QVERIFY(m_Opened.urls.isEmpty());

        // The folder is made when missing and handed to the desktop.
        showFolder->trigger();
        QCOMPARE(m_Opened.urls, QList<QUrl>{QUrl::fromLocalFile(Folder())});
        QVERIFY(QFileInfo(Folder()).isDir());

        for (const char* name : {"20261213-105501-download.log", "20261214-090000-connect.log",
                                 "20261212-235959-upload.log", "notes.txt"}) {
            QFile f(Folder() + '/' + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        openLast->trigger();
        QCOMPARE(m_Opened.urls.size(), 2);
        QCOMPARE(m_Opened.urls[1],
                 QUrl::fromLocalFile(Folder() + QStringLiteral("/20261214-090000-connect.log")));
        QCOMPARE(m_Prompts.boxes.size(), 1);
    }
};

QTEST_MAIN(TransferLogWindowTest)
#include "TransferLogWindowTest.moc"
