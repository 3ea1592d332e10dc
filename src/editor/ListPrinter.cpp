#include "editor/ListPrinter.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The table's type size; the head and foot lines use the same.
constexpr int FONT_POINTS = 9;

} // namespace

CListPrinter::CListPrinter(const QAbstractItemModel& model, const QString& title,
                           const QString& date)
    : m_Model(model), m_Title(title), m_Date(date) {
    m_Font.setPointSize(FONT_POINTS);
    // No ligatures: the PDF's text reads "fi", not one sign for both, when searched or copied.
    m_Font.setStyleStrategy(QFont::PreferNoShaping);
}

QFont CListPrinter::BoldFont() const {
    QFont bold = m_Font;
    bold.setBold(true);
    return bold;
}

QString CListPrinter::Cell(int row, int column) const {
    return m_Model.data(m_Model.index(row, column), Qt::DisplayRole).toString();
}

QString CListPrinter::Header(int column) const {
    return m_Model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

CListPrinter::Layout CListPrinter::MakeLayout(const QPagedPaintDevice& device) const {
    // Metrics of the device itself: its resolution is not the screen's.
    auto* paintDevice = const_cast<QPagedPaintDevice*>(&device);
    const QFontMetricsF metrics(m_Font, paintDevice);
    const QFontMetricsF boldMetrics(BoldFont(), paintDevice);
    Layout l;
    l.padding = metrics.averageCharWidth();
    l.lineHeight = metrics.height();
    l.rowHeight = std::ceil(metrics.height() * 1.3);
    // Headers wrap at their spaces onto a second line.
    l.headerHeight = std::ceil(boldMetrics.height() * 2.3);
    l.pageWidth = device.width();

    // A column is as wide as its widest cell, or its header's longest word.
    const int columns = m_Model.columnCount();
    const int rows = m_Model.rowCount();
    l.widths.resize(columns);
    for (int c = 0; c < columns; ++c) {
        qreal widest = 0;
        for (const QString& word : Header(c).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            widest = std::max(widest, boldMetrics.horizontalAdvance(word));
        for (int r = 0; r < rows; ++r)
            widest = std::max(widest, metrics.horizontalAdvance(Cell(r, c)));
        l.widths[c] = std::ceil(widest) + 2 * l.padding;
        l.naturalWidth += l.widths[c];
    }
    if (l.naturalWidth > l.pageWidth) {
        // The widest columns give up room first: every column wider than a limit is cut to
        // it, the limit chosen so that the table fills the page.
        QVector<qreal> sorted = l.widths;
        std::sort(sorted.begin(), sorted.end());
        qreal narrower = 0; // the columns below the limit
        qreal limit = l.pageWidth / columns;
        for (int i = 0; i < columns; ++i) {
            const qreal candidate = (l.pageWidth - narrower) / (columns - i);
            if (candidate <= sorted[i]) {
                limit = candidate;
                break;
            }
            narrower += sorted[i];
        }
        for (qreal& w : l.widths)
            w = std::min(w, limit);
    }

    // Head line and a gap, the column headers, the rows, a gap and the foot line.
    const qreal fixed = 2 * l.lineHeight + l.headerHeight + 2 * l.lineHeight;
    l.rowsPerPage = std::max(1, static_cast<int>((device.height() - fixed) / l.rowHeight));
    l.pages = std::max(1, (rows + l.rowsPerPage - 1) / l.rowsPerPage);
    return l;
}

int CListPrinter::PageCount(const QPagedPaintDevice& device) const {
    return MakeLayout(device).pages;
}

bool CListPrinter::IsWiderThanPage(const QPagedPaintDevice& device) const {
    const Layout l = MakeLayout(device);
    return l.naturalWidth > l.pageWidth;
}

void CListPrinter::FitOrientation(QPagedPaintDevice& device) const {
    if (device.pageLayout().orientation() == QPageLayout::Portrait && IsWiderThanPage(device))
        device.setPageOrientation(QPageLayout::Landscape);
}

void CListPrinter::PaintPage(QPainter& painter, const Layout& l, int page) const {
    const qreal width = l.pageWidth;
    const qreal height = painter.device()->height();

    // Head: title and date.
    painter.setFont(BoldFont());
    const QRectF head(0, 0, width, l.lineHeight);
    painter.drawText(
        head, Qt::AlignLeft | Qt::AlignVCenter,
        painter.fontMetrics().elidedText(m_Title, Qt::ElideMiddle, static_cast<int>(width * 0.7)));
    painter.setFont(m_Font);
    painter.drawText(head, Qt::AlignRight | Qt::AlignVCenter, m_Date);

    const qreal tableTop = 2 * l.lineHeight;
    qreal tableWidth = 0;
    for (const qreal w : l.widths)
        tableWidth += w;

    // Column headers on a light band, wrapped at their spaces, cut at their column's edge.
    painter.fillRect(QRectF(0, tableTop, tableWidth, l.headerHeight), QColor(0xE8, 0xE8, 0xE8));
    painter.setFont(BoldFont());
    qreal x = 0;
    for (int c = 0; c < l.widths.size(); ++c) {
        const qreal margin = (l.headerHeight - 2 * l.lineHeight) / 2;
        const QRectF cell(x + l.padding, tableTop + margin, l.widths[c] - 2 * l.padding,
                          l.headerHeight - 2 * margin);
        painter.save();
        painter.setClipRect(cell);
        painter.drawText(cell, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Header(c));
        painter.restore();
        x += l.widths[c];
    }

    // The rows, a thin line under each.
    painter.setFont(m_Font);
    const QFontMetricsF metrics(m_Font, painter.device());
    QPen line(QColor(0xC0, 0xC0, 0xC0));
    line.setWidthF(std::max<qreal>(1.0, l.lineHeight / 40));
    const int first = page * l.rowsPerPage;
    const int last = std::min(m_Model.rowCount(), first + l.rowsPerPage);
    qreal y = tableTop + l.headerHeight;
    painter.setPen(line);
    painter.drawLine(QPointF(0, y), QPointF(tableWidth, y));
    for (int r = first; r < last; ++r) {
        x = 0;
        painter.setPen(Qt::black);
        for (int c = 0; c < l.widths.size(); ++c) {
            const QRectF cell(x + l.padding, y, l.widths[c] - 2 * l.padding, l.rowHeight);
            const QVariant align = m_Model.data(m_Model.index(r, c), Qt::TextAlignmentRole);
            const int flags = align.isValid() ? align.toInt() : int(Qt::AlignLeft);
            painter.drawText(cell, (flags & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter,
                             metrics.elidedText(Cell(r, c), Qt::ElideRight, cell.width()));
            x += l.widths[c];
        }
        y += l.rowHeight;
        painter.setPen(line);
        painter.drawLine(QPointF(0, y), QPointF(tableWidth, y));
    }

    // Foot: the page number.
    painter.setPen(Qt::black);
    painter.drawText(
        QRectF(0, height - l.lineHeight, width, l.lineHeight), Qt::AlignCenter,
        QCoreApplication::translate("ListPrinter", "Page %1 of %2").arg(page + 1).arg(l.pages));
}

int CListPrinter::Print(QPagedPaintDevice& device) const {
    const Layout layout = MakeLayout(device);
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    for (int page = 0; page < layout.pages; ++page) {
        if (page > 0)
            device.newPage();
        PaintPage(painter, layout, page);
    }
    painter.end();
    return layout.pages;
}
