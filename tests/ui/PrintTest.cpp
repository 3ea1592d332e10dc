/*
 * Drives the window's print commands on the small sample database and reads back what they
 * produce. Each test triggers Export PDF, Print or Print Preview through the frame's actions. File
 * paths are queued on the scripted prompts, and the print dialogs are replaced by callbacks that
 * send the output to a PDF. The commands' clock is pinned in init, so every page carries a known
 * date string. CheckPdf reads the page count with pdfinfo and each page's laid-out text with
 * pdftotext, then walks the model's rows across the pages in order; one test instead drives the
 * list printer directly against PDF writers of two page sizes.
 */
#include "AppFixture.h"
#include "ScriptedPrompts.h"
#include "TestSupport.h"
#include "app/CommandIds.h"
#include "app/MainFrame.h"
#include "app/SovrekApp.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"
#include "db/UdbFile.h"
#include "editor/ListCtrlEx.h"
#include "editor/ListPrinter.h"
#include "editor/PrintCommands.h"
#include "editor/SovrekView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

// The window's print commands and the table they print, checked on the PDF they write: its
// pages (pdfinfo) and its text (pdftotext, page by page).
class PrintTest : public QObject, protected AppFixture {
    Q_OBJECT

  private:
    // Handed to the print commands' clock in init; m_Date below is the text the pages must show
    // for it, so the two have to stay in step.
    const QDateTime m_When{QDate(2026, 12, 13), QTime(10, 30)};
    const QString m_Date = QStringLiteral("2026-12-13 10:30");

    CPrintCommands* Commands() { return m_App->PrintCommands(); }
    CListCtrlEx* List(int list) { return m_App->View()->List(list); }
    // The tab index is taken to be the list number: the same LIST_ constants pick the tab here and
    // the list in List().
    void ShowTab(int list) { m_App->View()->findChild<QTabBar*>()->setCurrentIndex(list); }

    // Writes the small sample as first.UDB in the test's folder and opens it; an empty result
    // means the open failed. The file name is what the printed titles start with, as in "first.UDB
    // - TV Channels".
    QString OpenSample() {
        const QString path = m_Tmp.filePath(QStringLiteral("first.UDB"));
        WriteSampleUdb(path.toStdString(), SAMPLE_SMALL, 1);
        if (!m_App->OpenDocumentFile(path))
            return QString();
        return path;
    }

