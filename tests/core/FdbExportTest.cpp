/*
 * Tests the text export of the database tables. BuildFdbText renders an optional version string,
 * four counts and three byte arrays as C source with CRLF line ends, and ExportFdbFile writes that
 * text to a path and returns a CResult. Each test fills the global tables through
 * MakeSampleDatabase or directly, on top of the DatabaseTest fixture. The last test compiles the
 * export with the system C compiler and compares it with a binary dump of the same globals, so the
 * arrays must cover whole tables, bytes past the counts included.
 */
#include "db/FdbExport.h"

#include "TestSupport.h"
#include "db/Database.h"
#include "db/SampleDatabase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

namespace {

// Splits only on CRLF pairs. The text after the last pair becomes the final element, which is
// empty when the text ends with CRLF: "a\r\nb\r\n" gives {"a", "b", ""}.
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        // Skips both bytes of the separator.
        start = end + 2;
    }
}

// Adds a temporary folder for the written files to the database fixture.
class FdbExportTest : public DatabaseTest {
  protected:
    TempDir m_tmp;
};

// Checks both directions: no LF without a CR before it, and no CR without an LF after it.
TEST_F(FdbExportTest, EveryLineFeedIsPrecededByCarriageReturn) {
    MakeSampleDatabase(SAMPLE_SMALL);
    const std::string text = BuildFdbText();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "at " << i;
        }
        if (text[i] == '\r') {
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "at " << i;
        }
    }
}

// The small sample gives 6 satellites, 48 transponders, 120 TV and 30 radio channels. Each array
// follows two blank lines and has a declaration, size/16 dump lines and a closing brace, then one
// blank line. The trailing CRLF adds the final empty element.
TEST_F(FdbExportTest, TheTextHasTheExactLayout) {
    MakeSampleDatabase(SAMPLE_SMALL);
    SetFixedText(g_FileDataVer, "UDB-VER-1");
    // The first satellite byte is set to 171 so the first dump line must start with "0xab",
    // proving byte order and lower-case hex.
    g_SatTable[0].bytes[0] = 171;
    const auto lines = SplitCrLf(BuildFdbText());

    size_t i = 0;
    EXPECT_EQ(lines[i++], "static char chd_UserDataVer[] = \"UDB-VER-1\";");
    EXPECT_EQ(lines[i++], "static int chd_satNum = 6;");
    EXPECT_EQ(lines[i++], "static int chd_tpNum = 48;");
    EXPECT_EQ(lines[i++], "static int chd_tvchNum = 120;");
    EXPECT_EQ(lines[i++], "static int chd_radiochNum = 30;");

    // A tab, then sixteen entries, each followed by ", ", the last one too.
    const std::regex dumpLine("\t(0x[0-9a-f]{2}, ){16}");
    const struct {
        const char* name;
        int size;
    } blocks[] = {{"chd_satArray", 6096}, {"chd_tpArray", 24576}, {"chd_chArray", 384000}};
    for (const auto& b : blocks) {
        EXPECT_EQ(lines[i++], "");
        EXPECT_EQ(lines[i++], "");
        EXPECT_EQ(lines[i++], "static unsigned char " + std::string(b.name) + "[" +
                                  std::to_string(b.size) + "] = {");
        if (b.size == 6096) {
            EXPECT_EQ(lines[i].substr(0, 7), "\t0xab, ");
        }
        // 6096, 24576 and 384000 all divide by 16, so every line is full and no short last line
        // exists.
        for (int n = 0; n < b.size / 16; ++n, ++i)
            ASSERT_TRUE(std::regex_match(lines[i], dumpLine)) << b.name << " line " << n;
        EXPECT_EQ(lines[i++], "};");
        EXPECT_EQ(lines[i++], "");
    }
    EXPECT_EQ(lines[i++], "");
    EXPECT_EQ(i, lines.size());
}

// g_DataVerSource chooses the first line. With 0 there is no version line and the text starts with
// the satellite count; with 1 it shows g_FileDataVer; with 2 it shows g_CurDataVer, not the
// differing g_StbInfo.dataVersion.
TEST_F(FdbExportTest, SourceSelectsTheVersionLine) {
    g_SatCount = 1;
    SetFixedText(g_FileDataVer, "FILE-VER");
    SetFixedText(g_CurDataVer, "BOX-VER");
    SetFixedText(g_StbInfo.dataVersion, "LIVE-BOX");

    g_DataVerSource = 0;
    EXPECT_EQ(BuildFdbText().rfind("static int chd_satNum = 1;\r\n", 0), 0u);
    g_DataVerSource = 1;
    EXPECT_EQ(SplitCrLf(BuildFdbText())[0], "static char chd_UserDataVer[] = \"FILE-VER\";");
    g_DataVerSource = 2;
    EXPECT_EQ(SplitCrLf(BuildFdbText())[0], "static char chd_UserDataVer[] = \"BOX-VER\";");
}

