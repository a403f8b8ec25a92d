// The PDF tool driver with stand-in converters: what it passes, how it reads what they print,
// the fallback chain, the preconditions and stopping.
#include "ConverterTestPdfs.h"
#include "support/TestEnv.h"

#include "foundation/Errors.h"
#include "import/pdf/QuickPDF.h"
#include "import/pdf/RunAndCapture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocale>

#include <csignal>
#include <thread>

using namespace leafline;
using namespace leafline::test;

namespace {

class QuickPdfDriverTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        tools = root() + "tools/";
        QDir().mkpath(tools);
        pdf.SetToolFolder(tools);
        pdf.SetFileName(root() + "doc.pdf");
    }

    // A stand-in converter: a shell script that logs each call ("--" line, then one argument
    // per line) to calls.txt and its standard input to input.txt, then runs body.
    void fake(const QString& name, const QByteArray& body)
    {
        const QString path = tools + name;
        // The folder is taken from $0, so logging works in whatever working folder the script is
        // started. calls.txt is appended to, but input.txt is overwritten and holds the last run's
        // input. cat reads to the end of the input, so body starts only after the driver has
        // closed it; body can use $here and the arguments.
        WriteFile(path, "#!/bin/sh\nhere=$(dirname \"$0\")\n"
                        "{ echo --; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } >> \"$here/calls.txt\"\n"
                        "cat > \"$here/input.txt\"\n" +
                            body + "\n");
        // Without the execute right the script could not be started. The call replaces all rights,
        // so reading and writing are named again.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QList<QStringList> calls() const
    {
        QList<QStringList> result;
        for (const QString& line : QString::fromUtf8(ReadFile(tools + "calls.txt")).split(u'\n')) {
            // A "--" line opens a new call. The log cannot show everything: an empty argument is
            // dropped here, and an argument "--" would look like another call.
            if (line == QLatin1String("--"))
                result.append(QStringList());
            else if (!result.isEmpty() && !line.isEmpty())
                result.last().append(line);
        }
        return result;
    }

    QString tools;
    TQuickPDF pdf;
};

const char* const Info = "Pages:          3\r\nEncrypted:      no\r\nPage size:      595.276 x 841.89 pts (A4)\r\n";

} // namespace

