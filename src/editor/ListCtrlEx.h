#pragma once

#include "db/FieldRules.h"
#include "db/RecordOps.h"
#include "editor/ListTextModel.h"

#include <QStringList>
#include <QTableView>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

// One of the view's four lists: full-row highlight with red text on the selected rows (framed
// across the whole width), light yellow on every other column, a frame on the current cell
// while the list has the focus, a cell hit test, and the list's modified flag and list
// number. One click on a cell selects its row alone and opens the cell's editor; Shift and
// Ctrl clicks pick rows. F2 or Return opens the editor of the current cell, for all selected
// rows when several are; Tab / Shift+Tab in an editor store it and go on to the next /
// previous editable cell. A click on a column header sorts the rows shown (the table keeps its
// order): the first ascending, the second descending, the third back to table order.
class CListCtrlEx : public QTableView {
    Q_OBJECT
  public:
    explicit CListCtrlEx(QWidget* parent = nullptr);

    // The list (LIST_SAT..LIST_RADIO) this control shows.
    void SetTabNum(int list);
    int TabNum() const { return m_nTabNum; }
    // Column widths are given for the 8-point system font they were chosen with; they grow
    // with a larger font so the texts they were made for still fit.
    void SetColumns(const QStringList& headers, const QList<int>& widths);
    int ScaledWidth(int width) const;
    ListTextModel* TextModel() const { return m_Model; }
    int RecordOfRow(int row) const { return m_Model->RecordOfRow(row); }
    int RowOfRecord(int record) const { return m_Model->RowOfRecord(record); }
    // The records in the order the rows show them.
    const std::vector<int>& ShownRecords() const { return m_Model->Records(); }

    // Sorts the rows shown by a column (the header shows the marker); kept across fills.
    void SortByColumn(int column, Qt::SortOrder order);
    // Back to the table's order, no marker.
    void ClearSort();
    // The sorted column, -1 for table order.
    int SortColumn() const { return m_Model->SortColumn(); }
    Qt::SortOrder SortOrder() const { return m_Model->SortOrder(); }

    // The row under a point of the viewport, or -1; `column` receives the column. A point on
    // the boundary between two columns belongs to the left one; right of the last column
    // there is no cell.
    int CellHitTest(const QPoint& point, int* column = nullptr) const;
    // Whether the text of a cell is cut at the column's width (it then shows a tooltip).
    bool IsCellCut(int row, int column) const;

    // Opens an edit box / a drop-down list over a cell; nullptr when the column is missing or
    // narrower than 5 / 10 pixels.
    class CInPlaceEdit* EditCell(int row, int column);
    class CInPlaceList* ShowCellChoices(int row, int column, const QStringList& choices,
                                        int selected);
    // Opens the editor the field rules give the cell, if any; whether one opened.
    bool OpenCellEditor(int row, int column);
    // Opens the editor of a column for all the selected rows: what it ends with is set on each
    // of them, as one step. The editor covers the cell of `row` when that row is selected, else
    // the first selected row. With fewer than two rows selected it is OpenCellEditor.
    bool OpenBulkEditor(int row, int column);
    // A note for the status bar on why a cell opens no editor.
    QString NoEditorNote(int row, int column) const;

    // Where the end-of-edit rule's warnings go (a message box in the application).
    std::function<void(const QString&)> m_Warn;

    // Where the text an editor ends with is stored: in a field of one record (by its index),
    // or in a field of several records at once. The edit commands record each as an undo
    // step; without stores the texts go straight to the tables.
    using CellStore = std::function<EditResult(int record, int column, const std::string& text)>;
    using FieldStore = std::function<RecordOpResult(const std::vector<int>& records, int column,
                                                    const std::string& text)>;
    void SetStores(CellStore cell, FieldStore field) {
        m_StoreCell = std::move(cell);
        m_StoreField = std::move(field);
    }
    // The records of the selected rows, in table order.
    std::vector<int> SelectedRecords() const;
    // Selects the rows of these records (those shown), the first one current and in sight;
    // when none of them is shown, no row stays selected.
    void SelectRecords(const std::vector<int>& records);
    // Rows can be dragged by their first column to another place in the list (only while the
    // rows show the table's order); a line between the rows shows where they go.
    void SetRowsMovable(bool movable) { m_bRowsMovable = movable; }
    // Rows of this list dragged here and dropped at a point of the viewport: asks for their
    // move (MoveDropped). False for anything else.
    bool DropRows(const class QMimeData* mime, const QPoint& point);
    // While rows are dragged over the list: where the line showing their place is drawn (a
    // y of the viewport, between two rows).
    std::optional<int> DropLine() const { return m_DropLine; }

