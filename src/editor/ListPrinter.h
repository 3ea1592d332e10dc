#pragma once

#include <QFont>
#include <QString>
#include <QVector>

class QAbstractItemModel;
class QPagedPaintDevice;
class QPainter;

// A list's rows as a table on the pages of a printer or a PDF. Every page has a head line
// (the title on the left, the date on the right), the column headers, as many rows as fit and
// a foot line "Page N of M". The texts are the model's display texts, as the list shows them.
// Each column is as wide as its widest cell or its header's longest word (headers wrap onto a
// second line); when the columns do not fit the page's width the widest give up room first,
// and a text wider than its column is cut with an ellipsis.
class CListPrinter {
  public:
    CListPrinter(const QAbstractItemModel& model, const QString& title, const QString& date);

    // The pages the rows take on this device as its page layout is now.
    int PageCount(const QPagedPaintDevice& device) const;
    // Whether the columns at their full width are wider than the device's page.
    bool IsWiderThanPage(const QPagedPaintDevice& device) const;
    // Turns the device's page to landscape when the table is wider than the portrait page.
    void FitOrientation(QPagedPaintDevice& device) const;
    // Paints every page; the number of pages, 0 when the device cannot be painted on.
    int Print(QPagedPaintDevice& device) const;

  private:
    struct Layout {
        QVector<qreal> widths; // of the columns, padding included
        qreal naturalWidth = 0;
        qreal pageWidth = 0;
        qreal lineHeight = 0; // of the head and foot lines
        qreal rowHeight = 0;
        qreal headerHeight = 0; // two lines: a header wraps at its spaces
        qreal padding = 0;
        int rowsPerPage = 1;
        int pages = 1;
    };
    Layout MakeLayout(const QPagedPaintDevice& device) const;
    void PaintPage(QPainter& painter, const Layout& layout, int page) const;
    QString Cell(int row, int column) const;
    QString Header(int column) const;
    QFont BoldFont() const;

    const QAbstractItemModel& m_Model;
    QString m_Title;
    QString m_Date;
    QFont m_Font;
};
