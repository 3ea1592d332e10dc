#pragma once

#include <QObject>

class QWidget;

// The keys of an open in-place editor are its own: Return and Escape end it, and every other
// key, Control keys included, goes to the editor, so that neither the window's shortcuts (menu
// commands, Find, switching tabs) nor the list under the editor (moving its current row) see
// it. Alt with a letter or digit still reaches the menu bar: it opens a menu, which takes the
// focus and so ends the edit as any other move of the focus does.
// KeepKeysInEditor installs this on an editor and on every window of its own (the pop-up list of
// a drop-down); the filter ends with the editor.
void KeepKeysInEditor(QWidget* editor);

// Alt with a letter or digit and without Control: a menu mnemonic.
bool IsMnemonicKey(int key, Qt::KeyboardModifiers modifiers);

class CEditorKeys : public QObject {
    Q_OBJECT
  public:
    explicit CEditorKeys(QWidget* editor);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* m_Editor;
};
