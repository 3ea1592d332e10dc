#pragma once

#include <QEvent>
#include <QKeyEvent>

// Tab and Shift+Tab in an in-place editor store the edit and move to the next (+1) or previous
// (-1) editable cell instead of leaving the list; 0 for any other event. Ctrl+Tab and Alt+Tab
// are no steps (the editor keeps Ctrl+Tab; Alt+Tab belongs to the desktop).
inline int TabStep(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return 0;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    if (key->key() == Qt::Key_Backtab)
        return -1;
    if (key->key() != Qt::Key_Tab)
        return 0;
    return (key->modifiers() & Qt::ShiftModifier) ? -1 : 1;
}
