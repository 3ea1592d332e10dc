// Record operations on a maximal database (254 satellites, 1536 transponders, 4000 TV and
// 4000 radio channels), each recorded as one undo step the way the window records it:
// deleting 1000 selected channels, sorting 4000 channels by name, and undoing and redoing
// each; then the memory 1000 single-field edits hold in the history. Median of 15 runs.

#include "Timing.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/RecordOps.h"
#include "db/SampleDatabase.h"
#include "document/EditHistory.h"

#include <QCoreApplication>
#include <QUndoStack>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

struct Figures {
    std::vector<double> change, undo, redo;
};

void Report(const char* what, const std::function<void()>& change) {
    Figures f;
    for (int i = 0; i < 15; ++i) {
        MakeSampleDatabase(SAMPLE_FULL);
        CEditHistory history;
        f.change.push_back(Ms([&] { history.Record(QString::fromLatin1(what), change); }));
        f.undo.push_back(Ms([&] { history.Stack()->undo(); }));
        f.redo.push_back(Ms([&] { history.Stack()->redo(); }));
    }
    std::printf("%-40s %7.2f ms, undo %6.2f ms, redo %6.2f ms (target < 50 each)\n", what,
                Median(f.change), Median(f.undo), Median(f.redo));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Report("delete 1000 selected TV channels", [] {
        std::vector<int> selected;
        for (int i = 0; i < 4000; i += 4)
            selected.push_back(i);
        DeleteChannels(LIST_TV, selected);
    });
    Report("sort 4000 TV channels by name", [] {
        std::vector<int> all(4000);
        std::iota(all.begin(), all.end(), 0);
        ReorderRecords(LIST_TV, SortedByColumn(LIST_TV, 1, true, all));
    });
    Report("one cell edit", [] { StoreCellText(LIST_TV, 2000, 5, "4000"); });

    MakeSampleDatabase(SAMPLE_FULL);
    CEditHistory history;
    history.Stack()->setUndoLimit(0);
    const double ms = Ms([&] {
        for (int i = 0; i < 1000; ++i) {
            const int record = (i * 37) % 4000;
            history.Record(QStringLiteral("Edit Video PID of TV channel %1").arg(record + 1),
                           [&] { StoreCellText(LIST_TV, record, 5, std::to_string(i + 1)); });
        }
    });
    std::printf("1000 single edits: %d steps, %.2f MB held (target < 10 MB), %.1f ms in all\n",
                history.Stack()->count(), history.Bytes() / 1e6, ms);
    return 0;
}
