/*
 * Reads satellites.xml text into satellites with their transponders, merges them into the global
 * satellite and transponder tables, and writes those tables back out as satellites.xml text.
 * Reader parses the text with pugixml and checks every number attribute, naming the line of any
 * failure through LineTable. Importer only runs once the whole file has read, so a parse error
 * leaves the tables as they were. Importer matches or adds each satellite, then checks, matches or
 * adds its transponders, recording each decision in the report and counters of one
 * SatellitesImport. BuildSatellitesXml walks the tables the other way, turning MHz and kS/s back
 * into the file's units and the box's FEC masks back into codes.
 */
#include "db/SatellitesXml.h"

#include "common/Cp949Utf8.h"
#include "common/InputFile.h"
#include "common/OutputFile.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/LnbBands.h"
#include "db/RecordOps.h"

#include <pugixml.hpp>

#include <algorithm>
#include <optional>
#include <sstream>

namespace {

// The read limit for the file: 64 << 20 is 67108864 bytes.
constexpr uint64_t MAX_XML_FILE_SIZE = 64u << 20;
// The byte limit for a satellite name in the box; BoxName cuts names to the length Cp949Prefix
// returns for it.
constexpr size_t NAME_BYTES = 11;
// Upper bounds on the values after rounding to MHz and kS/s; Unmappable checks them, which keeps
// the uint16_t casts in ImportTransponder from wrapping.
constexpr int MAX_FREQ_MHZ = 29999;
constexpr int MAX_SYMBOL_KS = 59999;
// 180.0 degrees, in the file's tenths of a degree.
constexpr int MAX_POSITION = 1800;
// The box's codes run opposite to the file's (file 0 is horizontal, 1 vertical), so import and
// export both swap them.
constexpr int POLAR_VERTICAL = 0, POLAR_HORIZON = 1;

// FEC masks of the box by the file's fec_inner codes; 0 where the box has none.
constexpr uint32_t FEC_BY_CODE[] = {0xFF, 0x01, 0x02, 0x04, 0x10, 0x40, 0x80, 0, 0x08, 0};
// Report texts indexed by the same fec_inner code as FEC_BY_CODE.
constexpr const char* FEC_CODE_TEXT[] = {"auto", "1/2", "2/3", "3/4", "5/6",
                                         "7/8",  "8/9", "3/5", "4/5", "9/10"};
// Indexed by the file's modulation code 0-5; only read after the code is known to be in range.
constexpr const char* MODULATION_TEXT[] = {"auto", "QPSK", "8PSK", "QAM16", "16APSK", "32APSK"};
// Indexed by the file's polarization code, where 0 is horizontal.
constexpr const char* POLAR_LETTER[] = {"H", "V", "L", "R"};

// The line of an offset into a text: every element's line is asked for, so the line ends are
// found once and searched, not counted from the top each time.
class LineTable {
  public:
    // Offsets are pushed in ascending order, so m_Ends stays sorted for the binary search in
    // LineOf.
    explicit LineTable(std::string_view text) : m_Size(text.size()) {
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n')
                m_Ends.push_back(i);
        }
    }
    int LineOf(ptrdiff_t offset) const {
        if (offset < 0)
            return 0;
        const size_t end = std::min(static_cast<size_t>(offset), m_Size);
        return 1 + static_cast<int>(std::lower_bound(m_Ends.begin(), m_Ends.end(), end) -
                                    m_Ends.begin());
    }

  private:
    size_t m_Size;
    std::vector<size_t> m_Ends;
};

// Accepts an optional sign and then 1 to 12 decimal digits, with no spaces or fractions. Twelve
// digits keep the value below 10^12, so value * 10 cannot overflow a long long. "+11778000" gives
// 11778000 and "-50" gives -50, while "", "-" and "1.5" give nullopt.
std::optional<long long> IntegerText(const char* text) {
    std::string_view s(text);
    if (s.empty())
        return std::nullopt;
    bool negative = false;
    if (s.front() == '-' || s.front() == '+') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || s.size() > 12)
        return std::nullopt;
    long long value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// Raw values exactly as the file has them, in kHz and symbols per second, not yet checked against
