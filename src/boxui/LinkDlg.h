#pragma once

#include "link/LinkRun.h"

#include <QDialog>

#include <cstdio>

class Prompts;
class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

// The modal progress dialog behind every exchange with the box: it runs one CLinkRun (the port
// opened here, the procedure on a worker thread at the lowest priority), shows its status line
// and progress, claims its result on this thread and shows it in the result box, and closes only
// once the worker has finished. Cancel, Escape and any close request of the window manager act
// as Cancel; an application that quits while the dialog runs (a stop signal) cancels the run
// the same way before waiting for the worker.
//
// The stop belongs to the command the dialog is a step of (`jobStop`, shared by its dialogs;
// the dialog's own when none is given): Cancel stops the whole command, wakes the worker's
// wait at once, and shows the operation's failure box followed by a line saying what the stop
// means for the box, once the worker has ended.
class CLinkDlg : public QDialog {
    Q_OBJECT
  public:
    explicit CLinkDlg(Prompts& prompts, QWidget* parent = nullptr, CStopFlag* jobStop = nullptr);
    ~CLinkDlg() override;

    void SetMainImage(MainImageReader reader) { m_MainImage = std::move(reader); }
    // The database images a download sends or an upload fills; the worker touches no other
    // database, and the caller reads them once the dialog has ended.
    void SetDatabase(DatabaseImages* database) { m_pDatabase = database; }
    void SetTransfer(const LinkPort& port, int operation, const uint32_t* size);
    void SetTiming(const LinkTiming& timing) { m_Timing = timing; }
    // A step of a larger command (the backup read before a write, the read-back after it):
    // no result box; the command says what came of it.
    void SetQuiet(bool quiet) { m_bQuiet = quiet; }
    // No box on success (the command says it after a later step, the read-back of a write);
    // a failure's box as always.
    void SetSuccessQuiet(bool quiet) { m_bSuccessQuiet = quiet; }
    // What a cancel means for the box, for the line after the failure box: the command writes
    // to the box (a stop before its write: nothing written), its write has already ended, and
    // the backup made before it (named after an interrupted write).
    void SetCancelContext(bool writes, bool written, const QString& backup) {
        m_bJobWrites = writes;
        m_bJobWritten = written;
        m_Backup = backup;
    }

    // Runs the dialog to its end; false when the port could not be opened (nothing ran).
    bool DoModal();

    // What the procedure reported, for callers and tests.
    bool Reported() const { return m_Run.Result().reported; }
    bool Succeeded() const { return m_Run.Result().success; }
    // The run ended by a stop (Cancel, or the application quitting) before any result.
    bool Cancelled() const { return m_Run.Result().cancelled; }
    QString StatusText() const;
    // The line under the status line: the whole transfer's progress, rate and time left.
    QString OverallText() const;
    bool OverallIsShown() const;
    // The warning of an operation that rewrites the box's software.
    bool SwitchOffWarningShown() const;

  signals:
    // The run's reports: emitted on the worker thread and delivered on the dialog's thread
    // through the queued connections the constructor makes (Qt copies the values into the event
    // it queues, so the worker hands over nothing it still uses). A port error while opening is
    // emitted on the dialog's own thread and shown at once.
    void StatusReported(const QString& text);
    void RangeReported(int low, int high);
    void PositionReported(int position);
    void OverallReported(const QString& text);
    void ResultReported(bool success);
    void PortErrorReported(const QString& text, const QString& caption);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override; // Cancel button and Escape

  private:
    void OnCancel();
    void OnLinkResult(bool success);
    void ShowPortError(const QString& text, const QString& caption);
    void ShowCancelled();

    Prompts& m_Prompts;
    CStopFlag m_OwnStop;
    CLinkRun m_Run;
    bool m_bJobWrites = false;
    bool m_bJobWritten = false;
    QString m_Backup;
    MainImageReader m_MainImage;
    LinkPort m_Port;
    int m_nOperation = LINK_CONNECT;
    const uint32_t* m_pSize = nullptr;
    DatabaseImages* m_pDatabase = nullptr;
    LinkTiming m_Timing;
    QThread* m_Worker = nullptr;
    bool m_bWorkerDone = false;
    bool m_bCancelled = false;   // the user's cancel took effect (UI thread only)
    bool m_bCancelShown = false; // the cancel won over any result: its box is due
    bool m_bLoopDone = false;    // the modal loop has ended
    bool m_bQuiet = false;
    bool m_bSuccessQuiet = false;
    QLabel* m_Status;
    QLabel* m_Overall;
    QLabel* m_Warning;
    QProgressBar* m_Progress;
    QPushButton* m_Cancel;
};
