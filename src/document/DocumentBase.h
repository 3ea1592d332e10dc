#pragma once

#include <QObject>
#include <QString>

class Prompts;

// The single document as desktop users know it: a path (empty for a new one), a title shown in
// the window caption, a modified flag, and the question to save changes before they would be
// lost. It holds no window: whoever shows it listens to its signals.
class CDocumentBase : public QObject {
    Q_OBJECT
  public:
    explicit CDocumentBase(Prompts& prompts) : m_Prompts(prompts) {}

    const QString& PathName() const { return m_PathName; }
    void SetPathName(const QString& path) { m_PathName = path; }
    // "Untitled" or the file's name.
    QString Title() const;

    virtual bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true);

    // Empties the path and the modified flag.
    virtual bool OnNewDocument();
    // Asks "Save changes to <title>?" when modified: Yes saves (false if that fails),
    // No goes on, Cancel stops. True when the caller may go on. An edit still open in an
    // editor is committed first, so that it counts.
    bool SaveModified();
    // Saves to the path, asking for one when there is none; true when saved.
    virtual bool DoFileSave() = 0;
    // Asks whoever holds an edit not yet stored (an editor open over a cell) to store it now.
    void CommitEdits() { emit CommitRequested(); }

  signals:
    // The data is about to be saved, sent elsewhere or judged for the question to save.
    void CommitRequested();
    // The document's own modified flag changed.
    void ModifiedChanged(bool modified);

  protected:
    Prompts& m_Prompts;

  private:
    QString m_PathName;
    bool m_bModified = false;
};
