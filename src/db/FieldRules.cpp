#include "db/FieldRules.h"

#include "db/Database.h"
#include "db/FavoriteGroups.h"

#include <climits>
#include <cstdio>

const char* const WARNING_RANGE_29999 = "Warning!!\n\nBeyond the bounds of number. (0\xA1\xAD"
                                        "29999)";
const char* const WARNING_RANGE_6000 = "Warning!!\n\nBeyond the bounds of number. (0\xA1\xAD"
                                       "6000)";
const char* const WARNING_RANGE_63 = "Warning!!\n\nBeyond the bounds of number. (0\xA1\xAD"
                                     "63)";
const char* const WARNING_RANGE_8191 = "Warning!!\n\nBeyond the bounds of number. (0\xA1\xAD"
                                       "8191)";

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

std::string SatInformation(const SatRecord& sat) {
    char head[64];
    std::snprintf(head, sizeof head, "%2s-Band  %4.1f", sat.band() == 0 ? "C" : "KU",
                  sat.position() / 10.0);
    char tail[8];
    std::snprintf(tail, sizeof tail, " %1s", sat.west() == 0 ? "E" : "W");
    return std::string(head) + "\xA2\xAA" + tail;
}

// A drop-down column: the bit field it edits and its entries in code order.
struct Choice {
    BitField field;
    Texts entries;
};

std::optional<Choice> SatChoice(int column) {
    switch (column) {
    case 3:
        return Choice{SatFields::lnbType, LNB_TYPE};
    case 4:
        return Choice{SatFields::lnbSet, OFF_ON};
    case 7:
        return Choice{SatFields::diseqc, DISEQC};
    case 8:
        return Choice{SatFields::polarity, POLARITY};
    case 9:
        return Choice{SatFields::switch12V, SWITCH_12V};
    case 10:
        return Choice{SatFields::switch22k, SWITCH_22K};
    case 11:
        return Choice{SatFields::linkSearch, OFF_ON};
    default:
        return std::nullopt;
    }
}

std::optional<Choice> ChChoice(int column) {
    switch (column) {
    case 12:
        return Choice{ChFields::audioMode, AUDIO_CHOICES};
    case 14:
        return Choice{ChFields::lock, LOCK_TEXT};
    case 15:
        return Choice{ChFields::hide, OFF_ON};
    default:
        return std::nullopt;
    }
}

CellEditor Choices(Texts entries, int preselect) {
    CellEditor e;
    e.kind = CellEditor::Kind::Choices;
    e.entries.assign(entries.begin(), entries.end());
    e.preselect = preselect;
    return e;
}

