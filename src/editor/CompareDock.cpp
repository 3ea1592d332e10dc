#include "editor/CompareDock.h"

#include "app/Translations.h"
#include "db/FieldRules.h"
#include "editor/CellValues.h"
#include "editor/Cp949Text.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int RECORD_ROLE = Qt::UserRole;   // the record's index in A, -1 for none
constexpr int TAKE_ROLE = Qt::UserRole + 1; // its index in B when it can be taken, else -1

QString Number(int record) {
    return record < 0 ? QString() : QString::number(record + 1);
}

QString FieldsText(int list, const RecordDiff& r) {
    const std::span<const ColumnDef> columns = ListColumns(list);
    QStringList parts;
    for (const FieldChange& f : r.fields) {
        // A settings column's values read as the list shows them.
        const auto column = std::find_if(columns.begin(), columns.end(),
                                         [&](const ColumnDef& c) { return f.column == c.header; });
        const bool fixed =
            column != columns.end() && IsFixedValueColumn(list, int(column - columns.begin()));
        const auto value = [fixed](const std::string& text) {
            return fixed ? ShownCellValue(FromCp949(text)) : FromCp949(text);
        };
        parts << QStringLiteral("%1: %2 -> %3")
                     .arg(TranslateMessage(QString::fromLatin1(f.column.c_str())), value(f.a),
                          value(f.b));
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace

CCompareDock::CCompareDock(QWidget* parent)
    : QDockWidget(QCoreApplication::translate("CompareDock", "Compare"), parent),
      m_Tree(new QTreeWidget), m_DifferencesOnly(new QCheckBox(
                                   QCoreApplication::translate("CompareDock", "Differences only"))),
      m_TakeSelected(new QPushButton(QCoreApplication::translate("CompareDock", "Take Selected"))),
      m_TakeAllOnlyB(
          new QPushButton(QCoreApplication::translate("CompareDock", "Take All Only-in-B"))) {
    setObjectName(QStringLiteral("compare"));
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_DifferencesOnly);
    bar->addStretch();
    bar->addWidget(m_TakeSelected);
    bar->addWidget(m_TakeAllOnlyB);
    layout->addLayout(bar);
    layout->addWidget(m_Tree);
    setWidget(box);
    m_DifferencesOnly->setChecked(true);
    m_Tree->setRootIsDecorated(false);
    m_Tree->setUniformRowHeights(true);
    m_Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_Tree->setHeaderLabels({QCoreApplication::translate("CompareDock", "Difference"),
                             QStringLiteral("A"), QStringLiteral("B"),
                             QCoreApplication::translate("CompareDock", "Name"),
                             QCoreApplication::translate("CompareDock", "Fields (A -> B)")});
    m_Tree->header()->setStretchLastSection(true);
    connect(m_DifferencesOnly, &QCheckBox::toggled, this, [this] { Fill(); });
    connect(m_Tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        const int record = item->data(0, RECORD_ROLE).toInt();
        if (record >= 0)
            emit RecordActivated(m_List, record);
    });
    connect(m_TakeSelected, &QPushButton::clicked, this,
            [this] { emit TakeSelected(m_List, SelectedTakable()); });
    connect(m_TakeAllOnlyB, &QPushButton::clicked, this, [this] { emit TakeAllOnlyB(m_List); });
}

std::vector<int> CCompareDock::SelectedTakable() const {
    std::vector<int> records;
    for (const QTreeWidgetItem* item : m_Tree->selectedItems()) {
        const int b = item->data(0, TAKE_ROLE).toInt();
        if (b >= 0)
            records.push_back(b);
    }
    return records;
}

QColor CCompareDock::KindColour(RecordDiffKind kind) {
    switch (kind) {
    case RecordDiffKind::Changed:
        return QColor(0xFF, 0xF1, 0xB8); // yellow
    case RecordDiffKind::Moved:
        return QColor(0xD6, 0xE6, 0xFF); // blue
    case RecordDiffKind::OnlyA:
        return QColor(0xFF, 0xD6, 0xD6); // red
    case RecordDiffKind::OnlyB:
        return QColor(0xD8, 0xF5, 0xD0); // green
    default:
        return QColor();
    }
}

void CCompareDock::SetComparison(const QString& other, const DatabaseDiff& diff) {
    m_Other = other;
    m_Diff = diff;
    Fill();
}

void CCompareDock::ShowList(int list) {
    if (list < LIST_SAT || list > LIST_RADIO)
        return;
    m_List = list;
    Fill();
}

void CCompareDock::Fill() {
    m_Tree->clear();
    const TableDiff& t = m_Diff.tables[static_cast<size_t>(m_List)];
    // The rows are made outside the tree and go in at once: a row in the tree announces each
    // of its texts and colours to the view, thousands of rows times a dozen.
    QList<QTreeWidgetItem*> items;
    const auto add = [this, &items](const RecordDiff& r) {
        auto* item = new QTreeWidgetItem;
        items << item;
        item->setText(0, TranslateMessage(QString::fromLatin1(RecordDiffKindText(r.kind))) +
                             (r.kind == RecordDiffKind::Changed && r.moved
                                  ? QCoreApplication::translate("CompareDock", ", moved")
                                  : QString()));
        item->setText(1, Number(r.a));
        item->setText(2, Number(r.b));
        item->setText(3, FromCp949(r.name));
        item->setText(4, FieldsText(m_List, r));
        item->setToolTip(4, item->text(4));
        item->setData(0, RECORD_ROLE, r.a);
        const bool takable = r.kind == RecordDiffKind::OnlyB || r.kind == RecordDiffKind::Changed;
        item->setData(0, TAKE_ROLE, takable ? r.b : -1);
        const QColor colour = KindColour(r.kind);
        if (colour.isValid()) {
            for (int c = 0; c < m_Tree->columnCount(); ++c)
                item->setBackground(c, colour);
        }
    };
    if (m_DifferencesOnly->isChecked()) {
        for (const RecordDiff& r : t.records)
            add(r);
    } else {
        // Every record of A in its order, each difference where it is, then those only in B.
        size_t next = 0;
        for (int a = 0; a < static_cast<int>(t.aToB.size()); ++a) {
            if (next < t.records.size() && t.records[next].a == a) {
                add(t.records[next++]);
            } else if (t.aToB[a] >= 0) {
                RecordDiff same;
                same.a = a;
                same.b = t.aToB[a];
                same.name = CellText(m_List, a, m_List == LIST_TP ? 2 : 1);
                add(same);
            }
        }
        for (; next < t.records.size(); ++next)
            add(t.records[next]);
    }
    m_Tree->addTopLevelItems(items);
    setWindowTitle(
        QCoreApplication::translate("CompareDock",
                                    "Compare with %1: %2 same, %3 changed, %4 moved, %5 only here, "
                                    "%6 only there")
            .arg(m_Other)
            .arg(t.same)
            .arg(t.changed)
            .arg(t.moved)
            .arg(t.onlyA)
            .arg(t.onlyB));
    m_TakeAllOnlyB->setEnabled(t.onlyB > 0);
}
