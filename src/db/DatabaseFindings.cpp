/*
 * Collects the problems in the database in memory as findings, each pointing at one list and
 * record. The consistency findings come first from ConsistencyFindings. Then satellites are
 * checked for blank names, and each channel list is checked for blank names, PIDs above MAX_PID,
 * repeated (transponder, service ID) pairs and repeated names on one transponder. CheckDatabase
 * stable-sorts the lot by list and record, so a record's findings keep the order the checks ran
 * in. CheckDatabaseFile loads a file into the tables, checks it, and puts back a snapshot taken
 * before loading. FindingsSummary joins the sentences for display.
 */
#include "db/DatabaseFindings.h"

#include "common/Format.h"
#include "db/Database.h"
#include "db/DatabaseCheck.h"
#include "db/DatabaseDelta.h"
#include "db/FieldRules.h"
#include "db/UdbFile.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

namespace {

// A name the lists would show as blank: nothing, or nothing but spaces.
bool IsBlankName(const std::string& name) {
    // find_first_not_of returns npos both for an empty string and for one made only of spaces, so
    // either counts as blank; a name holding a tab or any other character does not.
    return name.find_first_not_of(' ') == std::string::npos;
}

void CheckSatellites(std::vector<DatabaseFinding>& out) {
    for (int i = 0; i < g_SatCount; ++i) {
        if (IsBlankName(g_SatTable[i].name()))
            out.push_back(
                {LIST_SAT, i, FindingKind::EmptyName, Format("Satellite %d has no name.", i + 1)});
    }
}

// One PID column: `header` goes into the finding's sentence and `value` reads that PID from a
// channel record, so one loop covers every PID.
struct PidField {
    const char* header; // the column's header in the lists
    uint32_t (*value)(const ChRecord&);
};

// Each channel's PIDs are checked in this order, so a channel with two bad PIDs gets two findings,
// the video one before the audio one.
const PidField kPids[] = {
    {"Video PID", [](const ChRecord& c) -> uint32_t { return c.videoPid(); }},
    {"Audio PID", [](const ChRecord& c) -> uint32_t { return c.audioPid(); }},
    {"PCR PID", [](const ChRecord& c) -> uint32_t { return c.pcrPid(); }},
    {"data PID", [](const ChRecord& c) -> uint32_t { return c.dataPid(); }},
    {"Subtitle PID", [](const ChRecord& c) -> uint32_t { return c.subtitlePid(); }},
};

// The service ID is the "Program No" column: the program number of the stream's program
// association table, which is what a DVB service is identified by on its transponder.
void CheckChannels(int kind, std::vector<DatabaseFinding>& out) {
    // Any kind other than ID_CH_TV_SERVICE is treated as radio, both for the word in the sentence
    // and for the list the finding points to.
    const char* what = kind == ID_CH_TV_SERVICE ? "TV" : "Radio";
    const int list = kind == ID_CH_TV_SERVICE ? LIST_TV : LIST_RADIO;
    // The first channel of each (transponder, service ID) and each (transponder, name).
    std::map<std::pair<int, int>, int> firstByService;
    std::map<std::pair<int, std::string>, int> firstByName;

    for (int i = 0; i < g_ChCount[kind]; ++i) {
        const ChRecord& c = g_ChListHead[kind][i];
        const std::string name = c.name();
        const int tp = c.tpIndex();
        if (IsBlankName(name))
            out.push_back({list, i, FindingKind::EmptyName,
                           Format("%s channel %d has no name.", what, i + 1)});
        for (const PidField& pid : kPids) {
            const uint32_t v = pid.value(c);
            if (v > MAX_PID)
                out.push_back({list, i, FindingKind::PidOutOfRange,
                               Format("%s channel %d (\"%s\") has %s %u, beyond %u.", what, i + 1,
                                      name.c_str(), pid.header, v, MAX_PID)});
        }
        // try_emplace inserts only a new pair; for a repeat `second` is false and the map keeps
        // the earlier channel's index, which the sentence names. Example: indices 2 and 6 on
        // transponder slot 4 with Program No 100 make index 6 a repeat of channel 3, on TP ID 5.
        const auto service = firstByService.try_emplace({tp, c.programNo()}, i);
        if (!service.second) {
            const int first = service.first->second;
            out.push_back(
                {list, i, FindingKind::DuplicateService,
                 Format("%s channel %d (\"%s\") repeats %s channel %d (\"%s\"): the same "
                        "transponder (TP ID %d) and service ID (Program No %d).",
                        what, i + 1, name.c_str(), what, first + 1,
                        g_ChListHead[kind][first].name().c_str(), tp + 1, c.programNo())});
            // A repeated service is reported once, as such, even when its name repeats too.
            continue;
        }
        // A blank name has already been reported above and is not compared for repeats, so two
        // unnamed channels on one transponder give no DuplicateName finding.
        if (IsBlankName(name))
            continue;
        // Names compare byte for byte, so two names that differ only in trailing spaces are not
        // repeats.
        const auto named = firstByName.try_emplace({tp, name}, i);
        if (!named.second)
            out.push_back(
                {list, i, FindingKind::DuplicateName,
                 Format("%s channel %d has the same name (\"%s\") as %s channel %d on "
                        "transponder TP ID %d.",
                        what, i + 1, name.c_str(), what, named.first->second + 1, tp + 1)});
    }
}

} // namespace

std::vector<DatabaseFinding> CheckDatabase() {
    std::vector<DatabaseFinding> findings = ConsistencyFindings();
    CheckSatellites(findings);
    CheckChannels(ID_CH_TV_SERVICE, findings);
    CheckChannels(ID_CH_RADIO_SERVICE, findings);
    // Table order: a record's findings stand together, consistency first.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const DatabaseFinding& a, const DatabaseFinding& b) {
                         // Pairs order by list first, then by record, so a record of -1 (the table
                         // as a whole) sorts before that list's records.
                         return std::pair(a.list, a.record) < std::pair(b.list, b.record);
                     });
    return findings;
}

CResult<std::vector<DatabaseFinding>> CheckDatabaseFile(const std::string& path) {
    // The snapshot has to be taken before loading, because LoadUdbFile replaces the tables in
    // memory.
    const CDatabaseSnapshot own;
    const UdbLoadResult loaded = LoadUdbFile(path);
    // A refused file leaves the tables alone.
    if (loaded.status != UdbLoadStatus::Loaded)
        return loaded.error;
    std::vector<DatabaseFinding> findings = CheckDatabase();
    // The findings hold their own copies of the text, so they stay valid after the tables are put
    // back as they were.
    own.Restore();
    return findings;
}

std::string FindingsSummary(const std::vector<DatabaseFinding>& findings, size_t shown) {
    std::string text;
    // With shown 20 and 25 findings, 20 lines are joined and "and 5 more." follows on its own
    // line; with shown 0 the text is only that line, led by a newline.
    const size_t listed = std::min(shown, findings.size());
    for (size_t i = 0; i < listed; ++i) {
        if (i > 0)
            text += '\n';
        text += findings[i].text;
    }
    if (findings.size() > listed)
        text += Format("\nand %zu more.", findings.size() - listed);
    return text;
}
