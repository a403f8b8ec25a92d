// The page converter that stays running during an import (pdfpages, driven by
// PdfPageService): what it makes of a page, and how it behaves when it fails or is stopped.
#include "import/ConverterTestPdfs.h"
#include "support/TestEnv.h"

#include "converters/PageFileSet.h"
#include "formats/converter/ConverterSupport.h"
#include "formats/converter/PageWords.h"
#include "formats/swf/SWFStreamReader.h"
#include "import/pdf/QuickPDF.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QXmlStreamReader>

#include <thread>

using namespace leafline;
using namespace leafline::test;

namespace {

// Page sizes in points, width first. One is upright and the other lies on its side, so a swap of
// width and height in a converter shows up.
const QSizeF A4(595, 842);
const QSizeF LetterLandscape(792, 612);

// Both values start at 0, so the result is defined even if GetSwfSize writes neither of them.
QSize swfFrame(const QString& swf)
{
    int w = 0, h = 0;
    GetSwfSize(swf, w, h);
    return {w, h};
}

// Mean difference of the grey values of two pictures of the same size (0 .. 255).
double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    // The loop takes its bounds from a and reads b at the same places, so the caller has to
    // compare the sizes first.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    // The width becomes a double before the multiplication, which keeps the pixel count out of int
    // arithmetic. Two empty pictures give 0 / 0, a NaN, and that fails the caller's less-than
    // check instead of passing it.
    return sum / (double(a.width()) * a.height());
}

// Fixture for the tests that run a converter program. The services made by service() share the
// stop token, and gtest builds a new fixture for each test, so a stop in one test does not reach
// the next.
class PageConverterTest : public TempFolderTest {
protected:
    // Creates the output folder but none of the files. The paths depend on the stem alone, so a
    // second call with the same stem names the same files; the wrong-password test uses this to
    // look for output afterwards.
    PageFileJob jobFor(const QString& stem, int page, int quality = 85)
    {
        const QString dir = root() + "out/";
        QDir().mkpath(dir);
        return {page,
                quality,
                {dir + stem + "_high.swf", dir + stem + ".swf", dir + stem + ".png", dir + stem + ".txt",
                 dir + stem + "_thumb.jpg"}};
    }
    // An empty program name selects the real pdfpages next to the application; tests pass a path
    // to put a script or a missing program in its place.
    PdfPageService service(const QString& pdf, const QString& password = {}, const QString& program = {})
    {
        return PdfPageService(program.isEmpty() ? paths::AppDir() + "pdfpages" : program, pdf, password,
                              paths::AppDir() + "enc/pdfenc", stop);
    }
    // A stand-in converter: a shell script.
    QString script(const QByteArray& body)
    {
        // The name is fixed, so a second script in the same test would replace the first.
        const QString path = root() + "fake-pdfpages";
        WriteFile(path, "#!/bin/sh\n" + body);
        // A newly written file is not executable. The owner's execute bit is added to the
        // permissions it already has, since without it the script could not be started.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }

    // Handed to each service; stopping it from another thread is how a test interrupts a running
    // convert().
    StopToken stop;
};

} // namespace

