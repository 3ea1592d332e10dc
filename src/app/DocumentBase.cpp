#include "app/DocumentBase.h"

#include "app/Prompts.h"

#include <QFileInfo>

QString CDocumentBase::Title() const {
    return m_PathName.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_PathName).fileName();
}

bool CDocumentBase::OnNewDocument() {
    m_PathName.clear();
    m_bModified = false;
    return true;
}

bool CDocumentBase::SaveModified() {
    if (!IsModified())
        return true;
    const Prompts::Answer answer = m_Prompts.Message(
        QStringLiteral("Save changes to %1?").arg(Title()), QStringLiteral("Sovrek"),
        Prompts::Buttons::YesNoCancel, Prompts::Icon::Warning);
    if (answer == Prompts::Answer::Cancel)
        return false;
    if (answer == Prompts::Answer::Yes)
        return DoFileSave();
    return true;
}
