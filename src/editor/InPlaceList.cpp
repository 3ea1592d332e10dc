#include "editor/InPlaceList.h"

#include "common/Trace.h"

#include <QKeyEvent>

CInPlaceList::CInPlaceList(int row, int column, const QStringList& choices, int selected,
                           QWidget* parent)
    : QComboBox(parent), m_nRow(row), m_nCol(column) {
    setEditable(false);
    addItems(choices);
    setCurrentIndex(selected);
    setMaxVisibleItems(11);
}

void CInPlaceList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        m_bCancel = true;
        Trace("CInPlaceList::keyPressEvent: Escape, the edit is dropped\n");
        parentWidget()->setFocus();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Trace("CInPlaceList::keyPressEvent: Return, the edit is stored\n");
        parentWidget()->setFocus();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void CInPlaceList::hidePopup() {
    QComboBox::hidePopup();
    // Choosing an entry, or closing the list any other way, ends the edit with the entry shown.
    if (parentWidget())
        parentWidget()->setFocus();
}

void CInPlaceList::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return; // its own drop-down took the focus
    Finish();
}

void CInPlaceList::Finish() {
    if (m_bDone)
        return;
    m_bDone = true;
    emit EditEnded(m_nRow, m_nCol,
                   m_bCancel ? std::nullopt : std::optional<QString>(currentText()));
    hide();
    deleteLater();
}
