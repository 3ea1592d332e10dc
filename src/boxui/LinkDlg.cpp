#include "boxui/LinkDlg.h"

#include "uibase/Prompts.h"
#include "uibase/Translations.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

CLinkDlg::CLinkDlg(Prompts& prompts, QWidget* parent, CStopFlag* jobStop)
    : QDialog(parent), m_Prompts(prompts), m_Run(jobStop ? *jobStop : m_OwnStop) {
    setWindowTitle(QCoreApplication::translate("LinkDlg", "Link Dialog"));
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    m_Status = new QLabel(QCoreApplication::translate("LinkDlg", "Progress"), this);
    // The longest lines the run reports, in the user's language: the dialog does not grow
    // while it is open.
    m_Status->setMinimumWidth(m_Status->fontMetrics().horizontalAdvance(TranslateMessage(
        QStringLiteral("User Background Image Size [64512 Byte] : 100% Complete"))));
    m_Overall = new QLabel(this);
    m_Overall->setMinimumWidth(m_Overall->fontMetrics().horizontalAdvance(TranslateMessage(
        QStringLiteral("Whole transfer: 100% (1048576 of 1048576 bytes), 11.5 kB/s, 59 min 59 s "
                       "left"))));
    // Switching the box off while its software is rewritten leaves it unable to start.
    m_Warning =
        new QLabel(QCoreApplication::translate("LinkDlg", "Do not switch the box off."), this);
    QFont bold = m_Warning->font();
    bold.setBold(true);
    m_Warning->setFont(bold);
    m_Warning->hide();
    m_Progress = new QProgressBar(this);
    m_Progress->setRange(0, 100);
    m_Progress->setValue(0);
    m_Progress->setTextVisible(false);
    m_Cancel = new QPushButton(QCoreApplication::translate("LinkDlg", "Cancel"), this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_Status);
    layout->addWidget(m_Overall);
    layout->addWidget(m_Progress);
    layout->addWidget(m_Warning, 0, Qt::AlignHCenter);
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
    connect(
        this, &CLinkDlg::OverallReported, this,
        [this](const QString& text) {
            if (!m_bCancelled)
                m_Overall->setText(text);
        },
        Qt::QueuedConnection);
    connect(this, &CLinkDlg::RangeReported, m_Progress, &QProgressBar::setRange,
            Qt::QueuedConnection);
    connect(this, &CLinkDlg::PositionReported, m_Progress, &QProgressBar::setValue,
            Qt::QueuedConnection);
    connect(this, &CLinkDlg::ResultReported, this, &CLinkDlg::OnLinkResult, Qt::QueuedConnection);
    // Opening reports on this thread and its errors are shown right away (DoModal may return
    // before any event is handled); the worker's error comes through the queue.
    connect(this, &CLinkDlg::PortErrorReported, this, &CLinkDlg::ShowPortError, Qt::AutoConnection);
}