TEST_F(PageConverterTest, EveryFileOfAPageMatchesWhatTheSingleConvertersMake)
{
    const QString pdf = root() + "boxes.pdf";
    MakeBoxPdf(pdf, {A4, LetterLandscape});
    // One service does both pages and the two requests after the loop, so the test also covers a
    // converter that is used again after a success and after a failure.
    PdfPageService pages = service(pdf);
    TQuickPDF single;
    ASSERT_TRUE(single.Open(pdf));

    for (int page : {1, 2}) {
        SCOPED_TRACE(page);
        const PageFileJob job = jobFor(QString("p%1").arg(page), page);
        QString error;
        ASSERT_TRUE(pages.convert(job, &error)) << error.toStdString();

        const QString high = root() + QString("single_%1_high.swf").arg(page);
        const QString low = root() + QString("single_%1.swf").arg(page);
        // The reference calls have to use the settings of the page job: quality 85 is jobFor's
        // default and belongs to the high file, while the low file is compared with quality 30 and
        // bitmap mode.
        ASSERT_TRUE(single.ConvertPageToSwf(high, page, 85, true, SwfModePlain));
        ASSERT_TRUE(single.ConvertPageToSwf(low, page, 30, true, SwfModePoly2Bitmap));
        // Writes the picture to the path that PngPathFor derives from the low file, where it is
        // read back below.
        single.RenderSwfToPng(low);
        single.ExtractPageText(root() + "single.txt", page);

        // Same frames, same page picture size, the same drawing within JPEG noise, same text.
        EXPECT_EQ(swfFrame(job.files.high), swfFrame(high));
        EXPECT_EQ(swfFrame(job.files.low), swfFrame(low));
        const QImage picture(job.files.picture), singlePicture(TQuickPDF::PngPathFor(low));
        // Has to stop the test on a difference, because meanDifference would otherwise read
        // outside the smaller picture.
        ASSERT_EQ(picture.size(), singlePicture.size());
        EXPECT_LT(meanDifference(picture, singlePicture), 3.0);
        EXPECT_EQ(ReadFile(job.files.text), ReadFile(root() + "single.txt"));
        // Equality alone would also hold for two empty texts, so the words expected on the page
        // are looked for as well.
        EXPECT_TRUE(ReadFile(job.files.text).contains("Page " + QByteArray::number(page) + " of the test"));

        // The thumbnail fits 200 x 200 with the page's proportions.
        const QSize thumb = QImageReader(job.files.thumbnail).size();
        // The longer side has to reach 200 exactly: 595 x 842 becomes about 141 x 200. The next
        // check compares the orientation with that of the page picture.
        EXPECT_EQ(std::max(thumb.width(), thumb.height()), 200);
        EXPECT_EQ(thumb.width() > thumb.height(), picture.width() > picture.height());
    }

    // A page the document does not have fails alone; the converter goes on with the next.
    QString error;
    EXPECT_FALSE(pages.convert(jobFor("none", 9), &error));
    EXPECT_TRUE(error.contains("Wrong page number 9")) << error.toStdString();
    EXPECT_TRUE(pages.convert(jobFor("again", 1), &error)) << error.toStdString();
}

TEST_F(PageConverterTest, AnEncryptedDocumentOpensWithItsPasswordOnly)
{
    const QString plain = root() + "plain.pdf";
    MakeBoxPdf(plain, {A4});
    const QString locked = root() + "locked.pdf";
    // Quotes, a backslash, blanks and a non-ASCII letter, so a password that is split, unescaped
    // or wrongly encoded on its way to the converter no longer opens the document.
    const QString password = "a \"quoted\" wört\\ with blanks";
    ASSERT_TRUE(EncryptPdf(plain, locked, password, "owner"));

    QString error;
    PdfPageService right = service(locked, password);
    EXPECT_TRUE(right.convert(jobFor("right", 1), &error)) << error.toStdString();

    // A wrong password is final: the converter is not started again for later pages.
    PdfPageService wrong = service(locked, "wrong");
    EXPECT_FALSE(wrong.convert(jobFor("wrong", 1), &error));
    EXPECT_TRUE(error.contains("password", Qt::CaseInsensitive)) << error.toStdString();
    // The same service is asked again, so the refusal has to outlast the first call.
    EXPECT_FALSE(wrong.convert(jobFor("wrong", 1), &error));
    // jobFor gives the same path as in the failed calls, so this looks at exactly the file they
    // would have written.
    EXPECT_FALSE(QFile::exists(jobFor("wrong", 1).files.high));

    // The document is fine here and the program does not exist: a failed start has to come back as
    // false from convert().
    PdfPageService missing = service(plain, {}, root() + "no-such-program");
    EXPECT_FALSE(missing.convert(jobFor("missing", 1), &error));
}

