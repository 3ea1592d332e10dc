/*
 * Builds a read-only text view of the head and lines, adds Copy and Close buttons, and then sizes
 * the dialog with FitToText. FitToText measures the view's own text, so it has to run after the
 * text is set and the layout is built. Show runs the dialog modally on the stack.
 */
#include "uibase/ReportDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

CReportDialog::CReportDialog(const QString& caption, const QString& head, const QStringList& lines,
                             QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    m_View = new QPlainTextEdit(this);
    m_View->setReadOnly(true);
    // Read-only, yet the keyboard selects and copies in it.
    m_View->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_View->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QStringList all;
    // An empty head is left out, so the text starts with the first line.
    if (!head.isEmpty())
        all << head;
    all << lines;
    m_View->setPlainText(all.join(QLatin1Char('\n')));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_Copy = buttons->addButton(tr("&Copy"), QDialogButtonBox::ActionRole);
    connect(m_Copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(Text()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_View);
    layout->addWidget(buttons);
    // Return closes the dialog rather than copying.
    buttons->button(QDialogButtonBox::Close)->setDefault(true);
    FitToText();
}

QString CReportDialog::Text() const {
    return m_View->toPlainText();
}

void CReportDialog::FitToText() {
    // As wide as the longest line and as tall as the lines, within most of the screen; what
    // does not fit scrolls (a long line wraps).
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QFontMetrics metrics(m_View->font());
    int longest = 0;
    const QStringList lines = Text().split(QLatin1Char('\n'));
    for (const QString& line : lines)
        longest = std::max(longest, metrics.horizontalAdvance(line));
    const int frame = 2 * m_View->frameWidth() +
                      2 * static_cast<int>(m_View->document()->documentMargin()) +
                      m_View->verticalScrollBar()->sizeHint().width();
    // The height of the dialog's buttons and margins, taken as the dialog's size hint minus the
    // view's.
    const int chrome = sizeHint().height() - m_View->sizeHint().height();
    // For example, a longest line of 700 pixels with a frame of 40 gives 764, which lies inside
    // 400 to 1728 on a 1920-wide screen.
    const int width = std::clamp(longest + frame + 24, 400, room.width() * 9 / 10);
    // One line is added as spare room below the text.
    const int textHeight = static_cast<int>(lines.size() + 1) * metrics.lineSpacing() + frame;
    const int height = std::clamp(textHeight + chrome, 200, room.height() * 3 / 4);
    resize(width, height);
}

void CReportDialog::Show(const QString& caption, const QString& head, const QStringList& lines,
                         QWidget* parent) {
    CReportDialog dialog(caption, head, lines, parent);
    dialog.exec();
}