CellEditor CodeChoices(Texts entries, uint32_t code) {
    return Choices(entries, code < entries.size() ? static_cast<int>(code) : -1);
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

CellEditor SatClick(const SatRecord& sat, int column) {
    switch (column) {
    case 1:
    case 5:
    case 12:
    case 13:
        return EditBox();
    case 6:
        return sat.lnbType() == 1 ? CellEditor{} : EditBox();
    case 9:
        if (sat.polarity() == 1) {
            return {};
        }
        break;
    case 10:
        if (sat.polarity() == 2) {
            return {};
        }
        break;
    default:
        break;
    }
    std::optional<Choice> choice = SatChoice(column);
    if (!choice) {
        return {};
    }
    return CodeChoices(choice->entries, sat.get(choice->field));
}

CellEditor TpClick(const TpRecord& tp, int column) {
    switch (column) {
    case 2:
    case 3:
    case 7:
        return EditBox();
    case 5:
        return CodeChoices(POLAR_CHOICES, tp.polar());
    case 6:
        // A mask that is none of the nine codes still opens the list, with nothing chosen,
        // so the user can repair it.
        return Choices(FEC_CHOICES, FecEntry(tp.fec()));
    default:
        return {};
    }
}

CellEditor ChClick(const ChRecord& ch, int column) {
    switch (column) {
    case 1:
    case 5:
    case 6:
    case 7:
        return EditBox();
    case 11:
        return FavoriteChoices(ch.favorite());
    default:
        break;
    }
    std::optional<Choice> choice = ChChoice(column);
    if (!choice) {
        return {};
    }
    return CodeChoices(choice->entries, ch.get(choice->field));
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
    std::string warning;
    bool keepCell = false; // the rule ended the edit leaving the cell as it was
    std::optional<std::string> cellText;
};

Store Refused(const char* warning) {
    Store s;
    s.warning = warning;
    s.keepCell = true;
    return s;
}

Store Stored() {
    Store s;
    s.stored = true;
    return s;
}

// Number rule: parse, range-check, hand the value on to `write`.
template <typename Write>
Store NumberRule(std::string_view text, int max, const char* warning, Write write) {
    const int value = ParseLeadingNumber(text);
    if (value < 0 || value > max) {
        return Refused(warning);
    }
    write(value);
    return Stored();
}

template <typename Record>
Store ChoiceRule(Record& rec, const Choice& choice, std::string_view text) {
    std::optional<int> index = ChoiceIndex(choice.entries, text);
    if (!index) {
        return {};
    }
    rec.set(choice.field, static_cast<uint32_t>(*index));
    return Stored();
}

Store StoreSat(SatRecord& sat, int column, std::string_view text) {
    const auto u16 = [](int v) { return static_cast<uint16_t>(v); };
    switch (column) {
    case 1:
        StoreName(sat.nameField(), text);
        return Stored();
    case 5:
        return NumberRule(text, 29999, WARNING_RANGE_29999,
                          [&](int v) { sat.setHighLocal(u16(v)); });
    case 6:
        return NumberRule(text, 29999, WARNING_RANGE_29999,
                          [&](int v) { sat.setLowLocal(u16(v)); });
    case 12:
        return NumberRule(text, 6000, WARNING_RANGE_6000,
                          [&](int v) { sat.setMotorPosition(u16(v)); });
    case 13:
        // The field is one byte; values the check lets through above 255 are clipped
        // rather than wrapped, so a larger number never turns into a small one.
        return NumberRule(text, 6000, WARNING_RANGE_6000, [&](int v) {
            sat.setMotorState(static_cast<uint8_t>(v > 255 ? 255 : v));
        });
    default:
        break;
    }
    std::optional<Choice> choice = SatChoice(column);
    if (!choice) {
        return {};
    }
    return ChoiceRule(sat, *choice, text);
}

Store StoreTp(TpRecord& tp, int column, std::string_view text) {
    const auto u16 = [](int v) { return static_cast<uint16_t>(v); };
    switch (column) {
    case 2:
        return NumberRule(text, 29999, WARNING_RANGE_29999, [&](int v) { tp.setFreq(u16(v)); });
    case 3:
        // The box takes symbol rates up to 59999; the warning text names the common range.
        return NumberRule(text, 59999, WARNING_RANGE_29999, [&](int v) { tp.setSymbol(u16(v)); });
    case 7:
        return NumberRule(text, 63, WARNING_RANGE_63,
                          [&](int v) { tp.set(TpFields::fineTune, static_cast<uint32_t>(v)); });
    case 5:
        return ChoiceRule(tp, Choice{TpFields::polar, POLAR_CHOICES}, text);
    case 6: {
        std::optional<int> index = ChoiceIndex(FEC_CHOICES, text);
        if (!index) {
            return {};
        }
        tp.set(TpFields::fec, FEC_MASKS[*index]);
        return Stored();
    }
    default:
        return {};
    }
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

Store StoreCh(ChRecord& ch, int column, std::string_view text) {
    const auto u16 = [](int v) { return static_cast<uint16_t>(v); };
    switch (column) {
    case 1:
        StoreName(ch.nameField(), text);
        return Stored();
    case 5:
        return NumberRule(text, 8191, WARNING_RANGE_8191, [&](int v) { ch.setVideoPid(u16(v)); });
    case 6:
        return NumberRule(text, 8191, WARNING_RANGE_8191, [&](int v) { ch.setAudioPid(u16(v)); });
    case 7:
        return NumberRule(text, 8191, WARNING_RANGE_8191, [&](int v) { ch.setPcrPid(u16(v)); });
    case 11:
        return FavoriteRule(ch, text);
    default:
        break;
    }
    std::optional<Choice> choice = ChChoice(column);
    if (!choice) {
        return {};
    }
    return ChoiceRule(ch, *choice, text);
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

std::span<const ColumnDef> ListColumns(int list) {
    switch (list) {
    case LIST_SAT:
        return SAT_COLUMNS;
    case LIST_TP:
        return TP_COLUMNS;
    case LIST_TV:
    case LIST_RADIO:
        return CH_COLUMNS;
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
    switch (column) {
    case 1:
        return sat.name();
    case 2:
        return SatInformation(sat);
    case 5:
        return std::to_string(sat.highLocal());
    case 6:
        return std::to_string(sat.lowLocal());
    case 12:
        return std::to_string(sat.motorPosition());
    case 13:
        return std::to_string(sat.motorState());
    default:
        break;
    }
    std::optional<Choice> choice = SatChoice(column);
    if (!choice) {
        return {};
    }
    return CodeText(choice->entries, sat.get(choice->field));
}

std::string TpCellText(const TpRecord& tp, int column, const std::optional<std::string>& satName) {
    switch (column) {
    case 0:
        return std::to_string(tp.tpId() + 1);
    case 1:
        return tp.freq() == 0 || !satName ? std::string() : *satName;
    case 2:
        return std::to_string(tp.freq());
    case 3:
        return std::to_string(tp.symbol());
    case 4:
        return std::to_string(tp.skew());
    case 5:
        return CodeText(POLAR_TEXT, tp.polar());
    case 6:
        return FecText(tp.fec());
    case 7:
        return std::to_string(tp.fineTune());
    default:
        return {};
    }
}

std::string ChCellText(const ChRecord& ch, int column) {
    switch (column) {
    case 0:
        return std::to_string(ch.chId());
    case 1:
        return ch.name();
    case 2:
        return std::to_string(ch.tpIndex() + 1);
    case 3:
        return std::to_string(ch.programNo());
    case 4:
        return std::to_string(ch.programId());
    case 5:
        return std::to_string(ch.videoPid());
    case 6:
        return std::to_string(ch.audioPid());
    case 7:
        return std::to_string(ch.pcrPid());
    case 8:
        return std::to_string(ch.dataPid());
    case 9:
        return std::to_string(ch.subtitlePid());
    case 10:
        return CodeText(CA_TEXT, ch.ca());
    case 11:
        return ch.favorite() != 0 ? "Fav" : "None";
    case 12:
        return CodeText(AUDIO_TEXT, ch.audioMode());
    case 13:
        return CodeText(SERVICE_TEXT, ch.serviceType());
    case 14:
        return CodeText(LOCK_TEXT, ch.lock());
    case 15:
        return CodeText(OFF_ON, ch.hide());
    default:
        return {};
    }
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
    switch (list) {
    case LIST_SAT:
        return SatChoice(column).has_value();
    case LIST_TP:
        return column == 5 || column == 6;
    case LIST_TV:
    case LIST_RADIO:
        return column == 10 || column == 11 || column == 13 || ChChoice(column).has_value();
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
        return SatClick(g_SatTable[recordIndex], column);
    case LIST_TP:
        return TpClick(g_TpTable[recordIndex], column);
    case LIST_TV:
        return ChClick(g_ChListHead[ID_CH_TV_SERVICE][recordIndex], column);
    case LIST_RADIO:
        return ChClick(g_ChListHead[ID_CH_RADIO_SERVICE][recordIndex], column);
    default:
        return {};
    }
}

NoEditorReason WhyNoEditor(int list, int recordIndex, int column) {
    using K = NoEditorReason::Kind;
    if (!ValidIndex(list, recordIndex) || column < 0 ||
        column >= static_cast<int>(ListColumns(list).size())) {
        return {K::NoCell};
    }
    if (ClickRule(list, recordIndex, column).kind != CellEditor::Kind::None) {
        return {};
    }
    if (column == 0) {
        return {K::RecordNumber};
    }
    switch (list) {
    case LIST_SAT:
        if (column == 2) {
            return {K::MadeFromFields};
        }
        // Low Local goes with the LNB type, the two switches with the polarity.
        if (column == 6) {
            return {K::UnusedWithSetting, 3};
        }
        if (column == 9 || column == 10) {
            return {K::UnusedWithSetting, 8};
        }
        break;
    case LIST_TP:
        if (column == 1) {
            return {K::OtherRecord};
        }
        break;
    default:
        if (column == 2) {
            return {K::OtherRecord};
        }
        break;
    }
    return {K::ReadOnly};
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
                          [&](SatRecord& r) { return StoreSat(r, column, text); });
        break;
    case LIST_TP:
        store = StoreInto(g_TpTable[recordIndex], result.modified,
                          [&](TpRecord& r) { return StoreTp(r, column, text); });
        break;
    case LIST_TV:
    case LIST_RADIO:
        store = StoreInto(
            g_ChListHead[list == LIST_TV ? ID_CH_TV_SERVICE : ID_CH_RADIO_SERVICE][recordIndex],
            result.modified, [&](ChRecord& r) { return StoreCh(r, column, text); });
        break;
    default:
        return EditResult{};
    }
    result.stored = store.stored;
    result.warning = store.warning;
    if (!store.keepCell) {
        result.cellText = store.cellText ? *store.cellText : std::string(text);
    }
    return result;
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
