/*
 * Compares the open document with a .UDB file the user picks and shows the differences in a bottom
 * dock. The other file's tables are kept after a successful load, so the comparison reruns
 * whenever the view refreshes its tables. The dock's list follows the view's current tab, and
 * activating a record in it shows that record in the view.
 */
#include "app/CompareCommands.h"

#include "app/CommandIds.h"
#include "app/LocalPath.h"
#include "app/MainFrame.h"
#include "app/Prompts.h"
#include "db/DatabaseCompare.h"
#include "db/UdbFile.h"
#include "db/ui/SovrekDoc.h"
#include "editor/CompareDock.h"
#include "editor/SovrekView.h"

#include <QAction>
#include <QFileInfo>

CCompareCommands::CCompareCommands(Prompts& prompts, CSovrekDoc& doc, CSovrekView& view,
                                   CMainFrame& frame)
    : QObject(&frame), m_Prompts(prompts), m_Doc(doc), m_View(view),
      m_Dock(new CCompareDock(&frame)) {
    frame.addDockWidget(Qt::BottomDockWidgetArea, m_Dock);
    // Hidden until the first successful comparison.
    m_Dock->hide();
    connect(frame.Action(ID_COMPARE_WITH), &QAction::triggered, this,
            &CCompareCommands::OnCompareWith);
    connect(&view, &CSovrekView::TabChanged, m_Dock, &CCompareDock::ShowList);
    connect(&view, &CSovrekView::TablesRefreshed, this, [this] {
        // Nothing is compared before a file has been loaded.
        if (m_Compared)
            Compare();
    });
    connect(m_Dock, &CCompareDock::RecordActivated, &view, &CSovrekView::ShowRecord);
}

void CCompareCommands::OnCompareWith() {
    // Pending edits go into the document first, so the comparison sees them.
    m_Doc.CommitEdits();
    const std::optional<QString> path =
        m_Prompts.OpenFile(UDB_FILE_FILTER, UDB_DEFAULT_EXT, QString());
    if (!path)
        return;
    std::vector<uint8_t> image;
    std::string error;
    DatabaseTables other;
    const std::string local = EncodeLocalPath(*path).toStdString();
    // On a read or parse failure the error text is shown and the previous comparison, if any,
    // stays as it was.
    if (!ReadUdbFile(local, image, error) || !TablesFromUdbImage(image, other, error)) {
        m_Prompts.Message(QString::fromStdString(error), QStringLiteral("Compare With"),
                          Prompts::Buttons::Ok, Prompts::Icon::Warning);
        return;
    }
    m_Other = std::move(other);
    m_OtherName = QFileInfo(*path).fileName();
    m_Compared = true;
    Compare();
    m_Dock->ShowList(m_View.CurrentTab());
    m_Dock->show();
    m_Dock->raise();
}

void CCompareCommands::Compare() {
    // Rebuilds the dock's result from the current in-memory tables against the stored ones,
    // labelled with the other file's name.
    m_Dock->SetComparison(m_OtherName, CompareDatabases(TablesInMemory(), m_Other));
}
