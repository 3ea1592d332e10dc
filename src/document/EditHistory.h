#pragma once

#include "db/DatabaseDelta.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

// The rows a step was made on and leaves selected: a list (LIST_SAT..LIST_RADIO, -1 for none)
// and records of it.
struct EditSelection {
    int list = -1;
    std::vector<int> records;
};

// How the tables changed, so whoever shows them knows how much to redo:
//   Fields    fields of records were rewritten in place (cell edits): rows and order stay;
//   Records   records were added, deleted, moved or brought back (a record command, an undo,
//             a redo): the lists are filled again;
//   Replaced  the tables hold another database (opened, uploaded, cleared).
enum class TableChange { Fields, Records, Replaced };

// Every table (DatabaseTableBit).
constexpr unsigned ALL_TABLES =
    TABLE_BIT_SAT | TABLE_BIT_TP | TABLE_BIT_TV | TABLE_BIT_RADIO | TABLE_BIT_CONFIG;

class QUndoStack;

// The undo history of the database in memory. Every change of the tables — a cell edit, a
// deletion, a move, a sort applied, a field set on many rows — is recorded as one step that
// holds only the records it changed. Undo and redo put the tables back and say which tables
// changed so the lists can follow: every step, undo and redo announces it with TablesChanged.
class CEditHistory : public QObject {
    Q_OBJECT
  public:
    explicit CEditHistory(QObject* parent = nullptr);
    ~CEditHistory() override;

    // Runs `change` on the tables and records what it did as one step named `text`
    // ("Rename TV channel 12"); a change that leaves every byte as it was records nothing.
    // Returns the tables that changed (DatabaseTableBit), 0 for none, after announcing them
    // (TablesChanged with `how`).
    unsigned Record(const QString& text, const std::function<void()>& change,
                    TableChange how = TableChange::Records);
    // The same for a change made on rows: undo selects `before` again, redo what `change`
    // returns.
    unsigned Record(const QString& text, const EditSelection& before,
                    const std::function<EditSelection()>& change,
                    TableChange how = TableChange::Records);

    // The tables hold another database: no step leads back any more.
    void Clear();
    // The tables as they are now are what the file holds.
    void SetClean();
    bool IsClean() const;
    // Bytes the steps hold.
    size_t Bytes() const;

    QUndoStack* Stack() const { return m_Stack; }

  signals:
    // A step, an undo or a redo changed these tables (DatabaseTableBit). Undo and redo
    // announce Records: what they bring back may be anywhere.
    void TablesChanged(unsigned tables, TableChange how);
    // After an undo or a redo of a step made on rows: the rows to select (they are shown).
    void SelectionRestored(int list, const std::vector<int>& records);
    // The tables came back to (true) or left (false) the state last marked clean.
    void CleanChanged(bool clean);

  private:
    friend class CDeltaCommand;
    QUndoStack* m_Stack;
    // Kept between steps so a step does not allocate a copy of the database each time.
    CDatabaseSnapshot m_Snapshot;
};
