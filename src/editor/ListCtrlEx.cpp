#include "editor/ListCtrlEx.h"

#include "db/FieldRules.h"
#include "editor/Cp949Text.h"
#include "editor/InPlaceEdit.h"
#include "editor/InPlaceList.h"
#include "editor/SovrekView.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

const QColor kStripe(255, 255, 230);
const QColor kHighlight(245, 245, 240);
const QColor kSelectedText(255, 0, 0);

// Draws a cell the way the lists always looked: striped columns, red text on a pale row when
// selected, whether or not the list has the focus.
class RowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        QColor background = option.palette.color(QPalette::Base);
        if (selected)
            background = kHighlight;
        else if (index.column() % 2 == 0)
            background = kStripe;
        painter->fillRect(option.rect, background);
        painter->setPen(selected ? kSelectedText : option.palette.color(QPalette::Text));
        const int pad = option.fontMetrics.horizontalAdvance(' ') * 2;
        const QRect textRect = option.rect.adjusted(pad, 0, -pad, 0);
        const QString text = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight,
                                                           textRect.width());
        painter->drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text);
        // The focus rectangle around the focused row, only while the list has the focus.
        const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
        if (view && view->hasFocus() && view->currentIndex().row() == index.row()) {
            painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
            const QRect r = option.rect.adjusted(0, 0, -1, -1);
            painter->drawLine(r.topLeft(), r.topRight());
            painter->drawLine(r.bottomLeft(), r.bottomRight());
        }
        painter->restore();
    }
};

} // namespace

void ListTextModel::SetColumns(const QStringList& headers) {
    beginResetModel();
    m_Headers = headers;
    m_Rows.clear();
    endResetModel();
}

void ListTextModel::SetRows(std::vector<QStringList> rows) {
    beginResetModel();
    m_Rows = std::move(rows);
    endResetModel();
}

void ListTextModel::Clear() {
    SetRows({});
}

QString ListTextModel::Text(int row, int column) const {
    if (row < 0 || row >= static_cast<int>(m_Rows.size()))
        return QString();
    return m_Rows[static_cast<size_t>(row)].value(column);
}

void ListTextModel::SetText(int row, int column, const QString& text) {
    if (row < 0 || row >= static_cast<int>(m_Rows.size()) || column < 0 ||
        column >= m_Headers.size())
        return;
    QStringList& cells = m_Rows[static_cast<size_t>(row)];
    while (cells.size() <= column)
        cells << QString();
    cells[column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

int ListTextModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_Rows.size());
}

int ListTextModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_Headers.size());
}

QVariant ListTextModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    return Text(index.row(), index.column());
}

QVariant ListTextModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    return m_Headers.value(section);
}

CListCtrlEx::CListCtrlEx(QWidget* parent) : QTableView(parent), m_Model(new ListTextModel(this)) {
    setModel(m_Model);
    connect(m_Model, &QAbstractItemModel::modelReset, this, [this] { m_nFocusedRow = -1; });
    setItemDelegate(new RowDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setSortingEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setStretchLastSection(false);
}

void CListCtrlEx::SetColumns(const QStringList& headers, const QList<int>& widths) {
    m_Model->SetColumns(headers);
    for (int i = 0; i < widths.size(); ++i)
        setColumnWidth(i, widths[i]);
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

QRect CListCtrlEx::EditorRect(int row, int column, int minimumWidth) {
    if (row < 0 || row >= m_Model->rowCount() || column < 0 || column >= m_Model->columnCount())
        return QRect();
    if (columnWidth(column) < minimumWidth)
        return QRect();
    scrollTo(m_Model->index(row, 0));
    int offset = 0;
    for (int c = 0; c < column; ++c)
        offset += columnWidth(c);
    int left = offset - horizontalOffset();
    const int clientRight = viewport()->width();
    if (left < 0 || left > clientRight) {
        // Scroll so the cell's left edge comes to the list's left edge.
        horizontalScrollBar()->setValue(offset);
        left = offset - horizontalOffset();
    }
    const int right = std::min(left + columnWidth(column), clientRight);
    return QRect(left, rowViewportPosition(row), right - left, rowHeight(row));
}

CInPlaceEdit* CListCtrlEx::EditCell(int row, int column) {
    const QRect r = EditorRect(row, column, 5);
    if (r.isEmpty())
        return nullptr;
    auto* edit =
        new CInPlaceEdit(row, column, m_Model->Text(row, column), column, m_nTabNum, viewport());
    edit->setGeometry(r);
    connect(edit, &CInPlaceEdit::EditEnded, this, &CListCtrlEx::OnEditEnded);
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
    connect(list, &CInPlaceList::EditEnded, this, &CListCtrlEx::OnEditEnded);
    list->show();
    list->setFocus();
    return list;
}

void CListCtrlEx::mousePressEvent(QMouseEvent* event) {
    // The focused row as it was before this click: taking the focus below would make the first
    // row current in a list that had none, and a click opens an editor only on a row that
    // already held the focus.
    const int focusedBefore = m_nFocusedRow;
    // Taking the focus ends an editor still open, which reports its value first.
    if (!hasFocus())
        setFocus();
    int column = 0;
    const int row = CellHitTest(event->position().toPoint(), &column);
    QTableView::mousePressEvent(event);
    if (row >= 0)
        m_nFocusedRow = row;
    if (row < 0 || row != focusedBefore || event->button() != Qt::LeftButton)
        return;
    const int record = RecordIndexFromRowText(ToCp949(m_Model->Text(row, 0)));
    const CellEditor editor = ClickRule(m_nTabNum, record, column);
    if (editor.kind == CellEditor::Kind::Edit) {
        EditCell(row, column);
    } else if (editor.kind == CellEditor::Kind::Choices) {
        QStringList choices;
        for (const std::string& e : editor.entries)
            choices << FromCp949(e);
        ShowCellChoices(row, column, choices, editor.preselect);
    }
}

void CListCtrlEx::keyPressEvent(QKeyEvent* event) {
    QTableView::keyPressEvent(event);
    if (currentIndex().isValid())
        m_nFocusedRow = currentIndex().row();
}

void CListCtrlEx::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void CListCtrlEx::scrollContentsBy(int dx, int dy) {
    if (!hasFocus())
        setFocus();
    QTableView::scrollContentsBy(dx, dy);
}

void CListCtrlEx::OnEditEnded(int row, int column, std::optional<QString> text) {
    std::optional<std::string> delivered;
    if (text)
        delivered = ToCp949(*text);
    const EditResult r = EndOfEdit(m_nTabNum, ToCp949(m_Model->Text(row, 0)), column, delivered,
                                   ToCp949(m_Model->Text(row, column)));
    if (r.modified)
        m_bModified = true;
    if (!r.warning.empty() && m_Warn)
        m_Warn(FromCp949(r.warning));
    if (r.cellText)
        m_Model->SetText(row, column, FromCp949(*r.cellText));
}
