// The publish dialog's zoom pictures: the choice is remembered for the next publication and
// a book published with it carries a picture of every SWF page at twice its reading size.
#include "formats/swf/SwfWriter.h"
#include "foundation/AppConfig.h"
#include "foundation/ConfigSetting.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"
#include "model/BookProj.h"
#include "model/MainProject.h"
#include "publish/PublishTestSupport.h"
#include "publish/PublishThread.h"
#include "publish/ui/PublishForm.h"
#include "support/TestEnv.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImageReader>
#include <QRadioButton>
#include <QThread>

using namespace leafline;

namespace {

class PublishZoomQualityTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
        Config().Load(userDir());
        Config().WriteSetting("Output", root() + "out/");
        Config().WriteSetting("ZoomQuality", "0");
    }
    void TearDown() override { SetUILanguage(nullptr); }

    // A book of one page made from a PDF page: its SWF file as the import leaves it.
    void makeBook()
    {
        project.PageWidth = 420;
        project.PageHeight = 595;
        project.Langs = QStringLiteral("en");
        project.book->pagewidth = 420;
        project.book->pageheight = 595;
        test::addChapters(*project.book, {1});
        // The page: a red rectangle on white, drawn from its vector shape.
        SwfRect frame;
        frame.Xmax = 420 * 20;
        frame.Ymax = 595 * 20;
        SwfWriter writer(frame);
        writer.addFileAttributes(false);
        writer.addBackgroundColor(Qt::white);
        SwfShape shape;
        shape.addRect(QRect(800, 800, 6000, 8000), shape.addFill(SwfFillStyle::solid(QColor(200, 40, 40))), 0);
        writer.placeObject(writer.addShape(shape), 1);
        writer.showFrame();
        const QString swf = paths::WorkDir() + QStringLiteral("files/pages/en/low/page_1.swf");
        test::writeBytes(swf, writer.toBytes(false));
        Tsrc* src = static_cast<Timg*>(project.book->PageAt(0)->Items(0))->AddSrc();
        src->lang = QStringLiteral("en");
        src->nodevalue = swf;
    }

    TProject project;
};

TEST_F(PublishZoomQualityTest, TheChoiceIsRememberedAndTheBookCarriesTheZoomPictures)
{
    makeBook();
    {
        TPublishForm form(project, TPublishForm::Mode::Normal);
        auto* zoom = form.findChild<QCheckBox*>("rck_zoomquality");
        ASSERT_NE(zoom, nullptr);
        EXPECT_EQ(zoom->text(), QStringLiteral("Sharper zoom (larger book)"));
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(zoom);
        ASSERT_NE(access, nullptr);
        EXPECT_EQ(access->text(QAccessible::Name), zoom->text());
        EXPECT_FALSE(zoom->isChecked());
        // The HTML5 edition alone has no zoom pictures: the box is hidden and not asked for.
        form.findChild<QRadioButton*>("rrb_mobile")->click();
        EXPECT_TRUE(zoom->isHidden());
        zoom->setChecked(true);
        EXPECT_FALSE(form.request().zoomQuality);
        form.findChild<QRadioButton*>("rrb_html")->click();
        EXPECT_FALSE(zoom->isHidden());
        form.setName("Zoomed");
        form.accept();
        ASSERT_EQ(form.result(), TBaseForm::mrOk);
        ASSERT_TRUE(form.request().zoomQuality);

        TPublishThread worker(form.request(), project);
        worker.start();
        worker.wait();
        ASSERT_TRUE(worker.succeeded()) << worker.errorString().toStdString();
    }
    const QString book = root() + "out/Zoomed/";
    const QString zoomPicture = book + "files/pages/en/zoom/page0001.jpg";
    const QSize size = QImageReader(zoomPicture).size();
    EXPECT_EQ(std::max(size.width(), size.height()), 3200) << zoomPicture.toStdString();
    EXPECT_TRUE(test::readText(book + "book.xml").contains("files/pages/en/zoom/page0001.jpg"));

    // Kept in the settings file: a dialog opened after a new start offers the same choice,
    // and unchecking it publishes without zoom pictures.
    Config().Load(userDir());
    TPublishForm again(project, TPublishForm::Mode::Normal);
    auto* zoom = again.findChild<QCheckBox*>("rck_zoomquality");
    EXPECT_TRUE(zoom->isChecked());
    zoom->setChecked(false);
    again.accept();
    EXPECT_FALSE(again.request().zoomQuality);
    EXPECT_EQ(ReadSetting("ZoomQuality"), QStringLiteral("0"));
}

// The dialog with the box checked, for the documentation (only when a folder is given).
TEST_F(PublishZoomQualityTest, Screenshot)
{
    const QString folder = qEnvironmentVariable("LEAFLINE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "LEAFLINE_SCREENSHOT_DIR is not set";
    TPublishForm form(TPublishForm::Mode::Normal);
    form.setFolder(QDir::homePath() + "/Books");
    form.findChild<QCheckBox*>("rck_zoomquality")->setChecked(true);
    form.show();
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    ASSERT_TRUE(form.grab().save(folder + QStringLiteral("/publish-zoom-quality.png")));
}

} // namespace
