// The real converter programs, driven the way the import drives them, on PDFs made here.
#include "import/ConverterTestPdfs.h"
#include "support/TestEnv.h"

#include "converters/SwfRenderer.h"
#include "formats/swf/SWFStreamReader.h"
#include "formats/swf/SwfFormat.h"
#include "import/pdf/QuickPDF.h"
#include "model/Contents.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QProcess>

#include <functional>

using namespace leafline;
using namespace leafline::test;

namespace {

const QSizeF A4(595, 842); // QPdfWriter writes A4 in whole points
const QSizeF Letter(612, 792);
const QSizeF LetterLandscape(792, 612);

// An exit code of -1 stands for a program that did not end normally; the tests expect 0, 1 or 99,
// so a crash cannot pass for an expected result.
struct ProgramRun {
    int exitCode = -1;
    QString output;
};

// Runs a program from the application's folder and waits up to 60 seconds for it.
ProgramRun runProgram(const QString& name, const QStringList& args)
{
    QProcess p;
    // Merging the channels puts error messages into output too, where the tests compare or print
    // them.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(paths::AppDir() + name, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// The bitmaps of a movie's tags (JPEG or lossless), decoded.
QList<QImage> bitmapsOf(const QString& swfFile)
{
    // Walks the tags of an uncompressed movie and gathers the pictures of its DefineBitsJPEG2
    // tags; other tags are read past.
    QList<QImage> images;
    const QByteArray file = ReadFile(swfFile);
    swf::ByteReader r(file);
    // An SWF file begins with a signature and version (4 bytes) and its length (4 bytes). The
    // frame rectangle follows, of variable size, then frame rate and frame count with 2 bytes
    // each.
    r.skip(8);
    r.rect();
    r.skip(4);
    swf::ByteReader tags(r.current(), r.remaining());
    while (!tags.atEnd() && !tags.failed()) {
        swf::TagHeader h;
        const QByteArray body = swf::readTag(tags, h);
        // The body starts with the 2-byte character id; the picture data comes after it.
        if (h.code == swf::TagDefineBitsJPEG2)
            images.append(QImage::fromData(body.mid(2)));
    }
    return images;
}

// The limits are loose because the colours have been through JPEG compression and scaling, which
// shift them a little.
bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }
bool isWhite(QRgb c) { return qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230; }

// Gives the tests a fresh folder and a three-page A4 file whose pages carry the text "Page N of
// the test".
class ConverterProgramsTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // A fatal failure in SetUp() keeps the test body from running, so missing programs are
        // reported once here and not as a row of odd failures.
        ASSERT_TRUE(QFile::exists(paths::AppDir() + "pdfinfo"))
            << "converters not built into " << qPrintable(paths::AppDir());
        boxes = root() + "boxes.pdf";
        MakeBoxPdf(boxes, {A4, A4, A4});
    }

    QString boxes;
};

} // namespace

