/*
 * Checks CWorkerDialog::Run from the caller's side. When the work finishes, the dialog is accepted
 * and no cancel is called. Each way a user can cancel calls the cancel callback once and leaves
 * the dialog rejected, yet Run returns only after the work has returned. Each cancel comes from a
 * timer while Run is busy, so the test relies on the dialog handling events during the work.
 */
#include "uibase/WorkerDialog.h"

#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

enum class CancelBy { Button, Escape, Close };
// Registers the enum with Qt's meta-type system, which QTest::addColumn and QFETCH need for a
// column of this type.
Q_DECLARE_METATYPE(CancelBy)

class WorkerDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void theDialogEndsWhenTheWorkHasFinished() {
        CWorkerDialog dlg(QStringLiteral("Title"), QStringLiteral("Working..."));
        int result = 0;
        int cancels = 0;
        QVERIFY(dlg.Run([&] { result = 42; }, [&] { ++cancels; }));
        QCOMPARE(result, 42);
        QCOMPARE(cancels, 0);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }

    void everyCancelRequestStopsTheWorkAndRunWaitsForIt_data() {
        QTest::addColumn<CancelBy>("cancelBy");
        QTest::newRow("Cancel button") << CancelBy::Button;
        QTest::newRow("Escape") << CancelBy::Escape;
        QTest::newRow("window close") << CancelBy::Close;
    }

    void everyCancelRequestStopsTheWorkAndRunWaitsForIt() {
        QFETCH(CancelBy, cancelBy);
        CWorkerDialog dlg(QStringLiteral("Title"), QStringLiteral("Working..."));
        // Atomic because the cancel callback sets it while the work loop reads it.
        std::atomic<bool> cancel{false};
        int cancels = 0;
        bool workEnded = false;
        QTimer::singleShot(100, &dlg, [&] {
            QVERIFY(dlg.isVisible());
            switch (cancelBy) {
            case CancelBy::Button:
                // Takes the dialog's first push button, which the test assumes is Cancel.
                dlg.findChild<QPushButton*>()->click();
                break;
            case CancelBy::Escape:
                QTest::keyClick(&dlg, Qt::Key_Escape);
                break;
            case CancelBy::Close:
                dlg.close();
                break;
            }
        });
        const bool ran = dlg.Run(
            [&] {
                // A cancel that never arrives fails the test below instead of hanging it.
                const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (!cancel && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                // Still working a moment after the cancel: Run must not return before this.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                workEnded = true;
            },
            [&] {
                ++cancels;
                cancel = true;
            });
        QVERIFY(ran);
        // Set 100 ms after the cancel was seen, so true here means Run waited for the work rather
        // than returning at the cancel.
        QVERIFY(workEnded);
        QCOMPARE(cancels, 1);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(WorkerDialogTest)
#include "WorkerDialogTest.moc"
