#pragma once

#include <QString>

class Prompts;

// The single document as desktop users know it: a path (empty for a new one), a title shown in
// the window caption, a modified flag, and the question to save changes before they would be
// lost.
class CDocumentBase {
  public:
    explicit CDocumentBase(Prompts& prompts) : m_Prompts(prompts) {}
    virtual ~CDocumentBase() = default;

    const QString& PathName() const { return m_PathName; }
    void SetPathName(const QString& path) { m_PathName = path; }
    // "Untitled" or the file's name.
    QString Title() const;

    virtual bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    // Empties the path and the modified flag.
    virtual bool OnNewDocument();
    // Asks "Save changes to <title>?" when modified: Yes saves (false if that fails),
    // No goes on, Cancel stops. True when the caller may go on.
    bool SaveModified();
    // Saves to the path, asking for one when there is none; true when saved.
    virtual bool DoFileSave() = 0;

  protected:
    Prompts& m_Prompts;

  private:
    QString m_PathName;
    bool m_bModified = false;
};
