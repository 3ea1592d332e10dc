#pragma once

#include "uibase/Prompts.h"

#include <QPointer>
#include <QWidget>

// The prompts of a window of its own beside the main window (the service bench): each question
// and file dialog is asked through the application's prompts, in front of that window when they
// are real dialogs, and the window is raised and activated again once it is answered, so it
// stays in front of the main window instead of dropping behind it.
class WindowPrompts : public Prompts {
  public:
    WindowPrompts(Prompts& inner, QWidget& window) : m_Inner(inner), m_Window(&window) {}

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

    // Brings the window back to the front (after a dialog of its own, too).
    void Raise() const;

  private:
    template <typename Ask> auto InFront(Ask ask);

    Prompts& m_Inner;
    QPointer<QWidget> m_Window;
};
