/*
 * Records each change of the tables as one undo step holding only the changed records. Record
 * retakes a snapshot, runs the change, and diffs the tables against the snapshot into a
 * CDatabaseDelta; a non-empty delta is wrapped in a CDeltaCommand and pushed onto the QUndoStack.
 * Undo and redo apply the delta back or forth and announce through the history's signals, which
 * CDeltaCommand may emit as a friend.
 */
#include "document/EditHistory.h"

#include <QUndoCommand>
#include <QUndoStack>

class CDeltaCommand : public QUndoCommand {
  public:
    CDeltaCommand(const QString& text, CDatabaseDelta delta, CEditHistory& history,
                  EditSelection before, EditSelection after)
        : QUndoCommand(text), m_Delta(std::move(delta)), m_History(history),
          m_Before(std::move(before)), m_After(std::move(after)) {}

    void undo() override {
        m_Delta.Undo();
        emit m_History.TablesChanged(m_Delta.Tables(), TableChange::Records);
        // A list of -1 means the step was made on no rows, so no selection is restored.
        if (m_Before.list >= 0)
            emit m_History.SelectionRestored(m_Before.list, m_Before.records);
    }
    void redo() override {
        // Pushing the step runs redo once; the change is already in the tables then.
        if (m_bDone) {
            m_bDone = false;
            return;
        }
        m_Delta.Redo();
        emit m_History.TablesChanged(m_Delta.Tables(), TableChange::Records);
        if (m_After.list >= 0)
            emit m_History.SelectionRestored(m_After.list, m_After.records);
    }

    size_t Bytes() const {
        // The text counts two bytes per character (QString holds UTF-16), and the selections their
        // reserved capacity.
        return sizeof(*this) + m_Delta.Bytes() + text().size() * 2 +
               (m_Before.records.capacity() + m_After.records.capacity()) * sizeof(int);
    }

  private:
    CDatabaseDelta m_Delta;
    CEditHistory& m_History;
    EditSelection m_Before;
    EditSelection m_After;
    bool m_bDone = true;
};

CEditHistory::CEditHistory(QObject* parent) : QObject(parent), m_Stack(new QUndoStack(this)) {
    connect(m_Stack, &QUndoStack::cleanChanged, this, &CEditHistory::CleanChanged);
}

CEditHistory::~CEditHistory() = default;

unsigned CEditHistory::Record(const QString& text, const std::function<void()>& change,
                              TableChange how) {
    // The plain form is the row form with no selection before or after, so undo and redo of it
    // restore none.
    return Record(
        text, EditSelection{},
        [&] {
            change();
            return EditSelection{};
        },
        how);
}

unsigned CEditHistory::Record(const QString& text, const EditSelection& before,
                              const std::function<EditSelection()>& change, TableChange how) {
    // The snapshot is retaken before the change so the delta holds exactly what this change did.
    m_Snapshot.Retake();
    EditSelection after = change();
    CDatabaseDelta delta = CDatabaseDelta::Since(m_Snapshot);
    // An identical result pushes no step and announces nothing.
    if (delta.Empty())
        return 0;
    const unsigned tables = delta.Tables();
    m_Stack->push(new CDeltaCommand(text, std::move(delta), *this, before, std::move(after)));
    emit TablesChanged(tables, how);
    return tables;
}

void CEditHistory::Clear() {
    m_Stack->clear();
}

void CEditHistory::SetClean() {
    m_Stack->setClean();
}

bool CEditHistory::IsClean() const {
    return m_Stack->isClean();
}

size_t CEditHistory::Bytes() const {
    size_t bytes = 0;
    // Every command on the stack must be a CDeltaCommand for this cast; Record pushes only those.
    for (int i = 0; i < m_Stack->count(); ++i)
        bytes += static_cast<const CDeltaCommand*>(m_Stack->command(i))->Bytes();
    return bytes;
}
