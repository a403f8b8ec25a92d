/*
 * Checks how a file is recognised as an image, how stored colours become ARGB values and how a
 * picture is scaled into a box. Recognition and scaling run through tables of cases on files in
 * the temporary folder; the colour checks need no files.
 */
#include "foundation/ImageUtils.h"
#include "foundation/Errors.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

using namespace leafline;

class ImageUtilsTest : public test::TempFolderTest {
protected:
    QString write(const QString& name, const QByteArray& data)
    {
        QFile f(root() + name);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return root() + name;
    }
};

TEST_F(ImageUtilsTest, IsImageFileByExtensionAndByContent)
{
    // The first six of the eight signature bytes of a PNG. No picture data follows, so a match can
    // rest only on the leading bytes.
    const QByteArray png("\x89PNG\r\n", 6);
    struct Case {
        const char* name;
        QByteArray data;
        bool byExtension;
        bool expected;
    };
    // By extension the content is ignored: an empty a.jpg passes and a.tif fails. By content the
    // name still has a say: the same PNG bytes pass as picture.dat but fail as a.pdf or without an
    // extension.
    const Case cases[] = {
        {"a.jpg", "", true, true},           {"a.JPEG", "", true, true},
        {"a.tif", "II", true, false},        {"a.pdf", png, false, false},
        {"a.swf", "\xFF\xD8", false, false}, {"noext", png, false, false},
        {"picture.dat", png, false, true},   {"photo.x", QByteArray("\xFF\xD8\xFF", 3), false, true},
        {"bitmap.x", "BM", false, true},     {"empty.x", "", false, false},
        {"text.x", "hello", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsImageFile(write(QLatin1String(c.name), c.data), c.byExtension), c.expected) << c.name;
    EXPECT_TRUE(IsSwfFile(QStringLiteral("x/Movie.SWF")));
}

TEST(Colours, ArgbAndSwap)
{
    EXPECT_EQ(ColorToArgb(0x0000FF, 10), 0xFFFF0000u); // stored blue-high: 0x0000FF is red
    // The second argument runs from 0, transparent, to 10, opaque. The colour bytes change order,
    // so 0x123456 becomes 0x563412.
    EXPECT_EQ(ColorToArgb(0x123456, 0), 0x00563412u);
    // Half strength is 5 * 255 / 10 = 127.5, which ends up as 127, not 128.
    EXPECT_EQ(ColorToArgb(0xFFFFFF, 5) >> 24, 127u);
    EXPECT_EQ(SwapRedBlue(0x112233), 0x332211u);
    EXPECT_EQ(SwapRedBlue(SwapRedBlue(0xA1B2C3)), 0xA1B2C3u);
}

TEST_F(ImageUtilsTest, ResizeFitsIntoTheBoxKeepingTheAspect)
{
    QImage source(400, 200, QImage::Format_RGB32);
    source.fill(Qt::red);
    ASSERT_TRUE(source.save(root() + "wide.png"));

    struct Case {
        int maxW;
        int maxH;
        const char* target;
        QSize expected;
    };
    // The smaller scale wins. For 400x200 in 100x100 the scales are 0.25 and 0.5, giving 100x50;
    // in 400x50 they are 1 and 0.25, giving 100x50 again.
    const Case cases[] = {
        {100, 100, "a.jpg", {100, 50}}, // wider than the box: width decides
        {400, 50, "b.png", {100, 50}},  // taller relative to the box: height decides
        {0, 0, "c.bmp", {400, 200}},    // no maximum: original size
    };
    for (const Case& c : cases) {
        // The two limits are not neighbours in the call: the width comes before the interpolation,
        // the height after it.
        ResizeImageToFile(root() + "wide.png", root() + c.target, c.maxW, Interpolation::High, c.maxH);
        EXPECT_EQ(QImageReader(root() + c.target).size(), c.expected) << c.target;
    }
    EXPECT_THROW(ResizeImageToFile(root() + "missing.png", root() + "x.png", 10, Interpolation::Default, 10),
                 LeaflineError);
    // The source is fine here; the unknown extension of the target alone must make the call throw.
    EXPECT_THROW(ResizeImageToFile(root() + "wide.png", root() + "x.xyz", 10, Interpolation::Default, 10),
                 LeaflineError);
}
