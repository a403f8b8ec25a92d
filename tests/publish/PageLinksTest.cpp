// Links of PDF pages to other pages, read from the page SWF files for the HTML5 edition.
#include "publish/PageLinks.h"
#include "formats/swf/SwfWriter.h"
#include "publish/PublishTestSupport.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace leafline;

namespace {

class PageLinksTest : public test::TempFolderTest { };

// A page movie of 420 x 595 points as the page converter writes it, with the given metadata.
QByteArray pageMovie(const QString& metadata, bool compressed)
{
    SwfRect frame;
    frame.Xmax = 420 * 20;
    frame.Ymax = 595 * 20;
    SwfWriter writer(frame);
    writer.addFileAttributes(!metadata.isEmpty());
    writer.addBackgroundColor(Qt::white);
    if (!metadata.isEmpty())
        writer.addMetadata(metadata);
    SwfShape shape;
    shape.addRect(QRect(0, 0, frame.Xmax, frame.Ymax), shape.addFill(SwfFillStyle::solid(Qt::white)), 0);
    writer.placeObject(writer.addShape(shape), 1);
    writer.showFrame();
    return writer.toBytes(compressed);
}

TEST(PageLinks, MetadataLinksBecomeFractionsOfThePage)
{
    const struct {
        const char* link;
        int page; // 0: left out
        double x, y, width, height;
    } cases[] = {
        {R"(<link page="4" x="60" y="200" width="200" height="40"/>)", 4, 0.1429, 0.3361, 0.4762, 0.0672},
        // Reaching past the page: clipped to it.
        {R"(<link page="2" x="-20" y="580" width="100" height="40"/>)", 2, 0, 0.9748, 0.1905, 0.0252},
        {R"(<link page="0" x="1" y="1" width="10" height="10"/>)", 0, 0, 0, 0, 0},
        {R"(<link page="3" x="1" y="1" width="0" height="10"/>)", 0, 0, 0, 0, 0},
        {R"(<link page="3" x="one" y="1" width="10" height="10"/>)", 0, 0, 0, 0, 0},
        {R"(<link page="3" x="500" y="1" width="10" height="10"/>)", 0, 0, 0, 0, 0},
        {R"(<link x="1" y="1" width="10" height="10"/>)", 0, 0, 0, 0, 0},
    };
    // Each edge is rounded to a hundredth of a per cent, so a size can differ by one such step.
    constexpr double step = 1.5e-4;
    for (const auto& c : cases) {
        const QString xml =
            QStringLiteral("<page xmlns=\"urn:leafline:page\">") + QLatin1String(c.link) + QStringLiteral("</page>");
        const QList<PageLink> links = ParsePageLinks(xml, 420, 595);
        if (c.page == 0) {
            EXPECT_TRUE(links.isEmpty()) << c.link;
            continue;
        }
        ASSERT_EQ(links.size(), 1) << c.link;
        EXPECT_EQ(links[0].page, c.page);
        EXPECT_NEAR(links[0].x, c.x, step) << c.link;
        EXPECT_NEAR(links[0].y, c.y, step) << c.link;
        EXPECT_NEAR(links[0].width, c.width, step) << c.link;
        EXPECT_NEAR(links[0].height, c.height, step) << c.link;
    }
    EXPECT_TRUE(ParsePageLinks(QStringLiteral("<page><link page=\"2\""), 420, 595).isEmpty());
    EXPECT_TRUE(ParsePageLinks(QStringLiteral("<page/>"), 420, 595).isEmpty());
}

TEST_F(PageLinksTest, ReadFromThePageFileTheConverterWrites)
{
    const QString meta = QStringLiteral(R"(<page xmlns="urn:leafline:page"><link page="3" x="42" y="59.5" )"
                                        R"(width="84" height="119"/></page>)");
    const QString linked = root() + "linked.swf";
    test::writeBytes(linked, pageMovie(meta, true));
    const QList<PageLink> links = PageLinksOfSwf(linked);
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].page, 3);
    EXPECT_NEAR(links[0].x, 0.1, 1e-4);
    EXPECT_NEAR(links[0].y, 0.1, 1e-4);
    EXPECT_NEAR(links[0].width, 0.2, 1e-4);
    EXPECT_NEAR(links[0].height, 0.2, 1e-4);

    // A page without links, a damaged file, a missing file and a picture have none.
    const QString plain = root() + "plain.swf";
    test::writeBytes(plain, pageMovie(QString(), false));
    test::writeBytes(root() + "damaged.swf", test::readBytes(linked).left(40));
    test::writePicture(root() + "page.jpg", {42, 59});
    for (const char* name : {"plain.swf", "damaged.swf", "missing.swf", "page.jpg"})
        EXPECT_TRUE(PageLinksOfSwf(root() + name).isEmpty()) << name;
}

} // namespace
