#include "boxui/PortChooser.h"

#include "boxui/PortStore.h"
#include "prep/PortSetting.h"

int ExecSetupDialog(CSetupDlg& dialog) {
    return dialog.exec();
}

CPortChooser::CPortChooser(QSettings& settings, SetupDialogRunner runner, PortLister ports,
                           QWidget* parent, Prompts* prompts)
    : m_Settings(settings), m_Runner(std::move(runner)), m_Ports(std::move(ports)),
      m_Parent(parent), m_Prompts(prompts) {}

LinkPort CPortChooser::ReadPortSetting() {
    if (!m_Override.isEmpty()) {
        m_PortNum = LinkPort{PORT_UNSET, m_Override.toStdString()};
        return m_PortNum;
    }
    if (const auto stored = PortFromStored(CPortStore(m_Settings).Read())) {
        m_PortNum = *stored;
        return m_PortNum;
    }
    m_PortNum = LinkPort{PORT_UNSET, {}};
    ChoosePort();
    return m_PortNum;
}

bool CPortChooser::ChoosePort() {
    // With a device given for this run the dialog opens on it, and Cancel keeps it: the
    // run's device (a demo's pseudo-terminal, say) must not end up in the settings.
    if (!m_Override.isEmpty())
        m_PortNum = LinkPort{PORT_UNSET, m_Override.toStdString()};
    CSetupDlg dialog(m_Ports ? m_Ports() : QList<SerialPortEntry>{}, m_Parent);
    dialog.SetPort(m_PortNum);
    if (m_Prompts)
        dialog.SetAdapterFinder(m_Prompts, m_Ports);
    if (m_Runner)
        m_Runner(dialog);
    const SetupAnswer answer = dialog.Answer();
    if (!answer.accepted && !m_Override.isEmpty())
        return false;
    m_PortNum = PortAfterSetup(m_PortNum, answer);
    m_Override.clear();
    CPortStore(m_Settings).Write(m_PortNum);
    return answer.accepted;
}
