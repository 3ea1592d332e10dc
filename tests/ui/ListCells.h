#pragma once

#include "editor/InPlaceEdit.h"
#include "editor/InPlaceList.h"
#include "editor/ListCtrlEx.h"

#include <QPoint>
#include <QWidget>

// Where the window tests click a list's cells, and the editor a click opened.

// The middle of a cell, in the list's viewport.
inline QPoint CellCentre(CListCtrlEx* list, int row, int column) {
    return QPoint(list->columnViewportPosition(column) + list->columnWidth(column) / 2,
                  list->rowViewportPosition(row) + list->rowHeight(row) / 2);
}

// The editor open over the list (an edit box or a drop-down), if any.
inline QWidget* OpenEditorOf(CListCtrlEx* list) {
    for (QWidget* w :
         list->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->isVisible() && (qobject_cast<CInPlaceEdit*>(w) || qobject_cast<CInPlaceList*>(w)))
            return w;
    }
    return nullptr;
}
