/*
 * Runs one job on many serial ports at once. The user ticks ports in the port tree, picks a job
 * and its file or folder, and sets how many run together. Start checks all of this, builds the
 * command words with BenchCommandWords, asks before any write, and hands the words, the ticked
 * ports and the limit to a CBenchRunner. The runner's signals drive the window: RowsReset rebuilds
 * the table (row i is the runner's job i), RowChanged refreshes one row, and Finished writes the
 * summary and re-enables the setup. The port source, folder chooser, log opener and verify switch
 * are replaceable functions, so the window runs without real ports or desktop dialogs.
 */
#include "boxui/ServiceBench.h"

#include "boxui/BenchRunner.h"
#include "boxui/DownloadFindings.h"
#include "db/DatabaseFindings.h"
#include "document/SovrekDoc.h"
#include "link/BatchPlan.h"
#include "link/RateTexts.h"
#include "uibase/Prompts.h"
#include "uibase/Translations.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Why a box's job failed, sentence by sentence in the user's language.
QString TranslatedReason(const CPortJob& job) {
    // Each part goes through the translator on its own, so every known sentence is found even when
    // the whole combination has no entry.
    QStringList parts;
    for (const std::string& part : job.ReasonParts())
        parts << TranslateMessage(QString::fromStdString(part));
    return parts.join(QLatin1Char(' '));
}

// One entry for each job: its title (a translation source in the ServiceBench context) and, for a
// job that sends a file, the file dialog's filter, the context that filter is translated in, and
// the name the dialog starts with. nullptr means the job has none.
struct JobSpec {
    BenchJob job;
    const char* title;
    const char* filter; // for a job that sends a file; its translation context is `context`
    const char* context;
    const char* initialName;
};

// The combo box lists the jobs in this order. The UDB download borrows the main window's filter
// and start name, so its filter is translated in the SovrekDoc context rather than ServiceBench.
const JobSpec kJobs[] = {
    {BenchJob::Connect, QT_TRANSLATE_NOOP("ServiceBench", "Connection to STB"), nullptr, nullptr,
     nullptr},
    {BenchJob::Upload, QT_TRANSLATE_NOOP("ServiceBench", "Upload UDB Data"), nullptr, nullptr,
     nullptr},
    {BenchJob::DownloadUdb, QT_TRANSLATE_NOOP("ServiceBench", "Download UDB Data"), UDB_FILE_FILTER,
     "SovrekDoc", UDB_INITIAL_NAME},
    {BenchJob::FlashMain, QT_TRANSLATE_NOOP("ServiceBench", "Download s/w via Main"),
     QT_TRANSLATE_NOOP("ServiceBench", "FLASH-ROM Image Files (*.hex)|*.hex|All files (*.*)|*.*||"),
     "ServiceBench", "*.hex"},
    {BenchJob::FlashBoot, QT_TRANSLATE_NOOP("ServiceBench", "Download s/w via Boot"),
     QT_TRANSLATE_NOOP("ServiceBench", "FLASH-ROM Image Files (*.hex)|*.hex|All files (*.*)|*.*||"),
     "ServiceBench", "*.hex"},
    {BenchJob::CasKey, QT_TRANSLATE_NOOP("ServiceBench", "Download CAS Key"),
     QT_TRANSLATE_NOOP("ServiceBench", "CAS Key Image Files (*.key)|*.key|All files (*.*)|*.*||"),
     "ServiceBench", "Softcam.key"},
    {BenchJob::Neotion, QT_TRANSLATE_NOOP("ServiceBench", "Download Neotion Image"),
     QT_TRANSLATE_NOOP("ServiceBench", "Neotion Image Files (*.bin)|*.bin||"), "ServiceBench",
     "NeotionImage.bin"},
    {BenchJob::Background, QT_TRANSLATE_NOOP("ServiceBench", "Download Picture"),
     QT_TRANSLATE_NOOP("ServiceBench", "Tagged Image File Format (*.tif;*.tiff)|*.tif; "
                                       "*.tiff|Truevision Targa (*.tga)|*.tga||"),
     "ServiceBench", nullptr},
};

