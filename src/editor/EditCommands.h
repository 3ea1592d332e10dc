#pragma once

#include "db/FieldRules.h"
#include "db/RecordOps.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class CEditHistory;
class CSovrekView;
class Prompts;
class QAction;
class QPoint;

// The record commands of the Edit menu and the rows' context menu: delete, move, duplicate,
// add, apply the shown order. Each acts on the rows selected in the list shown, asks what has
// to be asked, runs the core operation as one undo step and brings the lists up to date with
// the moved records selected again.
class CEditCommands : public QObject {
    Q_OBJECT
  public:
    CEditCommands(CSovrekView& view, CEditHistory& history, Prompts& prompts,
                  QObject* parent = nullptr);

    // The commands as actions with their keys, for the Edit menu and the rows' context menu.
    // The keys work anywhere in the window; Undo and Redo (and the clipboard keys) leave an
    // editor open over a cell its own.
    enum Command {
        Undo,
        Redo,
        Cut,
        Copy,
        Paste,
        Delete,
        Duplicate,
        MoveUp,
        MoveDown,
        MoveTo,
        Add,
        ApplyOrder,
        SelectAll,
        SortByName,
        SortByFrequency,
        SortByServiceId,
        CommandCount
    };
    QAction* Action(Command command) const { return m_Actions[command]; }
    // Fills the Edit menu.
    void FillMenu(QMenu* menu);

    void DeleteSelected();
    // One step up (-1) or down (+1).
    void MoveSelected(int step);
    // Asks for the position the first selected record is to take.
    void MoveSelectedTo();
    void DuplicateSelected();
    // A satellite (on the satellite tab) or a transponder (on the transponder tab; asks for
    // its satellite).
    void AddRecord();
    // Writes the order the list shows (a sort by a column) into the table.
    void ApplyShownOrder();
    // Puts the channel table shown in an order (one step).
    void SortChannels(ChannelOrderKey key);
    // The selected rows as text (a header line, then one line a row, cells separated by tabs)
    // to the clipboard; channels are also kept to be pasted.
    void CopySelected();
    // Channels copied earlier go in after the current row (at the end when there is none).
    void PasteChannels();
    void CutSelected();
    // Drag and drop of rows within a list.
    void MoveDroppedRows(int list, const std::vector<int>& records, int target);
    // The context menu of the current list's rows at a point of its viewport: the commands
    // that apply, and "Set <column>..." for the column under the pointer.
    void ShowContextMenu(const QPoint& point);

    // The text an editor ended with, stored in a field of a record / of several records of
    // `list` as one undo step (the lists' stores).
    EditResult StoreCell(int list, int record, int column, const std::string& text);
    RecordOpResult StoreField(int list, const std::vector<int>& records, int column,
                              const std::string& text);

    // Runs an operation on `list` as one undo step named `text`; a refusal is shown and
    // changes nothing. True when the operation went through.
    bool Run(int list, const QString& text, const std::function<RecordOpResult()>& operation);

  signals:
    // A short note for the status bar.
    void StatusMessage(const QString& text);

  private:
    // The header of a column of a list.
    QString ColumnName(int list, int column) const;
    void CreateActions();
    void UpdateActions();
    // An editor is open over a cell: the keys belong to it.
    bool EditorOpen() const;

    QAction* m_Actions[CommandCount] = {};
    // The Edit menu's "Sort Channels" submenu: enabled where its commands are.
    QPointer<QMenu> m_SortMenu;
    // Channels copied, and the list they came from.
    std::vector<ChRecord> m_Copied;
    CSovrekView& m_View;
    CEditHistory& m_History;
    Prompts& m_Prompts;
};

// "TV channel", "transponder", ... and their plurals; `count` decides which.
QString RecordNoun(int list, int count);
// "TV channel 12" / "3 TV channels" for records of a list (shown numbers: index + 1).
QString RecordsPhrase(int list, const std::vector<int>& records);