TEST_F(PageConverterTest, AConverterThatEndsDuringAPageLeavesNoPartsAndIsStartedAgain)
{
    // Built before the script, because the name of its partial file is written into the script
    // text.
    const PageFileJob first = jobFor("first", 1);
    const QString runs = root() + "runs";
    // The first run dies in the middle of writing; the second one does its page.
    const QString program = script("echo x >> '" + runs.toUtf8() +
                                   "'\necho 'ready 2'\nread job\n"
                                   "if [ $(wc -l < '" +
                                   runs.toUtf8() +
                                   "') = 1 ]; then\n"
                                   "  touch '" +
                                   PartialFileName(first.files.high).toUtf8() +
                                   "'; exit 1\nfi\n"
                                   "echo 'done 2'\nread more\n");
    // The PDF is never created; the script does not look at its arguments.
    PdfPageService pages = service(root() + "any.pdf", {}, program);
    QString error;
    EXPECT_FALSE(pages.convert(first, &error));
    EXPECT_TRUE(error.contains("ended during page 1")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(PartialFileName(first.files.high)));
    // Asks for page 2 because the script's answer is fixed to that number.
    EXPECT_TRUE(pages.convert(jobFor("second", 2), &error)) << error.toStdString();
    // One x per start, so 2 means one restart and no further attempts.
    EXPECT_EQ(ReadFile(runs).count('x'), 2);
}

TEST_F(PageConverterTest, AStopKillsTheConverterInTheMiddleOfAPage)
{
    const QString pid = root() + "pid";
    // The shell writes its own process id and then turns into sleep through exec, keeping that id.
    // Without exec, sleep would be a child with another id, and the check at the end would look at
    // the shell alone.
    const QString program = script("echo $$ > '" + pid.toUtf8() + "'\necho 'ready 1'\nread job\nexec sleep 600\n");
    PdfPageService pages = service(root() + "any.pdf", {}, program);
    // convert() blocks this thread, so the stop has to come from another one. It waits for the pid
    // file, which proves that the script has started.
    std::thread stopper([&] {
        while (!QFile::exists(pid))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stop.stop();
    });
    QString error;
    EXPECT_FALSE(pages.convert(jobFor("stopped", 1), &error));
    // A thread that is still joinable when it is destroyed ends the whole program, so the join
    // comes before the checks.
    stopper.join();
    EXPECT_EQ(error, "stopped");
    // A killed process keeps its /proc entry until its parent has collected it, so this asks for
    // both the kill and the wait.
    EXPECT_FALSE(QDir("/proc/" + QString::fromUtf8(ReadFile(pid)).trimmed()).exists());
}

TEST(PageFileJob, TravelsAsOneLineAndOddLinesAreRefused)
{
    // Quotes, Cyrillic letters and a line end inside the paths. The line end matters most: a job
    // is sent as one line, so it has to be escaped and still come back unchanged.
    const PageFileJob job{3, 70, {"/a/\"q\" b.swf", "/a/Книга\n.swf", "/a/c.png", "/a/c.txt", "/a/c.jpg"}};
    const QByteArray line = EncodePageFileJob(job);
    EXPECT_FALSE(line.contains('\n'));
    PageFileJob back;
    ASSERT_TRUE(DecodePageFileJob(line, &back));
    EXPECT_EQ(back.page, 3);
    EXPECT_EQ(back.quality, 70);
    EXPECT_EQ(back.files.low, job.files.low);
    EXPECT_EQ(back.files.high, job.files.high);

    // Each copy breaks one rule: pages count from 1, quality stops at 100, and the text path may
    // not be empty. The encoder lets them through, so the refusal is up to the decoder.
    PageFileJob noPage = job, badQuality = job, noText = job;
    noPage.page = 0;
    badQuality.quality = 101;
    noText.files.text.clear();
    for (const QByteArray& odd : {QByteArray("not json"), QByteArray("[1,2]"), EncodePageFileJob(noPage),
                                  EncodePageFileJob(badQuality), EncodePageFileJob(noText)})
        EXPECT_FALSE(DecodePageFileJob(odd, &back)) << odd.toStdString();
}

