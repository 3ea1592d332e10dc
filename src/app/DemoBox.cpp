#include "app/DemoBox.h"

#include "db/Database.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString FindSimulator() {
    const QString appDir = QCoreApplication::applicationDirPath();
    for (const QString& candidate : {appDir + "/stb-sim", appDir + "/../tools/stb-sim/stb-sim"}) {
        if (QFileInfo(candidate).isExecutable())
            return QDir::cleanPath(candidate);
    }
    return QStandardPaths::findExecutable(QStringLiteral("stb-sim"));
}
} // namespace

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
    MakeSampleDatabase(SAMPLE_SMALL);
    const UdbStoreResult stored = StoreUdbFile(SampleDatabase().toStdString());
    ResetDatabaseState();
    if (!stored.ok) {
        *error = QString::fromStdString(stored.error);
        return false;
    }
    m_Process.setProgram(simulator);
    m_Process.setArguments({QStringLiteral("--udb"), SampleDatabase(), QStringLiteral("--baud"),
                            QStringLiteral("115200"), QStringLiteral("--out-dir"),
                            m_Dir.filePath(QStringLiteral("received"))});
    m_Process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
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