CLinkDlg::~CLinkDlg() {
    // The dialog only ends after the worker has finished; this is a guard for early exits.
    if (m_Worker && m_Worker->isRunning())
        m_Run.Cancel();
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

QString CLinkDlg::OverallText() const {
    return m_Overall->text();
}

bool CLinkDlg::OverallIsShown() const {
    return !m_Overall->isHidden();
}

bool CLinkDlg::SwitchOffWarningShown() const {
    return !m_Warning->isHidden();
}

void CLinkDlg::ShowPortError(const QString& text, const QString& caption) {
    m_Prompts.Message(text, caption, Prompts::Buttons::Ok, Prompts::Icon::Information);
}

bool CLinkDlg::DoModal() {
    LinkRunOptions options;
    options.operation = m_nOperation;
    options.port = m_Port;
    options.timing = m_Timing;
    options.mainImage = m_MainImage;
    options.size = m_pSize;
    options.database = m_pDatabase;
    options.portError = [this](const std::string& text, const std::string& caption) {
        emit PortErrorReported(QString::fromStdString(text), QString::fromStdString(caption));
    };
    options.reports.status = [this](const std::string& text) {
        emit StatusReported(TranslateMessage(QString::fromStdString(text)));
    };
    options.reports.range = [this](int low, int high) { emit RangeReported(low, high); };
    options.reports.position = [this](int position) { emit PositionReported(position); };
    options.reports.overall = [this](const TransferFigures& figures) {
        emit OverallReported(
            TranslateMessage(QString::fromStdString(TransferFiguresText(figures))));
    };
    options.reports.result = [this](bool success) { emit ResultReported(success); };
    // The dialog closes when the worker has ended, whatever it reported.
    options.reports.close = [] {};
    if (!m_Run.Open(options))
        return false;
    setWindowTitle(TranslateMessage(QString::fromLatin1(FindLinkOperation(m_nOperation)->title)));
    // A connect moves no data: no line for a whole transfer.
    m_Overall->setVisible(m_nOperation != LINK_CONNECT);
    m_Warning->setVisible(m_nOperation == LINK_MAIN_VIA_MAIN || m_nOperation == LINK_MAIN_VIA_BOOT);

    m_Worker = QThread::create([this] { m_Run.Execute(); });
    connect(m_Worker, &QThread::finished, this, [this] {
        if (m_bLoopDone)
            return;
        // The worker's writes (the images it filled, the box identity) are this thread's from
        // here on: the run's lock, which the worker took last, says so in an order the thread
        // checker sees too (the queued signal passes through an uninstrumented library).
        (void)m_Run.Result();
        m_bWorkerDone = true;
        if (m_bCancelShown)
            ShowCancelled();
        done(QDialog::Rejected);
    });
    m_Worker->start(QThread::LowestPriority);
    if (m_nOperation == LINK_CONNECT)
        m_Progress->setValue(50);
    exec();
    m_bLoopDone = true;
    // The loop also ends when the application quits under the dialog (a stop signal ends every
    // event loop). A worker still running is cancelled then as by Cancel (the whole command
    // with it), or the window would wait for the whole transfer, and for ever in the boot
    // loader's flash wait.
    if (!m_bWorkerDone && m_Worker->isRunning())
        m_Run.Cancel();
    m_Worker->wait();
    m_Run.Close();
    return true;
}

void CLinkDlg::OnLinkResult(bool success) {
    if (!m_Run.Claim(success))
        return;
    const LinkOperationInfo* op = FindLinkOperation(m_nOperation);
    if (!op || m_bQuiet || (success && m_bSuccessQuiet))
        return;
    // A log that could not be written is said once, under the job's first result.
    const QString logProblem = QString::fromStdString(TakeTransferLogProblem());
    if (success) {
        if (op->successText)
            m_Prompts.Message(QString::fromLatin1(op->successText) +
                                  (logProblem.isEmpty() ? QString() : "\n" + logProblem),
                              QString::fromLatin1(op->caption), Prompts::Buttons::Ok,
                              Prompts::Icon::None);
        return;
    }
    // The failure's text as before, then why and what to try (a connect), then where its
    // trace is.
    QString text = TranslateMessage(QString::fromLatin1(op->failureText));
    const std::string advice = m_Run.FailureAdvice();
    if (!advice.empty())
        text += "\n\n" + TranslateMessage(QString::fromStdString(advice)) + "\n";
    const QString log = QString::fromStdString(m_Run.LogPath());
    if (!logProblem.isEmpty())
        text += "\n" + logProblem;
    else if (!log.isEmpty())
        text += QCoreApplication::translate("LinkDlg", "\nThe transfer log is %1.").arg(log);
    m_Prompts.Message(text, QString::fromLatin1(op->caption), Prompts::Buttons::Ok,
                      Prompts::Icon::Error);
}

void CLinkDlg::OnCancel() {
    // Stops the whole command at once, also after a report (the command's later steps do not
    // start); the box is due only when no result came first.
    const bool won = m_Run.Cancel();
    if (m_bCancelled)
        return;
    m_bCancelled = true;
    m_Status->setText(QCoreApplication::translate("LinkDlg", "Waiting Closing Connection..."));
    m_bCancelShown = won;
}

void CLinkDlg::ShowCancelled() {
    m_bCancelShown = false;
    const LinkOperationInfo* op = FindLinkOperation(m_nOperation);
    if (!op)
        return;
    const LinkRunResult r = m_Run.Result();
    QString line = TranslateMessage(
        QString::fromLatin1(CancelledText(m_nOperation, r.dataSent, m_bJobWrites, m_bJobWritten)));
    if (IsWriteOperation(m_nOperation) && r.dataSent && !m_Backup.isEmpty())
        line += QLatin1Char(' ') +
                QCoreApplication::translate("LinkDlg", "The box's previous database is kept in %1.")
                    .arg(m_Backup);
    // The failure box as described, then what the stop means for the box.
    QString text =
        TranslateMessage(QString::fromLatin1(op->failureText)) + QLatin1Char('\n') + line;
    const QString log = QString::fromStdString(m_Run.LogPath());
    if (!log.isEmpty())
        text += QCoreApplication::translate("LinkDlg", "\nThe transfer log is %1.").arg(log);
    m_Prompts.Message(text, QString::fromLatin1(op->caption), Prompts::Buttons::Ok,
                      Prompts::Icon::Error);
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
