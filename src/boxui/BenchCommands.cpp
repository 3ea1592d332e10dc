#include "boxui/BenchCommands.h"

#include "boxui/ServiceBench.h"

#include <QEvent>
#include <QScreen>

#include <algorithm>

CBenchCommands::CBenchCommands(Prompts& prompts, QWidget& window,
                               std::function<bool()> verifyWrites)
    : QObject(&window), m_Prompts(prompts), m_Frame(window),
      m_VerifyWrites(std::move(verifyWrites)) {
    window.installEventFilter(this);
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
        m_Window->SetVerifyWrites(m_VerifyWrites);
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
