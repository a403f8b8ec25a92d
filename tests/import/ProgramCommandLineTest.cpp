// The command lines of the programs: every one prints its usage for --help and refuses an
// option it does not know, without doing anything else; the converters take the driver's
// single-dash options with values that look like options themselves.
#include "ConverterTestPdfs.h"
#include "support/TestEnv.h"

#include "formats/converter/ConverterSupport.h"
#include "import/pdf/QuickPDF.h"

#include <QFileInfo>
#include <QImageReader>
#include <QProcess>

using namespace leafline;
using namespace leafline::test;

namespace {

struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun run(const QString& program, const QStringList& args, const QString& folder = QString())
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, args);
    p.closeWriteChannel(); // a program that waited for its input would end now
    if (!p.waitForFinished(60000))
        ADD_FAILURE() << qPrintable(program) << " did not end";
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

class ProgramCommandLineTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        boxes = root() + "boxes.pdf";
        MakeBoxPdf(boxes, {QSizeF(595, 842), QSizeF(595, 842)});
    }

    QString boxes;
};

TEST_F(ProgramCommandLineTest, EveryProgramShowsItsUsageAndRefusesUnknownOptions)
{
    const QString app = paths::AppDir();
    const QString cli = binDir() + "leafline-cli";
    const QString pdf = boxes;
    struct Case {
        QString program;
        QStringList help;    // a working command line with --help (or -h) in it
        const char* usage;   // what the usage shows (an option as it is written)
        QStringList unknown; // the same with an option that does not exist
        int usageExit;
        const char* refusal;
        QString output; // what the working command line would write
    };
    const QString swf = root() + "page.swf";
    const QString png = root() + "page.png";
    const QString text = root() + "page.txt";
    const QString xml = root() + "toc.xml";
    const QString project = root() + "book.ll";
    const QString book = root() + "book";
    const QList<Case> cases = {
        {app + "pdfinfo",
         {"-f", "0", "-l", "1", "--help", pdf},
         "-upw <password>",
         {"-f", "0", "-first", "1", pdf},
         ToolUsageError,
         "Unknown option: -first",
         QString()},
        {app + "pdftotext",
         {"-f", "1", "-l", "1", pdf, text, "-h"},
         "-cfg <file>",
         {"-f", "1", "-nonsense", pdf, text},
         ToolUsageError,
         "Unknown option: -nonsense",
         text},
        {app + "pdftohtml",
         {pdf, "--help", "-outlinexml", xml},
         "-outlinexml <file.xml>",
         {pdf, "-outline", "-outlinexml", xml},
         ToolUsageError,
         "Unknown option: -outline",
         xml},
        {app + "qelswf",
         {"-q", "-t", "-f", "-j", "85", "-help", "-p", "1", "-f", pdf, swf},
         "-P <password>",
         {"-q", "-Q", "-p", "1", pdf, swf},
         ToolUsageError,
         "Unknown option: -Q",
         swf},
        {app + "swfrender",
         {swf, "--help", "-o", png},
         "-X <width>",
         {swf, "-x", "-o", png},
         ToolUsageError,
         "Unknown option: -x",
         png},
        {app + "pdfpages",
         {"--help", pdf},
         "--password-stdin",
         {"--nonsense", pdf},
         ToolUsageError,
         "Unknown option: --nonsense",
         QString()},
        {app + "LlmPlayer",
         {"--extract", book, "--help"},
         "--extract <DIR>",
         {"--extract", book, "--nonsense"},
         ToolUsageError,
         "Unknown option: --nonsense",
         book},
        {cli,
         {"--help"},
         "Commands:",
         {"--nonsense", "import", pdf, "-o", project},
         2,
         "unknown option '--nonsense'",
         project},
        {cli,
         {"import", pdf, "-o", project, "--help"},
         "-o FILE",
         {"import", pdf, "-o", project, "-nonsense"},
         2,
         "unknown option -nonsense",
         project},
        {cli,
         {"publish", pdf, "-h", "-o", book},
         "-o FOLDER",
         {"publish", pdf, "-o", book, "--nonsense"},
         2,
         "unknown option '--nonsense'",
         book},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(QFileInfo(c.program).fileName() + ' ' + c.help.join(' ')));
        const ProgramRun help = run(c.program, c.help);
        EXPECT_EQ(help.exitCode, 0) << qPrintable(help.err);
        EXPECT_TRUE(help.out.startsWith("Usage: ")) << qPrintable(help.out);
        EXPECT_TRUE(help.out.contains(QLatin1String(c.usage))) << qPrintable(help.out);

        const ProgramRun refused = run(c.program, c.unknown);
        EXPECT_EQ(refused.exitCode, c.usageExit) << qPrintable(refused.err);
        EXPECT_TRUE(refused.err.contains(QLatin1String(c.refusal))) << qPrintable(refused.err);
        if (c.usageExit == ToolUsageError) {
            EXPECT_TRUE(refused.err.contains("Usage: " + QFileInfo(c.program).fileName())) << qPrintable(refused.err);
        }
        EXPECT_TRUE(refused.out.isEmpty()) << qPrintable(refused.out);
        if (!c.output.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(c.output)) << "nothing is made when the usage is asked for or refused";
        }
    }
}

