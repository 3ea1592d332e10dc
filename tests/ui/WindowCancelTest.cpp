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

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <filesystem>

// Cancel in any dialog of a write from the window ends the whole command, against the
// simulated box: a cancel in the connect or in the backup read before a database download
// leaves the box untouched (no download dialog follows), and the result box says that
// nothing was written; a cancel during the write says what that means for the box. The
// click comes when the box's log shows the step the command is in.
class WindowCancelTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_Tmp;

  private slots:
    void initTestCase() { qputenv("XDG_DATA_HOME", QFile::encodeName(m_Tmp.filePath("data"))); }
    void cleanup() {
        ResetDatabaseState();
        ResetStbInfo();
    }

    void cancelEndsTheWholeDownload_data() {
        QTest::addColumn<QStringList>("boxArgs");
        QTest::addColumn<QString>("cancelWhen"); // the box's log line
        QTest::addColumn<QString>("said");       // the result box's start
        QTest::addColumn<bool>("untouched");
        const QString none = QStringLiteral("Cancelled: nothing was written to the box.");
        // A box that answers late: Cancel comes while its reply is under way.
        QTest::newRow("connect") << QStringList{"--fault", "delay:500"} << "recv P"
                                 << "Error! Connect with the SetTopBox.\n" + none << true;
        // A line at 9600 baud: the backup read takes seconds.
        QTest::newRow("backup") << QStringList{"--baud", "9600"} << "recv V"
                                << "The UDB Data transfer error!\n" + none << true;
        QTest::newRow("write") << QStringList{} << "recv table 0 blocks"
                               << "The UDB Data transfer error!\nCancelled during the write: the "
                                  "box may now hold only part of the database. Write it again. "
                                  "The box's previous database is kept in "
                               << false;
    }
    void cancelEndsTheWholeDownload() {
        QFETCH(QStringList, boxArgs);
        QFETCH(QString, cancelWhen);
        QFETCH(QString, said);
        QFETCH(bool, untouched);
        const QString boxFile = m_Tmp.filePath(QStringLiteral("box.UDB"));
        const QString mine = m_Tmp.filePath(QStringLiteral("mine.UDB"));
        QVERIFY(WriteSampleUdb(boxFile.toStdString(), SAMPLE_SMALL, 1));
        QVERIFY(WriteSampleUdb(mine.toStdString(), SAMPLE_SMALL, 7));
        std::vector<std::string> args{"--udb", boxFile.toStdString()};
        for (const QString& a : boxArgs)
            args.push_back(a.toStdString());
        SimProcess box(args);
        QVERIFY(box.started());

        QSettings settings(m_Tmp.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        settings.clear();
        ScriptedPrompts prompts;
        CSovrekApp app(prompts, settings);
        app.SetPortOverride(QString::fromStdString(box.devicePath()));
        QVERIFY(app.InitInstance(QString()));
        app.LinkCommands()->SetTiming(LinkTiming{});
        QVERIFY(app.OpenDocumentFile(mine));

        // Cancel in the link dialog that runs once the box has logged the step, as a click.
        int cancels = 0;
        QStringList dialogs; // the titles of the link dialogs shown, in turn
        QTimer watch;
        connect(&watch, &QTimer::timeout, &watch, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dlg = qobject_cast<CLinkDlg*>(w);
                if (!dlg || !dlg->isVisible())
                    continue;
                if (dialogs.isEmpty() || dialogs.last() != dlg->windowTitle())
                    dialogs << dlg->windowTitle();
                if (cancels == 0 &&
                    box.readLog().find(cancelWhen.toStdString()) != std::string::npos) {
                    ++cancels;
                    QTest::mouseClick(dlg->findChild<QPushButton*>(), Qt::LeftButton);
                }
            }
        });
        watch.start(10);
        prompts.answers = {Prompts::Answer::Ok}; // the download's question
        app.Frame()->Action(ID_DOWNLOAD_UDB)->trigger();
        watch.stop();

        QCOMPARE(cancels, 1);
        QVERIFY(!prompts.boxes.isEmpty());
        const QString last = prompts.boxes.last().text;
        QVERIFY2(last.startsWith(said), qPrintable(last));
        // No question about writing without a backup, nothing after the cancelled step.
        for (const ScriptedPrompts::Box& b : prompts.boxes)
            QVERIFY2(b.choices.isEmpty(), qPrintable(b.text));
        const std::string log = box.readLog();
        if (untouched) {
            QVERIFY2(log.find("recv W") == std::string::npos, log.c_str());
            QVERIFY(!dialogs.contains(QStringLiteral("Download User Database")));
        }
        QVERIFY(!std::filesystem::exists(box.outDir() + "/downloaded.UDB"));
    }
};

QTEST_MAIN(WindowCancelTest)
#include "WindowCancelTest.moc"
