/*
 * Builds the filter toolbar and keeps it in step with the tab shown. FillCombos refills the
 * satellite and favourite boxes for tabs 0 to 3 and restores the positions each tab remembers in
 * the m_n...Sel fields. SetView connects the boxes to handlers that turn a chosen entry or typed
 * text into a call to FillSatList, FillTpList, FillTvList or FillRadioList on the view. Tabs 0 and
 * 1 start the satellite box with the "Find What" prompt and "All", while tabs 2 and 3 start with
 * "All" only. That difference shifts every position test below by one.
 */
#include "editor/FilterBar.h"

#include "common/Trace.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "editor/FilterBarFocus.h"
#include "editor/SovrekView.h"
#include "editor/WrappingBox.h"
#include "uibase/Cp949Text.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include <utility>

// The texts keep the context they always had (translations/sovrek_ko.ts).

namespace {

const char* const kFavorites[] = {
    QT_TRANSLATE_NOOP("MainFrame", "All"),   QT_TRANSLATE_NOOP("MainFrame", "Movie"),
    QT_TRANSLATE_NOOP("MainFrame", "News"),  QT_TRANSLATE_NOOP("MainFrame", "Sports"),
    QT_TRANSLATE_NOOP("MainFrame", "Music"), QT_TRANSLATE_NOOP("MainFrame", "Children"),
    QT_TRANSLATE_NOOP("MainFrame", "Drama"), QT_TRANSLATE_NOOP("MainFrame", "Family"),
    QT_TRANSLATE_NOOP("MainFrame", "Misc")};

// Position f of the favourite box picks kFavoriteMasks[f]. This table and kFavorites must keep the
// same order and their nine entries, which the 0 to 8 checks in the handlers assume.
const unsigned kFavoriteMasks[] = {0xFF, 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80};

} // namespace

CFilterBar::CFilterBar(QMenuBar* menus, QWidget* parent)
    : QToolBar(QCoreApplication::translate("MainFrame", "Filter"), parent) {
    QToolBar* bar = this;
    bar->setObjectName(QStringLiteral("filterbar"));
    m_Box = new CWrappingBox(bar);
    QBoxLayout* bands = m_Box->Layout();
    auto addGroup = [&] {
        auto* group = new QWidget;
        auto* row = new QHBoxLayout(group);
        row->setContentsMargins(0, 0, 0, 0);
        bands->addWidget(group);
        return row;
    };
    // Returns both the label and the box. The label is made the box's buddy, which
    // CFilterBarMnemonics uses to move the focus.
    auto addCombo = [&](QHBoxLayout* row, const QString& label, int width) {
        auto* l = new QLabel(label);
        auto* c = new QComboBox;
        c->setEditable(true);
        // Typed text is a filter, not a choice: no completion from the entries and no entry
        // made of it on Return.
        c->setCompleter(nullptr);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumWidth(width);
        l->setBuddy(c);
        row->addWidget(l);
        row->addWidget(c);
        return std::make_pair(l, c);
    };
    QHBoxLayout* filters = addGroup();
    const auto satellite =
        addCombo(filters, QCoreApplication::translate("MainFrame", "&Satellite :"), 150);
    m_SatCombo = satellite.second;
    const auto favorite =
        addCombo(filters, QCoreApplication::translate("MainFrame", "&Favorite :"), 90);
    m_FavCombo = favorite.second;
    new CSelectPromptOnFocus(m_SatCombo, QCoreApplication::translate("MainFrame", "Find What"));
    m_RecordCount = new QLabel;
    // The count keeps the room of the largest one: it neither squeezes the filters nor
    // changes the bar's width from one list to the next.
    m_RecordCount->setMinimumWidth(m_RecordCount->fontMetrics().horizontalAdvance(
        QCoreApplication::translate("MainFrame", "%1 of %1").arg(MAX_CH)));
    filters->addWidget(m_RecordCount);
    filters->addStretch(1);
    QHBoxLayout* picture = addGroup();
    auto bitRate =
        addCombo(picture, QCoreApplication::translate("MainFrame", "&Image output bit rate :"), 70);
    m_BitRateLabel = bitRate.first;
    m_BitRateCombo = bitRate.second;
    m_KbpsLabel = new QLabel(QStringLiteral("kbps"));
    picture->addWidget(m_KbpsLabel);
    picture->addStretch(1);
    m_Box->Finish();
    // Only these three labels get their mnemonics handled inside the bar.
    new CFilterBarMnemonics(bar, menus, {satellite.first, favorite.first, m_BitRateLabel});

    // Entry i stands for 100000 + 50000 * i and shows that value divided by 1000. This gives 39
    // entries from "100" to "2000"; index 21 is 1150000, shown as "1150". SelectedBitRate repeats
    // the formula, so the two must change together.
    for (int i = 0; i < 39; ++i)
        m_BitRateCombo->addItem(QString::number((100000 + 50000 * i) / 1000));
    m_BitRateCombo->setCurrentIndex(21);
}

