#include "app/BenchCommands.h"

#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/ServiceBench.h"

#include <QAction>

CBenchCommands::CBenchCommands(Prompts& prompts, CMainFrame& frame)
    : QObject(&frame), m_Prompts(prompts), m_Frame(frame) {
    connect(frame.Action(ID_SERVICE_BENCH), &QAction::triggered, this,
            &CBenchCommands::OnServiceBench);
}

void CBenchCommands::OnServiceBench() {
    // A child of the frame: it goes (and stops its commands) when the frame goes.
    if (!m_Window)
        m_Window = new CServiceBench(m_Prompts, &m_Frame);
    m_Window->show();
    m_Window->setWindowState(m_Window->windowState() & ~Qt::WindowMinimized);
    m_Window->raise();
    m_Window->activateWindow();
}
