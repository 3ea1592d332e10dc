#include "editor/ListCtrlEx.h"

#include "db/FieldRules.h"
#include "editor/Cp949Text.h"
#include "editor/InPlaceEdit.h"
#include "editor/InPlaceList.h"
#include "editor/SovrekView.h"

#include "editor/CellColours.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>

#include <cmath>

namespace {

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
        const QString text = index.data().toString();
        if (!IsCut(text, option.rect, option.fontMetrics)) {
            QToolTip::hideText();
            return true;
        }
        QToolTip::showText(event->globalPos(), text, view, option.rect);
        return true;
    }
};

} // namespace

CListCtrlEx::CListCtrlEx(QWidget* parent) : QTableView(parent), m_Model(new ListTextModel(this)) {
    setModel(m_Model);
    connect(m_Model, &QAbstractItemModel::modelReset, this, [this] { m_Reopen.reset(); });
    setItemDelegate(new RowDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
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
    return IsCut(m_Model->Text(row, column), QRect(0, 0, columnWidth(column), rowHeight(row)),
                 fontMetrics());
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

CInPlaceEdit* CListCtrlEx::OpenEdit(int row, int column, const QString& text) {
    const QRect r = EditorRect(row, column, 5);
    if (r.isEmpty())
        return nullptr;
    auto* edit = new CInPlaceEdit(row, column, text, column, m_nTabNum, viewport());
    edit->setGeometry(r);
    connect(
        edit, &CInPlaceEdit::EditEnded, this,
        [this, record = m_Model->RecordOfRow(row)](int, int column, std::optional<QString> text) {
            OnEditEnded(record, column, std::move(text));
        });
    connect(edit, &CInPlaceEdit::MoveRequested, this, &CListCtrlEx::MoveToEditableCell);
    edit->show();
    edit->setFocus();
    return edit;
}

CInPlaceList* CListCtrlEx::ShowCellChoices(int row, int column, const QStringList& choices,
                                           int selected) {
    const QRect r = EditorRect(row, column, 10);
    if (r.isEmpty())
        return nullptr;
    auto* list = new CInPlaceList(row, column, choices, selected, viewport());
    list->setGeometry(r);
    connect(
        list, &CInPlaceList::EditEnded, this,
        [this, record = m_Model->RecordOfRow(row)](int, int column, std::optional<QString> text) {
            OnEditEnded(record, column, std::move(text));
        });
    connect(list, &CInPlaceList::MoveRequested, this, &CListCtrlEx::MoveToEditableCell);
    list->show();
    list->setFocus();
    return list;
}

bool CListCtrlEx::OpenCellEditor(int row, int column) {
    const int record = m_Model->RecordOfRow(row);
    if (record < 0)
        return false;
    const CellEditor editor = ClickRule(m_nTabNum, record, column);
    if (editor.kind == CellEditor::Kind::Edit)
        return EditCell(row, column) != nullptr;
    if (editor.kind == CellEditor::Kind::Choices) {
        QStringList choices;
        for (const std::string& e : editor.entries)
            choices << FromCp949(e);
        return ShowCellChoices(row, column, choices, editor.preselect) != nullptr;
    }
    return false;
}

void CListCtrlEx::mousePressEvent(QMouseEvent* event) {
    int column = 0;
    const int row = CellHitTest(event->position().toPoint(), &column);
    // Taking the focus ends an editor still open, which reports its value first.
    if (!hasFocus())
        setFocus();
    // The default handling selects the clicked row and makes it the focused one; the field
    // rule then runs on it, so one click opens the cell's editor.
    QTableView::mousePressEvent(event);
    // A refused number brings its own editor back; the click must not open a second one.
    if (row < 0 || event->button() != Qt::LeftButton || m_Reopen)
        return;
    OpenCellEditor(row, column);
}

void CListCtrlEx::keyPressEvent(QKeyEvent* event) {
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool open = event->key() == Qt::Key_F2 || event->key() == Qt::Key_Return ||
                      event->key() == Qt::Key_Enter;
    if (plain && open && currentIndex().isValid()) {
        OpenCellEditor(currentIndex().row(), currentIndex().column());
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
}

void CListCtrlEx::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void CListCtrlEx::scrollContentsBy(int dx, int dy) {
    if (!hasFocus())
        setFocus();
    QTableView::scrollContentsBy(dx, dy);
}

void CListCtrlEx::MoveToEditableCell(int row, int column, int step) {
    if (m_Reopen)
        return;
    const int columns = m_Model->columnCount();
    const int rows = m_Model->rowCount();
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

void CListCtrlEx::OnEditEnded(int record, int column, std::optional<QString> text) {
    std::optional<std::string> delivered;
    if (text)
        delivered = ToCp949(*text);
    // The rule names the record by its number; the row is the record's, whatever the
    // number in its first column says.
    const EditResult r = EndOfEdit(m_nTabNum, std::to_string(record + 1), column, delivered,
                                   ToCp949(m_Model->RecordText(record, column)));
    if (r.modified)
        m_bModified = true;
    if (r.cellText)
        m_Model->SetText(m_Model->RowOfRecord(record), column, FromCp949(*r.cellText));
    if (r.warning.empty())
        return;
    if (m_Warn)
        m_Warn(FromCp949(r.warning));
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
            edit->deselect();
            edit->end(false);
        }
    });
}
