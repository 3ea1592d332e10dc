/*
 * Builds the serial-port setup dialog: COM1, COM2 or Other, where Other has an editable combo of
 * the system's ports and a "Find my adapter" button that starts hidden. SetPort loads a setting
 * into the controls, accept writes the choice into m_nPort and m_Device, and Answer turns those
 * two fields into a SetupAnswer. Each combo entry holds display text with the port's location as
 * item data, so ChosenDevice can map a picked entry back to a bare path and pass typed text
 * through unchanged. FindAdapter snapshots the lister's ports, polls until a new location appears,
 * and hands that port to ChooseDevice.
 */
#include "boxui/SetupDlg.h"

#include "link/PortFinder.h"
#include "uibase/Prompts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// The description is added only when it is nonempty, e.g. "/dev/ttyUSB0 (FT232R USB UART)".
// ChosenDevice finds entries by this exact text, so it must match what addItem stored.
QString EntryText(const SerialPortEntry& port) {
    return port.description.isEmpty()
               ? port.location
               : QStringLiteral("%1 (%2)").arg(port.location, port.description);
}

// Only the locations, as std::string, which is the form NewPorts compares.
std::vector<std::string> Locations(const QList<SerialPortEntry>& ports) {
    std::vector<std::string> locations;
    for (const SerialPortEntry& port : ports)
        locations.push_back(port.location.toStdString());
    return locations;
}

} // namespace

// Keeps the finder's order; each device becomes an entry's location.
QList<SerialPortEntry> SystemSerialPorts() {
    QList<SerialPortEntry> ports;
    for (const SerialPortInfo& info : FindSerialPorts())
        ports.append(
            {QString::fromStdString(info.device), QString::fromStdString(info.description)});
    return ports;
}

CSetupDlg::CSetupDlg(const QList<SerialPortEntry>& ports, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QCoreApplication::translate("SetupDlg", "Setup Dialog"));

    auto* group =
        new QGroupBox(QCoreApplication::translate("SetupDlg", "Select Serial Port"), this);
    m_Com1 = new QRadioButton(QStringLiteral("COM&1"), group);
    m_Com2 = new QRadioButton(QStringLiteral("COM&2"), group);
    m_Other = new QRadioButton(QCoreApplication::translate("SetupDlg", "&Other"), group);
    m_Devices = new QComboBox(group);
    m_Devices->setEditable(true);
    // With NoInsert, a typed path is not added to the list and stays edit text, which ChosenDevice
    // returns as typed.
    m_Devices->setInsertPolicy(QComboBox::NoInsert);
    // Wide enough for a whole device path ("/dev/ttyUSB0") and the start of a description;
    // the open list shows the whole entries.
    m_Devices->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_Devices->setMinimumContentsLength(20);
    for (const SerialPortEntry& port : ports)
        m_Devices->addItem(EntryText(port), port.location);
    m_Find = new QPushButton(QCoreApplication::translate("SetupDlg", "Find my adapter"), group);
    m_Find->setToolTip(QCoreApplication::translate(
        "SetupDlg", "Unplug the adapter and plug it in again: the port that "
                    "appears is chosen"));
    // It stays hidden until SetAdapterFinder supplies both a prompts object and a lister.
    m_Find->hide();
    connect(m_Find, &QPushButton::clicked, this, &CSetupDlg::FindAdapter);

    auto* otherRow = new QHBoxLayout;
    otherRow->addWidget(m_Other);
    otherRow->addWidget(m_Devices, 1);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_Com1);
    groupLayout->addWidget(m_Com2);
    groupLayout->addLayout(otherRow);
    groupLayout->addWidget(m_Find, 0, Qt::AlignRight);

    m_Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_Buttons, &QDialogButtonBox::accepted, this, &CSetupDlg::accept);
    connect(m_Buttons, &QDialogButtonBox::rejected, this, &CSetupDlg::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_Buttons);

    // Every radio toggle and every edit of the combo text re-runs UpdateControls, so Ok follows
    // the current choice.
    for (QRadioButton* radio : {m_Com1, m_Com2, m_Other})
        connect(radio, &QRadioButton::toggled, this, &CSetupDlg::UpdateControls);
    connect(m_Devices, &QComboBox::editTextChanged, this, &CSetupDlg::UpdateControls);
    // Starts from an unset port with no device, so InitialRadio picks the initial radio.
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
        // A device that is in the list selects its entry, which shows its description. A path that
        // is not listed becomes raw edit text.
        const int index = m_Devices->findData(m_Device);
        if (index >= 0)
            m_Devices->setCurrentIndex(index);
        else
            m_Devices->setEditText(m_Device);
        break;
    }
    }
    // setChecked emits toggled only when the state changes, so the controls are refreshed
    // explicitly here.
    UpdateControls();
}

QString CSetupDlg::ChosenDevice() const {
    // The trimmed text is looked up among the display texts. "/dev/ttyUSB0 (FT232R USB UART)"
    // yields its data "/dev/ttyUSB0", a typed "/dev/ttyS5" that is not listed comes back as typed,
    // and empty text stays empty.
    const QString text = m_Devices->currentText().trimmed();
    const int index = m_Devices->findText(text);
    if (index >= 0)
        return m_Devices->itemData(index).toString();
    return text;
}

