/*
 * Tests the import of satellite lists written in XML into the satellite and transponder tables,
 * and the export that writes those tables back out as XML. Each test builds a sample database with
 * MakeSampleDatabase. It then passes ImportSatellitesXml a hand-written document and a list of
 * wanted satellite names, where an empty list means all of them. It checks the counts in the
 * SatellitesImport result, the lines of its report, and g_SatTable and g_TpTable. A refused file
 * leaves the database image from BuildUdbImage byte for byte as it was. The round-trip test
 * exports with BuildSatellitesXml, resets the state and imports the text again.
 */
#include "db/SatellitesXml.h"

#include "TestSupport.h"
#include "db/Database.h"
#include "db/FieldRules.h"
#include "db/SampleDatabase.h"
#include "db/UdbFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Fixture on DatabaseTest with helpers that read the sample's first satellite and search an
// import's report.
class SatellitesXmlTest : public DatabaseTest {
  protected:
    // The small sample's first satellite, as the file gives its position.
    static int FirstPosition() {
        const SatRecord& s = g_SatTable[0];
        // The file gives positions in tenths of a degree, negative for west, so a stored 192 with
        // the west flag set becomes -192.
        return s.west() ? -static_cast<int>(s.position()) : static_cast<int>(s.position());
    }
    // Joins lines one per row, only to print them when an expectation fails.
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines)
            text += l + "\n";
        return text;
    }
    // True when any report line contains part, so a test can pin the stable piece of a line and
    // ignore the rest.
    static bool Reports(const SatellitesImport& r, const std::string& part) {
        for (const std::string& line : r.report) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
};

