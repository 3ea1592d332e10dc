/*
 * Changes the global database tables behind the editor's four lists: reordering, sorting, moving,
 * deleting, duplicating, inserting and adding records, and writing one column's text into many
 * records. Each reorder goes through ReorderRecords, which takes a full permutation, rewrites the
 * table and then repairs the references into it: transponders' satIndex after satellites move,
 * channels' tpIndex after transponders move, channel ids after channels move. Channel tables are
 * rewritten through SetChannels, and satellite or transponder changes end with
 * RebuildTransponderIndex. Results come back as a RecordOpResult: a refusal with its error text,
 * or the count of changed records and the records to select afterwards.
 */
#include "db/RecordOps.h"

#include "common/Format.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/TransponderIndex.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <set>

namespace {

// The channel lists' column whose edits SetFieldOnRecords stores once and copies to the other
// records.
constexpr int FAVORITE_COLUMN = 11;

bool IsChannelList(int list) {
    return list == LIST_TV || list == LIST_RADIO;
}

int Kind(int list) {
    // Every list other than TV maps to the radio table, so callers check IsChannelList first or
    // reach this only with a channel list.
    return list == LIST_TV ? ID_CH_TV_SERVICE : ID_CH_RADIO_SERVICE;
}

const char* RecordsName(int list) {
    switch (list) {
    case LIST_SAT:
        return "satellites";
    case LIST_TP:
        return "transponders";
    case LIST_TV:
        return "TV channels";
    default:
        return "radio channels";
    }
}

RecordOpResult Refused(std::string error) {
    RecordOpResult r;
    r.ok = false;
    r.error = std::move(error);
    return r;
}

RecordOpResult CapacityRefusal(int list, int more) {
    // The message gives the list's capacity and its current count next to the number that did not
    // fit.
    return Refused(Format("No room for %d more %s: the database holds at most %d %s, and has %d.",
                          more, RecordsName(list), ListCapacity(list), RecordsName(list),
                          ListRecordCount(list)));
}

// The valid records among `records`, each once, in table order.
std::vector<int> Normalized(int list, const std::vector<int>& records) {
    // Indexes outside the table are dropped and duplicates merged: {3, 1, 3, -1} with 4 records
    // gives {1, 3}.
    const int count = ListRecordCount(list);
    std::vector<int> out;
    for (int r : records) {
        if (r >= 0 && r < count)
            out.push_back(r);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void RenumberChannels(int kind) {
    for (int i = 0; i < g_ChCount[kind]; ++i)
        g_ChListHead[kind][i].setChId(static_cast<uint16_t>(i + 1));
}

// Replaces a channel table's valid records; the slots it no longer uses are zeroed, so no
// stale copy of a moved record stays behind the count.
void SetChannels(int kind, const std::vector<ChRecord>& records) {
    const int old = g_ChCount[kind];
    // Callers keep `records` within MAX_CH before they come here, and pass a copy, since the copy
    // overwrites the table in place.
    std::copy(records.begin(), records.end(), g_ChListHead[kind]);
    for (int i = static_cast<int>(records.size()); i < old; ++i)
        g_ChListHead[kind][i] = ChRecord{};
    g_ChCount[kind] = static_cast<uint16_t>(records.size());
    RenumberChannels(kind);
}

// Removes the channels of one table for which `gone` holds.
template <typename Pred> int RemoveChannels(int kind, Pred gone) {
    // The kept channels are collected in a copy first because SetChannels overwrites the table
    // being read.
    std::vector<ChRecord> kept;
    kept.reserve(g_ChCount[kind]);
    for (int i = 0; i < g_ChCount[kind]; ++i) {
        if (!gone(i, g_ChListHead[kind][i]))
            kept.push_back(g_ChListHead[kind][i]);
    }
    const int removed = g_ChCount[kind] - static_cast<int>(kept.size());
    // When nothing goes, the table is left untouched and ids are not renumbered.
    if (removed)
        SetChannels(kind, kept);
    return removed;
}

bool UsedByChannel(int slot) {
    // Scans both channel tables; AddTransponder calls it once per candidate slot.
    for (int kind : {ID_CH_TV_SERVICE, ID_CH_RADIO_SERVICE}) {
        for (int i = 0; i < g_ChCount[kind]; ++i) {
            if (g_ChListHead[kind][i].tpIndex() == slot)
                return true;
        }
    }
    return false;
}

TpRecord FreeSlot(int slot) {
    TpRecord t;
    t.setTpId(static_cast<uint16_t>(slot));
    // A freed slot names no satellite; AddTransponder reuses such a slot when its frequency is 0
    // and no channel names it.
    t.set(TpFields::satIndex, NO_SAT);
    // What the transponder list shows a slot without a frequency as: polar and FEC "Auto".
    t.set(TpFields::polar, 2);
    t.set(TpFields::fec, 0xFF);
    return t;
}

// Frees transponder slots and their channels; the freed slots at the end of the table go.
int FreeTransponders(const std::set<int>& slots) {
    int channels = 0;
    // Channels on the freed slots go first, so no channel is left naming a freed slot.
    for (int kind : {ID_CH_TV_SERVICE, ID_CH_RADIO_SERVICE})
        channels += RemoveChannels(
            kind, [&](int, const ChRecord& c) { return slots.count(c.tpIndex()) != 0; });
    for (int slot : slots)
        g_TpTable[slot] = FreeSlot(slot);
    // Only freed slots at the end shrink the table; a freed slot in the middle stays as a free
    // slot, so later slots and the channels naming them keep their indexes. With 10 slots and {3,
    // 8, 9} freed, the count becomes 8 and slot 3 stays free.
    while (g_TpCount > 0 && slots.count(g_TpCount - 1)) {
        g_TpTable[g_TpCount - 1] = TpRecord{};
        --g_TpCount;
    }
    return channels;
}

bool IsNumber(const std::string& text) {
    // A lone "-" is not a number; "-12" is, while "+5" and " 5" are not.
    size_t i = text.size() > 1 && text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

int CompareNoCase(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Bytes are folded with std::tolower in the current C locale, and a shorter text that is a
        // prefix of the other sorts first.
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

int ListCapacity(int list) {
    switch (list) {
    case LIST_SAT:
        return MAX_SAT;
    case LIST_TP:
        return MAX_TP;
    case LIST_TV:
    case LIST_RADIO:
        return MAX_CH;
    default:
        return 0;
    }
}

RecordOpResult ReorderRecords(int list, const std::vector<int>& order) {
    const int count = ListRecordCount(list);
    // `order[i]` is the old index of the record that goes to position i; it must name each of 0 to
    // count - 1 once, which the checks below enforce before any write.
    if (static_cast<int>(order.size()) != count)
        return Refused("The new order does not name every record once.");
    std::vector<int> newPlace(static_cast<size_t>(count), -1);
    for (int i = 0; i < count; ++i) {
        const int old = order[static_cast<size_t>(i)];
        if (old < 0 || old >= count || newPlace[static_cast<size_t>(old)] != -1)
            return Refused("The new order does not name every record once.");
        // newPlace is the inverse permutation: order {2, 0, 1} gives newPlace {1, 2, 0}; it
        // repairs the indexes other tables hold.
        newPlace[static_cast<size_t>(old)] = i;
    }
    RecordOpResult result;
    for (int i = 0; i < count; ++i)
        result.changed += order[static_cast<size_t>(i)] != i;
    switch (list) {
    case LIST_SAT: {
        std::vector<SatRecord> old(g_SatTable, g_SatTable + count);
        for (int i = 0; i < count; ++i)
            g_SatTable[i] = old[static_cast<size_t>(order[static_cast<size_t>(i)])];
        for (int t = 0; t < g_TpCount; ++t) {
            const uint32_t s = g_TpTable[t].satIndex();
            // NO_SAT and indexes at or beyond the satellite count are left as they were.
            if (s != NO_SAT && s < static_cast<uint32_t>(count))
                g_TpTable[t].set(TpFields::satIndex, static_cast<uint32_t>(newPlace[s]));
        }
        RebuildTransponderIndex(g_SatCount);
        break;
    }
    case LIST_TP: {
        std::vector<TpRecord> old(g_TpTable, g_TpTable + count);
        for (int i = 0; i < count; ++i) {
            g_TpTable[i] = old[static_cast<size_t>(order[static_cast<size_t>(i)])];
            // tpId is set to the slot's new index, the same rule FreeSlot and AddTransponder keep.
            g_TpTable[i].setTpId(static_cast<uint16_t>(i));
        }
        for (int kind : {ID_CH_TV_SERVICE, ID_CH_RADIO_SERVICE}) {
            for (int c = 0; c < g_ChCount[kind]; ++c) {
                ChRecord& ch = g_ChListHead[kind][c];
                // A tpIndex at or beyond the transponder count is left as it was.
                if (ch.tpIndex() < count)
                    ch.setTpIndex(static_cast<uint16_t>(newPlace[ch.tpIndex()]));
            }
        }
        RebuildTransponderIndex(g_SatCount);
        break;
    }
    case LIST_TV:
    case LIST_RADIO: {
        const int kind = Kind(list);
        std::vector<ChRecord> reordered;
        reordered.reserve(static_cast<size_t>(count));
        for (int old : order)
            reordered.push_back(g_ChListHead[kind][old]);
        SetChannels(kind, reordered);
        break;
    }
    default:
        // An unknown list has a count of 0, so only an empty order reaches this refusal.
        return Refused("There is no such list.");
    }
    return result;
}

std::vector<int> SortedByColumn(int list, int column, bool ascending, std::vector<int> records) {
    struct Key {
        bool number;
        long long value;
        std::string text;
    };
    const int count = ListRecordCount(list);
    std::vector<Key> keys(static_cast<size_t>(count));
    std::vector<bool> known(static_cast<size_t>(count), false);
    // Keys are computed once per valid record; the result still holds every entry of `records`,
    // duplicates and invalid indexes included.
    for (int r : records) {
        if (r < 0 || r >= count || known[static_cast<size_t>(r)])
            continue;
        known[static_cast<size_t>(r)] = true;
        Key& k = keys[static_cast<size_t>(r)];
        k.text = CellText(list, r, column);
        k.number = IsNumber(k.text);
        k.value = k.number ? std::stoll(k.text) : 0;
    }
    const auto less = [&](int a, int b) {
        const Key& x = keys[static_cast<size_t>(a)];
        const Key& y = keys[static_cast<size_t>(b)];
        // Numbers before texts; numbers by value, texts without regard to case.
        if (x.number != y.number)
            return x.number;
        if (x.number)
            return x.value < y.value;
        return CompareNoCase(x.text, y.text) < 0;
    };
    // The stable sort keeps records with equal keys in the order given.
    std::stable_sort(records.begin(), records.end(), [&](int a, int b) {
        if (a < 0 || a >= count || b < 0 || b >= count)
            return false;
        return ascending ? less(a, b) : less(b, a);
    });
    return records;
}

// Returns a permutation of the channel table for ReorderRecords; an unknown or non-channel list
// gives an empty order.
std::vector<int> ChannelOrder(int list, ChannelOrderKey key) {
    std::vector<int> order;
    if (!IsChannelList(list))
        return order;
    const int kind = Kind(list);
    const ChRecord* channels = g_ChListHead[kind];
    order.resize(g_ChCount[kind]);
    std::iota(order.begin(), order.end(), 0);
    const auto byName = [&](int a, int b) {
        return CompareNoCase(channels[a].name(), channels[b].name()) < 0;
    };
    const auto frequency = [&](int c) -> std::pair<int, int> {
        const int tp = channels[c].tpIndex();
        // A channel whose transponder index is beyond the table sorts after all others by
        // frequency.
        if (tp >= g_TpCount)
            return {INT32_MAX, 0};
        // Frequency first, then polarity, so channels on one transponder stay together.
        return {g_TpTable[tp].freq(), static_cast<int>(g_TpTable[tp].polar())};
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        switch (key) {
        case ChannelOrderKey::TransponderFrequency:
            if (frequency(a) != frequency(b))
                return frequency(a) < frequency(b);
            break;
        case ChannelOrderKey::ServiceId:
            if (channels[a].programNo() != channels[b].programNo())
                return channels[a].programNo() < channels[b].programNo();
            break;
        case ChannelOrderKey::Name:
            break;
        }
        // Equal keys fall back to the name, and equal names keep table order through the stable
        // sort.
        return byName(a, b);
    });
    return order;
}

std::vector<int> OrderWithin(int list, const std::vector<int>& records) {
    const int count = ListRecordCount(list);
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // The selection's own table positions are filled in the given order: records {7, 2, 5} give
    // positions {2, 5, 7}, so position 2 gets 7, 5 gets 2 and 7 gets 5; all other positions keep
    // their records.
    const std::vector<int> positions = Normalized(list, records);
    // Only a set of distinct records of the table can be spread over its own positions.
    if (positions.size() != records.size())
        return order;
    for (size_t i = 0; i < positions.size(); ++i)
        order[static_cast<size_t>(positions[i])] = records[i];
    return order;
}

RecordOpResult MoveRecordsTo(int list, const std::vector<int>& records, int target) {
    const std::vector<int> moved = Normalized(list, records);
    const int count = ListRecordCount(list);
    std::vector<int> rest;
    std::vector<bool> selected(static_cast<size_t>(count), false);
    for (int r : moved)
        selected[static_cast<size_t>(r)] = true;
    for (int i = 0; i < count; ++i) {
        if (!selected[static_cast<size_t>(i)])
            rest.push_back(i);
    }
    // target counts unselected records: with 5 records, moving {1, 3} to target 2 makes rest {0,
    // 2, 4} and order {0, 2, 1, 3, 4}, and the moved records end at positions 2 and 3.
    target = std::clamp(target, 0, static_cast<int>(rest.size()));
    std::vector<int> order(rest.begin(), rest.begin() + target);
    order.insert(order.end(), moved.begin(), moved.end());
    order.insert(order.end(), rest.begin() + target, rest.end());
    RecordOpResult result = ReorderRecords(list, order);
    if (result.ok) {
        for (int i = 0; i < static_cast<int>(moved.size()); ++i)
            result.records.push_back(target + i);
    }
    return result;
}

RecordOpResult MoveRecordsBy(int list, const std::vector<int>& records, int step) {
    const int count = ListRecordCount(list);
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::vector<bool> selected(static_cast<size_t>(count), false);
    for (int r : Normalized(list, records))
        selected[static_cast<size_t>(r)] = true;
    const auto swapAt = [&](int a, int b) {
        std::swap(order[static_cast<size_t>(a)], order[static_cast<size_t>(b)]);
        const bool s = selected[static_cast<size_t>(a)];
        selected[static_cast<size_t>(a)] = selected[static_cast<size_t>(b)];
        selected[static_cast<size_t>(b)] = s;
    };
    // The scan starts at the side the records move towards, so a block moves as a whole: selecting
    // {2, 3} of 5 with a negative step gives order {0, 2, 3, 1, 4}. A selected record at the edge,
    // or behind one that cannot move, stays.
    if (step < 0) {
        for (int i = 1; i < count; ++i) {
            if (selected[static_cast<size_t>(i)] && !selected[static_cast<size_t>(i - 1)])
                swapAt(i, i - 1);
        }
    } else {
        for (int i = count - 2; i >= 0; --i) {
            if (selected[static_cast<size_t>(i)] && !selected[static_cast<size_t>(i + 1)])
                swapAt(i, i + 1);
        }
    }
    RecordOpResult result = ReorderRecords(list, order);
    if (result.ok) {
        for (int i = 0; i < count; ++i) {
            if (selected[static_cast<size_t>(i)])
                result.records.push_back(i);
        }
    }
    return result;
}

RecordOpResult DeleteChannels(int list, const std::vector<int>& records) {
    if (!IsChannelList(list))
        return Refused("Only channels are deleted this way.");
    const std::vector<int> gone = Normalized(list, records);
    RecordOpResult result;
    if (gone.empty())
        return result;
    const std::set<int> goneSet(gone.begin(), gone.end());
    const int kind = Kind(list);
    result.changed = RemoveChannels(kind, [&](int i, const ChRecord&) { return goneSet.count(i); });
    // The record now where the first deleted one was, so the selection stays in place.
    if (g_ChCount[kind] > 0)
        result.records.push_back(std::min(gone.front(), g_ChCount[kind] - 1));
    return result;
}

RecordOpResult DuplicateChannels(int list, const std::vector<int>& records) {
    if (!IsChannelList(list))
        return Refused("Only channels are duplicated this way.");
    const std::vector<int> copies = Normalized(list, records);
    const int kind = Kind(list);
    // Capacity is checked before any write, so a refusal changes nothing.
    if (g_ChCount[kind] + static_cast<int>(copies.size()) > MAX_CH)
        return CapacityRefusal(list, static_cast<int>(copies.size()));
    RecordOpResult result;
    std::vector<ChRecord> out;
    out.reserve(g_ChCount[kind] + copies.size());
    size_t next = 0;
    for (int i = 0; i < g_ChCount[kind]; ++i) {
        out.push_back(g_ChListHead[kind][i]);
        // Each copy goes right after its original; copies is sorted, so one pass with `next` finds
        // them. Duplicating {1, 3} of 5 puts the copies at positions 2 and 5.
        if (next < copies.size() && copies[next] == i) {
            out.push_back(g_ChListHead[kind][i]);
            result.records.push_back(static_cast<int>(out.size()) - 1);
            ++next;
        }
    }
    SetChannels(kind, out);
    result.changed = static_cast<int>(copies.size());
    return result;
}

RecordOpResult InsertChannels(int list, int position, const std::vector<ChRecord>& channels) {
    if (!IsChannelList(list))
        return Refused("Channels go into the TV or the radio list.");
    const int kind = Kind(list);
    if (g_ChCount[kind] + static_cast<int>(channels.size()) > MAX_CH)
        return CapacityRefusal(list, static_cast<int>(channels.size()));
    for (const ChRecord& c : channels) {
        // All channels are checked before any write: each must name an existing slot that belongs
        // to a satellite.
        if (c.tpIndex() >= g_TpCount || g_TpTable[c.tpIndex()].satIndex() == NO_SAT)
            return Refused(Format("Channel \"%s\" names transponder slot %d, which this database "
                                  "does not have.",
                                  c.name().c_str(), c.tpIndex()));
    }
    // The position is clamped, so one beyond the end appends.
    position = std::clamp(position, 0, static_cast<int>(g_ChCount[kind]));
    std::vector<ChRecord> out(g_ChListHead[kind], g_ChListHead[kind] + position);
    out.insert(out.end(), channels.begin(), channels.end());
    out.insert(out.end(), g_ChListHead[kind] + position, g_ChListHead[kind] + g_ChCount[kind]);
    SetChannels(kind, out);
    RecordOpResult result;
    result.changed = static_cast<int>(channels.size());
    for (int i = 0; i < result.changed; ++i)
        result.records.push_back(position + i);
    return result;
}

Dependents TransponderDependents(const std::vector<int>& slots) {
    const std::set<int> set(slots.begin(), slots.end());
    Dependents d;
    for (int kind : {ID_CH_TV_SERVICE, ID_CH_RADIO_SERVICE}) {
        for (int i = 0; i < g_ChCount[kind]; ++i)
            d.channels += set.count(g_ChListHead[kind][i].tpIndex()) != 0;
    }
    return d;
}

Dependents SatelliteDependents(const std::vector<int>& satellites) {
    const std::set<int> sats(satellites.begin(), satellites.end());
    std::vector<int> slots;
    for (int t = 0; t < g_TpCount; ++t) {
        if (sats.count(static_cast<int>(g_TpTable[t].satIndex())))
            slots.push_back(t);
    }
    Dependents d = TransponderDependents(slots);
    d.transponders = static_cast<int>(slots.size());
    return d;
}

RecordOpResult AddTransponder(int satellite, const TpRecord& like) {
    if (satellite < 0 || satellite >= g_SatCount)
        return Refused("Choose the satellite the new transponder belongs to.");
    int onSatellite = 0;
    // All slots are counted, not only the valid ones, against MAX_TP_PER_SAT.
    for (int t = 0; t < g_TpCount; ++t)
        onSatellite += g_TpTable[t].satIndex() == static_cast<uint32_t>(satellite);
    if (onSatellite >= MAX_TP_PER_SAT)
        return Refused(Format("Satellite %d already has %d transponders, the most one satellite "
                              "can have.",
                              satellite + 1, MAX_TP_PER_SAT));
    int slot = -1;
    // A free slot (no satellite, frequency 0, no channel) is reused first, so the table grows only
    // when there is none.
    for (int t = 0; t < g_TpCount && slot < 0; ++t) {
        const TpRecord& tp = g_TpTable[t];
        if (tp.satIndex() == NO_SAT && tp.freq() == 0 && !UsedByChannel(t))
            slot = t;
    }
    if (slot < 0) {
        if (g_TpCount >= MAX_TP)
            return CapacityRefusal(LIST_TP, 1);
        slot = g_TpCount++;
    }
    // The new transponder takes its fields from `like`; only its id and satellite are set here.
    TpRecord tp = like;
    tp.setTpId(static_cast<uint16_t>(slot));
    tp.set(TpFields::satIndex, static_cast<uint32_t>(satellite));
    g_TpTable[slot] = tp;
    RebuildTransponderIndex(g_SatCount);
    RecordOpResult result;
    result.changed = 1;
    result.records.push_back(slot);
    return result;
}

RecordOpResult DeleteTransponders(const std::vector<int>& slots, bool withChannels) {
    const std::vector<int> gone = Normalized(LIST_TP, slots);
    RecordOpResult result;
    if (gone.empty())
        return result;
    const Dependents d = TransponderDependents(gone);
    // With dependent channels and no permission to delete them, the refusal comes before any
    // change.
    if (d.channels && !withChannels) {
        if (gone.size() == 1)
            return Refused(Format("Transponder %d is used by %d channel%s.", gone.front() + 1,
                                  d.channels, d.channels == 1 ? "" : "s"));
        return Refused(Format("These %d transponders are used by %d channel%s.",
                              static_cast<int>(gone.size()), d.channels,
                              d.channels == 1 ? "" : "s"));
    }
    // Channels on the slots are deleted too, but changed counts transponders only.
    FreeTransponders(std::set<int>(gone.begin(), gone.end()));
    RebuildTransponderIndex(g_SatCount);
    result.changed = static_cast<int>(gone.size());
    if (g_TpCount > 0)
        result.records.push_back(std::min(gone.front(), g_TpCount - 1));
    return result;
}

RecordOpResult AddSatellite(const SatRecord& like) {
    if (g_SatCount >= MAX_SAT)
        return CapacityRefusal(LIST_SAT, 1);
    // Appended at the end, so no index held by another table shifts.
    g_SatTable[g_SatCount] = like;
    ++g_SatCount;
    RebuildTransponderIndex(g_SatCount);
    RecordOpResult result;
    result.changed = 1;
    result.records.push_back(g_SatCount - 1);
    return result;
}

RecordOpResult DeleteSatellites(const std::vector<int>& satellites, bool withDependents) {
    const std::vector<int> gone = Normalized(LIST_SAT, satellites);
    RecordOpResult result;
    if (gone.empty())
        return result;
    const Dependents d = SatelliteDependents(gone);
    // Channels are reached only through transponders, so a satellite without transponders is
    // deleted without asking.
    if (d.transponders && !withDependents)
        return Refused(
            Format("%s %d transponder%s and %d channel%s.",
                   gone.size() == 1
                       ? Format("Satellite %d has", gone.front() + 1).c_str()
                       : Format("These %d satellites have", static_cast<int>(gone.size())).c_str(),
                   d.transponders, d.transponders == 1 ? "" : "s", d.channels,
                   d.channels == 1 ? "" : "s"));
    const std::set<int> goneSet(gone.begin(), gone.end());
    std::set<int> slots;
    for (int t = 0; t < g_TpCount; ++t) {
        if (goneSet.count(static_cast<int>(g_TpTable[t].satIndex())))
            slots.insert(t);
    }
    // Slots are freed before the satellites move, so the freed slots read NO_SAT and the satIndex
    // repair below passes over them.
    FreeTransponders(slots);
    // The satellites after a deleted one move up; their transponders follow.
    const int oldCount = g_SatCount;
    std::vector<int> newPlace(static_cast<size_t>(oldCount), -1);
    int next = 0;
    for (int s = 0; s < oldCount; ++s) {
        if (goneSet.count(s))
            continue;
        newPlace[static_cast<size_t>(s)] = next;
        g_SatTable[next++] = g_SatTable[s];
    }
    // The vacated end of the satellite table is zeroed.
    for (int s = next; s < oldCount; ++s)
        g_SatTable[s] = SatRecord{};
    g_SatCount = static_cast<uint16_t>(next);
    for (int t = 0; t < g_TpCount; ++t) {
        const uint32_t s = g_TpTable[t].satIndex();
        if (s != NO_SAT && s < static_cast<uint32_t>(oldCount) && newPlace[s] >= 0)
            g_TpTable[t].set(TpFields::satIndex, static_cast<uint32_t>(newPlace[s]));
    }
    RebuildTransponderIndex(g_SatCount);
    result.changed = static_cast<int>(gone.size());
    if (g_SatCount > 0)
        result.records.push_back(std::min(gone.front(), g_SatCount - 1));
    return result;
}

RecordOpResult SetFieldOnRecords(int list, const std::vector<int>& records, int column,
                                 std::string_view text) {
    const int count = ListRecordCount(list);
    std::vector<int> targets;
    for (int r : records) {
        // Duplicates are dropped but the given order is kept, so targets[0] is the first record
        // named.
        if (r >= 0 && r < count && std::find(targets.begin(), targets.end(), r) == targets.end())
            targets.push_back(r);
    }
    RecordOpResult result;
    // Column 0, the record number, is never written.
    if (targets.empty() || column <= 0)
        return result;
    // The records as they were, to count the changed ones and to put back on a refusal.
    struct Before {
        int record;
        std::vector<uint8_t> bytes;
    };
    const auto recordBytes = [&](int r) -> uint8_t* {
        switch (list) {
        case LIST_SAT:
            return g_SatTable[r].bytes.data();
        case LIST_TP:
            return g_TpTable[r].bytes.data();
        default:
            return g_ChListHead[Kind(list)][r].bytes.data();
        }
    };
    const size_t size = list == LIST_SAT  ? SAT_RECORD_SIZE
                        : list == LIST_TP ? TP_RECORD_SIZE
                                          : CH_RECORD_SIZE;
    std::vector<Before> before;
    // Every target is copied before the first write, so a refusal on any record can restore all of
    // them.
    for (int r : targets)
        before.push_back({r, std::vector<uint8_t>(recordBytes(r), recordBytes(r) + size)});

    const bool favorites = IsChannelList(list) && column == FAVORITE_COLUMN;
    for (size_t i = 0; i < targets.size(); ++i) {
        const int r = targets[i];
        // The favorite text is stored only into the first record; the others copy that record's
        // stored favorite value.
        if (favorites && i > 0) {
            ChRecord& ch = g_ChListHead[Kind(list)][r];
            ch.set(ChFields::favorite, g_ChListHead[Kind(list)][targets[0]].favorite());
            continue;
        }
        const EditResult stored = StoreCellText(list, r, column, text);
        // Any warning counts as a refusal: every target gets its old bytes back and the warning's
        // text becomes the error.
        if (!stored.warning.Empty()) {
            for (const Before& b : before)
                std::memcpy(recordBytes(b.record), b.bytes.data(), size);
            return Refused(stored.WarningText());
        }
    }
    for (const Before& b : before) {
        // changed counts records whose bytes differ, so storing the value a record already holds
        // counts nothing.
        if (std::memcmp(recordBytes(b.record), b.bytes.data(), size) != 0)
            ++result.changed;
    }
    result.records = targets;
    return result;
}
