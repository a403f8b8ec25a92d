// The bookcase's look (selection colour, background, caption font, cover fill), its four view
// kinds, the help file of the Help menu, the publish dialog's help links and a new project
// from a published book.
#include "catalogue/ui/BookcaseView.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"
#include "foundation/UserNotice.h"
#include "foundation/ui/BaseForm.h"
#include "model/MainProject.h"
#include "publish/ui/PublishForm.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"
#include "ui/UiFlow.h"
#include "workspace/ui/MainForm.h"
#include "workspace/ui/WelcomePage.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QUrl>

#include <functional>

using namespace leafline;

namespace {

// Records the addresses the program hands to the desktop instead of opening them.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    // Handlers are called by slot name through the meta-object, so open must stay a slot under
    // exactly that name. Other schemes than these four would still reach the real desktop.
    UrlRecorder()
    {
        for (const char* scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    // URL handlers belong to the whole process, one for each scheme, so they are given back here.
    // Two recorders alive at once would not share: the later one takes the schemes over, and its
    // end leaves the earlier one without them.
    ~UrlRecorder() override
    {
        for (const char* scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// Creates the folders on the way, and QImage::save picks the format from the file extension. A
// failed save ends just this helper, because ASSERT returns from the function it stands in; the
// calling test runs on with the failure recorded.
void writePicture(const QString& path, int width, int height, QColor colour)
{
    QDir().mkpath(QFileInfo(path).path());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path));
}

int pixelsOf(const QImage& image, const std::function<bool(QColor)>& test)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

} // namespace

class BookCaseViewTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
    }
    // The interface language is global state, so it is reset to none and the next test does not
    // inherit it.
    void TearDown() override { SetUILanguage(nullptr); }
};

