/*
 * These tests cover the batch planner's free functions. PortCommandWords turns a command into the
 * words a batch runs on one port, and refuses what a batch cannot run. ExpandPortPlaceholders
 * turns {port} and {stb} into names a file can hold. ParsePortList reads a port list text,
 * UploadOutputName finds an upload's output file, and DropSamePorts removes a port listed again
 * under another name.
 */
#include "link/BatchPlan.h"

#include "TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

// {port} becomes the device's last path part ("/dev/ttyUSB1" gives "ttyUSB1"), while {stb} is left
// for later. Then "--port <device>" and "--progress json" are appended after the command's own
// words.
TEST(BatchPlan, EachPortGetsItsOwnPortProgressAndNames) {
    std::string error;
    EXPECT_EQ(PortCommandWords({"upload", "-o", "out/{stb}-{port}.UDB", "--timing-scale", "4"},
                               "/dev/ttyUSB1", error),
              (Words{"upload", "-o", "out/{stb}-ttyUSB1.UDB", "--timing-scale", "4", "--port",
                     "/dev/ttyUSB1", "--progress", "json"}));
    // A word holding a space ("a b.hex") stays one word.
    EXPECT_EQ(PortCommandWords({"flash", "--via", "main", "a b.hex"}, "/dev/ttyACM0", error),
              (Words{"flash", "--via", "main", "a b.hex", "--port", "/dev/ttyACM0", "--progress",
                     "json"}));
}

TEST(BatchPlan, RefusesWhatABatchCannotRun) {
    // The command's own --port, in either the spaced or the "=" form, or a --progress other than
    // json, is refused, as are the empty, info, batch and completion commands.
    const Words refused[] = {
        {},
        {"info", "a.UDB"},
        {"batch", "--", "connect"},
        {"completion", "bash"},
        {"connect", "--port", "/dev/ttyS0"},
        {"connect", "--port=/dev/ttyS0"},
        {"upload", "-o", "x.UDB", "--progress", "bar"},
    };
    for (const Words& command : refused) {
        std::string error;
        // A refusal is an empty word list together with a non-empty error.
        EXPECT_TRUE(PortCommandWords(command, "/dev/ttyUSB0", error).empty());
        EXPECT_FALSE(error.empty());
    }
}

TEST(BatchPlan, PlaceholdersBecomeSafeNames) {
    struct Case {
        const char* text;
        const char* device;
        const char* identity;
        const char* expected;
    };
    // Traces: "ST 7000/B" gives "ST_7000_B"; {stb} with an empty identity stays as written; a
    // trailing slash is dropped and the space becomes "_"; "/dev/../.." gives "__".
    const Case cases[] = {
        {"{port}.UDB", "/dev/ttyUSB0", "", "ttyUSB0.UDB"},
        {"{stb}-{port}-{stb}", "/dev/ttyUSB0", "ST 7000/B", "ST_7000_B-ttyUSB0-ST_7000_B"},
        {"{stb}.UDB", "/dev/ttyUSB0", "", "{stb}.UDB"}, // not known yet
        {"x", "/dev/serial/by-id/usb-FTDI_A1-if00-port0", "", "x"},
        {"{port}", "/dev/serial/by-id/usb-FTDI A1-if00/", "", "usb-FTDI_A1-if00"},
        {"{port}", "ttyS0", "", "ttyS0"},
        {"{port}", "/dev/../..", "", "__"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandPortPlaceholders(c.text, c.device, c.identity), c.expected) << c.text;
}

TEST(BatchPlan, PortListsLeaveOutCommentsBlanksAndRepeats) {
    // Comment lines, blank lines and text after "#" are dropped, surrounding spaces, tabs and "\r"
    // are trimmed, and the repeated /dev/ttyUSB0 keeps only its first place.
    EXPECT_EQ(ParsePortList("# hub A\n/dev/ttyUSB0\n\n  /dev/ttyUSB1  # left\r\n"
                            "/dev/ttyUSB0\n\t/dev/ttyUSB2"),
              (Words{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyUSB2"}));
    EXPECT_TRUE(ParsePortList("").empty());
    EXPECT_TRUE(ParsePortList("# nothing\n\n").empty());
}

TEST(BatchPlan, FindsTheFileAnUploadWrites) {
    // The value may follow -o, --o or --o=. A trailing -o without a value, or a command other than
    // upload, gives an empty name.
    EXPECT_EQ(UploadOutputName({"upload", "--timing-scale", "4", "-o", "d/{port}.UDB"}),
              "d/{port}.UDB");
    EXPECT_EQ(UploadOutputName({"upload", "--o", "a.UDB"}), "a.UDB");
    EXPECT_EQ(UploadOutputName({"upload", "--o=b.UDB"}), "b.UDB");
    EXPECT_EQ(UploadOutputName({"upload", "-o"}), "");
    EXPECT_EQ(UploadOutputName({"download", "-o", "a.UDB"}), "");
    EXPECT_EQ(UploadOutputName({}), "");
}

// The link and ttyUSB0 are one file, so the first listed (the link) stays and the later ttyUSB0
// goes.
TEST(BatchPlan, APortUnderAnotherNameRunsOnce) {
    TempDir dir;
    const std::string port = dir.path("ttyUSB0"), other = dir.path("ttyUSB1");
    const std::string link = dir.path("usb-FTDI_FT232R-if00-port0");
    WriteBytes(port, {});
    WriteBytes(other, {});
    std::filesystem::create_symlink(port, link);
    Words ports = {link, other, port, dir.path("missing"), dir.path("missing")};
    DropSamePorts(ports);
    // Names that cannot be looked up are left to their commands.
    EXPECT_EQ(ports, (Words{link, other, dir.path("missing"), dir.path("missing")}));
}

} // namespace
