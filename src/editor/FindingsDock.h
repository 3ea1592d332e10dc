#pragma once

#include "db/DatabaseFindings.h"

#include <QDockWidget>

#include <vector>

class QListWidget;

// The findings of the database check, one a row. They follow the database: after every change
// of it the dock checks again at once while it is shown, else when it is shown next, so a
// finding always names the record it is about now. Activating a row (a double click, or
// Return) asks for that record. It opens as tall as its findings need, up to eight rows: a
// few findings leave the lists their room.
class CFindingsDock : public QDockWidget {
    Q_OBJECT
  public:
    explicit CFindingsDock(QWidget* parent = nullptr);

    // Findings of a check just made of the database as it is.
    void SetFindings(const std::vector<DatabaseFinding>& findings);
    // The database changed: the findings shown are out of date.
    void DatabaseChanged();
    bool IsOutOfDate() const { return m_bOutOfDate; }
    QListWidget* List() const { return m_List; }

  signals:
    // `list` is LIST_SAT ... LIST_RADIO; `record` the record index in its table, -1 when the
    // finding concerns the table as a whole.
    void FindingActivated(int list, int record);

  private:
    void CheckAgain();

    QListWidget* m_List;
    bool m_bOutOfDate = false;
};
