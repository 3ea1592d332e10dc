#include "editor/FilterBarFocus.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QTimer>

CFilterBarMnemonics::CFilterBarMnemonics(QWidget* bar, QMenuBar* menus, QList<QLabel*> labels)
    : QObject(bar), m_Bar(bar), m_Menus(menus), m_Labels(std::move(labels)) {
    for (QLabel* label : m_Labels)
        label->installEventFilter(this);
    m_Menus->installEventFilter(this);
}

bool CFilterBarMnemonics::FocusInBar() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus && m_Bar->isAncestorOf(focus);
}

bool CFilterBarMnemonics::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Shortcut)
        return false;
    // The window may hold the same Alt+letter twice (a menu and a label): Qt then hands it to
    // one and the other in turn, so both sides decide by where the focus is.
    const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
    if (watched == m_Menus) {
        if (!FocusInBar())
            return false;
        for (QLabel* label : m_Labels) {
            if (QKeySequence::mnemonic(label->text()) == key && label->isEnabled() &&
                label->buddy() && label->buddy()->isEnabled()) {
                label->buddy()->setFocus(Qt::ShortcutFocusReason);
                return true;
            }
        }
        return false;
    }
    if (FocusInBar())
        return false; // the label moves the focus to its box
    for (QAction* menu : m_Menus->actions()) {
        if (menu->isVisible() && menu->isEnabled() && QKeySequence::mnemonic(menu->text()) == key) {
            m_Menus->setActiveAction(menu);
            break;
        }
    }
    return true;
}

CSelectPromptOnFocus::CSelectPromptOnFocus(QComboBox* box, QString prompt)
    : QObject(box), m_Box(box), m_Prompt(std::move(prompt)) {
    box->installEventFilter(this);
    if (box->lineEdit())
        box->lineEdit()->installEventFilter(this);
}

bool CSelectPromptOnFocus::eventFilter(QObject*, QEvent* event) {
    if (event->type() != QEvent::FocusIn || !m_Box->lineEdit())
        return false;
    // After the click that gave the focus has placed the cursor.
    QTimer::singleShot(0, m_Box, [this] {
        QLineEdit* edit = m_Box->lineEdit();
        if (edit && m_Box->hasFocus() && edit->text() == m_Prompt)
            edit->selectAll();
    });
    return false;
}
