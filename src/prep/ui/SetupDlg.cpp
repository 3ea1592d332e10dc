/*
 * Builds the serial-port dialog and turns its widgets into a port choice. The constructor lays out
 * the COM1, COM2 and Other radios and an editable combo of system ports, each item shown as
 * location plus description but carrying the bare location as data. SetPort checks the starting
 * radio, UpdateControls keeps the combo and OK enabled to match, accept writes the choice into
 * m_nPort and m_Device, and Answer reads those two fields back. ChosenDevice maps a picked item to
 * its path, while a typed path passes through as written.
 */
#include "prep/ui/SetupDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPortInfo>
#include <QVBoxLayout>

QList<SerialPortEntry> SystemSerialPorts() {
    QList<SerialPortEntry> ports;
    const auto infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos)
        ports.append({info.systemLocation(), info.description()});
    return ports;
}

CSetupDlg::CSetupDlg(const QList<SerialPortEntry>& ports, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Setup Dialog"));

    auto* group = new QGroupBox(QStringLiteral("Select Serial Port"), this);
    m_Com1 = new QRadioButton(QStringLiteral("COM&1"), group);
    m_Com2 = new QRadioButton(QStringLiteral("COM&2"), group);
    m_Other = new QRadioButton(QStringLiteral("&Other"), group);
    m_Devices = new QComboBox(group);
    m_Devices->setEditable(true);
    // NoInsert keeps typed paths out of the list, so findText later matches only ports that were
    // listed.
    m_Devices->setInsertPolicy(QComboBox::NoInsert);
    for (const SerialPortEntry& port : ports) {
        const QString text = port.description.isEmpty()
                                 ? port.location
                                 : QStringLiteral("%1 (%2)").arg(port.location, port.description);
        m_Devices->addItem(text, port.location);
    }

    auto* otherRow = new QHBoxLayout;
    otherRow->addWidget(m_Other);
    otherRow->addWidget(m_Devices, 1);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_Com1);
    groupLayout->addWidget(m_Com2);
    groupLayout->addLayout(otherRow);

    m_Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_Buttons, &QDialogButtonBox::accepted, this, &CSetupDlg::accept);
    connect(m_Buttons, &QDialogButtonBox::rejected, this, &CSetupDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_Buttons);

    for (QRadioButton* radio : {m_Com1, m_Com2, m_Other})
        connect(radio, &QRadioButton::toggled, this, &CSetupDlg::UpdateControls);
    connect(m_Devices, &QComboBox::editTextChanged, this, &CSetupDlg::UpdateControls);
    // Runs SetPort once here so that a radio is checked and OK's state is set, even for a caller
    // that never calls SetPort.
    SetPort(LinkPort{PORT_UNSET, {}});
}

void CSetupDlg::SetPort(const LinkPort& current) {
    m_nPort = current.number;
    m_Device = QString::fromStdString(current.device);
    switch (InitialRadio(current)) {
    case PortRadio::Com1:
        m_Com1->setChecked(true);
        break;
    case PortRadio::Com2:
        m_Com2->setChecked(true);
        break;
    case PortRadio::Other: {
        m_Other->setChecked(true);
        // A stored path that is among the listed ports selects that item; a path not in the
        // current list goes in as the edit text instead.
        const int index = m_Devices->findData(m_Device);
        if (index >= 0)
            m_Devices->setCurrentIndex(index);
        else
            m_Devices->setEditText(m_Device);
        break;
    }
    }
    UpdateControls();
}

QString CSetupDlg::ChosenDevice() const {
    const QString text = m_Devices->currentText().trimmed();
    // Matching the shown text lets "/dev/ttyUSB0 (USB serial)" give back "/dev/ttyUSB0". Trimming
    // keeps leading and trailing spaces from counting.
    const int index = m_Devices->findText(text);
    if (index >= 0)
        return m_Devices->itemData(index).toString();
    return text;
}

void CSetupDlg::UpdateControls() {
    m_Devices->setEnabled(m_Other->isChecked());
    if (QPushButton* ok = m_Buttons->button(QDialogButtonBox::Ok))
        ok->setEnabled(!m_Other->isChecked() || !ChosenDevice().isEmpty());
}

void CSetupDlg::accept() {
    if (m_Com1->isChecked()) {
        m_nPort = 1;
        m_Device.clear();
    } else if (m_Other->isChecked() && !ChosenDevice().isEmpty()) {
        m_nPort = PORT_UNSET;
        m_Device = ChosenDevice();
    } else {
        m_nPort = 2;
        m_Device.clear();
    }
    QDialog::accept();
}

SetupAnswer CSetupDlg::Answer() const {
    SetupAnswer answer;
    answer.accepted = result() == QDialog::Accepted;
    // A non-empty device decides Other whatever m_nPort holds; otherwise any number but 1,
    // PORT_UNSET included, reads as COM2. The radio is filled even when the dialog was rejected.
    if (!m_Device.isEmpty()) {
        answer.radio = PortRadio::Other;
        answer.device = m_Device.toStdString();
    } else {
        answer.radio = m_nPort == 1 ? PortRadio::Com1 : PortRadio::Com2;
    }
    return answer;
}