void CSetupDlg::UpdateControls() {
    // Ok is disabled only when Other is chosen with an empty device.
    m_Devices->setEnabled(m_Other->isChecked());
    if (QPushButton* ok = m_Buttons->button(QDialogButtonBox::Ok))
        ok->setEnabled(!m_Other->isChecked() || !ChosenDevice().isEmpty());
}

// Anything other than COM1 or Other with a nonempty device falls through to COM2. Clearing
// m_Device is what marks a COM port for Answer.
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
    // A nonempty device means Other whatever m_nPort holds. Otherwise any number other than 1
    // reads as COM2.
    if (!m_Device.isEmpty()) {
        answer.radio = PortRadio::Other;
        answer.device = m_Device.toStdString();
    } else {
        answer.radio = m_nPort == 1 ? PortRadio::Com1 : PortRadio::Com2;
    }
    return answer;
}

void CSetupDlg::SetAdapterFinder(Prompts* prompts, SerialPortLister lister) {
    m_Prompts = prompts;
    m_Lister = std::move(lister);
    // The button is shown only when both a prompts object and a nonempty lister are set.
    m_Find->setVisible(m_Prompts && m_Lister);
}

void CSetupDlg::SetFindTiming(int limitMs, int stepMs) {
    m_FindLimitMs = limitMs;
    // The step is clamped to at least 1 ms so that the division in FindAdapter cannot be by zero.
    m_FindStepMs = std::max(1, stepMs);
}

void CSetupDlg::FindAdapter() {
    // A non-null m_Wait means a wait is already running; a click delivered through its nested
    // event loop returns here.
    if (!m_Prompts || !m_Lister || m_Wait)
        return;
    const QString caption = QCoreApplication::translate("SetupDlg", "Find my adapter");
    if (m_Prompts->Message(QCoreApplication::translate(
                               "SetupDlg", "Unplug the USB-serial adapter from the computer, then "
                                           "press OK."),
                           caption, Prompts::Buttons::OkCancel,
                           Prompts::Icon::Information) != Prompts::Answer::Ok)
        return;
    // The snapshot is taken after the user confirms the unplug. Any location missing here but
    // present at a later poll counts as the adapter.
    const std::vector<std::string> before = Locations(m_Lister());

    // The defaults 20000 / 250 give 80 polls; a limit below the step still allows one poll.
    const int steps = std::max(1, m_FindLimitMs / m_FindStepMs);
    QProgressDialog wait(
        QCoreApplication::translate("SetupDlg", "Plug the adapter in now. Waiting for its port to "
                                                "appear..."),
        QCoreApplication::translate("SetupDlg", "Cancel"), 0, steps, this);
    wait.setWindowTitle(caption);
    // With auto reset and auto close off, reaching the maximum does not end the dialog; only the
    // poll lambda accepts or rejects it.
    wait.setAutoReset(false);
    wait.setAutoClose(false);
    wait.setMinimumDuration(0);
    std::optional<SerialPortEntry> found;
    bool timedOut = false;
    int step = 0;
    QTimer poll;
    // The lambda captures locals by reference. The poll timer is stopped right after exec returns,
    // before those locals go out of scope.
    connect(&poll, &QTimer::timeout, &wait, [&] {
        const QList<SerialPortEntry> now = m_Lister();
        // A tick that arrives after Cancel does nothing and lets exec finish.
        if (wait.wasCanceled())
            return;
        const std::vector<std::string> added = NewPorts(before, Locations(now));
        if (!added.empty()) {
            const QString location = QString::fromStdString(added.front());
            // find_if always finds the port, because `added` is drawn from the locations in `now`.
            found = *std::find_if(now.begin(), now.end(), [&](const SerialPortEntry& port) {
                return port.location == location;
            });
            wait.accept();
            return;
        }
        // With 80 steps, the 80th empty poll sets timedOut and rejects the dialog.
        wait.setValue(++step);
        if (step >= steps) {
            timedOut = true;
            wait.reject();
        }
    });
    // This is published for AdapterWait only while exec runs its local loop.
    m_Wait = &wait;
    poll.start(m_FindStepMs);
    wait.exec();
    poll.stop();
    m_Wait = nullptr;

    if (found) {
        ChooseDevice(*found);
        return;
    }
    // Nothing found and no timeout means the user pressed Cancel.
    if (!timedOut)
        return; // cancelled
    // The limit is shown in seconds, e.g. 20000 ms gives "20".
    QString text = QCoreApplication::translate(
                       "SetupDlg", "No new port appeared within %1 s. Is the adapter plugged in?")
                       .arg(m_FindLimitMs / 1000.0);
    // Each hint is appended as its own paragraph.
    for (const std::string& hint : PortHints())
        text += QStringLiteral("\n\n") + QString::fromStdString(hint);
    m_Prompts->Message(text, caption, Prompts::Buttons::Ok, Prompts::Icon::Warning);
}

void CSetupDlg::ChooseDevice(const SerialPortEntry& port) {
    // An existing entry is reused by location. A port that was not listed when the dialog was
    // built is appended with its text and location before being selected.
    int index = m_Devices->findData(port.location);
    if (index < 0) {
        m_Devices->addItem(EntryText(port), port.location);
        index = m_Devices->count() - 1;
    }
    m_Other->setChecked(true);
    m_Devices->setCurrentIndex(index);
    UpdateControls();
}
