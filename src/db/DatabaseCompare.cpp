/*
 * Compares two database copies table by table. MatchBy first pairs records by key in one or more
 * passes, and Classify then sorts each record into changed, moved, only-A or only-B. Changed
 * records get field differences from the column texts, plus any remaining differing bytes.
 * Satellites are matched before transponders and transponders before channels, because each later
 * key uses the earlier match. Moves are found from a longest increasing run of matched B
 * positions. The configuration block is compared as a whole.
 */
#include "db/DatabaseCompare.h"

#include "common/Format.h"
#include "db/FavoriteGroups.h"
#include "db/FieldRules.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>

namespace {

// The record byte that the transponder compare skips along with TP_ID, so renumbered satellites
// alone make no change.
constexpr int TP_SAT_INDEX_BYTE = TpFields::PARAM + 3;

// Pairs records of A and B with the same key, each at most once, in table order; a record
// without a key (nullopt) takes no part. Records matched by an earlier pass keep their match.
template <typename Key, typename KeyA, typename KeyB>
void MatchBy(KeyA keyA, int countA, KeyB keyB, int countB, TableDiff& t) {
    // Free B records per key. B is walked backwards, so back() is the lowest index and A records
    // take same-key B records in table order. Example: if B 2 and 5 share a key, the first A
    // record with it gets 2, the next gets 5 and a third gets none.
    std::unordered_map<Key, std::vector<int>> free;
    for (int j = countB - 1; j >= 0; --j) {
        // Already matched by an earlier pass, so it stays out of this one.
        if (t.bToA[j] >= 0)
            continue;
        if (std::optional<Key> key = keyB(j))
            free[std::move(*key)].push_back(j);
    }
    // No unmatched B record has a key, so scanning A would find nothing.
    if (free.empty())
        return;
    for (int i = 0; i < countA; ++i) {
        if (t.aToB[i] >= 0)
            continue;
        const std::optional<Key> key = keyA(i);
        if (!key)
            continue;
        auto it = free.find(*key);
        if (it == free.end() || it->second.empty())
            continue;
        // The lowest still-free B index with this key.
        const int j = it->second.back();
        it->second.pop_back();
        t.aToB[i] = j;
        t.bToA[j] = i;
    }
}

// Matched records of A (in A's order) whose B records are out of the order of the most of
// them: everything off one longest increasing run of B positions.
std::vector<bool> OutOfOrder(const std::vector<int>& aToB) {
    std::vector<int> as; // A records with a match
    for (int i = 0; i < static_cast<int>(aToB.size()); ++i) {
        if (aToB[i] >= 0)
            as.push_back(i);
    }
    // Patience sorting. tails[p] is the smallest B position that ends an increasing run of length
    // p + 1, and tailAt[p] is the index k into as that holds it. prev[k] is the element before k
    // in its run. lower_bound keeps runs strictly increasing.
    std::vector<int> tails, tailAt, prev(as.size(), -1);
    for (int k = 0; k < static_cast<int>(as.size()); ++k) {
        const int v = aToB[as[k]];
        const auto pos = std::lower_bound(tails.begin(), tails.end(), v) - tails.begin();
        if (pos > 0)
            prev[k] = tailAt[pos - 1];
        if (pos == static_cast<long>(tails.size())) {
            tails.push_back(v);
            tailAt.push_back(k);
        } else {
            tails[pos] = v;
            tailAt[pos] = k;
        }
    }
    // Every matched record starts as moved, and walking prev back from the longest run's last
    // element clears that run. Example: aToB = {2, 0, 1, -1, 3} gives the run 0, 1, 3 (A records
    // 1, 2 and 4), so only A record 0 is moved; unmatched record 3 never is.
    std::vector<bool> moved(aToB.size(), false);
    for (int k : as)
        moved[k] = true;
    for (int k = tailAt.empty() ? -1 : tailAt.back(); k >= 0; k = prev[k])
        moved[as[k]] = false;
    return moved;
}

// Bytes as two-digit lowercase hex separated by spaces; {0x0a, 0xff} gives "0a ff".
std::string Hex(const uint8_t* p, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i)
        out += Format(i ? " %02x" : "%02x", p[i]);
    return out;
}

