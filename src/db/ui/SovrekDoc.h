#pragma once

#include "app/DocumentBase.h"

class CMainFrame;
class CSovrekView;

constexpr const char* UDB_FILE_FILTER =
    "STB User Database files (*.UDB)|*.UDB| All files (*.*)|*.*||";
constexpr const char* UDB_DEFAULT_EXT = "UDB";
constexpr const char* UDB_INITIAL_NAME = "UserDatabase.UDB";
constexpr const char* UDB_FORMAT_WARNING =
    "Warning!! \n\nCannot open file because different from File format!!  ";
constexpr const char* UDB_FORMAT_CAPTION = "File Format Error!!";

// The channel database document. It holds no data of its own: it loads the global tables from
// a .UDB file, stores them to one and clears them for a new database, and keeps the frame's
// bars and the view in step.
class CSovrekDoc : public CDocumentBase {
  public:
    explicit CSovrekDoc(Prompts& prompts) : CDocumentBase(prompts) {}
    void Attach(CMainFrame* frame, CSovrekView* view) {
        m_Frame = frame;
        m_View = view;
    }

    // An edit in any list counts, saved or not yet marked on the document.
    bool IsModified() const override;
    bool OnNewDocument() override;

    enum class OpenResult { Opened, EmptyFile, Refused };
    // Loads a file. A refused file (wrong mark, damaged, unreadable) takes no path; a 0-byte
    // file is not read but the document takes its path.
    OpenResult OpenDocument(const QString& path);

    // The Save command: only with satellites and transponders; asks for a path when there is
    // none. True when saved.
    bool SaveDatabase();
    bool DoFileSave() override { return SaveDatabase(); }
    // Before an upload: empties the database whenever any of the four tables has records (New
    // alone leaves a database without satellites or transponders as it is) and the document
    // becomes a new, untitled one.
    void ClearDatabaseForUpload();

  private:
    bool StoreTo(const QString& path);

    CMainFrame* m_Frame = nullptr;
    CSovrekView* m_View = nullptr;
};
