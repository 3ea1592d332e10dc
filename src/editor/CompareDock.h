#pragma once

#include "db/DatabaseCompare.h"

#include <QDockWidget>

class QCheckBox;
class QTreeWidget;

// The differences between the open database (A) and another file (B) for one list, read-only:
// a row per difference (kind, the record's number in A and in B, its name, the fields that
// differ with A's and B's texts), coloured by kind. "Differences only" unchecked lists the
// same records too. Activating a row (a double click, or Return) asks for A's record.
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

    // The colour of the rows of a kind.
    static QColor KindColour(RecordDiffKind kind);

  signals:
    // `record` is the record index in A's table of `list`.
    void RecordActivated(int list, int record);

  private:
    void Fill();

    QTreeWidget* m_Tree;
    QCheckBox* m_DifferencesOnly;
    QString m_Other;
    DatabaseDiff m_Diff;
    int m_List = 0;
};
