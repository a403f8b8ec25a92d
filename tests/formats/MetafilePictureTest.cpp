// Windows metafiles become the PNG pictures they draw, and are imported as pictures.
// The fixtures draw a red 180 x 80 box with a blue circle in its middle.
#include "formats/MetafilePicture.h"
#include "import/ThreadImportOther.h"
#include "support/TestEnv.h"

#include "import/ImportTestSupport.h"
#include "storage/StorageTestSupport.h"

#include "foundation/PathGetter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace leafline {
namespace {

QString fixture(const QString& name) { return QStringLiteral(LEAFLINE_SOURCE_DIR "/tests/formats/fixtures/") + name; }

// Limits instead of exact colours leave room for blended or slightly shifted pixels. No pixel can
// pass both tests, since red needs a blue part below 100 and blue needs one above 150.
bool reddish(QRgb p) { return qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100; }
bool bluish(QRgb p) { return qBlue(p) > 150 && qRed(p) < 100; }

// The drawing, whatever the scale: a box of the fixture's proportions, red at its sides and
// blue in its middle.
void expectDrawing(const QString& png)
{
    const QImage image(png);
    ASSERT_FALSE(image.isNull()) << png.toStdString();
    // 180 / 80 is 2.25, so ratios from 2.10 to 2.40 pass. The cast matters: whole-number division
    // would cut the ratio to 2.
    EXPECT_NEAR(double(image.width()) / image.height(), 180.0 / 80.0, 0.15) << image.width() << "x" << image.height();
    const int midY = image.height() / 2;
    EXPECT_TRUE(bluish(image.pixel(image.width() / 2, midY)));
    // For an image 180 pixels wide these are x = 15 and x = 165, close to both edges, so a wide
    // page margin left around the box would be noticed.
    for (const int x : {image.width() / 12, image.width() * 11 / 12})
        EXPECT_TRUE(reddish(image.pixel(x, midY))) << x;
}

class MetafilePictureTest : public test::ImportWorkerTest { };

TEST_F(MetafilePictureTest, MetafilesBecomeTheirDrawingCutFromThePage)
{
    // The last four characters of each name are its suffix, so the copies keep ".emf" and ".wmf".
    for (const char* name : {"drawing.emf", "drawing.wmf"}) {
        SCOPED_TRACE(name);
        // The user's file name has blanks and a leading dash: it never reaches a command line.
        const QString source = sources + QStringLiteral("-my drawing ") + QString::fromLatin1(name).right(4);
        ASSERT_TRUE(QFile::copy(fixture(QString::fromLatin1(name)), source));
        ASSERT_TRUE(IsMetafile(source));
        const QString png = root() + QStringLiteral("out.png");
        ASSERT_TRUE(ConvertMetafileToPng(source, png));
        expectDrawing(png);
    }
}

TEST_F(MetafilePictureTest, WhatCannotBeDrawnLeavesNoPicture)
{
    const test::TestLog log(root() + QStringLiteral("log/"));
    test::WriteFile(sources + "garbage.emf", "not a metafile at all");
    ASSERT_TRUE(QFile::copy(fixture("drawing.emf"), sources + "stopped.emf"));
    MetafileOptions stopped;
    // The stop is requested before the conversion begins, and the copy of these options in the
    // table has to carry it.
    stopped.stop.stop();
    MetafileOptions noProgram;
    noProgram.officeProgram = root() + QStringLiteral("no-such-office");
    // The last two cases use a good drawing, so it is their options alone that make the conversion
    // fail.
    struct Case {
        const char* name;
        QString source;
        MetafileOptions options;
    } const cases[] = {
        {"garbage", sources + "garbage.emf", {}},
        {"missing", sources + "missing.wmf", {}},
        {"stopped", sources + "stopped.emf", stopped},
        {"no converter", sources + "stopped.emf", noProgram},
    };
    const QString target = root() + QStringLiteral("out.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file already stands at the target before each case, so the check below also proves
        // that a failure removes an older picture.
        test::WriteFile(target, "left over");
        EXPECT_FALSE(ConvertMetafileToPng(c.source, target, c.options));
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    EXPECT_TRUE(log.contains(QStringLiteral("Metafile conversion")));
}

TEST_F(MetafilePictureTest, ImportedMetafilesAreStoredAsPngPages)
{
    ASSERT_TRUE(QFile::copy(fixture("drawing.wmf"), sources + "chart.wmf"));
    ImportJob job = newJob();
    TImportOtherThread worker(job);
    const PageFolders folders(files);
    ASSERT_TRUE(folders.makeFolders("en"));
    const ImportedPicture stored = worker.StorePicture(sources + "chart.wmf", "en");
    EXPECT_EQ(stored.filetype, 0);
    // The stored name keeps the base name, adds the worker's guid and changes the suffix to match
    // the new format.
    EXPECT_EQ(QFileInfo(stored.low).fileName(), QStringLiteral("chart_") + worker.guid() + QStringLiteral(".png"));
    QImageReader reader(stored.low);
    // Makes the reader ignore the .png suffix and go by the bytes, so a metafile that was merely
    // renamed would not pass.
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), "png");
    EXPECT_EQ(reader.size(), stored.size);
    expectDrawing(stored.low);
    EXPECT_TRUE(QFileInfo(stored.thumbnail).isFile());
}

} // namespace
} // namespace leafline
