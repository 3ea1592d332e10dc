#pragma once

#include "editor/FilterBar.h"
#include "editor/InfoBar.h"

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QRect>

#include <cstdint>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;
class QUrl;
class CSovrekView;
class CFindingsDock;

// The main window: menu, toolbar, status bar, the filter bar at the top and the STB
// information bar at the bottom.
class CMainFrame : public QMainWindow {
    Q_OBJECT
  public:
    explicit CMainFrame(QWidget* parent = nullptr);

    // The action of a command identifier, or nullptr.
    QAction* Action(int id) const { return m_Actions.value(id, nullptr); }
    QMenu* DatabaseMenu() const { return m_DatabaseMenu; }
    // The record commands and find; the application fills it.
    QMenu* EditMenu() const { return m_EditMenu; }
    // The findings of "Check Database", docked under the lists; hidden until a check shows it.
    CFindingsDock* FindingsDock() const { return m_FindingsDock; }
    // The file a drop names: the first URL's local file, its name the bytes the system has
    // (as LocalPath.h carries them); empty when it names none.
    static QString DroppedFilePath(const QList<QUrl>& urls);

    // The STB information bar under the lists, and the ways to it the window has always had.
    CInfoBar* InfoBar() const { return m_InfoBar; }
    void SetStbInfo(const QString& hardware, const QString& software, bool connected) {
        m_InfoBar->SetStbInfo(hardware, software, connected);
    }
    enum InfoSelector {
        INFO_NONE = CInfoBar::INFO_NONE,
        INFO_FILE = CInfoBar::INFO_FILE,
        INFO_BOX = CInfoBar::INFO_BOX
    };
    void ShowInfoString(int selector) { m_InfoBar->ShowInfoString(selector); }
    void ShowChannelCounts(bool show) { m_InfoBar->ShowChannelCounts(show); }
    void ShowDataVersion(bool show) { m_InfoBar->ShowDataVersion(show); }
    void ShowIncompleteDatabase() { m_InfoBar->ShowIncompleteDatabase(); }
    QString FieldText(int control) const { return m_InfoBar->FieldText(control); }
    void SetFileStbInfo(const QString& text) { m_InfoBar->SetFileStbInfo(text); }

    // The filter bar over the lists.
    CFilterBar* FilterBar() const { return m_FilterBar; }
    void FillFilterCombos(int tab) { m_FilterBar->FillCombos(tab); }
    void ClearFilterCombos() { m_FilterBar->ClearCombos(); }
    void ResetFilterSelections() { m_FilterBar->ResetSelections(); }
    QComboBox* SatelliteCombo() const { return m_FilterBar->SatelliteCombo(); }
    QLabel* RecordCountLabel() const { return m_FilterBar->RecordCountLabel(); }
    QComboBox* FavoriteCombo() const { return m_FilterBar->FavoriteCombo(); }
    QComboBox* BitRateCombo() const { return m_FilterBar->BitRateCombo(); }
    uint32_t SelectedBitRate() const { return m_FilterBar->SelectedBitRate(); }

    // The view the filter bar fills and the information bar counts the channels of.
    void SetView(CSovrekView* view);

    // Enables and disables commands as the database and the rules say.
    void UpdateCommandUi();
    // "<document> - Sovrek 02.2i Users"
    void SetDocumentTitle(const QString& title);
    void SetRecentFiles(const QStringList& files);

    // The status bar's message pane ("Ready" when no prompt covers it) and the CAP, NUM and
    // SCRL indicators (0, 1, 2), each showing its name while its key is locked.
    QLabel* MessagePane() const { return m_MessagePane; }
    QLabel* LockPane(int index) const { return m_LockPanes[index]; }
    // Where the indicators read the lock keys (LockKeys.h bits); the desktop's by default.
    void SetLockKeySource(std::function<int()> source);

    // The first start (no kept placement) on the screen `screen` whose free area (the screen
    // less its panels) is `available`: where the formula puts the window, grown to the
    // window's minimum size and, once shown, to FIRST_START_ROWS rows of the list in view; all
    // of it within `available`.
    void PlaceForFirstStart(const QRect& screen, const QRect& available);
    static constexpr int FIRST_START_ROWS = 10;

  public slots:
    // A short note in the status bar for ten seconds.
    void ShowStatus(const QString& text);

  signals:
    void FileDropped(const QString& path);
    void RecentFileChosen(const QString& path);
    // The window closes (nothing held it open): the moment to keep its size and place.
    void Closing();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void UpdateLockPanes();

    QMap<int, QAction*> m_Actions;
    QList<QAction*> m_RecentActions;
    QAction* m_RecentSeparator = nullptr;
    QMenu* m_DatabaseMenu = nullptr;
    QMenu* m_EditMenu = nullptr;
    CFindingsDock* m_FindingsDock = nullptr;
    QToolBar* m_ToolBar = nullptr;
    CFilterBar* m_FilterBar = nullptr;
    CInfoBar* m_InfoBar = nullptr;
    QLabel* m_MessagePane = nullptr;
    QLabel* m_LockPanes[3] = {};
    std::function<int()> m_LockKeySource;
    CSovrekView* m_View = nullptr;
    // The free area a first start keeps the window in; empty once it has grown (or on a start
    // that restored the kept placement).
    QRect m_FirstStartArea;
    void GrowToListRows(int rows);
};
