/*
 * Keeps a document's path, modified flag and title, and asks before unsaved changes are lost.
 * SaveModified commits open edits, asks only when IsModified says so, and leaves the store to the
 * subclass's DoFileSave.
 */
#include "document/DocumentBase.h"

#include "uibase/Prompts.h"

#include <QCoreApplication>
#include <QFileInfo>

QString CDocumentBase::Title() const {
    // An empty path gives the translated "Untitled"; otherwise only the file name, so
    // "/data/My.UDB" gives "My.UDB".
    return m_PathName.isEmpty() ? QCoreApplication::translate("DocumentBase", "Untitled")
                                : QFileInfo(m_PathName).fileName();
}

void CDocumentBase::SetModifiedFlag(bool modified) {
    // ModifiedChanged is sent only when the flag really changes.
    if (m_bModified == modified)
        return;
    m_bModified = modified;
    emit ModifiedChanged(modified);
}

bool CDocumentBase::OnNewDocument() {
    m_PathName.clear();
    SetModifiedFlag(false);
    return true;
}

bool CDocumentBase::SaveModified() {
    // Committed first so an edit still open in an editor is counted by IsModified.
    CommitEdits();
    if (!IsModified())
        return true;
    const Prompts::Answer answer = m_Prompts.Message(
        QCoreApplication::translate("DocumentBase", "Save changes to %1?").arg(Title()),
        QStringLiteral("Sovrek"), Prompts::Buttons::YesNoCancel, Prompts::Icon::Warning);
    if (answer == Prompts::Answer::Cancel)
        return false;
    // Yes carries on only if the save succeeded; No returns true without saving.
    if (answer == Prompts::Answer::Yes)
        return DoFileSave();
    return true;
}