// Linear search; a job missing from the table gets the first entry (Connect), not an error.
const JobSpec& Spec(BenchJob job) {
    for (const JobSpec& spec : kJobs)
        if (spec.job == job)
            return spec;
    return kJobs[0];
}

// Only for texts marked in the ServiceBench context, which every title in the job table is.
QString Translated(const char* text) {
    return QCoreApplication::translate("ServiceBench", text);
}

// The device a port item stands for, and whether it is a USB adapter.
constexpr int DEVICE_ROLE = Qt::UserRole;
// Set in AddPortItem from a non-empty vendor ID, and read by Select All USB Adapters.
constexpr int USB_ROLE = Qt::UserRole + 1;

// The compact texts of the batch lines (link/RateTexts), the same in every language.
QString RateCell(double bytesPerSecond) {
    return QString::fromStdString(CompactRateText(bytesPerSecond));
}

QString TimeCell(int seconds) {
    return QString::fromStdString(ClockText(seconds));
}

// A pending cancel is shown only on a job that has not ended; a job already done keeps its final
// state, even while the cancel is still pending. A state outside the switch gives an empty text.
QString StateText(const CPortJob& job, bool cancelling) {
    if (cancelling && !job.Done())
        return QCoreApplication::translate("ServiceBench", "Cancelling");
    switch (job.GetState()) {
    case CPortJob::Waiting:
        return QCoreApplication::translate("ServiceBench", "Waiting");
    case CPortJob::Running:
        return QCoreApplication::translate("ServiceBench", "Running");
    case CPortJob::Succeeded:
        return QCoreApplication::translate("ServiceBench", "Succeeded");
    case CPortJob::Failed:
        return QCoreApplication::translate("ServiceBench", "Failed");
    case CPortJob::Cancelled:
        return QCoreApplication::translate("ServiceBench", "Cancelled");
    }
    return QString();
}

} // namespace

// The default functions list the system's ports, open a folder dialog at the folder already typed
// in, hand a log to the desktop, and always verify writes; the setters replace them.
CServiceBench::CServiceBench(Prompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Window), m_Prompts(prompts, *this), m_Runner(new CBenchRunner(this)),
      m_PortSource([] { return FindSerialPorts(); }),
      m_ChooseFolder([this](const QString& caption) -> std::optional<QString> {
          // An empty result means the dialog was cancelled, so Browse leaves the input as it was.
          const QString dir = QFileDialog::getExistingDirectory(this, caption, m_Input->text());
          if (dir.isEmpty())
              return std::nullopt;
          return dir;
      }),
      m_OpenLog(
          [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }),
      m_VerifyWrites([] { return true; }) {
    setWindowTitle(tr("Service Bench"));
    auto* layout = new QVBoxLayout(this);
    m_Setup = new QWidget(this);
    auto* setup = new QHBoxLayout(m_Setup);
    setup->setContentsMargins(0, 0, 0, 0);
    auto* portColumn = new QVBoxLayout;
    auto* jobColumn = new QVBoxLayout;
    // The stretch factors 3 and 2 give the port list three fifths of the free width.
    setup->addLayout(portColumn, 3);
    setup->addLayout(jobColumn, 2);
    BuildPortBox(portColumn);
    BuildJobBox(jobColumn);
    layout->addWidget(m_Setup);

    m_Table = new QTableWidget(0, COLUMNS, this);
    m_Table->setHorizontalHeaderLabels({tr("Port"), tr("Box"), tr("Progress"), tr("Rate"),
                                        tr("Time Left"), tr("State"), tr("Details"), tr("Log"),
                                        QString()});
    m_Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Table->verticalHeader()->hide();
    // One line a port: a long step or reason is cut, and whole in its tooltip.
    m_Table->setWordWrap(false);
    // Details takes whatever width the other columns leave.
    m_Table->horizontalHeader()->setSectionResizeMode(DETAILS, QHeaderView::Stretch);
    layout->addWidget(m_Table, 1);

    m_Summary = new QLabel(this);
    m_Summary->setWordWrap(true);
    m_Summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_Summary);

    auto* buttons = new QHBoxLayout;
    m_CancelAll = new QPushButton(tr("Cancel &All"), this);
    m_Retry = new QPushButton(tr("&Retry Failed"), this);
    auto* close = new QPushButton(tr("&Close"), this);
    buttons->addWidget(m_CancelAll);
    buttons->addWidget(m_Retry);
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(m_CancelAll, &QPushButton::clicked, this, &CServiceBench::CancelAll);
    connect(m_Retry, &QPushButton::clicked, this, &CServiceBench::RetryFailed);
    // Closing goes through closeEvent, which asks before closing while jobs still run.
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // RowsReset rebuilds every row and RowChanged refreshes a single row.
    connect(m_Runner, &CBenchRunner::RowsReset, this, &CServiceBench::ResetRows);
    connect(m_Runner, &CBenchRunner::RowChanged, this, &CServiceBench::ShowRow);
    // Qt calls the two Finished slots in the order they were connected: the summary first, then
    // the buttons.
    connect(m_Runner, &CBenchRunner::Finished, this, &CServiceBench::ShowSummary);
    connect(m_Runner, &CBenchRunner::Finished, this, &CServiceBench::UpdateButtons);

    // The job box was connected after its items were added, so no change signal came for the first
    // job; its input label and enabled state are set here.
    JobChanged();
    RefreshPorts();
    UpdateButtons();
    FitScreen();
}

