#pragma once

#include <QString>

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
    // `filter` is in the "Description (*.ext)|*.ext|...||" form of the file dialogs.
    virtual std::optional<QString> OpenFile(const QString& filter, const QString& defaultSuffix,
                                            const QString& initialName) = 0;
    // Asks before replacing an existing file.
    virtual std::optional<QString> SaveFile(const QString& filter, const QString& defaultSuffix,
                                            const QString& initialName) = 0;
};

// "Desc (*.a)|*.a;*.b|All (*.*)|*.*||" -> "Desc (*.a *.b);;All (*)" (DialogNameFilters)
QString QtFileFilter(const QString& filter);
