#pragma once

#include "uibase/Prompts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

// Prompts answered from a script: each box records its text, caption, buttons and icon and
// takes the next answer (Ok / Cancel by default); a box of its own buttons records their texts
// and takes the next choice (the last button, its Escape, by default); file dialogs take the
// next queued path (none: cancelled).
class ScriptedPrompts : public Prompts {
  public:
    struct Box {
        QString text, caption;
        Buttons buttons;
        Icon icon;
        QStringList choices; // the buttons of a Choose box
    };

    QList<Box> boxes;
    std::deque<Answer> answers;
    std::deque<int> choices;
    std::deque<QString> files; // empty string: cancel
    QStringList fileDialogs;   // "open|filter|suffix|name" or "save|..."

    Answer Message(const QString& text, const QString& caption, Buttons buttons,
                   Icon icon) override {
        boxes.append({text, caption, buttons, icon, {}});
        if (!answers.empty()) {
            const Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
    int Choose(const QString& text, const QString& caption, const QStringList& buttons,
               Icon icon) override {
        boxes.append({text, caption, Buttons::Ok, icon, buttons});
        if (!choices.empty()) {
            const int c = choices.front();
            choices.pop_front();
            return c;
        }
        return static_cast<int>(buttons.size()) - 1;
    }
    std::optional<QString> OpenFile(const QString& filter, const QString& suffix,
                                    const QString& name) override {
        fileDialogs << QStringLiteral("open|%1|%2|%3").arg(filter, suffix, name);
        return Next();
    }
    std::optional<QString> SaveFile(const QString& filter, const QString& suffix,
                                    const QString& name) override {
        fileDialogs << QStringLiteral("save|%1|%2|%3").arg(filter, suffix, name);
        return Next();
    }

    // Check box states to set in boxes with an option, in turn; none left: left as offered.
    std::deque<bool> options;
    QStringList optionTexts; // the option of each such box, with "[x]" or "[ ]" as offered

    Answer MessageWithOption(const QString& text, const QString& caption, Buttons buttons,
                             Icon icon, const QString& option, bool& checked) override {
        optionTexts << QStringLiteral("%1 %2").arg(checked ? "[x]" : "[ ]", option);
        if (!options.empty()) {
            checked = options.front();
            options.pop_front();
        }
        return Message(text, caption, buttons, icon);
    }

    // Answers of number and item questions, in turn; none left: cancelled.
    std::deque<int> numbers;
    QStringList questions; // "number|text" or "item|text|item1,item2,..."

    std::optional<int> AskNumber(const QString& text, const QString&, int, int minimum,
                                 int maximum) override {
        questions << QStringLiteral("number|%1").arg(text);
        std::optional<int> n = NextNumber();
        if (n && (*n < minimum || *n > maximum))
            return std::nullopt;
        return n;
    }
    std::optional<int> AskItem(const QString& text, const QString&, const QStringList& items,
                               int) override {
        questions << QStringLiteral("item|%1|%2").arg(text, items.join(QLatin1Char(',')));
        std::optional<int> n = NextNumber();
        if (n && (*n < 0 || *n >= items.size()))
            return std::nullopt;
        return n;
    }

  private:
    std::optional<int> NextNumber() {
        if (numbers.empty())
            return std::nullopt;
        const int n = numbers.front();
        numbers.pop_front();
        return n;
    }
    std::optional<QString> Next() {
        if (files.empty())
            return std::nullopt;
        const QString f = files.front();
        files.pop_front();
        if (f.isEmpty())
            return std::nullopt;
        return f;
    }
};
