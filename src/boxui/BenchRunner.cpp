#include "boxui/BenchRunner.h"

#include "db/BoxBackups.h"
#include "link/BatchPlan.h"
#include "link/BenchJobs.h"
#include "prep/MpegEncoderProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

constexpr const char* CLI_NAME = "sovrek-cli";
// A line longer than this without a break is taken as a line all the same.
constexpr qsizetype kMaxLine = 64 * 1024;

} // namespace

CBenchRunner::CBenchRunner(QObject* parent) : QObject(parent) {}

CBenchRunner::~CBenchRunner() {
    for (Child& child : m_Children) {
        if (!child.process)
            continue;
        child.process->disconnect(this);
        if (!child.cancelled && child.process->processId() > 0)
            ::kill(static_cast<pid_t>(child.process->processId()), SIGINT);
    }
    for (Child& child : m_Children) {
        if (!child.process)
            continue;
        if (!child.process->waitForFinished(5000)) {
            child.process->kill();
            child.process->waitForFinished(2000);
        }
    }
}

QString CBenchRunner::FindCli() {
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString name = QString::fromLatin1(CLI_NAME);
    for (const QString& candidate :
         {appDir + QLatin1Char('/') + name, appDir + QLatin1Char('/') +
                                                QString::fromLatin1(HELPER_DIR_FROM_EXECUTABLE) +
                                                QLatin1Char('/') + name}) {
        if (QFileInfo(candidate).isExecutable())
            return QDir::cleanPath(candidate);
    }
    return QStandardPaths::findExecutable(name);
}

bool CBenchRunner::Start(const std::vector<std::string>& command, const QStringList& ports,
                         int limit) {
    if (Running())
        return false;
    for (Child& child : m_Children)
        Release(child);
    m_Command = command;
    m_Limit = limit;
    m_RunId = QString::fromStdString(NewBackupRunId()); // a retry belongs to the same run
    m_Jobs.clear();
    m_Children.clear();
    for (const QString& port : ports)
        m_Jobs.emplace_back(port.toStdString());
    m_Children.resize(m_Jobs.size());
    m_Stopping = false;
    m_Active = !m_Jobs.empty();
    emit RowsReset();
    StartMore();
    CheckDone();
    return true;
}

bool CBenchRunner::RetryFailed() {
    if (Running())
        return false;
    const std::vector<size_t> rows = BenchPortsToRetry(m_Jobs);
    if (rows.empty())
        return false;
    m_Stopping = false;
    m_Active = true;
    for (size_t row : rows) {
        m_Jobs[row] = CPortJob(m_Jobs[row].Device());
        emit RowChanged(static_cast<int>(row));
    }
    StartMore();
    CheckDone();
    return true;
}

void CBenchRunner::StartMore() {
    // A command that cannot start ends inside Launch and asks for the next one: that one is
    // taken here, after the ports already chosen, so the limit holds.
    if (m_Starting) {
        m_StartAgain = true;
        return;
    }
    m_Starting = true;
    do {
        m_StartAgain = false;
        for (size_t row : BenchPortsToStart(m_Jobs, m_Limit))
            if (!m_Stopping && m_Jobs[row].GetState() == CPortJob::Waiting)
                Launch(static_cast<int>(row));
    } while (m_StartAgain && !m_Stopping);
    m_Starting = false;
}

void CBenchRunner::Launch(int row) {
    CPortJob& job = m_Jobs[row];
    job.Start(CPortJob::Clock::now());
    std::vector<std::string> command = m_Command;
    command.insert(command.end(), m_Extra.begin(), m_Extra.end());
    std::string error;
    const std::vector<std::string> words = PortCommandWords(command, job.Device(), error);
    if (m_Program.isEmpty())
        error = "sovrek-cli was not found beside this program, in " +
                std::string(HELPER_DIR_FROM_EXECUTABLE) + " beside it or on PATH";
    if (words.empty() || m_Program.isEmpty()) {
        job.Take(error);
        Ended(row, 127);
        return;
    }
    QStringList arguments;
    for (const std::string& word : words)
        arguments << QString::fromStdString(word);

    auto* process = new QProcess(this);
    m_Children[row].process = process;
    process->setProgram(m_Program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    // The ports of one start (and its retries) are one run: no backup one of them makes is
    // pruned by another.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SOVREK_RUN_ID"), m_RunId);
    process->setProcessEnvironment(environment);
    // The progress stream and the command's messages are on stderr; stdout holds what it
    // prints for a person, which the table already says.
    process->setStandardOutputFile(QProcess::nullDevice());
    // Runs in the child between fork and exec: async-signal-safe calls only. The command goes
    // when the window's program goes, also when that is killed or crashes; in its own process
    // group a Ctrl+C on the terminal reaches only the window, which cancels every port.
    const pid_t parent = ::getpid();
    process->setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
        ::setpgid(0, 0);
        sigset_t unblocked;
        sigemptyset(&unblocked);
        for (int s : {SIGINT, SIGTERM, SIGPIPE}) {
            sigaddset(&unblocked, s);
            ::signal(s, SIG_DFL);
        }
        ::sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    });
    connect(process, &QProcess::readyReadStandardError, this, [this, row] { ReadLines(row); });
    connect(process, &QProcess::finished, this, [this, row](int code, QProcess::ExitStatus how) {
        ReadLines(row, true);
        Ended(row, how == QProcess::NormalExit ? code : -1);
    });
    connect(process, &QProcess::errorOccurred, this, [this, row](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        const QProcess* p = m_Children[row].process;
        m_Jobs[row].Take((m_Program + QStringLiteral(": ") + p->errorString()).toStdString());
        Ended(row, 127);
    });
    emit RowChanged(row);
    process->start();
}

