/*
 * Checks the editor's rules that can be worked out without a running movie: page numbering across
 * chapters, the choice of movie and canvas size, zoom and panel geometry, layer moves, the
 * elements made by the insert tools, free file names, the screenshot crop and the cleaning of HTML
 * text. Most tests run a table of inputs through one or two free functions. Those that need a
 * document get a small book from bookOf(), and only the file name test touches the disk.
 */
#include "pageeditor/EditorRules.h"
#include "model/BookProj.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace leafline;

namespace {

// A book whose chapters hold the given numbers of pages.
std::unique_ptr<TBook> bookOf(std::initializer_list<int> counts)
{
    // A count of 0 gives a chapter without pages, which the numbering test needs. The page size of
    // 500 by 700 is what the canvas test builds on.
    auto book = std::make_unique<TBook>();
    for (int count : counts) {
        Tchapter* chapter = book->AddChapter();
        chapter->pagewidth = 500;
        chapter->pageheight = 700;
        for (int i = 0; i < count; ++i)
            chapter->AddPage();
    }
    return book;
}

TEST(EditorRules, LinearPageNumbersWalkTheChapters)
{
    struct Case {
        std::initializer_list<int> chapters;
        int linear;
        PageAddress address;
    };
    // Linear numbers start at 0 and run on through the chapters. With 1, 4 and 1 pages, number 5
    // skips 1 + 4 pages and is page 0 of chapter 2, while 6 is one past the end and gives {-1,
    // -1}. An empty chapter takes up no number, so in {0, 3} number 2 is page 2 of chapter 1.
    const Case cases[] = {
        {{5}, 0, {0, 0}},       {{5}, 4, {0, 4}},       {{5}, 5, {-1, -1}},     {{1, 4, 1}, 0, {0, 0}},
        {{1, 4, 1}, 1, {1, 0}}, {{1, 4, 1}, 4, {1, 3}}, {{1, 4, 1}, 5, {2, 0}}, {{1, 4, 1}, 6, {-1, -1}},
        {{0, 3}, 2, {1, 2}},    {{2, 3}, -1, {-1, -1}},
    };
    for (const Case& c : cases) {
        auto book = bookOf(c.chapters);
        EXPECT_EQ(PageOfLinear(*book, c.linear), c.address) << c.linear;
        // The way back is checked only for real pages, because {-1, -1} stands for any number out
        // of range.
        if (c.address.chapter >= 0)
            EXPECT_EQ(LinearPageNumber(*book, c.address), c.linear);
    }
}

TEST(EditorRules, MovieAndCanvasByChapterAndOrientation)
{
    auto book = bookOf({1, 2, 1});
    book->Chapter(1)->Page(1)->landscape = true;
    book->Chapter(2)->Page(0)->landscape = true;
    struct Case {
        PageAddress address;
        const char* movie;
        QSize canvas;
    };
    // The first and the last chapter use the cover movie, the middle one the plain movie.
    // Landscape picks the LS variant and doubles the canvas width from 500 to 1000, with the
    // height unchanged.
    const Case cases[] = {
        {{0, 0}, "PageEditorCover.swf", {500, 700}},
        {{1, 0}, "PageEditor.swf", {500, 700}},
        {{1, 1}, "LSPageEditor.swf", {1000, 700}},
        {{2, 0}, "LSPageEditorCover.swf", {1000, 700}},
    };
    for (const Case& c : cases) {
        const bool landscape = book->Chapter(c.address.chapter)->Page(c.address.page)->landscape();
        EXPECT_EQ(EditorMovieFile(c.address.chapter, landscape), QString::fromLatin1(c.movie));
        EXPECT_EQ(CanvasSize(*book, c.address), c.canvas);
    }
}

TEST(EditorRules, ZoomPositionsPercentsAndSteps)
{
    struct Case {
        int position, percent, plus, minus;
    };
    // The slider has two scales. Up to position 100 it gives 50 plus half the position, rounded
    // down: 30 gives 65 and 1 gives 50. Above 100 each position adds 5 percent: 150 gives 100 + 50
    // * 5 = 350. The buttons go to the next multiple of 20 on the lower scale and of 2 on the
    // upper one, so 30 leads to 40 or 20, and 100 leads to 102 or 80. They stop at 0 and 200.
    const Case cases[] = {
        {0, 50, 20, 0},       {1, 50, 20, 0},       {20, 60, 40, 0},      {30, 65, 40, 20},
        {98, 99, 100, 80},    {100, 100, 102, 80},  {101, 105, 102, 100}, {102, 110, 104, 100},
        {150, 350, 152, 148}, {199, 595, 200, 198}, {200, 600, 200, 198},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomPercent(c.position), c.percent) << c.position;
        EXPECT_EQ(ZoomPlus(c.position), c.plus) << c.position;
        EXPECT_EQ(ZoomMinus(c.position), c.minus) << c.position;
    }
}

