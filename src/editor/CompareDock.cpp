/*
 * Shows one DatabaseDiff in a dock. SetComparison stores the diff and ShowList picks which of the
 * four lists fills the tree; both rebuild the rows through Fill, as do the two check boxes. Fill
 * turns each RecordDiff into a row coloured by kind and keeps A's index, and B's index where the
 * record can be taken, in item data roles. Activation and the take buttons read these back and
 * emit signals carrying m_List, leaving the change itself to whoever is connected. ShowSummary
 * then rewrites the summary line and the window title.
 */
#include "editor/CompareDock.h"

#include "db/FieldRules.h"
#include "editor/CellValues.h"
#include "uibase/Cp949Text.h"
#include "uibase/Translations.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int RECORD_ROLE = Qt::UserRole;   // the record's index in A, -1 for none
constexpr int TAKE_ROLE = Qt::UserRole + 1; // its index in B when it can be taken, else -1

// The channel lists' Favorite column.
constexpr int FAVORITE_COLUMN = 11;

// Records are shown one-based, and a negative index, meaning no record on that side, gives an
// empty cell.
QString Number(int record) {
    return record < 0 ? QString() : QString::number(record + 1);
}

QString KindWord(RecordDiffKind kind) {
    return TranslateMessage(QString::fromLatin1(RecordDiffKindText(kind)));
}

// A row's kind: the header counts with the same words.
QString KindText(const RecordDiff& r) {
    QString text = KindWord(r.kind);
    // A changed record that has also moved gets the Moved word appended after a comma.
    if (r.kind == RecordDiffKind::Changed && r.moved)
        text += QStringLiteral(", ") + KindWord(RecordDiffKind::Moved);
    return text;
}

// "117 same, 2 changed, 1 only in A": every count, or (`differencesOnly`) the records that are
// the same and the kinds of difference there are.
QString Counts(int same, int changed, int moved, int onlyA, int onlyB, bool differencesOnly) {
    // The parts appear in the order of this array.
    const std::pair<RecordDiffKind, int> counts[] = {{RecordDiffKind::Same, same},
                                                     {RecordDiffKind::Changed, changed},
                                                     {RecordDiffKind::Moved, moved},
                                                     {RecordDiffKind::OnlyA, onlyA},
                                                     {RecordDiffKind::OnlyB, onlyB}};
    QStringList parts;
    for (const auto& [kind, n] : counts) {
        // With differencesOnly, zero counts are dropped but Same always stays; e.g. 117 same, 0
        // changed, 0 moved, 1 only in A, 0 only in B gives just two parts.
        if (differencesOnly && n == 0 && kind != RecordDiffKind::Same)
            continue;
        parts << QCoreApplication::translate("CompareDock", "%1 %2",
                                             "a number of records and their kind of difference")
                     .arg(n)
                     .arg(KindWord(kind));
    }
    return parts.join(QStringLiteral(", "));
}

QString ListName(int list) {
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("CompareDock", "Satellites"),
        QT_TRANSLATE_NOOP("CompareDock", "Transponders"),
        QT_TRANSLATE_NOOP("CompareDock", "TV channels"),
        QT_TRANSLATE_NOOP("CompareDock", "Radio channels"),
    };
    // list indexes names directly, so it must be one of the four lists; ShowSummary passes only
    // LIST_SAT..LIST_RADIO.
    return QCoreApplication::translate("CompareDock", names[list]);
}