// the box's limits; line is used in report lines.
struct XmlTransponder {
    int line = 0;
    long long frequency = 0, symbolRate = 0, polarization = 0, fec = 0, system = 0, modulation = 0;
};

// position is in tenths of a degree and negative for West.
struct XmlSatellite {
    int line = 0;
    std::string name; // UTF-8, as in the file
    long long position = 0;
    std::vector<XmlTransponder> transponders;
};

// Read stops at the first error. Only <sat> children of the root and <transponder> children of
// each <sat> are read; elements with other names are skipped.
class Reader {
  public:
    explicit Reader(std::string_view text) : m_Text(text), m_Lines(text) {}

    bool Read(std::vector<XmlSatellite>& sats, std::string& error) {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_buffer(m_Text.data(), m_Text.size());
        if (!parsed) {
            error = "line " + std::to_string(m_Lines.LineOf(parsed.offset)) + ": " +
                    parsed.description();
            return false;
        }
        const pugi::xml_node root = doc.document_element();
        // A document with no element at all gives an empty root whose name is "", so it fails here
        // too.
        if (std::string_view(root.name()) != "satellites") {
            error = "line " + std::to_string(m_Lines.LineOf(root.offset_debug())) +
                    ": the root element is <" + root.name() + ">, not <satellites>";
            return false;
        }
        // On failure, satellites read so far stay in sats, but ImportSatellitesXml discards them.
        for (pugi::xml_node node : root.children("sat")) {
            XmlSatellite sat;
            sat.line = m_Lines.LineOf(node.offset_debug());
            const pugi::xml_attribute name = node.attribute("name");
            if (!name) {
                error = "line " + std::to_string(sat.line) + ": <sat> has no name";
                return false;
            }
            sat.name = name.value();
            if (!Number(node, "position", true, 0, sat.position, error))
                return false;
            for (pugi::xml_node t : node.children("transponder")) {
                XmlTransponder tp;
                tp.line = m_Lines.LineOf(t.offset_debug());
                // frequency, symbol_rate and polarization are required. fec_inner, system and
                // modulation fall back to 0 when absent.
                if (!Number(t, "frequency", true, 0, tp.frequency, error) ||
                    !Number(t, "symbol_rate", true, 0, tp.symbolRate, error) ||
                    !Number(t, "polarization", true, 0, tp.polarization, error) ||
                    !Number(t, "fec_inner", false, 0, tp.fec, error) ||
                    !Number(t, "system", false, 0, tp.system, error) ||
                    !Number(t, "modulation", false, 0, tp.modulation, error))
                    return false;
                sat.transponders.push_back(tp);
            }
            sats.push_back(std::move(sat));
        }
        return true;
    }

  private:
    // A missing attribute is an error only when it is required; otherwise it takes fallback. A
    // present attribute must parse even when it is optional, so fec_inner="" fails the whole read.
    bool Number(pugi::xml_node node, const char* attribute, bool required, long long fallback,
                long long& value, std::string& error) {
        const pugi::xml_attribute a = node.attribute(attribute);
        const auto where = [&] {
            return "line " + std::to_string(m_Lines.LineOf(node.offset_debug())) + ": <" +
                   node.name() + "> ";
        };
        if (!a) {
            if (required) {
                error = where() + "has no " + attribute;
                return false;
            }
            value = fallback;
            return true;
        }
        const std::optional<long long> number = IntegerText(a.value());
        if (!number) {
            error = where() + attribute + " \"" + a.value() + "\" is not a whole number";
            return false;
        }
        value = *number;
        return true;
    }

    // A view, not a copy: the caller's text must outlive the Reader, which ImportSatellitesXml
    // keeps within one expression.
    std::string_view m_Text;
    LineTable m_Lines;
};

