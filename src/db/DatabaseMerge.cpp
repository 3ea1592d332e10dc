/*
 * Carries out a merge of B's records into the tables in memory, following a DatabaseDiff.
 * CMerge::Run first gives changed records B's fields, list by list. Then it adds B-only satellites
 * and transponders, and then appends B-only channels in one insertion per list. The first refused
 * step stops it with the reason. Two maps from B's satellite and transponder indices to A's start
 * from the diff's matches and grow as records are added, so a B record is added at most once
 * however many channels need it. MergeIntoMemory keeps a copy of the tables and puts it back after
 * a trial or a failure.
 */
#include "db/DatabaseMerge.h"

#include "common/Format.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/RecordOps.h"
#include "db/TransponderIndex.h"

#include <optional>
#include <set>

namespace {

// Any list other than LIST_TV gives the radio kind; it is called only for the two channel lists.
int Kind(int list) {
    return list == LIST_TV ? ID_CH_TV_SERVICE : ID_CH_RADIO_SERVICE;
}

// Merging step by step; the first refused operation stops it.
class CMerge {
  public:
    // The options, diff and B's tables are held by reference, so a CMerge must not outlive its
    // arguments; the two index maps are copied so they can grow.
    CMerge(const DatabaseTables& b, const DatabaseDiff& diff, const MergeOptions& options)
        : m_B(b), m_Options(options), m_SatBToA(diff.tables[LIST_SAT].bToA),
          m_TpBToA(diff.tables[LIST_TP].bToA), m_Diff(diff) {}

    MergeResult Run() {
        // Changed records go first; a changed channel whose transponder A lacks brings that
        // transponder over through TpInA, and later B-only channels then reuse it.
        if (m_Options.takeChanged) {
            for (int list : {LIST_SAT, LIST_TP, LIST_TV, LIST_RADIO}) {
                if (!m_Options.tables[list])
                    continue;
                for (const RecordDiff& r : m_Diff.tables[list].records) {
                    if (r.kind == RecordDiffKind::Changed && !Update(list, r.a, r.b))
                        return m_Result;
                }
            }
        }
        if (m_Options.takeOnlyB) {
            for (int list : {LIST_SAT, LIST_TP}) {
                if (!m_Options.tables[list])
                    continue;
                for (const RecordDiff& r : m_Diff.tables[list].records) {
                    // Records asked for directly pass `along` false, so they count as added but
                    // are not listed in cameAlong; an empty optional reads as false and stops the
                    // run.
                    if (r.kind == RecordDiffKind::OnlyB &&
                        !(list == LIST_SAT ? SatInA(r.b, false) : TpInA(r.b, false)))
                        return m_Result;
                }
            }
            for (int list : {LIST_TV, LIST_RADIO}) {
                if (m_Options.tables[list] && !AddChannels(list))
                    return m_Result;
            }
        }
        return m_Result;
    }

  private:
    bool Stop(const std::string& error) {
        m_Result.ok = false;
        m_Result.error = error;
        return false;
    }

    // A's satellite for B's satellite `j`, added when A has none.
    std::optional<int> SatInA(int j, bool along) {
        // A non-negative entry is A's record for it, from the diff's match or from an earlier
        // addition here.
        if (m_SatBToA[j] >= 0)
            return m_SatBToA[j];
        const RecordOpResult r = AddSatellite(m_B.sats[j]);
        if (!r.ok) {
            Stop(r.error);
            return std::nullopt;
        }
        // The new satellite's index in A is recorded, so later transponders of this satellite find
        // it instead of adding it again.
        m_SatBToA[j] = r.records.front();
        ++m_Result.added[LIST_SAT];
        if (along)
            m_Result.cameAlong.push_back(Format("Satellite \"%s\"", m_B.sats[j].name().c_str()));
        return m_SatBToA[j];
    }

    // A's transponder slot for B's transponder `j`, added (with its satellite) when A has none.
    std::optional<int> TpInA(int j, bool along) {
        // The index comes from a channel record of B and may name any slot, so it is checked
        // against B's table before use.
        if (j < 0 || j >= static_cast<int>(m_B.tps.size())) {
            Stop(Format("A record of the other database names transponder %d, which it does "
                        "not have.",
                        j + 1));
            return std::nullopt;
        }
        if (m_TpBToA[j] >= 0)
            return m_TpBToA[j];
        const TpRecord& tp = m_B.tps[j];
        const uint32_t s = tp.satIndex();
        // NO_SAT, or an index past B's satellites, leaves no satellite to bring along, and the
        // merge stops.
        if (s == NO_SAT || s >= m_B.sats.size()) {
            Stop(Format("Transponder %d of the other database belongs to no satellite.", j + 1));
            return std::nullopt;
        }
        // The satellite is added with `along` true, because it comes only as this transponder's
        // owner.
        const std::optional<int> sat = SatInA(static_cast<int>(s), true);
        if (!sat)
            return std::nullopt;
        const RecordOpResult r = AddTransponder(*sat, tp);
        if (!r.ok) {
            Stop(r.error);
            return std::nullopt;
        }
        m_TpBToA[j] = r.records.front();
        ++m_Result.added[LIST_TP];
        if (along)
            m_Result.cameAlong.push_back(Format("Transponder %u %s %u of \"%s\"", tp.freq(),
                                                TpCellText(tp, 5, std::nullopt).c_str(),
                                                tp.symbol(), m_B.sats[s].name().c_str()));
        return m_TpBToA[j];
    }