TEST_F(SatellitesXmlTest, AddsMissingSatellitesAndTranspondersInTheBoxsUnits) {
    MakeSampleDatabase(SAMPLE_SMALL);
    // A byte copy of the channel list head, compared at the end to show that appending
    // transponders leaves the channel list untouched.
    const std::vector<uint8_t> channelsBefore(reinterpret_cast<const uint8_t*>(g_ChListHead),
                                              reinterpret_cast<const uint8_t*>(g_ChListHead) +
                                                  sizeof g_ChListHead);
    const int sats = g_SatCount, tps = g_TpCount;
    const TpRecord first = g_TpTable[0]; // on satellite 1
    // The file gives frequencies in kHz and symbol rates in S/s, while the box stores MHz and
    // kS/s, so this rebuilds the first stored transponder's frequency in the file's unit.
    const std::string present = std::to_string(first.freq() * 1000);
    // The box's polarisation code 1 is written as the file's 0 and any other code as 1, so this
    // transponder matches the stored one in frequency, symbol rate and polarisation.
    const std::string presentPolar = first.polar() == 1 ? "0" : "1";
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<satellites>\n"
        "  <sat name=\"Kor\xED\x95\x9C\xEA\xB8\x80sat 1 (116.0E)\" flags=\"0\" "
        "position=\"1160\">\n"
        "    <transponder frequency=\"12290000\" symbol_rate=\"27490000\" polarization=\"0\" "
        "fec_inner=\"3\" system=\"0\" modulation=\"1\"/>\n"
        "    <transponder frequency=\"12330400\" symbol_rate=\"27500000\" polarization=\"1\" "
        "fec_inner=\"8\"/>\n"
        "    <transponder frequency=\"12370000\" symbol_rate=\"30000000\" polarization=\"0\" "
        "fec_inner=\"9\" system=\"1\" modulation=\"2\"/>\n"
        "    <transponder frequency=\"12410000\" symbol_rate=\"30000000\" polarization=\"0\" "
        "fec_inner=\"7\" system=\"1\" modulation=\"1\"/>\n"
        "    <transponder frequency=\"12450000\" symbol_rate=\"20000000\" polarization=\"2\" "
        "fec_inner=\"1\"/>\n"
        "  </sat>\n"
        "  <sat name=\"Same place\" flags=\"0\" position=\"" +
        std::to_string(FirstPosition()) +
        "\">\n"
        "    <transponder frequency=\"" +
        present + "\" symbol_rate=\"" + std::to_string(first.symbol() * 1000) +
        "\" polarization=\"" + presentPolar + "\" fec_inner=\"0\"/>\n" +
        "    <transponder frequency=\"3700000\" symbol_rate=\"2000000\" polarization=\"1\" "
        "fec_inner=\"2\"/>\n"
        "  </sat>\n"
        "  <sat name=\"C-band West\" flags=\"0\" position=\"-300\">\n"
        "    <transponder frequency=\"3840000\" symbol_rate=\"6000000\" polarization=\"0\" "
        "fec_inner=\"0\"/>\n"
        "  </sat>\n"
        "</satellites>\n";
    // An empty name list imports every satellite in the file.
    const SatellitesImport r = ImportSatellitesXml(xml, {});
    ASSERT_TRUE(r.ok) << r.error;

    // Worked counts: the first satellite keeps 2 of its 5 transponders and leaves out 3. Same
    // place adds only its 3700 MHz one, and C-band West adds 1. That makes 2 satellites and 2 + 1
    // + 1 = 4 transponders.
    EXPECT_EQ(r.satellitesAdded, 2);
    EXPECT_EQ(r.transpondersAdded, 4);
    EXPECT_EQ(r.transpondersLeftOut, 3);
    EXPECT_EQ(g_SatCount, sats + 2);
    EXPECT_EQ(g_TpCount, tps + 4);

    // The new satellite: the name in code page 949 cut to 11 bytes, position, Ku band.
    const SatRecord& added = g_SatTable[sats];
    // Three ASCII bytes, four bytes for the six UTF-8 bytes after conversion, and "sat " make the
    // 11 bytes; the rest of the name is cut.
    EXPECT_EQ(added.name(), "Kor\xC7\xD1\xB1\xDBsat ");
    EXPECT_EQ(added.position(), 1160u);
    EXPECT_EQ(added.west(), 0u);
    EXPECT_EQ(added.band(), 1u);
    const SatRecord& west = g_SatTable[sats + 1];
    // Position -300 is stored as 300 with the west flag set.
    EXPECT_EQ(west.position(), 300u);
    EXPECT_EQ(west.west(), 1u);
    EXPECT_EQ(west.band(), 0u);

    // Its transponders: MHz, kS/s, the box's polarisation and FEC codes.
    std::vector<TpRecord> onAdded;
    // New transponders carry their satellite's table index, and sats is the index of the first
    // satellite added.
    for (int t = 0; t < g_TpCount; ++t) {
        if (g_TpTable[t].satIndex() == static_cast<uint32_t>(sats))
            onAdded.push_back(g_TpTable[t]);
    }
    ASSERT_EQ(onAdded.size(), 2u);
    EXPECT_EQ(onAdded[0].freq(), 12290);
    EXPECT_EQ(onAdded[0].symbol(), 27490);
    EXPECT_EQ(TpCellText(onAdded[0], 5, std::nullopt), "Horizon");
    EXPECT_EQ(TpCellText(onAdded[0], 6, std::nullopt), "3/4");
    // 12330400 kHz is stored as 12330 MHz: the 400 kHz below a whole MHz are dropped.
    EXPECT_EQ(onAdded[1].freq(), 12330);
    EXPECT_EQ(TpCellText(onAdded[1], 5, std::nullopt), "Vertical");
    EXPECT_EQ(TpCellText(onAdded[1], 6, std::nullopt), "4/5");
    // The first transponder accepted gets the TP ID equal to the transponder count before the
    // import.
    EXPECT_EQ(onAdded[0].tpId(), tps);

    // What the box cannot take, per transponder with its line.
    EXPECT_TRUE(Reports(r, "12370 MHz H 30000 kS/s (line 6): left out: modulation 8PSK is "
                           "DVB-S2 only."))
        << Joined(r.report);
    EXPECT_TRUE(Reports(r, "12410 MHz H 30000 kS/s (line 7): left out: FEC 3/5 has no code in "
                           "the box."))
        << Joined(r.report);
    EXPECT_TRUE(Reports(r, "12450 MHz L 20000 kS/s (line 8): left out: circular polarisation "
                           "(left) the box has no code for."))
        << Joined(r.report);

    // The satellite at the sample's position is matched; its transponder there is not added
    // again (its FEC differs: reported, left as it is).
    EXPECT_TRUE(Reports(r, "\"Same place\" (")) << Joined(r.report);
    // The matched satellite is named by its 1-based number and its stored name.
    EXPECT_TRUE(Reports(r, ": satellite 1 \"Astra 1\".")) << Joined(r.report);
    // The stored transponder is counted once, whether as present or as differing, and its bytes
    // stay as they were.
    EXPECT_EQ(r.transpondersPresent + r.transpondersDiffering, 1);
    EXPECT_EQ(g_TpTable[0].bytes, first.bytes);

    // Channels keep their transponders.
    EXPECT_TRUE(std::equal(channelsBefore.begin(), channelsBefore.end(),
                           reinterpret_cast<const uint8_t*>(g_ChListHead)));

    // The same file again adds nothing.
    const SatellitesImport again = ImportSatellitesXml(xml, {});
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.satellitesAdded, 0);
    EXPECT_EQ(again.transpondersAdded, 0);
    // On the second run the 4 transponders added before are found present, and the one counted
    // before keeps its count. The left-out ones are not counted as present.
    EXPECT_EQ(again.transpondersPresent, 4 + r.transpondersPresent);
}