TEST_F(BookCaseViewTest, ThePropertiesChangeWhatTheBookcaseDraws)
{
    const QString wide = root() + "wide.png";
    writePicture(wide, 200, 100, QColor(220, 20, 20)); // twice as wide as high
    // Each call builds a new bookcase, so no setting leaks from one picture into the next. setUp
    // runs after both items are added, so that a setup can select index 0. grab() renders the
    // widget without it being shown on a screen.
    const auto shelf = [&](const std::function<void(TQelBookcase&)>& setUp) {
        TQelBookcase bookcase;
        bookcase.resize(420, 260); // two places: both books on the first page
        bookcase.AddItem(wide, 0);
        // No picture is ever written under this name, so the second book has no cover and its
        // caption is there to be drawn.
        bookcase.AddItem(root() + "none.png", 1, QStringLiteral("Caption of a book without cover"));
        setUp(bookcase);
        return bookcase.grab().toImage();
    };
    // A range instead of equality, because scaling the cover may blend its edge pixels with their
    // surroundings. The cover's own colour (220, 20, 20) lies well inside it.
    const auto red = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    // Exact comparison is enough for the frame and the background: both are looked for in the very
    // colour that was set, and blended edge pixels simply do not count.
    const auto magenta = [](QColor c) { return c == QColor(200, 0, 200); };
    const auto green = [](QColor c) { return c == QColor(10, 200, 10); };
    const auto white = [](QColor c) { return c.lightness() > 240; };
    // One row draws two bookcases, one prepared by setUp and one by compareWith, and counts the
    // pixels that satisfy the same test in both. Comparing two counts avoids fixed pixel numbers,
    // which would depend on fonts and layout.
    struct Case {
        const char* name;
        std::function<void(TQelBookcase&)> setUp;
        std::function<bool(QColor)> pixel;
        std::function<void(TQelBookcase&)> compareWith;
        bool more; // more such pixels than with compareWith
    } const cases[] = {
        {"SelectColor frames the selected book",
         [](TQelBookcase& b) {
             // The picture to compare with sets the same colour but selects nothing, so the extra
             // magenta pixels can come only from the selection and not from the colour being set.
             b.SetSelectColor(QColor(200, 0, 200));
             b.SetSelectedIndex(0);
         },
         magenta, [](TQelBookcase& b) { b.SetSelectColor(QColor(200, 0, 200)); }, true},
        {"BookBgColor fills the background", [](TQelBookcase& b) { b.SetBookBgColor(QColor(10, 200, 10)); }, green,
         [](TQelBookcase&) {}, true},
        {"Maximum fill covers the whole place",
         [](TQelBookcase& b) { b.SetBookFillStyle(TQelBookcase::FillStyle::Maximum); }, red,
         [](TQelBookcase& b) { b.SetBookFillStyle(TQelBookcase::FillStyle::Minimum); }, true},
        {"Font draws the captions",
         [](TQelBookcase& b) {
             // Starts from the bookcase's own font, so the size is the one thing that differs
             // between the two pictures: 22 pixels here against 8 in the comparison. Larger glyphs
             // leave more near-white pixels.
             QFont big = b.Font();
             big.setPixelSize(22);
             b.SetFont(big);
         },
         white,
         [](TQelBookcase& b) {
             QFont small = b.Font();
             small.setPixelSize(8);
             b.SetFont(small);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int with = pixelsOf(shelf(c.setUp), c.pixel);
        const int without = pixelsOf(shelf(c.compareWith), c.pixel);
        EXPECT_GT(with, without);
    }
    // Minimum fill shows the whole cover: as wide as the place, half as high.
    const int minimum =
        pixelsOf(shelf([](TQelBookcase& b) { b.SetBookFillStyle(TQelBookcase::FillStyle::Minimum); }), red);
    const int maximum =
        pixelsOf(shelf([](TQelBookcase& b) { b.SetBookFillStyle(TQelBookcase::FillStyle::Maximum); }), red);
    // The cover is twice as wide as high. In a place of, say, 100 by 150 pixels, minimum fill
    // would paint 100 x 50 = 5000 red pixels and maximum fill 100 x 150 = 15000. The factor
    // exceeds 2 as long as the place is higher than wide.
    EXPECT_GT(maximum, 2 * minimum);

    // They are properties of the control under the names its users know.
    TQelBookcase bookcase;
    // QObject::property answers an invalid QVariant for an unknown name, so a renamed or dropped
    // property fails here with its name.
    for (const char* name : {"SelectColor", "BookBgColor", "Font", "BookFillStyle"})
        EXPECT_TRUE(bookcase.property(name).isValid()) << name;
    // Written by name and read back through the typed getter, which shows that the property and
    // the accessor work on the same value.
    bookcase.setProperty("BookFillStyle", QVariant::fromValue(TQelBookcase::FillStyle::Maximum));
    EXPECT_EQ(bookcase.BookFillStyle(), TQelBookcase::FillStyle::Maximum);
}

TEST_F(BookCaseViewTest, EachOfTheFourViewButtonsShowsItsKindOfBooks)
{
    // One book for each kind, in a folder named after the kind, written before the main form is
    // built. The kind is part of the book's name, so the picture path later tells which folder a
    // view has listed.
    for (const char* kind : {"project", "published", "build-in", "online"}) {
        const QString name = QStringLiteral("Book of ") + QLatin1String(kind);
        writePicture(userDir() + QLatin1String(kind) + u'/' + name + u'/' + name + ".jpg", 60, 80, Qt::darkCyan);
    }
    TMainForm form;
    TQelBookcase* bookcase = form.welcomePage()->bookcase();
    const struct {
        const char* button;
        const char* kind;
    } views[] = {
        {"rbt_view_buildin", "build-in"},
        {"rbt_view_online", "online"},
        {"rbt_view_published", "published"},
        {"rbt_view_project", "project"},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.button);
        auto* button = form.welcomePage()->findChild<QPushButton*>(QLatin1String(v.button));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->text().isEmpty());
        button->click();
        EXPECT_TRUE(button->isChecked());
        // Exactly one book after each click also shows that a view replaces the previous list: if
        // it were appended to, the second view would already count 2. The check is fatal because
        // item 0 is read next.
        ASSERT_EQ(bookcase->Count(), 1);
        EXPECT_TRUE(bookcase->ItemPicture(0).contains(QStringLiteral("Book of ") + QLatin1String(v.kind)));
    }
}