    // A satellite is replaced whole. A transponder keeps A's TP ID and satellite index, so A's
    // numbering and ownership hold. A channel keeps A's CH ID and points at A's slot for its
    // transponder, which is brought over first when A lacks it.
    bool Update(int list, int a, int b) {
        switch (list) {
        case LIST_SAT:
            g_SatTable[a] = m_B.sats[b];
            break;
        case LIST_TP: {
            TpRecord tp = m_B.tps[b];
            tp.setTpId(g_TpTable[a].tpId());
            tp.set(TpFields::satIndex, g_TpTable[a].satIndex());
            g_TpTable[a] = tp;
            break;
        }
        default: {
            ChRecord ch = m_B.channels[Kind(list)][b];
            const std::optional<int> slot = TpInA(ch.tpIndex(), true);
            if (!slot)
                return false;
            ch.setChId(g_ChListHead[Kind(list)][a].chId());
            ch.setTpIndex(static_cast<uint16_t>(*slot));
            g_ChListHead[Kind(list)][a] = ch;
        }
        }
        // The index is rebuilt after every update, channel ones included, so it matches the tables
        // before the next step reads them.
        RebuildTransponderIndex(g_SatCount);
        ++m_Result.updated[list];
        return true;
    }

    // All of B's extra channels for the list are gathered first and inserted at the end of A's
    // list in one call; if a transponder cannot be had, none of this list's channels are inserted.
    bool AddChannels(int list) {
        std::vector<ChRecord> taken;
        for (const RecordDiff& r : m_Diff.tables[list].records) {
            if (r.kind != RecordDiffKind::OnlyB)
                continue;
            ChRecord ch = m_B.channels[Kind(list)][r.b];
            const std::optional<int> slot = TpInA(ch.tpIndex(), true);
            if (!slot)
                return false;
            ch.setTpIndex(static_cast<uint16_t>(*slot));
            taken.push_back(ch);
        }
        if (taken.empty())
            return true;
        const RecordOpResult r = InsertChannels(list, g_ChCount[Kind(list)], taken);
        if (!r.ok)
            return Stop(r.error);
        // `changed` is taken as the number of channels the insertion added.
        m_Result.added[list] += r.changed;
        return true;
    }

    const DatabaseTables& m_B;
    const MergeOptions& m_Options;
    std::vector<int> m_SatBToA, m_TpBToA; // grow as records come over
    const DatabaseDiff& m_Diff;
    MergeResult m_Result;
};

} // namespace

MergeResult MergeIntoMemory(const DatabaseTables& b, const DatabaseDiff& diff,
                            const MergeOptions& options) {
    // This copy of the tables is what a trial or a refused merge puts back.
    const DatabaseTables before = TablesInMemory();
    MergeResult result = CMerge(b, diff, options).Run();
    // A trial keeps its counts and cameAlong texts so they can be shown, but the tables go back as
    // they were.
    if (result.ok && options.trial) {
        PutTablesInMemory(before);
    } else if (!result.ok) {
        // After a failure the counts are cleared too, since the records they describe were taken
        // out again.
        PutTablesInMemory(before);
        result.added = {};
        result.updated = {};
        result.cameAlong.clear();
    }
    return result;
}

MergeResult TakeRecordsIntoMemory(const DatabaseTables& b, const DatabaseDiff& diff, int list,
                                  const std::vector<int>& records, bool trial) {
    if (list < LIST_SAT || list > LIST_RADIO) {
        MergeResult refused;
        refused.ok = false;
        refused.error = Format("There is no list %d to take records of.", list);
        return refused;
    }
    // The copy keeps the diff's index maps, so matches between A and B still hold; only the record
    // lists are emptied before being refilled.
    DatabaseDiff chosen = diff;
    for (TableDiff& t : chosen.tables)
        t.records.clear();
    const std::set<int> wanted(records.begin(), records.end());
    for (const RecordDiff& r : diff.tables[static_cast<size_t>(list)].records) {
        // Indices that are not B-only or changed in this list are ignored, and a repeated index
        // counts once because of the set.
        if ((r.kind == RecordDiffKind::OnlyB || r.kind == RecordDiffKind::Changed) &&
            wanted.count(r.b))
            chosen.tables[static_cast<size_t>(list)].records.push_back(r);
    }
    MergeOptions options;
    options.tables = {false, false, false, false};
    options.tables[static_cast<size_t>(list)] = true;
    options.takeOnlyB = true;
    options.takeChanged = true;
    options.trial = trial;
    return MergeIntoMemory(b, chosen, options);
}
