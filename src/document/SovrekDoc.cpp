/*
 * Keeps the global tables as the channel database document without any window: loading goes
 * ReadUdbFile, CheckUdbImage, then LoadUdbImage only on Loaded; saving goes through StoreUdbFile,
 * and uploads are adopted through the AdoptUpload forms. Each edit is recorded in m_History, whose
 * clean state, with the base flag and the pending-edits callback, decides IsModified. The view and
 * frame follow the signals, emitted in the order the steps happen.
 */
#include "document/SovrekDoc.h"

#include "db/Database.h"
#include "db/DatabaseImage.h"
#include "db/UdbFile.h"
#include "link/UdbTransfer.h"
#include "uibase/LocalPath.h"
#include "uibase/Prompts.h"
#include "uibase/Translations.h"

#include <QCoreApplication>

CSovrekDoc::CSovrekDoc(Prompts& prompts) : CDocumentBase(prompts) {
    // The base only announces its own flag, so history clean changes are turned into
    // ModifiedChanged with the combined IsModified.
    connect(&m_History, &CEditHistory::CleanChanged, this, [this](bool clean) {
        // Back at the saved state, the lists' own marks of edits are void too.
        if (clean)
            emit EditsSettled();
        emit ModifiedChanged(IsModified());
    });
    connect(&m_History, &CEditHistory::TablesChanged, this, &CSovrekDoc::TablesChanged);
}

bool CSovrekDoc::IsModified() const {
    // Three sources: the base flag, an undo stack away from its clean state, and the pending-edits
    // callback when one is set.
    return CDocumentBase::IsModified() || !m_History.IsClean() ||
           (m_PendingEdits && m_PendingEdits());
}

bool CSovrekDoc::OnNewDocument() {
    if (!CDocumentBase::OnNewDocument())
        return false;
    // List marks, filter selections and the undo steps belong to the database that is going
    // away.
    m_History.Clear();
    emit EditsSettled();
    emit DocumentReset();
    SetIncomplete(false);
    // A database missing satellites or transponders is left in the tables, as in the base New.
    if (g_SatCount == 0 || g_TpCount == 0)
        return true;
    ClearTables();
    return true;
}

void CSovrekDoc::ClearTables() {
    // Announced while the rows are still there: a list that lets them go may still read them.
    emit AboutToClearDatabase();
    ClearDatabase();
    emit DataVersionChanged(false);
    emit TablesChanged(ALL_TABLES, TableChange::Replaced);
}

