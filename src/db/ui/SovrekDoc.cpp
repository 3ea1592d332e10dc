/*
 * Keeps the frame and view in step with the global tables by calling them directly: OpenDocument
 * checks a file image before touching anything and only loads it when CheckUdbImage says Loaded,
 * SaveDatabase and StoreTo write through StoreUdbFile, and OnNewDocument and
 * ClearDatabaseForUpload empty the tables. The frame and view come from Attach and may be null, so
 * each call on them is guarded.
 */
#include "db/ui/SovrekDoc.h"

#include "app/MainFrame.h"
#include "app/Prompts.h"
#include "db/Database.h"
#include "db/UdbFile.h"
#include "editor/SovrekView.h"

#include <QFile>

// Without a view only the document's own flag counts; with one, any list's own edit marks make the
// document modified too.
bool CSovrekDoc::IsModified() const {
    return CDocumentBase::IsModified() || (m_View && m_View->AnyListModified());
}

bool CSovrekDoc::OnNewDocument() {
    if (!CDocumentBase::OnNewDocument())
        return false;
    // List flags and filter selections belong to the database that is going away.
    if (m_View)
        m_View->ClearListFlags();
    if (m_Frame)
        m_Frame->ResetFilterSelections();
    // A database missing satellites or transponders stays in the tables: with 5 satellites and 0
    // transponders this returns here and only the path, flag, list flags and filter selections
    // were reset.
    if (g_SatCount == 0 || g_TpCount == 0)
        return true;
    // The combos and lists are emptied before ClearDatabase empties the tables they were filled
    // from.
    if (m_Frame)
        m_Frame->ClearFilterCombos();
    if (m_View)
        m_View->ClearLists();
    if (m_Frame)
        m_Frame->ShowChannelCounts(false);
    ClearDatabase();
    if (m_Frame)
        m_Frame->ShowDataVersion(false);
    return true;
}

CSovrekDoc::OpenResult CSovrekDoc::OpenDocument(const QString& path) {
    std::vector<uint8_t> bytes;
    {
        QFile file(path);
        // The whole file is read with no size bound; a file that cannot be opened leaves the
        // document and tables as they were.
        if (!file.open(QIODevice::ReadOnly)) {
            m_Prompts.Message(QStringLiteral("Cannot open '%1': %2").arg(path, file.errorString()),
                              QStringLiteral("Sovrek"), Prompts::Buttons::Ok,
                              Prompts::Icon::Warning);
            return OpenResult::Refused;
        }
        const QByteArray data = file.readAll();
        bytes.assign(data.begin(), data.end());
    }
    // CheckUdbImage judges the bytes without touching the database, so every refusal below leaves
    // the tables untouched; only Loaded goes on to load.
    const UdbLoadResult check = CheckUdbImage(bytes);
    switch (check.status) {
    // A 0-byte file takes the path and a clear modified flag, but the tables keep whatever they
    // held.
    case UdbLoadStatus::EmptyFile:
        SetPathName(path);
        SetModifiedFlag(false);
        return OpenResult::EmptyFile;
    case UdbLoadStatus::WrongMark:
        OnNewDocument();
        m_Prompts.Message(UDB_FORMAT_WARNING, UDB_FORMAT_CAPTION, Prompts::Buttons::Ok,
                          Prompts::Icon::Warning);
        OnNewDocument();
        return OpenResult::Refused;
    case UdbLoadStatus::Loaded:
        break;
    // Damaged or ReadError: the check's sentence is shown; the path, the flag and the tables stay
    // as they were.
    default:
        m_Prompts.Message(QStringLiteral("Cannot open '%1'.\n\n%2")
                              .arg(path, QString::fromStdString(check.error)),
                          QStringLiteral("Sovrek"), Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return OpenResult::Refused;
    }

    // The old database is cleared first; LoadUdbImage then reads the same bytes the check already
    // found Loaded.
    OnNewDocument();
    LoadUdbImage(bytes);
    SetPathName(path);
    SetModifiedFlag(false);
    if (m_View)
        m_View->ClearListFlags();
    if (m_Frame) {
        m_Frame->ShowDataVersion(true);
        m_Frame->ShowChannelCounts(true);
    }
    // The lists are refilled before the filter combos, which are filled for the tab the view
    // shows.
    if (m_View)
        m_View->ReloadLists();
    if (m_Frame && m_View)
        m_Frame->FillFilterCombos(m_View->CurrentTab());
    return OpenResult::Opened;
}

// No save without satellites and transponders; an edit still open in the view is committed first
// so it reaches the file.
bool CSovrekDoc::SaveDatabase() {
    if (g_SatCount == 0 || g_TpCount == 0)
        return false;
    if (m_View)
        m_View->CommitOpenEditor();
    QString path = PathName();
    // With no path yet, a cancelled dialog returns false and changes nothing.
    if (path.isEmpty()) {
        const auto chosen = m_Prompts.SaveFile(UDB_FILE_FILTER, UDB_DEFAULT_EXT, UDB_INITIAL_NAME);
        if (!chosen)
            return false;
        path = *chosen;
    }
    return StoreTo(path);
}

bool CSovrekDoc::StoreTo(const QString& path) {
    const UdbStoreResult r = StoreUdbFile(path.toStdString());
    // On failure the path and the modified flag stay as they were.
    if (!r.ok) {
        m_Prompts.Message(QStringLiteral("The database was not saved; the file on disk is as it "
                                         "was.\n\n%1")
                              .arg(QString::fromStdString(r.error)),
                          QStringLiteral("Sovrek"), Prompts::Buttons::Ok, Prompts::Icon::Error);
        return false;
    }
    if (m_View)
        m_View->ClearListFlags();
    SetPathName(path);
    SetModifiedFlag(false);
    // The data version is shown again only when the store took it over from the box's upload.
    if (r.adoptedVersion && m_Frame)
        m_Frame->ShowDataVersion(true);
    return true;
}

// Unlike New alone, this clears the lists and tables even when satellites or transponders are
// missing, since ClearDatabase is called unconditionally after OnNewDocument.
void CSovrekDoc::ClearDatabaseForUpload() {
    OnNewDocument();
    if (m_Frame)
        m_Frame->ClearFilterCombos();
    if (m_View)
        m_View->ClearLists();
    ClearDatabase();
    if (m_Frame) {
        m_Frame->ShowChannelCounts(false);
        m_Frame->ShowDataVersion(false);
    }
}