// Formats signed tenths as degrees with a hemisphere letter: -50 gives "5.0W", 192 gives "19.2E"
// and 0 gives "0.0E".
std::string PositionText(long long tenths) {
    const long long a = tenths < 0 ? -tenths : tenths;
    return std::to_string(a / 10) + "." + std::to_string(a % 10) + (tenths < 0 ? "W" : "E");
}

// The table keeps a magnitude plus a west flag; this rebuilds the file's signed tenths so the two
// compare directly.
int SignedPosition(const SatRecord& sat) {
    const int p = static_cast<int>(sat.position());
    return sat.west() ? -p : p;
}

// The name as the box keeps it: code page 949, at most 11 bytes.
std::string BoxName(const std::string& utf8) {
    std::string bytes;
    // If the UTF-8 does not convert, only its ASCII bytes (below 0x80) are kept, so every
    // multi-byte character is dropped whole.
    if (std::optional<std::string> cp949 = Utf8ToCp949(utf8)) {
        bytes = *cp949;
    } else {
        for (char c : utf8) {
            if (static_cast<unsigned char>(c) < 0x80)
                bytes += c;
        }
    }
    return bytes.substr(0, Cp949Prefix(bytes, NAME_BYTES));
}

// Rounds half up for values from zero upward: 11778500 gives 11779 and 11778499 gives 11778.
// Division truncates toward zero, so -600 also gives 0, which Unmappable rejects.
long long RoundedThousandths(long long value) {
    return (value + 500) / 1000;
}

// result accumulates across calls, so each Importer serves one Import. Report lines for names in
// `only` that the file lacks come first, then the satellites in file order.
class Importer {
  public:
    SatellitesImport result;

    void Import(const std::vector<XmlSatellite>& sats, const std::vector<std::string>& only) {
        // A name listed twice in `only` and missing from the file yields two report lines.
        for (const std::string& name : only) {
            const bool found = std::any_of(sats.begin(), sats.end(),
                                           [&](const XmlSatellite& s) { return s.name == name; });
            if (!found)
                result.report.push_back("No satellite \"" + name + "\" in the file.");
        }
        for (const XmlSatellite& sat : sats) {
            if (!only.empty() && std::find(only.begin(), only.end(), sat.name) == only.end())
                continue;
            ImportSatellite(sat);
        }
        // ok only means the import ran; satellites or transponders that were left out show in the
        // counts and the report.
        result.ok = true;
    }

  private:
    void Note(const std::string& text) { result.report.push_back(text); }

    // Match order: among table slots at the same signed position, the one whose name, run through
    // Cp949ToUtf8 and BoxName, equals boxName; else the first slot at that position; else a slot
    // anywhere whose stored name equals boxName exactly; else -1. For example, a file satellite at
    // 130 whose name matches nothing still matches the one table satellite at 130.
    int FindSatellite(const XmlSatellite& sat, const std::string& boxName) {
        std::vector<int> atPosition;
        for (int s = 0; s < ListRecordCount(LIST_SAT); ++s) {
            if (SignedPosition(g_SatTable[s]) == sat.position)
                atPosition.push_back(s);
        }
        for (int s : atPosition) {
            if (BoxName(Cp949ToUtf8(g_SatTable[s].name())) == boxName)
                return s;
        }
        if (!atPosition.empty())
            return atPosition.front();
        for (int s = 0; s < ListRecordCount(LIST_SAT); ++s) {
            if (g_SatTable[s].name() == boxName)
                return s;
        }
        return -1;
    }

