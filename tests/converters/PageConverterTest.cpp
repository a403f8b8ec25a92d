// The page converter that stays running during an import (pdfpages, driven by
// PdfPageService): what it makes of a page, and how it behaves when it fails or is stopped.
#include "import/ConverterTestPdfs.h"
#include "support/TestEnv.h"

#include "converters/PageFileSet.h"
#include "formats/converter/ConverterSupport.h"
#include "formats/swf/SWFStreamReader.h"
#include "import/pdf/QuickPDF.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <thread>

using namespace leafline;
using namespace leafline::test;

namespace {

const QSizeF A4(595, 842);
const QSizeF LetterLandscape(792, 612);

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
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (double(a.width()) * a.height());
}

class PageConverterTest : public TempFolderTest {
protected:
    PageFileJob jobFor(const QString& stem, int page, int quality = 85)
    {
        const QString dir = root() + "out/";
        QDir().mkpath(dir);
        return {page,
                quality,
                {dir + stem + "_high.swf", dir + stem + ".swf", dir + stem + ".png", dir + stem + ".txt",
                 dir + stem + "_thumb.jpg"}};
    }
    PdfPageService service(const QString& pdf, const QString& password = {}, const QString& program = {})
    {
        return PdfPageService(program.isEmpty() ? paths::AppDir() + "pdfpages" : program, pdf, password,
                              paths::AppDir() + "enc/pdfenc", stop);
    }
    // A stand-in converter: a shell script.
    QString script(const QByteArray& body)
    {
        const QString path = root() + "fake-pdfpages";
        WriteFile(path, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        return path;
    }

    StopToken stop;
};

} // namespace

TEST_F(PageConverterTest, EveryFileOfAPageMatchesWhatTheSingleConvertersMake)
{
    const QString pdf = root() + "boxes.pdf";
    MakeBoxPdf(pdf, {A4, LetterLandscape});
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
        ASSERT_TRUE(single.ConvertPageToSwf(high, page, 85, true, SwfModePlain));
        ASSERT_TRUE(single.ConvertPageToSwf(low, page, 30, true, SwfModePoly2Bitmap));
        single.RenderSwfToPng(low);
        single.ExtractPageText(root() + "single.txt", page);

        // Same frames, same page picture size, the same drawing within JPEG noise, same text.
        EXPECT_EQ(swfFrame(job.files.high), swfFrame(high));
        EXPECT_EQ(swfFrame(job.files.low), swfFrame(low));
        const QImage picture(job.files.picture), singlePicture(TQuickPDF::PngPathFor(low));
        ASSERT_EQ(picture.size(), singlePicture.size());
        EXPECT_LT(meanDifference(picture, singlePicture), 3.0);
        EXPECT_EQ(ReadFile(job.files.text), ReadFile(root() + "single.txt"));
        EXPECT_TRUE(ReadFile(job.files.text).contains("Page " + QByteArray::number(page) + " of the test"));

        // The thumbnail fits 200 x 200 with the page's proportions.
        const QSize thumb = QImageReader(job.files.thumbnail).size();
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
    const QString password = "a \"quoted\" wört\\ with blanks";
    ASSERT_TRUE(EncryptPdf(plain, locked, password, "owner"));

    QString error;
    PdfPageService right = service(locked, password);
    EXPECT_TRUE(right.convert(jobFor("right", 1), &error)) << error.toStdString();

    // A wrong password is final: the converter is not started again for later pages.
    PdfPageService wrong = service(locked, "wrong");
    EXPECT_FALSE(wrong.convert(jobFor("wrong", 1), &error));
    EXPECT_TRUE(error.contains("password", Qt::CaseInsensitive)) << error.toStdString();
    EXPECT_FALSE(wrong.convert(jobFor("wrong", 1), &error));
    EXPECT_FALSE(QFile::exists(jobFor("wrong", 1).files.high));

    PdfPageService missing = service(plain, {}, root() + "no-such-program");
    EXPECT_FALSE(missing.convert(jobFor("missing", 1), &error));
}

TEST_F(PageConverterTest, AConverterThatEndsDuringAPageLeavesNoPartsAndIsStartedAgain)
{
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
    PdfPageService pages = service(root() + "any.pdf", {}, program);
    QString error;
    EXPECT_FALSE(pages.convert(first, &error));
    EXPECT_TRUE(error.contains("ended during page 1")) << error.toStdString();
    EXPECT_FALSE(QFile::exists(PartialFileName(first.files.high)));
    EXPECT_TRUE(pages.convert(jobFor("second", 2), &error)) << error.toStdString();
    EXPECT_EQ(ReadFile(runs).count('x'), 2);
}

TEST_F(PageConverterTest, AStopKillsTheConverterInTheMiddleOfAPage)
{
    const QString pid = root() + "pid";
    const QString program = script("echo $$ > '" + pid.toUtf8() + "'\necho 'ready 1'\nread job\nexec sleep 600\n");
    PdfPageService pages = service(root() + "any.pdf", {}, program);
    std::thread stopper([&] {
        while (!QFile::exists(pid))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        stop.stop();
    });
    QString error;
    EXPECT_FALSE(pages.convert(jobFor("stopped", 1), &error));
    stopper.join();
    EXPECT_EQ(error, "stopped");
    EXPECT_FALSE(QDir("/proc/" + QString::fromUtf8(ReadFile(pid)).trimmed()).exists());
}

TEST(PageFileJob, TravelsAsOneLineAndOddLinesAreRefused)
{
    const PageFileJob job{3, 70, {"/a/\"q\" b.swf", "/a/Книга\n.swf", "/a/c.png", "/a/c.txt", "/a/c.jpg"}};
    const QByteArray line = EncodePageFileJob(job);
    EXPECT_FALSE(line.contains('\n'));
    PageFileJob back;
    ASSERT_TRUE(DecodePageFileJob(line, &back));
    EXPECT_EQ(back.page, 3);
    EXPECT_EQ(back.quality, 70);
    EXPECT_EQ(back.files.low, job.files.low);
    EXPECT_EQ(back.files.high, job.files.high);

    PageFileJob noPage = job, badQuality = job, noText = job;
    noPage.page = 0;
    badQuality.quality = 101;
    noText.files.text.clear();
    for (const QByteArray& odd : {QByteArray("not json"), QByteArray("[1,2]"), EncodePageFileJob(noPage),
                                  EncodePageFileJob(badQuality), EncodePageFileJob(noText)})
        EXPECT_FALSE(DecodePageFileJob(odd, &back)) << odd.toStdString();
}
