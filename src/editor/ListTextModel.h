#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

#include <vector>

// The rows of one of the four lists. A row stands for a record of the list's table (a record
// index); its cell texts are read from the record when they are shown, so a fill copies no
// text. The rows are the fill's records in table order, or sorted by a column: the sort
// stays across fills until it is cleared.
//
// An edit may leave a cell showing a text that differs from what the record now gives (a name
// longer than the record holds, a number as it was typed): such texts are kept per record
// and column until the next fill.
class ListTextModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    // The list (LIST_SAT..LIST_RADIO) whose table the rows name.
    void SetList(int list);
    int List() const { return m_nList; }
    void SetColumns(const QStringList& headers);

    // The records a fill selected, in table order; the current sort is applied to them.
    void SetRecords(std::vector<int> records);
    void Clear();

    // The records in the order the rows show them.
    const std::vector<int>& Records() const { return m_Records; }
    // The record behind a row, -1 for a row that does not exist.
    int RecordOfRow(int row) const;
    // The row showing a record, -1 when no row does.
    int RowOfRecord(int record) const;

    // The core's texts, which an edit compares and hands back; data() shows a settings
    // column's fixed text in the user's language (Qt::EditRole gives the core's).
    QString Text(int row, int column) const;
    QString RecordText(int record, int column) const;
    // Shows a text in a cell; a text equal to what the record gives drops a kept one.
    void SetText(int row, int column, const QString& text);
    // The records changed outside the list: every row is read again.
    void RecordsChanged();

    // Sorts the rows by a column's texts (numbers by value, texts without regard to case),
    // rows of equal texts in table order; column -1 brings back the fill's order. The
    // selection and the current row follow their records. Later edits do not move rows; the
    // next fill or sort puts them in order again.
    void SortBy(int column, Qt::SortOrder order);
    int SortColumn() const { return m_nSortColumn; }
    Qt::SortOrder SortOrder() const { return m_SortOrder; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    std::vector<int> Ordered(const std::vector<int>& records) const;
    void IndexRows();
    static quint64 CellKey(int record, int column) {
        return (quint64(quint32(record)) << 32) | quint32(column);
    }

    int m_nList = 0;
    QStringList m_Headers;
    // The fill's records in table order, and the records in the order of the rows.
    std::vector<int> m_Filled;
    std::vector<int> m_Records;
    // Row of each record index, -1 where no row shows it.
    std::vector<int> m_RowOf;
    QHash<quint64, QString> m_CellTexts;
    int m_nSortColumn = -1;
    Qt::SortOrder m_SortOrder = Qt::AscendingOrder;
};