TEST(EditorRules, ZoomedPanelFitsCentresOrStartsAtZero)
{
    struct Case {
        QSize box, canvas;
        int percent;
        QRect panel;
    };
    // At 100 percent the canvas just fits the box. For 500 by 700 in 800 by 600 the height
    // decides: 500 * 600 / 700 is 428.57, given as 429, and the left edge is (800 - 429) / 2, cut
    // to 185. At 200 percent the panel is larger than the box and starts at 0 instead of a
    // negative position. A box without width gives an empty rectangle.
    const Case cases[] = {
        {{800, 600}, {500, 700}, 100, {185, 0, 429, 600}},
        {{800, 600}, {1000, 700}, 100, {0, 20, 800, 560}},
        {{800, 600}, {500, 700}, 50, {292, 150, 215, 300}},
        {{800, 600}, {1000, 700}, 200, {0, 0, 1600, 1120}},
        {{0, 600}, {500, 700}, 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoomedPanel(c.box, c.canvas, c.percent), c.panel) << c.percent;
}

TEST(EditorRules, LayerTargets)
{
    // {command, index, last, target}
    const int cases[][4] = {
        {0, 2, 4, 4}, {0, 4, 4, -1}, {1, 3, 4, 1},  {1, 1, 4, -1}, {2, 2, 4, 3},  {2, 4, 4, -1},
        {3, 2, 4, 1}, {3, 1, 4, -1}, {0, 0, 4, -1}, {2, 5, 4, -1}, {7, 2, 4, -1},
    };
    // Command 0 moves to the last index, 1 to index 1, 2 one up and 3 one down. The result is -1
    // when there is nothing to do: the element is already there, the index is 0 or past the last,
    // or the command is unknown. Index 0 is never a target, so the first move down from 1 is
    // refused.
    for (const auto& c : cases)
        EXPECT_EQ(LayerTarget(c[0], c[1], c[2]), c[3]) << c[0] << " " << c[1];
}

TEST(EditorRules, NewElementsOfTheTools)
{
    const QRect rect(10, 20, 300, 40);
    // The factory returns a plain pointer that the caller owns, so it goes straight into a
    // unique_ptr. The text "Hi <b>" must come back unchanged, since plain text is not read as
    // markup.
    std::unique_ptr<TBaseElem> text(NewToolElement(InsertTool::PlainText, rect, 1, QStringLiteral("Hi <b>")));
    auto* t = static_cast<Ttxt*>(text.get());
    EXPECT_EQ(t->content(), QStringLiteral("Hi <b>"));
    EXPECT_EQ(t->caption(), QStringLiteral("txt 1"));
    EXPECT_EQ(QRect(t->left(), t->top(), t->width(), t->height()), rect);
    EXPECT_EQ(t->size(), 32u);
    EXPECT_TRUE(t->bold());
    EXPECT_FALSE(t->italic() || t->underline() || t->selectable());
    EXPECT_EQ(t->font(), QStringLiteral("Tahoma"));
    EXPECT_EQ(t->align(), QStringLiteral("left"));
    struct Case {
        InsertTool tool;
        const char* source;
        const char* caption;
        const char* className;
        int filetype;
    };
    // For the Image tool the file type follows the extension without regard to case: "a.GIF" gives
    // 4, "a.png" gives 0. A file type of -1 marks rows whose element is not a Timg, where that
    // field is not looked at.
    const Case cases[] = {
        {InsertTool::Image, "/p/a.GIF", "image 3", "Timg", 4},
        {InsertTool::Image, "/p/a.png", "image 3", "Timg", 0},
        {InsertTool::Swf, "/p/a.swf", "SWF 3", "Timg", 1},
        {InsertTool::YouTube, "abc", "youtube 3", "Timg", 2},
        {InsertTool::Flickr, "http://x/y.jpg", "flickr 3", "Timg", 3},
        {InsertTool::Gallery, "/d/gal_1_0.xml", "gallery 3", "Tgal", -1},
        {InsertTool::Video, "/v/a.mp4", "Video 3", "Tvid", -1},
        {InsertTool::Vimeo, "123", "Vimeo 3", "Tvim", -1},
        {InsertTool::Music, "/d/playlist1_0.xml", "Music 3", "Tsnds", -1},
        {InsertTool::DynamicText, "", "dytxt 3", "Tdytxt", -1},
        {InsertTool::Bubbles, "", "butxt 3", "Tbutxt", -1},
        {InsertTool::Shape, "", "Shape 3", "Tarea", -1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TBaseElem> e(NewToolElement(c.tool, rect, 3, QString(), QString::fromLatin1(c.source)));
        ASSERT_TRUE(e) << c.caption;
        EXPECT_EQ(e->caption(), QString::fromLatin1(c.caption));
        EXPECT_STREQ(e->ClassName(), c.className);
        if (auto* image = dynamic_cast<Timg*>(e.get())) {
            EXPECT_EQ(image->filetype(), c.filetype) << c.caption;
            EXPECT_EQ(image->Src(0)->nodevalue(), QString::fromLatin1(c.source));
        }
        EXPECT_EQ(e->width(), 300);
    }
    std::unique_ptr<TBaseElem> shape(NewToolElement(InsertTool::Shape, rect, 1, QString()));
    EXPECT_EQ(static_cast<Tarea*>(shape.get())->color(), 0x4F81BDu);
    EXPECT_EQ(static_cast<Tarea*>(shape.get())->bordercolor(), 0x385D8Au);
    // The screenshot tool makes no element here, so callers must be ready for a null pointer.
    EXPECT_EQ(NewToolElement(InsertTool::Screenshot, rect, 1, QString()), nullptr);
}

// A suite of its own is needed because GoogleTest does not allow TEST and TEST_F to share one
// suite name.
class UniqueNames : public test::TempFolderTest { };

TEST_F(UniqueNames, CountUpFromOne)
{
    const QString dir = tempDir();
    // No such file exists yet, so the name comes back without a number.
    EXPECT_EQ(UniqueFileName(dir + "gal_1_0.xml"), dir + "gal_1_0.xml");
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    for (const char* name : {"gal_1_0.xml", "gal_1_0(1).xml", "noext", "a.b.xml"})
        QFile(dir + QString::fromLatin1(name)).open(QIODevice::WriteOnly);
    // With the plain name and (1) taken, the count goes on to (2). The number stands before the
    // last dot, as in "a.b(1).xml", or at the end of a name without a dot.
    EXPECT_EQ(UniqueFileName(dir + "gal_1_0.xml"), dir + "gal_1_0(2).xml");
    EXPECT_EQ(UniqueFileName(dir + "noext"), dir + "noext(1)");
    EXPECT_EQ(UniqueFileName(dir + "a.b.xml"), dir + "a.b(1).xml");
}

TEST(EditorRules, ScreenshotCropFollowsTheFrameOnTheScreen)
{
    // The frame is scaled by the movie's size over this canvas size and then shifted by the
    // movie's position. In the half-size row, 100 * 0.5 + 40 gives x = 90. On the second screen
    // its own origin is subtracted before the ratio applies: (1380 - 1280) * 2 = 200.
    const QSize canvas(600, 400);
    const struct {
        QRect frame;  // canvas units
        QRect movie;  // the canvas on the screen, global logical pixels
        QRect screen; // global logical pixels
        double ratio;
        QRect crop; // device pixels of the grab
    } cases[] = {
        {{100, 100, 200, 100}, {0, 0, 600, 400}, {0, 0, 1280, 800}, 1.0, {100, 100, 200, 100}},
        // Zoomed to half size, the canvas shown at (40, 30).
        {{100, 100, 200, 100}, {40, 30, 300, 200}, {0, 0, 1280, 800}, 1.0, {90, 80, 100, 50}},
        // A second screen to the right, with twice as many device pixels.
        {{0, 0, 600, 400}, {1380, 50, 600, 400}, {1280, 0, 1280, 800}, 2.0, {200, 100, 1200, 800}},
        // Partly covered pixels at the edges belong to the crop.
        {{1, 1, 3, 3}, {0, 0, 300, 200}, {0, 0, 1280, 800}, 1.0, {0, 0, 2, 2}},
        // Clipped at the screen's edge; nothing at all when off the screen.
        {{200, 200, 200, 200}, {1000, 500, 600, 400}, {0, 0, 1280, 800}, 1.0, {1200, 700, 80, 100}},
        {{0, 0, 100, 100}, {1000, 500, 600, 400}, {0, 0, 1280, 800}, 1.0, {1000, 500, 100, 100}},
        {{0, 0, 100, 100}, {-900, 0, 600, 400}, {0, 0, 1280, 800}, 1.0, {}},
    };
    for (const auto& c : cases) {
        const QRect crop = ScreenCropRect(c.frame, canvas, c.movie, c.screen, c.ratio);
        // Only emptiness is tested here, since the position of an empty rectangle has no meaning.
        if (c.crop.isEmpty()) {
            EXPECT_TRUE(crop.isEmpty()) << crop.x() << "," << crop.y() << " " << crop.width() << "x" << crop.height();
        } else {
            EXPECT_EQ(crop, c.crop) << crop.x() << "," << crop.y() << " " << crop.width() << "x" << crop.height();
        }
    }
}

TEST(EditorRules, HtmlTextKeepsOnlyThePlayersTags)
{
    // A script element goes together with its text, while an img tag is simply dropped. Known tags
    // keep only certain attributes: onclick and style disappear, and href stays for an https
    // address but not for a javascript one. Names come out in lower case, and "<br/>" becomes
    // "<br>". A lone "<" is removed, which leaves the two blanks around it in "a  b".
    const char* const cases[][2] = {
        {"<b>bold</b> and <i>it</i>", "<b>bold</b> and <i>it</i>"},
        {"<script>alert(1)</script>x", "x"},
        {"<img src=x onerror=alert(1)>y", "y"},
        {"<a href=\"javascript:alert(1)\">l</a>", "<a>l</a>"},
        {"<a href=\"https://e.org\" onclick=\"x\">l</a>", "<a href=\"https://e.org\">l</a>"},
        {"<font color=\"#ff0000\" style=\"x\">r</font>", "<font color=\"#ff0000\">r</font>"},
        {"<P ALIGN=\"center\">c</P><br/>", "<p align=\"center\">c</p><br>"},
        {"a < b", "a  b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SanitizeHtmlText(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
}

} // namespace
