#include "editor/ListCtrlEx.h"

#include "db/FieldRules.h"
#include "db/RecordOps.h"
#include "editor/InPlaceEdit.h"
#include "editor/InPlaceList.h"
#include "editor/SovrekView.h"
#include "uibase/Cp949Text.h"

#include "editor/CellColours.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDataStream>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// What a drag of rows carries: the records, inside this program only.
const QString kRowsMime = QStringLiteral("application/x-sovrek-rows");

// Room left of and right of a cell's text: one blank on each side.
QRect TextRect(const QRect& cell, const QFontMetrics& metrics) {
    const int pad = metrics.horizontalAdvance(QLatin1Char(' '));
    return cell.adjusted(pad, 0, -pad, 0);
}

bool IsCut(const QString& text, const QRect& cell, const QFontMetrics& metrics) {
    return metrics.horizontalAdvance(text) > TextRect(cell, metrics).width();
}

// Draws a cell the way the lists always looked: striped columns, red text on a pale row when
// selected, whether or not the list has the focus; a cut text shows whole in a tooltip.
class RowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const CellColours colours = CellColours::For(option.palette, index.column(), selected);
        painter->save();
        painter->fillRect(option.rect, colours.background);
        painter->setPen(colours.text);
        const QRect textRect = TextRect(option.rect, option.fontMetrics);
        const QString text = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight,
                                                           textRect.width());
        painter->drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text);
        // The focus rectangle around the focused row, only while the list has the focus.
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        if (view && view->hasFocus() && view->currentIndex().row() == index.row()) {
            painter->setPen(QPen(colours.text, 1, Qt::DotLine));
            const QRect r = option.rect.adjusted(0, 0, -1, -1);
            painter->drawLine(r.topLeft(), r.topRight());
            painter->drawLine(r.bottomLeft(), r.bottomRight());
        }
        painter->restore();
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        // The model's tooltip where it gives one (the favourite groups behind "Fav").
        QString text = index.data(Qt::ToolTipRole).toString();
        if (text.isEmpty()) {
            text = index.data().toString();
            if (!IsCut(text, option.rect, option.fontMetrics)) {
                QToolTip::hideText();
                return true;
            }
        }
        QToolTip::showText(event->globalPos(), text, view, option.rect);
        return true;
    }
};

// Marks an edit of several rows as confirmed: Return or Tab typed in its editor, or an entry
// chosen in its list, even the one it showed.
class Confirmation : public QObject {
  public:
    explicit Confirmation(QWidget* editor) : QObject(editor) { editor->installEventFilter(this); }
    bool confirmed = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
                key == Qt::Key_Backtab)
                confirmed = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// An edit of several rows that merely lost the focus (a click elsewhere, the window closing)
// showing what it opened with (`shown`) sets nothing: the value of one row must not go to all
// of them unasked.
bool Untouched(const Confirmation* confirmation, const QString& shown,
               const std::optional<QString>& text) {
    return confirmation && !confirmation->confirmed && text && *text == shown;
}

} // namespace

CListCtrlEx::CListCtrlEx(QWidget* parent) : QTableView(parent), m_Model(new ListTextModel(this)) {
    setModel(m_Model);
    connect(m_Model, &QAbstractItemModel::modelReset, this, [this] { m_Reopen.reset(); });
    setItemDelegate(new RowDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Shift and Ctrl clicks (and Ctrl+A) select several rows: an edit of a cell then sets that
    // field on all of them, and the record commands act on all of them.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Drops arrive at the viewport under the pointer.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The horizontal scroll bar counts columns (per-item mode); nothing here gives it pixels.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setShowGrid(true);
    setSortingEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setMinimumSectionSize(0);
    // The list sorts its rows itself on a header click (three states, see OnHeaderClicked);
    // the view's own sorting stays off.
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CListCtrlEx::OnHeaderClicked);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setStretchLastSection(false);
}

void CListCtrlEx::SetTabNum(int list) {
    m_nTabNum = list;
    m_Model->SetList(list);
}

int CListCtrlEx::ScaledWidth(int width) const {
    // The widths were chosen for an 8-point system font whose letters average 6 pixels.
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double average =
        fontMetrics().horizontalAdvance(alphabet) / static_cast<double>(alphabet.size());
    const double scale = std::max(1.0, average / 6.0);
    return static_cast<int>(std::lround(width * scale));
}

