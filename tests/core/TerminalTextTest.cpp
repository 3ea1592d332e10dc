/*
 * Checks, case by case, that EscapeControlBytes turns each byte below 0x20 and the byte 0x7F into
 * a lowercase \xHH escape. Every other byte passes through unchanged: space, tilde and every byte
 * of 0x80 and above. Each EscapeCase runs as its own parameterised test, named by its name field.
 */
#include "common/TerminalText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct EscapeCase {
    const char* name;
    std::string in;
    std::string out;
};

// Prints only the case name, so gtest shows it rather than the raw bytes of a failing case.
void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class TerminalTextTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(TerminalTextTest, OnlyControlBytesAreEscaped) {
    EXPECT_EQ(EscapeControlBytes(GetParam().in), GetParam().out);
}

using namespace std::string_literals;

// NulInsideAView builds its input with the s suffix so the string keeps the bytes after the NUL; a
// plain literal would stop there.
INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalTextTest,
    ::testing::Values(EscapeCase{"Plain", "SOVREK-STB-01", "SOVREK-STB-01"},
                      EscapeCase{"Empty", "", ""},
                      EscapeCase{"ColourSequence", "\x1b[31mRED\x1b[0m", "\\x1b[31mRED\\x1b[0m"},
                      EscapeCase{"TitleSequence", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
                      EscapeCase{"LoneEscapeAtEnd", "box\x1b", "box\\x1b"},
                      EscapeCase{"CarriageReturnAndNewline", "a\rb\nc", "a\\x0db\\x0ac"},
                      EscapeCase{"TabAndBackspace", "a\tb\bc", "a\\x09b\\x08c"},
                      EscapeCase{"Delete", "x\x7fy", "x\\x7fy"},
                      EscapeCase{"UnitSeparatorButNotSpace", "\x1f ~", "\\x1f ~"},
                      EscapeCase{"NulInsideAView", "a\0b"s, "a\\x00b"},
                      // Code page 949 text (here "한국") and high bytes that would be C1 controls
                      // in Latin-1 are text, not controls.
                      EscapeCase{"CodePage949", "\xc7\xd1\xb1\xb9", "\xc7\xd1\xb1\xb9"},
                      EscapeCase{"HighBytes", "\x9b\x80\xff", "\x9b\x80\xff"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
