#pragma once

#include "document/DocumentBase.h"
#include "document/EditHistory.h"

#include <functional>

struct DatabaseImages;

#include <QtGlobal>

// The texts are translated where they are shown (context "SovrekDoc").
constexpr const char* UDB_FILE_FILTER =
    QT_TRANSLATE_NOOP("SovrekDoc", "STB User Database files (*.UDB)|*.UDB| All files (*.*)|*.*||");
constexpr const char* UDB_DEFAULT_EXT = "UDB";
constexpr const char* UDB_INITIAL_NAME = "UserDatabase.UDB";
constexpr const char* UDB_FORMAT_WARNING = QT_TRANSLATE_NOOP(
    "SovrekDoc", "Warning!! \n\nCannot open file because different from File format!!  ");
constexpr const char* UDB_FORMAT_CAPTION = QT_TRANSLATE_NOOP("SovrekDoc", "File Format Error!!");

// The channel database document. It holds no data of its own: it loads the global tables from
// a .UDB file, stores them to one and clears them for a new database. It knows no window: the
// frame's bars and the view follow its signals, each emitted at the moment the step it names
// happens, so a listener sees the tables as they are at that point.
class CSovrekDoc : public CDocumentBase {
    Q_OBJECT
  public:
    explicit CSovrekDoc(Prompts& prompts);

    // The undo history of the edits made since the database was opened, made or uploaded;
    // the document counts as modified while it is away from the state last saved.
    CEditHistory& History() { return m_History; }

    // Edits held outside the document (the lists' own marks) count as modifications; the
    // window says whether there are any.
    void SetPendingEdits(std::function<bool()> anyPending) {
        m_PendingEdits = std::move(anyPending);
    }
    bool IsModified() const override;
    bool OnNewDocument() override;

    enum class OpenResult { Opened, EmptyFile, Refused };
    // Loads a file. A refused file (wrong mark, damaged, unreadable) takes no path; a 0-byte
    // file is not read but the document takes its path.
    OpenResult OpenDocument(const QString& path);

    // The Save command: only with satellites and transponders; asks for a path when there is
    // none. True when saved.
    bool SaveDatabase();
    // Save As: asks for a path (the current one offered), stores there and takes it as the
    // document's path; a cancelled dialog changes nothing. Any database, whatever its tables
    // hold. True when saved.
    bool SaveDatabaseAs();
    // The answer "Yes" to the question to save: it saves whatever the tables hold, so the
    // question is never one whose answer cannot be carried out.
    bool DoFileSave() override;
    // Before an upload: when any of the four tables has records, empties the database (New
    // alone leaves a database without satellites or transponders as it is) and the document
    // becomes a new, untitled one; otherwise nothing changes.
    void ClearDatabaseForUpload();
    // After an upload, also a failed or cancelled one: whatever arrived (`box`) is the database
    // now; unless `complete`, it is only part of the box's database. The second form for
    // tables that already hold what arrived.
    void AdoptUpload(const DatabaseImages& box, bool complete);
    void AdoptUpload(bool complete);
    // The tables hold what an upload left when it did not complete. Cleared by anything that
    // replaces the database (New, Open, the next upload).
    bool IsIncomplete() const { return m_bIncomplete; }

  signals:
    // The document is a new, untitled one (before any clearing of the tables).
    void DocumentReset();
    // Edits held outside the document are saved or dropped: their marks go.
    void EditsSettled();
    // The tables are about to be emptied: whoever shows their rows lets them go.
    void AboutToClearDatabase();
    // The tables hold another database, opened from a file or adopted from an upload.
    void DatabaseReplaced();
    // The records of these tables (DatabaseTableBit) changed: an edit, an undo or a redo (as
    // the history says), a load, an upload or a clear (Replaced).
    void TablesChanged(unsigned tables, TableChange how = TableChange::Replaced);
    // The file's data version is to be shown (true) or hidden.
    void DataVersionChanged(bool shown);
    // The database went to a file; `versionAdopted` when it took a data version there.
    void Saved(bool versionAdopted);
    // The tables came to hold (true) or no longer hold (false) an incomplete upload.
    void IncompleteChanged(bool incomplete);
    // A remark on the file just opened, for the status bar (bytes the load left unread).
    void OpenRemark(const QString& text);

  private:
    // The save dialog, offering the document's path (or the usual name when it has none),
    // then the store.
    bool AskAndStore();
    bool StoreTo(const QString& path);
    void ClearTables();
    void SetIncomplete(bool incomplete);

    std::function<bool()> m_PendingEdits;
    CEditHistory m_History;
    bool m_bIncomplete = false;
};
