#include "editor/EditorKeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

bool IsMnemonicKey(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held != Qt::AltModifier)
        return false;
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9);
}

CEditorKeys::CEditorKeys(QWidget* editor) : QObject(editor), m_Editor(editor) {}

void KeepKeysInEditor(QWidget* editor) {
    auto* keys = new CEditorKeys(editor);
    editor->installEventFilter(keys);
    // The drop-down's list of choices is a window of its own with the keyboard focus while it
    // is open.
    if (auto* choices = qobject_cast<QComboBox*>(editor)) {
        QWidget* popup = choices->view();
        popup->installEventFilter(keys);
        popup->window()->installEventFilter(keys);
    }
}

bool CEditorKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (IsMnemonicKey(key->key(), key->modifiers()))
            return false;
        // Taken over: no shortcut runs, the key arrives as a key press. The editor (and the
        // drop-down's own handling of its list: Return chooses) still sees it.
        event->accept();
        return false;
    }
    if (event->type() == QEvent::KeyPress && watched == m_Editor) {
        // A key the editor leaves alone (Up and Down in an edit box, Delete in a drop-down)
        // would go on to the list under it.
        static_cast<QObject*>(m_Editor)->event(event);
        event->accept();
        return true;
    }
    return false;
}
