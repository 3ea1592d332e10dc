#pragma once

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

    // Information bar operations.
    void SetStbInfo(const QString& hardware, const QString& software, bool connected);
    enum InfoSelector { INFO_NONE = 0, INFO_FILE = 1, INFO_BOX = 2 };
    void ShowInfoString(int selector);
    void ShowChannelCounts(bool show);
    void ShowDataVersion(bool show);
    // In place of the file's data version: the tables hold only part of the box's database.
    void ShowIncompleteDatabase();
    // The text of an information bar field by its control number (1012 ... 1027).
    QString FieldText(int control) const;
    void SetFileStbInfo(const QString& text) { m_FileStbInfo = text; }

    // Filter bar operations.
    void FillFilterCombos(int tab);
    void ClearFilterCombos();
    void ResetFilterSelections();
    QComboBox* SatelliteCombo() const { return m_SatCombo; }
    // "N of M": the current list's rows and its table's records.
    QLabel* RecordCountLabel() const { return m_RecordCount; }
    QComboBox* FavoriteCombo() const { return m_FavCombo; }
    QComboBox* BitRateCombo() const { return m_BitRateCombo; }
    uint32_t SelectedBitRate() const;

    // The view the filter bar asks to refill its lists.
    void SetView(CSovrekView* view);
    // The satellite filter value of the current selections (a satellite index, or
    // ALL_SATELLITES).
    int SatelliteFilterValue() const;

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
    bool eventFilter(QObject* watched, QEvent* event) override;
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
    void CreateFilterBar();
    void CreateInfoBar();
    class QBoxLayout* AddWrappingBox(QToolBar* bar);
    void FinishWrappingBox(class QBoxLayout* layout);
    void WrapBox(class QBoxLayout* layout, int barWidth);
    void SetField(int control, const QString& text);
    // A field of the information bar with room for the widest of `widest` and `initial`.
    QLabel* AddField(class QGridLayout* grid, int row, int column, const QString& label,
                     int control, const QString& initial, const QStringList& widest,
                     bool rightAligned = false);

    QMap<int, QAction*> m_Actions;
    QList<QAction*> m_RecentActions;
    QAction* m_RecentSeparator = nullptr;
    QMenu* m_DatabaseMenu = nullptr;
    QMenu* m_EditMenu = nullptr;
    CFindingsDock* m_FindingsDock = nullptr;
    QToolBar* m_ToolBar = nullptr;
    QComboBox* m_SatCombo = nullptr;
    QComboBox* m_FavCombo = nullptr;
    QComboBox* m_BitRateCombo = nullptr;
    QLabel* m_BitRateLabel = nullptr;
    QLabel* m_KbpsLabel = nullptr;
    QLabel* m_RecordCount = nullptr;
    QLabel* m_MessagePane = nullptr;
    QLabel* m_LockPanes[3] = {};
    std::function<int()> m_LockKeySource;
    QMap<int, QLabel*> m_Fields;
    QToolBar* m_InfoBar = nullptr;
    class QBoxLayout* m_InfoLayout = nullptr;
    // The bars whose groups wrap onto more rows in a narrow window, with their boxes' layouts.
    QMap<QObject*, class QBoxLayout*> m_WrappingBars;
    QString m_FileStbInfo;
    CSovrekView* m_View = nullptr;
    // The free area a first start keeps the window in; empty once it has grown (or on a start
    // that restored the kept placement).
    QRect m_FirstStartArea;
    void GrowToListRows(int rows);

    void OnSatelliteSelChange();
    void OnFavoriteSelChange();
    void OnSatelliteEditChange(const QString& text);

  public:
    // Remembered filter selections, all 0 at start.
    int m_nTpSatSel = 0;
    int m_nTvSatSel = 0;
    int m_nRadioSatSel = 0;
    int m_nTvFavSel = 0;
    int m_nRadioFavSel = 0;
    int m_nCurTab = 0;
};
