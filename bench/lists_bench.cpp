// A maximal database (254 satellites, 1536 transponders, 4000 TV and 4000 radio channels):
// time from opening the file to all four lists filled, the first screen of each list drawn,
// a sort of the rows shown, one filter keystroke's refill, and one keystroke in the find bar
// (its search, the match's tab and row shown, drawn). Runs the real view offscreen; median of
// 15 runs each.

#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"
#include "editor/FindBar.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTabBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace {
// `setup` runs before each timed run, untimed.
double MedianMs(const std::function<void()>& run, const std::function<void()>& setup = {}) {
    std::vector<double> ms;
    for (int i = 0; i < 15; ++i) {
        if (setup) {
            setup();
            QCoreApplication::processEvents();
        }
        const auto start = std::chrono::steady_clock::now();
        run();
        QCoreApplication::processEvents();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}
// One key typed into the find bar, which already holds `before`, with the TV tab's first row
// current.
double FindKeystrokeMs(CSovrekView& view, const QString& before, QChar key) {
    QLineEdit* field = view.FindBar()->TextField();
    return MedianMs(
        [&] {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(key));
            QApplication::sendEvent(field, &release);
        },
        [&] {
            view.findChild<QTabBar*>()->setCurrentIndex(LIST_TV);
            CListCtrlEx* tv = view.List(LIST_TV);
            tv->setCurrentIndex(tv->model()->index(0, 0));
            const QSignalBlocker quiet(field);
            field->setText(before);
            field->end(false);
        });
}

// Whether the last search showed a record on its tab.
bool Found(const CSovrekView& view, int list, int record) {
    const CListCtrlEx* rows = view.List(list);
    return view.CurrentTab() == list && rows->RecordOfRow(rows->currentIndex().row()) == record;
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string path = std::filesystem::temp_directory_path() / "sovrek-lists-bench.UDB";
    MakeSampleDatabase(SAMPLE_FULL);
    (void)StoreUdbFile(path);

    CSovrekView view;
    view.resize(1200, 700);
    view.show();
    const double open = MedianMs([&] {
        LoadUdbFile(path);
        view.ReloadLists();
    });
    // The lists read their texts from the records when they are drawn.
    const double paint = MedianMs([&] {
        for (int list = LIST_SAT; list <= LIST_RADIO; ++list)
            view.List(list)->grab();
    });
    CListCtrlEx* tv = view.List(LIST_TV);
    const double sort = MedianMs([&] {
        tv->SortByColumn(1, Qt::AscendingOrder);
        tv->ClearSort();
    });
    const double keystroke = MedianMs([&] { view.FillTpList(NO_SATELLITE, "astra"); });
    const double satKeystroke = MedianMs([&] { view.FillSatList("ho"); });
    view.FindAction()->trigger();
    // Past every TV channel to radio channel 396.
    const double findRadio = FindKeystrokeMs(view, QStringLiteral("jazz fm 39"), QChar('6'));
    const bool radioFound = Found(view, LIST_RADIO, 396);
    // Service ID 3999: TV channel 3999, the end of the list.
    const double findId = FindKeystrokeMs(view, QStringLiteral("399"), QChar('9'));
    const bool idFound = Found(view, LIST_TV, 3998);
    // Nothing matches: every row of both lists is looked at.
    const double findNone = FindKeystrokeMs(view, QStringLiteral("zzz"), QChar('z'));
    std::printf("full database: open + fill all lists %.1f ms (target < 50)\n", open);
    std::printf("first screen of each of the four lists drawn %.1f ms\n", paint);
    std::printf("sort the 4000 TV rows shown by name and back to table order %.1f ms\n", sort);
    std::printf("filter keystroke, transponder tab (1536 records) %.2f ms (target < 16)\n",
                keystroke);
    std::printf("filter keystroke, satellite tab (254 records) %.2f ms (target < 16)\n",
                satKeystroke);
    std::printf("find keystroke, match on the radio tab past 4000 TV rows %.2f ms (target < 16)\n",
                findRadio);
    std::printf("find keystroke, service ID at the end of the TV list %.2f ms (target < 16)\n",
                findId);
    std::printf("find keystroke, no match in 8000 rows %.2f ms (target < 16)\n", findNone);
    std::filesystem::remove(path);
    if (!radioFound || !idFound) {
        std::printf("the find keystrokes did not reach their matches\n");
        return 1;
    }
    return 0;
}
