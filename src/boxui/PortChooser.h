#pragma once

#include "boxui/SetupDlg.h"
#include "link/LinkOperation.h"

#include <QSettings>
#include <QString>

#include <functional>

class Prompts;

// Runs the prepared setup dialog and returns its result (QDialog::Accepted or Rejected).
// The application's runner is exec(); tests answer by clicking.
using SetupDialogRunner = std::function<int(CSetupDlg&)>;
int ExecSetupDialog(CSetupDlg& dialog);

// The port of the view (`m_PortNum`): read from the settings, asked for with the setup
// dialog, stored back. A device given for the run (`--port DEVICE`) overrides all of it.
// With `prompts` the dialog offers "Find my adapter", which asks through them and watches
// `ports`.
class CPortChooser {
  public:
    using PortLister = SerialPortLister;

    explicit CPortChooser(QSettings& settings, SetupDialogRunner runner = ExecSetupDialog,
                          PortLister ports = SystemSerialPorts, QWidget* parent = nullptr,
                          Prompts* prompts = nullptr);

    // A device used for this run without reading the settings or asking; empty: none.
    void SetOverride(const QString& device) { m_Override = device; }

    // The stored port; with none stored (or not a number) the setup dialog decides.
    LinkPort ReadPortSetting();
    // Shows the setup dialog, stores the outcome in the port and in the settings (Cancel
    // too); true when the user pressed OK. OK replaces an override; Cancel keeps it and
    // stores nothing.
    bool ChoosePort();

    const LinkPort& Port() const { return m_PortNum; }

  private:
    QSettings& m_Settings;
    SetupDialogRunner m_Runner;
    PortLister m_Ports;
    QWidget* m_Parent;
    Prompts* m_Prompts;
    QString m_Override;
    LinkPort m_PortNum{PORT_UNSET, {}};
};
