#pragma once

#include "db/DatabaseMerge.h"
#include "db/DatabaseTables.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class CCompareDock;
class CSovrekDoc;
class CSovrekView;
class Prompts;
class QMainWindow;

// "Compare With..." in the User Database menu: another .UDB file read (never opened for
// editing) and compared with the open database; the compare dock shows the differences of
// the current tab and follows the tabs; a double click on a row shows A's record in the list.
// The comparison is made again after every change of the open database. Records taken from
// the other file come in as one undo step, after a confirmation naming the satellites and
// transponders that come along with them.
class CCompareCommands : public QObject {
    Q_OBJECT
  public:
    // A child of the main window, the dock docked in it.
    CCompareCommands(Prompts& prompts, CSovrekDoc& doc, CSovrekView& view, QMainWindow& window);

    // "Compare With Box": the box's database, read by `reader`, is the other one.
    using BoxReader = std::function<bool(DatabaseTables& tables)>;
    void SetBoxReader(BoxReader reader) { m_ReadBox = std::move(reader); }
    CCompareDock* Dock() const { return m_Dock; }

  public slots:
    void OnCompareWith();
    void OnCompareWithBox();

  private:
    void Compare();
    // Shows the comparison with `other`, named `name`, in the dock.
    void CompareWith(DatabaseTables other, const QString& name);
    void OnTakeSelected(int list, const std::vector<int>& records);
    void OnTakeAllOnlyB(int list);
    // Runs `take` once as a trial (for what comes along and what stops it), asks, then once
    // more as an undo step named `text`.
    void Take(const QString& text, const std::function<MergeResult(bool trial)>& take);

    Prompts& m_Prompts;
    CSovrekDoc& m_Doc;
    CSovrekView& m_View;
    CCompareDock* m_Dock;
    DatabaseTables m_Other;
    QString m_OtherName;
    bool m_Compared = false;
    // The open database changed while the dock was hidden.
    bool m_bOutOfDate = false;
    BoxReader m_ReadBox;
};
