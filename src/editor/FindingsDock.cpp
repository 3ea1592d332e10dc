#include "editor/FindingsDock.h"

#include "editor/Cp949Text.h"

#include <QListWidget>

namespace {
constexpr int LIST_ROLE = Qt::UserRole;
constexpr int RECORD_ROLE = Qt::UserRole + 1;
} // namespace

CFindingsDock::CFindingsDock(QWidget* parent)
    : QDockWidget(QStringLiteral("Findings"), parent), m_List(new QListWidget(this)) {
    setObjectName(QStringLiteral("findings"));
    m_List->setUniformItemSizes(true);
    setWidget(m_List);
    connect(m_List, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        emit FindingActivated(item->data(LIST_ROLE).toInt(), item->data(RECORD_ROLE).toInt());
    });
}

void CFindingsDock::SetFindings(const std::vector<DatabaseFinding>& findings) {
    m_List->clear();
    for (const DatabaseFinding& f : findings) {
        auto* item = new QListWidgetItem(FromCp949(f.text), m_List);
        item->setData(LIST_ROLE, f.list);
        item->setData(RECORD_ROLE, f.record);
        item->setToolTip(item->text());
    }
    setWindowTitle(findings.empty() ? QStringLiteral("Findings")
                                    : QStringLiteral("Findings (%1)").arg(findings.size()));
}
