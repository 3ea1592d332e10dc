#pragma once

#include "boxui/ServiceBench.h"

#include <QObject>
#include <QPointer>

#include <functional>

class Prompts;
class QWidget;

// File > "Service Bench...": the bench in a window of the main window, in front of it; asked
// for again, the same window (with its run) comes to the front. Its writes follow the main
// window's "Verify After Writing".
class CBenchCommands : public QObject {
    Q_OBJECT
  public:
    // A child of the main window, over which the bench opens; `verifyWrites` says whether
    // the main window's writes are read back.
    CBenchCommands(Prompts& prompts, QWidget& window, std::function<bool()> verifyWrites);

    // The bench's window once it has been opened.
    CServiceBench* Window() const { return m_Window; }

  public slots:
    void OnServiceBench();

  protected:
    // The main window closing during a run asks first, as the bench's own window does.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Prompts& m_Prompts;
    QWidget& m_Frame;
    std::function<bool()> m_VerifyWrites;
    QPointer<CServiceBench> m_Window;
};
