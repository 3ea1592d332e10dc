// The service bench on a real X display with a window manager (openbox): a desktop stacks and
// activates windows itself, which the offscreen platform does not imitate. After the bench's
// file dialog and each of its questions the bench must still be in front of the main window.
// The program starts its own Xvfb and openbox (XDisplay); without them it reports a skip (exit
// code 77). With SOVREK_SCREENSHOT_DIR set, the screen is saved there after each step to look at.
#include "BenchWiring.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "boxui/BenchCommands.h"
#include "boxui/ServiceBench.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"
#include "uibase/QtPrompts.h"

#include "XDisplay.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>

class BenchOnXTest : public QObject {
    Q_OBJECT

    XDisplay& m_Display;
    QtPrompts m_Prompts;
    std::unique_ptr<CMainFrame> m_Frame;
    CBenchCommands* m_Commands = nullptr;
    QTemporaryDir m_Folder;
    QString m_Key;

    CServiceBench& Bench() const { return *m_Commands->Window(); }

    // Answers the next modal dialog once it is shown (`answer` gets it), while the code that
    // opened it waits in the dialog's loop.
    void WhenDialogShows(std::function<void(QWidget*)> answer) {
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [this, poll, answer] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            // Shown on the screen for a moment, as a person would see it.
            QTimer::singleShot(300, modal, [this, modal, answer] {
                Screenshot("dialog");
                answer(modal);
            });
        });
        poll->start(50);
    }

    static void ClickButton(QWidget* dialog, const QString& text) {
        const auto buttons = dialog->findChildren<QPushButton*>();
        const auto found = std::find_if(buttons.begin(), buttons.end(), [&](QPushButton* b) {
            return b->text().remove('&') == text;
        });
        QVERIFY2(found != buttons.end(), qPrintable(text));
        (*found)->click();
    }

    void Screenshot(const char* step) { m_Display.Screenshot(step); }

    // The bench is the active window and stacked above the main window, and stays so a while
    // (the desktop may change its mind a moment after a dialog has gone).
    bool BenchInFront(QString& why) const {
        const auto stacking = m_Display.RootWindows("_NET_CLIENT_LIST_STACKING");
        const auto active = m_Display.RootWindows("_NET_ACTIVE_WINDOW");
        const auto bench = std::find(stacking.begin(), stacking.end(), Bench().winId());
        const auto frame = std::find(stacking.begin(), stacking.end(), m_Frame->winId());
        if (bench == stacking.end() || frame == stacking.end()) {
            why = QStringLiteral("a window is not managed");
            return false;
        }
        if (bench < frame) {
            why = QStringLiteral("the main window is stacked above the bench");
            return false;
        }
        if (active.empty() || active[0] != Bench().winId()) {
            why = QStringLiteral("the bench is not the active window");
            return false;
        }
        return true;
    }

    void CheckBenchInFront(const char* step) {
        QString why;
        // The state to look at, as it settles (or not).
        static_cast<void>(QTest::qWaitFor([&] { return BenchInFront(why); }, 5000));
        QTest::qWait(700);
        Screenshot(step);
        QVERIFY2(BenchInFront(why), qPrintable(QStringLiteral("%1: %2").arg(step, why)));
        QVERIFY(QApplication::activeWindow() == &Bench());
    }

  public:
    explicit BenchOnXTest(XDisplay& display) : m_Display(display) {}

  private slots:
    void initTestCase() {
        m_Key = m_Folder.filePath(QStringLiteral("Softcam.key"));
        QFile key(m_Key);
        QVERIFY(key.open(QIODevice::WriteOnly));
        key.write("keys");
        key.close();

        m_Frame = std::make_unique<CMainFrame>();
        m_Prompts.SetParent(m_Frame.get());
        m_Commands = BenchCommandsOn(*m_Frame, m_Prompts);
        m_Frame->setGeometry(40, 40, 1100, 800);
        m_Frame->show();
        QVERIFY(QTest::qWaitForWindowActive(m_Frame.get()));
        m_Frame->Action(ID_SERVICE_BENCH)->trigger();
        QVERIFY(QTest::qWaitForWindowActive(&Bench()));
        // Smaller than the main window, so both show.
        Bench().resize(900, 600);
        Bench().SetPortSource([] { return std::vector<SerialPortInfo>{}; });
        CheckBenchInFront("opened");
    }

    void cleanupTestCase() { m_Frame.reset(); }

    void afterTheFileDialog() {
        Bench().SetJob(BenchJob::CasKey);
        QString chosen = m_Key;
        WhenDialogShows([chosen](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            QVERIFY(files);
            files->selectFile(chosen);
            QMetaObject::invokeMethod(files, &QDialog::accept);
        });
        Bench().Browse();
        CheckBenchInFront("file-dialog");
    }

    void afterAMessage() {
        // No port ticked: the bench says so in a message box.
        WhenDialogShows([](QWidget* dialog) { ClickButton(dialog, QStringLiteral("OK")); });
        QVERIFY(!Bench().Start());
        CheckBenchInFront("message");
    }

    void afterTheQuestionBeforeAWrite() {
        Bench().AddPort(QStringLiteral("/dev/sovrek-bench-no-such-port"));
        Bench().SetJob(BenchJob::CasKey);
        Bench().SetInput(m_Key);
        WhenDialogShows([](QWidget* dialog) { ClickButton(dialog, QStringLiteral("No")); });
        QVERIFY(!Bench().Start());
        CheckBenchInFront("question");
    }

    void afterTheDatabaseCheckQuestion() {
        // A database whose TV channel 3 repeats channel 1's service: Check Database finds it.
        const QString repeat = m_Folder.filePath(QStringLiteral("Repeat.UDB"));
        MakeSampleDatabase(SAMPLE_SMALL);
        g_ChListHead[ID_CH_TV_SERVICE][2].setProgramNo(1);
        QVERIFY(StoreUdbFile(repeat.toStdString()).Ok());
        ResetDatabaseState();
        Bench().SetJob(BenchJob::DownloadUdb);
        Bench().SetInput(repeat);
        WhenDialogShows([](QWidget* dialog) { ClickButton(dialog, QStringLiteral("Cancel")); });
        QVERIFY(!Bench().Start());
        CheckBenchInFront("database-check");
    }

    void afterTheMainWindowWasClickedAndTheBenchAskedFor() {
        // The main window brought forward by a click, then the menu command again: the bench
        // comes back in front.
        m_Frame->raise();
        m_Frame->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == m_Frame.get());
        m_Frame->Action(ID_SERVICE_BENCH)->trigger();
        CheckBenchInFront("asked-for-again");
    }
};

int main(int argc, char** argv) {
    XDisplay::Options options;
    options.screen = "1280x900x24";
    options.windowManager = true;
    return RunTestOnX<BenchOnXTest>(argc, argv, options);
}

#include "BenchOnXTest.moc"