CSovrekDoc::OpenResult CSovrekDoc::OpenDocument(const QString& path) {
    // The same bounded core read as the command line tool's, under the same bytes of the name.
    const CResult<std::vector<uint8_t>> read = ReadUdbFile(EncodeLocalPath(path).toStdString());
    if (!read) {
        m_Prompts.Message(Translate(read.Error(), DecodeLocalText), QStringLiteral("Sovrek"),
                          Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return OpenResult::Refused;
    }
    const std::vector<uint8_t>& bytes = *read;
    const UdbLoadResult check = CheckUdbImage(bytes);
    switch (check.status) {
    case UdbLoadStatus::EmptyFile:
        SetPathName(path);
        SetModifiedFlag(false);
        return OpenResult::EmptyFile;
    case UdbLoadStatus::WrongMark:
        OnNewDocument();
        m_Prompts.Message(QCoreApplication::translate("SovrekDoc", UDB_FORMAT_WARNING),
                          QCoreApplication::translate("SovrekDoc", UDB_FORMAT_CAPTION),
                          Prompts::Buttons::Ok, Prompts::Icon::Warning);
        OnNewDocument();
        return OpenResult::Refused;
    case UdbLoadStatus::Loaded:
        break;
    default:
        m_Prompts.Message(QCoreApplication::translate("SovrekDoc", "Cannot open '%1'.\n\n%2")
                              .arg(path, Translate(check.error)),
                          QStringLiteral("Sovrek"), Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return OpenResult::Refused;
    }

    // The same bytes were already found Loaded, so the load's result is not checked again.
    OnNewDocument();
    LoadUdbImage(bytes);
    SetPathName(path);
    SetModifiedFlag(false);
    emit EditsSettled();
    emit DataVersionChanged(true);
    emit DatabaseReplaced();
    // Singular and plural texts; 3 unread bytes gives "3 bytes after the system configuration
    // block were not read...".
    if (check.unreadBytes == 1)
        emit OpenRemark(QCoreApplication::translate(
            "SovrekDoc", "1 byte after the system configuration block was not read; a save "
                         "writes the database without it."));
    else if (check.unreadBytes > 1)
        emit OpenRemark(QCoreApplication::translate(
                            "SovrekDoc", "%1 bytes after the system configuration block were not "
                                         "read; a save writes the database without them.")
                            .arg(static_cast<qulonglong>(check.unreadBytes)));
    // Sent last, once the path, version and remark are in place.
    emit TablesChanged(ALL_TABLES, TableChange::Replaced);
    return OpenResult::Opened;
}

bool CSovrekDoc::SaveDatabase() {
    // Unlike DoFileSave, the Save command refuses a database without satellites or transponders.
    if (g_SatCount == 0 || g_TpCount == 0)
        return false;
    return DoFileSave();
}

bool CSovrekDoc::DoFileSave() {
    CommitEdits();
    return PathName().isEmpty() ? AskAndStore() : StoreTo(PathName());
}

bool CSovrekDoc::SaveDatabaseAs() {
    CommitEdits();
    return AskAndStore();
}

bool CSovrekDoc::AskAndStore() {
    // The current path is offered when there is one, otherwise the usual initial name.
    const QString offered =
        PathName().isEmpty() ? QString::fromLatin1(UDB_INITIAL_NAME) : PathName();
    const auto chosen = m_Prompts.SaveFile(
        QCoreApplication::translate("SovrekDoc", UDB_FILE_FILTER), UDB_DEFAULT_EXT, offered);
    if (!chosen)
        return false;
    return StoreTo(*chosen);
}

bool CSovrekDoc::StoreTo(const QString& path) {
    const CResult<UdbStored> r = StoreUdbFile(EncodeLocalPath(path).toStdString());
    // A failed store keeps the path, the history's clean mark and the modified flag.
    if (!r) {
        m_Prompts.Message(QCoreApplication::translate(
                              "SovrekDoc", "The database was not saved; the file on disk is as it "
                                           "was.\n\n%1")
                              .arg(Translate(r.Error())),
                          QStringLiteral("Sovrek"), Prompts::Buttons::Ok, Prompts::Icon::Error);
        return false;
    }
    emit EditsSettled();
    SetPathName(path);
    // The history is marked clean at the saved state, so undoing past it makes the document
    // modified again.
    m_History.SetClean();
    SetModifiedFlag(false);
    if (r->adoptedVersion)
        emit DataVersionChanged(true);
    emit Saved(r->adoptedVersion);
    return true;
}

void CSovrekDoc::ClearDatabaseForUpload() {
    const bool anyRecords =
        g_SatCount || g_TpCount || g_ChCount[ID_CH_TV_SERVICE] || g_ChCount[ID_CH_RADIO_SERVICE];
    if (!anyRecords)
        return;
    OnNewDocument();
    // New leaves a database without satellites or transponders; an upload does not.
    ClearTables();
}

void CSovrekDoc::AdoptUpload(const DatabaseImages& box, bool complete) {
    // The arrived images are stored into the tables before the shared adopt step.
    StoreUploadedImages(box);
    AdoptUpload(complete);
}

void CSovrekDoc::AdoptUpload(bool complete) {
    AdoptUploadedDatabase();
    // Undo steps are dropped so none leads back into the database that was replaced.
    m_History.Clear();
    emit DatabaseReplaced();
    emit TablesChanged(ALL_TABLES, TableChange::Replaced);
    // Set last, after the lists were told of the new tables.
    SetIncomplete(!complete);
}

void CSovrekDoc::SetIncomplete(bool incomplete) {
    // IncompleteChanged is sent only on a real change.
    if (m_bIncomplete == incomplete)
        return;
    m_bIncomplete = incomplete;
    emit IncompleteChanged(incomplete);
}
