#pragma once

#include <QWidget>

class QLabel;
class QTabBar;

// The main view: the four lists of the database, one per tab. This first form shows the
// tabs and what the tables hold; the editable lists come with the channel editor.
class CSovrekView : public QWidget {
    Q_OBJECT
  public:
    explicit CSovrekView(QWidget* parent = nullptr);

    // Refills every list from the tables and shows the satellite tab.
    void ReloadLists();
    // Deletes every row and selects the first tab.
    void ClearLists();

    // Edits made in a list that the document has not saved yet.
    bool AnyListModified() const;
    void SetListModified(int list, bool modified);
    void ClearListFlags();
    // Stores the text of an editor still open over a cell.
    void CommitOpenEditor() {}

    int CurrentTab() const;

  private:
    QTabBar* m_Tabs;
    QLabel* m_Summary;
    bool m_bModified[4] = {false, false, false, false};
};
