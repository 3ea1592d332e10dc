/*
 * Parameterised tests fix how stored port settings turn into a serial link choice and back.
 * ParseStoredPort reads stored text as a port number or nothing. PortFromStored combines that
 * number with a stored device path. InitialRadio picks the option a setup dialog starts on, and
 * PortAfterSetup turns the dialog's answer into the port to use. Each suite is a table of cases,
 * and each case's name or input goes into the failure message. Across the tables, a non-blank
 * device path takes the number's place and leaves it at PORT_UNSET.
 */
#include "prep/PortSetting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// An empty expected means the text must be refused.
struct ParseCase {
    const char* text;
    std::optional<int> expected;
};

class ParseStoredPortTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseStoredPortTest, ReadsOnlyWholePositiveNumbers) {
    const ParseCase& c = GetParam();
    // Without the streamed text, a failing parameterised case would show only its index.
    EXPECT_EQ(ParseStoredPort(c.text), c.expected) << "text \"" << c.text << "\"";
}

// Surrounding blanks and a trailing newline are accepted (" 4 " gives 4). A sign, a fraction,
// zero, a stray letter, a value too large for an int or a name such as "COM1" each give nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseStoredPortTest,
    ::testing::Values(ParseCase{"1", 1}, ParseCase{"2", 2}, ParseCase{"3", 3}, ParseCase{" 4 ", 4},
                      ParseCase{"17\n", 17}, ParseCase{"abc", std::nullopt},
                      ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt},
                      ParseCase{"2x", std::nullopt}, ParseCase{"x2", std::nullopt},
                      ParseCase{"1.5", std::nullopt}, ParseCase{"0", std::nullopt},
                      ParseCase{"-1", std::nullopt}, ParseCase{"+2", std::nullopt},
                      ParseCase{"99999999999999999999", std::nullopt},
                      ParseCase{"COM1", std::nullopt}));

// name labels failures. number and device are checked only when found is true.
struct StoredCase {
    const char* name;
    StoredPort stored;
    bool found;
    int number;
    std::string device;
};

class PortFromStoredTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(PortFromStoredTest, NamesThePortOrAsks) {
    const StoredCase& c = GetParam();
    const auto port = PortFromStored(c.stored);
    ASSERT_EQ(port.has_value(), c.found) << c.name;
    if (port) {
        EXPECT_EQ(port->number, c.number) << c.name;
        EXPECT_EQ(port->device, c.device) << c.name;
    }
}

// A number above 2 is kept as read here ("3" gives 3). With both set, the device wins and the
// number is PORT_UNSET. A device of blanks only is ignored and the number is used.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortFromStoredTest,
    ::testing::Values(
        StoredCase{"missing", {std::nullopt, ""}, false, 0, ""},
        StoredCase{"one", {"1", ""}, true, 1, ""}, StoredCase{"two", {"2", ""}, true, 2, ""},
        StoredCase{"three means COM3", {"3", ""}, true, 3, ""},
        StoredCase{"not a number", {"abc", ""}, false, 0, ""},
        StoredCase{"empty", {"", ""}, false, 0, ""},
        StoredCase{
            "device alone", {std::nullopt, "/dev/ttyUSB0"}, true, PORT_UNSET, "/dev/ttyUSB0"},
        StoredCase{
            "device wins over port", {"2", "/dev/ttyUSB1"}, true, PORT_UNSET, "/dev/ttyUSB1"},
        StoredCase{"blank device ignored", {"1", "  "}, true, 1, ""}));

struct RadioCase {
    LinkPort current;
    PortRadio expected;
};

class InitialRadioTest : public ::testing::TestWithParam<RadioCase> {};

// Com1 only for number 1 with no device, and Other whenever a device is set. Everything else gives
// Com2, including unset, 3 and negative numbers.
TEST_P(InitialRadioTest, ComTwoUnlessPortOneOrDevice) {
    const RadioCase& c = GetParam();
    EXPECT_EQ(InitialRadio(c.current), c.expected)
        << "number " << c.current.number << " device " << c.current.device;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InitialRadioTest,
    ::testing::Values(RadioCase{{PORT_UNSET, ""}, PortRadio::Com2},
                      RadioCase{{1, ""}, PortRadio::Com1}, RadioCase{{2, ""}, PortRadio::Com2},
                      RadioCase{{3, ""}, PortRadio::Com2}, RadioCase{{-5, ""}, PortRadio::Com2},
                      RadioCase{{PORT_UNSET, "/dev/ttyUSB0"}, PortRadio::Other}));

// before is the port in effect when the dialog opens. answer holds whether it was confirmed, the
// chosen option and the typed device.
struct AfterCase {
    const char* name;
    LinkPort before;
    SetupAnswer answer;
    int number;
    std::string device;
};

class PortAfterSetupTest : public ::testing::TestWithParam<AfterCase> {};

TEST_P(PortAfterSetupTest, NormalisesTheChoice) {
    const AfterCase& c = GetParam();
    const LinkPort after = PortAfterSetup(c.before, c.answer);
    EXPECT_EQ(after.number, c.number) << c.name;
    EXPECT_EQ(after.device, c.device) << c.name;
}

const std::string USB0 = "/dev/ttyUSB0";

// When confirmed, Com1 and Com2 set the number and drop any device. Other with a device gives
// PORT_UNSET and the device trimmed of blanks, while Other with no device falls back to 2. When
// cancelled, the chosen option and device are ignored: 1 and an existing device are kept, and
// anything else (unset, 3) becomes 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortAfterSetupTest,
    ::testing::Values(
        AfterCase{"ok com1", {PORT_UNSET, ""}, {true, PortRadio::Com1, ""}, 1, ""},
        AfterCase{"ok com2", {1, ""}, {true, PortRadio::Com2, ""}, 2, ""},
        AfterCase{"ok com2 from 3", {3, ""}, {true, PortRadio::Com2, ""}, 2, ""},
        AfterCase{"ok other", {2, ""}, {true, PortRadio::Other, USB0}, PORT_UNSET, USB0},
        AfterCase{"ok other trimmed",
                  {2, ""},
                  {true, PortRadio::Other, " /dev/x "},
                  PORT_UNSET,
                  "/dev/x"},
        AfterCase{"ok other without device", {1, ""}, {true, PortRadio::Other, ""}, 2, ""},
        AfterCase{"ok com1 drops device", {PORT_UNSET, USB0}, {true, PortRadio::Com1, ""}, 1, ""},
        AfterCase{"cancel unset", {PORT_UNSET, ""}, {false, PortRadio::Com2, ""}, 2, ""},
        AfterCase{"cancel keeps 1", {1, ""}, {false, PortRadio::Com2, ""}, 1, ""},
        AfterCase{"cancel 2", {2, ""}, {false, PortRadio::Com1, ""}, 2, ""},
        AfterCase{"cancel 3 becomes 2", {3, ""}, {false, PortRadio::Com1, ""}, 2, ""},
        AfterCase{"cancel ignores the radio", {1, ""}, {false, PortRadio::Other, USB0}, 1, ""},
        AfterCase{"cancel keeps device",
                  {PORT_UNSET, USB0},
                  {false, PortRadio::Com1, ""},
                  PORT_UNSET,
                  USB0}));

} // namespace
