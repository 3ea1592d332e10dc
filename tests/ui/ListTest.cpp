/*
 * Exercises the editor's list widgets through Qt Test. Each slot builds sample tables with
 * MakeSampleDatabase, creates a CSovrekView and fills its lists with ReloadLists, then checks the
 * results through CListCtrlEx and its TextModel. The checks cover row and column counts, hit
 * testing, in-place editors, sideways scrolling, tooltips, saved column widths and painted
 * colours. Slots that inspect geometry or pixels show the view and wait for it to be exposed or
 * active before measuring or grabbing the viewport. The database is shared global state, so
 * cleanup resets it after every slot.
 */
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "db/StbInfo.h"
#include "editor/CellColours.h"
#include "editor/InPlaceEdit.h"
#include "editor/InPlaceList.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"
#include "uibase/Translations.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

class ListTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this after each test function, so edits such as the favorite flags set in one
    // slot never reach the next.
    void cleanup() { ResetDatabaseState(); }

    void reloadFillsEveryListWithItsColumns() {
        // With the small sample the lists hold 6 satellites, 48 transponders, 120 TV and 30 radio
        // records.
        MakeSampleDatabase(SAMPLE_SMALL);
        CSovrekView view;
        view.ReloadLists();
        QCOMPARE(view.List(LIST_SAT)->TextModel()->rowCount(), 6);
        QCOMPARE(view.List(LIST_TP)->TextModel()->rowCount(), 48);
        QCOMPARE(view.List(LIST_TV)->TextModel()->rowCount(), 120);
        QCOMPARE(view.List(LIST_RADIO)->TextModel()->rowCount(), 30);
        QCOMPARE(view.List(LIST_SAT)->TextModel()->columnCount(), 14);
        QCOMPARE(view.List(LIST_TV)->TextModel()->headerData(15, Qt::Horizontal, Qt::DisplayRole),
                 QVariant("Hide CH"));
        // Comparing against ScaledWidth(120) rather than a fixed 120 keeps the check independent
        // of whatever scaling ScaledWidth applies.
        QCOMPARE(view.List(LIST_SAT)->columnWidth(2), view.List(LIST_SAT)->ScaledWidth(120));
        QCOMPARE(view.List(LIST_SAT)->TextModel()->Text(0, 0), QString("1"));
        QCOMPARE(view.List(LIST_SAT)->TextModel()->Text(0, 1), QString("Astra 1"));
        // The degree sign comes from code page 949 bytes A2 AA.
        QVERIFY(view.List(LIST_SAT)->TextModel()->Text(0, 2).contains(QChar(0x02DA)));
        // After a reload the view shows its first tab.
        QCOMPARE(view.CurrentTab(), 0);
    }

    void aTableWithoutRecordsKeepsItsListEmpty() {
        // The third count is zero, and the TV list must then have no rows at all.
        MakeSampleDatabase({2, 4, 0, 3});
        CSovrekView view;
        view.ReloadLists();
        QCOMPARE(view.List(LIST_TV)->TextModel()->rowCount(), 0);
        // ClearLists must also empty lists that did have rows, such as the satellite list.
        view.ClearLists();
        QCOMPARE(view.List(LIST_SAT)->TextModel()->rowCount(), 0);
    }

    void cellHitTestGivesBoundariesToTheLeftColumn() {
        MakeSampleDatabase(SAMPLE_SMALL);
        CSovrekView view;
        // At 3000 pixels wide all 14 satellite columns fit without scrolling, so viewport x equals
        // the sum of column widths.
        view.resize(3000, 400);
        view.show();
        view.ReloadLists();
        CListCtrlEx* list = view.List(LIST_SAT);
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The extra 2 pixels put y inside row 1 rather than on its top edge.
        const int y = list->rowViewportPosition(1) + 2;
        int column = -1;
        QCOMPARE(list->CellHitTest(QPoint(0, y), &column), 1);
        QCOMPARE(column, 0);
        // A point exactly on the boundary belongs to the left column; one pixel further it belongs
        // to the next one.
        const int boundary = list->columnWidth(0); // the right edge of "No"
        QCOMPARE(list->CellHitTest(QPoint(boundary, y), &column), 1);
        QCOMPARE(column, 0);
        QCOMPARE(list->CellHitTest(QPoint(boundary + 1, y), &column), 1);
        QCOMPARE(column, 1);
        int total = 0;
        for (int c = 0; c < 14; ++c)
            total += list->columnWidth(c);
        // Past the last column CellHitTest returns -1, even though y is on a real row.
        QCOMPARE(list->CellHitTest(QPoint(total + 5, y), &column), -1);
        // Near the bottom of a 400-pixel view there is no row under the 6 satellites; the column
        // pointer is optional here.
        QCOMPARE(list->CellHitTest(QPoint(10, list->viewport()->height() - 2)), -1);
    }

    void editorsNeedAColumnWideEnough() {
        MakeSampleDatabase(SAMPLE_SMALL);
        CSovrekView view;
        view.resize(1200, 400);
        view.show();
        view.ReloadLists();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        CListCtrlEx* list = view.List(LIST_SAT);
        // EditCell refuses columns narrower than 5 pixels, and ShowCellChoices refuses those
        // narrower than 10.
        list->setColumnWidth(1, 4);
        QVERIFY(!list->EditCell(0, 1));
        list->setColumnWidth(1, 5);
        QVERIFY(list->EditCell(0, 1));
        list->setFocus(); // ends that editor
        list->setColumnWidth(3, 9);
        QVERIFY(!list->ShowCellChoices(0, 3, {"a", "b"}, 0));
        list->setColumnWidth(3, 10);
        QVERIFY(list->ShowCellChoices(0, 3, {"a", "b"}, 0));
        QVERIFY(!list->EditCell(0, 14)); // no such column
        QVERIFY(!list->EditCell(99, 1)); // no such row
    }

    // At 400 pixels wide column 12 is out of sight, so EditCell must scroll sideways first, then
    // place the editor at the column's new viewport position.
    void aCellOutOfSightScrollsTheListToIt() {
        MakeSampleDatabase(SAMPLE_SMALL);
        CSovrekView view;
        view.resize(400, 300);
        view.show();
        view.ReloadLists();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        CListCtrlEx* list = view.List(LIST_SAT);
        QWidget* editor = list->EditCell(0, 12); // "Moter Position", far to the right
        QVERIFY(editor);
        // Scrolled as far as the list goes; the editor sits on the cell, inside the list.
        QVERIFY(list->horizontalScrollBar()->value() > 0);
        QCOMPARE(editor->geometry().left(), list->columnViewportPosition(12));
        QVERIFY(editor->geometry().left() >= 0);
        // The editor must lie wholly inside the viewport, not partly off its right edge.
        QVERIFY(editor->geometry().right() <= list->viewport()->width());
    }

    void aVisibleCellOfAListScrolledSidewaysOpensWhereItIs() {
        MakeSampleDatabase(SAMPLE_SMALL);
        CSovrekView view;
        view.resize(500, 300);
        view.show();
        view.ReloadLists();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        CListCtrlEx* list = view.List(LIST_SAT);
        QScrollBar* sideways = list->horizontalScrollBar();
        sideways->setValue(3); // the scroll bar counts columns
        QCOMPARE(list->columnViewportPosition(3), 0);
        // A click on a cell that is fully in sight opens its editor right there.
        int column = list->columnAt(list->viewport()->width() / 2);
        if (list->columnViewportPosition(column) + list->columnWidth(column) >
            list->viewport()->width())
            --column;
        // The chosen column must be past column 3, the first one in sight.
        QVERIFY(column > 3);
        const int left = list->columnViewportPosition(column);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          QPoint(left + 3, list->rowViewportPosition(0) + 3));
        QWidget* editor = list->viewport()->findChild<QWidget*>();
        QVERIFY(editor && editor->isVisible());
        // A fully visible cell must not move the scroll bar.
        QCOMPARE(sideways->value(), 3);
        QCOMPARE(editor->geometry().left(), left);
        // Giving the focus back to the list ends the editor before the next part.
        list->setFocus();

        // Scrolled to the end, the first column in sight is cut off on the left: it scrolls
        // just so far that it shows whole.
        int cut = -1;
        // Whether a column is cut at the left after scrolling to the end depends on how the widths
        // fit the viewport. The loop therefore tries widths from 500 in steps of 7 and stops at
        // the first one that leaves a column partly off the left edge.
        for (int width = 500; width < 700 && cut < 0; width += 7) {
            view.resize(width, 300);
            // Processing events lets the resize update the layout and the scroll bar's maximum
            // before the scroll to the end.
            QCoreApplication::processEvents();
            sideways->setValue(sideways->maximum());
            for (int c = 0; c < list->TextModel()->columnCount(); ++c) {
                if (list->columnViewportPosition(c) < 0 &&
                    list->columnViewportPosition(c) + list->columnWidth(c) > 0)
                    cut = c;
            }
        }
        QVERIFY(cut > 0);
        // Editing the cut column scrolls back so that its index becomes the scroll value, placing
        // it at x 0 with the editor covering its full width.
        editor = list->EditCell(1, cut);
        QVERIFY(editor);
        QCOMPARE(sideways->value(), cut);
        QCOMPARE(list->columnViewportPosition(cut), 0);
        QCOMPARE(editor->geometry().left(), 0);
        QCOMPARE(editor->geometry().width(), list->columnWidth(cut));
    }

    void sampleTextsFitTheirColumns() {
        // Default font, default widths: every text of both sample databases shows whole.
        for (const SampleSize& size : {SAMPLE_SMALL, SAMPLE_FULL}) {
            MakeSampleDatabase(size);
            CSovrekView view;
            view.ReloadLists();
            // The loop relies on the list ids running from LIST_SAT to LIST_RADIO without gaps.
            for (int l = LIST_SAT; l <= LIST_RADIO; ++l) {
                CListCtrlEx* list = view.List(l);
                QVERIFY(list->TextModel()->rowCount() > 0);
                for (int r = 0; r < list->TextModel()->rowCount(); ++r) {
                    for (int c = 0; c < list->TextModel()->columnCount(); ++c) {
                        if (list->IsCellCut(r, c))
                            QFAIL(
                                qPrintable(QStringLiteral("list %1 row %2 column %3: \"%4\" is cut")
                                               .arg(l)
                                               .arg(r)
                                               .arg(c)
                                               .arg(list->TextModel()->Text(r, c))));
                    }
                }
            }
            // cleanup only runs after the whole slot, so the state is reset here before the second
            // sample size is built.
            ResetDatabaseState();
        }
    }

    void aCutCellShowsItsWholeTextInATooltip() {
        MakeSampleDatabase(SAMPLE_SMALL);
        CSovrekView view;
        view.resize(1200, 400);
        view.show();
        view.ReloadLists();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        CListCtrlEx* list = view.List(LIST_SAT);
        // At 40 pixels the degree text of column 2 is cut, while the name in column 1 still fits.
        list->setColumnWidth(2, 40);
        QVERIFY(list->IsCellCut(0, 2));
        QVERIFY(!list->IsCellCut(0, 1));
        // Hides any tooltip still showing, sends a tooltip help event at the cell's centre to the
        // viewport, and returns the tooltip text or an empty string if none appears.
        const auto tipAt = [list](int row, int column) {
            QToolTip::hideText();
            const QPoint p = list->visualRect(list->TextModel()->index(row, column)).center();
            QHelpEvent help(QEvent::ToolTip, p, list->viewport()->mapToGlobal(p));
            QCoreApplication::sendEvent(list->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tipAt(0, 2), list->TextModel()->Text(0, 2));
        tipAt(0, 1); // a text shown whole has no tooltip
        // This polls until the tooltip is gone instead of checking just once.
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // The Favorite cell says "Fav"; its tooltip names the groups as the filter bar does.
    void theFavoriteCellsTooltipNamesTheGroups() {
        MakeSampleDatabase(SAMPLE_SMALL);
        // The test expects flags 0x03 on the first TV channel to read "Movie+News" and 0x80 on the
        // first radio channel to read "Misc".
        g_ChListHead[ID_CH_TV_SERVICE][0].set(ChFields::favorite, 0x03);
        // A channel with no favorite flags serves as the case that has no tooltip.
        g_ChListHead[ID_CH_TV_SERVICE][1].set(ChFields::favorite, 0);
        g_ChListHead[ID_CH_RADIO_SERVICE][0].set(ChFields::favorite, 0x80);
        CSovrekView view;
        view.resize(1200, 400);
        view.show();
        view.ReloadLists();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // The Favorite column has index 11 in both the TV and radio lists.
        constexpr int favorite = 11;
        const auto tipAt = [&view](int list, int row, int column) {
            CListCtrlEx* l = view.List(list);
            QToolTip::hideText();
            const QPoint p = l->visualRect(l->TextModel()->index(row, column)).center();
            QHelpEvent help(QEvent::ToolTip, p, l->viewport()->mapToGlobal(p));
            QCoreApplication::sendEvent(l->viewport(), &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        const auto model = [&view](int list) { return view.List(list)->TextModel(); };
        QCOMPARE(model(LIST_TV)->data(model(LIST_TV)->index(0, favorite), Qt::DisplayRole),
                 QVariant("Fav"));
        QCOMPARE(tipAt(LIST_TV, 0, favorite), QStringLiteral("Movie+News"));
        // The radio case asks the model for ToolTipRole directly, without sending a help event.
        QCOMPARE(model(LIST_RADIO)->data(model(LIST_RADIO)->index(0, favorite), Qt::ToolTipRole),
                 QVariant("Misc"));
        // No group, or another column: nothing to add to what the cell shows.
        QCOMPARE(model(LIST_TV)->data(model(LIST_TV)->index(1, favorite), Qt::ToolTipRole),
                 QVariant());
        // Column 10 is the neighbour of Favorite and has no tooltip of its own.
        QCOMPARE(model(LIST_TV)->data(model(LIST_TV)->index(0, favorite - 1), Qt::ToolTipRole),
                 QVariant());
        // In Korean, the names of the filter bar's Favorite list.
        QVERIFY(InstallTranslations(QLocale(QLocale::Korean)));
        // The expected text is built from the same MainFrame translations the filter bar uses.
        const QString korean = QCoreApplication::translate("MainFrame", "Movie") + "+" +
                               QCoreApplication::translate("MainFrame", "News");
        // If the Korean translation were missing, the later comparison would pass on English text,
        // so this check rules that out.
        QVERIFY(korean != QStringLiteral("Movie+News"));
        QCOMPARE(model(LIST_TV)->data(model(LIST_TV)->index(0, favorite), Qt::ToolTipRole),
                 QVariant(korean));
        // Translations are global and cleanup does not reset them, so English is restored for the
        // slots that follow.
        InstallTranslations(QLocale(QLocale::English));
    }

    void draggedColumnWidthsAreKeptAcrossRuns() {
        // A temporary ini file keeps the run from touching the user's real settings.
        QTemporaryDir dir;
        QSettings settings(dir.filePath("sovrek.ini"), QSettings::IniFormat);
        {
            CSovrekView view;
            // Settings are attached before the drag, so the resized width is recorded.
            view.SetSettings(&settings);
            view.List(LIST_TP)->horizontalHeader()->resizeSection(2, 133);
        }
        CSovrekView again;
        CListCtrlEx* list = again.List(LIST_TP);
        // Without settings the column has its scaled default width.
        QCOMPARE(list->columnWidth(2), list->ScaledWidth(60));
        again.SetSettings(&settings);
        // The stored width comes back as the raw 133 pixels, not passed through ScaledWidth.
        QCOMPARE(list->columnWidth(2), 133);
        // Columns that were never dragged keep their scaled defaults, in this list and in others.
        QCOMPARE(list->columnWidth(3), list->ScaledWidth(70));
        QCOMPARE(again.List(LIST_SAT)->columnWidth(1), again.List(LIST_SAT)->ScaledWidth(90));
    }

    void aDarkPaletteKeepsEveryCellReadable() {
        MakeSampleDatabase(SAMPLE_SMALL);
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
        dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
        dark.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2a));
        dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
        dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
        dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
        dark.setColor(QPalette::Highlight, QColor(0x3d, 0x6f, 0xb4));
        dark.setColor(QPalette::HighlightedText, Qt::white);
        CSovrekView view;
        view.setPalette(dark);
        view.resize(1200, 300);
        view.show();
        view.ReloadLists();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        CListCtrlEx* list = view.List(LIST_SAT);
        list->selectRow(1);
        const QImage image = list->viewport()->grab().toImage();
        // A grab can have more device pixels than logical ones, so every logical coordinate is
        // multiplied by this ratio.
        const double scale = image.width() / double(list->viewport()->width());
        struct Cell {
            int row, column;
            const char* what;
        };
        const Cell cells[] = {{0, 1, "normal"}, {0, 2, "alternate column"}, {1, 1, "selected"}};
        for (const Cell& cell : cells) {
            const QRect r = list->visualRect(list->TextModel()->index(cell.row, cell.column));
            // The background is sampled 2 pixels inside the left edge, at the cell's vertical
            // centre.
            const QColor background =
                image.pixelColor(int((r.left() + 2) * scale), int(r.center().y() * scale));
            // The contrast ratio is at least 1.0, which is the value when every pixel matches the
            // background.
            double best = 1.0;
            // Only interior pixels are scanned, one in from every side, and the highest contrast
            // found stands for the text.
            for (int y = r.top() + 1; y < r.bottom(); ++y) {
                for (int x = r.left() + 1; x < r.right(); ++x)
                    best = std::max(
                        best, CellColours::Contrast(
                                  image.pixelColor(int(x * scale), int(y * scale)), background));
            }
            // 4.5 is the WCAG minimum contrast ratio for normal text.
            QVERIFY2(best >= 4.5,
                     qPrintable(QStringLiteral("%1 cell: contrast %2").arg(cell.what).arg(best)));
        }
        // A light palette keeps the lists' own colours.
        const CellColours stripe = CellColours::For(QPalette(Qt::white), 2, false);
        QCOMPARE(stripe.background, QColor(255, 255, 230));
        const CellColours selected = CellColours::For(QPalette(Qt::white), 1, true);
        QCOMPARE(selected.background, QColor(245, 245, 240));
        QCOMPARE(selected.text, QColor(255, 0, 0));
    }

    void selectedRowsAreFramedAcrossTheWholeWidth() {
        MakeSampleDatabase(SAMPLE_SMALL);
        CSovrekView view;
        // At 1900 pixels wide an empty band is left to the right of the last column.
        view.resize(1900, 400);
        view.show();
        view.ReloadLists();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        CListCtrlEx* list = view.List(LIST_SAT);
        // In table order records 1 and 2 are rows 1 and 2.
        list->SelectRecords({1, 2});
        const QImage image = list->viewport()->grab().toImage();
        const double scale = image.width() / double(list->viewport()->width());
        const auto pixel = [&](int x, int y) {
            return image.pixelColor(int(x * scale), int(y * scale));
        };
        const int last = list->model()->columnCount() - 1;
        const int band = list->columnViewportPosition(last) + list->columnWidth(last) + 20;
        // The band must fall inside the viewport with at least 10 pixels to spare.
        QVERIFY(band < list->viewport()->width() - 10);
        const auto middle = [&](int row) {
            return list->rowViewportPosition(row) + list->rowHeight(row) / 2;
        };
        const QColor red(255, 0, 0);
        // The pale highlight goes on past the last column; other rows keep the window colour.
        QCOMPARE(pixel(band, middle(1)), QColor(245, 245, 240));
        QCOMPARE(pixel(band, middle(0)), list->palette().color(QPalette::Base));
        // A red frame around the two rows, over the whole width, none between them.
        QCOMPARE(pixel(band, list->rowViewportPosition(1)), red);
        QCOMPARE(pixel(band, list->rowViewportPosition(3) - 1), red);
        QVERIFY(pixel(band, list->rowViewportPosition(2)) != red);
        // The frame also runs down the viewport's first and last pixel columns, but only beside
        // selected rows.
        QCOMPARE(pixel(1, middle(2)), red);
        QCOMPARE(pixel(list->viewport()->width() - 1, middle(1)), red);
        QVERIFY(pixel(1, middle(0)) != red);
        QVERIFY(pixel(1, middle(3)) != red);
        // The frame follows the selection.
        list->SelectRecords({4});
        const QImage after = list->viewport()->grab().toImage();
        // After the selection moves to record 4, row 1 loses its frame and row 4 gains one.
        QVERIFY(after.pixelColor(int(1 * scale), int(middle(1) * scale)) != red);
        QCOMPARE(after.pixelColor(int(1 * scale), int(middle(4) * scale)), red);
    }

    void theCurrentCellIsFramedWhileTheListHasTheFocus() {
        MakeSampleDatabase(SAMPLE_SMALL);
        CSovrekView view;
        view.resize(1200, 400);
        view.show();
        view.ReloadLists();
        // The window must be active before the list can really take the focus.
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        CListCtrlEx* list = view.List(LIST_SAT);
        list->setFocus();
        QTRY_VERIFY(list->hasFocus());
        list->setCurrentIndex(list->model()->index(3, 2));
        // Tab moves the current cell one column right within the row, from column 2 to column 3,
        // rather than to another widget.
        QTest::keyClick(list, Qt::Key_Tab);
        QCOMPARE(list->currentIndex(), list->model()->index(3, 3));
        const QColor edge = CellColours::CurrentCellEdge(list->palette());
        // Samples one pixel inside the left edge of row 3's cell in the given column, at its
        // vertical centre.
        const auto leftEdge = [list](const QImage& image, int column) {
            const double scale = image.width() / double(list->viewport()->width());
            const QRect cell = list->visualRect(list->model()->index(3, column));
            return image.pixelColor(int((cell.left() + 1) * scale), int(cell.center().y() * scale));
        };
        QImage image = list->viewport()->grab().toImage();
        QCOMPARE(leftEdge(image, 3), edge);
        // Only the current cell is framed, not the cell it came from.
        QVERIFY(leftEdge(image, 2) != edge);
        // Without the focus the keys do not act on it: no frame.
        list->clearFocus();
        QTRY_VERIFY(!list->hasFocus());
        image = list->viewport()->grab().toImage();
        QVERIFY(leftEdge(image, 3) != edge);
    }

    void aListStartsInTableOrderWithoutASortMarker() {
        MakeSampleDatabase(SAMPLE_SMALL);
        CSovrekView view;
        view.ReloadLists();
        CListCtrlEx* list = view.List(LIST_SAT);
        // The list sorts its rows itself; the table view's own sorting would reorder them on
        // every fill.
        QVERIFY(!list->isSortingEnabled());
        // No sort column is set and the header shows no marker, so rows stay in table order 0 to
        // 5.
        QCOMPARE(list->SortColumn(), -1);
        QCOMPARE(list->horizontalHeader()->sortIndicatorSection(), -1);
        QCOMPARE(list->ShownRecords(), std::vector<int>({0, 1, 2, 3, 4, 5}));
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ListTest)
#include "ListTest.moc"