TEST_F(ConverterProgramsTest, OpensPlainEncryptedAndBrokenFiles)
{
    const QString locked = root() + "locked.pdf";
    ASSERT_TRUE(EncryptPdf(boxes, locked, "sec ret", "owner"));
    const QString text = root() + "notes.pdf";
    WriteFile(text, "Just some notes, not a PDF at all.\n");
    const QString cut = root() + "cut.pdf";
    TruncateCopy(boxes, cut, 0.6);
    const QString empty = root() + "empty.pdf";
    WriteFile(empty, QByteArray());

    TQuickPDF pdf;
    EXPECT_TRUE(pdf.Open(boxes));
    EXPECT_EQ(pdf.PageCount(), 3);
    // The size Open() reports is that of a whole A4 page in points.
    EXPECT_EQ(pdf.PageWidth(), 595);
    EXPECT_EQ(pdf.PageHeight(), 842);

    struct Case {
        const char* name;
        QString file;
        QString password;
        InfoResult result;
    };
    // "secret" differs from the user password just by the blank, so these rows show that a
    // password with a blank reaches the program as one argument.
    const QList<Case> cases = {
        {"encrypted, no password", locked, "", InfoRefused},
        {"encrypted, wrong password", locked, "secret", InfoRefused},
        {"encrypted, owner password", locked, "owner", InfoOk},
        {"encrypted, user password with a blank", locked, "sec ret", InfoOk},
        {"text file named .pdf", text, "", InfoBadFile},
        {"cut off", cut, "", InfoBadFile},
        {"empty", empty, "", InfoBadFile},
        {"missing", root() + "nowhere.pdf", "", InfoBadFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both ways of reading a file have to come to the same verdict. A new driver for each run
        // keeps one result from leaking into the next, and a failed read must report 0 pages.
        for (bool sizes : {false, true}) {
            TQuickPDF driver;
            driver.SetFileName(c.file);
            EXPECT_EQ(sizes ? driver.ReadPageSizes(c.password) : driver.ReadInfo(c.password), c.result);
            EXPECT_EQ(driver.PageCount(), c.result == InfoOk ? 3 : 0);
        }
    }

    // A refused password is not kept; the right one opens the file afterwards.
    TQuickPDF driver;
    driver.SetPassword("wrong");
    EXPECT_FALSE(driver.Open(locked));
    // The driver still returns the text it was given after the refusal; it is the next
    // SetPassword() that replaces it.
    EXPECT_EQ(driver.Password(), "wrong");
    driver.SetPassword("sec ret");
    EXPECT_TRUE(driver.Open(locked));
    EXPECT_EQ(driver.PageCount(), 3);
}

TEST_F(ConverterProgramsTest, ListsEveryPageSizeTurnedAndCropped)
{
    const QString mixed = root() + "mixed.pdf";
    // Pages 3 and 5 repeat the sizes of pages 1 and 2, to show how duplicates are listed.
    MakeBoxPdf(mixed, {Letter, A4, Letter, LetterLandscape, A4});
    TQuickPDF pdf;
    pdf.SetFileName(mixed);
    ASSERT_EQ(pdf.ReadPageSizes(QString()), InfoOk);
    EXPECT_EQ(pdf.PageCount(), 5);
    // After "Custom" each distinct size appears once, labelled with the first page that has it:
    // five pages give three sizes, and the landscape page counts as a size of its own.
    EXPECT_EQ(pdf.PageSizes(), QStringList({"Custom", "612 x 792(Page1)", "595 x 842(Page2)", "792 x 612(Page4)"}));
    // The single width and height are those of page 1.
    EXPECT_EQ(pdf.PageWidth(), 612);
    EXPECT_EQ(pdf.PageHeight(), 792);

    // Sizes are what the reader sees: the crop box, turned by the page's rotation.
    const QString odd = root() + "odd.pdf";
    // The outline document is used here for its pages, which differ in size, rotation and crop
    // box.
    MakeOutlinePdf(odd);
    pdf.SetFileName(odd);
    ASSERT_EQ(pdf.ReadPageSizes(QString()), InfoOk);
    EXPECT_EQ(pdf.PageSizes(), QStringList({"Custom", "792 x 612(Page1)", "200 x 100(Page2)", "612 x 792(Page3)"}));
    // The SWF pages have the same frames.
    const QList<QSize> frames = {{792, 612}, {200, 100}, {612, 792}};
    for (int page = 1; page <= 3; ++page) {
        const QString swf = root() + QStringLiteral("odd_%1.swf").arg(page);
        // The movie's frame must agree with the size listed for the page, since both describe the
        // same visible area.
        ASSERT_TRUE(pdf.ConvertPageToSwf(swf, page, 30, true, SwfModePoly2Bitmap));
        int w = 0, h = 0;
        GetSwfSize(swf, w, h);
        EXPECT_EQ(QSize(w, h), frames[page - 1]) << "page " << page;
    }
}

TEST_F(ConverterProgramsTest, PageSwfRendersBackToThePage)
{
    const QString high = root() + "files/pages/en/high/boxes_2.swf";
    const QString low = root() + "files/pages/en/low/boxes_2.swf";
    // The page folders are made first, so that the conversion finds them.
    QDir().mkpath(root() + "files/pages/en/high");
    QDir().mkpath(root() + "files/pages/en/low");
    TQuickPDF pdf;
    ASSERT_TRUE(pdf.Open(boxes));
    ASSERT_TRUE(pdf.ConvertPageToSwf(high, 2, 85, true, SwfModePlain));
    ASSERT_TRUE(pdf.ConvertPageToSwf(low, 2, 30, true, SwfModePoly2Bitmap));

    // The frame is the page in points; the high page holds a 1600 pixel picture, the low one less.
    int w = 0, h = 0;
    GetSwfSize(high, w, h);
    EXPECT_EQ(QSize(w, h), QSize(595, 842));
    const QList<QImage> highPictures = bitmapsOf(high), lowPictures = bitmapsOf(low);
    ASSERT_EQ(highPictures.size(), 1);
    ASSERT_EQ(lowPictures.size(), 1);
    // 1600 pixels for 842 points is about 1.9 pixels per point, while the frame keeps the page's
    // size in points.
    EXPECT_EQ(highPictures[0].height(), 1600);
    EXPECT_LT(lowPictures[0].height(), 1600);
    EXPECT_LT(QFileInfo(low).size(), QFileInfo(high).size());

    // The page picture made from the low page shows the red box where the PDF has it.
    pdf.RenderSwfToPng(low);
    const QImage picture(root() + "files/pages/en/low/boxes_2.png");
    ASSERT_EQ(picture.size(), QSize(595, 842));
    // The picture is 595 x 842, one pixel per point, so positions in the PDF serve directly as
    // pixel positions.
    const QRectF box = RedBoxPt();
    EXPECT_TRUE(isRed(picture.pixel(box.center().toPoint())));
    // Testing 3 pixels inside and 5 pixels outside the corner leaves room for a blurred edge, yet
    // notices a box that has moved by more than a few points.
    EXPECT_TRUE(isRed(picture.pixel(int(box.left()) + 3, int(box.top()) + 3)));
    EXPECT_TRUE(isWhite(picture.pixel(int(box.left()) - 5, int(box.top()) - 5)));
    EXPECT_TRUE(isWhite(picture.pixel(500, 700)));
    const QRgb green = picture.pixel(PicturePt().center().toPoint());
    EXPECT_TRUE(qGreen(green) > 120 && qRed(green) < 60 && qBlue(green) < 60) << QColor(green).name().toStdString();
    // Something dark where the text line is.
    bool ink = false;
    // Searches the band x 50 to 249, y 205 to 221 for one pixel with a grey value below 100; white
    // paper is near 255. The first hit ends both loops.
    for (int x = 50; x < 250 && !ink; ++x)
        for (int y = 205; y < 222 && !ink; ++y)
            ink = qGray(picture.pixel(x, y)) < 100;
    EXPECT_TRUE(ink);

    // The requested size is taken as it is: a portrait page asked for as 300 x 200 comes out in
    // landscape, not fitted into the area.
    pdf.RenderSwfToPngSized(high, root() + "sized.png", 300, 200);
    EXPECT_EQ(QImageReader(root() + "sized.png").size(), QSize(300, 200));
    pdf.RenderSwfToPngAtSwfSize(high, root() + "own.png");
    EXPECT_EQ(QImageReader(root() + "own.png").size(), QSize(595, 842));
}

TEST_F(ConverterProgramsTest, TextAndOutline)
{
    TQuickPDF pdf;
    ASSERT_TRUE(pdf.Open(boxes));
    const QString text = root() + "boxes_3.txt";
    EXPECT_TRUE(pdf.ExtractPageText(text, 3));
    const QString content = QString::fromUtf8(ReadFile(text));
    EXPECT_TRUE(content.contains("Page 3 of the test")) << qPrintable(content);
    // Page 2 must be missing, which shows that the text is limited to the requested page.
    EXPECT_FALSE(content.contains("Page 2"));

    // The outline: nested entries with their target pages; the folder is made on the way.
    const QString outlined = root() + "outlined.pdf";
    MakeOutlinePdf(outlined);
    ASSERT_TRUE(pdf.Open(outlined));
    const QString xml = root() + "files/data/temptoc.xml";
    ASSERT_TRUE(pdf.ExtractOutline(xml));
    // It reads as the project's contents document.
    Tcontent toc;
    toc.LoadFromFile(xml);
    QStringList entries;
    // A std::function held by reference lets the lambda call itself. ASSERT_NE needs a void
    // function and leaves just the current call of the walk.
    std::function<void(const Tcontent&, int)> walk = [&](const Tcontent& node, int level) {
        for (int i = 0; i < node.Count(); ++i) {
            const Tcontent* entry = node.Entry(i);
            ASSERT_NE(entry, nullptr);
            // One ">" per level, then title and page: "Section A" at level 1 on page 2 becomes
            // ">Section A:2".
            entries.append(
                QStringLiteral("%1%2:%3").arg(QString(level, u'>'), entry->title(), QString::number(entry->page())));
            walk(*entry, level + 1);
        }
    };
    walk(toc, 0);
    // The title with an umlaut checks that characters outside ASCII survive the way through the
    // XML file.
    EXPECT_EQ(entries, QStringList({"Part One:1", ">Section A:2", QStringLiteral(">Sektion Ü:3"), "Part Two:3"}));

    // A document without an outline gives an empty contents document.
    pdf.SetFileName(boxes);
    // The target is the file written above, so a count of 0 also shows that the earlier outline
    // was replaced and not left in place.
    ASSERT_TRUE(pdf.ExtractOutline(xml));
    Tcontent empty;
    empty.LoadFromFile(xml);
    EXPECT_EQ(empty.Count(), 0);
}

TEST_F(ConverterProgramsTest, TextFollowsTheSettingsFile)
{
    struct Case {
        QByteArray settings;
        bool crlf, formFeed;
    };
    // An empty file leaves the defaults, comment lines are passed over, and an unknown setting
    // does not make the program fail.
    const QList<Case> cases = {
        {"", false, false},
        {"# comment\ntextEOL dos\ntextPageBreaks yes\n", true, true},
        {"textEOL unix\ntextPageBreaks no\nunknownSetting 1\n", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.constData());
        WriteFile(root() + "pdfenc", c.settings);
        ASSERT_EQ(runProgram("pdftotext", {"-f", "1", "-l", "2", "-cfg", root() + "pdfenc", boxes, root() + "t.txt"})
                      .exitCode,
                  0);
        const QByteArray text = ReadFile(root() + "t.txt");
        EXPECT_TRUE(text.contains("Page 1 of the test") && text.contains("Page 2 of the test"));
        EXPECT_EQ(text.contains("\r\n"), c.crlf);
        // There is one form feed per page, the last page included, so pages 1 to 2 give two.
        EXPECT_EQ(text.count('\f'), c.formFeed ? 2 : 0);
    }
}

TEST_F(ConverterProgramsTest, EncryptedPdfConvertsWithItsPassword)
{
    const QString locked = root() + "locked.pdf";
    ASSERT_TRUE(EncryptPdf(boxes, locked, "sec ret", "owner"));
    TQuickPDF pdf;
    pdf.SetPassword("sec ret");
    ASSERT_TRUE(pdf.Open(locked));
    EXPECT_TRUE(pdf.ConvertPageToSwf(root() + "l.swf", 1, 30, true, SwfModePoly2Bitmap));
    EXPECT_TRUE(pdf.ExtractPageText(root() + "l.txt", 1));
    EXPECT_TRUE(QString::fromUtf8(ReadFile(root() + "l.txt")).contains("Page 1 of the test"));

    // The password is changed after a successful Open(), and the conversion has to fail: opening
    // the file once does not unlock it for later runs.
    pdf.SetPassword("wrong one");
    EXPECT_FALSE(pdf.ConvertPageToSwf(root() + "w.swf", 1, 30, true, SwfModePoly2Bitmap));
    EXPECT_FALSE(QFile::exists(root() + "w.swf"));
}

TEST_F(ConverterProgramsTest, ProgramsFailCleanly)
{
    // Stands under the name of the first two cases' output. It must be gone after a failure, or a
    // caller could take it for the converted page.
    const QString swf = root() + "stale.swf";
    WriteFile(swf, "an older file under the same name");
    struct Case {
        const char* name;
        QString program;
        QStringList args;
        int exitCode;
        QString absentFile;
    };
    const QString cut = root() + "cut.pdf";
    TruncateCopy(boxes, cut, 0.5);
    const QString garbage = root() + "garbage.swf";
    WriteFile(garbage, "not a movie");
    // In these cases 1 means that the input could not be processed and 99 that the command line
    // was refused. The "absurd size" row also passes a file that is no movie yet expects 99, so
    // the size has to be refused before the file is judged.
    const QList<Case> cases = {
        {"page beyond the end", "qelswf", {"-j", "85", "-p", "4", boxes, swf}, 1, swf},
        {"cut-off PDF", "qelswf", {"-p", "1", cut, swf}, 1, swf},
        {"quality out of range", "qelswf", {"-j", "0", "-p", "1", boxes, root() + "q.swf"}, 99, root() + "q.swf"},
        {"unknown switch", "pdftotext", {"-x", boxes, root() + "t.txt"}, 99, root() + "t.txt"},
        {"not an SWF", "swfrender", {garbage, "-o", root() + "g.png"}, 1, root() + "g.png"},
        {"absurd size", "swfrender", {garbage, "-X", "100000", "-o", root() + "g.png"}, 99, root() + "g.png"},
        {"no outline file named", "pdftohtml", {boxes}, 99, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runProgram(c.program, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << qPrintable(run.output);
        // The last case names no output, so there is no file to look for.
        if (!c.absentFile.isEmpty()) {
            EXPECT_FALSE(QFile::exists(c.absentFile));
        }
        // A failed run may not leave a partly written file behind under a temporary name.
        EXPECT_TRUE(QDir(root()).entryList({"*.part"}).isEmpty());
    }
    // pdfinfo's own texts.
    EXPECT_EQ(runProgram("pdfinfo", {cut}).output.trimmed(), "Error: PDF file is damaged");
    const QString notes = root() + "notes.pdf";
    WriteFile(notes, "plain text\n");
    EXPECT_EQ(runProgram("pdfinfo", {notes}).output.trimmed(), "Error: May not be a PDF file");
}

TEST_F(ConverterProgramsTest, SwfrenderDrawsDamagedMoviesAsFarAsTheyGo)
{
    TQuickPDF pdf;
    ASSERT_TRUE(pdf.Open(boxes));
    const QString swf = root() + "page.swf";
    ASSERT_TRUE(pdf.ConvertPageToSwf(swf, 1, 50, false, SwfModePoly2Bitmap));
    const QByteArray good = ReadFile(swf);

    QByteArray lying = good;
    // Bytes 4 to 7 hold the file length, lowest byte first. Setting the lower three to 0xFF claims
    // at least 16,777,215 bytes.
    lying[4] = lying[5] = lying[6] = char(0xFF); // claims far more than it holds
    const QList<QPair<const char*, QByteArray>> cases = {
        {"cut inside the picture", good.left(good.size() / 2)},
        {"length that lies", lying},
        {"header only", good.left(30)},
    };
    // In all three cases the start of the file is kept, with the frame rectangle in it, so the
    // picture must still have the page's size and the program must report success. A file that is
    // no movie at all gives 1 instead, as the test before shows.
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const QString damaged = root() + "damaged.swf";
        const QString png = root() + "damaged.png";
        // Removed so that a picture from the previous case cannot satisfy the check.
        QFile::remove(png);
        WriteFile(damaged, bytes);
        const ProgramRun run = runProgram("swfrender", {damaged, "-o", png});
        EXPECT_EQ(run.exitCode, 0) << qPrintable(run.output);
        EXPECT_EQ(QImageReader(png).size(), QSize(595, 842));
    }
}

TEST_F(ConverterProgramsTest, MkmovieWritesMovieFiles)
{
    // The folder "other" is not made by this test, so the program has to create it.
    const QString file = root() + "other/framework.swf";
    ASSERT_EQ(runProgram("mkmovie", {file, "800", "600", "framework"}).exitCode, 0);
    const QString packed = root() + "packed.swf";
    // The switch -z asks for a compressed movie: the signature is then CWS, against FWS for a
    // plain one.
    ASSERT_EQ(runProgram("mkmovie", {packed, "1100", "700", "preloader", "-z"}).exitCode, 0);

    SwfRenderer renderer;
    ASSERT_TRUE(renderer.loadFile(file));
    EXPECT_TRUE(ReadFile(file).startsWith("FWS"));
    EXPECT_EQ(renderer.frameSize(), QSize(800, 600));
    EXPECT_EQ(renderer.metadata(), "<movie xmlns=\"urn:leafline:movie\" role=\"framework\"/>");
    // The same renderer loads the second file, so size and metadata must come from that file and
    // not from the first.
    ASSERT_TRUE(renderer.loadFile(packed));
    EXPECT_TRUE(ReadFile(packed).startsWith("CWS"));
    EXPECT_EQ(renderer.frameSize(), QSize(1100, 700));
    EXPECT_EQ(renderer.metadata(), "<movie xmlns=\"urn:leafline:movie\" role=\"preloader\"/>");
    // Missing arguments give 99, the code the converters use for a refused command line.
    EXPECT_EQ(runProgram("mkmovie", {file, "800"}).exitCode, 99);
}