QString FieldsText(int list, const RecordDiff& r) {
    const std::span<const ColumnDef> columns = ListColumns(list);
    QStringList parts;
    for (const FieldChange& f : r.fields) {
        // A settings column's values read as the list shows them, favourite groups as the
        // filter bar names them.
        const auto column = std::find_if(columns.begin(), columns.end(),
                                         [&](const ColumnDef& c) { return f.column == c.header; });
        // A field whose name matches no column header gets -1 and its values are shown as plain
        // decoded text.
        const int c = column != columns.end() ? int(column - columns.begin()) : -1;
        // Only the Favorite column of the TV and radio lists shows group names; other fixed-value
        // columns go through ShownCellValue.
        const bool favorite = c == FAVORITE_COLUMN && (list == LIST_TV || list == LIST_RADIO);
        const bool fixed = c >= 0 && IsFixedValueColumn(list, c);
        const auto value = [fixed, favorite](const std::string& text) {
            if (favorite)
                return ShownFavoriteGroups(FromCp949(text));
            return fixed ? ShownCellValue(FromCp949(text)) : FromCp949(text);
        };
        // The field name is translated as a message, while its A and B values are translated only
        // for the columns chosen above.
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
      m_HideMoved(new QCheckBox(QCoreApplication::translate("CompareDock", "Hide moved"))),
      m_Summary(new QLabel),
      m_TakeSelected(new QPushButton(QCoreApplication::translate("CompareDock", "Take Selected"))),
      m_TakeAllOnlyB(
          new QPushButton(QCoreApplication::translate("CompareDock", "Take All Only-in-B"))) {
    // The object name lets a saved window state find this dock again.
    setObjectName(QStringLiteral("compare"));
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    bar->addWidget(m_DifferencesOnly);
    bar->addWidget(m_HideMoved);
    bar->addStretch();
    bar->addWidget(m_TakeSelected);
    bar->addWidget(m_TakeAllOnlyB);
    layout->addLayout(bar);
    m_Summary->setWordWrap(true);
    m_Summary->setContentsMargins(3, 0, 3, 0);
    // Rich text lets ShowSummary bold the current list; every text put into the label is
    // HTML-escaped there.
    m_Summary->setTextFormat(Qt::RichText);
    m_Summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_Summary);
    layout->addWidget(m_Tree);
    setWidget(box);
    // The box is checked before the toggled connections are made, so construction does not run
    // Fill.
    m_DifferencesOnly->setChecked(true);
    m_Tree->setRootIsDecorated(false);
    m_Tree->setUniformRowHeights(true);
    // Rows are read-only, and extended selection lets Take Selected act on several rows at once.
    m_Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_Tree->setHeaderLabels({QCoreApplication::translate("CompareDock", "Difference"),
                             QStringLiteral("A"), QStringLiteral("B"),
                             QCoreApplication::translate("CompareDock", "Name"),
                             QCoreApplication::translate("CompareDock", "Fields (A -> B)")});
    m_Tree->header()->setStretchLastSection(true);
    connect(m_DifferencesOnly, &QCheckBox::toggled, this, [this] { Fill(); });
    connect(m_HideMoved, &QCheckBox::toggled, this, [this] { Fill(); });
    connect(m_Tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // Rows with no record in A, such as those only in B, hold a negative index and emit
        // nothing.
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
        // Rows that cannot be taken hold -1 and are skipped.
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
    // Same records get an invalid colour, which Fill leaves unpainted.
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
    // Out-of-range lists are ignored, which keeps m_List a valid index into m_Diff.tables.
    if (list < LIST_SAT || list > LIST_RADIO)
        return;
    m_List = list;
    Fill();
}

void CCompareDock::Fill() {
    // clear deletes the previous rows before the new ones are built.
    m_Tree->clear();
    const TableDiff& t = m_Diff.tables[static_cast<size_t>(m_List)];
    const bool hideMoved = m_HideMoved->isChecked();
    // The rows are made first and given to the tree at once: every record of a full list is
    // thousands of rows, compared again after every edit.
    QList<QTreeWidgetItem*> items;
    // The reservation is only a capacity guess: the differences alone, or every record of A plus a
    // small margin for those only in B.
    items.reserve(static_cast<qsizetype>(m_DifferencesOnly->isChecked() ? t.records.size()
                                                                        : t.aToB.size() + 16));
    const auto add = [this, hideMoved, &items](const RecordDiff& r) {
        if (hideMoved && r.kind == RecordDiffKind::Moved)
            return;
        auto* item = new QTreeWidgetItem;
        items.append(item);
        item->setText(0, KindText(r));
        item->setText(1, Number(r.a));
        item->setText(2, Number(r.b));
        item->setText(3, FromCp949(r.name));
        item->setText(4, FieldsText(m_List, r));
        item->setToolTip(4, item->text(4));
        item->setData(0, RECORD_ROLE, r.a);
        // Only records B has that are missing from or different in A can be taken; Moved and OnlyA
        // rows get -1.
        const bool takable = r.kind == RecordDiffKind::OnlyB || r.kind == RecordDiffKind::Changed;
        item->setData(0, TAKE_ROLE, takable ? r.b : -1);
        const QColor colour = KindColour(r.kind);
        // Painting every column colours the whole row, not just its first cell.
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
            // Each difference is used when its A index comes up, so this walk relies on t.records
            // being ordered by A with the records only in B last.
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
        // Whatever is left after A's records are the records only in B.
        for (; next < t.records.size(); ++next)
            add(t.records[next]);
    }
    m_Tree->addTopLevelItems(items);
    // Take All Only-in-B is enabled only while this list has records only in B.
    m_TakeAllOnlyB->setEnabled(t.onlyB > 0);
    ShowSummary();
}

void CCompareDock::ShowSummary() {
    int same = 0, changed = 0, moved = 0, onlyA = 0, onlyB = 0;
    QStringList lists;
    // The title's totals add up all four lists, while each list's part of the summary line shows
    // only its own counts.
    for (int list = LIST_SAT; list <= LIST_RADIO; ++list) {
        const TableDiff& t = m_Diff.tables[static_cast<size_t>(list)];
        same += t.same;
        changed += t.changed;
        moved += t.moved;
        onlyA += t.onlyA;
        onlyB += t.onlyB;
        QString text =
            QCoreApplication::translate("CompareDock", "%1: %2")
                .arg(ListName(list), Counts(t.same, t.changed, t.moved, t.onlyA, t.onlyB, true));
        // The list whose rows are shown stands out.
        lists << (list == m_List ? QStringLiteral("<b>%1</b>").arg(text.toHtmlEscaped())
                                 : text.toHtmlEscaped());
    }
    // The configuration line is escaped like the list lines because the label shows rich text.
    lists << QCoreApplication::translate("CompareDock", "System configuration: %1")
                 .arg(m_Diff.configSame ? KindWord(RecordDiffKind::Same)
                                        : QCoreApplication::translate("CompareDock", "different"))
                 .toHtmlEscaped();
    // An HTML middle dot separates the lists, which is why the label is rich text.
    m_Summary->setText(lists.join(QStringLiteral(" &middot; ")));
    // The title uses every count, zeros included, unlike the summary line.
    setWindowTitle(QCoreApplication::translate("CompareDock", "Compare with %1: %2")
                       .arg(m_Other, Counts(same, changed, moved, onlyA, onlyB, false)));
}
