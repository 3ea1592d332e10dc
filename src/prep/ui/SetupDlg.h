#pragma once

#include "prep/PortSetting.h"

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QDialogButtonBox;
class QRadioButton;

// One serial port the system has, as the setup dialog lists it under "Other".
struct SerialPortEntry {
    QString location;    // e.g. "/dev/ttyUSB0"
    QString description; // e.g. "FT232R USB UART"; may be empty
};

// The ports QSerialPortInfo finds, in its order.
QList<SerialPortEntry> SystemSerialPorts();

// "Setup Dialog": COM1, COM2 or another device. `m_nPort` is 1 for COM1, 2 for COM2 and
// PORT_UNSET for "Other" with the path in `m_Device`.
class CSetupDlg : public QDialog {
    Q_OBJECT

  public:
    explicit CSetupDlg(const QList<SerialPortEntry>& ports, QWidget* parent = nullptr);

    int m_nPort = PORT_UNSET;
    QString m_Device;

    // Checks the radio button for `current` (COM2 unless it is port 1 or a device path) and
    // puts its device into the combo.
    void SetPort(const LinkPort& current);
    // How the dialog ended, read after exec() (or accept()/reject()).
    SetupAnswer Answer() const;

    QRadioButton* Com1Button() const { return m_Com1; }
    QRadioButton* Com2Button() const { return m_Com2; }
    QRadioButton* OtherButton() const { return m_Other; }
    QComboBox* DeviceCombo() const { return m_Devices; }
    QDialogButtonBox* Buttons() const { return m_Buttons; }

    void accept() override;

  private:
    QString ChosenDevice() const;
    void UpdateControls();

    QRadioButton* m_Com1 = nullptr;
    QRadioButton* m_Com2 = nullptr;
    QRadioButton* m_Other = nullptr;
    QComboBox* m_Devices = nullptr;
    QDialogButtonBox* m_Buttons = nullptr;
};
