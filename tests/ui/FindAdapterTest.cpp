/*
 * Tests the "Find my adapter" step of the port setup dialog. It runs the dialog through
 * CPortChooser, with a scripted list of serial ports in place of the system and scripted
 * message-box answers in place of the user. Each case builds a ScriptedLister whose calls return
 * its port lists in turn. FindAndAccept opens the dialog through the chooser's callback, clicks
 * the find button, copies what the dialog then shows into Seen, and presses OK. init gives every
 * case a new INI file and a new prompt script, so a device saved by one case never reaches the
 * next. The checks count lister calls and prompts shown, and read what ended up in the settings.
 */
#include "ScriptedPrompts.h"
#include "boxui/PortChooser.h"
#include "boxui/SetupDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

// Registered so that SerialPortEntry can be a QTest data column read back with QFETCH.
Q_DECLARE_METATYPE(SerialPortEntry)

namespace {

using Ports = QList<SerialPortEntry>;

// The combo texts expected below show how an entry is displayed: its location, then its
// description in parentheses.
const SerialPortEntry kUart{QStringLiteral("/dev/ttyS0"), QString()};
const SerialPortEntry kFtdi{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FT232R USB UART")};
const SerialPortEntry kCp2102{QStringLiteral("/dev/ttyUSB1"), QStringLiteral("CP2102 Bridge")};

// The ports the system lists, call by call: the dialog's own list, the list once the adapter
// is unplugged, then one per poll (the last one again when the script runs out).
struct ScriptedLister {
    explicit ScriptedLister(QList<Ports> script) : lists(std::move(script)) {}

    QList<Ports> lists;
    int calls = 0;
    std::function<void(int call)> onCall;

    // Call n returns lists[n-1]; past the end of the script the last entry repeats, so a one-entry
    // script answers every poll the same. onCall runs before the list is returned, so a test can
    // act at a chosen poll. An empty script gives QList::value's default, an empty list.
    Ports operator()() {
        ++calls;
        if (onCall)
            onCall(calls);
        return lists.value(std::min(calls, int(lists.size())) - 1);
    }
};

} // namespace

class FindAdapterTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_Tmp;
    std::unique_ptr<QSettings> m_Settings;
    ScriptedPrompts m_Prompts;
    int m_Round = 0;

    // What the dialog showed once "Find my adapter" was done.
    struct Seen {
        bool other = false;
        QString device;
        QString text;
        bool waitGone = false;
    };

    // Opens the setup dialog through the chooser, clicks "Find my adapter" and then OK.
    bool FindAndAccept(ScriptedLister& lister, Seen& seen, CSetupDlg** shown = nullptr,
                       int limitMs = 3000, int stepMs = 20) {
        // The lister is passed through std::ref, so the chooser's calls increment the test's own
        // counter rather than a copy's.
        CPortChooser chooser(
            *m_Settings,
            [&](CSetupDlg& dlg) {
                if (shown)
                    *shown = &dlg;
                // With a 200 ms limit and 20 ms steps, the case without a new port expects 10
                // polls.
                dlg.SetFindTiming(limitMs, stepMs);
                dlg.FindButton()->click();
                seen.other = dlg.OtherButton()->isChecked();
                seen.device = dlg.DeviceCombo()->currentData().toString();
                seen.text = dlg.DeviceCombo()->currentText();
                // A null AdapterWait means the wait dialog was gone once the find returned.
                seen.waitGone = dlg.AdapterWait() == nullptr;
                dlg.Buttons()->button(QDialogButtonBox::Ok)->click();
                return dlg.result();
            },
            std::ref(lister), nullptr, &m_Prompts);
        return chooser.ChoosePort();
    }

  private slots:
    void init() {
        m_Settings = std::make_unique<QSettings>(
            m_Tmp.filePath(QStringLiteral("port%1.ini").arg(++m_Round)), QSettings::IniFormat);
        // Assigning a new script clears both the answers and the boxes recorded by the previous
        // case.
        m_Prompts = ScriptedPrompts();
    }
    void cleanup() { m_Settings.reset(); }