// The bits of a record a column shows (or a comparison leaves out), one mask bit per record
// bit; a bit field's bits lie in its little-endian word.
template <size_t N> struct Bits {
  public:
    // One mask byte per record byte; a set bit marks that record bit as shown or left out.
    std::array<uint8_t, N> mask{};

    // Marks the whole bytes from `from` up to but not including from + size.
    Bits& Bytes(int from, int size) {
        for (int i = from; i < from + size; ++i)
            Set(i, 0xFF);
        return *this;
    }
    // Example: a field at wordOffset 4 with shift 10 and width 3 covers word bits 10 to 12, which
    // is record byte 5 with mask 0x1C.
    Bits& Field(BitField f) {
        for (int bit = f.shift; bit < f.shift + f.width; ++bit)
            Set(f.wordOffset + bit / 8, static_cast<uint8_t>(1u << bit % 8));
        return *this;
    }

  private:
    // Offsets outside the record add nothing.
    void Set(int byte, uint8_t bits) {
        if (byte >= 0 && static_cast<size_t>(byte) < N)
            mask[static_cast<size_t>(byte)] |= bits;
    }
};

// Bytes of two records equal outside the ranges [from, to) in `skip` (in order, apart).
template <size_t N>
bool SameBytesBut(const std::array<uint8_t, N>& a, const std::array<uint8_t, N>& b,
                  std::initializer_list<std::pair<int, int>> skip) {
    // `at` is where the next compared stretch begins. Each range must start at or after the end of
    // the previous one. The bytes between ranges and after the last one are compared.
    size_t at = 0;
    for (const auto& [from, to] : skip) {
        if (std::memcmp(a.data() + at, b.data() + at, static_cast<size_t>(from) - at) != 0)
            return false;
        at = static_cast<size_t>(to);
    }
    return std::memcmp(a.data() + at, b.data() + at, N - at) == 0;
}

// What each compared column of a list shows of its record.
Bits<SAT_RECORD_SIZE> SatColumnBits(int column) {
    using namespace SatFields;
    Bits<SAT_RECORD_SIZE> b;
    // Column numbers index ListColumns(LIST_SAT), as OtherBytes passes them. A column with no case
    // marks no bits, so its differences can only show as other bytes.
    switch (column) {
    case 1:
        return b.Bytes(NAME, NAME_SIZE);
    case 2:
        return b.Field(west).Field(position).Field(band);
    case 3:
        return b.Field(lnbType);
    case 4:
        return b.Field(lnbSet);
    case 5:
        return b.Bytes(HIGH_LOCAL, 2);
    case 6:
        return b.Bytes(LOW_LOCAL, 2);
    case 7:
        return b.Field(diseqc);
    case 8:
        return b.Field(polarity);
    case 9:
        return b.Field(switch12V);
    case 10:
        return b.Field(switch22k);
    case 11:
        return b.Field(linkSearch);
    case 12:
        return b.Bytes(MOTOR_POSITION, 2);
    case 13:
        return b.Bytes(MOTOR_STATE, 1);
    default:
        return b;
    }
}

Bits<TP_RECORD_SIZE> TpColumnBits(int column) {
    using namespace TpFields;
    Bits<TP_RECORD_SIZE> b;
    // Only columns 2 to 7, the ones CompareDatabases compares, mark bits; any other column marks
    // none.
    switch (column) {
    case 2:
        return b.Bytes(FREQ, 2);
    case 3:
        return b.Bytes(SYMBOL, 2);
    case 4:
        return b.Field(skew);
    case 5:
        return b.Field(polar);
    case 6:
        return b.Field(fec);
    case 7:
        return b.Field(fineTune);
    default:
        return b;
    }
}