TEST_F(BookCaseViewTest, TheHelpItemOpensTheShippedHelpFileOrSaysItIsMissing)
{
    // The build typesets the help text into the installation folder.
    const QString shipped = paths::AppDir() + "Help.pdf";
    ASSERT_TRUE(QFileInfo(shipped).isFile());
    QFile pdf(shipped);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // A PDF file begins with these five bytes, so an empty file or one of another type under this
    // name does not pass.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");

    // An installation folder without the file: the same folder less Help.pdf.
    const QString bare = root() + "bare-appdir/";
    QDir().mkpath(bare);
    // Links instead of copies keep the second folder cheap, while everything else in the
    // installation folder can still be found through it. The help file is thus the single
    // difference between the two cases.
    for (const QFileInfo& entry : QDir(paths::AppDir()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry.fileName() != QLatin1String("Help.pdf"))
            QFile::link(entry.absoluteFilePath(), bare + entry.fileName());

    // Both folders are worked out here, before the loop redirects the program, so paths::AppDir()
    // still names the real installation folder.
    const struct {
        const char* name;
        QString appDir;
        bool opened;
    } cases[] = {
        {"shipped", paths::AppDir(), true},
        {"missing", bare, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The variable has to be set before paths::initialize runs, and the form is built after
        // both, so that it works with this case's folder.
        qputenv("LEAFLINE_APPDIR", c.appDir.toUtf8());
        paths::initialize(QStringLiteral(LEAFLINE_TEST_BINDIR));
        UrlRecorder recorder;
        TMainForm form;
        QAction* item = form.findChild<QAction*>("mi_help_pdf");
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), GetMenuText("MENU_HELP_PDF"));
        QString warning;
        // Has to be arranged before trigger(): the message box is modal, so trigger() does not
        // return until it has been answered.
        if (!c.opened)
            test::PressInNextMessageBox(QMessageBox::Ok, &warning);
        item->trigger();
        if (c.opened) {
            ASSERT_EQ(recorder.urls.size(), 1);
            EXPECT_EQ(recorder.urls.first().toLocalFile(), c.appDir + "Help.pdf");
        } else {
            EXPECT_TRUE(recorder.urls.isEmpty());
            EXPECT_EQ(warning, GetConstText("CONST_HELP_MISSING").arg(c.appDir + "Help.pdf"));
        }
    }
    // Environment and paths are shared by the whole process, so they are pointed back to the test
    // installation for the tests that follow.
    qputenv("LEAFLINE_APPDIR", LEAFLINE_TEST_APPDIR);
    paths::initialize(QStringLiteral(LEAFLINE_TEST_BINDIR));
}

