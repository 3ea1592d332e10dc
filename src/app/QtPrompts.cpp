/*
 * Implements the Prompts interface with real Qt dialogs parented to m_Parent. Message builds a
 * QMessageBox from the chosen icon and buttons, then maps the pressed button back to an Answer.
 * OpenFile and SaveFile each run a QFileDialog whose filter string is first converted by
 * QtFileFilter, and they return the first selected path or nothing. After every dialog closes,
 * ClearStatusPrompt clears the main window's status bar so a command's leftover hint does not stay
 * on screen.
 */
#include "app/QtPrompts.h"

#include "common/FileFilter.h"

#include <QFileDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

// DialogNameFilters gives one entry per description; joining them with ";;" gives the single
// string form QFileDialog takes for several name filters.
QString QtFileFilter(const QString& filter) {
    QStringList out;
    for (const std::string& f : DialogNameFilters(filter.toStdString()))
        out << QString::fromStdString(f);
    return out.join(QLatin1String(";;"));
}

namespace {

// A prompt opened from a menu or a toolbar button leaves that command's status prompt behind
// (the pointer never left the button while the prompt ran); the message pane shows "Ready"
// again once the prompt is answered.
void ClearStatusPrompt(QWidget* parent) {
    // Only a QMainWindow at the top of the parent's window has a status bar to clear; a null
    // parent or any other kind of window leaves nothing to do.
    auto* frame = qobject_cast<QMainWindow*>(parent ? parent->window() : nullptr);
    // Only the frame's own status bar is wanted, not a QStatusBar nested deeper in some child
    // widget.
    auto* bar =
        frame ? frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (bar)
        bar->clearMessage();
}

} // namespace

Prompts::Answer QtPrompts::Message(const QString& text, const QString& caption, Buttons buttons,
                                   Icon icon) {
    QMessageBox box(m_Parent);
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::None:
        break;
    }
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
    // exec blocks until the box is closed and returns the standard button that ended it.
    const int answer = box.exec();
    ClearStatusPrompt(m_Parent);
    // Ok, Yes and No map to their own answers; Cancel and any other code come back as Cancel.
    switch (answer) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> QtPrompts::OpenFile(const QString& filter, const QString& defaultSuffix,
                                           const QString& initialName) {
    QFileDialog dialog(m_Parent, QString(), QString(), QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // A name holding '*' is a pattern, not a file name, so it is not preselected in the dialog.
    if (!initialName.contains('*'))
        dialog.selectFile(initialName);
    const int result = dialog.exec();
    ClearStatusPrompt(m_Parent);
    // A rejected dialog, or one accepted with nothing selected, gives no path; ExistingFile mode
    // lets the user pick a single file.
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> QtPrompts::SaveFile(const QString& filter, const QString& defaultSuffix,
                                           const QString& initialName) {
    QFileDialog dialog(m_Parent, QString(), QString(), QtFileFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // QFileDialog appends the suffix when the typed name has none, e.g. "mydb" with "txt" becomes
    // "mydb.txt".
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(initialName);
    // QFileDialog asks before it replaces an existing file.
    const int result = dialog.exec();
    ClearStatusPrompt(m_Parent);
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}
