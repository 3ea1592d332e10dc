#include "link/ui/LinkDlg.h"

#include "app/Prompts.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

CLinkDlg::CLinkDlg(Prompts& prompts, QWidget* parent) : QDialog(parent), m_Prompts(prompts) {
    setWindowTitle(QStringLiteral("Link Dialog"));
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    m_Status = new QLabel(QStringLiteral("Progress"), this);
    m_Status->setMinimumWidth(m_Status->fontMetrics().horizontalAdvance(
        QStringLiteral("User Background Image Size [64512 Byte] : 100% Complete")));
    m_Progress = new QProgressBar(this);
    m_Progress->setRange(0, 100);
    m_Progress->setValue(0);
    m_Progress->setTextVisible(false);
    m_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Status);
    layout->addWidget(m_Progress);
    layout->addWidget(m_Cancel, 0, Qt::AlignHCenter);
    connect(m_Cancel, &QPushButton::clicked, this, &CLinkDlg::OnCancel);

    connect(
        this, &CLinkDlg::StatusReported, this,
        [this](const QString& text) {
            // Once the user has cancelled, the line keeps saying so: what the worker still
            // writes on its way to its next stop check (or wrote before the click and is only
            // now shown) would tell the user the transfer goes on.
            if (!m_bCancelled)
                m_Status->setText(text);
        },
        Qt::QueuedConnection);
    connect(this, &CLinkDlg::RangeReported, m_Progress, &QProgressBar::setRange,
            Qt::QueuedConnection);
    connect(this, &CLinkDlg::PositionReported, m_Progress, &QProgressBar::setValue,
            Qt::QueuedConnection);
    connect(this, &CLinkDlg::ResultReported, this, &CLinkDlg::OnLinkResult, Qt::QueuedConnection);
    connect(this, &CLinkDlg::PortErrorReported, this, &CLinkDlg::ShowPortError,
            Qt::QueuedConnection);
}

CLinkDlg::~CLinkDlg() {
    // The dialog only ends after the worker has finished; this is a guard for early exits.
    m_bStop = 1;
    if (m_Worker) {
        m_Worker->wait();
        delete m_Worker;
    }
}

void CLinkDlg::SetTransfer(const LinkPort& port, int operation, const uint32_t* size) {
    m_Port = port;
    m_nOperation = operation;
    m_pSize = size;
}

QString CLinkDlg::StatusText() const {
    return m_Status->text();
}

void CLinkDlg::ShowPortError(const QString& text, const QString& caption) {
    m_Prompts.Message(text, caption, Prompts::Buttons::Ok, Prompts::Icon::Information);
}

bool CLinkDlg::DoModal() {
    const LinkOperationInfo* op = FindLinkOperation(m_nOperation);
    if (!op || !op->procedure)
        return false;
    // Opening happens on this thread: its errors are shown right away.
    m_Comm.SetErrorSink([this](const std::string& text, const std::string& caption) {
        ShowPortError(QString::fromStdString(text), QString::fromStdString(caption));
    });
    if (!OpenLinkPort(m_Comm, m_Port, m_Timing)) {
        m_bStop = 1;
        return false;
    }
    // From the worker, a failing port reports once per transfer, on this thread.
    m_Comm.SetErrorSink([this](const std::string& text, const std::string& caption) {
        if (m_bPortErrorShown.exchange(true))
            return;
        emit PortErrorReported(QString::fromStdString(text), QString::fromStdString(caption));
    });
    m_bStop = 0;
    setWindowTitle(QString::fromLatin1(op->title));

    LinkReports reports;
    reports.status = [this](const std::string& text) {
        emit StatusReported(QString::fromStdString(text));
    };
    reports.range = [this](int low, int high) { emit RangeReported(low, high); };
    reports.position = [this](int position) { emit PositionReported(position); };
    reports.result = [this](bool success) { emit ResultReported(success); };
    reports.close = [] {}; // the dialog closes when the worker has ended, whatever it reported

    const LinkProcedure procedure = op->procedure;
    m_Worker = QThread::create([this, procedure, reports] {
        LinkContext ctx(m_Comm, m_bStop, m_Timing, reports);
        ctx.imageFile = m_pImageFile;
        ctx.size = m_pSize;
        procedure(ctx);
    });
    connect(m_Worker, &QThread::finished, this, [this] {
        m_bWorkerDone = true;
        done(QDialog::Rejected);
    });
    m_Worker->start(QThread::LowestPriority);
    if (m_nOperation == LINK_CONNECT)
        m_Progress->setValue(50);
    exec();
    m_Worker->wait();
    m_Comm.Close();
    return true;
}

void CLinkDlg::OnLinkResult(bool success) {
    // The first report wins; one that comes after a cancel or another report shows nothing.
    if (m_bStop.exchange(1) != 0)
        return;
    m_bReported = true;
    m_bSucceeded = success;
    const LinkOperationInfo* op = FindLinkOperation(m_nOperation);
    if (!op)
        return;
    if (success) {
        if (op->successText)
            m_Prompts.Message(QString::fromLatin1(op->successText),
                              QString::fromLatin1(op->caption), Prompts::Buttons::Ok,
                              Prompts::Icon::None);
        return;
    }
    m_Prompts.Message(QString::fromLatin1(op->failureText), QString::fromLatin1(op->caption),
                      Prompts::Buttons::Ok, Prompts::Icon::Error);
}

void CLinkDlg::OnCancel() {
    if (m_bStop.load() != 0)
        return;
    m_bCancelled = true;
    m_Status->setText(QStringLiteral("Waiting Closing Connection..."));
    QMetaObject::invokeMethod(
        this, [this] { OnLinkResult(false); }, Qt::QueuedConnection);
}

void CLinkDlg::reject() {
    if (m_bWorkerDone) {
        QDialog::reject();
        return;
    }
    OnCancel();
}

void CLinkDlg::closeEvent(QCloseEvent* event) {
    if (m_bWorkerDone) {
        event->accept();
        return;
    }
    event->ignore();
    OnCancel();
}