    // Waits up to 30 seconds and returns whatever the tool wrote to standard output; a missing
    // tool gives empty text, which the callers then fail on.
    static QString Run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Takes the number from pdfinfo's "Pages:" line; -1 when there is no such line, so a missing
    // or unreadable PDF fails any page comparison.
    static int PdfPages(const QString& pdf) {
        const QString info = Run(QStringLiteral("pdfinfo"), {pdf});
        // MultilineOption lets ^ and $ match at each line of the report, not only at its ends.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                                             QRegularExpression::MultilineOption)
                                              .match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    // The text of one page (from 1), its lines as laid out.
    static QString PdfPage(const QString& pdf, int page) {
        // -f and -l name the same page, so only that page is extracted; "-" sends the text to
        // standard output.
        return Run(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                    QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    }
    // The words of a row's cells, in the order printed.
    static QStringList RowTexts(const QAbstractItemModel& model, int row) {
        QStringList texts;
        // Each cell is split at its spaces, so a cell "BBC One" becomes "BBC" and "One", matched
        // one after the other.
        for (int c = 0; c < model.columnCount(); ++c) {
            // pdftotext lays words out by their places: one space may be one or two.
            texts << model.index(row, c).data().toString().split(' ', Qt::SkipEmptyParts);
        }
        return texts;
    }
    // Whether `line` holds `texts` in this order.
    static bool HoldsInOrder(const QString& line, const QStringList& texts) {
        // Each search starts just past the previous match, so the texts must appear left to right
        // without overlapping: "b" then "a" is not found on the line "a b". An empty list always
        // holds.
        qsizetype at = 0;
        for (const QString& t : texts) {
            at = line.indexOf(t, at);
            if (at < 0)
                return false;
            at += t.size();
        }
        return true;
    }

    // Checks a PDF of a list: `pages` pages, each with the title, the date, the column headers
    // and "Page N of M"; every row on one line in the list's order, each row once.
    void CheckPdf(const QString& pdf, const QAbstractItemModel& model, const QString& title,
                  int pages) {
        // The expected count is the caller's; most callers pass the PDF's own count, so only the
        // content per page is checked.
        QCOMPARE(PdfPages(pdf), pages);
        // Headers wrap at their spaces: their first words share a line.
        QStringList headers;
        // Only each header's first word is kept, since pdftotext puts a wrapped header's later
        // words on later lines.
        for (int c = 0; c < model.columnCount(); ++c)
            headers << model.headerData(c, Qt::Horizontal).toString().section(' ', 0, 0);
        // row counts the model rows found so far and carries over from page to page, so a row
        // printed twice is counted once and a missing row stops the count.
        int row = 0;
        for (int page = 1; page <= pages; ++page) {
            const QStringList lines = PdfPage(pdf, page).split('\n');
            auto has = [&](const QString& text) {
                return std::any_of(lines.begin(), lines.end(),
                                   [&](const QString& l) { return l.contains(text); });
            };
            QVERIFY2(has(title), qPrintable(lines.join('\n')));
            QVERIFY(has(m_Date));
            QVERIFY2(has(QStringLiteral("Page %1 of %2").arg(page).arg(pages)),
                     qPrintable(lines.join('\n')));
            QVERIFY2(std::any_of(lines.begin(), lines.end(),
                                 [&](const QString& l) { return HoldsInOrder(l, headers); }),
                     qPrintable(lines.join('\n')));
            // Every page must add at least one row unless all rows are already found; for an empty
            // model, row and rowCount are both 0, so its one page passes.
            const int first = row;
            for (const QString& line : lines) {
                // Only the next expected row is looked for on each line, so rows found out of
                // model order are not counted.
                if (row < model.rowCount() && HoldsInOrder(line, RowTexts(model, row)))
                    ++row;
            }
            QVERIFY2(row > first || row == model.rowCount(),
                     qPrintable(QStringLiteral("page %1 holds no row after row %2 of %3:\n%4")
                                    .arg(page)
                                    .arg(row)
                                    .arg(model.rowCount())
                                    .arg(lines.join('\n'))));
        }
        // After the last page, every model row must have been found once, in order.
        QCOMPARE(row, model.rowCount());
    }

    // "Export PDF..." of the current list into `name` in the test's folder; its path.
    QString ExportPdf(const QString& name) {
        // The path is queued before the action is triggered, since the scripted prompts answer the
        // next save dialog from this queue.
        const QString pdf = m_Tmp.filePath(name);
        m_Prompts->files.push_back(pdf);
        m_App->Frame()->Action(ID_EXPORT_PDF)->trigger();
        return pdf;
    }

  private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("pdftotext and pdfinfo (poppler-utils, scripts/install-deps.sh) are missing");
    }
    void init() {
        QVERIFY(StartApp());
        QVERIFY(Commands());
        // The clock returns m_When, so the date printed on each page is fixed.
        Commands()->SetClock([this] { return m_When; });
    }
    void cleanup() { StopApp(); }

    void theFileMenuHoldsThePrintCommands() {
        CMainFrame* frame = m_App->Frame();
        // The bar's first menu is taken as the File menu.
        QMenu* file = frame->menuBar()->actions().first()->menu();
        QStringList texts;
        for (QAction* a : file->actions())
            texts << a->text();
        QVERIFY(texts.contains(QStringLiteral("&Print...")));
        QVERIFY(texts.contains(QStringLiteral("Print Pre&view...")));
        QVERIFY(texts.contains(QStringLiteral("Export PDF...")));
        // Ctrl+P is expected on ID_SET_COM_PORT, and the Print action has no shortcut of its own.
        QCOMPARE(frame->Action(ID_SET_COM_PORT)->shortcut(),
                 QKeySequence(QStringLiteral("Ctrl+P")));
        QVERIFY(frame->Action(ID_FILE_PRINT)->shortcut().isEmpty());
    }

    // Each list of the sample on A4: numbered pages, headers on each, every row once in order.
    void eachListPrintsAsAPagedTable_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("name");
        QTest::newRow("satellites") << LIST_SAT << "Satellites";
        QTest::newRow("transponders") << LIST_TP << "Transponders";
        QTest::newRow("tv") << LIST_TV << "TV Channels";
        QTest::newRow("radio") << LIST_RADIO << "Radio Channels";
    }
    void eachListPrintsAsAPagedTable() {
        QFETCH(int, list);
        QFETCH(QString, name);
        QVERIFY(!OpenSample().isEmpty());
        ShowTab(list);
        const QString pdf = ExportPdf(name + ".pdf");
        // Any message box means the export reported a problem; its text is shown on failure.
        QVERIFY2(m_Prompts->boxes.isEmpty(), qPrintable(m_Prompts->boxes.value(0).text));
        // The title is the file name, " - " and the tab's name, as set in the data rows.
        CheckPdf(pdf, *List(list)->model(), "first.UDB - " + name, PdfPages(pdf));
    }

