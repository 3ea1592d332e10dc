/*
 * Writes the database as C source text. The text holds the version string when one is selected,
 * the four record counts, and the whole satellite, transponder and channel tables as hex byte
 * arrays. Every line feed is then turned into CR LF, and ExportFdbFile hands the text's bytes to
 * WriteFileAtomically.
 */
#include "db/FdbExport.h"

#include "common/FileIo.h"
#include "common/Format.h"
#include "db/Database.h"

#include <cstdint>
#include <vector>

// Each dump reads exactly this many bytes from its table, so a size that no longer matches its
// table stops the build here.
static_assert(FDB_SAT_ARRAY_SIZE == sizeof g_SatTable);
static_assert(FDB_TP_ARRAY_SIZE == sizeof g_TpTable);
static_assert(FDB_CH_ARRAY_SIZE == sizeof g_ChListHead);

namespace {

// A C string literal body: quotes and backslashes escaped, control bytes as octal escapes.
std::string CStringBody(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            // Always three octal digits, so a digit after the escape cannot join it: a tab
            // followed by "7" becomes "\0117".
            out += Format("\\%03o", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void AppendDump(std::string& out, const char* name, const void* table, int size) {
    static const char digits[] = "0123456789abcdef";
    out += Format("\n\nstatic unsigned char %s[%d] = {", name, size);
    const auto* bytes = static_cast<const uint8_t*>(table);
    // Each byte takes six characters ("0xNN, "), and each 16 bytes add "\n\t", two more
    // characters, which gives size/8.
    out.reserve(out.size() + static_cast<size_t>(size) * 6 + static_cast<size_t>(size) / 8);
    for (int i = 0; i < size; ++i) {
        if (i % 16 == 0)
            out += "\n\t";
        out += "0x";
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0x0F];
        out += ", ";
    }
    out += "\n};\n\n";
}

// Text mode of the original platform: every line feed becomes CR LF.
std::string ToCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // The version's control bytes are already octal escapes, so the only line feeds here are
        // the ones the builder wrote itself.
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

std::string BuildFdbText() {
    std::string text;
    if (const char* version = SelectedDataVersion())
        text += "static char chd_UserDataVer[] = \"" + CStringBody(version) + "\";\n";
    text += Format("static int chd_satNum = %d;\n", g_SatCount);
    text += Format("static int chd_tpNum = %d;\n", g_TpCount);
    text += Format("static int chd_tvchNum = %d;\n", g_ChCount[ID_CH_TV_SERVICE]);
    text += Format("static int chd_radiochNum = %d;\n", g_ChCount[ID_CH_RADIO_SERVICE]);
    AppendDump(text, "chd_satArray", g_SatTable, FDB_SAT_ARRAY_SIZE);
    AppendDump(text, "chd_tpArray", g_TpTable, FDB_TP_ARRAY_SIZE);
    AppendDump(text, "chd_chArray", g_ChListHead, FDB_CH_ARRAY_SIZE);
    return ToCrLf(text);
}

CResult<> ExportFdbFile(const std::string& path) {
    const std::string text = BuildFdbText();
    return WriteFileAtomically(path, std::vector<uint8_t>(text.begin(), text.end()));
}