void CBenchRunner::ReadLines(int row, bool atEnd) {
    Child& child = m_Children[row];
    if (!child.process)
        return;
    child.pending += child.process->readAllStandardError();
    CPortJob& job = m_Jobs[row];
    bool any = false;
    qsizetype start = 0;
    for (qsizetype end; (end = child.pending.indexOf('\n', start)) >= 0; start = end + 1) {
        job.Take(std::string_view(child.pending.constData() + start, end - start));
        any = true;
    }
    child.pending.remove(0, start);
    if (child.pending.size() > kMaxLine || (atEnd && !child.pending.isEmpty())) {
        job.Take(child.pending.toStdString());
        child.pending.clear();
        any = true;
    }
    if (any)
        emit RowChanged(row);
}

void CBenchRunner::Ended(int row, int exitCode) {
    Child& child = m_Children[row];
    if (m_Jobs[row].Done())
        return;
    // A command that ended well all the same had its result before the cancel: the result
    // stands, and the row, the summary and the log all say the same.
    m_Jobs[row].Finish(exitCode, child.cancelled && exitCode != 0, CPortJob::Clock::now());
    Release(child);
    emit RowChanged(row);
    StartMore();
    CheckDone();
}

void CBenchRunner::Release(Child& child) {
    if (child.grace) {
        child.grace->stop();
        child.grace->deleteLater();
        child.grace = nullptr;
    }
    if (child.process) {
        child.process->disconnect(this);
        child.process->deleteLater();
        child.process = nullptr;
    }
    child.pending.clear();
    child.cancelled = false;
}

void CBenchRunner::CheckDone() {
    if (!m_Active)
        return;
    for (const CPortJob& job : m_Jobs)
        if (!job.Done())
            return;
    m_Active = false;
    m_Stopping = false;
    emit Finished();
}

void CBenchRunner::Cancel(int row) {
    if (row < 0 || row >= static_cast<int>(m_Jobs.size()))
        return;
    CPortJob& job = m_Jobs[row];
    Child& child = m_Children[row];
    if (job.GetState() == CPortJob::Waiting) {
        job.Finish(-1, true, CPortJob::Clock::now());
        emit RowChanged(row);
        CheckDone();
        return;
    }
    if (job.Done() || !child.process || child.cancelled)
        return;
    child.cancelled = true;
    const qint64 pid = child.process->processId();
    if (pid > 0)
        ::kill(static_cast<pid_t>(pid), SIGINT);
    else
        child.process->kill();
    child.grace = new QTimer(this);
    child.grace->setSingleShot(true);
    QProcess* process = child.process;
    connect(child.grace, &QTimer::timeout, process, &QProcess::kill);
    child.grace->start(m_CancelGrace);
    emit RowChanged(row);
}

void CBenchRunner::CancelAll() {
    m_Stopping = true;
    for (int row = 0; row < static_cast<int>(m_Jobs.size()); ++row)
        Cancel(row);
}

bool CBenchRunner::Running() const {
    return m_Active;
}

bool CBenchRunner::Cancelling(int row) const {
    return row >= 0 && row < static_cast<int>(m_Children.size()) && m_Children[row].cancelled;
}

qint64 CBenchRunner::ProcessId(int row) const {
    if (row < 0 || row >= static_cast<int>(m_Children.size()) || !m_Children[row].process)
        return 0;
    return m_Children[row].process->processId();
}
