#include "publish/MobileRendition.h"
#include "support/TestEnv.h"

#include <QImage>
#include <QImageReader>

using namespace leafline;

TEST(RenditionSize, TwoStageRule)
{
    const struct {
        QSize picture;
        int side;
        QSize expected;
    } cases[] = {
        {{1000, 1414}, 1600, {1131, 1599}},
        {{1000, 1414}, 800, {565, 799}},
        {{1000, 1414}, 200, {141, 199}},
        {{600, 600}, 1600, {1600, 1600}},
        {{600, 600}, 200, {200, 200}},
        {{1414, 1000}, 1600, {1599, 1131}},
        {{1236, 1600}, 1600, {1236, 1600}},
        {{3, 4000}, 200, {}}, // too thin: the box has no width
        {{0, 100}, 200, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RenditionSize(c.picture, c.side), c.expected)
            << c.picture.width() << "x" << c.picture.height() << " @" << c.side;
}

class RenditionFilesTest : public test::TempFolderTest { };

TEST_F(RenditionFilesTest, WritesThreeJpegsOfTheRuleSizes)
{
    QImage picture(1000, 1414, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(WriteRenditions(picture, root() + "mobile/", "page1.jpg"));
    const struct {
        const char* folder;
        QSize size;
    } expected[] = {{"pages", {1131, 1599}}, {"medium", {565, 799}}, {"thumbs", {141, 199}}};
    for (const auto& e : expected) {
        QImageReader reader(root() + "mobile/content/" + e.folder + "/page1.jpg");
        EXPECT_EQ(reader.format(), "jpeg") << e.folder;
        EXPECT_EQ(reader.size(), e.size) << e.folder;
    }
    EXPECT_FALSE(WriteRenditions(QImage(), root() + "mobile/", "page2.jpg"));
}