    void theRowsFollowTheListsSort() {
        QVERIFY(!OpenSample().isEmpty());
        ShowTab(LIST_TV);
        // The PDF is written after the sort, so CheckPdf, which walks the model's current order,
        // checks that the rows follow the sort.
        List(LIST_TV)->SortByColumn(1, Qt::DescendingOrder);
        const QAbstractItemModel& model = *List(LIST_TV)->model();
        const QString pdf = ExportPdf(QStringLiteral("sorted.pdf"));
        // 120 rows do not fit one page.
        const int pages = PdfPages(pdf);
        QVERIFY(pages > 1);
        CheckPdf(pdf, model, QStringLiteral("first.UDB - TV Channels"), pages);
        // The first page must hold model row 0, the first row of the descending sort.
        const QStringList firstPage = PdfPage(pdf, 1).split('\n');
        QVERIFY(std::any_of(firstPage.begin(), firstPage.end(),
                            [&](const QString& l) { return HoldsInOrder(l, RowTexts(model, 0)); }));
    }

    // No file is opened: the title starts with "Untitled", the TV list has no rows, and a single
    // page with headers is expected.
    void anEmptyListPrintsItsHeadersOnOnePage() {
        ShowTab(LIST_TV);
        const QString pdf = ExportPdf(QStringLiteral("empty.pdf"));
        CheckPdf(pdf, *List(LIST_TV)->model(), QStringLiteral("Untitled - TV Channels"), 1);
    }

    // A page too narrow for the columns: they narrow together and long texts are cut, the
    // table never runs off the page; more pages for a shorter page.
    void aNarrowPageNarrowsTheColumns() {
        QVERIFY(!OpenSample().isEmpty());
        ShowTab(LIST_TV);
        const QAbstractItemModel& model = *List(LIST_TV)->model();
        // The printer is built directly on the model with the title "t" and the fixed date,
        // bypassing the commands.
        const CListPrinter printer(model, QStringLiteral("t"), m_Date);
        QPdfWriter a4(m_Tmp.filePath(QStringLiteral("a4.pdf")));
        a4.setPageSize(QPageSize(QPageSize::A4));
        QPdfWriter small(m_Tmp.filePath(QStringLiteral("small.pdf")));
        // A 60 by 90 mm page: narrower than the table and shorter than A4, so more pages are
        // needed.
        small.setPageSize(QPageSize(QSizeF(60, 90), QPageSize::Millimeter));
        QVERIFY(printer.IsWiderThanPage(small));
        QVERIFY(printer.PageCount(small) > printer.PageCount(a4));
        // Print returns the number of pages it painted, which must equal PageCount for the same
        // device.
        QCOMPARE(printer.Print(small), printer.PageCount(small));
        // The TV table is also wider than portrait A4; FitOrientation must turn that writer to
        // landscape.
        QVERIFY(printer.IsWiderThanPage(a4));
        printer.FitOrientation(a4);
        QCOMPARE(a4.pageLayout().orientation(), QPageLayout::Landscape);
    }

    void exportPdfWritesTheFileTheSaveDialogNames() {
        const QString udb = OpenSample();
        QVERIFY(!udb.isEmpty());
        ShowTab(LIST_RADIO);
        const QString pdf = ExportPdf(QStringLiteral("radio.pdf"));
        // The dialog is recorded as "save|filter|suffix|name"; the proposed name joins the file's
        // base name and the list's name.
        QCOMPARE(m_Prompts->fileDialogs,
                 QStringList({"save|PDF files (*.pdf)|*.pdf| All files (*.*)|*.*||"
                              "|pdf|first Radio Channels.pdf"}));
        QVERIFY2(m_Prompts->boxes.isEmpty(), qPrintable(m_Prompts->boxes.value(0).text));
        QVERIFY(QFile::exists(pdf));
        CheckPdf(pdf, *List(LIST_RADIO)->model(), QStringLiteral("first.UDB - Radio Channels"),
                 PdfPages(pdf));
    }

