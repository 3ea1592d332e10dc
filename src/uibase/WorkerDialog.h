#pragma once

#include <QDialog>

#include <functional>

class QString;

// A modal wait dialog with a Cancel button in front of work that runs on a worker thread.
// Cancel, Escape and closing the window call the cancel callback and end the dialog; Run then
// waits for the worker, which must end soon after being cancelled. The dialog also ends when
// the worker has finished. An application that quits while the dialog runs cancels the work
// the same way.
class CWorkerDialog : public QDialog {
  public:
    CWorkerDialog(const QString& title, const QString& text, QWidget* parent = nullptr);

    // Runs `work` on a worker thread behind the dialog and returns once the worker has
    // finished; call it once. True when `work` ran to its end, which is always the case when
    // Run returns: what `work` wrote is handed to the caller through a release/acquire flag of
    // our own rather than an ordering hidden inside QThread::wait(), so ThreadSanitizer can
    // follow it also when the dialog ends before the worker.
    bool Run(const std::function<void()>& work, const std::function<void()>& onCancel);
};
