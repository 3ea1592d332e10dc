/*
 * Turns the find bar's controls into FindRequested signals for the view, which answers through
 * SetStatus; the bar itself never searches. Return, Enter, Next and Previous ask for a step of +1
 * or -1. A changed text or scope asks again inclusively, but only while the bar is visible. Close,
 * by button or Escape, hides the bar and emits Closed.
 */
#include "editor/FindBar.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

CFindBar::CFindBar(QWidget* parent) : QWidget(parent) {
    auto* label = new QLabel(QCoreApplication::translate("FindBar", "Fin&d :"), this);
    m_Text = new QLineEdit(this);
    m_Text->setPlaceholderText(QCoreApplication::translate("FindBar", "Name or service ID"));
    m_Text->setClearButtonEnabled(true);
    m_Text->setMinimumWidth(fontMetrics().averageCharWidth() * 16);
    m_Text->installEventFilter(this);
    label->setBuddy(m_Text);
    m_Scope = new QComboBox(this);
    // Each scope entry carries its FindScope value as item data, which Scope() casts back.
    m_Scope->addItem(QCoreApplication::translate("FindBar", "TV and radio"),
                     int(FindScope::TvAndRadio));
    m_Scope->addItem(QCoreApplication::translate("FindBar", "Current tab"),
                     int(FindScope::CurrentList));
    auto* next = new QToolButton(this);
    next->setText(QCoreApplication::translate("FindBar", "Next"));
    next->setToolTip(QCoreApplication::translate("FindBar", "Next match (F3)"));
    auto* previous = new QToolButton(this);
    previous->setText(QCoreApplication::translate("FindBar", "Previous"));
    previous->setToolTip(QCoreApplication::translate("FindBar", "Previous match (Shift+F3)"));
    m_Status = new QLabel(this);
    // "No match" always has its room; a longer note takes what the bar has left (its tooltip
    // shows it whole). A status never widens the window.
    m_Status->setMinimumWidth(
        fontMetrics().horizontalAdvance(QCoreApplication::translate("FindBar", "No match")));
    // The Ignored policy lets the label shrink below its text, and the row's stretch factor of 1
    // gives it whatever room the other controls leave.
    m_Status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("x"));
    close->setAutoRaise(true);
    close->setToolTip(QCoreApplication::translate("FindBar", "Close the find bar (Escape)"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(label);
    row->addWidget(m_Text);
    row->addWidget(m_Scope);
    row->addWidget(next);
    row->addWidget(previous);
    row->addWidget(m_Status, 1);
    row->addWidget(close);

    // A new text and another scope search again from the match found so far (a text set
    // while the bar is closed waits for F3).
    const auto again = [this] {
        if (isVisible())
            emit FindRequested(1, true);
    };
    connect(m_Text, &QLineEdit::textChanged, this, again);
    // activated fires only on a user's choice, so a scope set from code starts no search.
    connect(m_Scope, QOverload<int>::of(&QComboBox::activated), this, again);
    connect(next, &QToolButton::clicked, this, [this] { emit FindRequested(1, false); });
    connect(previous, &QToolButton::clicked, this, [this] { emit FindRequested(-1, false); });
    connect(close, &QToolButton::clicked, this, &CFindBar::Close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape closes the bar only while the focus is inside it.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &CFindBar::Close);
}

QString CFindBar::Text() const {
    return m_Text->text();
}

FindScope CFindBar::Scope() const {
    return static_cast<FindScope>(m_Scope->currentData().toInt());
}

QString CFindBar::Status() const {
    return m_Status->text();
}

void CFindBar::SetStatus(const QString& status) {
    m_Status->setText(status);
    // The tooltip shows the whole status when the label cuts it short.
    m_Status->setToolTip(status);
}

void CFindBar::Open() {
    show();
    m_Text->setFocus(Qt::ShortcutFocusReason);
    // The old text is selected so that typing replaces it.
    m_Text->selectAll();
}

void CFindBar::Close() {
    hide();
    emit Closed();
}

bool CFindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_Text && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter on the keypad counts as Return. The key press is consumed, so the line edit
            // does not handle it as well.
            emit FindRequested(key->modifiers() & Qt::ShiftModifier ? -1 : 1, false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
