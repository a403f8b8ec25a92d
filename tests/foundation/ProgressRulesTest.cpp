/*
 * Checks the arithmetic behind progress displays: percentages, labels cut to length and the two
 * numbers of a video record. The functions work on plain values, so the tests need no set-up and
 * no order.
 */
#include "foundation/ProgressRules.h"

#include <gtest/gtest.h>

using namespace leafline::progress;

TEST(ProgressRules, PercentAndSecondHalfWithTiesToEven)
{
    struct Case {
        qint64 done;
        qint64 total;
        int first;
        int second;
    };
    // The second half maps progress onto 50 to 100: 1 of 3 gives 50 + 16.67, rounded to 67. An
    // exact half goes to the even neighbour, so 37.5 becomes 38 but 12.5 becomes 12.
    const Case cases[] = {
        {3, 4, 75, 88},                                                     // 50 + 37.5 -> 88
        {1, 4, 25, 62},                                                     // 50 + 12.5 -> 62
        {0, 7, 0, 50},   {7, 7, 100, 100}, {1, 3, 33, 67}, {1, 100, 1, 50}, // 0.5 -> 0
        {3, 100, 3, 52},                                                    // 1.5 -> 2
    };
    for (const Case& c : cases) {
        EXPECT_EQ(percent(c.done, c.total), c.first) << c.done << "/" << c.total;
        EXPECT_EQ(percentSecondHalf(c.done, c.total), c.second) << c.done << "/" << c.total;
    }
    // A total of zero has no percentage, so the result is empty instead of a division by zero.
    EXPECT_FALSE(percent(1, 0).has_value());
    EXPECT_FALSE(percentSecondHalf(1, 0).has_value());
}

TEST(ProgressRules, LabelShortening)
{
    const QString fifty(50, u'x');
    EXPECT_EQ(shortenLabel(fifty), fifty);
    // Exactly 50 characters stay as they are. Longer text keeps its first 50 and gains three dots,
    // so 60 characters become 53.
    EXPECT_EQ(shortenLabel(QString(60, u'y')), QString(50, u'y') + QStringLiteral("..."));
}

TEST(ProgressRules, VideoRecords)
{
    EXPECT_TRUE(videoProgress(10000, 4250).encoding);
    // With 10000 first, the second number counts: 4250 gives 42. With 5099 first, that number
    // itself gives 50, its last two digits being dropped.
    EXPECT_EQ(videoProgress(10000, 4250).percent, 42);
    EXPECT_FALSE(videoProgress(5099, 0).encoding);
    EXPECT_EQ(videoProgress(5099, 0).percent, 50);
}
