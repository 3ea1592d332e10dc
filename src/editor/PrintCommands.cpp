/*
 * Connects the print, preview and PDF commands to CListPrinter for the current tab's list. Each
 * command first commits any open edit. It then takes the paper size from the system locale, sets
 * the document name, and turns the page to landscape if the table at full width is wider than the
 * page, all before a dialog or the device sees the page. The dialogs and the clock are
 * std::function members set in the constructor and replaceable. PrintCurrentList reads the current
 * tab, its model and the time only when it paints.
 */
#include "editor/PrintCommands.h"

#include "common/OutputFile.h"
#include "document/SovrekDoc.h"
#include "editor/ListCtrlEx.h"
#include "editor/ListPrinter.h"
#include "editor/SovrekView.h"
#include "uibase/LocalPath.h"
#include "uibase/Prompts.h"
#include "uibase/Translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include <algorithm>

namespace {

// The array is indexed by CurrentTab(), so its order must match the tabs. QT_TRANSLATE_NOOP only
// marks the texts; ListName translates them when it is called.
const char* const kListNames[] = {
    QT_TRANSLATE_NOOP("PrintCommands", "Satellites"),
    QT_TRANSLATE_NOOP("PrintCommands", "Transponders"),
    QT_TRANSLATE_NOOP("PrintCommands", "TV Channels"),
    QT_TRANSLATE_NOOP("PrintCommands", "Radio Channels"),
};

// Paper of the user's country: Letter where inches are the measure, A4 elsewhere.
QPageSize DefaultPageSize() {
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                         ? QPageSize::Letter
                         : QPageSize::A4);
}

} // namespace

// The lambdas capture the frame by reference. Because this object is the frame's child, it is
// destroyed with the frame and does not outlive it.
CPrintCommands::CPrintCommands(Prompts& prompts, CSovrekDoc& doc, CSovrekView& view, QWidget& frame)
    : QObject(&frame), m_Prompts(prompts), m_Doc(doc), m_View(view) {
    m_PrintDialog = [&frame](QPrinter& printer) {
        QPrintDialog dialog(&printer, &frame);
        return dialog.exec() == QDialog::Accepted;
    };
    m_PreviewDialog = [&frame](QPrinter& printer, const std::function<void(QPrinter*)>& paint) {
        QPrintPreviewDialog dialog(&printer, &frame);
        // The preview calls paint each time it needs the pages, so every call paints the list
        // afresh.
        connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, paint);
        // Qt's own size cuts the tool bar (print, page setup) behind its overflow button and
        // shows a page too small to read: most of the screen, a page at a readable size.
        if (const QScreen* screen = frame.screen()) {
            const QRect room = screen->availableGeometry();
            // For a 1920 by 1080 available area: width min(1536, 1200) = 1200, height 972.
            dialog.resize(std::min(room.width() * 4 / 5, 1200), room.height() * 9 / 10);
        }
        dialog.exec();
    };
}

QString CPrintCommands::ListName() const {
    return QCoreApplication::translate("PrintCommands", kListNames[m_View.CurrentTab()]);
}

QString CPrintCommands::Title() const {
    return m_Doc.Title() + QStringLiteral(" - ") + ListName();
}

int CPrintCommands::PrintCurrentList(QPagedPaintDevice& device) const {
    // The date is formatted through m_Clock at paint time, so a test can set the time.
    const CListPrinter printer(*m_View.List(m_View.CurrentTab())->model(), Title(),
                               m_Clock().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    return printer.Print(device);
}

void CPrintCommands::FitOrientation(QPagedPaintDevice& device) const {
    // MakeLayout does not measure the date, so an empty one leaves the orientation choice
    // unchanged.
    CListPrinter(*m_View.List(m_View.CurrentTab())->model(), Title(), QString())
        .FitOrientation(device);
}

void CPrintCommands::ShowError(const QString& text) {
    m_Prompts.Message(text, QStringLiteral("Sovrek"), Prompts::Buttons::Ok, Prompts::Icon::Error);
}

void CPrintCommands::OnPrint() {
    m_Doc.CommitEdits();
    // At high resolution the page is measured in printer dots, and CListPrinter takes its font
    // metrics from the device.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(DefaultPageSize());
    printer.setDocName(Title());
    // The orientation is set before the dialog opens, so the dialog shows it and the user can
    // still change it.
    FitOrientation(printer);
    if (!m_PrintDialog(printer))
        return;
    if (PrintCurrentList(printer) == 0)
        ShowError(QCoreApplication::translate("PrintCommands", "The list could not be printed."));
}

void CPrintCommands::OnPrintPreview() {
    m_Doc.CommitEdits();
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(DefaultPageSize());
    printer.setDocName(Title());
    FitOrientation(printer);
    // The page count is discarded here, and a preview that cannot paint shows no error.
    m_PreviewDialog(printer, [this](QPrinter* p) { PrintCurrentList(*p); });
}

void CPrintCommands::OnExportPdf() {
    m_Doc.CommitEdits();
    const QString own = m_Doc.PathName();
    const QString base = own.isEmpty() ? QCoreApplication::translate("PrintCommands", "Untitled")
                                       : QFileInfo(own).completeBaseName();
    const auto path = m_Prompts.SaveFile(
        QCoreApplication::translate("PrintCommands",
                                    "PDF files (*.pdf)|*.pdf| All files (*.*)|*.*||"),
        QStringLiteral("pdf"), base + QLatin1Char(' ') + ListName() + QStringLiteral(".pdf"));
    if (!path)
        return;
    // Both paths go through EncodeLocalPath, so CheckOutputIsNotInput compares them in the same
    // form.
    const std::string target = EncodeLocalPath(*path).toStdString();
    // The open database's own file would be replaced by its picture.
    if (!own.isEmpty()) {
        if (CResult<> refusal = CheckOutputIsNotInput(target, EncodeLocalPath(own).toStdString());
            !refusal) {
            ShowError(Translate(refusal.Error()));
            return;
        }
    }
    // The writer lives only inside the following block, so it is gone before any message is shown.
    int pages = 0;
    {
        QPdfWriter writer(*path);
        writer.setTitle(Title());
        writer.setCreator(QStringLiteral("Sovrek"));
        writer.setPageSize(DefaultPageSize());
        writer.setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter);
        FitOrientation(writer);
        pages = PrintCurrentList(writer);
    }
    // Print returns 0 only when the painter cannot begin on the writer. Otherwise it returns at
    // least one page.
    if (pages == 0) {
        ShowError(QCoreApplication::translate("PrintCommands", "Cannot write '%1'.").arg(*path));
        return;
    }
    emit StatusMessage(
        QCoreApplication::translate("PrintCommands", "Wrote %1 (%2 pages)").arg(*path).arg(pages));
}