void CServiceBench::BuildPortBox(QVBoxLayout* column) {
    auto* box = new QGroupBox(tr("Ports"), m_Setup);
    auto* layout = new QVBoxLayout(box);
    m_Ports = new QTreeWidget(box);
    m_Ports->setHeaderLabels(
        {tr("Port"), tr("Description"), tr("Driver"), tr("USB ID"), tr("Access")});
    m_Ports->setRootIsDecorated(false);
    m_Ports->setUniformRowHeights(true);
    layout->addWidget(m_Ports, 1);

    auto* row = new QHBoxLayout;
    auto* usb = new QPushButton(tr("Select All &USB Adapters"), box);
    auto* refresh = new QPushButton(tr("R&efresh"), box);
    row->addWidget(usb);
    row->addWidget(refresh);
    row->addStretch(1);
    layout->addLayout(row);
    auto* add = new QHBoxLayout;
    m_PortName = new QLineEdit(box);
    m_PortName->setPlaceholderText(tr("/dev/ttyUSB0, /dev/pts/3, ..."));
    auto* addButton = new QPushButton(tr("A&dd Port"), box);
    auto* portLabel = new QLabel(tr("Port &name:"), box);
    portLabel->setBuddy(m_PortName);
    add->addWidget(portLabel);
    add->addWidget(m_PortName, 1);
    add->addWidget(addButton);
    layout->addLayout(add);
    column->addWidget(box);

    connect(usb, &QPushButton::clicked, this, &CServiceBench::SelectUsbAdapters);
    connect(refresh, &QPushButton::clicked, this, &CServiceBench::RefreshPorts);
    // Used by both the button and Return. The field is cleared even when AddPort ignores the name
    // as empty or already listed.
    const auto addNamed = [this] {
        AddPort(m_PortName->text());
        m_PortName->clear();
    };
    connect(addButton, &QPushButton::clicked, this, addNamed);
    connect(m_PortName, &QLineEdit::returnPressed, this, addNamed);
}

