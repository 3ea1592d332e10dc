#pragma once

#include "boxui/ServiceBench.h"

#include <QObject>
#include <QPointer>

class CMainFrame;
class Prompts;

// File > "Service Bench...": the bench in a window of the main window, in front of it; asked
// for again, the same window (with its run) comes to the front. Its writes follow the main
// window's "Verify After Writing".
class CBenchCommands : public QObject {
    Q_OBJECT
  public:
    // Ties the command to the frame's action; a child of the frame.
    CBenchCommands(Prompts& prompts, CMainFrame& frame);

    void OnServiceBench();
    // The bench's window once it has been opened.
    CServiceBench* Window() const { return m_Window; }

  protected:
    // The main window closing during a run asks first, as the bench's own window does.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Prompts& m_Prompts;
    CMainFrame& m_Frame;
    QPointer<CServiceBench> m_Window;
};
