#include "db/FieldRules.h"

#include "common/Cp949Utf8.h"
#include "db/Database.h"
#include "db/FavoriteGroups.h"

#include <climits>
#include <cstdio>

namespace {

using Texts = std::span<const char* const>;

constexpr const char* LNB_TYPE[] = {"Universal", "Single", "OCS", "Wideband"};
constexpr const char* OFF_ON[] = {"Off", "On"};
constexpr const char* DISEQC[] = {"None", "A", "B", "C", "D"};
constexpr const char* POLARITY[] = {"14/18V", "0/12V", "0/22KHz"};
constexpr const char* SWITCH_12V[] = {"0V", "12V"};
constexpr const char* SWITCH_22K[] = {"Auto", "0KHz", "22KHz"};
constexpr const char* POLAR_TEXT[] = {"Vertical", "Horizon", "Auto", "None"};
constexpr const char* POLAR_CHOICES[] = {"Vertical", "Horizon", "Auto"};
constexpr const char* FEC_CHOICES[] = {"1/2", "2/3", "3/4", "4/5", "6/7",
                                       "8/9", "5/6", "7/8", "Auto"};
constexpr uint32_t FEC_MASKS[] = {0x01, 0x02, 0x04, 0x08, 0x20, 0x80, 0x10, 0x40, 0xFF};
constexpr const char* CA_TEXT[] = {"Free", "CA"};
constexpr const char* AUDIO_TEXT[] = {"Surround", "Left", "Right", "None"};
constexpr const char* AUDIO_CHOICES[] = {"Surround", "Left", "Right"};
constexpr const char* SERVICE_TEXT[] = {"TV", "RADIO"};
constexpr const char* LOCK_TEXT[] = {"Unlock", "Lock"};
const auto& FAVORITE_GROUPS = FAVORITE_GROUP_NAMES;

constexpr int NAME_BYTES = 11;

// The warning of a number outside its column's range; %1 is the top of the range.
constexpr const char* RANGE_WARNING =
    SOVREK_TEXT("Messages", "Warning!!\n\nBeyond the bounds of number. (0∼%1)");

// What a column's cells hold, which decides their text, their editor and how an edit is
// stored.
enum class Kind {
    Number,    // a number field; edited in a box when it has a setter
    Name,      // the record's name; edited in a box, stored cut to 11 bytes
    Codes,     // a code shown as its text; chosen from a list when it has a setter
    FecMask,   // the transponder's FEC bit mask, chosen from its nine masks
    Favorites, // the channel's favourite groups, one toggled per choice
    Made,      // a text made from several fields (the satellite's information)
    Satellite, // the name of the transponder's satellite
};

// Off while another column of the same row holds a code: that setting makes the field unused.
struct UnusedWhen {
    int settingColumn = -1;
    uint32_t code = 0;
};

// One column of a list: its header and width, what its cells hold, the field behind it and
// how an edit goes into that field.
template <class Record> struct ColumnRule {
    ColumnDef column;
    Kind kind;
    uint32_t (*get)(const Record&) = nullptr;
    void (*set)(Record&, uint32_t) = nullptr; // null: the list only shows the field
    uint32_t max = 0;                         // numbers: the largest value stored
    const char* warning = nullptr;            // numbers: the pattern of the range warning
    uint32_t shownMax = 0;                    // the top of the range the warning names
    Texts texts{};                            // codes: each code's text
    Texts choices{};                          // codes: the entries offered (the codes to choose)
    NoEditorReason::Kind noEditor = NoEditorReason::Kind::ReadOnly; // why, when none opens
    UnusedWhen unused{};
    std::string (*text)(const Record&) = nullptr; // Made: the cell's text
};

std::string SatInformation(const SatRecord& sat) {
    char head[64];
    std::snprintf(head, sizeof head, "%2s-Band  %4.1f", sat.band() == 0 ? "C" : "KU",
                  sat.position() / 10.0);
    char tail[8];
    std::snprintf(tail, sizeof tail, " %1s", sat.west() == 0 ? "E" : "W");
    return std::string(head) + "\xA2\xAA" + tail;
}

using Sat = ColumnRule<SatRecord>;
using Tp = ColumnRule<TpRecord>;
using Ch = ColumnRule<ChRecord>;
using K = NoEditorReason::Kind;

// clang-format off
// A bit field of a record as the rule's field access.
#define SOVREK_BITS(Record, field)                                                                 \
    .get = [](const Record& r) { return r.get(field); },                                          \
    .set = [](Record& r, uint32_t v) { r.set(field, v); }
// A 16-bit field (or a byte) with its reader and writer.
#define SOVREK_FIELD(Record, getter, setter, Type)                                                 \
    .get = [](const Record& r) -> uint32_t { return r.getter(); },                                \
    .set = [](Record& r, uint32_t v) { r.setter(static_cast<Type>(v)); }
// A number 0 to `max` whose warning names 0 to `shown`.
#define SOVREK_RANGE(max_, shown)                                                                  \
    .max = max_, .warning = RANGE_WARNING, .shownMax = shown

constexpr Sat SAT_RULES[] = {
    {.column = {"No", 30}, .kind = Kind::Number, .noEditor = K::RecordNumber},
    {.column = {"Sat Name", 90}, .kind = Kind::Name},
    {.column = {"Sat Information", 120}, .kind = Kind::Made, .noEditor = K::MadeFromFields,
     .text = &SatInformation},
    {.column = {"LNB Type", 70}, .kind = Kind::Codes, SOVREK_BITS(SatRecord, SatFields::lnbType),
     .texts = LNB_TYPE, .choices = LNB_TYPE},
    {.column = {"LNB Set", 65}, .kind = Kind::Codes, SOVREK_BITS(SatRecord, SatFields::lnbSet),
     .texts = OFF_ON, .choices = OFF_ON},
    {.column = {"High Local", 75}, .kind = Kind::Number,
     SOVREK_FIELD(SatRecord, highLocal, setHighLocal, uint16_t), SOVREK_RANGE(29999, 29999)},
    // Low Local goes with the LNB type: a single LNB has none.
    {.column = {"Low Local", 75}, .kind = Kind::Number,
     SOVREK_FIELD(SatRecord, lowLocal, setLowLocal, uint16_t), SOVREK_RANGE(29999, 29999),
     .unused = {3, 1}},
    {.column = {"DiSEqC", 65}, .kind = Kind::Codes, SOVREK_BITS(SatRecord, SatFields::diseqc),
     .texts = DISEQC, .choices = DISEQC},
    {.column = {"Polarity", 65}, .kind = Kind::Codes, SOVREK_BITS(SatRecord, SatFields::polarity),
     .texts = POLARITY, .choices = POLARITY},
    // The two switches go with the polarity: each is unused when the polarity is its own.
    {.column = {"0/12V Switch", 88}, .kind = Kind::Codes,
     SOVREK_BITS(SatRecord, SatFields::switch12V), .texts = SWITCH_12V, .choices = SWITCH_12V,
     .unused = {8, 1}},
    {.column = {"0/22KHz Switch", 103}, .kind = Kind::Codes,
     SOVREK_BITS(SatRecord, SatFields::switch22k), .texts = SWITCH_22K, .choices = SWITCH_22K,
     .unused = {8, 2}},
    {.column = {"Link Search", 85}, .kind = Kind::Codes,
     SOVREK_BITS(SatRecord, SatFields::linkSearch), .texts = OFF_ON, .choices = OFF_ON},
    {.column = {"Moter Position", 100}, .kind = Kind::Number,
     SOVREK_FIELD(SatRecord, motorPosition, setMotorPosition, uint16_t), SOVREK_RANGE(6000, 6000)},
    // The field is one byte; values the check lets through above 255 are clipped rather than
    // wrapped, so a larger number never turns into a small one.
    {.column = {"Moter State", 85}, .kind = Kind::Number,
     .get = [](const SatRecord& r) -> uint32_t { return r.motorState(); },
     .set = [](SatRecord& r, uint32_t v) {
         r.setMotorState(static_cast<uint8_t>(v > 255 ? 255 : v));
     },
     SOVREK_RANGE(6000, 6000)},
};

constexpr Tp TP_RULES[] = {
    {.column = {"TP ID", 50}, .kind = Kind::Number,
     .get = [](const TpRecord& r) -> uint32_t { return r.tpId() + 1u; },
     .noEditor = K::RecordNumber},
    {.column = {"Sat Name", 100}, .kind = Kind::Satellite, .noEditor = K::OtherRecord},
    {.column = {"Freq", 60}, .kind = Kind::Number, SOVREK_FIELD(TpRecord, freq, setFreq, uint16_t),
     SOVREK_RANGE(29999, 29999)},
    // The box takes symbol rates up to 59999; the warning names the common range.
    {.column = {"Symbol", 70}, .kind = Kind::Number,
     SOVREK_FIELD(TpRecord, symbol, setSymbol, uint16_t), SOVREK_RANGE(59999, 29999)},
    {.column = {"Skew", 50}, .kind = Kind::Number,
     .get = [](const TpRecord& r) { return r.skew(); }},
    {.column = {"Polar", 60}, .kind = Kind::Codes, SOVREK_BITS(TpRecord, TpFields::polar),
     .texts = POLAR_TEXT, .choices = POLAR_CHOICES},
    {.column = {"FEC", 50}, .kind = Kind::FecMask, SOVREK_BITS(TpRecord, TpFields::fec),
     .texts = FEC_CHOICES, .choices = FEC_CHOICES},
    {.column = {"FineTune", 80}, .kind = Kind::Number, SOVREK_BITS(TpRecord, TpFields::fineTune),
     SOVREK_RANGE(63, 63)},
};

constexpr Ch CH_RULES[] = {
    {.column = {"CH ID", 50}, .kind = Kind::Number,
     .get = [](const ChRecord& r) -> uint32_t { return r.chId(); }, .noEditor = K::RecordNumber},
    {.column = {"Service Name", 110}, .kind = Kind::Name},
    {.column = {"TP ID", 50}, .kind = Kind::Number,
     .get = [](const ChRecord& r) -> uint32_t { return r.tpIndex() + 1u; },
     .noEditor = K::OtherRecord},
    {.column = {"Program No", 80}, .kind = Kind::Number,
     .get = [](const ChRecord& r) -> uint32_t { return r.programNo(); }},
    {.column = {"Program ID", 80}, .kind = Kind::Number,
     .get = [](const ChRecord& r) -> uint32_t { return r.programId(); }},
    {.column = {"Video PID", 70}, .kind = Kind::Number,
     SOVREK_FIELD(ChRecord, videoPid, setVideoPid, uint16_t), SOVREK_RANGE(8191, 8191)},
    {.column = {"Audio PID", 80}, .kind = Kind::Number,
     SOVREK_FIELD(ChRecord, audioPid, setAudioPid, uint16_t), SOVREK_RANGE(8191, 8191)},
    {.column = {"PCR PID", 70}, .kind = Kind::Number,
     SOVREK_FIELD(ChRecord, pcrPid, setPcrPid, uint16_t), SOVREK_RANGE(8191, 8191)},
    {.column = {"data PID", 70}, .kind = Kind::Number,
     .get = [](const ChRecord& r) -> uint32_t { return r.dataPid(); }},
    {.column = {"Subtitle PID", 80}, .kind = Kind::Number,
     .get = [](const ChRecord& r) { return r.subtitlePid(); }},
    {.column = {"Free/CA Mode", 100}, .kind = Kind::Codes,
     .get = [](const ChRecord& r) { return r.ca(); }, .texts = CA_TEXT},
    {.column = {"Favorite", 70}, .kind = Kind::Favorites,
     SOVREK_BITS(ChRecord, ChFields::favorite)},
    {.column = {"Audio Mode", 80}, .kind = Kind::Codes, SOVREK_BITS(ChRecord, ChFields::audioMode),
     .texts = AUDIO_TEXT, .choices = AUDIO_CHOICES},
    {.column = {"Service Type", 90}, .kind = Kind::Codes,
     .get = [](const ChRecord& r) { return r.serviceType(); }, .texts = SERVICE_TEXT},
    {.column = {"Lock", 60}, .kind = Kind::Codes, SOVREK_BITS(ChRecord, ChFields::lock),
     .texts = LOCK_TEXT, .choices = LOCK_TEXT},
    {.column = {"Hide CH", 70}, .kind = Kind::Codes, SOVREK_BITS(ChRecord, ChFields::hide),
     .texts = OFF_ON, .choices = OFF_ON},
};
// clang-format on

#undef SOVREK_BITS
#undef SOVREK_FIELD
#undef SOVREK_RANGE

template <class Rule, size_t N> constexpr std::array<ColumnDef, N> Headers(const Rule (&rules)[N]) {
    std::array<ColumnDef, N> columns{};
    for (size_t i = 0; i < N; ++i)
        columns[i] = rules[i].column;
    return columns;
}

constexpr auto SAT_HEADERS = Headers(SAT_RULES);
constexpr auto TP_HEADERS = Headers(TP_RULES);
constexpr auto CH_HEADERS = Headers(CH_RULES);

// The rule of a column, null for a column outside the list.
template <class Record, size_t N>
const ColumnRule<Record>* RuleOf(const ColumnRule<Record> (&rules)[N], int column) {
    return column >= 0 && column < static_cast<int>(N) ? &rules[column] : nullptr;
}

std::string CodeText(Texts texts, uint32_t code) {
    if (code < texts.size()) {
        return texts[code];
    }
    return std::to_string(code);
}

std::string FecText(uint32_t fec) {
    for (size_t i = 0; i < std::size(FEC_MASKS); ++i) {
        if (FEC_MASKS[i] == fec) {
            return FEC_CHOICES[i];
        }
    }
    return "None";
}

int FecEntry(uint32_t fec) {
    for (size_t i = 0; i < std::size(FEC_MASKS); ++i) {
        if (FEC_MASKS[i] == fec) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A message's English in code page 949, as every text of the lists is.
std::string Cp949Text(const CMessage& message) {
    const std::string text = message.Text();
    return Utf8ToCp949(text).value_or(text);
}

// The cell text of a record's column by its rule; `satName` only for a Satellite column.
template <class Record>
std::string RuleText(const ColumnRule<Record>* rule, const Record& r,
                     const std::optional<std::string>& satName = std::nullopt) {
    if (!rule) {
        return {};
    }
    switch (rule->kind) {
    case Kind::Number:
        return rule->get ? std::to_string(rule->get(r)) : std::string();
    case Kind::Name:
        if constexpr (requires { r.name(); }) {
            return r.name();
        }
        return {};
    case Kind::Codes:
        return CodeText(rule->texts, rule->get(r));
    case Kind::FecMask:
        return FecText(rule->get(r));
    case Kind::Favorites:
        return rule->get(r) != 0 ? "Fav" : "None";
    case Kind::Made:
        return rule->text(r);
    case Kind::Satellite:
        if constexpr (std::is_same_v<Record, TpRecord>) {
            return r.freq() == 0 || !satName ? std::string() : *satName;
        }
        return {};
    }
    return {};
}

CellEditor Choices(Texts entries, int preselect) {
    CellEditor e;
    e.kind = CellEditor::Kind::Choices;
    e.entries.assign(entries.begin(), entries.end());
    e.preselect = preselect;
    return e;
}

CellEditor EditBox() {
    CellEditor e;
    e.kind = CellEditor::Kind::Edit;
    return e;
}

CellEditor FavoriteChoices(uint32_t favorite) {
    CellEditor e;
    e.kind = CellEditor::Kind::Choices;
    e.entries.push_back("   None");
    for (int k = 0; k < 8; ++k) {
        const bool member = (favorite >> k) & 1u;
        e.entries.push_back(std::string(member ? "*  " : "   ") + FAVORITE_GROUPS[k]);
    }
    e.entries.push_back("   Fav");
    e.preselect = favorite != 0 ? 9 : 0;
    return e;
}

// Whether the setting named by the rule's `unused` turns the field off in this record.
template <class Record, size_t N>
bool Unused(const ColumnRule<Record> (&rules)[N], const ColumnRule<Record>& rule, const Record& r) {
    const ColumnRule<Record>* setting = RuleOf(rules, rule.unused.settingColumn);
    return setting && setting->get(r) == rule.unused.code;
}

template <class Record, size_t N>
CellEditor Click(const ColumnRule<Record> (&rules)[N], const Record& r, int column) {
    const ColumnRule<Record>* rule = RuleOf(rules, column);
    if (!rule || Unused(rules, *rule, r)) {
        return {};
    }
    switch (rule->kind) {
    case Kind::Name:
        return EditBox();
    case Kind::Number:
        return rule->set ? EditBox() : CellEditor{};
    case Kind::Codes: {
        if (!rule->set) {
            return {};
        }
        const uint32_t code = rule->get(r);
        return Choices(rule->choices, code < rule->choices.size() ? static_cast<int>(code) : -1);
    }
    case Kind::FecMask:
        // A mask that is none of the nine codes still opens the list, with nothing chosen,
        // so the user can repair it.
        return Choices(rule->choices, FecEntry(rule->get(r)));
    case Kind::Favorites:
        return FavoriteChoices(rule->get(r));
    case Kind::Made:
    case Kind::Satellite:
        return {};
    }
    return {};
}

std::optional<int> ChoiceIndex(Texts entries, std::string_view text) {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (text == entries[i]) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// Outcome of a store rule: whether a field was written and what the cell shows after it
// (nullopt: the delivered text).
struct Store {
    bool stored = false;
    CMessage warning;
    bool keepCell = false; // the rule ended the edit leaving the cell as it was
    std::optional<std::string> cellText;
};

Store Refused(CMessage warning) {
    Store s;
    s.warning = std::move(warning);
    s.keepCell = true;
    return s;
}

Store Stored() {
    Store s;
    s.stored = true;
    return s;
}

Store FavoriteRule(ChRecord& ch, std::string_view text) {
    Store s;
    s.keepCell = true;
    if (text.find("None") != std::string_view::npos) {
        ch.set(ChFields::favorite, 0);
        s.stored = true;
        s.keepCell = false;
        s.cellText = std::string(text);
        return s;
    }
    for (int k = 0; k < 8; ++k) {
        if (text.find(FAVORITE_GROUPS[k]) != std::string_view::npos) {
            ch.set(ChFields::favorite, ch.favorite() ^ (1u << k));
            s.stored = true;
            break;
        }
    }
    s.keepCell = false;
    s.cellText = ch.favorite() != 0 ? "Fav" : "None";
    return s;
}

// An edited text into a record by the column's rule.
template <class Record, size_t N>
Store StoreByRule(const ColumnRule<Record> (&rules)[N], Record& r, int column,
                  std::string_view text) {
    const ColumnRule<Record>* rule = RuleOf(rules, column);
    if (!rule) {
        return {};
    }
    switch (rule->kind) {
    case Kind::Name:
        if constexpr (requires { r.nameField(); }) {
            StoreName(r.nameField(), text);
            return Stored();
        }
        return {};
    case Kind::Number: {
        if (!rule->set) {
            return {};
        }
        const int value = ParseLeadingNumber(text);
        if (value < 0 || static_cast<uint32_t>(value) > rule->max) {
            return Refused(CMessage(rule->warning, rule->shownMax));
        }
        rule->set(r, static_cast<uint32_t>(value));
        return Stored();
    }
    case Kind::Codes:
    case Kind::FecMask: {
        const std::optional<int> index =
            rule->set ? ChoiceIndex(rule->choices, text) : std::nullopt;
        if (!index) {
            return {};
        }
        rule->set(r,
                  rule->kind == Kind::FecMask ? FEC_MASKS[*index] : static_cast<uint32_t>(*index));
        return Stored();
    }
    case Kind::Favorites:
        if constexpr (std::is_same_v<Record, ChRecord>) {
            return FavoriteRule(r, text);
        }
        return {};
    case Kind::Made:
    case Kind::Satellite:
        return {};
    }
    return {};
}

// Runs a store rule on a record and tells whether its bytes changed: only that is an edit
// worth saving ("012" over 12, the same choice again or a refused number is none).
template <typename Record, typename Rule>
Store StoreInto(Record& record, bool& changed, Rule rule) {
    const auto before = record.bytes;
    Store store = rule(record);
    changed = record.bytes != before;
    return store;
}

bool ValidIndex(int list, int recordIndex) {
    return recordIndex >= 0 && recordIndex < ListRecordCount(list);
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `text` contains `part`, ignoring the case of ASCII letters.
bool ContainsNoCase(std::string_view text, std::string_view part) {
    if (part.empty()) {
        return true;
    }
    for (size_t start = 0; start + part.size() <= text.size(); ++start) {
        size_t i = 0;
        while (i < part.size() && Lower(text[start + i]) == Lower(part[i])) {
            ++i;
        }
        if (i == part.size()) {
            return true;
        }
    }
    return false;
}

// Satellite index of a channel's transponder, nullopt when tpIndex is outside the table.
std::optional<uint32_t> ChannelSatellite(const ChRecord& ch) {
    if (ch.tpIndex() >= g_TpCount) {
        return std::nullopt;
    }
    return g_TpTable[ch.tpIndex()].satIndex();
}

bool SatelliteMatches(int satFilter, std::optional<uint32_t> satIndex) {
    if (satFilter == ALL_SATELLITES) {
        return true;
    }
    if (!satIndex || *satIndex == NO_SAT || satFilter < 0) {
        return false;
    }
    return *satIndex == static_cast<uint32_t>(satFilter);
}

std::vector<int> FillChannels(int kind, int satFilter, unsigned favoriteMask) {
    std::vector<int> rows;
    const int count = g_ChCount[kind] < MAX_CH ? g_ChCount[kind] : MAX_CH;
    for (int i = 0; i < count; ++i) {
        const ChRecord& ch = g_ChListHead[kind][i];
        if (!SatelliteMatches(satFilter, ChannelSatellite(ch))) {
            continue;
        }
        if (favoriteMask != ALL_FAVORITES && (ch.favorite() & favoriteMask) == 0) {
            continue;
        }
        rows.push_back(i);
    }
    return rows;
}

} // namespace

CMessage RangeWarning(uint32_t top) {
    return CMessage(RANGE_WARNING, top);
}

std::string RangeWarningText(uint32_t top) {
    return Cp949Text(RangeWarning(top));
}

std::span<const ColumnDef> ListColumns(int list) {
    switch (list) {
    case LIST_SAT:
        return SAT_HEADERS;
    case LIST_TP:
        return TP_HEADERS;
    case LIST_TV:
    case LIST_RADIO:
        return CH_HEADERS;
    default:
        return {};
    }
}

int ListRecordCount(int list) {
    // A count from a file or the box may exceed the capacity; never reach past the table.
    const auto clip = [](int count, int capacity) { return count < capacity ? count : capacity; };
    switch (list) {
    case LIST_SAT:
        return clip(g_SatCount, MAX_SAT);
    case LIST_TP:
        return clip(g_TpCount, MAX_TP);
    case LIST_TV:
        return clip(g_ChCount[ID_CH_TV_SERVICE], MAX_CH);
    case LIST_RADIO:
        return clip(g_ChCount[ID_CH_RADIO_SERVICE], MAX_CH);
    default:
        return 0;
    }
}

std::string SatCellText(const SatRecord& sat, int column) {
    return RuleText(RuleOf(SAT_RULES, column), sat);
}

std::string TpCellText(const TpRecord& tp, int column, const std::optional<std::string>& satName) {
    return RuleText(RuleOf(TP_RULES, column), tp, satName);
}

std::string ChCellText(const ChRecord& ch, int column) {
    return RuleText(RuleOf(CH_RULES, column), ch);
}

std::optional<std::string> SatelliteNameOf(const TpRecord& tp) {
    const uint32_t s = tp.satIndex();
    if (s == NO_SAT || static_cast<int>(s) >= ListRecordCount(LIST_SAT)) {
        return std::nullopt;
    }
    return g_SatTable[s].name();
}

std::string CellText(int list, int recordIndex, int column) {
    if (!ValidIndex(list, recordIndex)) {
        return {};
    }
    switch (list) {
    case LIST_SAT:
        // The satellite list numbers its rows itself.
        return column == 0 ? std::to_string(recordIndex + 1)
                           : SatCellText(g_SatTable[recordIndex], column);
    case LIST_TP: {
        const TpRecord& tp = g_TpTable[recordIndex];
        return TpCellText(tp, column, SatelliteNameOf(tp));
    }
    case LIST_TV:
        return ChCellText(g_ChListHead[ID_CH_TV_SERVICE][recordIndex], column);
    case LIST_RADIO:
        return ChCellText(g_ChListHead[ID_CH_RADIO_SERVICE][recordIndex], column);
    default:
        return {};
    }
}

bool IsFixedValueColumn(int list, int column) {
    const auto fixed = [](const auto* rule) {
        return rule && (rule->kind == Kind::Codes || rule->kind == Kind::FecMask ||
                        rule->kind == Kind::Favorites);
    };
    switch (list) {
    case LIST_SAT:
        return fixed(RuleOf(SAT_RULES, column));
    case LIST_TP:
        return fixed(RuleOf(TP_RULES, column));
    case LIST_TV:
    case LIST_RADIO:
        return fixed(RuleOf(CH_RULES, column));
    default:
        return false;
    }
}

int ParseLeadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) {
            return negative ? INT_MIN : INT_MAX;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

int RecordIndexFromRowText(std::string_view firstColumnText) {
    size_t i = 0;
    while (i < firstColumnText.size() && firstColumnText[i] == ' ') {
        ++i;
    }
    if (i == firstColumnText.size() || firstColumnText[i] < '0' || firstColumnText[i] > '9') {
        return -1;
    }
    const int number = ParseLeadingNumber(firstColumnText);
    return number == INT_MIN ? -1 : number - 1;
}

size_t Cp949Prefix(std::string_view text, size_t maxBytes) {
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<uint8_t>(text[i]);
        const size_t width = (byte >= 0x81 && byte <= 0xFE && i + 1 < text.size()) ? 2 : 1;
        if (i + width > maxBytes) {
            break;
        }
        i += width;
    }
    return i;
}

void StoreName(uint8_t* field, std::string_view text) {
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos) {
        text = text.substr(0, nul);
    }
    const size_t len = Cp949Prefix(text, NAME_BYTES);
    for (size_t i = 0; i <= NAME_BYTES; ++i) {
        field[i] = i < len ? static_cast<uint8_t>(text[i]) : 0;
    }
}

CellEditor ClickRule(int list, int recordIndex, int column) {
    if (!ValidIndex(list, recordIndex)) {
        return {};
    }
    switch (list) {
    case LIST_SAT:
        return Click(SAT_RULES, g_SatTable[recordIndex], column);
    case LIST_TP:
        return Click(TP_RULES, g_TpTable[recordIndex], column);
    case LIST_TV:
        return Click(CH_RULES, g_ChListHead[ID_CH_TV_SERVICE][recordIndex], column);
    case LIST_RADIO:
        return Click(CH_RULES, g_ChListHead[ID_CH_RADIO_SERVICE][recordIndex], column);
    default:
        return {};
    }
}

NoEditorReason WhyNoEditor(int list, int recordIndex, int column) {
    if (!ValidIndex(list, recordIndex) || column < 0 ||
        column >= static_cast<int>(ListColumns(list).size())) {
        return {K::NoCell};
    }
    if (ClickRule(list, recordIndex, column).kind != CellEditor::Kind::None) {
        return {};
    }
    const auto why = [](const auto& rule) -> NoEditorReason {
        if (rule.unused.settingColumn >= 0) {
            return {K::UnusedWithSetting, rule.unused.settingColumn};
        }
        return {rule.noEditor};
    };
    switch (list) {
    case LIST_SAT:
        return why(SAT_RULES[column]);
    case LIST_TP:
        return why(TP_RULES[column]);
    default:
        return why(CH_RULES[column]);
    }
}

EditResult StoreCellText(int list, int recordIndex, int column, std::string_view text) {
    EditResult result;
    // A row whose number names no record stands for nothing we could store into.
    if (column == 0 || !ValidIndex(list, recordIndex)) {
        return result;
    }
    Store store;
    switch (list) {
    case LIST_SAT:
        store = StoreInto(g_SatTable[recordIndex], result.modified,
                          [&](SatRecord& r) { return StoreByRule(SAT_RULES, r, column, text); });
        break;
    case LIST_TP:
        store = StoreInto(g_TpTable[recordIndex], result.modified,
                          [&](TpRecord& r) { return StoreByRule(TP_RULES, r, column, text); });
        break;
    case LIST_TV:
    case LIST_RADIO:
        store = StoreInto(
            g_ChListHead[list == LIST_TV ? ID_CH_TV_SERVICE : ID_CH_RADIO_SERVICE][recordIndex],
            result.modified, [&](ChRecord& r) { return StoreByRule(CH_RULES, r, column, text); });
        break;
    default:
        return EditResult{};
    }
    result.stored = store.stored;
    result.warning = std::move(store.warning);
    if (!store.keepCell) {
        result.cellText = store.cellText ? *store.cellText : std::string(text);
    }
    return result;
}

std::string EditResult::WarningText() const {
    return warning.Empty() ? std::string() : Cp949Text(warning);
}

EditResult EndOfEdit(int list, std::string_view firstColumnText, int column,
                     const std::optional<std::string>& delivered,
                     std::string_view currentCellText) {
    if (!delivered || column == 0) {
        return EditResult{};
    }
    // Leaving an editor without changing its text is no edit: storing it again would only
    // cut a longer name than the editor shows down to 11 bytes.
    if (*delivered == currentCellText) {
        return EditResult{};
    }
    return StoreCellText(list, RecordIndexFromRowText(firstColumnText), column, *delivered);
}

std::vector<int> FillSatList(std::string_view text) {
    std::vector<int> rows;
    const int count = ListRecordCount(LIST_SAT);
    for (int i = 0; i < count; ++i) {
        if (ContainsNoCase(g_SatTable[i].name(), text)) {
            rows.push_back(i);
        }
    }
    return rows;
}

std::vector<int> FillTpList(int satFilter, std::string_view text) {
    std::vector<int> rows;
    const int count = ListRecordCount(LIST_TP);
    for (int i = 0; i < count; ++i) {
        TpRecord& tp = g_TpTable[i];
        const uint32_t satIndex = tp.satIndex();
        bool selected = satFilter == ALL_SATELLITES ||
                        (satFilter >= 0 && satIndex != NO_SAT &&
                         satIndex == static_cast<uint32_t>(satFilter)) ||
                        text.empty();
        if (!selected) {
            const std::optional<std::string> satName = SatelliteNameOf(tp);
            selected = satName && ContainsNoCase(*satName, text);
        }
        if (!selected) {
            continue;
        }
        if (tp.freq() == 0) {
            tp.set(TpFields::polar, 2);
            tp.set(TpFields::fec, 0xFF);
        }
        rows.push_back(i);
    }
    return rows;
}

std::vector<int> FillTvList(int satFilter, unsigned favoriteMask) {
    return FillChannels(ID_CH_TV_SERVICE, satFilter, favoriteMask);
}

std::vector<int> FillRadioList(int satFilter, unsigned favoriteMask) {
    return FillChannels(ID_CH_RADIO_SERVICE, satFilter, favoriteMask);
}
