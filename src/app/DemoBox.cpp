#include "app/DemoBox.h"

#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"
#include "prep/MpegEncoderProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <sys/prctl.h>
#include <unistd.h>

namespace {
QString FindSimulator() {
    const QString appDir = QCoreApplication::applicationDirPath();
    for (const QString& candidate :
         {appDir + "/stb-sim", appDir + "/../tools/stb-sim/stb-sim",
          appDir + "/" + QString::fromLatin1(HELPER_DIR_FROM_EXECUTABLE) + "/stb-sim"}) {
        if (QFileInfo(candidate).isExecutable())
            return QDir::cleanPath(candidate);
    }
    return QStandardPaths::findExecutable(QStringLiteral("stb-sim"));
}

QString FolderTemplate() {
    return QDir(QDir::tempPath())
        .filePath(DemoBox::FolderPrefix() + QString::number(::getpid()) +
                  QStringLiteral("-XXXXXX"));
}

// Whether a process with this id still runs (or runs under another user: then it is not
// ours to judge, and its folder stays).
bool ProcessExists(qint64 pid) {
    if (pid <= 0 || pid > INT32_MAX)
        return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

} // namespace

QString DemoBox::FolderPrefix() {
    return QStringLiteral("sovrek-demo-");
}

int DemoBox::RemoveStaleFolders(const QString& parent) {
    const QDir dir(parent);
    int removed = 0;
    const QFileInfoList entries = dir.entryInfoList(
        {FolderPrefix() + QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || entry.ownerId() != ::getuid())
            continue;
        const QString rest = entry.fileName().mid(FolderPrefix().size());
        const qsizetype dash = rest.indexOf(QLatin1Char('-'));
        bool number = false;
        const qint64 pid = rest.left(dash).toLongLong(&number);
        if (dash <= 0 || !number || pid == ::getpid() || ProcessExists(pid))
            continue;
        if (QDir(entry.filePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

DemoBox::DemoBox() : m_Dir(FolderTemplate()) {}

DemoBox::~DemoBox() {
    if (m_Process.state() != QProcess::NotRunning) {
        m_Process.terminate();
        if (!m_Process.waitForFinished(3000))
            m_Process.kill();
    }
}

QString DemoBox::SampleDatabase() const {
    return m_Dir.filePath(QStringLiteral("Sample.UDB"));
}

bool DemoBox::Start(QString* error) {
    const QString simulator = FindSimulator();
    if (simulator.isEmpty()) {
        *error = QStringLiteral("the simulated box (stb-sim) was not found beside sovrek or on "
                                "PATH");
        return false;
    }
    if (!m_Dir.isValid()) {
        *error = QStringLiteral("no temporary folder: ") + m_Dir.errorString();
        return false;
    }
    MakeSampleDatabase(SAMPLE_SMALL);
    const CResult<UdbStored> stored = StoreUdbFile(SampleDatabase().toStdString());
    ResetDatabaseState();
    if (!stored) {
        *error = QString::fromStdString(stored.Error().Text());
        return false;
    }
    m_Process.setProgram(simulator);
    m_Process.setArguments({QStringLiteral("--udb"), SampleDatabase(), QStringLiteral("--baud"),
                            QStringLiteral("115200"), QStringLiteral("--out-dir"),
                            m_Dir.filePath(QStringLiteral("received"))});
    m_Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The box goes when we go, also when we are killed or crash and cannot stop it. Runs in
    // the child between fork and exec: async-signal-safe calls only.
    const pid_t parent = ::getpid();
    m_Process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            ::_exit(1);
    });
    m_Process.start();
    if (!m_Process.waitForStarted(5000)) {
        *error = QStringLiteral("stb-sim did not start: ") + m_Process.errorString();
        return false;
    }
    while (!m_Process.canReadLine()) {
        if (!m_Process.waitForReadyRead(5000)) {
            *error = QStringLiteral("stb-sim did not report its pty");
            return false;
        }
    }
    const QString line = QString::fromLocal8Bit(m_Process.readLine()).trimmed();
    if (!line.startsWith(QStringLiteral("PTY "))) {
        *error = QStringLiteral("stb-sim said: ") + line;
        return false;
    }
    m_Device = line.mid(4);
    return true;
}
