// The background gallery's categories, thumbnails and what a chosen thumbnail stands for.
#include "workspace/BackgroundGallery.h"
#include "foundation/Errors.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace leafline;

namespace {

class BackgroundGalleryTest : public test::TempFolderTest {
protected:
    // Writes a file below the test folder and makes its parent folders first. The ASSERT leaves
    // only this helper, so the calling test runs on after a failure.
    void touch(const QString& relative, const QByteArray& data = "x")
    {
        const QString path = root() + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
};

} // namespace

TEST_F(BackgroundGalleryTest, AThumbnailStandsForItsPictureAndFill)
{
    struct Case {
        QStringList files; // besides sea_thumb.jpg
        const char* picture;
        const char* fill;
    };
    // The cases fix the precedence: an swf wins over a jpg, and a jpg over a png. The fill comes
    // from the ini file and is empty without one.
    const Case cases[] = {
        {{"sea.jpg", "sea.ini"}, "sea.jpg", "Stretch"},
        {{"sea.jpg", "sea.swf", "sea.ini"}, "sea.swf", "Stretch"},
        {{"sea.png"}, "sea.png", ""},
        {{"sea.jpg", "sea.png"}, "sea.jpg", ""},
        {{}, "", ""}, // no picture: the category folder
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a folder of its own, g0 to g4, so files of an earlier case cannot be
        // picked up.
        const QString folder = QStringLiteral("g%1/blue/").arg(n++);
        touch(folder + "sea_thumb.jpg");
        for (const QString& file : c.files)
            touch(folder + file, file.endsWith(".ini") ? QByteArray("[info]\nfilltype=Stretch\n") : QByteArray("x"));
        const BackgroundChoice choice = BackgroundOf(root() + folder + "sea_thumb.jpg");
        EXPECT_EQ(choice.picture, root() + folder + QLatin1String(c.picture)) << c.picture;
        EXPECT_EQ(choice.fill, QLatin1String(c.fill)) << c.picture;
    }
}

TEST_F(BackgroundGalleryTest, CategoriesAreFoldersAndOnlyThumbnailsAreShown)
{
    touch("gallery/Sea/sea_thumb.jpg");
    touch("gallery/Sea/sea.jpg");
    touch("gallery/Sea/wave_thumb.png");
    touch("gallery/Sea/beach_thumb.jpg");
    // A folder without thumbnails still counts as a category, while the loose readme.txt does not.
    touch("gallery/Sky/.keep");
    touch("gallery/readme.txt");
    QStringList categories = GalleryCategories(root() + "gallery/");
    // Sorted here because the test does not depend on the order in which categories come.
    categories.sort();
    EXPECT_EQ(categories, QStringList({"Sea", "Sky"}));
    // The png thumbnail is left out, and the full paths are expected in name order, beach before
    // sea.
    EXPECT_EQ(CategoryThumbnails(root() + "gallery/Sea/"),
              QStringList({root() + "gallery/Sea/beach_thumb.jpg", root() + "gallery/Sea/sea_thumb.jpg"}));
    // A missing gallery folder is an error, not an empty list.
    EXPECT_THROW(GalleryCategories(root() + "missing/"), LeaflineError);
}
