/*
 * Each prompt is passed on to the wrapped prompts through InFront, which returns the inner answer
 * unchanged. When the wrapped prompts are a QtPrompts and the window is visible, InFront makes the
 * window the dialogs' parent for the length of one question, then puts the earlier parent back.
 * After every answer it raises the window again. The window is held in a QPointer, so it reads as
 * null once the widget is destroyed, and then the dialogs keep their usual parent.
 */
#include "uibase/WindowPrompts.h"

#include "uibase/QtPrompts.h"

// The return type is whatever `ask` returns, so each prompt's own answer type (Answer, int, or an
// optional) passes straight through. The callers' lambdas capture by reference, so out-parameters
// such as `checked` are written straight into the caller's variable.
template <typename Ask> auto WindowPrompts::InFront(Ask ask) {
    // Real dialogs belong to the window while they are open: the desktop puts them over it and
    // gives it the focus back when they close. A hidden window (a run winding down after the
    // bench was closed) leaves them to the main window.
    auto* dialogs = dynamic_cast<QtPrompts*>(&m_Inner);
    // The parent is read before it is changed, so the one that was there can be put back
    // afterwards; it is null when the wrapped prompts show no real dialogs.
    QWidget* owner = dialogs ? dialogs->Parent() : nullptr;
    if (dialogs && m_Window && m_Window->isVisible())
        dialogs->SetParent(m_Window);
    auto answer = ask();
    // The parent is put back even when it was never changed (hidden window), which sets the same
    // owner again.
    if (dialogs)
        dialogs->SetParent(owner);
    // Raised after every answer, whether or not the dialogs were moved onto the window.
    Raise();
    return answer;
}

void WindowPrompts::Raise() const {
    // A destroyed window (null QPointer) or a hidden one is left alone.
    if (!m_Window || !m_Window->isVisible())
        return;
    // raise() only changes the stacking order; activateWindow() also gives the window the keyboard
    // focus back.
    m_Window->raise();
    m_Window->activateWindow();
}

Prompts::Answer WindowPrompts::Message(const QString& text, const QString& caption, Buttons buttons,
                                       Icon icon) {
    return InFront([&] { return m_Inner.Message(text, caption, buttons, icon); });
}

int WindowPrompts::Choose(const QString& text, const QString& caption, const QStringList& buttons,
                          Icon icon) {
    return InFront([&] { return m_Inner.Choose(text, caption, buttons, icon); });
}

std::optional<QString> WindowPrompts::OpenFile(const QString& filter, const QString& defaultSuffix,
                                               const QString& initialName) {
    return InFront([&] { return m_Inner.OpenFile(filter, defaultSuffix, initialName); });
}

std::optional<QString> WindowPrompts::SaveFile(const QString& filter, const QString& defaultSuffix,
                                               const QString& initialName) {
    return InFront([&] { return m_Inner.SaveFile(filter, defaultSuffix, initialName); });
}

Prompts::Answer WindowPrompts::MessageWithOption(const QString& text, const QString& caption,
                                                 Buttons buttons, Icon icon, const QString& option,
                                                 bool& checked) {
    return InFront(
        [&] { return m_Inner.MessageWithOption(text, caption, buttons, icon, option, checked); });
}

std::optional<int> WindowPrompts::AskNumber(const QString& text, const QString& caption, int value,
                                            int minimum, int maximum) {
    return InFront([&] { return m_Inner.AskNumber(text, caption, value, minimum, maximum); });
}

std::optional<int> WindowPrompts::AskItem(const QString& text, const QString& caption,
                                          const QStringList& items, int current) {
    return InFront([&] { return m_Inner.AskItem(text, caption, items, current); });
}
