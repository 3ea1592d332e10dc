/*
 * Tests for CMessage and CResult. CMessage keeps a pattern with %1, %2 and so on apart from its
 * arguments, and Text() fills the placeholders in a single pass, so text an argument brings in is
 * never substituted again. Arguments given as strings or numbers become Verbatim messages, while
 * CMessage arguments stay patterns that can be nested. CResult carries either a value or a
 * CMessage error.
 */
#include "common/Message.h"

#include <gtest/gtest.h>

#include <string>

// Placeholders with no matching argument stay as written, such as %3 with one argument. %0 and a
// lone % are not placeholders. Lines joins its messages with newlines.
TEST(Message, FillsEveryPlaceholderOnceInOnePass) {
    struct Case {
        const char* name;
        CMessage message;
        const char* english;
    } cases[] = {
        {"no arguments", CMessage(SOVREK_TEXT("Messages", "No main image file.")),
         "No main image file."},
        {"strings and numbers",
         CMessage("%1 is held by %2 (%3).", "/dev/ttyUSB0", std::string("minicom"), 4711),
         "/dev/ttyUSB0 is held by minicom (4711)."},
        {"out of order, repeated", CMessage("%2-%1-%2", "a", "b"), "b-a-b"},
        {"an argument holding a placeholder stays as it is", CMessage("%1 and %2", "%2", "x"),
         "%2 and x"},
        {"a placeholder without an argument stays", CMessage("%1 of %3", "one"), "one of %3"},
        {"percent signs that are no placeholder", CMessage("100% done, %0", 5), "100% done, %0"},
        {"a nested message", CMessage("%1: %2", "BOX.UDB", CMessage("The file is empty.")),
         "BOX.UDB: The file is empty."},
        {"verbatim", CMessage::Verbatim("%1 <b>as is</b>"), "%1 <b>as is</b>"},
        {"lines", CMessage::Lines({CMessage("a %1", 1), CMessage::Verbatim("b")}), "a 1\nb"},
        {"empty", CMessage(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.message.Text(), c.english) << c.name;
}

// The pattern and each argument's kind stay readable, so a translator can work on the pattern
// alone. An empty Verbatim still has kind Verbatim, not Empty.
TEST(Message, KeepsPatternAndArgumentsApartForTranslation) {
    const CMessage m("%1 cannot be opened: %2.", "/dev/ttyS0", CMessage("Permission denied"));
    EXPECT_EQ(m.kind(), CMessage::Kind::Pattern);
    EXPECT_EQ(m.Pattern(), "%1 cannot be opened: %2.");
    ASSERT_EQ(m.Args().size(), 2u);
    EXPECT_EQ(m.Args()[0].kind(), CMessage::Kind::Verbatim);
    EXPECT_EQ(m.Args()[1].kind(), CMessage::Kind::Pattern);
    EXPECT_TRUE(CMessage().Empty());
    EXPECT_TRUE(CMessage::Lines({}).Empty());
    EXPECT_FALSE(CMessage::Verbatim("").kind() == CMessage::Kind::Empty);
}

// CResult converts to true only when it holds a value, and `*` gives that value. With no type
// argument it stands for success, and it is Ok until a message is assigned.
TEST(Result, HoldsAValueOrAMessage) {
    CResult<int> good = 42;
    ASSERT_TRUE(good);
    EXPECT_EQ(*good, 42);
    EXPECT_TRUE(good.Error().Empty());

    CResult<int> bad = CMessage("The file is empty.");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.Error().Text(), "The file is empty.");

    CResult<> done;
    EXPECT_TRUE(done.Ok());
    CResult<> failed = CMessage("Fail!! File Create");
    EXPECT_FALSE(failed.Ok());
    EXPECT_EQ(failed.Error().Pattern(), "Fail!! File Create");
}
