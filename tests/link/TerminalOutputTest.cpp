/*
 * Runs the command-line tool as a separate process, against a simulated box or a prepared file,
 * and checks that outside text reaches standard output with its escape byte written out as the
 * four characters \x1b. The outside text is the box's identity and software strings, a file name,
 * a database's data version and fields of a main image. Each test captures the output through
 * RunCli, then asserts a zero exit code, no raw escape byte anywhere, and the escaped text after
 * its label.
 */
#include "HexImage.h"
#include "SimProcess.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

// Names, versions and identities from a file or from the box reach the terminal with their
// control bytes escaped: a hostile box or file cannot send the terminal an escape sequence.

namespace {

// Returns only the captured standard output; rc receives RunCommand's result, and the error file
// is read only to explain a failed assertion.
std::string RunCli(const std::string& arguments, const TempDir& tmp, int& rc) {
    rc = RunCommand(ShellQuote(SOVREK_CLI) + " " + arguments + " >" + ShellQuote(tmp.path("out")) +
                    " 2>" + ShellQuote(tmp.path("err")));
    return ReadText(tmp.path("out"));
}

TEST(TerminalOutputTest, TheBoxIdentityIsEscaped) {
    // Both strings hold an escape byte, and the identity also holds BEL, so the expected lines
    // show every kind of escaping the command must do.
    SimProcess box({"--identity", "ID\x1b]0;x\x07", "--software", "\x1b[2J"});
    TempDir tmp;
    int rc = -1;
    const std::string out =
        RunCli("connect --timing-scale 20 --port " + ShellQuote(box.devicePath()), tmp, rc);
    ASSERT_EQ(rc, 0) << ReadText(tmp.path("err"));
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
    EXPECT_NE(out.find("STB Info:     ID\\x1b]0;x\\x07\n"), std::string::npos) << out;
    EXPECT_NE(out.find("S/W:          \\x1b[2J\n"), std::string::npos) << out;
}

TEST(TerminalOutputTest, AFileNameAndDataVersionAreEscaped) {
    TempDir tmp;
    // The escape byte sits in the file name itself, so the path the command prints is outside text
    // too.
    const std::string path = tmp.path(std::string("box") + "\x1b[31m" + ".UDB");
    ASSERT_TRUE(WriteSampleUdb(path, SAMPLE_SMALL));
    {
        // The data version: 16 bytes after the 12-byte mark.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        // Writes the six bytes V, ESC, '[', '5', 'm' and DEL at the start of the version, without
        // a terminating zero; the check below looks only for that escaped prefix.
        f.seekp(12);
        f.write("V\x1b[5m\x7f", 6);
    }
    int rc = -1;
    const std::string out = RunCli("info " + ShellQuote(path), tmp, rc);
    ASSERT_EQ(rc, 0) << ReadText(tmp.path("err"));
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
    EXPECT_NE(out.find("box\\x1b[31m.UDB"), std::string::npos) << out;
    EXPECT_NE(out.find("Data version:    V\\x1b[5m\\x7f"), std::string::npos) << out;
}

TEST(TerminalOutputTest, TheImageInformationIsEscaped) {
    TempDir tmp;
    InfoBlockFields fields;
    fields.softwareSource = "S\x1b[";
    fields.pcb = "\x1b\x07";
    const std::string path = tmp.path("image.hex");
    // Both fields go into the image's information block; only the software source is looked for by
    // text, while the no-escape check also covers the pcb field.
    WriteHexFile(path, MakeMainImage(fields, 3000), 0x7FE00000u, 16);
    int rc = -1;
    const std::string out = RunCli("image-info " + ShellQuote(path), tmp, rc);
    ASSERT_EQ(rc, 0) << ReadText(tmp.path("err"));
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
    EXPECT_NE(out.find("S/W source:      S\\x1b["), std::string::npos) << out;
}

} // namespace
