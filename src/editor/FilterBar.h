#pragma once

#include <QToolBar>

#include <cstdint>

class CSovrekView;
class CWrappingBox;
class QComboBox;
class QLabel;
class QMenuBar;

// The filter bar over the lists: the satellite box (a satellite to show the rows of, or a
// name to look for), the favourite group of the channel lists, the count of the rows shown,
// and the picture's bit rate. Each list keeps its own choice; the bar fills itself for the
// list shown and asks the view to fill that list.
class CFilterBar : public QToolBar {
    Q_OBJECT
  public:
    // `menus`: an Alt+letter of a label works only while the focus is in the bar, else the
    // menu of that letter opens.
    CFilterBar(QMenuBar* menus, QWidget* parent = nullptr);

    // The view whose lists the bar fills.
    void SetView(CSovrekView* view);

    QComboBox* SatelliteCombo() const { return m_SatCombo; }
    QComboBox* FavoriteCombo() const { return m_FavCombo; }
    QComboBox* BitRateCombo() const { return m_BitRateCombo; }
    // "N of M": the current list's rows and its table's records.
    QLabel* RecordCountLabel() const { return m_RecordCount; }
    uint32_t SelectedBitRate() const;
    // The bit rate is chosen only where a picture can be sent.
    void SetBitRateEnabled(bool enabled);
    // The satellite filter value of the current selections (a satellite index, or
    // ALL_SATELLITES).
    int SatelliteFilterValue() const;

  public slots:
    // The boxes as the list of a tab has them.
    void FillCombos(int tab);
    void ClearCombos();
    // Every list's choices back to the first entry.
    void ResetSelections();

  public:
    // Remembered filter selections, all 0 at start.
    int m_nTpSatSel = 0;
    int m_nTvSatSel = 0;
    int m_nRadioSatSel = 0;
    int m_nTvFavSel = 0;
    int m_nRadioFavSel = 0;
    int m_nCurTab = 0;

  private:
    void OnSatelliteSelChange();
    void OnFavoriteSelChange();
    void OnSatelliteEditChange(const QString& text);

    CWrappingBox* m_Box;
    QComboBox* m_SatCombo = nullptr;
    QComboBox* m_FavCombo = nullptr;
    QComboBox* m_BitRateCombo = nullptr;
    QLabel* m_BitRateLabel = nullptr;
    QLabel* m_KbpsLabel = nullptr;
    QLabel* m_RecordCount = nullptr;
    CSovrekView* m_View = nullptr;
};