TEST_F(SatellitesXmlTest, OnlyTheNamedSatellites) {
    MakeSampleDatabase(SAMPLE_SMALL);
    const std::string xml = "<satellites>"
                            "<sat name=\"A\" position=\"1111\"/>"
                            "<sat name=\"B\" position=\"-1111\"/>"
                            "</satellites>";
    // Only satellites named in the list are imported, so A is skipped. A listed name missing from
    // the file is reported, not treated as an error.
    const SatellitesImport r = ImportSatellitesXml(xml, {"B", "Nowhere"});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.satellitesAdded, 1);
    // The one satellite added is appended last.
    EXPECT_EQ(g_SatTable[g_SatCount - 1].name(), "B");
    EXPECT_TRUE(Reports(r, "No satellite \"Nowhere\" in the file.")) << Joined(r.report);
}

TEST_F(SatellitesXmlTest, FullTablesNameTheirLimits) {
    // The full sample already holds the table's limit of 254 satellites, so no satellite can be
    // appended.
    MakeSampleDatabase(SAMPLE_FULL);
    const std::vector<uint8_t> before = BuildUdbImage();
    const std::string xml =
        "<satellites>"
        "<sat name=\"New\" position=\"1234\"/>"
        "<sat name=\"x\" position=\"" +
        std::to_string(FirstPosition()) +
        "\"><transponder frequency=\"11000000\" symbol_rate=\"1000000\" polarization=\"0\"/>"
        "</sat></satellites>";
    const SatellitesImport r = ImportSatellitesXml(xml, {});
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(Reports(r, "\"New\" (123.4E): not added: No room for 1 more satellites: the "
                           "database holds at most 254 satellites, and has 254."))
        << Joined(r.report);
    EXPECT_TRUE(Reports(r, "11000 MHz H 1000 kS/s (line 1): not added: ")) << Joined(r.report);
    // Refusals inside an accepted file change nothing in the database image.
    EXPECT_EQ(BuildUdbImage(), before);
}

TEST_F(SatellitesXmlTest, BadFilesAreRefusedWithTheLineAndReason) {
    const struct {
        const char* xml;
        const char* error;
    } cases[] = {
        {"<satellites>\n<sat name=\"a\" position=\"1\">\n</satellites>\n",
         "line 3: Start-end tags mismatch"},
        {"<satellites>\n<sat name=\"a\" position=\"1\"/>\n", "line 2: Start-end tags mismatch"},
        {"<list>\n</list>", "line 1: the root element is <list>, not <satellites>"},
        {"", "line 1: No document element found"},
        {"<satellites>\n<sat name=\"a\"/>\n</satellites>", "line 2: <sat> has no position"},
        {"<satellites>\n<sat position=\"1\"/>\n</satellites>", "line 2: <sat> has no name"},
        {"<satellites>\n<sat name=\"a\" position=\"19.2\"/>\n</satellites>",
         "line 2: <sat> position \"19.2\" is not a whole number"},
        {"<satellites><sat name=\"a\" position=\"1\">\n\n<transponder frequency=\"1\" "
         "polarization=\"0\"/></sat></satellites>",
         "line 3: <transponder> has no symbol_rate"},
    };
    // Each case starts from a fresh sample and compares the image before and after, so a
    // half-applied import would show.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        MakeSampleDatabase(SAMPLE_SMALL);
        const std::vector<uint8_t> before = BuildUdbImage();
        const SatellitesImport r = ImportSatellitesXml(c.xml, {});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(BuildUdbImage(), before);
    }
}