TEST_F(QuickPdfDriverTest, InterpretsWhatPdfinfoPrints)
{
    struct Case {
        const char* name;
        QString output;
        bool ranCleanly;
        InfoResult result;
        int count, width, height; // expected afterwards (starting from 9, 9, 9)
        bool passwordStored;
    };
    // Sizes become whole points, with halves going to the even neighbour: 612.5 gives 612, but
    // 613.5 gives 614. A result other than InfoOk leaves all earlier values alone: "damaged"
    // prints 2 pages, yet the count stays 9. With InfoOk a missing or unreadable label keeps just
    // its own old value, as in "size without pts", where the count becomes 4 and the size stays 9
    // x 9.
    const QList<Case> cases = {
        {"A4", Info, true, InfoOk, 3, 595, 842, true},
        {"ties go to the even neighbour", "Pages: 2\r\nEncrypted: no\r\nPage size: 612.5 x 792.5 pts\r\n", true, InfoOk,
         2, 612, 792, true},
        {"ties upwards to even", "Pages: 2\r\nEncrypted: no\r\nPage size: 613.5 x 791.5 pts\r\n", true, InfoOk, 2, 614,
         792, true},
        {"not a PDF", "Error: May not be a PDF file\r\n", false, InfoBadFile, 9, 9, 9, false},
        {"damaged", "Pages: 2\r\nEncrypted: no\r\nError: PDF file is damaged\r\n", false, InfoBadFile, 9, 9, 9, false},
        {"wrong password", "Error: Incorrect password\r\n", false, InfoRefused, 9, 9, 9, false},
        {"no labels at all", "nothing useful\r\n", true, InfoOk, 9, 9, 9, true},
        {"size without pts", "Pages: 4\r\nEncrypted: no\r\nPage size: 10 x 20\r\n", true, InfoOk, 4, 9, 9, true},
        {"crashed without a message", QString(), false, InfoBadFile, 9, 9, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQuickPDF driver;
        driver.InterpretInfo("Pages: 9\r\nEncrypted: no\r\nPage size: 9 x 9 pts", "old", false);
        EXPECT_EQ(driver.InterpretInfo(c.output, "new", false, c.ranCleanly), c.result);
        EXPECT_EQ(driver.PageCount(), c.count);
        EXPECT_EQ(driver.PageWidth(), c.width);
        EXPECT_EQ(driver.PageHeight(), c.height);
        EXPECT_EQ(driver.Password(), c.passwordStored ? "new" : "old");
    }
}

TEST_F(QuickPdfDriverTest, BuildsTheListOfDistinctPageSizes)
{
    auto line = [](int page, const char* size) {
        return QStringLiteral("Page %1 size: %2 pts\r\n").arg(page, 4).arg(QLatin1String(size));
    };
    struct Case {
        const char* name;
        QString output;
        QStringList sizes;
        int width, height;
    };
    // After "Custom" comes each distinct size with the first page that has it. In "mixed", page 3
    // repeats page 1 and adds nothing, while page 4 counts as new because it is page 2 turned on
    // its side. Width and height are those of page 1.
    const QList<Case> cases = {
        {"all letter",
         "Pages: 3\r\nEncrypted: no\r\n" + line(1, "612 x 792") + line(2, "612 x 792") + line(3, "612 x 792"),
         {"Custom", "612 x 792(Page1)"},
         612,
         792},
        {"mixed",
         "Pages: 4\r\nEncrypted: no\r\n" + line(1, "612 x 792") + line(2, "595.276 x 841.89") + line(3, "612 x 792") +
             line(4, "841.89 x 595.276"),
         {"Custom", "612 x 792(Page1)", "595.276 x 841.89(Page2)", "841.89 x 595.276(Page4)"},
         612,
         792},
        {"page count limits the scan",
         "Pages: 1\r\nEncrypted: no\r\n" + line(1, "100 x 200") + line(2, "300 x 400"),
         {"Custom", "100 x 200(Page1)"},
         100,
         200},
        {"fewer lines than pages",
         "Pages: 5\r\nEncrypted: no\r\n" + line(1, "100 x 200"),
         {"Custom", "100 x 200(Page1)"},
         100,
         200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TQuickPDF driver;
        EXPECT_EQ(driver.InterpretInfo(c.output, QString(), true), InfoOk);
        EXPECT_EQ(driver.PageSizes(), c.sizes);
        EXPECT_EQ(driver.PageWidth(), c.width);
        EXPECT_EQ(driver.PageHeight(), c.height);
    }
}

TEST_F(QuickPdfDriverTest, DecimalPointWhateverTheLocaleAndErrorsForNonNumbers)
{
    const QLocale previous;
    // German writes the decimal point as a comma, so parsing by the default locale would misread
    // 595.276.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TQuickPDF driver;
    EXPECT_EQ(driver.InterpretInfo(Info, QString(), false), InfoOk);
    EXPECT_EQ(driver.PageWidth(), 595);
    EXPECT_EQ(driver.PageHeight(), 842);
    // The default locale belongs to the whole process and would reach later tests. The checks
    // above are EXPECT and not ASSERT, so a mismatch cannot skip this line.
    QLocale::setDefault(previous);

    // A label with a value that is no number throws, unlike a missing label, which is accepted.
    // The "9,5" below shows that a comma is not taken as a decimal point.
    EXPECT_THROW(driver.InterpretInfo("Pages: three\r\nEncrypted: no\r\n", QString(), false), LeaflineError);
    EXPECT_THROW(driver.InterpretInfo("Pages: 1\r\nEncrypted: no\r\nPage size: wide x 9 pts", QString(), false),
                 LeaflineError);
    EXPECT_THROW(driver.InterpretInfo("Pages: 1\r\nEncrypted: no\r\nPage 1 size: 9,5 x 9 pts", QString(), true),
                 LeaflineError);
}

TEST_F(QuickPdfDriverTest, InformationRunsPassThePasswordThroughStandardInput)
{
    fake("pdfinfo", QByteArray("printf '") + Info + "'");
    pdf.SetPassword("two words");
    ASSERT_TRUE(pdf.Open(root() + "doc.pdf"));
    EXPECT_EQ(pdf.ReadPageSizes("other secret"), InfoOk);
    EXPECT_EQ(pdf.PageCount(), 3);
    // The first call comes from Open, the second from ReadPageSizes. Neither password appears
    // among the arguments, which other processes could list.
    EXPECT_EQ(calls(), QList<QStringList>({{"--password-stdin", root() + "doc.pdf"},
                                           {"-f", "0", "-l", "1", "--password-stdin", root() + "doc.pdf"}}));
    // The input is the bare password, with no line end after it.
    EXPECT_EQ(ReadFile(tools + "input.txt"), "other secret");
    EXPECT_EQ(pdf.Password(), "other secret");
}

TEST_F(QuickPdfDriverTest, ConversionFallsBackToTheOtherModes)
{
    struct Case {
        const char* name;
        SwfMode requested;
        const char* worksWith; // the "-s" value with which the stand-in writes the file ("" never)
        QStringList modesTried;
        bool result;
    };
    // The requested mode runs first, then poly2bitmap and bitmap in this order until one works.
    // The chain does not leave out a mode already tried, so a request for poly2bitmap runs it
    // twice before bitmap.
    const QList<Case> cases = {
        {"plain works", SwfModePlain, "none", {"none"}, true},
        {"only poly2bitmap works", SwfModePlain, "poly2bitmap", {"none", "poly2bitmap"}, true},
        {"only bitmap works", SwfModePoly2Bitmap, "bitmap", {"poly2bitmap", "poly2bitmap", "bitmap"}, true},
        {"nothing works", SwfModePlain, "", {"none", "poly2bitmap", "bitmap"}, false},
    };
    const QString swf = root() + "out/p_3.swf";
    QDir().mkpath(root() + "out");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(tools + "calls.txt");
        // A file left from the case before would look like a success of this one.
        QFile::remove(swf);
        // The last argument is the SWF; "-s poly2bitmap" / "-s bitmap" name the mode.
        fake("qelswf",
             QByteArray(
                 "mode=none; prev=; for a in \"$@\"; do\n"
                 "  if [ \"$prev\" = -s ] && { [ \"$a\" = poly2bitmap ] || [ \"$a\" = bitmap ]; }; then mode=$a; fi\n"
                 "  prev=$a; out=$a; done\n"
                 "[ \"$mode\" = \"") +
                 c.worksWith + "\" ] && echo FWS > \"$out\"\nexit 0");
        EXPECT_EQ(pdf.ConvertPageToSwf(swf, 3, 85, true, c.requested), c.result);
        QStringList tried;
        for (const QStringList& call : calls()) {
            // The mode is the "-s" value right after "-G"; the earlier "-s
            // internallinkfunction=true" must not be mistaken for it. In plain mode "-p" follows
            // "-G", which gives "none".
            const qsizetype g = call.indexOf("-G");
            tried.append(g + 2 < call.size() && call[g + 1] == "-s" ? call[g + 2] : QStringLiteral("none"));
        }
        EXPECT_EQ(tried, c.modesTried);
    }
    // The whole command line of one run, with a password that has blanks.
    QFile::remove(tools + "calls.txt");
    pdf.SetPassword("two words");
    pdf.ConvertPageToSwf(swf, 3, 85, true, SwfModeBitmap);
    EXPECT_EQ(calls().first(), QStringList({"-q", "-t", "-f", "-T", "9", "-j", "85", "--password-stdin", "-s",
                                            "internallinkfunction=true", "-G", "-s", "bitmap", "-p", "3", "-f",
                                            root() + "doc.pdf", swf}));
    EXPECT_EQ(ReadFile(tools + "input.txt"), "two words");
    // A password of blanks only is not passed; without internal links no "-s" setting either.
    QFile::remove(tools + "calls.txt");
    pdf.SetPassword("   ");
    pdf.ConvertPageToSwf(swf, 1, 30, false, SwfModePlain);
    EXPECT_EQ(calls().first(),
              QStringList({"-q", "-t", "-f", "-T", "9", "-j", "30", "-G", "-p", "1", "-f", root() + "doc.pdf", swf}));
}

TEST_F(QuickPdfDriverTest, MissingProgramsStartNothing)
{
    // No converter in the tool folder at all.
    EXPECT_FALSE(pdf.Open(root() + "doc.pdf"));
    EXPECT_EQ(pdf.ReadPageSizes(QString()), InfoRefused);
    EXPECT_FALSE(pdf.ExtractPageText(root() + "p.txt", 1));
    EXPECT_FALSE(pdf.ExtractOutline(root() + "data/toc.xml"));
    pdf.RenderSwfToPng(root() + "p.swf");
    pdf.RenderSwfToPngSized(root() + "p.swf", root() + "q.png", 10, 10);
    // ExtractOutline gives up before it makes the folder for its output.
    EXPECT_FALSE(QDir(root() + "data").exists());
    // The SWF converter is not checked before it is started: its absence is an error.
    EXPECT_THROW(pdf.ConvertPageToSwf(root() + "p.swf", 1, 85, true, SwfModePlain), LeaflineError);

    // Without a file name the information runs start nothing either.
    fake("pdfinfo", QByteArray("printf '") + Info + "'");
    TQuickPDF unnamed;
    unnamed.SetToolFolder(tools);
    EXPECT_EQ(unnamed.ReadInfo(QString()), InfoRefused);
    EXPECT_FALSE(unnamed.ExtractPageText(root() + "p.txt", 1));
    EXPECT_FALSE(QFile::exists(tools + "calls.txt"));
}

TEST_F(QuickPdfDriverTest, ACrashedPdfinfoIsABadFile)
{
    // A usable page count is printed before the script kills itself. The count must still stay 0,
    // since output of a crashed run is not taken over.
    fake("pdfinfo", "printf 'Pages: 3\\n'; kill -SEGV $$");
    EXPECT_EQ(pdf.ReadInfo(QString()), InfoBadFile);
    EXPECT_EQ(pdf.PageCount(), 0);
}

TEST_F(QuickPdfDriverTest, AStopKillsTheRunningConverter)
{
    // The stand-in starts writing its output, then hangs.
    fake("qelswf",
         "for a in \"$@\"; do out=$a; done\necho partial > \"$out.part\"\necho $$ > \"$here/pid\"\nexec sleep 60");
    StopToken stop;
    TQuickPDF driver(stop);
    driver.SetToolFolder(tools);
    driver.SetFileName(root() + "doc.pdf");
    const QString swf = root() + "p.swf";

    bool result = true;
    QElapsedTimer timer;
    timer.start();
    // The conversion blocks until the converter ends, so it needs its own thread while this one
    // calls stop(). result is read after join(), when nobody writes it any more.
    std::thread worker([&] { result = driver.ConvertPageToSwf(swf, 1, 85, true, SwfModePlain); });
    // The script writes its pid after the partial file, so the stop comes when there is something
    // to kill and to clean up. The time limit keeps a script that never starts from blocking the
    // test.
    while (!QFile::exists(tools + "pid") && timer.elapsed() < 10000)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop.stop();
    worker.join();

    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_FALSE(result);
    EXPECT_EQ(calls().size(), 1); // no fallback runs after a stop
    const pid_t pid = ReadFile(tools + "pid").trimmed().toInt();
    // toInt() gives 0 for unreadable text, and kill() with pid 0 would address the test's own
    // process group.
    ASSERT_GT(pid, 0);
    // Signal 0 only asks whether the process exists. A child that has ended but was not waited for
    // still counts as existing, so the driver must have collected it too.
    EXPECT_EQ(::kill(pid, 0), -1); // gone, not left hanging
    EXPECT_FALSE(QFile::exists(swf + ".part"));
    EXPECT_FALSE(QFile::exists(swf));
}

TEST_F(QuickPdfDriverTest, AConverterThatHangsIsEndedAtTheTimeLimit)
{
    // Each stand-in would answer properly, but only after a minute.
    fake("pdfinfo", QByteArray("echo $$ > \"$here/pid\"\nsleep 60\nprintf '") + Info + "'");
    // (The page converter keeps its input open: this one must not read it to its end.)
    WriteFile(tools + "pdfpages", "#!/bin/sh\necho 'ready 3'\nexec sleep 60\n");
    QFile::setPermissions(tools + "pdfpages", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    pdf.SetTimeLimit(1);

    // Running out of time is reported like a crash, as a bad file.
    EXPECT_EQ(pdf.ReadInfo(QString()), InfoBadFile);
    const pid_t pid = ReadFile(tools + "pid").trimmed().toInt();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), -1) << "ended, not left running";

    const PdfPageFiles files{root() + "h.swf", root() + "l.swf", root() + "l.png", root() + "l.txt", root() + "t.jpg"};
    QString error;
    EXPECT_FALSE(pdf.ConvertPageFiles({1, 85, files}, &error));
    EXPECT_TRUE(error.contains("took longer than 1 s on page 1")) << error.toStdString();
}

