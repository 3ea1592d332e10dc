/*
 * Keeps a list's rows as record indexes and reads each cell's text from its record only when a
 * view asks, so fills, sorts and resets copy no text. SetList, SetColumns and SetRecords each
 * reset the model and rebuild m_RowOf, the map from record back to row, through IndexRows. SortBy
 * does not reset: it reorders m_Filled and moves the persistent indexes so they follow their
 * records. Texts that an edit left different from what the record gives live in m_CellTexts under
 * CellKey, and RecordText prefers them. Every reset path drops them.
 */
#include "editor/ListTextModel.h"

#include "db/FieldRules.h"
#include "db/RecordOps.h"
#include "editor/CellValues.h"
#include "uibase/Cp949Text.h"

#include <algorithm>

namespace {

// Most texts are plain ASCII, which needs no code page converter.
QString ShownText(const std::string& bytes) {
    // An empty string counts as ASCII, since all_of over no bytes is true, and comes back empty;
    // bytes below 0x80 read the same through Latin-1 as through ASCII.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return FromCp949(bytes);
}

} // namespace

// A new list changes what every record index means, so rows, kept texts and the row map are
// dropped. The sort column is kept, and a fill must follow before rows show again.
void ListTextModel::SetList(int list) {
    beginResetModel();
    m_nList = list;
    m_Filled.clear();
    m_Records.clear();
    m_CellTexts.clear();
    IndexRows();
    endResetModel();
}

// New columns can make the sort column point at another column or at none, so the sort is cleared
// along with the rows.
void ListTextModel::SetColumns(const QStringList& headers) {
    beginResetModel();
    m_Headers = headers;
    m_Filled.clear();
    m_Records.clear();
    m_CellTexts.clear();
    m_nSortColumn = -1;
    IndexRows();
    endResetModel();
}

// The table-order fill stays in m_Filled so that a later SortBy(-1) can restore it. Kept texts
// belong to the previous fill and are dropped.
void ListTextModel::SetRecords(std::vector<int> records) {
    beginResetModel();
    m_Filled = std::move(records);
    m_Records = Ordered(m_Filled);
    m_CellTexts.clear();
    IndexRows();
    endResetModel();
}

void ListTextModel::Clear() {
    SetRecords({});
}

// With no sort column this returns a plain copy in table order; otherwise SortedByColumn orders
// the records of the current list by the sort column.
std::vector<int> ListTextModel::Ordered(const std::vector<int>& records) const {
    if (m_nSortColumn < 0)
        return records;
    return SortedByColumn(m_nList, m_nSortColumn, m_SortOrder == Qt::AscendingOrder, records);
}

// Sizes m_RowOf to the highest record plus one, so a lookup is a plain index. Records [5, 2] give
// six slots, with slot 5 = 0, slot 2 = 1 and the rest -1. No records give an empty map, negative
// records get no slot, and a record that appears twice maps to its later row.
void ListTextModel::IndexRows() {
    int highest = -1;
    for (int record : m_Records)
        highest = std::max(highest, record);
    m_RowOf.assign(static_cast<size_t>(highest + 1), -1);
    for (size_t row = 0; row < m_Records.size(); ++row) {
        if (m_Records[row] >= 0)
            m_RowOf[static_cast<size_t>(m_Records[row])] = static_cast<int>(row);
    }
}

int ListTextModel::RecordOfRow(int row) const {
    if (row < 0 || row >= static_cast<int>(m_Records.size()))
        return -1;
    return m_Records[static_cast<size_t>(row)];
}

// Records past the highest shown one fall outside m_RowOf and give -1, the same as any unshown
// record.
int ListTextModel::RowOfRecord(int record) const {
    if (record < 0 || record >= static_cast<int>(m_RowOf.size()))
        return -1;
    return m_RowOf[static_cast<size_t>(record)];
}

// An out-of-range column gives an empty text before any record is read.
QString ListTextModel::RecordText(int record, int column) const {
    if (column < 0 || column >= m_Headers.size())
        return QString();
    const auto kept = m_CellTexts.constFind(CellKey(record, column));
    if (kept != m_CellTexts.constEnd())
        return *kept;
    return ShownText(CellText(m_nList, record, column));
}

QString ListTextModel::Text(int row, int column) const {
    const int record = RecordOfRow(row);
    if (record < 0)
        return QString();
    return RecordText(record, column);
}

// The text is compared with the record's own text, not the kept one, so typing the record's text
// back removes the override instead of storing a copy of it.
void ListTextModel::SetText(int row, int column, const QString& text) {
    const int record = RecordOfRow(row);
    if (record < 0 || column < 0 || column >= m_Headers.size())
        return;
    if (text == ShownText(CellText(m_nList, record, column)))
        m_CellTexts.remove(CellKey(record, column));
    else
        m_CellTexts.insert(CellKey(record, column), text);
    emit dataChanged(index(row, column), index(row, column));
}

// One change signal spans the whole table; the rows and their order stay as they are.
void ListTextModel::RecordsChanged() {
    if (m_Records.empty() || m_Headers.isEmpty())
        return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// A column past the last header is ignored, and any negative column means no sort.
void ListTextModel::SortBy(int column, Qt::SortOrder order) {
    if (column >= m_Headers.size())
        return;
    m_nSortColumn = column < 0 ? -1 : column;
    m_SortOrder = order;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The persistent indexes are turned into records while m_Records still holds the old order.
    // After the reorder each one maps back to the row now showing its record, and an index whose
    // record has no row becomes invalid.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> records;
    records.reserve(before.size());
    for (const QModelIndex& i : before)
        records.push_back(RecordOfRow(i.row()));
    m_Records = Ordered(m_Filled);
    IndexRows();
    QModelIndexList after;
    after.reserve(before.size());
    for (int i = 0; i < before.size(); ++i) {
        const int row = RowOfRecord(records[static_cast<size_t>(i)]);
        after << (row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int ListTextModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_Records.size());
}

int ListTextModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_Headers.size());
}

// Tooltips come from FavoriteCellToolTip; an empty tip gives no tooltip. Only the display and edit
// roles give text.
QVariant ListTextModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::ToolTipRole && index.isValid()) {
        const QString tip = FavoriteCellToolTip(m_nList, RecordOfRow(index.row()), index.column());
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid())
        return QVariant();
    const QString text = Text(index.row(), index.column());
    // A setting's fixed text is shown in the user's language; the edit role keeps the core's.
    if (role == Qt::DisplayRole && IsFixedValueColumn(m_nList, index.column()))
        return ShownCellValue(text);
    return text;
}

QVariant ListTextModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    // QStringList::value gives an empty string for a section past the end.
    return m_Headers.value(section);
}