// The version becomes a C string literal: quote and backslash get a backslash, and the newline
// becomes the octal escape \012.
TEST_F(FdbExportTest, QuotesAndBackslashesInTheVersionAreEscaped) {
    SetFixedText(g_FileDataVer, "a\"b\\c\nd");
    g_DataVerSource = 1;
    EXPECT_EQ(SplitCrLf(BuildFdbText())[0],
              "static char chd_UserDataVer[] = \"a\\\"b\\\\c\\012d\";");
}

// A path inside a folder that does not exist must fail, with an error text that names the file.
TEST_F(FdbExportTest, ExportWritesTheTextToTheFile) {
    MakeSampleDatabase(SAMPLE_SMALL);
    const CResult<> written = ExportFdbFile(m_tmp.path("out.txt"));
    ASSERT_TRUE(written.Ok()) << written.Error().Text();
    EXPECT_EQ(ReadText(m_tmp.path("out.txt")), BuildFdbText());
    const CResult<> refused = ExportFdbFile(m_tmp.path("no/such/folder/out.txt"));
    EXPECT_FALSE(refused.Ok());
    EXPECT_NE(refused.Error().Text().find("out.txt"), std::string::npos);
}

// The export is C: the system compiler builds it into a program that compares every array
// with the tables' bytes, stale records beyond the counts included.
TEST_F(FdbExportTest, TheExportCompilesAndHoldsTheTables) {
    MakeSampleDatabase(SAMPLE_SMALL);
    // Patterns in slots past the counts: three satellites after g_SatCount, the last two
    // transponder slots and the last slot of the second channel list. Only a whole-table dump
    // reproduces them.
    FillPattern(&g_SatTable[g_SatCount], sizeof(SatRecord) * 3, 5); // stale records
    FillPattern(&g_TpTable[MAX_TP - 2], sizeof(TpRecord) * 2, 6);
    FillPattern(&g_ChListHead[1][MAX_CH - 1], sizeof(ChRecord), 7);
    // A quote and a backslash in the version must survive the escaping and compare equal under
    // strcmp in the compiled check.
    SetFixedText(g_FileDataVer, "v\"1\\x");

    const CResult<> written = ExportFdbFile(m_tmp.path("fdb.inc"));
    ASSERT_TRUE(written.Ok()) << written.Error().Text();

    // The three tables are concatenated in export order, matching the layout of the expect buffer
    // in check.c.
    std::vector<uint8_t> tables;
    auto add = [&](const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        tables.insert(tables.end(), b, b + n);
    };
    add(g_SatTable, sizeof g_SatTable);
    add(g_TpTable, sizeof g_TpTable);
    add(g_ChListHead, sizeof g_ChListHead);
    WriteBytes(m_tmp.path("tables.bin"), tables);
    // Written without a terminator; check.c reads at most 63 bytes and terminates the string
    // itself.
    WriteBytes(m_tmp.path("version.bin"),
               std::vector<uint8_t>(g_FileDataVer, g_FileDataVer + std::strlen(g_FileDataVer)));

    // The program exits 0 only if array sizes, bytes, version and the four counts from the command
    // line all match. Otherwise its exit code names the first mismatch, with 10 and 11 for
    // unreadable inputs.
    std::ofstream(m_tmp.path("check.c")) << R"C(
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "fdb.inc"

static unsigned char expect[6096 + 24576 + 384000];
static char version[64];

int main(int argc, char **argv) {
    FILE *f = fopen(argv[1], "rb");
    if (!f || fread(expect, 1, sizeof expect, f) != sizeof expect) return 10;
    fclose(f);
    f = fopen(argv[2], "rb");
    if (!f) return 11;
    size_t n = fread(version, 1, sizeof version - 1, f);
    version[n] = 0;
    fclose(f);
    if (sizeof chd_satArray != 6096 || sizeof chd_tpArray != 24576 || sizeof chd_chArray != 384000)
        return 2;
    if (memcmp(chd_satArray, expect, 6096) != 0) return 3;
    if (memcmp(chd_tpArray, expect + 6096, 24576) != 0) return 4;
    if (memcmp(chd_chArray, expect + 6096 + 24576, 384000) != 0) return 5;
    if (strcmp(chd_UserDataVer, version) != 0) return 6;
    if (chd_satNum != atoi(argv[3]) || chd_tpNum != atoi(argv[4]) ||
        chd_tvchNum != atoi(argv[5]) || chd_radiochNum != atoi(argv[6]))
        return 7;
    return 0;
}
)C";
    const std::string exe = m_tmp.path("check");
    // With -Werror, any warning the compiler raises on the included export fails the build and the
    // test.
    ASSERT_EQ(RunCommand(std::string(SOVREK_C_COMPILER) + " -std=c99 -Wall -Werror -o " +
                         ShellQuote(exe) + " " + ShellQuote(m_tmp.path("check.c"))),
              0);
    // 6 48 120 30 are the small sample's counts, compared with the exported chd_*Num values.
    EXPECT_EQ(RunCommand(ShellQuote(exe) + " " + ShellQuote(m_tmp.path("tables.bin")) + " " +
                         ShellQuote(m_tmp.path("version.bin")) + " 6 48 120 30"),
              0);
}

} // namespace
