// A maximal database (254 satellites, 1536 transponders, 4000 TV and 4000 radio channels):
// time from opening the file to all four lists filled, the first screen of each list drawn,
// and one filter keystroke's refill. Runs the real view offscreen; median of 15 runs each.

#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"
#include "editor/ListCtrlEx.h"
#include "editor/SovrekView.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace {
double MedianMs(const std::function<void()>& run) {
    std::vector<double> ms;
    for (int i = 0; i < 15; ++i) {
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
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string path = std::filesystem::temp_directory_path() / "sovrek-lists-bench.UDB";
    MakeSampleDatabase(SAMPLE_FULL);
    StoreUdbFile(path);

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
    std::printf("full database: open + fill all lists %.1f ms (target < 50)\n", open);
    std::printf("first screen of each of the four lists drawn %.1f ms\n", paint);
    std::printf("sort the 4000 TV rows shown by name and back to table order %.1f ms\n", sort);
    std::printf("filter keystroke, transponder tab (1536 records) %.2f ms (target < 16)\n",
                keystroke);
    std::printf("filter keystroke, satellite tab (254 records) %.2f ms (target < 16)\n",
                satKeystroke);
    std::filesystem::remove(path);
    return 0;
}
