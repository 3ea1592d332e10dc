/*
 * Scans the tables in memory and collects one finding per inconsistency, without changing
 * anything. Transponders are checked for a TP ID other than their slot, a satellite past the
 * satellite count, or too many transponders on one satellite. TV and radio channels are checked
 * for a CH ID other than their position plus one, or a transponder slot that is out of range or
 * empty. CheckDatabaseConsistency keeps only the sentences.
 */
#include "db/DatabaseCheck.h"

#include "common/Format.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/TransponderIndex.h"

std::vector<DatabaseFinding> ConsistencyFindings() {
    std::vector<DatabaseFinding> findings;
    const auto add = [&](int list, int record, FindingKind kind, std::string text) {
        findings.push_back({list, record, kind, std::move(text)});
    };
    // Transponders counted so far per satellite slot; only slots below g_SatCount are ever
    // counted.
    int perSat[256] = {};

    for (int i = 0; i < g_TpCount; ++i) {
        const TpRecord& t = g_TpTable[i];
        const int s = static_cast<int>(t.satIndex());
        // TP IDs are stored from 0 and shown from 1, so slot 4 must hold TP ID 4, reported as "5".
        if (t.tpId() != i)
            add(LIST_TP, i, FindingKind::TpIdNumbering,
                Format("Transponder slot %d has TP ID %d; the editor expects %d.", i, t.tpId() + 1,
                       i + 1));
        // A transponder with no satellite skips both satellite checks.
        if (s == NO_SAT)
            continue;
        // The overflow finding fires only when a count reaches exactly MAX_TP_PER_SAT + 1, so each
        // satellite is reported once however many extra transponders it has.
        if (s >= g_SatCount)
            add(LIST_TP, i, FindingKind::TpSatelliteMissing,
                Format("Transponder slot %d belongs to satellite %d, which does "
                       "not exist (%d satellites).",
                       i, s + 1, g_SatCount));
        else if (++perSat[s] == MAX_TP_PER_SAT + 1)
            add(LIST_SAT, s, FindingKind::TpIndexOverflow,
                Format("Satellite %d has more than %d transponders; the rest are "
                       "left out of its transponder index.",
                       s + 1, MAX_TP_PER_SAT));
    }

    for (int kind : {ID_CH_TV_SERVICE, ID_CH_RADIO_SERVICE}) {
        const char* what = kind == ID_CH_TV_SERVICE ? "TV" : "Radio";
        const int list = kind == ID_CH_TV_SERVICE ? LIST_TV : LIST_RADIO;
        for (int i = 0; i < g_ChCount[kind]; ++i) {
            const ChRecord& c = g_ChListHead[kind][i];
            // CH IDs are stored from 1, unlike TP IDs: channel 0 must hold CH ID 1.
            if (c.chId() != i + 1)
                add(list, i, FindingKind::ChIdNumbering,
                    Format("%s channel %d has CH ID %d; the editor expects %d.", what, i + 1,
                           c.chId(), i + 1));
            // A slot is empty when its frequency is 0 or it has no satellite; only slots below
            // g_TpCount get this test.
            const int tp = c.tpIndex();
            if (tp >= g_TpCount)
                add(list, i, FindingKind::ChTpBeyond,
                    Format("%s channel %d (\"%s\") names transponder slot %d, "
                           "beyond the %d transponders.",
                           what, i + 1, c.name().c_str(), tp, g_TpCount));
            else if (g_TpTable[tp].freq() == 0 || g_TpTable[tp].satIndex() == NO_SAT)
                add(list, i, FindingKind::ChTpEmpty,
                    Format("%s channel %d (\"%s\") names transponder slot %d, "
                           "which is empty.",
                           what, i + 1, c.name().c_str(), tp));
        }
    }
    return findings;
}

std::vector<std::string> CheckDatabaseConsistency() {
    std::vector<std::string> texts;
    for (DatabaseFinding& f : ConsistencyFindings())
        texts.push_back(std::move(f.text));
    return texts;
}