Bits<CH_RECORD_SIZE> ChColumnBits(int column) {
    using namespace ChFields;
    Bits<CH_RECORD_SIZE> b;
    // Columns 3 to 8 are two-byte words at these offsets, and columns 9 to 15 are the bit fields
    // in this order; column 11 is the favourite field.
    static constexpr int kWords[] = {PROGRAM_NO, PROGRAM_ID, VIDEO_PID,
                                     AUDIO_PID,  PCR_PID,    DATA_PID};
    static constexpr BitField kAttr[] = {subtitlePid, ca,   favorite, audioMode,
                                         serviceType, lock, hide};
    if (column == 1)
        return b.Bytes(NAME, NAME_SIZE);
    if (column == 2)
        return b.Bytes(TP_INDEX, 2);
    if (column >= 3 && column <= 8)
        return b.Bytes(kWords[column - 3], 2);
    if (column >= 9 && column <= 15)
        return b.Field(kAttr[column - 9]);
    return b;
}

// The Favorite cell only says whether there is a group: a compare names the groups.
std::string ChCompareText(const ChRecord& ch, int column) {
    // Column 11 is the favourite column, compared by group names; every other column by its cell
    // text.
    return column == 11 ? FavoriteGroupsText(ch.favorite()) : ChCellText(ch, column);
}

template <typename Text>
void CompareColumns(int list, std::initializer_list<int> columns, Text text, RecordDiff& d) {
    // Each listed column whose A and B texts differ adds one FieldChange under its header. Equal
    // texts add nothing even when the bits beneath them differ, and OtherBytes then reports those
    // bits.
    const auto headers = ListColumns(list);
    for (int c : columns) {
        std::string a = text(true, c), b = text(false, c);
        if (a != b)
            d.fields.push_back({headers[c].header, std::move(a), std::move(b)});
    }
}

// Bytes that differ where no changed column explains them (bits no column shows, or bits
// whose column reads the same), each run of them as "other bytes F-L" (offsets in the
// record) with A's and B's bytes; `ignored` takes no part.
template <size_t N>
void OtherBytes(int list, const std::array<uint8_t, N>& a, const std::array<uint8_t, N>& b,
                Bits<N> ignored, Bits<N> (*columnBits)(int), RecordDiff& d) {
    const auto headers = ListColumns(list);
    // Each changed column's bits, found by matching its header text, join `ignored`, so bytes
    // already explained by a column change are not reported again.
    for (const FieldChange& f : d.fields) {
        for (size_t c = 0; c < headers.size(); ++c) {
            if (f.column != headers[c].header)
                continue;
            const Bits<N> shown = columnBits(static_cast<int>(c));
            for (size_t i = 0; i < N; ++i)
                ignored.mask[i] |= shown.mask[i];
        }
    }
    // Each run of consecutive bytes with differing, unignored bits becomes one entry. Differences
    // at offsets 5, 6 and 7 give "other bytes 5-7" with three hex bytes per side; a lone byte
    // gives "other byte 5".
    for (size_t i = 0; i < N;) {
        if (((a[i] ^ b[i]) & ~ignored.mask[i]) == 0) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < N && ((a[end] ^ b[end]) & ~ignored.mask[end]) != 0)
            ++end;
        const std::string column =
            end - i == 1 ? Format("other byte %zu", i) : Format("other bytes %zu-%zu", i, end - 1);
        d.fields.push_back({column, Hex(a.data() + i, end - i), Hex(b.data() + i, end - i)});
        i = end;
    }
}

