#include "model/BookCheck.h"

#include <gtest/gtest.h>

using namespace leafline;

// The same values are checked by the runtime's own tests (web/): change both together.
TEST(BookCheck, KnownValues)
{
    EXPECT_EQ(BookCheckValue(1236, 1600), QStringLiteral("WYXP"));
    EXPECT_EQ(BookCheckValue(0, 0), QStringLiteral("K"));
    EXPECT_EQ(MobileCheckToken(1131, 1600, "bookinfo"), QStringLiteral("6a8149b7"));
    EXPECT_NE(MobileCheckToken(1131, 1600, "bookinfo"), MobileCheckToken(1131, 1600, "pages"));
    EXPECT_EQ(MobileCheckToken(1131, 1600, "bookinfo").size(), 8);
}