    bool m_bModified = false;

  signals:
    // Edits set a field on several selected rows at once: `rows` rows, `changed` of them
    // changed.
    void FieldSetOnRows(const QString& column, int rows, int changed);
    // A short note for the status bar.
    void StatusMessage(const QString& text);
    // A text went past the 11 bytes a name holds: the edit box refused the typing and keeps
    // `text` (`stored` false), or the store cut it to `text` (`stored` true).
    void TextLimited(const QString& text, bool stored);
    // Rows were dropped at another place: the records (table order) are to move so that the
    // first of them lands at `target` (a position of the table without them).
    void MoveDropped(const std::vector<int>& records, int target);
    // The rows are shown in another order (SortByColumn, ClearSort).
    void SortChanged();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // A second click soon after the first is just that: it must not end the editor the first
    // opened.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The focus lines run along the whole current row: the rows it leaves and enters are
    // drawn again whole, not only the cells that were current.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // Keys that move the current cell along its row (Tab, Left, Right) keep the rows selected:
    // they pick the column an edit of all of them goes to.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    // The frame around the selected rows follows the whole selection.
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;

  private:
    void OnHeaderClicked(int column);
    // Draws a row again, all its columns.
    void UpdateRow(int row);
    // The cell rectangle an editor covers, scrolled into view; empty when none fits.
    QRect EditorRect(int row, int column, int minimumWidth);
    // Editors over a cell whose value goes to `targets` (the cell's record first) when there
    // are several, else to the cell's record.
    bool OpenEditorFor(int row, int column, const std::vector<int>& targets);
    class CInPlaceEdit* OpenEdit(int row, int column, const QString& text,
                                 const std::vector<int>& targets = {});
    class CInPlaceList* OpenChoices(int row, int column, const QStringList& choices, int selected,
                                    const std::vector<int>& targets);
    // An editor ends on the records it was opened for, wherever their rows are by then.
    void OnEditEnded(int record, int column, std::optional<QString> text,
                     const std::vector<int>& targets);
    // The selected rows: the pale band right of the last column and the frame around each
    // run of them; the current cell's frame.
    void PaintSelection(QPainter& painter);
    // Several rows selected, `record` among them: the records a field edit goes to, `record`
    // first; empty otherwise.
    std::vector<int> BulkTargets(int record) const;
    // The table position a drop at a point puts the dragged records at.
    int DropTarget(const QPoint& point, const std::vector<int>& dragged) const;
    // Tab / Shift+Tab in an editor that ended: the next / previous cell with an editor. After
    // an edit of several rows the next editor is one for them too, within the row.
    void MoveToEditableCell(int row, int column, int step, bool bulk = false);

    // A number refused by the warning: the edit box opens again over the cell with the typed
    // text, so it can be corrected.
    struct Reopen {
        int record;
        int column;
        QString text;
    };
    std::optional<Reopen> m_Reopen;

    ListTextModel* m_Model;
    int m_nTabNum = 0;
    CellStore m_StoreCell;
    FieldStore m_StoreField;
    bool m_bRowsMovable = false;
    // A press that keeps a selection of several rows: a right click (the menu acts on them)
    // or a press on the first column that may start dragging them. The release must not undo
    // that.
    bool m_bKeepSelection = false;
    // The cell of such a press on the first column: at its release, when no drag started, the
    // click selects that row alone as any other.
    std::optional<QPersistentModelIndex> m_PendingClick;
    // Where a press on the first column started, to tell a drag from a click.
    std::optional<QPoint> m_DragStart;
    std::optional<int> m_DropLine;
    void SetDropLine(std::optional<int> y);
};