void CListCtrlEx::SetColumns(const QStringList& headers, const QList<int>& widths) {
    m_Model->SetColumns(headers);
    for (int i = 0; i < widths.size(); ++i)
        setColumnWidth(i, ScaledWidth(widths[i]));
}

void CListCtrlEx::OnHeaderClicked(int column) {
    if (column == SortColumn() && SortOrder() == Qt::DescendingOrder) {
        ClearSort();
        return;
    }
    const bool again = column == SortColumn() && SortOrder() == Qt::AscendingOrder;
    SortByColumn(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void CListCtrlEx::SortByColumn(int column, Qt::SortOrder order) {
    // An editor still open stores into its record first; its cell is about to move.
    if (viewport()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        setFocus();
    m_Model->SortBy(column, order);
    horizontalHeader()->setSortIndicator(m_Model->SortColumn(), order);
    if (currentIndex().isValid())
        scrollTo(currentIndex());
    emit SortChanged();
}

void CListCtrlEx::ClearSort() {
    SortByColumn(-1, Qt::AscendingOrder);
}

int CListCtrlEx::CellHitTest(const QPoint& point, int* column) const {
    if (column)
        *column = 0;
    const int row = rowAt(point.y());
    if (row < 0)
        return -1;
    int left = -horizontalOffset();
    for (int c = 0; c < m_Model->columnCount(); ++c) {
        const int width = columnWidth(c);
        // Both ends belong to the column: a boundary goes to the left one.
        if (point.x() >= left && point.x() <= left + width) {
            if (column)
                *column = c;
            return row;
        }
        left += width;
    }
    return -1;
}

bool CListCtrlEx::IsCellCut(int row, int column) const {
    return IsCut(m_Model->index(row, column).data().toString(),
                 QRect(0, 0, columnWidth(column), rowHeight(row)), fontMetrics());
}

QRect CListCtrlEx::EditorRect(int row, int column, int minimumWidth) {
    if (row < 0 || row >= m_Model->rowCount() || column < 0 || column >= m_Model->columnCount())
        return QRect();
    if (columnWidth(column) < minimumWidth)
        return QRect();
    // Bring the row into sight without moving sideways: a cell that can be seen stays where
    // the user clicked it.
    QScrollBar* sideways = horizontalScrollBar();
    const int across = sideways->value();
    scrollTo(m_Model->index(row, column));
    sideways->setValue(across);
    int left = columnViewportPosition(column);
    const int clientRight = viewport()->width();
    if (left < 0 || left > clientRight) {
        // Cut off on the left or out of sight on the right: scroll just so far that the
        // column starts at the list's left edge (the scroll bar counts columns).
        sideways->setValue(horizontalHeader()->visualIndex(column));
        left = columnViewportPosition(column);
    }
    const int right = std::min(left + columnWidth(column), clientRight);
    return QRect(left, rowViewportPosition(row), right - left, rowHeight(row));
}

CInPlaceEdit* CListCtrlEx::EditCell(int row, int column) {
    return OpenEdit(row, column, m_Model->Text(row, column));
}

CInPlaceEdit* CListCtrlEx::OpenEdit(int row, int column, const QString& text,
                                    const std::vector<int>& targets) {
    const QRect r = EditorRect(row, column, 5);
    if (r.isEmpty())
        return nullptr;
    auto* edit = new CInPlaceEdit(row, column, text, column, m_nTabNum, viewport());
    edit->setGeometry(r);
    // The records the edit goes to are settled now: a selection made while the editor is open
    // does not widen it.
    const auto* confirmation = targets.empty() ? nullptr : new Confirmation(edit);
    connect(edit, &CInPlaceEdit::EditEnded, this,
            [this, record = m_Model->RecordOfRow(row), targets, text,
             confirmation](int, int column, std::optional<QString> typed) {
                OnEditEnded(record, column,
                            Untouched(confirmation, text, typed) ? std::nullopt : std::move(typed),
                            targets);
            });
    connect(edit, &CInPlaceEdit::MoveRequested, this,
            [this, bulk = !targets.empty()](int row, int column, int step) {
                MoveToEditableCell(row, column, step, bulk);
            });
    connect(edit, &CInPlaceEdit::TextLimited, this,
            [this](const QString& kept) { emit TextLimited(kept, false); });
    edit->show();
    edit->setFocus();
    return edit;
}

CInPlaceList* CListCtrlEx::ShowCellChoices(int row, int column, const QStringList& choices,
                                           int selected) {
    return OpenChoices(row, column, choices, selected, {});
}

CInPlaceList* CListCtrlEx::OpenChoices(int row, int column, const QStringList& choices,
                                       int selected, const std::vector<int>& targets) {
    const QRect r = EditorRect(row, column, 10);
    if (r.isEmpty())
        return nullptr;
    auto* list = new CInPlaceList(row, column, choices, selected, viewport());
    list->setGeometry(r);
    auto* confirmation = targets.empty() ? nullptr : new Confirmation(list);
    if (confirmation)
        connect(list, &QComboBox::activated, confirmation,
                [confirmation] { confirmation->confirmed = true; });
    connect(list, &CInPlaceList::EditEnded, this,
            [this, record = m_Model->RecordOfRow(row), targets, shown = list->currentText(),
             confirmation](int, int column, std::optional<QString> text) {
                OnEditEnded(record, column,
                            Untouched(confirmation, shown, text) ? std::nullopt : std::move(text),
                            targets);
            });
    connect(list, &CInPlaceList::MoveRequested, this,
            [this, bulk = !targets.empty()](int row, int column, int step) {
                MoveToEditableCell(row, column, step, bulk);
            });
    list->show();
    list->setFocus();
    return list;
}

bool CListCtrlEx::OpenCellEditor(int row, int column) {
    return OpenEditorFor(row, column, {});
}

bool CListCtrlEx::OpenBulkEditor(int row, int column) {
    const std::vector<int> selected = SelectedRecords();
    if (selected.size() < 2)
        return OpenCellEditor(row, column);
    if (!selectionModel()->isRowSelected(row, QModelIndex())) {
        // The first selected row the list shows.
        row = m_Model->rowCount();
        for (const QModelIndex& index : selectionModel()->selectedRows())
            row = std::min(row, index.row());
    }
    const std::vector<int> targets = BulkTargets(m_Model->RecordOfRow(row));
    if (targets.empty())
        return false;
    return OpenEditorFor(row, column, targets);
}

bool CListCtrlEx::OpenEditorFor(int row, int column, const std::vector<int>& targets) {
    const int record = m_Model->RecordOfRow(row);
    if (record < 0)
        return false;
    const CellEditor editor = ClickRule(m_nTabNum, record, column);
    if (editor.kind == CellEditor::Kind::Edit)
        return OpenEdit(row, column, m_Model->Text(row, column), targets) != nullptr;
    if (editor.kind == CellEditor::Kind::Choices) {
        QStringList choices;
        for (const std::string& e : editor.entries)
            choices << FromCp949(e);
        return OpenChoices(row, column, choices, editor.preselect, targets) != nullptr;
    }
    return false;
}

QString CListCtrlEx::NoEditorNote(int row, int column) const {
    const int record = m_Model->RecordOfRow(row);
    const NoEditorReason why = WhyNoEditor(m_nTabNum, record, column);
    const auto header = [this](int c) {
        return m_Model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    using K = NoEditorReason::Kind;
    switch (why.kind) {
    case K::NoCell:
        return QString();
    case K::HasEditor:
        // The rules give the cell an editor; only its column is too narrow to hold one.
        return QCoreApplication::translate("ListCtrlEx", "Widen the %1 column to edit it.")
            .arg(header(column));
    case K::RecordNumber:
        return QCoreApplication::translate(
                   "ListCtrlEx", "%1 is the record's number in its table: it changes when records "
                                 "move, not by typing.")
            .arg(header(column));
    case K::OtherRecord:
        if (m_nTabNum == LIST_TP)
            return QCoreApplication::translate("ListCtrlEx",
                                               "%1 is the name of the transponder's satellite: "
                                               "rename the satellite in the satellite list.")
                .arg(header(column));
        return QCoreApplication::translate(
                   "ListCtrlEx", "%1 is the number of the channel's transponder; this list does "
                                 "not change it.")
            .arg(header(column));
    case K::MadeFromFields:
        return QCoreApplication::translate(
                   "ListCtrlEx",
                   "%1 is made from the satellite's band and position; this list does not edit "
                   "them.")
            .arg(header(column));
    case K::ReadOnly:
        return QCoreApplication::translate("ListCtrlEx",
                                           "%1 is shown as it is stored; this list does not edit "
                                           "it.")
            .arg(header(column));
    case K::UnusedWithSetting:
        return QCoreApplication::translate("ListCtrlEx", "%1 is not used while %2 is %3.")
            .arg(header(column), header(why.settingColumn),
                 m_Model->Text(row, why.settingColumn).trimmed());
    }
    return QString();
}

void CListCtrlEx::mousePressEvent(QMouseEvent* event) {
    int column = 0;
    const int row = CellHitTest(event->position().toPoint(), &column);
    // Taking the focus ends an editor still open, which reports its value first.
    if (!hasFocus())
        setFocus();
    m_bKeepSelection = false;
    m_PendingClick.reset();
    m_DragStart.reset();
    const bool plain = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    const bool left = event->button() == Qt::LeftButton;
    const bool inSelection = row >= 0 && selectionModel()->isRowSelected(row, QModelIndex()) &&
                             selectionModel()->selectedRows().size() > 1;
    const bool mayDrag = left && column == 0 && m_bRowsMovable && SortColumn() < 0;
    const QModelIndex cell = m_Model->index(row, column);
    if (plain && inSelection && (event->button() == Qt::RightButton || mayDrag)) {
        // A right click keeps the selection for the menu's commands; a press on the first
        // column may start dragging the selected rows, so they stay selected until the
        // release shows that it was a click.
        m_bKeepSelection = true;
        selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
        if (mayDrag)
            m_PendingClick = QPersistentModelIndex(cell);
    } else {
        // The default handling picks rows (Shift, Ctrl) and makes the clicked one current.
        QTableView::mousePressEvent(event);
        // A plain click selects the clicked row alone, also inside a selection of several:
        // what follows (its editor, Delete) is for that row only.
        if (plain && left && row >= 0)
            selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
    }
    if (row < 0 || !left)
        return;
    if (column == 0 && m_bRowsMovable)
        m_DragStart = event->position().toPoint();
    // Shift and Ctrl clicks pick rows; they open no editor. A refused number brings its own
    // editor back; the click must not open a second one.
    if (!plain || m_Reopen || m_PendingClick)
        return;
    OpenCellEditor(row, column);
}

void CListCtrlEx::mouseMoveEvent(QMouseEvent* event) {
    if (!m_DragStart || !(event->buttons() & Qt::LeftButton)) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    if ((event->position().toPoint() - *m_DragStart).manhattanLength() <
        QApplication::startDragDistance())
        return;
    m_DragStart.reset();
    m_PendingClick.reset();
    const std::vector<int> records = SelectedRecords();
    if (records.empty() || SortColumn() >= 0)
        return;
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << m_nTabNum << static_cast<qint32>(records.size());
    for (int r : records)
        out << static_cast<qint32>(r);
    auto* mime = new QMimeData;
    mime->setData(kRowsMime, payload);
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
    SetDropLine(std::nullopt);
}

void CListCtrlEx::mouseReleaseEvent(QMouseEvent* event) {
    m_DragStart.reset();
    if (m_bKeepSelection) {
        m_bKeepSelection = false;
        event->accept();
        // No drag came of the press on a selected row: it was a click, on that row alone.
        if (const std::optional<QPersistentModelIndex> click = std::exchange(m_PendingClick, {});
            click && click->isValid()) {
            selectionModel()->setCurrentIndex(*click, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
            if (!m_Reopen)
                OpenCellEditor(click->row(), click->column());
        }
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

namespace {
// The records a drag of this list's rows carries; empty for anything else.
std::vector<int> DraggedRecords(const QMimeData* mime, int list) {
    std::vector<int> records;
    if (!mime || !mime->hasFormat(kRowsMime))
        return records;
    QDataStream in(mime->data(kRowsMime));
    int from = -1;
    qint32 count = 0;
    in >> from >> count;
    if (from != list || count <= 0 || count > MAX_CH)
        return records;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 r = -1;
        in >> r;
        records.push_back(r);
    }
    return in.status() == QDataStream::Ok ? records : std::vector<int>{};
}
} // namespace

void CListCtrlEx::dragEnterEvent(QDragEnterEvent* event) {
    if (m_bRowsMovable && !DraggedRecords(event->mimeData(), m_nTabNum).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void CListCtrlEx::dragMoveEvent(QDragMoveEvent* event) {
    if (!m_bRowsMovable || SortColumn() >= 0 ||
        DraggedRecords(event->mimeData(), m_nTabNum).empty()) {
        SetDropLine(std::nullopt);
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The line goes where DropTarget puts the rows: above the row under the pointer, under it
    // on its lower half, under the last row below the rows.
    const int y = event->position().toPoint().y();
    const int row = rowAt(y);
    const int rows = m_Model->rowCount();
    if (row >= 0) {
        const bool lowerHalf = y > rowViewportPosition(row) + rowHeight(row) / 2;
        SetDropLine(rowViewportPosition(row) + (lowerHalf ? rowHeight(row) : 0));
    } else {
        SetDropLine(rows > 0 ? rowViewportPosition(rows - 1) + rowHeight(rows - 1) : 0);
    }
}

void CListCtrlEx::dragLeaveEvent(QDragLeaveEvent* event) {
    SetDropLine(std::nullopt);
    QTableView::dragLeaveEvent(event);
}

void CListCtrlEx::dropEvent(QDropEvent* event) {
    SetDropLine(std::nullopt);
    if (DropRows(event->mimeData(), event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CListCtrlEx::SetDropLine(std::optional<int> y) {
    if (y == m_DropLine)
        return;
    m_DropLine = y;
    viewport()->update();
}

void CListCtrlEx::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    PaintSelection(painter);
    if (!m_DropLine)
        return;
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    const int y = std::clamp(*m_DropLine, 1, std::max(viewport()->height() - 1, 1));
    painter.drawLine(0, y, viewport()->width(), y);
}

void CListCtrlEx::PaintSelection(QPainter& painter) {
    const int rows = m_Model->rowCount();
    const int columns = m_Model->columnCount();
    const int first = rowAt(0);
    if (rows == 0 || columns == 0 || first < 0)
        return;
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = rows - 1;
    const int width = viewport()->width();
    const int cellsRight = columnViewportPosition(columns - 1) + columnWidth(columns - 1);
    const CellColours selected = CellColours::For(palette(), 0, true);
    const QColor edge = CellColours::SelectionEdge(palette());
    const auto frame = [&](int top, int bottom) {
        constexpr int line = 2;
        painter.fillRect(QRect(0, top, width, line), edge);
        painter.fillRect(QRect(0, bottom - line, width, line), edge);
        // A broader mark on the left, where the eye starts reading the rows.
        painter.fillRect(QRect(0, top, 2 * line, bottom - top), edge);
        painter.fillRect(QRect(width - line, top, line, bottom - top), edge);
    };
    int runTop = -1;
    for (int r = first; r <= last + 1; ++r) {
        if (r <= last && selectionModel()->isRowSelected(r, QModelIndex())) {
            // The highlight reaches the list's right edge, also past the last column.
            if (cellsRight < width)
                painter.fillRect(
                    QRect(cellsRight, rowViewportPosition(r), width - cellsRight, rowHeight(r)),
                    selected.background);
            if (runTop < 0)
                runTop = rowViewportPosition(r);
            continue;
        }
        if (runTop >= 0)
            frame(runTop, rowViewportPosition(r - 1) + rowHeight(r - 1));
        runTop = -1;
    }
    // The current cell, while the keys act on it.
    const QModelIndex current = currentIndex();
    if (hasFocus() && current.isValid()) {
        const QRect cell = visualRect(current);
        if (cell.isValid()) {
            painter.save();
            painter.setPen(QPen(CellColours::CurrentCellEdge(palette()), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(cell.adjusted(1, 1, -1, -1));
            painter.restore();
        }
    }
}

bool CListCtrlEx::DropRows(const QMimeData* mime, const QPoint& point) {
    const std::vector<int> records = DraggedRecords(mime, m_nTabNum);
    if (!m_bRowsMovable || records.empty() || SortColumn() >= 0)
        return false;
    emit MoveDropped(records, DropTarget(point, records));
    return true;
}

int CListCtrlEx::DropTarget(const QPoint& point, const std::vector<int>& dragged) const {
    // Dropped on a row: the records go before it (after it, on its lower half); below the
    // last row: at the end.
    const int row = rowAt(point.y());
    int before = ListRecordCount(m_nTabNum);
    if (row >= 0) {
        const int record = m_Model->RecordOfRow(row);
        const bool lowerHalf = point.y() > rowViewportPosition(row) + rowHeight(row) / 2;
        before = lowerHalf ? record + 1 : record;
    }
    // A position of the table without the dragged records.
    return before - static_cast<int>(std::count_if(dragged.begin(), dragged.end(),
                                                   [before](int r) { return r < before; }));
}

std::vector<int> CListCtrlEx::SelectedRecords() const {
    // Rows are selected whole, so the ranges name them; asking the model row by row
    // (selectedRows) goes through every range for each row.
    std::vector<int> records;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const int record = m_Model->RecordOfRow(row);
            if (record >= 0)
                records.push_back(record);
        }
    }
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    return records;
}

void CListCtrlEx::SelectRecords(const std::vector<int>& records) {
    std::vector<int> rows;
    rows.reserve(records.size());
    for (int record : records) {
        const int row = m_Model->RowOfRecord(record);
        if (row >= 0)
            rows.push_back(row);
    }
    // Rows left selected from before would name other records now (after a deletion, rows
    // keep their places): a key like Delete must not act on them.
    if (rows.empty()) {
        selectionModel()->clearSelection();
        return;
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // One range for each run of neighbouring rows: the selection model goes through its
    // ranges for every row it is asked about, and the header asks about every row.
    QItemSelection selection;
    const int lastColumn = m_Model->columnCount() - 1;
    for (size_t i = 0; i < rows.size();) {
        size_t end = i + 1;
        while (end < rows.size() && rows[end] == rows[end - 1] + 1)
            ++end;
        selection.select(m_Model->index(rows[i], 0), m_Model->index(rows[end - 1], lastColumn));
        i = end;
    }
    const int first = rows.front();
    const int column = std::max(currentIndex().column(), 0);
    selectionModel()->setCurrentIndex(m_Model->index(first, column), QItemSelectionModel::NoUpdate);
    // Cleared first: a selection replaced in one call is compared with the new one range by
    // range, which takes long for a thousand scattered rows.
    selectionModel()->clearSelection();
    selectionModel()->select(selection, QItemSelectionModel::Select);
    scrollTo(m_Model->index(first, column));
}

void CListCtrlEx::keyPressEvent(QKeyEvent* event) {
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool open = event->key() == Qt::Key_F2 || event->key() == Qt::Key_Return ||
                      event->key() == Qt::Key_Enter;
    if (plain && open && currentIndex().isValid()) {
        // With several rows selected the editor sets its value on all of them.
        const QModelIndex cell = currentIndex();
        const bool opened = selectionModel()->selectedRows().size() > 1
                                ? OpenBulkEditor(cell.row(), cell.column())
                                : OpenCellEditor(cell.row(), cell.column());
        if (!opened)
            emit StatusMessage(NoEditorNote(cell.row(), cell.column()));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void CListCtrlEx::focusInEvent(QFocusEvent* event) {
    // A list without a current row makes its first row current when it takes the focus; that
    // must not scroll the list away from the cell the user is clicking.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    QTableView::focusInEvent(event);
    setAutoScroll(scrolls);
    UpdateRow(currentIndex().row());
}

void CListCtrlEx::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    UpdateRow(currentIndex().row());
}

void CListCtrlEx::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (previous.row() != current.row())
        UpdateRow(previous.row());
    UpdateRow(current.row());
}

QItemSelectionModel::SelectionFlags CListCtrlEx::selectionCommand(const QModelIndex& index,
                                                                  const QEvent* event) const {
    if (event && event->type() == QEvent::KeyPress && index.isValid() &&
        index.row() == currentIndex().row() &&
        selectionModel()->isRowSelected(index.row(), QModelIndex()))
        return QItemSelectionModel::NoUpdate;
    return QTableView::selectionCommand(index, event);
}

void CListCtrlEx::selectionChanged(const QItemSelection& selected,
                                   const QItemSelection& deselected) {
    QTableView::selectionChanged(selected, deselected);
    viewport()->update();
}

void CListCtrlEx::UpdateRow(int row) {
    if (row < 0 || row >= m_Model->rowCount())
        return;
    viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}

void CListCtrlEx::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void CListCtrlEx::scrollContentsBy(int dx, int dy) {
    if (!hasFocus())
        setFocus();
    QTableView::scrollContentsBy(dx, dy);
}

void CListCtrlEx::MoveToEditableCell(int row, int column, int step, bool bulk) {
    if (m_Reopen)
        return;
    const int columns = m_Model->columnCount();
    const int rows = m_Model->rowCount();
    if (bulk && selectionModel()->selectedRows().size() > 1) {
        // On along the row, with the selection kept; the edit of several rows ends at its end.
        for (int c = column + step; c >= 0 && c < columns; c += step) {
            if (ClickRule(m_nTabNum, m_Model->RecordOfRow(row), c).kind == CellEditor::Kind::None)
                continue;
            selectionModel()->setCurrentIndex(m_Model->index(row, c),
                                              QItemSelectionModel::NoUpdate);
            OpenBulkEditor(row, c);
            return;
        }
        return;
    }
    for (int r = row, c = column + step; r >= 0 && r < rows; c += step) {
        if (c < 0 || c >= columns) {
            r += step;
            c = step > 0 ? -1 : columns;
            continue;
        }
        if (ClickRule(m_nTabNum, m_Model->RecordOfRow(r), c).kind == CellEditor::Kind::None)
            continue;
        setCurrentIndex(m_Model->index(r, c));
        OpenCellEditor(r, c);
        return;
    }
}

std::vector<int> CListCtrlEx::BulkTargets(int record) const {
    const std::vector<int> selected = SelectedRecords();
    if (selected.size() < 2 ||
        std::find(selected.begin(), selected.end(), record) == selected.end())
        return {};
    std::vector<int> targets{record};
    for (int r : selected) {
        if (r != record)
            targets.push_back(r);
    }
    return targets;
}

void CListCtrlEx::OnEditEnded(int record, int column, std::optional<QString> text,
                              const std::vector<int>& targets) {
    std::optional<std::string> delivered;
    if (text)
        delivered = ToCp949(*text);
    if (delivered && targets.size() > 1 && column > 0) {
        // An edit with several rows selected sets the field on all of them, as one step.
        const QString header =
            m_Model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const RecordOpResult r = m_StoreField
                                     ? m_StoreField(targets, column, *delivered)
                                     : SetFieldOnRecords(m_nTabNum, targets, column, *delivered);
        if (r.ok) {
            if (r.changed)
                m_bModified = true;
            m_Model->RecordsChanged();
            emit FieldSetOnRows(header, static_cast<int>(targets.size()), r.changed);
            return;
        }
        if (m_Warn)
            m_Warn(FromCp949(r.error));
        return;
    }
    // Leaving an editor without changing its text is no edit: storing it again would only
    // cut a longer name than the editor shows down to 11 bytes. The row is the record's,
    // whatever the number in its first column says.
    EditResult r;
    if (delivered && column > 0 && *delivered != ToCp949(m_Model->RecordText(record, column)))
        r = m_StoreCell ? m_StoreCell(record, column, *delivered)
                        : StoreCellText(m_nTabNum, record, column, *delivered);
    if (r.modified)
        m_bModified = true;
    if (r.cellText)
        m_Model->SetText(m_Model->RowOfRecord(record), column, FromCp949(*r.cellText));
    if (r.stored && r.cellText && delivered->size() > CInPlaceEdit::MAX_BYTES &&
        *r.cellText != *delivered)
        emit TextLimited(FromCp949(*r.cellText), true);
    if (r.warning.Empty())
        return;
    if (m_Warn)
        m_Warn(FromCp949(r.WarningText()));
    // Only after the warning was answered: the edit box comes back with what was typed.
    m_Reopen = Reopen{record, column, *text};
    QTimer::singleShot(0, this, [this] {
        if (!m_Reopen)
            return;
        const Reopen again = *m_Reopen;
        m_Reopen.reset();
        // A list that is no longer shown (another tab, a closing window) drops it.
        if (!isVisible())
            return;
        if (CInPlaceEdit* edit =
                OpenEdit(m_Model->RowOfRecord(again.record), again.column, again.text)) {
            edit->DropOnFocusLoss();
            edit->deselect();
            edit->end(false);
        }
    });
}