void CServiceBench::BuildJobBox(QVBoxLayout* column) {
    auto* box = new QGroupBox(tr("Job"), m_Setup);
    auto* form = new QFormLayout(box);
    m_Job = new QComboBox(box);
    // Each item carries its BenchJob as an int, so Job and SetJob go by that value and never by
    // the item's position.
    for (const JobSpec& spec : kJobs)
        m_Job->addItem(Translated(spec.title), static_cast<int>(spec.job));
    form->addRow(tr("&Job:"), m_Job);

    auto* inputRow = new QHBoxLayout;
    m_Input = new QLineEdit(box);
    m_Browse = new QPushButton(tr("&Browse..."), box);
    inputRow->addWidget(m_Input, 1);
    inputRow->addWidget(m_Browse);
    m_InputLabel = new QLabel(box);
    m_InputLabel->setBuddy(m_Input);
    form->addRow(m_InputLabel, inputRow);

    // As many as the batch command runs at once: every port at once would start a process for
    // each of a hundred adapters together.
    m_Limit = new QSpinBox(box);
    // At least one port runs at a time.
    m_Limit->setRange(1, 256);
    m_Limit->setValue(DEFAULT_BATCH_JOBS);
    auto* limitRow = new QHBoxLayout;
    limitRow->addWidget(m_Limit);
    limitRow->addWidget(new QLabel(tr("at a time"), box));
    limitRow->addStretch(1);
    auto* limitLabel = new QLabel(tr("At &most:"), box);
    limitLabel->setBuddy(m_Limit);
    form->addRow(limitLabel, limitRow);

    m_Start = new QPushButton(tr("&Start"), box);
    m_Start->setDefault(true);
    form->addRow(QString(), m_Start);
    column->addWidget(box);
    column->addStretch(1);

    connect(m_Job, &QComboBox::currentIndexChanged, this, &CServiceBench::JobChanged);
    connect(m_Browse, &QPushButton::clicked, this, &CServiceBench::Browse);
    connect(m_Start, &QPushButton::clicked, this, &CServiceBench::Start);
}

// Example: with an available area of 1366×768, the bounds are 1297×706 (95% and 92%, rounded down
// by integer division), so the window becomes 1200×706. With no screen it gets the full 1200×760.
void CServiceBench::FitScreen() {
    const QScreen* shown = screen();
    const QSize wanted(1200, 760);
    if (!shown) {
        resize(wanted);
        return;
    }
    const QSize room = shown->availableGeometry().size();
    resize(wanted.boundedTo(QSize(room.width() * 95 / 100, room.height() * 92 / 100)));
}

// The list is rebuilt at once from the new source; ticks carry over by device name.
void CServiceBench::SetPortSource(std::function<std::vector<SerialPortInfo>()> source) {
    m_PortSource = std::move(source);
    RefreshPorts();
}

void CServiceBench::SetFolderChooser(
    std::function<std::optional<QString>(const QString& caption)> chooser) {
    m_ChooseFolder = std::move(chooser);
}

void CServiceBench::SetLogOpener(std::function<bool(const QString& path)> opener) {
    m_OpenLog = std::move(opener);
}

void CServiceBench::SetVerifyWrites(std::function<bool()> verify) {
    m_VerifyWrites = std::move(verify);
}

