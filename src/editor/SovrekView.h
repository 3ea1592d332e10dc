#pragma once

#include "document/EditHistory.h"

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class CFindBar;
class CListCtrlEx;
class QAction;
class QSettings;
class QStackedWidget;
class QTabBar;

// The main view: the four lists of the database, one per tab (satellites, transponders, TV
// channels, radio channels), and under them the find bar.
class CSovrekView : public QWidget {
    Q_OBJECT
  public:
    explicit CSovrekView(QWidget* parent = nullptr);

    // Refills every list from the tables (each only when its table has records) and shows the
    // satellite tab.
    void ReloadLists();
    // Deletes every row and selects the first tab.
    void ClearLists();

    // The fills the filter bar asks for.
    void FillSatList(const std::string& text);
    void FillTpList(int satFilter, const std::string& text);
    void FillTvList(int satFilter, unsigned favoriteMask);
    void FillRadioList(int satFilter, unsigned favoriteMask);

    // Edits made in a list that the document has not saved yet.
    bool AnyListModified() const;
    void SetListModified(int list, bool modified);
    void ClearListFlags();
    // Stores the text of an editor still open over a cell.
    void CommitOpenEditor();

    int CurrentTab() const;
    // Where the lists' warnings go.
    void SetWarningSink(const std::function<void(const QString&)>& warn);
    CListCtrlEx* List(int list) const { return m_Lists[list]; }
    // Where the column widths the user drags are kept across runs; restores those kept.
    void SetSettings(QSettings* settings);

    // The document's announcement of changed tables (DatabaseTableBit): the lists that show
    // them follow. Fields rewritten in place show their new texts where the rows are;
    // records changed fill the lists again (RefreshLists); another database is left to the
    // document's signals of replacement.
    void OnTablesChanged(unsigned tables, TableChange how);
    // Satellite fields were edited since the database was last saved, opened or made:
    // transponder rows may match other satellite names.
    bool SatellitesEdited() const { return m_bSatellitesEdited; }
    // The tables changed (DatabaseTableBit) by an undo, a redo or a record command: the lists
    // that show them are filled again the way they were last filled (the satellite filter
    // goes when the satellites changed, FiltersReset then), keeping the selected records.
    void RefreshLists(unsigned tables);

    // Records of a list: those of the selected rows (table order), the current row's (-1 for
    // none), those shown in the order of the rows; selecting records' rows.
    std::vector<int> SelectedRecords(int list) const;
    int CurrentRecord(int list) const;
    std::vector<int> ShownRecords(int list) const;
    void SelectRecords(int list, const std::vector<int>& records);
    // Shows a list and selects a record's row; a record the filter hides is shown by filling
    // that list without filter (FiltersReset then).
    void ShowRecord(int list, int record);
    // Shows a list and selects the rows of these records that it shows.
    void ShowRecords(int list, const std::vector<int>& records);
    // The header of the column a list's rows are sorted by, empty for table order.
    QString SortColumnName(int list) const;
    void ClearSort(int list);

    // The rows the current tab's list shows and the records its table holds.
    int ShownRecordCount() const;
    int TableRecordCount() const;

    // Find: Ctrl+F opens the find bar, F3 / Shift+F3 find the next / previous match; they
    // work anywhere in the window and can go into a menu as they are.
    QAction* FindAction() const { return m_FindAction; }
    QAction* FindNextAction() const { return m_FindNextAction; }
    QAction* FindPreviousAction() const { return m_FindPreviousAction; }
    CFindBar* FindBar() const { return m_FindBar; }
    // Looks for the find bar's text from the current row of the current tab (`inclusive`: that
    // row first, otherwise last) forward (+1) or back (-1) through the rows the lists show;
    // shows the match's tab and selects and shows its row. Whether there was a match.
    bool FindMatch(int step, bool inclusive);

  signals:
    // Another list is shown (the filter bar follows it).
    void TabChanged(int tab);
    // The current tab's list shows other rows, or another list is shown.
    void ShownCountChanged();
    // The satellites changed, so the lists show all records again: the filter bar starts over.
    void FiltersReset();
    // RefreshLists showed the tables (DatabaseTableBit) again after a change of their records.
    void TablesRefreshed(unsigned tables);
    // Rows of a list were dragged to another place (see CListCtrlEx::MoveDropped).
    void MoveDropped(int list, const std::vector<int>& records, int target);
    // Edits set a field on several rows (see CListCtrlEx::FieldSetOnRows).
    void FieldSetOnRows(const QString& column, int rows, int changed);
    // A short note for the status bar (see CListCtrlEx::StatusMessage).
    void StatusMessage(const QString& text);
    // A name went past its 11 bytes (see CListCtrlEx::TextLimited).
    void TextLimited(const QString& text, bool stored);

  private:
    void Fill(int list, std::vector<int> records);
    // Fills a list with every record of its table.
    void FillUnfiltered(int list);
    // Fills a list and keeps how, for RefreshLists.
    void FillWith(int list, std::function<std::vector<int>()> fill);

    void OnSelchangeTab(int tab);
    void StepTab(int step);
    void StoreColumnWidths(int list);
    void CreateFind();
    // F3 / Shift+F3: the bar opens if it was closed; a text in it is looked for.
    void FindAgain(int step);

    // Which lists show a table's records (bits 1 << LIST_...): transponder rows show satellite
    // names, channel rows transponder numbers, and the satellite filter of every list goes
    // through the transponders.
    static unsigned ListsShowing(unsigned tables);

    QSettings* m_Settings = nullptr;
    bool m_bSatellitesEdited = false;

    int m_nShownTab = 0;
    QTabBar* m_Tabs;
    QStackedWidget* m_Stack;
    CListCtrlEx* m_Lists[4];
    // How each list was last filled (its filter).
    std::function<std::vector<int>()> m_Refill[4];
    CFindBar* m_FindBar = nullptr;
    QAction* m_FindAction = nullptr;
    QAction* m_FindNextAction = nullptr;
    QAction* m_FindPreviousAction = nullptr;
};
