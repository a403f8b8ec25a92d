/*
 * Pins the results of the string helpers that split text, compare versions, handle URLs and paths
 * and make GUID strings. The tests call free functions with literal input and share no state.
 * Several expected values differ from what the function names suggest, so a change to a helper has
 * to be weighed against the rows here.
 */
#include "foundation/TextUtils.h"
#include "foundation/Errors.h"

#include <gtest/gtest.h>

using namespace leafline;

TEST(SplitText, DropsEmptyPiecesButKeepsTheLast)
{
    // The empty piece between the two semicolons is dropped, but the one after the last separator
    // stays as an empty string.
    EXPECT_EQ(SplitText(QStringLiteral("a;;b;"), QStringLiteral(";")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QString()}));
    EXPECT_EQ(SplitText(QStringLiteral("a,b"), QStringLiteral(",")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // A null string still yields one element, because the last piece is kept even when empty.
    EXPECT_EQ(SplitText(QString(), QStringLiteral(",")), QStringList{QString()});
}

TEST(CompareVersions, ComparesDigitStrings)
{
    struct Case {
        const char* a;
        const char* b;
        // 0 means equal, 1 that a is greater, 2 that b is greater; an empty or blank version loses
        // against a number.
        int expected;
    };
    const Case cases[] = {
        {"4.0.1", "4.0.2", 2}, {"4.0.2", "4.0.2", 0},  {"4.0.2", "", 1},
        {"  ", "4.0.2", 2},    {"4.0.10", "4.1.0", 1}, // 4010 against 410
        {"4.1.0", "4.0.9", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected)
            << c.a << " vs " << c.b;
}

TEST(CompareVersions, NonNumericPartRaisesConversionError)
{
    try {
        CompareVersions(QStringLiteral("4.0.1"), QStringLiteral("4.x.1"));
        FAIL() << "no error raised";
    } catch (const LeaflineError& e) {
        // The dots are removed before the conversion, so the message names "4x1" and not "4.x.1".
        EXPECT_EQ(e.message(), QStringLiteral("'4x1' is not a valid integer value"));
    }
}

TEST(UrlHelpers, RecogniseAndConvertPaths)
{
    EXPECT_TRUE(IsHttpUrl(QStringLiteral("https://example.org")));
    EXPECT_TRUE(IsHttpUrl(QStringLiteral("http://x")));
    EXPECT_FALSE(IsHttpUrl(QStringLiteral("ftp://x")));
    EXPECT_TRUE(HasDrive(QStringLiteral("C:\\books")));
    EXPECT_TRUE(HasDrive(QStringLiteral("/home/u")));
    EXPECT_FALSE(HasDrive(QStringLiteral("files\\pages")));
    EXPECT_EQ(ToUrlPath(QStringLiteral("files\\pages\\a.jpg")), QStringLiteral("files/pages/a.jpg"));
    // A path that HasDrive accepts comes back unchanged, backslashes included.
    EXPECT_EQ(ToUrlPath(QStringLiteral("C:\\x\\y")), QStringLiteral("C:\\x\\y"));
    EXPECT_EQ(ReplaceAll(QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("+")), QStringLiteral("a+b+c"));
}

TEST(NewGuidString, HasRegistryForm)
{
    const QString g = NewGuidString();
    // 32 hex digits, 4 hyphens and 2 braces make 38 characters.
    EXPECT_EQ(g.size(), 38);
    EXPECT_TRUE(g.startsWith(u'{') && g.endsWith(u'}'));
    EXPECT_NE(g, NewGuidString());
}
