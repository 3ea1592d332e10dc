#pragma once

#include "link/PortJob.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class QProcess;
class QTimer;

// The service bench's run: one sovrek-cli process per port, started by QProcess and read
// through its progress stream (the batch's reader, CPortJob) as its lines come, so the window
// never waits for a box. A cancelled port gets SIGINT, which cancels its transfer the way the
// dialog's Cancel does; one that has not ended a while after is killed.
class CBenchRunner : public QObject {
    Q_OBJECT
  public:
    explicit CBenchRunner(QObject* parent = nullptr);
    // Cancels whatever still runs and waits for it (killing it after a bounded wait): no
    // process outlives the run.
    ~CBenchRunner() override;

    // sovrek-cli beside the running program, in the installation's helper folder beside it or
    // on PATH; empty when there is none.
    static QString FindCli();
    void SetProgram(const QString& program) { m_Program = program; }
    const QString& Program() const { return m_Program; }
    // Words added to every port's command (a time scale for tests).
    void SetExtraWords(const std::vector<std::string>& words) { m_Extra = words; }

    // Runs `command` (a batch command's words, without the port's own) on every port, at most
    // `limit` at a time (0: all at once). Refused while a run goes on.
    bool Start(const std::vector<std::string>& command, const QStringList& ports, int limit);
    // Runs the ports that failed or were cancelled again; false when there are none or a run
    // goes on.
    bool RetryFailed();
    void Cancel(int row);
    void CancelAll();

    // A run goes on: some port has not ended yet.
    bool Running() const;
    // The port was cancelled and its command has not ended yet.
    bool Cancelling(int row) const;
    const std::vector<CPortJob>& Jobs() const { return m_Jobs; }
    // The process id of a running port's command, 0 when none runs.
    qint64 ProcessId(int row) const;
    // How long a cancelled command may take to end before it is killed.
    void SetCancelGrace(int milliseconds) { m_CancelGrace = milliseconds; }

  signals:
    // The rows were made anew (a start); RowChanged for every change of one; Finished once
    // every port is done.
    void RowsReset();
    void RowChanged(int row);
    void Finished();

  private:
    struct Child {
        QProcess* process = nullptr;
        QTimer* grace = nullptr; // kills a cancelled command that does not end
        QByteArray pending;
        bool cancelled = false;
    };
    void StartMore();
    void Launch(int row);
    void ReadLines(int row, bool atEnd = false);
    void Ended(int row, int exitCode);
    void Release(Child& child);
    void CheckDone();

    QString m_Program = FindCli();
    std::vector<std::string> m_Command, m_Extra;
    int m_Limit = 0;
    QString m_RunId;
    int m_CancelGrace = 20000;
    std::vector<CPortJob> m_Jobs;
    std::vector<Child> m_Children;
    bool m_Active = false;   // started and not every port is done
    bool m_Stopping = false; // Cancel All: no waiting port starts
    bool m_Starting = false, m_StartAgain = false;
};
