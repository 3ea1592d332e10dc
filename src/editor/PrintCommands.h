#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

class CSovrekDoc;
class CSovrekView;
class Prompts;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

// The File menu's "&Print...", "Print Pre&view..." and "Export PDF...": the list of the current
// tab as a table on pages (CListPrinter), headed by the file's name, the list's name and the
// date, each page numbered. The rows are those the list shows, in its order.
class CPrintCommands : public QObject {
    Q_OBJECT
  public:
    // The print dialog: true when the user chose to print (with `printer` set up).
    using PrintDialog = std::function<bool(QPrinter& printer)>;
    // The preview window: shows what `paint` paints on `printer` (and prints it if asked).
    using PreviewDialog =
        std::function<void(QPrinter& printer, const std::function<void(QPrinter*)>& paint)>;

    // A child of `window`, over which its dialogs open.
    CPrintCommands(Prompts& prompts, CSovrekDoc& doc, CSovrekView& view, QWidget& window);

    // The dialogs (tests answer from a script) and the clock the date comes from.
    void SetPrintDialog(PrintDialog dialog) { m_PrintDialog = std::move(dialog); }
    void SetPreviewDialog(PreviewDialog dialog) { m_PreviewDialog = std::move(dialog); }
    void SetClock(std::function<QDateTime()> clock) { m_Clock = std::move(clock); }

    // What the pages' head line says: "<file name> - <list>".
    QString Title() const;
    // Paints the current list on a device; the number of pages, 0 when it cannot be painted.
    int PrintCurrentList(QPagedPaintDevice& device) const;

  public slots:
    void OnPrint();
    void OnPrintPreview();
    void OnExportPdf();

  signals:
    // A short note for the status bar.
    void StatusMessage(const QString& text);

  private:
    QString ListName() const;
    void FitOrientation(QPagedPaintDevice& device) const;
    void ShowError(const QString& text);

    Prompts& m_Prompts;
    CSovrekDoc& m_Doc;
    CSovrekView& m_View;
    PrintDialog m_PrintDialog;
    PreviewDialog m_PreviewDialog;
    std::function<QDateTime()> m_Clock = [] { return QDateTime::currentDateTime(); };
};
