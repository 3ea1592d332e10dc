#include "boxui/BenchCommands.h"

#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "boxui/ServiceBench.h"

#include <QAction>
#include <QEvent>
#include <QScreen>

#include <algorithm>

CBenchCommands::CBenchCommands(Prompts& prompts, CMainFrame& frame)
    : QObject(&frame), m_Prompts(prompts), m_Frame(frame) {
    connect(frame.Action(ID_SERVICE_BENCH), &QAction::triggered, this,
            &CBenchCommands::OnServiceBench);
    frame.installEventFilter(this);
}

bool CBenchCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_Frame && event->type() == QEvent::Close && m_Window &&
        !m_Window->AskToStop()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CBenchCommands::OnServiceBench() {
    // A child of the frame: it goes (and stops its commands) when the frame goes.
    if (!m_Window) {
        m_Window = new CServiceBench(m_Prompts, &m_Frame);
        // A database written from the bench is read back as the main window's writes are.
        CMainFrame* frame = &m_Frame;
        m_Window->SetVerifyWrites([frame] { return frame->Action(ID_VERIFY_WRITES)->isChecked(); });
        // Over the main window, and all of it on the screen.
        QRect place(QPoint(), m_Window->size());
        place.moveCenter(m_Frame.frameGeometry().center());
        if (const QScreen* screen = m_Frame.screen()) {
            const QRect room = screen->availableGeometry();
            place.moveLeft(std::clamp(place.left(), room.left(),
                                      std::max(room.left(), room.right() - place.width())));
            place.moveTop(std::clamp(place.top(), room.top(),
                                     std::max(room.top(), room.bottom() - place.height())));
        }
        m_Window->move(place.topLeft());
    }
    m_Window->show();
    m_Window->setWindowState(m_Window->windowState() & ~Qt::WindowMinimized);
    m_Window->raise();
    m_Window->activateWindow();
}
