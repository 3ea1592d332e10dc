#include "editor/ListCtrlEx.h"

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
    setItemDelegate(new RowDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setSortingEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionsMovable(false);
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
