#pragma once

#include "prep/PortSetting.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class Prompts;
class QComboBox;
class QDialogButtonBox;
class QProgressDialog;
class QPushButton;
class QRadioButton;

// One serial port the system has, as the setup dialog lists it under "Other".
struct SerialPortEntry {
    QString location;    // e.g. "/dev/ttyUSB0"
    QString description; // e.g. "FT232R USB UART"; may be empty
};

// The ports the core's port finder lists (link/PortFinder), in its order.
QList<SerialPortEntry> SystemSerialPorts();

using SerialPortLister = std::function<QList<SerialPortEntry>()>;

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

    // "Find my adapter": the user unplugs the adapter, the dialog notes the ports, the user
    // plugs it in and the port that appears (the lister is asked every `stepMs`, for at most
    // `limitMs`) is chosen under "Other". Without a finder the button is hidden.
    void SetAdapterFinder(Prompts* prompts, SerialPortLister lister);
    void SetFindTiming(int limitMs, int stepMs);
    void FindAdapter();

    QRadioButton* Com1Button() const { return m_Com1; }
    QRadioButton* Com2Button() const { return m_Com2; }
    QRadioButton* OtherButton() const { return m_Other; }
    QComboBox* DeviceCombo() const { return m_Devices; }
    QDialogButtonBox* Buttons() const { return m_Buttons; }
    QPushButton* FindButton() const { return m_Find; }
    // The wait for the adapter while it is shown; nullptr otherwise.
    QProgressDialog* AdapterWait() const { return m_Wait; }

    void accept() override;

  private:
    QString ChosenDevice() const;
    void UpdateControls();
    void ChooseDevice(const SerialPortEntry& port);

    QRadioButton* m_Com1 = nullptr;
    QRadioButton* m_Com2 = nullptr;
    QRadioButton* m_Other = nullptr;
    QComboBox* m_Devices = nullptr;
    QDialogButtonBox* m_Buttons = nullptr;
    QPushButton* m_Find = nullptr;
    QProgressDialog* m_Wait = nullptr;
    Prompts* m_Prompts = nullptr;
    SerialPortLister m_Lister;
    int m_FindLimitMs = 20000;
    int m_FindStepMs = 250;
};
