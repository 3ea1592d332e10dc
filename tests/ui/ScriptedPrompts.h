#pragma once

#include "app/Prompts.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

// Prompts answered from a script: each box records its text, caption, buttons and icon and
// takes the next answer (Ok / Cancel by default); file dialogs take the next queued path
// (none: cancelled).
class ScriptedPrompts : public Prompts {
  public:
    struct Box {
        QString text, caption;
        Buttons buttons;
        Icon icon;
    };

    QList<Box> boxes;
    std::deque<Answer> answers;
    std::deque<QString> files; // empty string: cancel
    QStringList fileDialogs;   // "open|filter|suffix|name" or "save|..."

    Answer Message(const QString& text, const QString& caption, Buttons buttons,
                   Icon icon) override {
        boxes.append({text, caption, buttons, icon});
        if (!answers.empty()) {
            const Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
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

  private:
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