TEST_F(BookCaseViewTest, ThePublishDialogsHelpLinksOpenTheVendorsPages)
{
    const QString advice = QStringLiteral("https://vendor.example/formats");
    const QString video = QStringLiteral("https://vendor.example/video");
    // A row gives the two addresses handed to the dialog and what must come of them. Without
    // addresses the three controls stay but are disabled; in video mode the second link is hidden,
    // so it has no entry among the clicks.
    const struct {
        const char* name;
        TPublishForm::Mode mode;
        QString formats;
        QString video;
        QList<std::pair<const char*, QString>> opens; // control clicked -> address opened
        QList<const char*> disabled;
        bool tipShown;
    } cases[] = {
        {"both",
         TPublishForm::Mode::Normal,
         advice,
         video,
         {{"lb_link1", advice}, {"rbt_help", advice}, {"lb_link2", video}},
         {},
         true},
        {"video mode", TPublishForm::Mode::Video, advice, video, {{"lb_link1", advice}}, {}, false},
        {"no addresses",
         TPublishForm::Mode::Batch,
         QString(),
         QString(),
         {},
         {"lb_link1", "rbt_help", "lb_link2"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UrlRecorder recorder;
        TPublishForm form(c.mode);
        form.setHelpPages(c.formats, c.video);
        // isVisible() is false for every child of a window that has not been shown, so the dialog
        // is shown before the link's visibility is read.
        form.show();
        EXPECT_EQ(form.findChild<QPushButton*>("lb_link2")->isVisible(), c.tipShown);
        for (const char* name : c.disabled)
            EXPECT_FALSE(form.findChild<QPushButton*>(QLatin1String(name))->isEnabled()) << name;
        for (const auto& [name, address] : c.opens) {
            // Emptied before each click, so the comparison below demands exactly one address for
            // this control and ignores what the earlier ones opened.
            recorder.urls.clear();
            auto* link = form.findChild<QPushButton*>(QLatin1String(name));
            ASSERT_NE(link, nullptr) << name;
            // A button may do with an icon and a tool tip, but not with neither text nor tip.
            EXPECT_FALSE(link->text().isEmpty() && link->toolTip().isEmpty()) << name;
            link->click();
            EXPECT_EQ(recorder.urls, QList<QUrl>{QUrl(address)}) << name;
        }
    }
}

TEST_F(BookCaseViewTest, NewFromSelectOnAPublishedBookTakesItsSettingsWithoutWhatLeadsOut)
{
    // A published book: book.swf and the project document beside its folders, naming its
    // background inside and its logo outside.
    const QString secret = root() + "secret.txt";
    // The file really exists, so the logo cannot be dropped just because its picture is not found.
    QFile(secret).open(QIODevice::WriteOnly);
    const QString book = userDir() + "published/Holiday/";
    writePicture(book + "Holiday.jpg", 60, 80, Qt::darkYellow);
    QFile swf(book + "book.swf");
    ASSERT_TRUE(swf.open(QIODevice::WriteOnly));
    swf.write("FWS");
    swf.close();
    writePicture(book + "files/elements/bg.jpg", 40, 40, Qt::darkGreen);
    TProject published;
    published.Backgd->UseBackImg = true;
    // A path relative to the book's folder, written with backslashes. It has to be resolved to the
    // bg.jpg written above for the new project to get its picture.
    published.Backgd->ImagePath = QStringLiteral("files\\elements\\bg.jpg");
    published.Logo->UseLogo = true;
    published.Logo->ImagePath = secret;
    // The published book has one page, which gives the later page count of 0 its meaning: the
    // settings are taken and the pages are not.
    published.book->AddChapter()->AddPage();
    published.SaveToFile(book + "files/other/project.xml");

    TMainForm form;
    form.show();
    form.findChild<QPushButton*>("rbt_view_published")->click();
    TQelBookcase* bookcase = form.welcomePage()->bookcase();
    ASSERT_EQ(bookcase->Count(), 1);
    bookcase->SetSelectedIndex(0);
    struct RecordingSink : NoticeSink {
        void warning(const QString& text) override { texts << text; }
        QStringList texts;
    } notices;
    // The sink is a local object, so the previous one is put back right after the click; otherwise
    // the program would keep a pointer to it beyond this test.
    NoticeSink* previous = setNoticeSink(&notices);
    form.findChild<QPushButton*>("rbt_new_from")->click();
    setNoticeSink(previous);

    ASSERT_NE(form.project(), nullptr);
    EXPECT_TRUE(form.project()->ProjectName().isEmpty());
    EXPECT_EQ(form.project()->book->PageCount(), 0);
    const QString background = form.project()->Backgd->ImagePath();
    EXPECT_TRUE(background.startsWith(paths::WorkDir())) << background.toStdString();
    // The size identifies the picture: the background is 40 by 40, while the book's cover is 60 by
    // 80.
    EXPECT_TRUE(QImage(background).size() == QSize(40, 40));
    EXPECT_TRUE(form.project()->Logo->ImagePath().isEmpty());
    ASSERT_EQ(notices.texts.size(), 1); // the user is told of the logo left out
    EXPECT_TRUE(notices.texts.first().contains(QStringLiteral("1"))) << notices.texts.first().toStdString();
}

// The bookcase with its four view buttons, and the publish dialog with its help links, for
// the documentation (see ScreenshotTest for how to take them).
class ScreenshotBookcaseTest : public test::TempFolderTest { };

TEST_F(ScreenshotBookcaseTest, BookcaseAndPublishHelp)
{
    const QString folder = qEnvironmentVariable("LEAFLINE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "LEAFLINE_SCREENSHOT_DIR is not set";
    // This fixture has no SetUp or TearDown of its own, so the test loads the language here and
    // resets it at its end.
    LoadUILanguage();
    qApp->setStyleSheet(TBaseForm::styleSheet());
    const struct {
        const char* name;
        QColor colour;
    } books[] = {
        {"Annual report 2026", QColor(0x2f, 0x87, 0x97)},
        {"Travel diary", QColor(0xc0, 0x6c, 0x2b)},
        {"Product catalogue", QColor(0x5b, 0x4a, 0x9b)},
    };
    for (const auto& b : books)
        writePicture(userDir() + "project/" + b.name + "/" + b.name + ".jpg", 120, 160, b.colour);
    // Runs the event loop 20 times with 20 ms pauses, at least 400 ms in all, so that layout and
    // delayed painting are done before the picture is taken. A failed save ends this lambda, not
    // the test.
    const auto shoot = [&](QWidget* w, const QString& name) {
        w->show();
        for (int i = 0; i < 20; ++i) {
            QApplication::processEvents();
            QThread::msleep(20);
        }
        ASSERT_TRUE(w->grab().save(folder + u'/' + name + QStringLiteral(".png")));
    };
    TMainForm main;
    main.welcomePage()->bookcase()->SetBookFillStyle(TQelBookcase::FillStyle::Maximum);
    main.welcomePage()->bookcase()->SetSelectedIndex(1);
    shoot(&main, "bookcase-views");
    TPublishForm publish(TPublishForm::Mode::Normal);
    publish.setHelpPages(QStringLiteral("https://vendor.example/formats"),
                         QStringLiteral("https://vendor.example/video"));
    publish.setFolder(QDir::homePath() + "/Books");
    shoot(&publish, "publish-help-links");
    SetUILanguage(nullptr);
}

#include "BookCaseViewTest.moc"
