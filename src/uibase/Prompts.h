#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Every message box and file dialog of the command flows goes through this interface, so the
// application shows real dialogs and tests answer from a script.
class Prompts {
  public:
    enum class Icon { None, Information, Warning, Question, Error };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Prompts() = default;

    virtual Answer Message(const QString& text, const QString& caption, Buttons buttons,
                           Icon icon) = 0;
    // A message box with buttons of its own texts, in this order; the last one is the one
    // Escape and closing the box choose. The index of the chosen button.
    virtual int Choose(const QString& text, const QString& caption, const QStringList& buttons,
                       Icon icon) = 0;
    // `filter` is in the "Description (*.ext)|*.ext|...||" form of the file dialogs.
    virtual std::optional<QString> OpenFile(const QString& filter, const QString& defaultSuffix,
                                            const QString& initialName) = 0;
    // Asks before replacing an existing file.
    virtual std::optional<QString> SaveFile(const QString& filter, const QString& defaultSuffix,
                                            const QString& initialName) = 0;
    // A message with a check box of `option` under its text, `checked` offered and returned.
    virtual Answer MessageWithOption(const QString& text, const QString& caption, Buttons buttons,
                                     Icon icon, const QString& option, bool& checked) = 0;
    // A whole number between `minimum` and `maximum`, `value` offered; nullopt when cancelled.
    virtual std::optional<int> AskNumber(const QString& text, const QString& caption, int value,
                                         int minimum, int maximum) = 0;
    // One of `items` (its index), `current` offered; nullopt when cancelled.
    virtual std::optional<int> AskItem(const QString& text, const QString& caption,
                                       const QStringList& items, int current) = 0;
};

// "Desc (*.a)|*.a;*.b|All (*.*)|*.*||" -> "Desc (*.a *.b);;All (*)" (DialogNameFilters)
QString QtFileFilter(const QString& filter);
