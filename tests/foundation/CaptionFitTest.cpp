/*
 * Checks how FitCaption shortens a caption to a pixel width measured with the font.
 */
#include "foundation/CaptionFit.h"

#include <QFont>
#include <gtest/gtest.h>

using namespace leafline;

TEST(CaptionFit, CutsAtTheFirstPrefixThatIsTooWide)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    const QFontMetrics m(font);
    const QString text = QStringLiteral("A rather long project name");
    EXPECT_EQ(FitCaption(QStringLiteral("abcd"), m, 1), QStringLiteral("abcd")); // four characters stay whole
    EXPECT_EQ(FitCaption(text, m, 10000), text);
    const int limit = m.horizontalAdvance(text.left(9)); // the first 10 characters are too wide
    // Ten characters are the first prefix over the limit; six are kept, and the dots bring the
    // result to nine.
    EXPECT_EQ(FitCaption(text, m, limit), text.left(6) + QStringLiteral("..."));
}
