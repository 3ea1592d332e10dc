#pragma once

#include "db/DatabaseFindings.h"

#include <QDockWidget>

#include <vector>

class QListWidget;

// The findings of the last database check, one a row. Activating a row (a double click, or
// Return) asks for the record it concerns. It opens as tall as its findings need, up to eight
// rows: a few findings leave the lists their room.
class CFindingsDock : public QDockWidget {
    Q_OBJECT
  public:
    explicit CFindingsDock(QWidget* parent = nullptr);

    void SetFindings(const std::vector<DatabaseFinding>& findings);
    QListWidget* List() const { return m_List; }

  signals:
    // `list` is LIST_SAT ... LIST_RADIO; `record` the record index in its table, -1 when the
    // finding concerns the table as a whole.
    void FindingActivated(int list, int record);

  private:
    QListWidget* m_List;
};