    // A new satellite's record: the band from its transponders, the LNB of that band.
    static SatRecord NewSatellite(const XmlSatellite& sat, const std::string& boxName) {
        SatRecord r;
        StoreName(r.nameField(), boxName);
        // The inverse of SignedPosition: a west flag plus the magnitude.
        r.set(SatFields::west, sat.position < 0 ? 1 : 0);
        r.set(SatFields::position,
              static_cast<uint32_t>(sat.position < 0 ? -sat.position : sat.position));
        // A single transponder between 0 and 5,000,000 kHz (5 GHz) makes the whole satellite C
        // band, for example 3,900,000 kHz.
        const bool cBand = std::any_of(
            sat.transponders.begin(), sat.transponders.end(),
            [](const XmlTransponder& t) { return t.frequency > 0 && t.frequency < 5000000; });
        r.set(SatFields::band, cBand ? 0 : 1);
        if (cBand) {
            r.set(SatFields::lnbType, 1); // Single
            // Local oscillator frequencies in MHz: one value for a single LNB, 10600 and 9750 for
            // a universal one.
            r.setHighLocal(5150);
            r.setLowLocal(5150);
        } else {
            r.set(SatFields::lnbType, 0); // Universal
            r.setHighLocal(10600);
            r.setLowLocal(9750);
        }
        return r;
    }

    void ImportSatellite(const XmlSatellite& sat) {
        const std::string label = "\"" + sat.name + "\" (" + PositionText(sat.position) + ")";
        // A satellite beyond 180 degrees is skipped with all its transponders counted as left out.
        if (sat.position < -MAX_POSITION || sat.position > MAX_POSITION) {
            Note(label + ": left out: the position is beyond 180 degrees.");
            result.transpondersLeftOut += static_cast<int>(sat.transponders.size());
            return;
        }
        const std::string boxName = BoxName(sat.name);
        int index = FindSatellite(sat, boxName);
        if (index >= 0) {
            // Slots are shown 1-based in the report.
            Note(label + ": satellite " + std::to_string(index + 1) + " \"" +
                 Cp949ToUtf8(g_SatTable[index].name()) + "\".");
        } else {
            const RecordOpResult added = AddSatellite(NewSatellite(sat, boxName));
            if (!added.ok) {
                Note(label + ": not added: " + added.error);
                // When the satellite cannot be added, none of its transponders can be either, so
                // all are counted as left out.
                result.transpondersLeftOut += static_cast<int>(sat.transponders.size());
                return;
            }
            // The first record AddSatellite reports is the new satellite's slot, used as satIndex
            // for its transponders.
            index = added.records.front();
            ++result.satellitesAdded;
            Note(label + ": added as satellite " + std::to_string(index + 1) + " \"" +
                 Cp949ToUtf8(boxName) + "\".");
        }
        for (const XmlTransponder& t : sat.transponders)
            ImportTransponder(index, label, t);
    }

    // Why the box cannot take a transponder, empty when it can.
    static std::string Unmappable(const XmlTransponder& t) {
        // Checks run in order and the first reason wins: a transponder with both circular
        // polarisation and 8PSK is reported only for its polarisation.
        if (t.polarization == 2 || t.polarization == 3)
            return std::string("circular polarisation (") +
                   (t.polarization == 2 ? "left" : "right") + ") the box has no code for";
        if (t.polarization < 0 || t.polarization > 3)
            return "polarization " + std::to_string(t.polarization) + " is none of 0-3";
        if (t.modulation == 2 || t.modulation == 4 || t.modulation == 5)
            return std::string("modulation ") + MODULATION_TEXT[t.modulation] + " is DVB-S2 only";
        if (t.modulation < 0 || t.modulation > 5)
            return "modulation " + std::to_string(t.modulation) + " is unknown";
        // 15 is the file's "none" and gets its own remark.
        if (t.fec < 0 || t.fec > 9)
            return "FEC " + std::to_string(t.fec) + (t.fec == 15 ? " (none)" : "") +
                   " has no code in the box";
        // Codes 7 (3/5) and 9 (9/10) map to 0, so they are rejected here.
        if (FEC_BY_CODE[t.fec] == 0)
            return std::string("FEC ") + FEC_CODE_TEXT[t.fec] + " has no code in the box";
        // For example, 11778000 kHz gives 11778 MHz; 400 kHz rounds to 0 and is rejected.
        const long long mhz = RoundedThousandths(t.frequency);
        if (mhz <= 0 || mhz > MAX_FREQ_MHZ)
            return "the frequency is beyond 1-" + std::to_string(MAX_FREQ_MHZ) + " MHz";
        const long long ks = RoundedThousandths(t.symbolRate);
        if (ks <= 0 || ks > MAX_SYMBOL_KS)
            return "the symbol rate is beyond 1-" + std::to_string(MAX_SYMBOL_KS) + " kS/s";
        return {};
    }