TEST_F(QuickPdfDriverTest, RunAndCaptureCollectsOutputAsAsked)
{
    struct Case {
        const char* name;
        QString script;
        bool captureErrors;
        QString expected;
    };
    // A lone LF becomes CR LF and an existing CR LF is not doubled, so "a\nb\r\nc" has two equal
    // line ends afterwards. No line end is added to text that lacks one.
    const QList<Case> cases = {
        {"line breaks become CR LF", "printf 'a\\nb\\r\\nc'", false, "a\r\nb\r\nc"},
        {"errors dropped", "echo out; echo err >&2", false, "out\r\n"},
        {"errors captured", "echo out; echo err >&2", true, "out\r\nerr\r\n"},
        {"working folder", "pwd", false, QDir(tools).canonicalPath() + "\r\n"},
        {"UTF-8 text", "printf 'Gr\\303\\266\\303\\237e'", false, QStringLiteral("Größe")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConverterCommand command;
        command.program = "/bin/sh";
        command.arguments = {"-c", c.script};
        command.captureErrors = c.captureErrors;
        command.workingFolder = tools;
        const CapturedOutput out = RunAndCapture(command);
        EXPECT_TRUE(out.succeeded());
        EXPECT_EQ(out.text, c.expected);
    }
    ConverterCommand failing;
    failing.program = "/bin/sh";
    failing.arguments = {"-c", "exit 3"};
    // A failing program does not throw here; its exit code is handed to the caller.
    EXPECT_EQ(RunAndCapture(failing).exitCode, 3);
}

TEST_F(QuickPdfDriverTest, PngPathReplacesTheExtension)
{
    // Only a dot in the file name counts, and of several the last: "x.y.swf" keeps "x.y", and the
    // folder "a.b" is left alone. A name without an extension gets ".png" added.
    const QList<QPair<QString, QString>> cases = {
        {"/w/files/pages/en/low/p_1.swf", "/w/files/pages/en/low/p_1.png"},
        {"/w/a.b/movie.SWF", "/w/a.b/movie.png"},
        {"/w/a.b/noext", "/w/a.b/noext.png"},
        {"/w/x.y.swf", "/w/x.y.png"},
    };
    for (const auto& [swf, png] : cases)
        EXPECT_EQ(TQuickPDF::PngPathFor(swf), png);
}