TEST_F(SatellitesXmlTest, ExportedListImportsIntoAnEmptyDatabaseAsTheSameSatellites) {
    MakeSampleDatabase(SAMPLE_SMALL);
    g_TpTable[5].set(TpFields::fec, 0x20); // 6/7: no code in the format
    g_TpTable[6].set(TpFields::polar, 2);  // Auto: left out
    std::vector<std::string> notes;
    // The export returns the document and adds a note for each transponder whose values it had to
    // change or drop.
    const std::string xml = BuildSatellitesXml(notes);
    EXPECT_NE(xml.find("<sat name=\"Astra 1\" flags=\"0\" position=\"" +
                       std::to_string(FirstPosition()) + "\">"),
              std::string::npos)
        << xml.substr(0, 400);
    // One note for each transponder of a satellite whose polarisation or FEC has no code.
    size_t expectedNotes = 0;
    // Transponders on no stored satellite or with frequency 0 get no note. Only those with a
    // polarisation above 1 or FEC 0x20 count.
    for (int t = 0; t < g_TpCount; ++t) {
        const TpRecord& tp = g_TpTable[t];
        expectedNotes +=
            tp.satIndex() < g_SatCount && tp.freq() != 0 && (tp.polar() > 1 || tp.fec() == 0x20);
    }
    ASSERT_EQ(notes.size(), expectedNotes) << Joined(notes);
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const std::string& n) {
        // Notes name transponders by TP ID; in this sample, table entries 5 and 6 carry IDs 6 and
        // 7.
        return n.find("TP ID 6 (") != std::string::npos &&
               n.find(": FEC 6/7 has no code in the format; written as auto.") != std::string::npos;
    })) << Joined(notes);
    EXPECT_TRUE(std::any_of(notes.begin(), notes.end(), [](const std::string& n) {
        return n.find("TP ID 7 (") != std::string::npos &&
               n.find(": left out: polarisation Auto has no code in the format.") !=
                   std::string::npos;
    })) << Joined(notes);

    std::vector<SatRecord> sats(g_SatTable, g_SatTable + g_SatCount);
    std::vector<TpRecord> tps(g_TpTable, g_TpTable + g_TpCount);
    // The copies outlive the reset, which empties the tables so the import starts from nothing.
    ResetDatabaseState();
    const SatellitesImport r = ImportSatellitesXml(xml, {});
    ASSERT_TRUE(r.ok) << r.error;
    // Satellites come back in export order, so their indices, and with them the transponders'
    // satIndex values, match the originals.
    ASSERT_EQ(g_SatCount, sats.size());
    for (size_t s = 0; s < sats.size(); ++s) {
        EXPECT_EQ(g_SatTable[s].name(), sats[s].name());
        EXPECT_EQ(g_SatTable[s].position(), sats[s].position());
        EXPECT_EQ(g_SatTable[s].west(), sats[s].west());
    }
    // Every transponder but the one left out, with its values (6/7 became Auto).
    ASSERT_EQ(g_TpCount, tps.size() - 1);
    // next walks the imported table while t walks the copy, skipping entry 6, which the export
    // left out.
    size_t next = 0;
    for (size_t t = 0; t < tps.size(); ++t) {
        if (t == 6)
            continue;
        const TpRecord& got = g_TpTable[next++];
        EXPECT_EQ(got.freq(), tps[t].freq());
        EXPECT_EQ(got.symbol(), tps[t].symbol());
        EXPECT_EQ(got.polar(), tps[t].polar());
        EXPECT_EQ(got.satIndex(), tps[t].satIndex());
        // FEC 0x20 comes back as 0xFF, the code for auto.
        EXPECT_EQ(got.fec(), tps[t].fec() == 0x20 ? 0xFFu : tps[t].fec());
    }
}

} // namespace

