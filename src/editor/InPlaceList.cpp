#include "editor/InPlaceList.h"

#include "common/Trace.h"
#include "editor/CellValues.h"
#include "editor/EditorKeys.h"
#include "editor/TabStep.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

CInPlaceList::CInPlaceList(int row, int column, const QStringList& choices, int selected,
                           QWidget* parent)
    : QComboBox(parent), m_nRow(row), m_nCol(column) {
    setEditable(false);
    // Each entry shows in the user's language and carries the core's text, which is what the
    // edit hands back.
    for (const QString& choice : choices)
        addItem(ShownCellValue(choice), choice);
    setCurrentIndex(selected);
    setMaxVisibleItems(11);
    KeepKeysInEditor(this);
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
    // Qt closes the drop-down before it makes the chosen entry current, so the edit ends once
    // that has happened.
    QTimer::singleShot(0, this, [this] {
        if (!m_bDone && parentWidget())
            parentWidget()->setFocus();
    });
}

bool CInPlaceList::event(QEvent* event) {
    if (const int step = TabStep(event)) {
        const QPointer<QWidget> list = parentWidget();
        if (list)
            list->setFocus();
        Finish(); // also where the window had no focus to give away
        if (!m_bCancel)
            emit MoveRequested(m_nRow, m_nCol, step);
        return true;
    }
    return QComboBox::event(event);
}

void CInPlaceList::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // Opening the drop-down moves the focus twice: to the pop-up (PopupFocusReason), then to
    // the list of choices inside it. Neither ends the edit; closing the drop-down does.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    const QWidget* now = QApplication::focusWidget();
    if (now && view() && now->window() == view()->window())
        return;
    Finish();
}

void CInPlaceList::Finish() {
    if (m_bDone)
        return;
    m_bDone = true;
    emit EditEnded(m_nRow, m_nCol,
                   m_bCancel ? std::nullopt : std::optional<QString>(currentData().toString()));
    hide();
    deleteLater();
}
