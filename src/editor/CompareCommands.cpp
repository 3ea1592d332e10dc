/*
 * Drives comparing the open database (A) with another set of tables (B), read from a .UDB file or
 * through a box reader, and taking B's records into A. CompareWith stores B and its name, sets
 * m_Compared and fills the dock. From then on, every TablesChanged refreshes the dock at once, or
 * marks it out of date until it is shown again. Taking goes through Take, which runs the merge as
 * a trial, asks about records that come along, then applies it as one undo step. Each diff is
 * recomputed from TablesInMemory rather than kept.
 */
#include "editor/CompareCommands.h"

#include "db/DatabaseCompare.h"
#include "db/FieldRules.h"
#include "db/UdbFile.h"
#include "document/EditHistory.h"
#include "document/SovrekDoc.h"
#include "editor/CompareDock.h"
#include "editor/SovrekView.h"
#include "uibase/Cp949Text.h"
#include "uibase/LocalPath.h"
#include "uibase/Prompts.h"
#include "uibase/Translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMainWindow>

CCompareCommands::CCompareCommands(Prompts& prompts, CSovrekDoc& doc, CSovrekView& view,
                                   QMainWindow& frame)
    : QObject(&frame), m_Prompts(prompts), m_Doc(doc), m_View(view),
      m_Dock(new CCompareDock(&frame)) {
    // The dock starts hidden in the bottom area and is shown only by CompareWith.
    frame.addDockWidget(Qt::BottomDockWidgetArea, m_Dock);
    m_Dock->hide();
    connect(&view, &CSovrekView::TabChanged, m_Dock, &CCompareDock::ShowList);
    // Any change of the open database (an edit, an undo, a load, ...) is compared again at
    // once while the dock is shown, else when it is shown next.
    connect(&doc, &CSovrekDoc::TablesChanged, this, [this] {
        // Before the first comparison there is no B, so changes of A are ignored.
        if (!m_Compared)
            return;
        if (m_Dock->isVisible())
            Compare();
        else
            m_bOutOfDate = true;
    });
    connect(m_Dock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        // Showing the dock catches up on changes made to A while it was hidden.
        if (visible && m_Compared && m_bOutOfDate)
            Compare();
    });
    connect(m_Dock, &CCompareDock::RecordActivated, &view, &CSovrekView::ShowRecord);
    connect(m_Dock, &CCompareDock::TakeSelected, this, &CCompareCommands::OnTakeSelected);
    connect(m_Dock, &CCompareDock::TakeAllOnlyB, this, &CCompareCommands::OnTakeAllOnlyB);
}

