/*
 * Opens transfer logs through the desktop for the Help menu. Both slots first get the log folder
 * through LogFolderOrSay, then either open the newest log that LastTransferLog names or make the
 * folder and open the folder itself. Every failure shows a message box under the command's caption
 * and ends the command.
 */
#include "boxui/TransferLogCommands.h"

#include "common/TransferLog.h"
#include "uibase/Prompts.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace {

// Hands `path` to the desktop; a box when nothing there takes it.
void OpenWithDesktop(Prompts& prompts, const QString& path, const QString& caption) {
    // openUrl returning false, meaning no handler took the URL, is the only failure reported.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        prompts.Message(QCoreApplication::translate("TransferLogCommands",
                                                    "No program of the desktop opened %1.")
                            .arg(path),
                        caption, Prompts::Buttons::Ok, Prompts::Icon::Warning);
}

// It warns but still returns the empty string; each caller checks for emptiness and stops.
QString LogFolderOrSay(Prompts& prompts, const QString& caption) {
    const QString folder = QString::fromStdString(TransferLogFolder());
    if (folder.isEmpty())
        prompts.Message(
            QCoreApplication::translate("TransferLogCommands",
                                        "There is no cache folder for transfer logs: neither "
                                        "XDG_CACHE_HOME nor HOME is set."),
            caption, Prompts::Buttons::Ok, Prompts::Icon::Warning);
    return folder;
}

} // namespace

void CTransferLogCommands::OnOpenLastLog() {
    Prompts& prompts = m_Prompts;
    const QString caption =
        QCoreApplication::translate("TransferLogCommands", "Open Last Transfer Log");
    const QString folder = LogFolderOrSay(prompts, caption);
    if (folder.isEmpty())
        return;
    // An empty result means no log was found in the folder, and the message then names the folder.
    const QString last = QString::fromStdString(LastTransferLog(folder.toStdString()));
    if (last.isEmpty()) {
        prompts.Message(
            QCoreApplication::translate("TransferLogCommands",
                                        "No transfer has been logged yet (the logs are kept in "
                                        "%1).")
                .arg(folder),
            caption, Prompts::Buttons::Ok, Prompts::Icon::Information);
        return;
    }
    OpenWithDesktop(prompts, last, caption);
}

void CTransferLogCommands::OnShowLogsFolder() {
    Prompts& prompts = m_Prompts;
    const QString caption = QCoreApplication::translate("TransferLogCommands", "Show Logs Folder");
    const QString folder = LogFolderOrSay(prompts, caption);
    if (folder.isEmpty())
        return;
    // mkpath also succeeds when the folder already exists, so only a failure to create it stops
    // the command before the file manager is asked.
    if (!QDir().mkpath(folder)) {
        prompts.Message(
            QCoreApplication::translate("TransferLogCommands", "The folder %1 could not be made.")
                .arg(folder),
            caption, Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return;
    }
    OpenWithDesktop(prompts, folder, caption);
}
