/*
 * Declares the Qt-backed Prompts class. It holds one parent widget, not owned, that every dialog
 * it opens is parented to, and that can be replaced later with SetParent. Both message kinds share
 * one private helper.
 */
#pragma once

#include "uibase/Prompts.h"

class QWidget;

// Prompts as real Qt dialogs.
class QtPrompts : public Prompts {
  public:
    // With the default null parent, the dialogs open as top-level windows.
    explicit QtPrompts(QWidget* parent = nullptr) : m_Parent(parent) {}
    // Dialogs opened after this call use the new parent.
    void SetParent(QWidget* parent) { m_Parent = parent; }
    QWidget* Parent() const { return m_Parent; }

    Answer Message(const QString& text, const QString& caption, Buttons buttons,
                   Icon icon) override;
    int Choose(const QString& text, const QString& caption, const QStringList& buttons,
               Icon icon) override;
    std::optional<QString> OpenFile(const QString& filter, const QString& defaultSuffix,
                                    const QString& initialName) override;
    std::optional<QString> SaveFile(const QString& filter, const QString& defaultSuffix,
                                    const QString& initialName) override;
    Answer MessageWithOption(const QString& text, const QString& caption, Buttons buttons,
                             Icon icon, const QString& option, bool& checked) override;
    std::optional<int> AskNumber(const QString& text, const QString& caption, int value,
                                 int minimum, int maximum) override;
    std::optional<int> AskItem(const QString& text, const QString& caption,
                               const QStringList& items, int current) override;

  private:
    // Builds the message box for Message and MessageWithOption; an empty option means no check
    // box.
    Answer Ask(const QString& text, const QString& caption, Buttons buttons, Icon icon,
               const QString& option, bool& checked);

    // Not owned; it may be null.
    QWidget* m_Parent;
};