TEST_F(ProgramCommandLineTest, ConvertersTakeTheDriversOptionsWithValuesThatLookLikeOptions)
{
    // A value is taken as it is, even with "=" and blanks in it or a dash in front: the
    // password, a negative last page, file names (relative to the working folder).
    const QString password = "pass=word -x";
    const QString locked = root() + "locked.pdf";
    ASSERT_TRUE(EncryptPdf(boxes, locked, password, "owner"));
    const QString app = paths::AppDir();
    const QString settings = app + "enc/pdfenc";
    struct Case {
        const char* program;
        QStringList args;
        QString made;        // a file the run writes
        const char* content; // in its output, or in the file it writes
    };
    const QList<Case> cases = {
        {"pdfinfo", {"-f", "0", "-l", "-1", "-upw", password, locked}, QString(), "Page    2 size: 595 x 842 pts"},
        {"pdftotext",
         {"-f", "2", "-l", "2", "-cfg", settings, "-upw", password, locked, root() + "2.txt"},
         root() + "2.txt",
         "Page 2 of the test"},
        {"pdftohtml",
         {locked, "-langcfg", settings, "-upw", password, "-outlinexml", "-toc.xml"},
         root() + "-toc.xml",
         "<contents"},
        {"qelswf",
         {"-q", "-t", "-f", "-T", "9", "-j", "40", "-P", password, "-s", "internallinkfunction=true", "-G", "-s",
          "bitmap", "-p", "2", "-f", locked, root() + "2.swf"},
         root() + "2.swf",
         "FWS"},
        {"swfrender", {root() + "2.swf", "-Y", "421", "-o", "-2.png"}, root() + "-2.png", "PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        const ProgramRun converted = run(app + c.program, c.args, root());
        ASSERT_EQ(converted.exitCode, ToolOk) << qPrintable(converted.out + converted.err);
        const QString result = c.made.isEmpty() ? converted.out : QString::fromUtf8(ReadFile(c.made).left(4000));
        EXPECT_TRUE(result.contains(QLatin1String(c.content))) << qPrintable(result.left(300));
    }
    EXPECT_EQ(QImageReader(root() + "-2.png").size(), QSize(298, 421)) << "the width follows the page's proportions";

    // The driver hands the outline's password over on standard input.
    TQuickPDF driver;
    driver.SetPassword(password);
    ASSERT_TRUE(driver.Open(locked));
    const QString xml = root() + "data/toc.xml";
    ASSERT_TRUE(driver.ExtractOutline(xml));
    EXPECT_TRUE(ReadFile(xml).contains("<contents"));
}

} // namespace
