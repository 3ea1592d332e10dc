#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class CListCtrlEx;
class QSettings;
class QStackedWidget;
class QTabBar;

// The main view: the four lists of the database, one per tab (satellites, transponders, TV
// channels, radio channels).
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

  signals:
    // Another list is shown (the filter bar follows it).
    void TabChanged(int tab);

  private:
    void Fill(int list, std::vector<int> records);

    void OnSelchangeTab(int tab);
    void StepTab(int step);
    void StoreColumnWidths(int list);

    QSettings* m_Settings = nullptr;

    int m_nShownTab = 0;
    QTabBar* m_Tabs;
    QStackedWidget* m_Stack;
    CListCtrlEx* m_Lists[4];
};