    void thePortThatAppearsIsChosen_data() {
        QTest::addColumn<SerialPortEntry>("adapter");
        QTest::addColumn<QString>("text");
        // The adapter comes back under the name it had, or under a name the list lacked.
        QTest::newRow("its old name") << kFtdi << QStringLiteral("/dev/ttyUSB0 (FT232R USB UART)");
        QTest::newRow("a new name") << kCp2102 << QStringLiteral("/dev/ttyUSB1 (CP2102 Bridge)");
    }
    void thePortThatAppearsIsChosen() {
        QFETCH(SerialPortEntry, adapter);
        QFETCH(QString, text);
        // Call 1 is the dialog's list with the FTDI port, call 2 is after the unplug, calls 3 and
        // 4 are polls without it, and call 5 brings the adapter, so polling stops at 5.
        ScriptedLister lister({{kUart, kFtdi}, {kUart}, {kUart}, {kUart}, {kUart, adapter}});
        m_Prompts.answers = {Prompts::Answer::Ok};
        Seen seen;
        QVERIFY(FindAndAccept(lister, seen));
        QCOMPARE(m_Prompts.boxes.size(), 1);
        QCOMPARE(m_Prompts.boxes[0].caption, QString("Find my adapter"));
        QCOMPARE(m_Prompts.boxes[0].text,
                 QString("Unplug the USB-serial adapter from the computer, then press OK."));
        QCOMPARE(m_Prompts.boxes[0].buttons, Prompts::Buttons::OkCancel);
        QCOMPARE(lister.calls, 5); // polled until it appeared, no further
        QVERIFY(seen.other);
        QCOMPARE(seen.device, adapter.location);
        QCOMPARE(seen.text, text);
        QVERIFY(seen.waitGone);
        QCOMPARE(m_Settings->value("Device").toString(), adapter.location);
    }

    void cancellingTheUnplugQuestionChangesNothing() {
        ScriptedLister lister({{kUart, kFtdi}});
        m_Prompts.answers = {Prompts::Answer::Cancel};
        Seen seen;
        QVERIFY(FindAndAccept(lister, seen));
        QCOMPARE(lister.calls, 1); // only the dialog's own list
        QVERIFY(!seen.other);
        QCOMPARE(m_Settings->value("Port").toInt(), 2);
    }

    void noNewPortSaysSoAfterTheWait() {
        // The adapter was never unplugged: its port is there all along and does not count.
        ScriptedLister lister({{kUart, kFtdi}});
        m_Prompts.answers = {Prompts::Answer::Ok};
        Seen seen;
        QVERIFY(FindAndAccept(lister, seen, nullptr, 200, 20));
        // One list for the dialog and one after the unplug prompt, then 200 / 20 = 10 polls. None
        // of them counts, because the FTDI port was listed before the unplug too.
        QCOMPARE(lister.calls, 2 + 10); // the lists before, then 200 ms in steps of 20 ms
        QCOMPARE(m_Prompts.boxes.size(), 2);
        QCOMPARE(m_Prompts.boxes[1].caption, QString("Find my adapter"));
        QVERIFY2(m_Prompts.boxes[1].text.startsWith(
                     "No new port appeared within 0.2 s. Is the adapter plugged in?"),
                 qPrintable(m_Prompts.boxes[1].text));
        QVERIFY(!seen.other);
        QVERIFY(seen.waitGone);
    }

    void cancellingTheWaitStopsIt() {
        CSetupDlg* dialog = nullptr;
        ScriptedLister lister({{kUart}, {kUart}, {kUart}, {kUart}, {kUart, kCp2102}});
        lister.onCall = [&](int call) {
            // Call 4 is the second poll. Cancelling there keeps the count at 4, so the adapter
            // scripted for call 5 is never seen.
            if (call == 4) {
                QVERIFY(dialog && dialog->AdapterWait());
                QVERIFY(dialog->AdapterWait()->isVisible());
                dialog->AdapterWait()->cancel(); // the wait's Cancel button
            }
        };
        m_Prompts.answers = {Prompts::Answer::Ok};
        Seen seen;
        QVERIFY(FindAndAccept(lister, seen, &dialog));
        QCOMPARE(lister.calls, 4);
        QCOMPARE(m_Prompts.boxes.size(), 1);
        QVERIFY(!seen.other);
        QVERIFY(seen.waitGone);
    }

    // No prompts object is given to the chooser here, and the find button must then be hidden. The
    // runner rejects, so nothing is chosen.
    void withoutPromptsThereIsNoButton() {
        bool hidden = false;
        CPortChooser chooser(
            *m_Settings,
            [&](CSetupDlg& dlg) {
                hidden = dlg.FindButton()->isHidden();
                return int(QDialog::Rejected);
            },
            [] { return Ports{kUart}; });
        chooser.ChoosePort();
        QVERIFY(hidden);
    }
};

QTEST_MAIN(FindAdapterTest)
#include "FindAdapterTest.moc"