    void ImportTransponder(int satellite, const std::string& label, const XmlTransponder& t) {
        // An out-of-range polarization shows as "?" here, before Unmappable rejects it.
        const std::string what =
            label + ": transponder " + std::to_string(RoundedThousandths(t.frequency)) + " MHz " +
            (t.polarization >= 0 && t.polarization <= 3 ? POLAR_LETTER[t.polarization] : "?") +
            " " + std::to_string(RoundedThousandths(t.symbolRate)) + " kS/s (line " +
            std::to_string(t.line) + ")";
        const std::string why = Unmappable(t);
        if (!why.empty()) {
            Note(what + ": left out: " + why + ".");
            ++result.transpondersLeftOut;
            return;
        }
        TpRecord like;
        like.setFreq(static_cast<uint16_t>(RoundedThousandths(t.frequency)));
        like.setSymbol(static_cast<uint16_t>(RoundedThousandths(t.symbolRate)));
        // After Unmappable only file codes 0 and 1 remain; 0 (horizontal) becomes POLAR_HORIZON
        // and 1 becomes POLAR_VERTICAL.
        like.set(TpFields::polar, t.polarization == 0 ? POLAR_HORIZON : POLAR_VERTICAL);
        like.set(TpFields::fec, FEC_BY_CODE[t.fec]);

        // Matching uses the rounded MHz, so 11778000 and 11778400 kHz both find the same record.
        // The first record on this satellite with the same frequency and polarisation decides.
        for (int s = 0; s < ListRecordCount(LIST_TP); ++s) {
            const TpRecord& tp = g_TpTable[s];
            if (tp.satIndex() != static_cast<uint32_t>(satellite) || tp.freq() != like.freq() ||
                tp.polar() != like.polar())
                continue;
            if (tp.symbol() == like.symbol() && tp.fec() == like.fec()) {
                ++result.transpondersPresent;
                return;
            }
            // A differing record is reported with its values and the file's side by side, then
            // left unchanged so channels that point at it keep their transponder.
            Note(what + ": differs from TP ID " + std::to_string(s + 1) + " (" +
                 TpCellText(tp, 3, std::nullopt) + " kS/s, FEC " + TpCellText(tp, 6, std::nullopt) +
                 " there, " + TpCellText(like, 3, std::nullopt) + " kS/s, FEC " +
                 TpCellText(like, 6, std::nullopt) + " here); left as it is.");
            ++result.transpondersDiffering;
            return;
        }
        const RecordOpResult added = AddTransponder(satellite, like);
        if (!added.ok) {
            Note(what + ": not added: " + added.error);
            // For example, a full transponder table lands here.
            ++result.transpondersLeftOut;
            return;
        }
        ++result.transpondersAdded;
        // Added as the file has it, but the satellite's LNB would not bring it to the tuner.
        const SatRecord& sat = g_SatTable[satellite];
        // The transponder stays added even when it is outside the band, so it counts in both
        // transpondersAdded and transpondersOutOfBand.
        const std::vector<FreqRange> bands = LnbBands(sat);
        if (!InLnbBands(bands, like.freq())) {
            Note(what + ": added, but outside its LNB's band (" + LnbBandsText(sat, bands) + ").");
            ++result.transpondersOutOfBand;
        }
    }
};

} // namespace

// Parsing comes first and fills only local data, so a parse failure returns ok false with error
// set and the database untouched. The temporary Reader lives until the end of the full expression,
// which covers its view of text.
SatellitesImport ImportSatellitesXml(std::string_view text, const std::vector<std::string>& only) {
    std::vector<XmlSatellite> sats;
    SatellitesImport failed;
    if (!Reader(text).Read(sats, failed.error))
        return failed;
    Importer importer;
    importer.Import(sats, only);
    return importer.result;
}

