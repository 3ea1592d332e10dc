// What a cell edit costs on a maximal database (254 satellites, 1536 transponders, 4000 TV and
// 4000 radio channels) while the Findings or the Compare dock is shown, which check and compare
// again after every change: the edit step alone (what the window did before), then the step
// with each dock's refresh. The compared file differs in 370 channels (as in compare_bench).
// Median of 15 runs; offscreen.

#include "Timing.h"
#include "db/Database.h"
#include "db/DatabaseCompare.h"
#include "db/DatabaseFindings.h"
#include "db/FieldRules.h"
#include "db/RecordOps.h"
#include "db/SampleDatabase.h"
#include "document/EditHistory.h"
#include "editor/CompareDock.h"
#include "editor/FindingsDock.h"

#include <QApplication>
#include <QCheckBox>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// The other file: 200 TV channels renamed, 100 radio channels with another PID, 50 TV
// channels deleted, 20 moved to the end.
DatabaseTables OtherDatabase() {
    MakeSampleDatabase(SAMPLE_FULL);
    for (int i = 0; i < 200; ++i)
        StoreName(g_ChListHead[ID_CH_TV_SERVICE][i * 19].nameField(),
                  "Renamed " + std::to_string(i));
    for (int i = 0; i < 100; ++i)
        g_ChListHead[ID_CH_RADIO_SERVICE][i * 37].setVideoPid(static_cast<uint16_t>(7000 + i));
    std::vector<int> gone, moved;
    for (int i = 0; i < 50; ++i)
        gone.push_back(3000 + i);
    DeleteChannels(LIST_TV, gone);
    for (int i = 0; i < 20; ++i)
        moved.push_back(i * 100);
    MoveRecordsTo(LIST_TV, moved, g_ChCount[ID_CH_TV_SERVICE]);
    return TablesInMemory();
}

// One edit step as the window records it, then `refresh` as the dock does it after the step.
void Report(const char* what, CEditHistory& history, const std::function<void()>& refresh,
            double alone) {
    std::vector<double> ms;
    for (int i = 0; i < 15; ++i) {
        const int record = (i * 257) % 4000;
        ms.push_back(Ms([&] {
            history.Record(QStringLiteral("Edit"),
                           [&] { StoreCellText(LIST_TV, record, 5, std::to_string(100 + i)); });
            if (refresh)
                refresh();
        }));
    }
    const double median = Median(ms);
    if (alone <= 0)
        std::printf("%-52s %7.2f ms\n", what, median);
    else
        std::printf("%-52s %7.2f ms (%.0fx the step alone; target < 100 ms)\n", what, median,
                    median / alone);
}

double StepAlone(CEditHistory& history) {
    std::vector<double> ms;
    for (int i = 0; i < 15; ++i) {
        const int record = (i * 257) % 4000;
        ms.push_back(Ms([&] {
            history.Record(QStringLiteral("Edit"),
                           [&] { StoreCellText(LIST_TV, record, 5, std::to_string(200 + i)); });
        }));
    }
    return Median(ms);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const DatabaseTables other = OtherDatabase();
    MakeSampleDatabase(SAMPLE_FULL);
    CEditHistory history;

    const double alone = StepAlone(history);
    Report("cell edit, no dock shown (before and after)", history, {}, 0);

    CFindingsDock findings;
    findings.resize(900, 200);
    findings.show();
    findings.SetFindings(CheckDatabase());
    Report(
        "cell edit, Findings dock shown", history, [&] { findings.DatabaseChanged(); }, alone);
    findings.hide();

    CCompareDock compare;
    compare.resize(900, 300);
    compare.show();
    compare.ShowList(LIST_TV);
    const auto compareAgain = [&] {
        compare.SetComparison(QStringLiteral("other.UDB"),
                              CompareDatabases(TablesInMemory(), other));
    };
    compareAgain();
    Report("cell edit, Compare dock shown (differences)", history, compareAgain, alone);
    compare.DifferencesOnly()->setChecked(false);
    Report("cell edit, Compare dock shown (every record)", history, compareAgain, alone);
    return 0;
}