namespace {

// Common form for Poppler's words and those of the words file, so that the two lists can be
// compared item by item.
struct BoxedWord {
    QRectF box; // points
    QString text;
};

// The words of every page in pdftotext's -bbox output (Debian's poppler-utils): one list a page.
QList<QList<BoxedWord>> referenceWords(const QString& pdf)
{
    QProcess tool;
    tool.start("/usr/bin/pdftotext", {"-bbox", pdf, "-"});
    // A tool that cannot be started leaves no output, and the list comes back empty; the caller's
    // check of the page count then fails.
    tool.waitForFinished(60000);
    QList<QList<BoxedWord>> pages;
    QXmlStreamReader xml(tool.readAllStandardOutput());
    // atEnd() is also true after an XML error, so broken output ends the loop with the pages read
    // so far.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            // Added at the start of the page element, so a page without words keeps its place in
            // the list.
            pages.append(QList<BoxedWord>());
        } else if (xml.name() == u"word" && !pages.isEmpty()) {
            // Taken before readElementText(), which moves the reader on to the end of the element.
            const QXmlStreamAttributes a = xml.attributes();
            const QPointF topLeft(a.value("xMin").toDouble(), a.value("yMin").toDouble());
            const QPointF bottomRight(a.value("xMax").toDouble(), a.value("yMax").toDouble());
            pages.last().append({QRectF(topLeft, bottomRight), xml.readElementText()});
        }
    }
    return pages;
}

struct WordFile {
    QSizeF page;
    QList<BoxedWord> words;
    QString text; // the words with the spaces and line ends the file gives
};

WordFile readWordFile(const QString& path)
{
    WordFile file;
    const QList<QByteArray> lines = ReadFile(path).split('\n');
    const QList<QByteArray> head = lines.value(0).split(' ');
    // A missing file or another format returns the empty WordFile, whose page size cannot match
    // the one expected.
    if (head.size() != 3 || head[0] != "LLW1")
        return file;
    // Sizes and boxes are stored in tenths of a point: 5950 is read as 595.
    file.page = QSizeF(head[1].toDouble() / 10, head[2].toDouble() / 10);
    for (qsizetype l = 1; l < lines.size(); ++l) {
        if (lines[l].isEmpty())
            continue;
        for (const QByteArray& word : lines[l].split('\t')) {
            const QList<QByteArray> f = word.split(' ');
            // The text is everything after the five number fields, joined again because it may
            // contain blanks itself.
            const QString text = QString::fromUtf8(f.mid(5).join(' '));
            file.words.append(
                {QRectF(f[0].toDouble() / 10, f[1].toDouble() / 10, f[2].toDouble() / 10, f[3].toDouble() / 10), text});
            // Bit 1 of the fifth field says that no space follows the word.
            file.text += text + ((f[4].toInt() & 1) ? "" : " ");
        }
        // Removes the space added after the last word before the line end goes on.
        file.text = file.text.trimmed() + '\n';
    }
    return file;
}

// Pages of lines of text (DejaVu Sans 12 pt, 20 pt apart from y = 100); an empty list is an
// empty page.
void makeTextPdf(const QString& path, const QList<QStringList>& pages)
{
    QPdfWriter writer(path);
    // At 72 dots per inch one painter unit is one point, so the positions below are PDF points.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(A4, QPageSize::Point));
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    for (qsizetype p = 0; p < pages.size(); ++p) {
        // The writer begins with a page already open, so a new one is due from the second list on.
        if (p > 0)
            writer.newPage();
        for (qsizetype l = 0; l < pages[p].size(); ++l)
            painter.drawText(QPointF(60, 100 + 20 * double(l)), pages[p][l]);
    }
}

} // namespace