    // Three exports in turn against one open database; the message boxes accumulate in
    // m_Prompts->boxes.
    void exportPdfRefusesTheDatabaseItselfAndSaysWhatFailed() {
        const QString udb = OpenSample();
        QVERIFY(!udb.isEmpty());
        QFile f(udb);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The database's bytes are kept to prove that the refused export leaves them unchanged.
        const QByteArray before = f.readAll();
        f.close();

        // Cancelled: nothing written, nothing said.
        m_Prompts->files.push_back(QString());
        m_App->Frame()->Action(ID_EXPORT_PDF)->trigger();
        QVERIFY(m_Prompts->boxes.isEmpty());

        // The open database as the PDF: refused, the database kept.
        m_Prompts->files.push_back(udb);
        m_App->Frame()->Action(ID_EXPORT_PDF)->trigger();
        // The box count is cumulative: the cancel added none, so this is the first box.
        QCOMPARE(m_Prompts->boxes.size(), 1);
        QCOMPARE(m_Prompts->boxes[0].icon, Prompts::Icon::Error);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        f.close();

        // A folder that does not exist.
        const QString nowhere = m_Tmp.filePath(QStringLiteral("no-such-folder/list.pdf"));
        m_Prompts->files.push_back(nowhere);
        m_App->Frame()->Action(ID_EXPORT_PDF)->trigger();
        // The second box of the test, now with the write error's text naming the path.
        QCOMPARE(m_Prompts->boxes.size(), 2);
        QCOMPARE(m_Prompts->boxes[1].text, QStringLiteral("Cannot write '%1'.").arg(nowhere));
        QVERIFY(!QFile::exists(nowhere));
    }

    // Print and Print Preview hand a printer to their dialogs, turned to landscape for a table
    // wider than the portrait page; what the dialog accepts is printed (here into a PDF).
    void printAndPreviewPaintThroughTheirDialogs() {
        QVERIFY(!OpenSample().isEmpty());
        ShowTab(LIST_TV);
        const QString printed = m_Tmp.filePath(QStringLiteral("printed.pdf"));
        // offered records the orientation the printer had when the dialog received it; accept
        // decides what the dialog returns.
        QPageLayout::Orientation offered = QPageLayout::Portrait;
        bool accept = false;
        Commands()->SetPrintDialog([&](QPrinter& printer) {
            offered = printer.pageLayout().orientation();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printed);
            return accept;
        });
        // With accept still false, the dialog is cancelled and nothing may be printed.
        m_App->Frame()->Action(ID_FILE_PRINT)->trigger();
        QCOMPARE(offered, QPageLayout::Landscape);
        QVERIFY(!QFile::exists(printed)); // the dialog was cancelled
        accept = true;
        m_App->Frame()->Action(ID_FILE_PRINT)->trigger();
        QVERIFY(QFile::exists(printed));
        const QAbstractItemModel& model = *List(LIST_TV)->model();
        CheckPdf(printed, model, QStringLiteral("first.UDB - TV Channels"), PdfPages(printed));

        const QString previewed = m_Tmp.filePath(QStringLiteral("previewed.pdf"));
        // This preview callback calls paint itself, standing in for the preview dialog drawing its
        // pages into the printer it was given.
        Commands()->SetPreviewDialog(
            [&](QPrinter& printer, const std::function<void(QPrinter*)>& paint) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(previewed);
                paint(&printer);
            });
        m_App->Frame()->Action(ID_FILE_PRINT_PREVIEW)->trigger();
        // The preview must paint as many pages as the print did.
        QCOMPARE(PdfPages(previewed), PdfPages(printed));
        CheckPdf(previewed, model, QStringLiteral("first.UDB - TV Channels"), PdfPages(previewed));
        // Neither print nor preview may have shown a message box.
        QVERIFY(m_Prompts->boxes.isEmpty());
    }
};

QTEST_MAIN(PrintTest)
#include "PrintTest.moc"