void CFilterBar::FillCombos(int tab) {
    // With no satellites or no transponders, the boxes keep their contents and m_nCurTab keeps the
    // previous tab.
    if (g_SatCount == 0 || g_TpCount == 0)
        return;
    m_nCurTab = tab;
    // Emptying and filling the combos changes their edit text; that is no typing.
    const QSignalBlocker satBlocker(m_SatCombo);
    const QSignalBlocker favBlocker(m_FavCombo);
    m_SatCombo->clear();
    m_FavCombo->clear();
    // The number is padded to three places, and the name is decoded from code page 949. For
    // example, satellite index 4 reads "  5   " followed by its name.
    auto satEntry = [](int i) {
        return QString::asprintf("%3d   ", i + 1) + FromCp949(g_SatTable[i].name());
    };
    // Tab 0 has only the prompt and "All", and its favourite box holds only "Disable".
    if (tab == 0) {
        m_SatCombo->addItems({QCoreApplication::translate("MainFrame", "Find What"),
                              QCoreApplication::translate("MainFrame", "All")});
        m_SatCombo->setCurrentIndex(0);
        m_FavCombo->addItem(QCoreApplication::translate("MainFrame", "Disable"));
        m_FavCombo->setCurrentIndex(0);
        return;
    }
    // The satellite entries carry their index as item data and come after the prompt and "All", so
    // position 2 is satellite 0. m_nTpSatSel is a box position, not a satellite index.
    if (tab == 1) {
        m_SatCombo->addItems({QCoreApplication::translate("MainFrame", "Find What"),
                              QCoreApplication::translate("MainFrame", "All")});
        for (int i = 0; i < g_SatCount; ++i)
            m_SatCombo->addItem(satEntry(i), i);
        m_SatCombo->setCurrentIndex(m_nTpSatSel);
        m_FavCombo->addItem(QCoreApplication::translate("MainFrame", "Disable"));
        m_FavCombo->setCurrentIndex(0);
        // A satellite edited since the last save may have changed which names match: the
        // list is refilled with the satellite the filter bar shows.
        if (m_View && m_View->SatellitesEdited())
            m_View->FillTpList(SatelliteFilterValue(), "None");
        return;
    }
    // Tabs 2 and 3 list only the satellites that carry at least one channel of that kind, found
    // through each channel's transponder. Transponder or satellite indices out of range are
    // skipped.
    const int kind = tab == 2 ? ID_CH_TV_SERVICE : ID_CH_RADIO_SERVICE;
    bool hasChannels[MAX_SAT] = {};
    for (int i = 0; i < g_ChCount[kind]; ++i) {
        const int tp = g_ChListHead[kind][i].tpIndex();
        if (tp >= g_TpCount)
            continue;
        const int s = static_cast<int>(g_TpTable[tp].satIndex());
        if (s < MAX_SAT)
            hasChannels[s] = true;
    }
    m_SatCombo->addItem(QCoreApplication::translate("MainFrame", "All"));
    for (int i = 0; i < g_SatCount; ++i) {
        if (hasChannels[i])
            m_SatCombo->addItem(satEntry(i), i);
    }
    for (const char* f : kFavorites)
        m_FavCombo->addItem(QCoreApplication::translate("MainFrame", f));
    m_SatCombo->setCurrentIndex(tab == 2 ? m_nTvSatSel : m_nRadioSatSel);
    m_FavCombo->setCurrentIndex(tab == 2 ? m_nTvFavSel : m_nRadioFavSel);
}

void CFilterBar::ClearCombos() {
    Trace("ClearComboBox \n");
    const QSignalBlocker satBlocker(m_SatCombo);
    const QSignalBlocker favBlocker(m_FavCombo);
    m_SatCombo->clear();
    m_FavCombo->clear();
}

void CFilterBar::ResetSelections() {
    // Position 0 is the prompt on tabs 0 and 1 and "All" on tabs 2 and 3.
    m_nTpSatSel = m_nTvSatSel = m_nRadioSatSel = m_nTvFavSel = m_nRadioFavSel = 0;
}

uint32_t CFilterBar::SelectedBitRate() const {
    const int index = m_BitRateCombo->currentIndex();
    // A box with no current entry (index -1) falls back to index 21, that is 1150000.
    return static_cast<uint32_t>(100000 + 50000 * (index < 0 ? 21 : index));
}

void CFilterBar::SetBitRateEnabled(bool enabled) {
    m_BitRateCombo->setEnabled(enabled);
    m_BitRateLabel->setEnabled(enabled);
    m_KbpsLabel->setEnabled(enabled);
}