// Classifies every record of a table whose matching is done; `diffFields` fills the field
// changes of a matched pair (empty when they are the same).
void Classify(TableDiff& t, const std::function<void(int, int, RecordDiff&)>& diffFields,
              const std::function<std::string(bool, int)>& name,
              const std::function<bool(bool, int)>& takesPart) {
    // Matched and only-A records are listed in A's order, then B's unmatched records in B's order;
    // records that are the same are only counted.
    const std::vector<bool> moved = OutOfOrder(t.aToB);
    for (int i = 0; i < static_cast<int>(t.aToB.size()); ++i) {
        if (!takesPart(true, i))
            continue;
        RecordDiff d;
        d.a = i;
        d.b = t.aToB[i];
        if (d.b < 0) {
            d.kind = RecordDiffKind::OnlyA;
            ++t.onlyA;
        } else {
            // A matched pair is Changed if any field differs, otherwise Moved if it is off the
            // longest run, otherwise Same. A changed record keeps its moved flag too.
            diffFields(i, d.b, d);
            d.moved = moved[i];
            if (!d.fields.empty()) {
                d.kind = RecordDiffKind::Changed;
                ++t.changed;
            } else if (d.moved) {
                d.kind = RecordDiffKind::Moved;
                ++t.moved;
            } else {
                ++t.same;
                continue;
            }
        }
        d.name = name(true, i);
        t.records.push_back(std::move(d));
    }
    for (int j = 0; j < static_cast<int>(t.bToA.size()); ++j) {
        // Only B records without a match appear here, each as OnlyB, unless takesPart excludes
        // them.
        if (t.bToA[j] >= 0 || !takesPart(false, j))
            continue;
        RecordDiff d;
        d.kind = RecordDiffKind::OnlyB;
        d.b = j;
        d.name = name(false, j);
        ++t.onlyB;
        t.records.push_back(std::move(d));
    }
}

void Start(TableDiff& t, int list, size_t countA, size_t countB) {
    t.list = list;
    // Both maps start with no match, -1, for every record.
    t.aToB.assign(countA, -1);
    t.bToA.assign(countB, -1);
}

std::string SatKey(const SatRecord& s, bool byName, bool byPosition) {
    // The separator byte keeps the name and the position from running together. With byName false
    // the key holds just the separator and the position, and with byPosition false just the name
    // and the separator.
    return (byName ? s.name() : std::string()) + "\x01" +
           (byPosition ? Format("%u/%u", s.west(), s.position()) : std::string());
}

bool IsEmptySlot(const TpRecord& tp) {
    // Empty only with neither satellite nor frequency; ConsistencyFindings treats a slot as empty
    // when either is missing.
    return tp.satIndex() == NO_SAT && tp.freq() == 0;
}

std::string TpName(const TpRecord& tp) {
    // The frequency, polarisation and symbol-rate cell texts joined by spaces, used as a
    // transponder record's name.
    return TpCellText(tp, 2, std::nullopt) + " " + TpCellText(tp, 5, std::nullopt) + " " +
           TpCellText(tp, 3, std::nullopt);
}

} // namespace

bool DatabaseDiff::equal() const {
    // Equal when the configuration blocks match and no table has a changed, moved or one-sided
    // record.
    return configSame &&
           std::all_of(tables.begin(), tables.end(), [](const TableDiff& t) { return t.equal(); });
}

