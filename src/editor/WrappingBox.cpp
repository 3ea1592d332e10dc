/*
 * Puts a stretching widget with a box layout into a toolbar and watches the toolbar's resize
 * events. On each resize, WrapTo adds up the minimum widths the groups need side by side and
 * switches the layout between left-to-right and top-to-bottom. Finish gives the box a minimum
 * width of its widest group, so the box never needs more than that once stacked.
 */
#include "editor/WrappingBox.h"

#include <QBoxLayout>
#include <QEvent>
#include <QResizeEvent>
#include <QToolBar>
#include <QWidget>

#include <algorithm>

// The filter is installed on the bar, so the bar's resize events reach eventFilter and through it
// WrapTo.
CWrappingBox::CWrappingBox(QToolBar* bar) : QObject(bar), m_Bar(bar) {
    auto* box = new QWidget(bar);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_Layout = new QBoxLayout(QBoxLayout::LeftToRight, box);
    m_Layout->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(box);
    bar->installEventFilter(this);
}

void CWrappingBox::Finish() {
    // Every layout item is read as a widget, so only widgets may go into Layout().
    int widest = 0;
    for (int i = 0; i < m_Layout->count(); ++i)
        widest = std::max(widest, m_Layout->itemAt(i)->widget()->minimumSizeHint().width());
    const QMargins m = m_Layout->contentsMargins();
    m_Layout->parentWidget()->setMinimumWidth(widest + m.left() + m.right());
}

void CWrappingBox::Wrap() {
    WrapTo(m_Bar->width());
}

// Only reads the new width; the event is passed on unchanged.
bool CWrappingBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_Bar && event->type() == QEvent::Resize)
        WrapTo(static_cast<QResizeEvent*>(event)->size().width());
    return QObject::eventFilter(watched, event);
}

void CWrappingBox::WrapTo(int barWidth) {
    const QMargins m = m_Layout->contentsMargins();
    // Example: margins 4 + 4 + 16 = 24; groups needing 100 and 150 with spacing 6 give 24 + 100 +
    // 6 + 150 = 280, so a bar of 280 keeps them side by side and one of 279 stacks them.
    int sideBySide = m.left() + m.right() + 16; // the bar's own margins
    for (int i = 0; i < m_Layout->count(); ++i)
        sideBySide += m_Layout->itemAt(i)->widget()->minimumSizeHint().width() +
                      (i > 0 ? m_Layout->spacing() : 0);
    const auto direction =
        barWidth >= sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The direction is set only when it differs, so a resize that keeps it does not relayout the
    // box.
    if (m_Layout->direction() != direction)
        m_Layout->setDirection(direction);
}
