/*
 * Builds the four list tabs over a stack of CListCtrlEx tables and keeps them in step with the
 * database. Each fill stores its query in m_Refill. When records are added or removed,
 * RefreshLists runs that query again and keeps the selection on records that still exist. It falls
 * back to an unfiltered fill when satellites changed or no query is stored. A field edit only
 * makes the lists read their texts again, so rows neither move nor leave. Find searches the lists
 * the bar's scope names through FindRecord, and column widths persist in QSettings once
 * SetSettings has been called.
 */
#include "editor/SovrekView.h"

#include "db/Database.h"
#include "db/DatabaseDelta.h"
#include "db/FieldRules.h"
#include "db/FindRecords.h"
#include "editor/FindBar.h"
#include "editor/ListCtrlEx.h"
#include "uibase/Cp949Text.h"
#include "uibase/Resources.h"
#include "uibase/Translations.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollBar>

#include <QHeaderView>
#include <QSettings>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
// There is one key per list index, so each tab keeps its own widths.
QString WidthsKey(int list) {
    return QStringLiteral("Column Widths/List%1").arg(list);
}
} // namespace

CSovrekView::CSovrekView(QWidget* parent) : QWidget(parent) {
    InitSovrekResources();
    m_Tabs = new QTabBar(this);
    m_Tabs->addTab(QIcon(":/icons/tab-satellite.svg"),
                   QCoreApplication::translate("SovrekView", "Satllite"));
    m_Tabs->addTab(QIcon(":/icons/tab-transponder.svg"),
                   QCoreApplication::translate("SovrekView", "Transponder"));
    m_Tabs->addTab(QIcon(":/icons/tab-tv.svg"),
                   QCoreApplication::translate("SovrekView", "TV Channel"));
    m_Tabs->addTab(QIcon(":/icons/tab-radio.svg"),
                   QCoreApplication::translate("SovrekView", "Radio Channel"));
    m_Stack = new QStackedWidget(this);
    // The loop index is the list index, so tab t, stack page t and m_Lists[t] stay aligned; every
    // lookup through CurrentTab relies on this.
    for (int t = 0; t < 4; ++t) {
        m_Lists[t] = new CListCtrlEx(m_Stack);
        m_Lists[t]->SetTabNum(t);
        QStringList headers;
        QList<int> widths;
        for (const ColumnDef& c : ListColumns(t)) {
            headers << TranslateMessage(QString::fromLatin1(c.header));
            widths << c.width;
        }
        m_Lists[t]->SetColumns(headers, widths);
        m_Stack->addWidget(m_Lists[t]);
        QAbstractItemModel* rows = m_Lists[t]->model();
        // Only the shown tab's count is announced. Fills of hidden lists stay silent until
        // OnSelchangeTab announces on a tab change.
        const auto announce = [this, t] {
            if (t == CurrentTab())
                emit ShownCountChanged();
        };
        connect(rows, &QAbstractItemModel::modelReset, this, announce);
        connect(rows, &QAbstractItemModel::rowsInserted, this, announce);
        connect(rows, &QAbstractItemModel::rowsRemoved, this, announce);
        // The list's index is added here, so the receiver knows which table the dropped records
        // belong to.
        connect(m_Lists[t], &CListCtrlEx::MoveDropped, this,
                [this, t](const std::vector<int>& records, int target) {
                    emit MoveDropped(t, records, target);
                });
        connect(m_Lists[t], &CListCtrlEx::FieldSetOnRows, this, &CSovrekView::FieldSetOnRows);
        connect(m_Lists[t], &CListCtrlEx::StatusMessage, this, &CSovrekView::StatusMessage);
        connect(m_Lists[t], &CListCtrlEx::TextLimited, this, &CSovrekView::TextLimited);
        // Transponders keep their slots (their TP IDs); the other lists' rows can be dragged.
        m_Lists[t]->SetRowsMovable(t != LIST_TP);
    }
    connect(m_Tabs, &QTabBar::currentChanged, this, &CSovrekView::OnSelchangeTab);
    // Ctrl+Tab and Ctrl+Shift+Tab go through the tabs from anywhere in the view but an open
    // in-place editor, which keeps its keys.
    const struct {
        QKeySequence keys;
        int step;
    } tabKeys[] = {{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
                   {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1}};
    for (const auto& k : tabKeys) {
        auto* shortcut = new QShortcut(k.keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step = k.step] { StepTab(step); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 4, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(m_Tabs);
    layout->addWidget(m_Stack, 1);
    CreateFind();
    layout->addWidget(m_FindBar);
}

void CSovrekView::CreateFind() {
    m_FindBar = new CFindBar(this);
    m_FindBar->hide();
    connect(m_FindBar, &CFindBar::FindRequested, this, &CSovrekView::FindMatch);
    // Closing the bar hands the focus back to the list that is shown.
    connect(m_FindBar, &CFindBar::Closed, this, [this] { m_Lists[CurrentTab()]->setFocus(); });
    const auto action = [this](const QString& text, const QKeySequence& keys) {
        auto* a = new QAction(text, this);
        a->setShortcut(keys);
        // WindowShortcut makes Ctrl+F and F3 work anywhere in the window, not only inside the
        // view.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        return a;
    };
    m_FindAction = action(QCoreApplication::translate("SovrekView", "&Find..."),
                          QKeySequence(Qt::CTRL | Qt::Key_F));
    m_FindNextAction =
        action(QCoreApplication::translate("SovrekView", "Find &Next"), QKeySequence(Qt::Key_F3));
    m_FindPreviousAction = action(QCoreApplication::translate("SovrekView", "Find Pr&evious"),
                                  QKeySequence(Qt::SHIFT | Qt::Key_F3));
    connect(m_FindAction, &QAction::triggered, m_FindBar, &CFindBar::Open);
    connect(m_FindNextAction, &QAction::triggered, this, [this] { FindAgain(1); });
    connect(m_FindPreviousAction, &QAction::triggered, this, [this] { FindAgain(-1); });
}

// If the bar is hidden or blank, F3 first opens it. The search runs only if the bar then holds
// text that is not blank.
void CSovrekView::FindAgain(int step) {
    if (m_FindBar->isHidden() || m_FindBar->Text().trimmed().isEmpty()) {
        m_FindBar->Open();
        if (m_FindBar->Text().trimmed().isEmpty())
            return;
    }
    FindMatch(step, false);
}

// inclusive goes straight to FindRecord; FindAgain always passes false.
bool CSovrekView::FindMatch(int step, bool inclusive) {
    const QString typed = m_FindBar->Text();
    if (typed.trimmed().isEmpty()) {
        m_FindBar->SetStatus(QString());
        return false;
    }
    const int tab = CurrentTab();
    std::vector<FindRows> rows;
    FindPlace from;
    // Lists are gathered in the order ListsToSearch gives. from points at the current tab's entry
    // and its current row, which is -1 when there is none; if the current tab is not searched,
    // from keeps its default.
    for (int list : ListsToSearch(m_FindBar->Scope(), tab)) {
        if (list == tab)
            from = FindPlace{static_cast<int>(rows.size()), m_Lists[list]->currentIndex().row()};
        rows.push_back(FindRows{list, m_Lists[list]->ShownRecords()});
    }
    // The typed text goes through ToCp949 before matching; an empty optional means no record
    // matched in any searched list.
    const std::optional<FindHit> hit = FindRecord(ToCp949(typed), rows, from, step, inclusive);
    if (!hit) {
        m_FindBar->SetStatus(QCoreApplication::translate("SovrekView", "No match"));
        return false;
    }
    QString status;
    if (hit->wrapped)
        status = step > 0 ? QCoreApplication::translate("SovrekView", "Continued from the top")
                          : QCoreApplication::translate("SovrekView", "Continued from the bottom");
    m_FindBar->SetStatus(status);
    // Showing another tab gives the focus to the list that was shown; typing goes on in the bar.
    const bool typing = m_FindBar->isAncestorOf(QApplication::focusWidget());
    if (hit->list != tab)
        m_Tabs->setCurrentIndex(hit->list);
    CListCtrlEx* list = m_Lists[hit->list];
    // The column stays where the cursor was. With no current index column() gives -1, so column 0
    // is used.
    const int column = std::max(list->currentIndex().column(), 0);
    // The row comes into sight without moving the list sideways.
    const int across = list->horizontalScrollBar()->value();
    // Setting the current index and scrolling to it can move the list sideways, and restoring the
    // saved value undoes that.
    list->setCurrentIndex(list->model()->index(hit->position, column));
    list->scrollTo(list->currentIndex());
    list->horizontalScrollBar()->setValue(across);
    if (typing)
        m_FindBar->TextField()->setFocus();
    return true;
}

int CSovrekView::ShownRecordCount() const {
    return m_Lists[CurrentTab()]->model()->rowCount();
}

int CSovrekView::TableRecordCount() const {
    return ListRecordCount(CurrentTab());
}

// Fill leaves m_Refill alone, so only a query stored through FillWith is repeated by a refresh.
void CSovrekView::Fill(int list, std::vector<int> records) {
    m_Lists[list]->TextModel()->SetRecords(std::move(records));
}

// The query is stored before it runs, so RefreshLists repeats exactly this filter.
void CSovrekView::FillWith(int list, std::function<std::vector<int>()> fill) {
    m_Refill[list] = std::move(fill);
    Fill(list, m_Refill[list]());
}

void CSovrekView::FillSatList(const std::string& text) {
    // The text is captured by value, so the stored query outlives the caller's string.
    FillWith(LIST_SAT, [text] { return ::FillSatList(text); });
}

void CSovrekView::FillTpList(int satFilter, const std::string& text) {
    FillWith(LIST_TP, [satFilter, text] { return ::FillTpList(satFilter, text); });
}

void CSovrekView::FillTvList(int satFilter, unsigned favoriteMask) {
    FillWith(LIST_TV, [satFilter, favoriteMask] { return ::FillTvList(satFilter, favoriteMask); });
}

void CSovrekView::FillRadioList(int satFilter, unsigned favoriteMask) {
    FillWith(LIST_RADIO,
             [satFilter, favoriteMask] { return ::FillRadioList(satFilter, favoriteMask); });
}

// Any list other than satellites, transponders or TV falls through to the radio list.
void CSovrekView::FillUnfiltered(int list) {
    switch (list) {
    case LIST_SAT:
        FillSatList("");
        break;
    case LIST_TP:
        FillTpList(ALL_SATELLITES, "");
        break;
    case LIST_TV:
        FillTvList(ALL_SATELLITES, ALL_FAVORITES);
        break;
    default:
        FillRadioList(ALL_SATELLITES, ALL_FAVORITES);
        break;
    }
}

// Maps changed tables to the lists that show their data. Satellites reach all four lists (0xF sets
// bits 0 to 3). Transponders reach their own list and both channel lists. A channel table reaches
// only its own list. TABLE_BIT_TV alone gives 1 << LIST_TV.
unsigned CSovrekView::ListsShowing(unsigned tables) {
    unsigned lists = 0;
    if (tables & TABLE_BIT_SAT)
        lists |= 0xF;
    if (tables & TABLE_BIT_TP)
        lists |= (1u << LIST_TP) | (1u << LIST_TV) | (1u << LIST_RADIO);
    if (tables & TABLE_BIT_TV)
        lists |= 1u << LIST_TV;
    if (tables & TABLE_BIT_RADIO)
        lists |= 1u << LIST_RADIO;
    return lists;
}

void CSovrekView::OnTablesChanged(unsigned tables, TableChange how) {
    switch (how) {
    // Replaced does nothing here, Records refills the affected lists, and Fields only reads their
    // texts again.
    case TableChange::Replaced:
        return;
    case TableChange::Records:
        RefreshLists(tables);
        return;
    case TableChange::Fields:
        break;
    }
    // The rows stay where they are (an edit does not move its row out of a sort or a filter);
    // what they show is read again.
    const unsigned lists = ListsShowing(tables);
    for (int t = 0; t < 4; ++t) {
        if (lists & (1u << t))
            m_Lists[t]->TextModel()->RecordsChanged();
    }
    // Read by OnSelchangeTab when the satellite tab is left; ClearListFlags clears it.
    if (tables & TABLE_BIT_SAT)
        m_bSatellitesEdited = true;
}

void CSovrekView::RefreshLists(unsigned tables) {
    const unsigned lists = ListsShowing(tables);
    // Satellite numbers in a filter name other satellites now: every list shows all again.
    const bool resetFilters = (tables & TABLE_BIT_SAT) != 0;
    for (int t = 0; t < 4; ++t) {
        if (!(lists & (1u << t)))
            continue;
        // The selection and current record are read before the fill, because the fill resets the
        // model and loses both.
        const std::vector<int> selected = m_Lists[t]->SelectedRecords();
        const int current = CurrentRecord(t);
        if (resetFilters || !m_Refill[t]) {
            FillUnfiltered(t);
        } else {
            Fill(t, m_Refill[t]());
        }
        std::vector<int> keep;
        // Records at or past the table's new count no longer exist and are dropped; after the
        // table shrinks to 10 records, record 12 is not selected again. The current record is used
        // only when no selected record survives.
        for (int r : selected) {
            if (r < ListRecordCount(t))
                keep.push_back(r);
        }
        if (keep.empty() && current >= 0 && current < ListRecordCount(t))
            keep.push_back(current);
        m_Lists[t]->SelectRecords(keep);
    }
    // FiltersReset is sent once, after every affected list has been refilled.
    if (resetFilters)
        emit FiltersReset();
    emit TablesRefreshed(tables);
}

std::vector<int> CSovrekView::SelectedRecords(int list) const {
    return m_Lists[list]->SelectedRecords();
}

int CSovrekView::CurrentRecord(int list) const {
    const QModelIndex current = m_Lists[list]->currentIndex();
    return current.isValid() ? m_Lists[list]->RecordOfRow(current.row()) : -1;
}

std::vector<int> CSovrekView::ShownRecords(int list) const {
    return m_Lists[list]->ShownRecords();
}

void CSovrekView::SelectRecords(int list, const std::vector<int>& records) {
    m_Lists[list]->SelectRecords(records);
}

// Only a valid list and a record inside its table are shown. If the filtered rows do not show the
// record, the list is refilled unfiltered so the record has a row to select.
void CSovrekView::ShowRecord(int list, int record) {
    if (list < 0 || list > 3 || record < 0 || record >= ListRecordCount(list))
        return;
    m_Tabs->setCurrentIndex(list);
    if (m_Lists[list]->RowOfRecord(record) < 0) {
        FillUnfiltered(list);
        emit FiltersReset();
    }
    m_Lists[list]->SelectRecords({record});
    m_Lists[list]->setFocus();
}

void CSovrekView::ShowRecords(int list, const std::vector<int>& records) {
    if (list < 0 || list > 3)
        return;
    m_Tabs->setCurrentIndex(list);
    m_Lists[list]->SelectRecords(records);
}

// An empty name means the list is not sorted.
QString CSovrekView::SortColumnName(int list) const {
    const int column = m_Lists[list]->SortColumn();
    if (column < 0)
        return QString();
    return m_Lists[list]->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

void CSovrekView::ClearSort(int list) {
    m_Lists[list]->ClearSort();
}

// Only tables that hold records are filled; lists of empty tables keep what they show. The first
// tab is then shown.
void CSovrekView::ReloadLists() {
    if (g_SatCount)
        FillSatList("");
    if (g_TpCount)
        FillTpList(ALL_SATELLITES, "");
    if (g_ChCount[ID_CH_TV_SERVICE])
        FillTvList(ALL_SATELLITES, ALL_FAVORITES);
    if (g_ChCount[ID_CH_RADIO_SERVICE])
        FillRadioList(ALL_SATELLITES, ALL_FAVORITES);
    m_Tabs->setCurrentIndex(0);
}

// Dropping the stored queries makes the next RefreshLists fill unfiltered instead of repeating a
// query over the closed data.
void CSovrekView::ClearLists() {
    for (int t = 0; t < 4; ++t) {
        m_Lists[t]->TextModel()->Clear();
        m_Refill[t] = nullptr;
    }
    m_Tabs->setCurrentIndex(0);
}

bool CSovrekView::AnyListModified() const {
    for (const CListCtrlEx* list : m_Lists) {
        if (list->m_bModified)
            return true;
    }
    return false;
}

void CSovrekView::SetListModified(int list, bool modified) {
    if (list >= 0 && list < 4)
        m_Lists[list]->m_bModified = modified;
}

void CSovrekView::ClearListFlags() {
    m_bSatellitesEdited = false;
    for (CListCtrlEx* list : m_Lists)
        list->m_bModified = false;
}

int CSovrekView::CurrentTab() const {
    return m_Tabs->currentIndex();
}

void CSovrekView::SetWarningSink(const std::function<void(const QString&)>& warn) {
    for (CListCtrlEx* list : m_Lists)
        list->m_Warn = warn;
}

void CSovrekView::OnSelchangeTab(int tab) {
    // The list that was shown takes the focus first, so an editor still open commits.
    if (m_nShownTab >= 0 && m_nShownTab < 4)
        m_Lists[m_nShownTab]->setFocus();
    // A satellite name edited on the first tab reaches the transponder list here.
    if (m_nShownTab == LIST_SAT && m_bSatellitesEdited && g_TpCount)
        FillTpList(ALL_SATELLITES, "");
    // The tab being left is recorded only after the focus and refill steps above, because both of
    // them read it.
    m_nShownTab = tab;
    m_Stack->setCurrentIndex(tab);
    emit TabChanged(tab);
    emit ShownCountChanged();
}

void CSovrekView::StepTab(int step) {
    const int count = m_Tabs->count();
    // Adding count before the modulo keeps the result non-negative: from tab 0 with step -1 and
    // four tabs, (0 - 1 + 4) % 4 = 3.
    m_Tabs->setCurrentIndex((m_Tabs->currentIndex() + step + count) % count);
}

void CSovrekView::SetSettings(QSettings* settings) {
    m_Settings = settings;
    if (!m_Settings)
        return;
    for (int t = 0; t < 4; ++t) {
        QHeaderView* header = m_Lists[t]->horizontalHeader();
        const QStringList kept = m_Settings->value(WidthsKey(t)).toStringList();
        // Widths kept for another set of columns mean nothing here.
        if (kept.size() == header->count()) {
            for (int c = 0; c < kept.size(); ++c) {
                bool ok = false;
                const int width = kept[c].toInt(&ok);
                // An entry that is not a number, or is negative, leaves that column's width as it
                // is.
                if (ok && width >= 0)
                    m_Lists[t]->setColumnWidth(c, width);
            }
        }
        // The connection is made after the stored widths are applied, so restoring them does not
        // write them straight back.
        connect(header, &QHeaderView::sectionResized, this, [this, t] { StoreColumnWidths(t); });
    }
}

// Stores every column's width as a list of strings, the form SetSettings reads back.
void CSovrekView::StoreColumnWidths(int list) {
    if (!m_Settings)
        return;
    QStringList widths;
    for (int c = 0; c < m_Lists[list]->horizontalHeader()->count(); ++c)
        widths << QString::number(m_Lists[list]->columnWidth(c));
    m_Settings->setValue(WidthsKey(list), widths);
}

void CSovrekView::CommitOpenEditor() {
    // An editor ends, and stores its text, when it loses the focus to its list.
    CListCtrlEx* list = m_Lists[CurrentTab()];
    // The focus moves only when a widget sits directly in the viewport, which is taken to be the
    // open editor.
    if (list->viewport()->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        list->setFocus();
}
