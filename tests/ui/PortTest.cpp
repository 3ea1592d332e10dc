/*
 * Tests how CPortChooser reads, asks for and stores the serial port used for the link, and when
 * CSetupDlg enables its OK button. The chooser is built from a QSettings file, a callback that
 * runs the setup dialog, and a function listing serial ports. DialogScript plays the user: it
 * records what the dialog showed on opening, then picks a button and clicks OK or Cancel. Each
 * test gets a fresh ini file, and the tests read its "Port" and "Device" keys directly to see what
 * the chooser saved. An override set with SetOverride is checked to win over, and leave untouched,
 * whatever is stored.
 */
#include "boxui/PortChooser.h"
#include "boxui/PortStore.h"
#include "boxui/SetupDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// What the scripted dialog saw when it opened and how it answered.
struct DialogScript {
    enum class Click { Ok, Cancel };
    // None leaves the dialog's preselection as it is, so Cancel with None shows what the chooser
    // stores for an unanswered dialog.
    enum class Pick { None, Com1, Com2, Other };
    Pick pick = Pick::None;
    // Matched against the combo's item data with findData, not its text, because the text may
    // carry a description, as in "/dev/ttyUSB0 (FT232R USB UART)".
    QString device; // for Other: the combo entry's location to select
    Click click = Click::Cancel;

    // Counts how often the dialog opened, so a test can prove that no dialog was shown.
    int shown = 0;
    QString caption;
    bool com1 = false, com2 = false, other = false;
    QStringList entries;
    QString current; // the combo's text when the dialog opened

    // Everything is recorded before any click, so the recorded fields show the dialog's state as
    // it opened.
    int operator()(CSetupDlg& dlg) {
        ++shown;
        caption = dlg.windowTitle();
        com1 = dlg.Com1Button()->isChecked();
        com2 = dlg.Com2Button()->isChecked();
        other = dlg.OtherButton()->isChecked();
        current = dlg.DeviceCombo()->currentText();
        for (int i = 0; i < dlg.DeviceCombo()->count(); ++i)
            entries << dlg.DeviceCombo()->itemText(i);
        switch (pick) {
        case Pick::Com1:
            dlg.Com1Button()->click();
            break;
        case Pick::Com2:
            dlg.Com2Button()->click();
            break;
        case Pick::Other:
            dlg.OtherButton()->click();
            // If the device is not in the list, findData gives -1 and the combo ends up with no
            // selection.
            dlg.DeviceCombo()->setCurrentIndex(dlg.DeviceCombo()->findData(device));
            break;
        case Pick::None:
            break;
        }
        QPushButton* button = dlg.Buttons()->button(click == Click::Ok ? QDialogButtonBox::Ok
                                                                       : QDialogButtonBox::Cancel);
        button->click();
        // Returns the result the button click left on the dialog, which the chooser receives as
        // the dialog's outcome.
        return dlg.result();
    }
};

class PortTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_Tmp;
    std::unique_ptr<QSettings> m_Settings;
    int m_Round = 0;

    // Two fixed ports; only the second has a description, which the combo appends in parentheses.
    static QList<SerialPortEntry> Ports() {
        return {{QStringLiteral("/dev/ttyS0"), QString()},
                {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FT232R USB UART")}};
    }
    // The lambda holds the script by reference, so the script must outlive the chooser; each test
    // keeps both as locals in the same scope.
    CPortChooser Chooser(DialogScript& script) {
        return CPortChooser(
            *m_Settings, [&script](CSetupDlg& dlg) { return script(dlg); }, &PortTest::Ports);
    }

  private slots:
    // A new ini file per test, numbered by m_Round, so no key from an earlier test is read back.
    void init() {
        m_Settings = std::make_unique<QSettings>(
            m_Tmp.filePath(QStringLiteral("port%1.ini").arg(++m_Round)), QSettings::IniFormat);
    }
    void cleanup() { m_Settings.reset(); }

    // Without a stored port the dialog opens on COM2, and even Cancel stores 2 and writes no
    // Device key.
    void missingPortAsksWithComTwoAndCancelStoresTwo() {
        DialogScript script;
        CPortChooser chooser = Chooser(script);
        const LinkPort port = chooser.ReadPortSetting();
        QCOMPARE(script.shown, 1);
        QCOMPARE(script.caption, QStringLiteral("Setup Dialog"));
        QVERIFY(script.com2);
        QVERIFY(!script.com1);
        QVERIFY(!script.other);
        QCOMPARE(port.number, 2);
        QVERIFY(port.device.empty());
        QCOMPARE(m_Settings->value("Port").toInt(), 2);
        QVERIFY(!m_Settings->contains("Device"));
    }

    void storedPortNeedsNoDialog_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("one") << QVariant(1) << 1;
        QTest::newRow("two") << QVariant(2) << 2;
        QTest::newRow("three") << QVariant(3) << 3;
        // A stored string "1" is read as port 1, the same as the number.
        QTest::newRow("text one") << QVariant(QStringLiteral("1")) << 1;
    }
    void storedPortNeedsNoDialog() {
        QFETCH(QVariant, stored);
        QFETCH(int, expected);
        m_Settings->setValue("Port", stored);
        DialogScript script;
        CPortChooser chooser = Chooser(script);
        const LinkPort port = chooser.ReadPortSetting();
        QCOMPARE(script.shown, 0);
        QCOMPARE(port.number, expected);
        QVERIFY(port.device.empty());
    }

    // Each of these counts as missing: the dialog opens on COM2 just as it does when nothing is
    // stored, and COM1 with OK stores 1.
    void unreadablePortCountsAsMissing_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("letters") << QStringLiteral("abc");
        QTest::newRow("empty") << QString();
        QTest::newRow("zero") << QStringLiteral("0");
        QTest::newRow("trailing") << QStringLiteral("1x");
    }
    void unreadablePortCountsAsMissing() {
        QFETCH(QString, stored);
        m_Settings->setValue("Port", stored);
        DialogScript script;
        script.pick = DialogScript::Pick::Com1;
        script.click = DialogScript::Click::Ok;
        CPortChooser chooser = Chooser(script);
        const LinkPort port = chooser.ReadPortSetting();
        QCOMPARE(script.shown, 1);
        QVERIFY(script.com2);
        QCOMPARE(port.number, 1);
        QCOMPARE(m_Settings->value("Port").toInt(), 1);
    }

    void choosePortStoresTheAnswer_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("pick");
        QTest::addColumn<bool>("ok");
        // What the dialog showed on opening, which follows the stored port: stored 1 opens with
        // COM1 checked, while 2 or 3 do not.
        QTest::addColumn<bool>("checkedCom1");
        QTest::addColumn<int>("stored");
        using P = DialogScript::Pick;
        QTest::newRow("ok com1 from 2") << 2 << int(P::Com1) << true << false << 1;
        QTest::newRow("ok com2 from 1") << 1 << int(P::Com2) << true << true << 2;
        QTest::newRow("cancel keeps 1") << 1 << int(P::Com2) << false << true << 1;
        // Traced: stored 3 is not offered in the dialog, which opens without COM1; Cancel leaves
        // COM2 as the answer, so 2 is stored.
        QTest::newRow("cancel turns 3 into 2") << 3 << int(P::Com1) << false << false << 2;
    }
    void choosePortStoresTheAnswer() {
        QFETCH(int, before);
        QFETCH(int, pick);
        QFETCH(bool, ok);
        QFETCH(bool, checkedCom1);
        QFETCH(int, stored);
        m_Settings->setValue("Port", before);
        DialogScript script;
        script.pick = DialogScript::Pick(pick);
        script.click = ok ? DialogScript::Click::Ok : DialogScript::Click::Cancel;
        CPortChooser chooser = Chooser(script);
        chooser.ReadPortSetting();
        // ReadPortSetting with a valid stored port opens no dialog; ChoosePort always opens one
        // and returns true only for OK.
        QCOMPARE(script.shown, 0);
        QCOMPARE(chooser.ChoosePort(), ok);
        QCOMPARE(script.shown, 1);
        QCOMPARE(script.com1, checkedCom1);
        QCOMPARE(chooser.Port().number, stored);
        QCOMPARE(m_Settings->value("Port").toInt(), stored);
    }

    void otherDeviceIsStoredAndReadBack() {
        DialogScript script;
        script.pick = DialogScript::Pick::Other;
        script.device = QStringLiteral("/dev/ttyUSB0");
        script.click = DialogScript::Click::Ok;
        CPortChooser chooser = Chooser(script);
        QVERIFY(chooser.ChoosePort());
        QCOMPARE(script.entries, QStringList({QStringLiteral("/dev/ttyS0"),
                                              QStringLiteral("/dev/ttyUSB0 (FT232R USB UART)")}));
        QCOMPARE(chooser.Port().device, std::string("/dev/ttyUSB0"));
        QCOMPARE(m_Settings->value("Device").toString(), QStringLiteral("/dev/ttyUSB0"));

        // A later run takes the device without asking, and the dialog opens on "Other".
        DialogScript again;
        CPortChooser next = Chooser(again);
        QCOMPARE(next.ReadPortSetting().device, std::string("/dev/ttyUSB0"));
        QCOMPARE(again.shown, 0);
        // The default script cancels, so ChoosePort returns false, but the dialog opened with
        // Other selected and the stored device remains.
        QVERIFY(!next.ChoosePort());
        QVERIFY(again.other);
        QCOMPARE(m_Settings->value("Device").toString(), QStringLiteral("/dev/ttyUSB0"));

        // Choosing COM1 drops the device.
        DialogScript com1;
        com1.pick = DialogScript::Pick::Com1;
        com1.click = DialogScript::Click::Ok;
        CPortChooser third = Chooser(com1);
        third.ReadPortSetting();
        QVERIFY(third.ChoosePort());
        QCOMPARE(m_Settings->value("Port").toInt(), 1);
        // A numbered port chosen with OK removes the Device key instead of leaving it beside Port.
        QVERIFY(!m_Settings->contains("Device"));
    }

    // OK stays disabled only while Other is selected and the device text is empty; typed text is
    // accepted as the device, and the port number stays PORT_UNSET.
    void okStaysDisabledForOtherWithoutDevice() {
        CSetupDlg dlg({});
        dlg.SetPort(LinkPort{PORT_UNSET, {}});
        QPushButton* ok = dlg.Buttons()->button(QDialogButtonBox::Ok);
        QVERIFY(ok->isEnabled());
        dlg.OtherButton()->click();
        QVERIFY(!ok->isEnabled());
        dlg.DeviceCombo()->setEditText(QStringLiteral("/dev/ttyACM0"));
        QVERIFY(ok->isEnabled());
        ok->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.m_Device, QStringLiteral("/dev/ttyACM0"));
        QCOMPARE(dlg.m_nPort, PORT_UNSET);
    }

    void overrideWinsWithoutReadingOrAsking_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("missing") << QVariant();
        QTest::newRow("one") << QVariant(1);
        QTest::newRow("letters") << QVariant(QStringLiteral("abc"));
    }
    // With an override set, the stored value, including an unreadable one, is neither changed nor
    // replaced, no Device key is written, and no dialog opens.
    void overrideWinsWithoutReadingOrAsking() {
        QFETCH(QVariant, stored);
        if (stored.isValid())
            m_Settings->setValue("Port", stored);
        DialogScript script;
        CPortChooser chooser = Chooser(script);
        chooser.SetOverride(QStringLiteral("/dev/pts/7"));
        const LinkPort port = chooser.ReadPortSetting();
        QCOMPARE(script.shown, 0);
        QCOMPARE(port.device, std::string("/dev/pts/7"));
        QCOMPARE(m_Settings->value("Port"), stored);
        QVERIFY(!m_Settings->contains("Device"));
    }

    void setupWithAnOverrideOpensOnItAndCancelKeepsIt() {
        m_Settings->setValue("Port", 1);
        DialogScript cancel;
        CPortChooser chooser = Chooser(cancel);
        chooser.SetOverride(QStringLiteral("/dev/pts/7"));
        // With an override the dialog opens on Other showing the override, and Cancel keeps the
        // override without writing anything.
        QVERIFY(!chooser.ChoosePort());
        QVERIFY(cancel.other);
        QCOMPARE(cancel.current, QStringLiteral("/dev/pts/7"));
        QCOMPARE(chooser.ReadPortSetting().device, std::string("/dev/pts/7"));
        QCOMPARE(m_Settings->value("Port").toInt(), 1);
        QVERIFY(!m_Settings->contains("Device"));

        // OK stores the choice and ends the override.
        DialogScript ok;
        ok.pick = DialogScript::Pick::Com2;
        ok.click = DialogScript::Click::Ok;
        CPortChooser second = Chooser(ok);
        second.SetOverride(QStringLiteral("/dev/pts/7"));
        // OK stores the choice and ends the override, so ReadPortSetting then returns port 2
        // instead of /dev/pts/7.
        QVERIFY(second.ChoosePort());
        QCOMPARE(m_Settings->value("Port").toInt(), 2);
        QCOMPARE(second.ReadPortSetting().number, 2);
    }
};

QTEST_MAIN(PortTest)
#include "PortTest.moc"