void CCompareCommands::OnCompareWith() {
    // Pending cell edits are committed first so the comparison sees them in A.
    m_Doc.CommitEdits();
    const std::optional<QString> path = m_Prompts.OpenFile(
        QCoreApplication::translate("SovrekDoc", UDB_FILE_FILTER), UDB_DEFAULT_EXT, QString());
    if (!path)
        return;
    const std::string local = EncodeLocalPath(*path).toStdString();
    const CResult<std::vector<uint8_t>> image = ReadUdbFile(local);
    // A read failure carries its error forward, so the single check below covers both reading the
    // file and parsing it.
    CResult<DatabaseTables> other = image ? TablesFromUdbImage(*image) : image.Error();
    if (!other) {
        m_Prompts.Message(Translate(other.Error()),
                          QCoreApplication::translate("CompareCommands", "Compare With"),
                          Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return;
    }
    CompareWith(std::move(*other), QFileInfo(*path).fileName());
}

void CCompareCommands::OnCompareWithBox() {
    m_Doc.CommitEdits();
    DatabaseTables other;
    // With no reader set, or a reader that returns false, the current comparison stays as it is.
    if (!m_ReadBox || !m_ReadBox(other))
        return;
    CompareWith(std::move(other), QCoreApplication::translate("CompareCommands", "the box"));
}

void CCompareCommands::CompareWith(DatabaseTables other, const QString& name) {
    m_Other = std::move(other);
    m_OtherName = name;
    m_Compared = true;
    Compare();
    // The dock is pointed at the view's current tab before it is shown, since it only follows
    // later tab changes.
    m_Dock->ShowList(m_View.CurrentTab());
    m_Dock->show();
    m_Dock->raise();
}

void CCompareCommands::Compare() {
    // Clearing the flag here marks the dock as matching A from now on, whoever calls Compare.
    m_bOutOfDate = false;
    m_Dock->SetComparison(m_OtherName, CompareDatabases(TablesInMemory(), m_Other));
}

void CCompareCommands::OnTakeSelected(int list, const std::vector<int>& records) {
    if (!m_Compared || records.empty())
        return;
    // The merge works from a diff of A as it is now, against which the dock's B indices are
    // resolved.
    const DatabaseDiff diff = CompareDatabases(TablesInMemory(), m_Other);
    Take(QCoreApplication::translate("CompareCommands", "Take Selected from %1").arg(m_OtherName),
         [&](bool trial) { return TakeRecordsIntoMemory(m_Other, diff, list, records, trial); });
}

void CCompareCommands::OnTakeAllOnlyB(int list) {
    // Lists outside LIST_SAT..LIST_RADIO are ignored because the list picks one of the four table
    // flags below.
    if (!m_Compared || list < LIST_SAT || list > LIST_RADIO)
        return;
    const DatabaseDiff diff = CompareDatabases(TablesInMemory(), m_Other);
    MergeOptions options;
    // Every table is switched off, then only the chosen list's flag is set, so the merge touches
    // that one table.
    options.tables = {false, false, false, false};
    options.tables[static_cast<size_t>(list)] = true;
    Take(QCoreApplication::translate("CompareCommands", "Take All Only-in-B from %1")
             .arg(m_OtherName),
         [&](bool trial) {
             // options is captured by reference, so each of Take's two calls sets the trial flag
             // on the same options before merging.
             options.trial = trial;
             return MergeIntoMemory(m_Other, diff, options);
         });
}

void CCompareCommands::Take(const QString& text,
                            const std::function<MergeResult(bool trial)>& take) {
    m_Doc.CommitEdits();
    const QString caption = QCoreApplication::translate("CompareCommands", "Compare");
    // The trial run leaves A unchanged and reports what would stop the take and which records
    // would come along.
    const MergeResult trial = take(true);
    if (!trial.ok) {
        m_Prompts.Message(QString::fromStdString(trial.error), caption, Prompts::Buttons::Ok,
                          Prompts::Icon::Warning);
        return;
    }
    // Records that come along are listed, decoded from CP949 text, and must be confirmed; any
    // answer but Ok stops before A is changed.
    if (!trial.cameAlong.empty()) {
        QString list;
        for (const std::string& along : trial.cameAlong)
            list += QStringLiteral("\n") + FromCp949(along);
        const QString question =
            QCoreApplication::translate(
                "CompareCommands",
                "These records of %1 are needed by the taken ones and come along:%2"
                "\n\nTake them too?")
                .arg(m_OtherName, list);
        if (m_Prompts.Message(question, caption, Prompts::Buttons::OkCancel,
                              Prompts::Icon::Question) != Prompts::Answer::Ok)
            return;
    }
    MergeResult result;
    // The real take runs inside the undo step named text, and the returned tables value decides
    // below whether Compare must be called here.
    const unsigned tables = m_Doc.History().Record(text, [&] { result = take(false); });
    if (!result.ok) {
        m_Prompts.Message(QString::fromStdString(result.error), caption, Prompts::Buttons::Ok,
                          Prompts::Icon::Warning);
        return;
    }
    // A change is compared again as every change of the open database is; nothing taken
    // shows the comparison as it is.
    if (!tables)
        Compare();
}
