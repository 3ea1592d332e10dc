#pragma once

#include "db/DatabaseCompare.h"

#include <QDockWidget>

#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// The differences between the open database (A) and another file (B), read-only. The title
// sums up all four lists, a line under the buttons each list and the system configuration, in
// the words the rows use for each kind of difference; the rows are those of one list: a row
// per difference (kind, the record's number in A and in B, its name, the fields that differ
// with A's and B's texts), coloured by kind. "Differences only" unchecked lists the same
// records too; "Hide moved" leaves out records that only moved. Activating a row (a double
// click, or Return) asks for A's record. "Take Selected" asks for B's selected records (only
// in B, or changed) to be taken into A, "Take All Only-in-B" for every record of the list
// only B has.
class CCompareDock : public QDockWidget {
    Q_OBJECT
  public:
    explicit CCompareDock(QWidget* parent = nullptr);

    // A new comparison; `other` names B in the title.
    void SetComparison(const QString& other, const DatabaseDiff& diff);
    // The list whose differences are shown (LIST_SAT .. LIST_RADIO).
    void ShowList(int list);

    QTreeWidget* Tree() const { return m_Tree; }
    QCheckBox* DifferencesOnly() const { return m_DifferencesOnly; }
    QCheckBox* HideMoved() const { return m_HideMoved; }
    QLabel* Summary() const { return m_Summary; }
    QPushButton* TakeSelectedButton() const { return m_TakeSelected; }
    QPushButton* TakeAllOnlyBButton() const { return m_TakeAllOnlyB; }
    // B's records (indices into B's table) of the selected rows that can be taken.
    std::vector<int> SelectedTakable() const;

    // The colour of the rows of a kind.
    static QColor KindColour(RecordDiffKind kind);

  signals:
    // `record` is the record index in A's table of `list`.
    void RecordActivated(int list, int record);
    // `records` are indices into B's table of `list`.
    void TakeSelected(int list, const std::vector<int>& records);
    void TakeAllOnlyB(int list);

  private:
    void Fill();
    void ShowSummary();

    QTreeWidget* m_Tree;
    QCheckBox* m_DifferencesOnly;
    QCheckBox* m_HideMoved;
    QLabel* m_Summary;
    QPushButton* m_TakeSelected;
    QPushButton* m_TakeAllOnlyB;
    QString m_Other;
    DatabaseDiff m_Diff;
    int m_List = 0;
};
