#include "editor/SovrekView.h"

#include "db/Database.h"

#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

CSovrekView::CSovrekView(QWidget* parent) : QWidget(parent) {
    m_Tabs = new QTabBar(this);
    m_Tabs->addTab(QIcon(":/icons/tab-satellite.svg"), QStringLiteral("Satllite"));
    m_Tabs->addTab(QIcon(":/icons/tab-transponder.svg"), QStringLiteral("Transponder"));
    m_Tabs->addTab(QIcon(":/icons/tab-tv.svg"), QStringLiteral("TV Channel"));
    m_Tabs->addTab(QIcon(":/icons/tab-radio.svg"), QStringLiteral("Radio Channel"));
    m_Summary = new QLabel(this);
    m_Summary->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 4, 1, 1);
    layout->addWidget(m_Tabs);
    layout->addWidget(m_Summary, 1);
    ClearLists();
}

void CSovrekView::ReloadLists() {
    m_Tabs->setCurrentIndex(0);
    m_Summary->setText(QStringLiteral("%1 satellites, %2 transponders, %3 TV and %4 radio "
                                      "channels")
                           .arg(g_SatCount)
                           .arg(g_TpCount)
                           .arg(g_ChCount[ID_CH_TV_SERVICE])
                           .arg(g_ChCount[ID_CH_RADIO_SERVICE]));
}

void CSovrekView::ClearLists() {
    m_Tabs->setCurrentIndex(0);
    m_Summary->setText(QStringLiteral("No database: open a .UDB file or upload one from the box."));
}

bool CSovrekView::AnyListModified() const {
    for (bool m : m_bModified) {
        if (m)
            return true;
    }
    return false;
}

void CSovrekView::SetListModified(int list, bool modified) {
    if (list >= 0 && list < 4)
        m_bModified[list] = modified;
}

void CSovrekView::ClearListFlags() {
    for (bool& m : m_bModified)
        m = false;
}

int CSovrekView::CurrentTab() const {
    return m_Tabs->currentIndex();
}
