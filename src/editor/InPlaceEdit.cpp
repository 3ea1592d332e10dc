/*
 * An edit box over one cell: it filters keys, keeps its code page 949 text within MAX_BYTES,
 * widens with its text and reports its end once. Each edit runs KeepWithinLimit, then
 * GrowWithText. Escape, Return, Tab and loss of focus all lead to Finish. Escape sets m_bCancel,
 * and a loss of focus sets it after DropOnFocusLoss unless Return or Tab came first. Finish then
 * reports either the text or nothing.
 */
#include "editor/InPlaceEdit.h"

#include "common/Trace.h"
#include "editor/EditorKeys.h"
#include "editor/TabStep.h"
#include "uibase/Cp949Text.h"

#include <QKeyEvent>
#include <QPointer>

namespace {
// The limit counts encoded bytes, not characters.
int Cp949Bytes(const QString& text) {
    return static_cast<int>(ToCp949(text).size());
}
} // namespace

CInPlaceEdit::CInPlaceEdit(int row, int column, const QString& initial, int inputColumn, int list,
                           QWidget* parent)
    : QLineEdit(parent), m_nInputCol(inputColumn), m_nRow(row), m_nCol(column), m_CurTab(list) {
    setFrame(true);
    setText(initial); // shown whole, even when longer than the limit
    // An initial text over the limit counts as good, so edits that keep it from growing are
    // accepted.
    m_LastGood = initial;
    setAlignment(Qt::AlignCenter);
    connect(this, &QLineEdit::textEdited, this, [this] {
        KeepWithinLimit();
        GrowWithText();
    });
    selectAll();
    KeepKeysInEditor(this);
}

void CInPlaceEdit::DropOnFocusLoss() {
    m_bDropOnFocusLoss = true;
}

void CInPlaceEdit::KeepWithinLimit() {
    // Text is kept if it fits, or if it is no longer than the last good text. From a 14-byte name,
    // deleting to 13 bytes stays; typing to 15 bytes is undone.
    if (Cp949Bytes(text()) <= MAX_BYTES || Cp949Bytes(text()) <= Cp949Bytes(m_LastGood)) {
        m_LastGood = text();
        return;
    }
    // setText moves the cursor to the end, so it is put back, clamped to the restored text's
    // length.
    const int cursor = cursorPosition();
    setText(m_LastGood);
    setCursorPosition(std::min(cursor, static_cast<int>(m_LastGood.size())));
    emit TextLimited(m_LastGood);
}

void CInPlaceEdit::GrowWithText() {
    // The box only ever widens, with 5 pixels of room past the text.
    const int needed = fontMetrics().horizontalAdvance(text()) + 5;
    if (needed > width())
        resize(needed, height());
}

void CInPlaceEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        m_bCancel = true;
        Trace("CInPlaceEdit::keyPressEvent: Escape, the edit is dropped\n");
        // Giving the focus away runs focusOutEvent, which calls Finish with m_bCancel already set.
        parentWidget()->setFocus();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Trace("CInPlaceEdit::keyPressEvent: Return, the edit is stored\n");
        m_bCommit = true;
        parentWidget()->setFocus();
        return;
    }
    Trace("CInPlaceEdit::keyPressEvent: list %d, key 0x%x\n", m_CurTab, key);
    const bool control = event->modifiers() & Qt::ControlModifier;
    // Filtering applies only from column 2 on. Control combinations and Delete pass unfiltered.
    if (m_nInputCol > 1 && !control && key != Qt::Key_Delete) {
        const bool keypad = event->modifiers() & Qt::KeypadModifier;
        const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9 && !keypad;
        // Shift with a digit key still passes: the filter looks at the key, not the character
        // it makes (Shift+5 gives "%").
        static const int shiftedDigits[] = {
            Qt::Key_Exclam,    Qt::Key_At,          Qt::Key_NumberSign, Qt::Key_Dollar,
            Qt::Key_Percent,   Qt::Key_AsciiCircum, Qt::Key_Ampersand,  Qt::Key_Asterisk,
            Qt::Key_ParenLeft, Qt::Key_ParenRight};
        bool shiftedDigit = false;
        if (!keypad && (event->modifiers() & Qt::ShiftModifier)) {
            for (int k : shiftedDigits)
                shiftedDigit = shiftedDigit || key == k;
        }
        const bool allowed = digit || shiftedDigit || key == Qt::Key_Left || key == Qt::Key_Right ||
                             key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Backspace;
        if (!allowed)
            return;
    }
    QLineEdit::keyPressEvent(event);
}

bool CInPlaceEdit::event(QEvent* event) {
    if (const int step = TabStep(event)) {
        m_bCommit = true;
        const QPointer<QWidget> list = parentWidget();
        if (list)
            list->setFocus();
        Finish(); // also where the window had no focus to give away
        if (!m_bCancel)
            emit MoveRequested(m_nRow, m_nCol, step);
        return true;
    }
    return QLineEdit::event(event);
}

void CInPlaceEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // After a refused value, only Return or Tab store the text again.
    if (m_bDropOnFocusLoss && !m_bCommit)
        m_bCancel = true;
    Finish();
}

void CInPlaceEdit::Finish() {
    // Tab reaches Finish twice, through the focus loss and then directly. This guard makes the
    // first call the only report.
    if (m_bDone)
        return;
    m_bDone = true;
    emit EditEnded(m_nRow, m_nCol, m_bCancel ? std::nullopt : std::optional<QString>(text()));
    hide();
    // The widget is deleted later, not at once, because Finish runs inside its own event handlers.
    deleteLater();
}
