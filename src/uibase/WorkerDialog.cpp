#include "uibase/WorkerDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>

CWorkerDialog::CWorkerDialog(const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(text, this));
    auto* cancelButton =
        new QPushButton(QCoreApplication::translate("WorkerDialog", "Cancel"), this);
    layout->addWidget(cancelButton, 0, Qt::AlignHCenter);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool CWorkerDialog::Run(const std::function<void()>& work, const std::function<void()>& onCancel) {
    // Escape and the window's close request end in reject() as the button does.
    bool cancelled = false;
    const QMetaObject::Connection cancelling =
        connect(this, &QDialog::rejected, this, [&onCancel, &cancelled] {
            cancelled = true;
            if (onCancel)
                onCancel();
        });
    std::atomic<bool> finished{false};
    QThread* worker = QThread::create([&work, &finished] {
        work();
        finished.store(true, std::memory_order_release);
    });
    connect(worker, &QThread::finished, this, [this] { done(QDialog::Accepted); });
    worker->start();
    exec();
    // The loop also ends when the application quits under the dialog (a stop signal ends every
    // event loop): the work is cancelled then as by Cancel, so the wait below stays short.
    if (!cancelled && !finished.load(std::memory_order_acquire) && onCancel)
        onCancel();
    worker->wait();
    delete worker;
    disconnect(cancelling);
    return finished.load(std::memory_order_acquire);
}