// A transponder added outside the band its satellite's LNB receives gets a remark naming the
// LNB; one inside gets none, and neither is refused.
TEST_F(SatellitesXmlTest, TranspondersOutsideTheLnbsBandAreRemarked) {
    // One satellite's LNB as the test stores it: its name, type code and two oscillator
    // frequencies in MHz.
    struct Lnb {
        const char* name;
        uint32_t type; // 0 Universal, 1 Single, 2 OCS, 3 Wideband
        uint16_t high, low;
    };
    const Lnb lnbs[] = {
        {"Universal", 0, 10600, 9750}, // 10700-12750
        {"Single C", 1, 5150, 9750},   // 3000-4200: its low oscillator is not used
        {"Wideband", 3, 10400, 0},     // 10690-12740
        {"OCS", 2, 10600, 9750},       // as Universal
        {"No LO", 0, 0, 0},            // nothing to judge by
        {"Two C", 0, 5750, 5150},      // 3000-4800
    };
    struct Case {
        int satellite;
        int mhz;
        bool remarked;
    };
    // Each case is a frequency on one satellite and whether a remark is expected. Band edges are
    // inclusive, so 10700 and 12750 pass for Universal while 10699 and 12751 are remarked. 11 of
    // the 22 cases are remarked.
    const Case cases[] = {
        {0, 10700, false}, {0, 12750, false}, {0, 11800, false}, {0, 10699, true},
        {0, 12751, true},  {0, 3700, true},   {1, 3000, false},  {1, 4200, false},
        {1, 4201, true},   {1, 11000, true},  {1, 2999, true},   {2, 10690, false},
        {2, 12740, false}, {2, 10689, true},  {2, 12741, true},  {3, 12000, false},
        {3, 3900, true},   {4, 3700, false},  {4, 12000, false}, {5, 4700, false},
        {5, 4801, true},   {5, 11000, true},
    };
    // Six satellites and no transponders. Each <sat> in the file gets the stored east position 100
    // * (s + 1), so all six are matched and none is added.
    MakeSampleDatabase(SampleSize{6, 0, 0, 0});
    std::string xml = "<satellites>\n";
    for (int s = 0; s < 6; ++s) {
        SatRecord& sat = g_SatTable[s];
        sat.set(SatFields::west, 0);
        sat.set(SatFields::position, static_cast<uint32_t>(100 * (s + 1)));
        sat.set(SatFields::lnbType, lnbs[s].type);
        // No LO has type 0, like Universal, yet none of its frequencies is remarked, so the band
        // is judged from the oscillators set here.
        sat.setHighLocal(lnbs[s].high);
        sat.setLowLocal(lnbs[s].low);
        xml += "<sat name=\"" + std::string(lnbs[s].name) + "\" position=\"" +
               std::to_string(100 * (s + 1)) + "\">\n";
        for (const Case& c : cases) {
            if (c.satellite == s)
                xml += "<transponder frequency=\"" + std::to_string(c.mhz * 1000) +
                       "\" symbol_rate=\"27500000\" polarization=\"0\" fec_inner=\"3\"/>\n";
        }
        xml += "</sat>\n";
    }
    xml += "</satellites>\n";

    const SatellitesImport r = ImportSatellitesXml(xml, {});
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.satellitesAdded, 0);
    // Out-of-band transponders are still added, so all 22 count.
    EXPECT_EQ(r.transpondersAdded, static_cast<int>(std::size(cases)));
    int remarks = 0;
    for (const Case& c : cases) {
        // A position of 100 * (s + 1) tenths prints as 10.0E, 20.0E and so on.
        const std::string what = "\"" + std::string(lnbs[c.satellite].name) + "\" (" +
                                 std::to_string(10 * (c.satellite + 1)) + ".0E): transponder " +
                                 std::to_string(c.mhz) + " MHz H 27500 kS/s";
        const auto line = std::find_if(r.report.begin(), r.report.end(), [&](const std::string& l) {
            return l.find(what) != std::string::npos;
        });
        // A report line for a case exists exactly when the case expects a remark.
        EXPECT_EQ(line != r.report.end(), c.remarked)
            << lnbs[c.satellite].name << " " << c.mhz << " MHz";
        if (line != r.report.end()) {
            EXPECT_NE(line->find(": added, but outside its LNB's band ("), std::string::npos)
                << *line;
            ++remarks;
        }
    }
    // The result's out-of-band count equals the remark lines found, 11 here.
    EXPECT_EQ(r.transpondersOutOfBand, remarks);
    // The remark names the LNB, its oscillators and the band it receives.
    const auto single = std::find_if(r.report.begin(), r.report.end(), [](const std::string& l) {
        return l.find(" 11000 MHz ") != std::string::npos &&
               l.find("Single C") != std::string::npos;
    });
    ASSERT_NE(single, r.report.end());
    // A single-oscillator LNB names one local oscillator, while the Universal remark lists the low
    // oscillator before the high one.
    EXPECT_NE(single->find("(Single, local oscillator 5150 MHz: 3000-4200 MHz)."),
              std::string::npos)
        << *single;
    const auto universal = std::find_if(r.report.begin(), r.report.end(), [](const std::string& l) {
        return l.find(" 3700 MHz ") != std::string::npos &&
               l.find("Universal") != std::string::npos;
    });
    ASSERT_NE(universal, r.report.end());
    EXPECT_NE(universal->find("(Universal, local oscillators 9750/10600 MHz: 10700-12750 MHz)."),
              std::string::npos)
        << *universal;
}
