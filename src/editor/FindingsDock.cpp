#include "editor/FindingsDock.h"

#include "uibase/Cp949Text.h"
#include "uibase/Translations.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QScrollBar>

#include <algorithm>

namespace {
constexpr int LIST_ROLE = Qt::UserRole;
constexpr int RECORD_ROLE = Qt::UserRole + 1;
// The dock opens with room for this many findings at most; more scroll.
constexpr int MOST_ROWS_SHOWN = 8;
constexpr int FEWEST_ROWS_SHOWN = 2;

// A list as tall as its findings need, within the bounds above: a few findings must not take
// the lists' room.
class FindingsList : public QListWidget {
  public:
    using QListWidget::QListWidget;

    QSize sizeHint() const override {
        const int rows = std::clamp(count(), FEWEST_ROWS_SHOWN, MOST_ROWS_SHOWN);
        const int row = count() > 0 ? sizeHintForRow(0) : fontMetrics().height();
        QSize size = QListWidget::sizeHint();
        // Long findings scroll sideways: the scroll bar's room is kept.
        size.setHeight(rows * row + 2 * frameWidth() + horizontalScrollBar()->sizeHint().height());
        return size;
    }
};
} // namespace

CFindingsDock::CFindingsDock(QWidget* parent)
    : QDockWidget(QCoreApplication::translate("FindingsDock", "Findings"), parent),
      m_List(new FindingsList(this)) {
    setObjectName(QStringLiteral("findings"));
    m_List->setUniformItemSizes(true);
    setWidget(m_List);
    connect(m_List, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // A finding of an older state of the database may name another record now.
        if (m_bOutOfDate) {
            CheckAgain();
            return;
        }
        const QVariant list = item->data(LIST_ROLE);
        if (list.isValid())
            emit FindingActivated(list.toInt(), item->data(RECORD_ROLE).toInt());
    });
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible && m_bOutOfDate)
            CheckAgain();
    });
}

void CFindingsDock::DatabaseChanged() {
    m_bOutOfDate = true;
    if (isVisible())
        CheckAgain();
}

void CFindingsDock::CheckAgain() {
    SetFindings(CheckDatabase());
}

void CFindingsDock::SetFindings(const std::vector<DatabaseFinding>& findings) {
    m_bOutOfDate = false;
    // A check made again keeps the place in a long list.
    const int row = m_List->currentRow();
    const int scrolled = m_List->verticalScrollBar()->value();
    m_List->clear();
    for (const DatabaseFinding& f : findings) {
        auto* item = new QListWidgetItem(TranslateMessage(FromCp949(f.text)), m_List);
        item->setData(LIST_ROLE, f.list);
        item->setData(RECORD_ROLE, f.record);
        item->setToolTip(item->text());
    }
    if (findings.empty()) {
        // Mended while the dock was open: it says so rather than going blank.
        auto* none =
            new QListWidgetItem(QCoreApplication::translate("FindingsDock", "No findings"), m_List);
        none->setFlags(Qt::NoItemFlags);
    } else if (row >= 0) {
        m_List->setCurrentRow(std::min(row, m_List->count() - 1), QItemSelectionModel::NoUpdate);
        m_List->verticalScrollBar()->setValue(scrolled);
    }
    setWindowTitle(
        findings.empty()
            ? QCoreApplication::translate("FindingsDock", "Findings")
            : QCoreApplication::translate("FindingsDock", "Findings (%1)").arg(findings.size()));
    m_List->updateGeometry();
}