TEST_F(PageConverterTest, WordBoxesAreThoseOfThePdfInReadingOrder)
{
    const QString pdf = root() + "text.pdf";
    // Markup characters test the escaping, the empty page in the middle tests the page order, and
    // the accents and the ligature word test the text encoding.
    const QList<QStringList> pages = {
        {QStringLiteral("The quick brown fox"), QStringLiteral("jumps over <b>&amp; the lazy dog.")},
        {},
        {QStringLiteral("Ünïcode wörds, ligature office"), QStringLiteral("ab"), QStringLiteral("last line")},
    };
    makeTextPdf(pdf, pages);
    const QList<QList<BoxedWord>> reference = referenceWords(pdf);
    // Has to stop the test when pdftotext gave too few pages, since reference is indexed by page
    // below.
    ASSERT_EQ(reference.size(), pages.size());
    // The variable hides the fixture's method of the same name, hence this->.
    PdfPageService service = this->service(pdf);
    for (int p = 1; p <= int(pages.size()); ++p) {
        SCOPED_TRACE(p);
        const PageFileJob job = jobFor(QString("w%1").arg(p), p);
        QString error;
        ASSERT_TRUE(service.convert(job, &error)) << error.toStdString();
        const WordFile file = readWordFile(PageWordsPath(job.files.text));
        EXPECT_EQ(file.page, A4);
        // The text as lines of words, exactly as written on the page.
        EXPECT_EQ(file.text, pages[p - 1].isEmpty() ? QString() : pages[p - 1].join('\n') + '\n');
        // Every word where Poppler's own text tool finds it, in the same order.
        const QList<BoxedWord>& expected = reference[p - 1];
        ASSERT_EQ(file.words.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(expected[i].text.toStdString());
            // Ligatures are copied and found as their letters.
            EXPECT_EQ(file.words[i].text, expected[i].text.normalized(QString::NormalizationForm_KC));
            // The file holds left, top, width and height rounded to tenths, so a right edge adds
            // up two roundings and can be off by 0.1 on that account alone; 0.2 leaves room for
            // it.
            for (const auto& [mine, theirs] : {std::pair{file.words[i].box.left(), expected[i].box.left()},
                                               {file.words[i].box.top(), expected[i].box.top()},
                                               {file.words[i].box.right(), expected[i].box.right()},
                                               {file.words[i].box.bottom(), expected[i].box.bottom()}})
                EXPECT_NEAR(mine, theirs, 0.2);
        }
    }
}

TEST(PageWords, FileNameAndSeparatorsInsideWords)
{
    // The ending after the last dot of the file name is replaced. A dot in a folder name does not
    // count, and a name without an ending gets one added.
    for (const auto& [page, words] : std::initializer_list<std::pair<const char*, const char*>>{
             {"/a/b/doc_1_{id}_en.txt", "/a/b/doc_1_{id}_en.words"},
             {"page0001.swf", "page0001.words"},
             {"/a.b/page", "/a.b/page.words"},
             {"files\\pages\\p.jpg", "files\\pages\\p.words"}})
        EXPECT_EQ(PageWordsPath(page), QString(words)) << page;

    // A word holding the file's own separators keeps to one field of one line.
    PageWords odd;
    odd.pageSize = QSizeF(100, 50);
    odd.words = {{QRectF(1, 2, 3, 4), QStringLiteral("a\tb\nc"), true, false, false},
                 {QRectF(5.25, 6, 7, 8), QStringLiteral("d"), false, true, true}};
    // The tab and the line end turn into no-break spaces, and 5.25 is rounded up to 53 tenths. The
    // literal is split after each \xA0 because the b or c that follows would be read as another
    // hex digit.
    EXPECT_EQ(EncodePageWords(odd), QByteArray("LLW1 1000 500\n10 20 30 40 0 a\xC2\xA0"
                                               "b\xC2\xA0"
                                               "c\t53 60 70 80 3 d\n"));
}