SatellitesImport ImportSatellitesFile(const std::string& path,
                                      const std::vector<std::string>& only) {
    const CResult<std::vector<uint8_t>> bytes = ReadRegularFile(
        path, MAX_XML_FILE_SIZE, CMessage(SOVREK_TEXT("Messages", "satellite list")));
    if (!bytes) {
        SatellitesImport failed;
        failed.error = bytes.Error().Text();
        return failed;
    }
    SatellitesImport r = ImportSatellitesXml(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), only);
    if (!r.ok)
        r.error = path + " " + r.error;
    return r;
}

// Satellites are written in table order, each with flags 0 and a signed position. The transponder
// table is scanned once per satellite, and records with frequency 0 are skipped without a note.
std::string BuildSatellitesXml(std::vector<std::string>& notes) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("satellites");
    for (int s = 0; s < ListRecordCount(LIST_SAT); ++s) {
        const SatRecord& sat = g_SatTable[s];
        const std::string name = Cp949ToUtf8(sat.name());
        pugi::xml_node node = root.append_child("sat");
        node.append_attribute("name") = name.c_str();
        node.append_attribute("flags") = 0;
        node.append_attribute("position") = SignedPosition(sat);
        for (int t = 0; t < ListRecordCount(LIST_TP); ++t) {
            const TpRecord& tp = g_TpTable[t];
            if (tp.satIndex() != static_cast<uint32_t>(s) || tp.freq() == 0)
                continue;
            const std::string what = "\"" + name + "\": TP ID " + std::to_string(t + 1) + " (" +
                                     std::to_string(tp.freq()) + " MHz)";
            if (tp.polar() != POLAR_VERTICAL && tp.polar() != POLAR_HORIZON) {
                notes.push_back(what + ": left out: polarisation " +
                                TpCellText(tp, 5, std::nullopt) + " has no code in the format.");
                continue;
            }
            int fec = -1;
            // A reverse lookup of the box's mask among FEC_BY_CODE. Zero entries are skipped so
            // they never match, and the nonzero masks are distinct, so at most one code matches:
            // mask 0x08 gives code 8. With no match the FEC is written as auto, with a note.
            for (int c = 0; c < static_cast<int>(std::size(FEC_BY_CODE)); ++c) {
                if (FEC_BY_CODE[c] != 0 && FEC_BY_CODE[c] == tp.fec())
                    fec = c;
            }
            if (fec < 0) {
                notes.push_back(what + ": FEC " + TpCellText(tp, 6, std::nullopt) +
                                " has no code in the format; written as auto.");
                fec = 0;
            }
            pugi::xml_node x = node.append_child("transponder");
            // Back to the file's units: 11778 MHz is written as 11778000 kHz and 27500 kS/s as
            // 27500000 S/s.
            x.append_attribute("frequency") = static_cast<long long>(tp.freq()) * 1000;
            x.append_attribute("symbol_rate") = static_cast<long long>(tp.symbol()) * 1000;
            // The reverse of the swap on import: POLAR_HORIZON becomes 0 and POLAR_VERTICAL
            // becomes 1.
            x.append_attribute("polarization") = tp.polar() == POLAR_HORIZON ? 0 : 1;
            x.append_attribute("fec_inner") = fec;
            // Each transponder is written as system 0 and modulation 1.
            x.append_attribute("system") = 0;
            x.append_attribute("modulation") = 1;
        }
    }
    std::ostringstream out;
    // Indented with tabs and saved as UTF-8.
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

CResult<> ExportSatellitesFile(const std::string& path, std::vector<std::string>& notes) {
    // notes is filled before the write, so it holds its lines even when the write fails.
    const std::string text = BuildSatellitesXml(notes);
    return WriteOutputFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}
