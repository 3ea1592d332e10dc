/*
 * Implements the Prompts interface with Qt's message boxes, file dialogs and input dialogs, all
 * parented to m_Parent. Message and MessageWithOption both go through Ask, which builds a
 * QMessageBox and maps the clicked standard button back to an Answer. After each dialog closes,
 * ClearStatusPrompt empties the main window's status bar. QtFileFilter turns the pipe-separated
 * filter strings into Qt's name filters for the file dialogs.
 */
#include "uibase/QtPrompts.h"

#include "common/FileFilter.h"
#include "uibase/Translations.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>

QString QtFileFilter(const QString& filter) {
    QStringList out;
    // DialogNameFilters yields one Qt filter per entry, and the entries are joined with ";;".
    for (const std::string& f : DialogNameFilters(filter.toStdString()))
        out << QString::fromStdString(f);
    return out.join(QLatin1String(";;"));
}

namespace {

// A prompt opened from a menu or a toolbar button leaves that command's status prompt behind
// (the pointer never left the button while the prompt ran); the message pane shows "Ready"
// again once the prompt is answered.
void ClearStatusPrompt(QWidget* parent) {
    // Nothing is cleared unless the parent's top-level window is a QMainWindow with a status bar
    // as a direct child.
    auto* frame = qobject_cast<QMainWindow*>(parent ? parent->window() : nullptr);
    auto* bar =
        frame ? frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (bar)
        bar->clearMessage();
}

// Error maps to QMessageBox::Critical; None leaves the box with no icon.
void SetBoxIcon(QMessageBox& box, Prompts::Icon icon) {
    switch (icon) {
    case Prompts::Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Prompts::Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Prompts::Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Prompts::Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Prompts::Icon::None:
        break;
    }
}

} // namespace

Prompts::Answer QtPrompts::Message(const QString& text, const QString& caption, Buttons buttons,
                                   Icon icon) {
    // Message has no check box, so the flag it passes in is written to by no one.
    bool unused = false;
    return Ask(text, caption, buttons, icon, QString(), unused);
}

Prompts::Answer QtPrompts::MessageWithOption(const QString& text, const QString& caption,
                                             Buttons buttons, Icon icon, const QString& option,
                                             bool& checked) {
    return Ask(text, caption, buttons, icon, option, checked);
}

Prompts::Answer QtPrompts::Ask(const QString& text, const QString& caption, Buttons buttons,
                               Icon icon, const QString& option, bool& checked) {
    QMessageBox box(m_Parent);
    // The core's own messages come here in English; the window's are translated already.
    box.setWindowTitle(TranslateMessage(caption));
    box.setText(TranslateMessage(text));
    SetBoxIcon(box, icon);
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    QCheckBox* check = nullptr;
    // An empty option adds no check box and leaves `checked` unchanged.
    if (!option.isEmpty()) {
        check = new QCheckBox(option, &box);
        check->setChecked(checked);
        box.setCheckBox(check);
    }
    const int answer = box.exec();
    // The check box is read after exec returns, so its final state is reported whatever button was
    // pressed.
    if (check)
        checked = check->isChecked();
    ClearStatusPrompt(m_Parent);
    switch (answer) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Cancel, and a box closed by Escape or by its title bar, all come back here as Cancel.
    default:
        return Answer::Cancel;
    }
}

int QtPrompts::Choose(const QString& text, const QString& caption, const QStringList& buttons,
                      Icon icon) {
    QMessageBox box(m_Parent);
    box.setWindowTitle(TranslateMessage(caption));
    box.setText(TranslateMessage(text));
    SetBoxIcon(box, icon);
    QList<QPushButton*> added;
    for (int i = 0; i < buttons.size(); ++i) {
        const bool last = i == buttons.size() - 1;
        // Every button accepts except the last, which takes the reject role, so Escape and closing
        // the box choose it.
        added << box.addButton(buttons[i],
                               last ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
    }
    // Return, like Escape, takes the last button: going on is a click of its own.
    if (!added.isEmpty()) {
        box.setEscapeButton(added.last());
        box.setDefaultButton(added.last());
    }
    box.exec();
    ClearStatusPrompt(m_Parent);
    // If no added button was clicked, indexOf gives -1 and the result falls back to the last
    // index; with three buttons, closing the box gives 2.
    const int chosen =
        static_cast<int>(added.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
    return chosen >= 0 ? chosen : static_cast<int>(added.size()) - 1;
}

// Qt's own file dialog cannot offer a file whose name is not UTF-8: Qt leaves such names out
// when it lists a folder, so the dialog never shows them. Such a file opens from the command
// line, where its bytes are kept (app/LocalPath.h).
std::optional<QString> QtPrompts::OpenFile(const QString& filter, const QString& defaultSuffix,
                                           const QString& initialName) {
    QFileDialog dialog(m_Parent, QString(), QString(), QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // A name containing '*' is a pattern rather than a file, so nothing is preselected for it.
    if (!initialName.contains('*'))
        dialog.selectFile(initialName);
    const int result = dialog.exec();
    ClearStatusPrompt(m_Parent);
    // Only the first selected file is returned, because the dialog allows just one.
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> QtPrompts::SaveFile(const QString& filter, const QString& defaultSuffix,
                                           const QString& initialName) {
    QFileDialog dialog(m_Parent, QString(), QString(), QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(initialName);
    // QFileDialog asks before it replaces an existing file.
    const int result = dialog.exec();
    ClearStatusPrompt(m_Parent);
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<int> QtPrompts::AskNumber(const QString& text, const QString& caption, int value,
                                        int minimum, int maximum) {
    bool ok = false;
    // The step is 1, and Qt keeps the answer within minimum and maximum.
    const int n = QInputDialog::getInt(m_Parent, caption, text, value, minimum, maximum, 1, &ok);
    ClearStatusPrompt(m_Parent);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<int> QtPrompts::AskItem(const QString& text, const QString& caption,
                                      const QStringList& items, int current) {
    bool ok = false;
    // The list is not editable, so the answer is always one of the items.
    const QString chosen =
        QInputDialog::getItem(m_Parent, caption, text, items, current, false, &ok);
    ClearStatusPrompt(m_Parent);
    if (!ok)
        return std::nullopt;
    // With duplicate items, indexOf returns the first match even if a later copy was chosen.
    const int index = static_cast<int>(items.indexOf(chosen));
    if (index < 0)
        return std::nullopt;
    return index;
}
