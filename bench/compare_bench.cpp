// Comparing two maximal databases (254 satellites, 1536 transponders, 4000 TV and 4000 radio
// channels) the way `sovrek-cli diff` does: both .UDB files read and parsed, then matched
// table by table. Identical files, and files with a few hundred differences. Median of 15
// runs.

#include "Timing.h"
#include "db/Database.h"
#include "db/DatabaseCompare.h"
#include "db/FieldRules.h"
#include "db/RecordOps.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Reads, parses and compares two files; the comparison's verdict.
bool DiffFiles(const std::string& a, const std::string& b) {
    const CResult<std::vector<uint8_t>> imageA = ReadUdbFile(a), imageB = ReadUdbFile(b);
    const CResult<DatabaseTables> ta = imageA ? TablesFromUdbImage(*imageA) : imageA.Error();
    const CResult<DatabaseTables> tb = imageB ? TablesFromUdbImage(*imageB) : imageB.Error();
    for (const CResult<DatabaseTables>* t : {&ta, &tb}) {
        if (!*t) {
            std::fprintf(stderr, "%s\n", t->Error().Text().c_str());
            std::exit(1);
        }
    }
    return CompareDatabases(*ta, *tb).equal();
}

void Report(const char* what, const std::string& a, const std::string& b, bool expectEqual) {
    std::vector<double> ms;
    for (int i = 0; i < 15; ++i) {
        bool equal = false;
        ms.push_back(Ms([&] { equal = DiffFiles(a, b); }));
        if (equal != expectEqual) {
            std::fprintf(stderr, "%s: wrong verdict\n", what);
            std::exit(1);
        }
    }
    std::printf("%-58s %7.2f ms (target < 50)\n", what, Median(ms));
}

} // namespace

int main() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("sovrek-compare-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string a = (dir / "a.UDB").string(), b = (dir / "b.UDB").string();

    MakeSampleDatabase(SAMPLE_FULL);
    if (!StoreUdbFile(a).Ok())
        return 1;
    // 200 channels renamed, 100 with a new PID, 50 deleted, 20 moved to the end.
    for (int i = 0; i < 200; ++i)
        StoreName(g_ChListHead[ID_CH_TV_SERVICE][i * 19].nameField(),
                  "Renamed " + std::to_string(i));
    for (int i = 0; i < 100; ++i)
        g_ChListHead[ID_CH_RADIO_SERVICE][i * 37].setVideoPid(static_cast<uint16_t>(7000 + i));
    std::vector<int> gone, moved;
    for (int i = 0; i < 50; ++i)
        gone.push_back(i * 71 + 3);
    DeleteChannels(LIST_TV, gone);
    for (int i = 0; i < 20; ++i)
        moved.push_back(i * 150 + 5);
    MoveRecordsTo(LIST_RADIO, moved, 4000);
    if (!StoreUdbFile(b).Ok())
        return 1;

    Report("diff: identical full databases, files read and compared", a, a, true);
    Report("diff: 370 channel differences, files read and compared", a, b, false);
    std::filesystem::remove_all(dir);
    return 0;
}
