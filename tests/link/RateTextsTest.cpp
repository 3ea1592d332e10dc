/*
 * Checks how transfer rates and remaining times become text: a long form built as a translatable
 * message whose numbers are verbatim arguments, and a compact form of rate and clock time.
 */
#include "link/RateTexts.h"

#include <gtest/gtest.h>

// Below 1000 B/s the rate is whole bytes, cut off, so 999.9 shows 999; from 1000 it is kB with one
// decimal, 11520 giving 11.5. A time left of -1 is omitted. Under 60 it is seconds, under 3600
// minutes and two-digit seconds, then hours and two-digit minutes, so 3725 gives 1 h 02 min.
TEST(RateTexts, LongForm) {
    const struct {
        double rate;
        int left;
        const char* text;
    } cases[] = {
        {0, -1, "0 B/s"},
        {850, 2, "850 B/s, 2 s left"},
        {999.9, 59, "999 B/s, 59 s left"},
        {1000, 60, "1.0 kB/s, 1 min 00 s left"},
        {11520, 125, "11.5 kB/s, 2 min 05 s left"},
        {2400, 3599, "2.4 kB/s, 59 min 59 s left"},
        {2400, 3600, "2.4 kB/s, 1 h 00 min left"},
        {2400, 3725, "2.4 kB/s, 1 h 02 min left"},
        {11520, -1, "11.5 kB/s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RateAndTimeLeftMessage(c.rate, c.left).Text(), c.text) << c.rate << " " << c.left;
    EXPECT_EQ(RateText(11520), "11.5 kB/s");
}

// The window translates the patterns and fills in the numbers: a number is never part of a
// pattern, and the time left is a message of its own inside the rate's.
TEST(RateTexts, LongFormKeepsTheNumbersApart) {
    const CMessage m = RateAndTimeLeftMessage(11520, 125);
    EXPECT_EQ(m.Pattern(), "%1 kB/s, %2");
    ASSERT_EQ(m.Args().size(), 2u);
    EXPECT_EQ(m.Args()[0].kind(), CMessage::Kind::Verbatim);
    EXPECT_EQ(m.Args()[0].Text(), "11.5");
    EXPECT_EQ(m.Args()[1].Pattern(), "%1 min %2 s left");
    EXPECT_EQ(RateAndTimeLeftMessage(850, 3725).Pattern(), "%1 B/s, %2");
    EXPECT_EQ(TimeLeftMessage(3725).Pattern(), "%1 h %2 min left");
    EXPECT_EQ(TimeLeftMessage(7).Pattern(), "%1 s left");
}

// Rates of zero or less give empty text, others are kB with one decimal, so 999 rounds to 1.0;
// clock text is m:ss under an hour and h:mm:ss from 3600, with negative seconds empty.
TEST(RateTexts, CompactForm) {
    const struct {
        double rate;
        const char* text;
    } rates[] = {{-5, ""}, {0, ""}, {1, "0.0 kB/s"}, {999, "1.0 kB/s"}, {11520, "11.5 kB/s"}};
    for (const auto& c : rates)
        EXPECT_EQ(CompactRateText(c.rate), c.text) << c.rate;
    const struct {
        int seconds;
        const char* text;
    } times[] = {{-1, ""},        {0, "0:00"},       {5, "0:05"},       {65, "1:05"},
                 {3599, "59:59"}, {3600, "1:00:00"}, {3725, "1:02:05"}, {36000, "10:00:00"}};
    for (const auto& c : times)
        EXPECT_EQ(ClockText(c.seconds), c.text) << c.seconds;
}