// Each call connects the handlers again, so a second call would make each signal run its handler
// twice.
void CFilterBar::SetView(CSovrekView* view) {
    m_View = view;
    connect(m_SatCombo, QOverload<int>::of(&QComboBox::activated), this,
            [this] { OnSatelliteSelChange(); });
    connect(m_FavCombo, QOverload<int>::of(&QComboBox::activated), this,
            [this] { OnFavoriteSelChange(); });
    // This signal comes from typing and from chosen entries alike; FillCombos blocks it while
    // refilling.
    connect(m_SatCombo, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // The prompt, typed back or chosen, is no name to look for.
        if ((m_nCurTab == 0 || m_nCurTab == 1) &&
            text == QCoreApplication::translate("MainFrame", "Find What")) {
            OnSatelliteEditChange(QString());
            return;
        }
        // Typing, not a selection: a chosen entry also changes the edit text.
        if (m_SatCombo->currentIndex() >= 0 &&
            m_SatCombo->itemText(m_SatCombo->currentIndex()) == text)
            return;
        OnSatelliteEditChange(text);
    });
    const auto showCount = [this] {
        m_RecordCount->setText(QCoreApplication::translate("MainFrame", "%1 of %2")
                                   .arg(m_View->ShownRecordCount())
                                   .arg(m_View->TableRecordCount()));
    };
    connect(m_View, &CSovrekView::ShownCountChanged, this, showCount);
    // Fills the label now rather than waiting for the view's first ShownCountChanged.
    showCount();
}

int CFilterBar::SatelliteFilterValue() const {
    const int s = m_SatCombo->currentIndex();
    // Positions before the first satellite entry mean no single satellite. On tabs 0 and 1 these
    // are the prompt (0) and "All" (1); on tabs 2 and 3 it is "All" (0). An empty box (-1) lands
    // here too.
    if (((m_nCurTab == 0 || m_nCurTab == 1) && s < 2) || s < 1)
        return ALL_SATELLITES;
    // Each satellite's entry holds its index; the text is only what the user reads.
    const QVariant satellite = m_SatCombo->itemData(s);
    return satellite.isValid() ? satellite.toInt() : ALL_SATELLITES;
}

void CFilterBar::OnSatelliteSelChange() {
    if (!m_View)
        return;
    const int s = m_SatCombo->currentIndex();
    const int f = m_FavCombo->currentIndex();
    Trace("curSatSel : %d,  m_curTab : %d   \n", s, m_nCurTab);
    switch (m_nCurTab) {
    // On tab 0, only "All" refills the list, passing an empty name; choosing the prompt leaves the
    // list as it is.
    case 0:
        if (s > 0)
            m_View->FillSatList("");
        break;
    case 1:
        if (s > 0) {
            m_nTpSatSel = s;
            m_View->FillTpList(SatelliteFilterValue(), "None");
        }
        break;
    case 2:
        m_nTvSatSel = s;
        // An empty favourite box has index -1, which this range test keeps out of kFavoriteMasks.
        if (f >= 0 && f <= 8)
            m_View->FillTvList(SatelliteFilterValue(), kFavoriteMasks[f]);
        break;
    case 3:
        m_nRadioSatSel = s;
        if (f >= 0 && f <= 8)
            m_View->FillRadioList(SatelliteFilterValue(), kFavoriteMasks[f]);
        break;
    default:
        break;
    }
}

void CFilterBar::OnFavoriteSelChange() {
    if (!m_View)
        return;
    const int f = m_FavCombo->currentIndex();
    if (f < 0 || f > 8)
        return;
    // On tabs 0 and 1 the favourite box holds only "Disable", so a choice there fills nothing.
    if (m_nCurTab == 2) {
        m_View->FillTvList(SatelliteFilterValue(), kFavoriteMasks[f]);
        m_nTvFavSel = f;
    } else if (m_nCurTab == 3) {
        m_View->FillRadioList(SatelliteFilterValue(), kFavoriteMasks[f]);
        m_nRadioFavSel = f;
    }
}

void CFilterBar::OnSatelliteEditChange(const QString& text) {
    if (!m_View)
        return;
    // Names in the records are code page 949 bytes; the typed text is matched as such.
    const std::string bytes = ToCp949(text);
    if (m_nCurTab == 0) {
        m_View->FillSatList(bytes);
    } else if (m_nCurTab == 1) {
        // Typing on tab 1 sets the remembered position back to the prompt and searches every
        // transponder by name, not those of one satellite. Typed text on tabs 2 and 3 fills
        // nothing.
        m_nTpSatSel = 0;
        m_View->FillTpList(NO_SATELLITE, bytes);
    }
}