DatabaseDiff CompareDatabases(const DatabaseTables& A, const DatabaseTables& B) {
    DatabaseDiff diff;

    // Satellites.
    TableDiff& sats = diff.tables[LIST_SAT];
    Start(sats, LIST_SAT, A.sats.size(), B.sats.size());
    const int nsa = static_cast<int>(A.sats.size()), nsb = static_cast<int>(B.sats.size());
    // Named members rather than a structured binding: a lambda cannot capture a binding
    // before C++20's P1091, which clang 14 does not implement.
    struct SatMatch {
        bool byName, byPosition;
    };
    // Three passes over the records still unmatched: by name and position, then by position alone,
    // then by name alone. A renamed satellite at the same position therefore matches in the second
    // pass.
    for (const SatMatch by : {SatMatch{true, true}, {false, true}, {true, false}}) {
        MatchBy<std::string>(
            [&](int i) { return std::optional(SatKey(A.sats[i], by.byName, by.byPosition)); }, nsa,
            [&](int j) { return std::optional(SatKey(B.sats[j], by.byName, by.byPosition)); }, nsb,
            sats);
    }
    Classify(
        sats,
        [&](int i, int j, RecordDiff& d) {
            // Byte-identical records yield no field changes.
            if (A.sats[i].bytes == B.sats[j].bytes)
                return;
            CompareColumns(
                LIST_SAT, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
                [&](bool inA, int c) { return SatCellText(inA ? A.sats[i] : B.sats[j], c); }, d);
            OtherBytes(LIST_SAT, A.sats[i].bytes, B.sats[j].bytes, Bits<SAT_RECORD_SIZE>{},
                       SatColumnBits, d);
        },
        [&](bool inA, int i) { return (inA ? A.sats[i] : B.sats[i]).name(); },
        [](bool, int) { return true; });

    // Transponders: a satellite of A stands for its match in B.
    TableDiff& tps = diff.tables[LIST_TP];
    Start(tps, LIST_TP, A.tps.size(), B.tps.size());
    using TpKey = std::optional<uint64_t>;
    // The key puts the satellite from bit 40, the frequency from bit 24, the polarisation from bit
    // 16 and the symbol rate in the low bits.
    auto tpKey = [](uint64_t sat, const TpRecord& tp) -> TpKey {
        return sat << 40 | uint64_t{tp.freq()} << 24 | uint64_t{tp.polar()} << 16 | tp.symbol();
    };
    MatchBy<uint64_t>(
        [&](int i) -> TpKey {
            const TpRecord& tp = A.tps[i];
            // Empty slots get no key and so never match.
            if (IsEmptySlot(tp))
                return std::nullopt;
            const uint32_t s = tp.satIndex();
            // A satellite index that is none or beyond A's satellites is keyed as NO_SAT. B does
            // the same for indexes beyond B's satellites, so such transponders can still match
            // each other.
            if (s == NO_SAT || s >= A.sats.size())
                return tpKey(NO_SAT, tp);
            // A's satellite index is replaced by its B match. A transponder of an unmatched
            // satellite gets no key and cannot match.
            const int match = sats.aToB[s];
            return match < 0 ? std::nullopt : tpKey(static_cast<uint64_t>(match), tp);
        },
        static_cast<int>(A.tps.size()),
        [&](int j) -> TpKey {
            const TpRecord& tp = B.tps[j];
            if (IsEmptySlot(tp))
                return std::nullopt;
            const uint32_t s = tp.satIndex();
            return tpKey(s >= B.sats.size() ? NO_SAT : s, tp);
        },
        static_cast<int>(B.tps.size()), tps);
    Classify(
        tps,
        [&](int i, int j, RecordDiff& d) {
            const TpRecord &a = A.tps[i], &b = B.tps[j];
            // TP_ID and the satellite byte are skipped, since the match already accounts for the
            // satellite and TP IDs follow slot order.
            if (SameBytesBut(a.bytes, b.bytes,
                             {{TpFields::TP_ID, TpFields::TP_ID + 2},
                              {TP_SAT_INDEX_BYTE, TP_SAT_INDEX_BYTE + 1}}))
                return;
            CompareColumns(
                LIST_TP, {2, 3, 4, 5, 6, 7},
                [&](bool inA, int c) { return TpCellText(inA ? a : b, c, std::nullopt); }, d);
            OtherBytes(LIST_TP, a.bytes, b.bytes,
                       Bits<TP_RECORD_SIZE>{}.Bytes(TpFields::TP_ID, 2).Field(TpFields::satIndex),
                       TpColumnBits, d);
        },
        [&](bool inA, int i) { return TpName(inA ? A.tps[i] : B.tps[i]); },
        [&](bool inA, int i) { return !IsEmptySlot(inA ? A.tps[i] : B.tps[i]); });

    // Channels: a transponder of A stands for its match in B.
    for (int list : {LIST_TV, LIST_RADIO}) {
        // LIST_TV and LIST_RADIO map to the channel kinds that index A.channels and B.channels.
        const int kind = list == LIST_TV ? ID_CH_TV_SERVICE : ID_CH_RADIO_SERVICE;
        const std::vector<ChRecord>& ca = A.channels[kind];
        const std::vector<ChRecord>& cb = B.channels[kind];
        TableDiff& t = diff.tables[list];
        // Each channel list gets its own TableDiff, while both read the transponder matches in
        // tps.aToB.
        Start(t, list, ca.size(), cb.size());
        auto tpOfA = [&](const ChRecord& c) {
            // A channel's transponder is its A slot's match in B, or -1 when the slot is beyond
            // A's transponders or has no match.
            return c.tpIndex() < A.tps.size() ? tps.aToB[c.tpIndex()] : -1;
        };
        const int na = static_cast<int>(ca.size()), nb = static_cast<int>(cb.size());
        using ChKey = std::optional<uint32_t>;
        MatchBy<uint32_t>(
            [&](int i) -> ChKey {
                const int tp = tpOfA(ca[i]);
                if (tp < 0)
                    return std::nullopt;
                // First-pass key: the matched B transponder in the high 16 bits and the Program No
                // in the low bits; the B side uses its own slot directly.
                return static_cast<uint32_t>(tp) << 16 | ca[i].programNo();
            },
            na,
            [&](int j) -> ChKey {
                if (cb[j].tpIndex() >= B.tps.size())
                    return std::nullopt;
                return uint32_t{cb[j].tpIndex()} << 16 | cb[j].programNo();
            },
            nb, t);
        auto nameKey = [](const ChRecord& c) -> std::optional<std::string> {
            std::string name = c.name();
            if (name.empty())
                return std::nullopt;
            return name;
        };
        // A second pass by name pairs channels still unmatched, such as one moved to another
        // transponder; channels with empty names never match here.
        MatchBy<std::string>([&](int i) { return nameKey(ca[i]); }, na,
                             [&](int j) { return nameKey(cb[j]); }, nb, t);
        Classify(
            t,
            [&](int i, int j, RecordDiff& d) {
                const ChRecord &a = ca[i], &b = cb[j];
                // The transponder counts as the same only when A's slot maps exactly to B's slot.
                // Otherwise the Transponder column is reported with both cell texts, without
                // comparing them.
                const bool sameTp = tpOfA(a) == static_cast<int>(b.tpIndex());
                if (sameTp && SameBytesBut(a.bytes, b.bytes,
                                           {{ChFields::CH_ID, ChFields::CH_ID + 2},
                                            {ChFields::TP_INDEX, ChFields::TP_INDEX + 2}}))
                    return;
                if (!sameTp)
                    d.fields.push_back(
                        {ListColumns(list)[2].header, ChCellText(a, 2), ChCellText(b, 2)});
                CompareColumns(
                    list, {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                    [&](bool inA, int c) { return ChCompareText(inA ? a : b, c); }, d);
                // The transponder is compared by its match above, never by its slot.
                OtherBytes(
                    list, a.bytes, b.bytes,
                    Bits<CH_RECORD_SIZE>{}.Bytes(ChFields::CH_ID, 2).Bytes(ChFields::TP_INDEX, 2),
                    ChColumnBits, d);
            },
            [&](bool inA, int i) { return (inA ? ca[i] : cb[i]).name(); },
            [](bool, int) { return true; });
    }

    // The configuration is compared as a whole, with no field detail.
    diff.configSame = A.config == B.config;
    return diff;
}

const char* RecordDiffKindText(RecordDiffKind kind) {
    switch (kind) {
    case RecordDiffKind::Same:
        return "same";
    case RecordDiffKind::Changed:
        return "changed";
    case RecordDiffKind::Moved:
        return "moved";
    case RecordDiffKind::OnlyA:
        return "only in A";
    // Any other value, OnlyB included, reads as "only in B".
    default:
        return "only in B";
    }
}

const char* ListTitle(int list) {
    switch (list) {
    case LIST_SAT:
        return "Satellites";
    case LIST_TP:
        return "Transponders";
    case LIST_TV:
        return "TV channels";
    // Any list other than the first three reads as "Radio channels".
    default:
        return "Radio channels";
    }
}