// Column 0 holds the device and, in its roles, the device path and the USB flag. The Access column
// reads "ready" or the translated reason the port cannot be opened, with the remedy as its
// tooltip. The "added by name" text replaces only an empty description.
void CServiceBench::AddPortItem(const SerialPortInfo& port, bool checked, bool added) {
    auto* item = new QTreeWidgetItem(m_Ports);
    const QString device = QString::fromStdString(port.device);
    item->setText(0, device);
    // The finder's own words ("built-in serial port", why a port cannot be used and what to
    // do) in the user's language; an adapter's product name stays as it is.
    item->setText(1, TranslateMessage(QString::fromStdString(port.description)));
    item->setText(2, QString::fromStdString(port.driver));
    const bool usb = !port.vendorId.empty();
    if (usb)
        item->setText(3, QString::fromStdString(port.vendorId + ":" + port.productId));
    item->setText(4, port.access.openable
                         ? tr("ready")
                         : TranslateMessage(QString::fromStdString(port.access.reason)));
    item->setToolTip(4, TranslateMessage(QString::fromStdString(port.access.remedy)));
    if (added && port.description.empty())
        item->setText(1, tr("added by name"));
    item->setData(0, DEVICE_ROLE, device);
    item->setData(0, USB_ROLE, usb);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// Ticks are read before the tree is cleared and put back by device name. Ports added by name that
// the source does not list are appended after the listed ones, described by DescribePort. A name
// the source now lists appears only once, as a listed port.
void CServiceBench::RefreshPorts() {
    const QStringList checked = CheckedPorts();
    m_Ports->clear();
    QStringList listed;
    for (const SerialPortInfo& port : m_PortSource()) {
        const QString device = QString::fromStdString(port.device);
        AddPortItem(port, checked.contains(device), false);
        listed << device;
    }
    for (const QString& device : m_Added)
        if (!listed.contains(device))
            AddPortItem(DescribePort(device.toStdString()), checked.contains(device), true);
    for (int c = 0; c < m_Ports->columnCount(); ++c)
        m_Ports->resizeColumnToContents(c);
}

// A name already in the tree, whether listed or added, is only ticked, so no device gets two rows.
// A new name is kept in `m_Added`, so later refreshes keep it.
void CServiceBench::AddPort(const QString& name) {
    const QString device = name.trimmed();
    if (device.isEmpty())
        return;
    for (int i = 0; i < m_Ports->topLevelItemCount(); ++i) {
        if (m_Ports->topLevelItem(i)->data(0, DEVICE_ROLE).toString() == device) {
            m_Ports->topLevelItem(i)->setCheckState(0, Qt::Checked);
            return;
        }
    }
    m_Added << device;
    AddPortItem(DescribePort(device.toStdString()), true, true);
    m_Ports->resizeColumnToContents(0);
}

// Only ticks USB rows; rows already ticked stay ticked.
void CServiceBench::SelectUsbAdapters() {
    for (int i = 0; i < m_Ports->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_Ports->topLevelItem(i);
        if (item->data(0, USB_ROLE).toBool())
            item->setCheckState(0, Qt::Checked);
    }
}

// In tree order; this is the order of the ports handed to the runner, and so of the table's rows.
QStringList CServiceBench::CheckedPorts() const {
    QStringList ports;
    for (int i = 0; i < m_Ports->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_Ports->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            ports << item->data(0, DEVICE_ROLE).toString();
    }
    return ports;
}

void CServiceBench::SetChecked(const QString& device, bool checked) {
    for (int i = 0; i < m_Ports->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_Ports->topLevelItem(i);
        if (item->data(0, DEVICE_ROLE).toString() == device)
            item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
}

void CServiceBench::SetJob(BenchJob job) {
    m_Job->setCurrentIndex(m_Job->findData(static_cast<int>(job)));
}

BenchJob CServiceBench::Job() const {
    return static_cast<BenchJob>(m_Job->currentData().toInt());
}

void CServiceBench::SetInput(const QString& path) {
    m_Input->setText(path);
}

void CServiceBench::SetLimit(int limit) {
    m_Limit->setValue(limit);
}

int CServiceBench::Limit() const {
    return m_Limit->value();
}

// A job with no input still shows "File:", but the field and Browse are disabled. The placeholder
// explains the folder only for jobs that save into one.
void CServiceBench::JobChanged() {
    const BenchInput input = BenchJobInput(Job());
    m_InputLabel->setText(input == BenchInput::Folder ? tr("&Folder:") : tr("&File:"));
    m_Input->setEnabled(input != BenchInput::None);
    m_Browse->setEnabled(input != BenchInput::None);
    m_Input->setPlaceholderText(input == BenchInput::Folder
                                    ? tr("each box's database is saved there as %1")
                                          .arg(QString::fromLatin1(BENCH_UPLOAD_NAME))
                                    : QString());
}

// Cancelling either dialog leaves the typed input unchanged. A job with no input opens nothing.
void CServiceBench::Browse() {
    const JobSpec& spec = Spec(Job());
    const BenchInput input = BenchJobInput(spec.job);
    std::optional<QString> chosen;
    if (input == BenchInput::Folder) {
        chosen = m_ChooseFolder(Translated(spec.title));
        m_Prompts.Raise();
    } else if (input == BenchInput::File)
        chosen = m_Prompts.OpenFile(
            QCoreApplication::translate(spec.context, spec.filter), QString(),
            spec.initialName ? QString::fromLatin1(spec.initialName) : QString());
    if (chosen)
        m_Input->setText(*chosen);
}

// Checks run in order: a run already going (false, silently), no ticked port, a missing or wrong
// input, then the command words, then the write confirmation. An input problem is reported ahead
// of BenchCommandWords' error, which is shown only when the input is fine and the words came back
// empty.
bool CServiceBench::Start() {
    if (m_Runner->Running())
        return false;
    const QString caption = tr("Service Bench");
    const QStringList ports = CheckedPorts();
    if (ports.isEmpty()) {
        m_Prompts.Message(tr("Tick the ports of the boxes first, or add a port by its name."),
                          caption, Prompts::Buttons::Ok, Prompts::Icon::Information);
        return false;
    }
    const BenchJob job = Job();
    const BenchInput input = BenchJobInput(job);
    const QString path = m_Input->text().trimmed();
    QString missing;
    if (input == BenchInput::Folder && !QFileInfo(path).isDir())
        missing = path.isEmpty() ? tr("Choose the folder to save each box's database in.")
                                 : tr("%1 is not a folder.").arg(path);
    else if (input == BenchInput::File && !QFileInfo(path).isFile())
        missing = path.isEmpty() ? tr("Choose the file to send to the boxes.")
                                 : tr("%1 is not a file.").arg(path);
    std::string error;
    BenchWriteOptions options;
    // A cleared verify function counts as no verification.
    options.verify = m_VerifyWrites && m_VerifyWrites();
    const std::vector<std::string> words = BenchCommandWords(
        job, input == BenchInput::None ? std::string() : path.toStdString(), options, error);
    if (!missing.isEmpty() || words.empty()) {
        m_Prompts.Message(missing.isEmpty() ? QString::fromStdString(error) : missing, caption,
                          Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return false;
    }
    if (!ConfirmWrite(job, path, static_cast<int>(ports.size())))
        return false;
    m_Summary->clear();
    // The job and input are recorded only for a run that started, so Retry Failed repeats the job
    // that actually ran.
    const bool started = m_Runner->Start(words, ports, m_Limit->value());
    if (started) {
        m_RunJob = job;
        m_RunInput = path;
    }
    UpdateButtons();
    return started;
}

// Jobs that do not write pass without a question. For a UDB download, the file must open and any
// findings must be accepted, as in the main window, before the count question. Example: 12 ticked
// ports ask about starting the job "on 12 boxes at once".
bool CServiceBench::ConfirmWrite(BenchJob job, const QString& input, int boxes) {
    if (!BenchJobWrites(job))
        return true;
    const QString caption = tr("Service Bench");
    // The database goes to the boxes only as the main window's Download UDB Data lets it go.
    if (job == BenchJob::DownloadUdb) {
        const CResult<std::vector<DatabaseFinding>> findings =
            CheckDatabaseFile(input.toStdString());
        if (!findings) {
            // The main window's text, taken from its SovrekDoc context.
            m_Prompts.Message(QCoreApplication::translate("SovrekDoc", "Cannot open '%1'.\n\n%2")
                                  .arg(input, Translate(findings.Error())),
                              caption, Prompts::Buttons::Ok, Prompts::Icon::Warning);
            return false;
        }
        if (!ConfirmDownloadDespiteFindings(m_Prompts, *findings))
            return false;
    }
    // Writing to many boxes at once is worth a second look.
    const QString title = Translated(Spec(job).title);
    const QString question =
        boxes == 1 ? tr("Do you really start \"%1\" on 1 box?").arg(title)
                   : tr("Do you really start \"%1\" on %2 boxes at once?").arg(title).arg(boxes);
    return m_Prompts.Message(question, caption, Prompts::Buttons::YesNo, Prompts::Icon::Question) ==
           Prompts::Answer::Yes;
}

// Asks about the ports left to retry, not all of them: with 3 failed out of 10, the question names
// 3 boxes. With none left, it returns false without asking.
bool CServiceBench::RetryFailed() {
    if (m_Runner->Running())
        return false;
    const size_t again = BenchPortsToRetry(m_Runner->Jobs()).size();
    // The job of the last run, whatever the job box shows now.
    if (again == 0 || !ConfirmWrite(m_RunJob, m_RunInput, static_cast<int>(again)))
        return false;
    m_Summary->clear();
    const bool started = m_Runner->RetryFailed();
    UpdateButtons();
    return started;
}

void CServiceBench::CancelAll() {
    m_Runner->CancelAll();
    UpdateButtons();
}

// Each row's Open button holds a row index fixed when the rows were built, so the index is checked
// against the current jobs. A row without a log does nothing.
void CServiceBench::OpenLog(int row) {
    const auto& jobs = m_Runner->Jobs();
    if (row < 0 || row >= static_cast<int>(jobs.size()) || jobs[row].LogPath().empty())
        return;
    const QString path = QString::fromStdString(jobs[row].LogPath());
    if (!m_OpenLog(path))
        m_Prompts.Message(tr("No program of the desktop opened %1.").arg(path), tr("Service Bench"),
                          Prompts::Buttons::Ok, Prompts::Icon::Warning);
}

QPushButton* CServiceBench::CancelButton(int row) const {
    return qobject_cast<QPushButton*>(m_Table->cellWidget(row, CANCEL));
}

QPushButton* CServiceBench::LogButton(int row) const {
    return qobject_cast<QPushButton*>(m_Table->cellWidget(row, LOG));
}

// The table is rebuilt to match the runner's job list. Text columns get items; progress, log and
// cancel get widgets whose lambdas capture the row index. ShowRow then fills each row.
void CServiceBench::ResetRows() {
    const int rows = static_cast<int>(m_Runner->Jobs().size());
    m_Table->clearContents();
    m_Table->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < COLUMNS; ++c)
            if (c != PROGRESS && c != LOG && c != CANCEL)
                m_Table->setItem(row, c, new QTableWidgetItem);
        auto* bar = new QProgressBar(m_Table);
        bar->setRange(0, 100);
        m_Table->setCellWidget(row, PROGRESS, bar);
        auto* log = new QPushButton(tr("Open"), m_Table);
        connect(log, &QPushButton::clicked, this, [this, row] { OpenLog(row); });
        m_Table->setCellWidget(row, LOG, log);
        auto* cancel = new QPushButton(tr("Cancel"), m_Table);
        connect(cancel, &QPushButton::clicked, this, [this, row] { m_Runner->Cancel(row); });
        m_Table->setCellWidget(row, CANCEL, cancel);
        ShowRow(row);
    }
    m_Table->resizeColumnsToContents();
    // Room for what comes while the ports run; the buttons as narrow as their texts let
    // them be, so the step or reason gets the rest.
    const QFontMetrics metrics = m_Table->fontMetrics();
    // Only ever widens: the larger of the width the contents gave and the sample text plus 16
    // pixels of padding.
    const auto fit = [&](int column, const QString& widest) {
        m_Table->setColumnWidth(
            column, std::max(m_Table->columnWidth(column), metrics.horizontalAdvance(widest) + 16));
    };
    fit(PORT, QStringLiteral("/dev/ttyUSB00"));
    fit(BOX, QStringLiteral("SOVREK-STB-01"));
    // The progress column is set outright to three widths of "100%", not compared with its current
    // width.
    m_Table->setColumnWidth(PROGRESS, metrics.horizontalAdvance(QStringLiteral("100%")) * 3);
    fit(RATE, RateCell(99999));
    fit(STATE, StateText(CPortJob(std::string()), true));
    // The button widths are measured on row 0; with no rows, cellWidget returns null and these
    // columns keep their widths.
    for (int column : {LOG, CANCEL}) {
        const auto* button = qobject_cast<QPushButton*>(m_Table->cellWidget(0, column));
        if (button)
            m_Table->setColumnWidth(column,
                                    button->fontMetrics().horizontalAdvance(button->text()) + 28);
    }
}

// The row must exist both in the runner's jobs and in the table, or nothing is shown. A negative
// percent leaves the bar at 0 with its text hidden. Rate and time left are shown only while the
// job runs.
void CServiceBench::ShowRow(int row) {
    const auto& jobs = m_Runner->Jobs();
    if (row < 0 || row >= static_cast<int>(jobs.size()) || row >= m_Table->rowCount())
        return;
    const CPortJob& job = jobs[row];
    const bool cancelling = m_Runner->Cancelling(row);
    m_Table->item(row, PORT)->setText(QString::fromStdString(job.Device()));
    m_Table->item(row, BOX)->setText(QString::fromStdString(job.Identity()));
    auto* bar = qobject_cast<QProgressBar*>(m_Table->cellWidget(row, PROGRESS));
    bar->setValue(std::max(job.Percent(), 0));
    bar->setTextVisible(job.Percent() >= 0);
    const bool running = job.GetState() == CPortJob::Running;
    m_Table->item(row, RATE)->setText(running ? RateCell(job.Rate()) : QString());
    m_Table->item(row, LEFT)->setText(running ? TimeCell(job.SecondsLeft()) : QString());
    m_Table->item(row, STATE)->setText(StateText(job, cancelling));
    // A finished port says what came of it (its result, or why it failed), a running one its
    // step; in the user's language as the dialog would say it.
    std::string details = job.Status();
    if (job.GetState() == CPortJob::Succeeded && !job.ResultText().empty())
        details = job.ResultText();
    const bool ended = job.GetState() == CPortJob::Failed || job.GetState() == CPortJob::Cancelled;
    const QString shown =
        ended ? TranslatedReason(job) : TranslateMessage(QString::fromStdString(details));
    m_Table->item(row, DETAILS)->setText(shown);
    m_Table->item(row, DETAILS)->setToolTip(shown);
    QPushButton* log = LogButton(row);
    log->setEnabled(!job.LogPath().empty());
    log->setToolTip(QString::fromStdString(job.LogPath()));
    // Disabled once the job has ended or its cancel is already pending, so each row's cancel is
    // sent at most once from this button.
    CancelButton(row)->setEnabled(!job.Done() && !cancelling);
    // Example: 10 jobs with 3 unfinished read "7 of 10 boxes done". Once the run ends, ShowSummary
    // replaces this text.
    if (m_Runner->Running()) {
        const BenchTally tally = CountBenchJobs(jobs);
        m_Summary->setText(
            tr("%1 of %2 boxes done").arg(tally.total - tally.unfinished).arg(tally.total));
    }
}

// Counts the successes, then adds one line for each port left to retry: its device, its final
// state in lower case (with no cancelling override), and the translated reason.
void CServiceBench::ShowSummary() {
    const auto& jobs = m_Runner->Jobs();
    const BenchTally tally = CountBenchJobs(jobs);
    QString text = tr("%1 of %2 boxes succeeded").arg(tally.succeeded).arg(tally.total);
    for (size_t row : BenchPortsToRetry(jobs))
        text += QLatin1Char('\n') + tr("%1 (%2): %3")
                                        .arg(QString::fromStdString(jobs[row].Device()),
                                             StateText(jobs[row], false).toLower(),
                                             TranslatedReason(jobs[row]));
    m_Summary->setText(text);
}

// The port and job setup is locked while a run goes. Retry is offered only when idle and at least
// one port is left to retry.
void CServiceBench::UpdateButtons() {
    const bool running = m_Runner->Running();
    m_Setup->setEnabled(!running);
    m_CancelAll->setEnabled(running);
    m_Retry->setEnabled(!running && !BenchPortsToRetry(m_Runner->Jobs()).empty());
}

// With nothing running, the window closes without a question; No keeps the window and the jobs.
bool CServiceBench::AskToStop() {
    if (!m_Runner->Running())
        return true;
    const QString question =
        tr("Jobs are still running on the boxes.\n\nCancel them and close the Service Bench?");
    if (m_Prompts.Message(question, tr("Service Bench"), Prompts::Buttons::YesNo,
                          Prompts::Icon::Question) != Prompts::Answer::Yes)
        return false;
    // Every command ends as Cancel ends it; the runner reaps them (and kills any that do not
    // end in time) while the window is hidden.
    CancelAll();
    return true;
}

void CServiceBench::closeEvent(QCloseEvent* event) {
    if (!AskToStop()) {
        // Ignoring the event keeps the window open with its jobs still running.
        event->ignore();
        return;
    }
    event->accept();
}
