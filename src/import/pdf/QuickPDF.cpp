/*
 * Builds the command lines of the converter programs and turns their results into page data, files
 * and return values. One-shot programs go through run(), which adds the tool path, the time limit
 * and the stop token, while ConvertPageFiles hands its jobs to a lasting PdfPageService. The
 * information runs store the accepted password and the page count; text, SWF, outline and page
 * jobs then use that password. Many operations judge success by the output file, since an exit
 * code alone does not show that it was written.
 */
#include "import/pdf/QuickPDF.h"

#include "formats/converter/ConverterSupport.h"
#include "formats/swf/SWFStreamReader.h"
#include "foundation/Errors.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/TextUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace leafline {

namespace {

// Names relative to the tool folder, which ToolPath() puts in front. The last one is a settings
// file, passed as an argument instead of being run.
const QString PdfInfo = QStringLiteral("pdfinfo");
const QString PdfToText = QStringLiteral("pdftotext");
const QString PdfToHtml = QStringLiteral("pdftohtml");
const QString SwfConverter = QStringLiteral("qelswf");
const QString SwfRender = QStringLiteral("swfrender");
const QString PageConverter = QStringLiteral("pdfpages");
const QString EncodingSettings = QStringLiteral("enc/pdfenc");

// Nearest whole number, ties to the even neighbour.
int roundHalfEven(double v) { return int(std::nearbyint(v)); }

// The C locale makes the point the decimal separator whatever the user's locale is. Empty text is
// not a number either and raises the error.
double readDecimal(const QString& text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    if (!ok)
        throw LeaflineError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

// "612 x 792" -> 612, 792.
void readSize(const QString& text, int& width, int& height)
{
    // Without an "x" the width is empty and readDecimal raises. Both numbers are read before
    // either is assigned, so a bad height leaves the caller's width as it was. "595.276 x 841.89"
    // gives 595 and 842; a width of 612.5 gives 612, the even neighbour.
    const qsizetype x = text.indexOf(u'x');
    const QString w = x < 0 ? QString() : text.left(x).trimmed();
    const QString h = x < 0 ? text.trimmed() : text.mid(x + 1).trimmed();
    const int pw = roundHalfEven(readDecimal(w));
    const int ph = roundHalfEven(readDecimal(h));
    width = pw;
    height = ph;
}

QString describe(const CapturedOutput& out)
{
    switch (out.end) {
    case CapturedOutput::End::Stopped:
        return QStringLiteral("stopped");
    case CapturedOutput::End::Crashed:
        return QStringLiteral("crashed");
    case CapturedOutput::End::TimedOut:
        return QStringLiteral("took too long and was ended");
    case CapturedOutput::End::Finished:
        break;
    }
    return QStringLiteral("ended with code %1").arg(out.exitCode);
}

} // namespace

TQuickPDF::TQuickPDF(const StopToken& stop) : m_stop(stop) { }

void TQuickPDF::SetToolFolder(const QString& folder)
{
    m_toolFolder = folder;
    // ToolPath() joins folder and name without a separator, so the slash has to be here. An empty
    // folder stays empty, which selects AppDir.
    if (!m_toolFolder.isEmpty() && !m_toolFolder.endsWith(u'/'))
        m_toolFolder += u'/';
}

QString TQuickPDF::ToolPath(const QString& program) const
{
    return (m_toolFolder.isEmpty() ? paths::AppDir() : m_toolFolder) + program;
}

QString TQuickPDF::PngPathFor(const QString& swfFile)
{
    // A dot counts as the start of an extension only after the last slash: "/out/p1.swf" gives
    // "/out/p1.png", while "/a.b/page" gives "/a.b/page.png".
    const qsizetype dot = swfFile.lastIndexOf(u'.');
    const qsizetype slash = swfFile.lastIndexOf(u'/');
    const QString stem = dot > slash ? swfFile.left(dot) : swfFile;
    return stem + QStringLiteral(".png");
}

CapturedOutput TQuickPDF::run(const QString& program, const QStringList& arguments, bool captureErrors,
                              bool inToolFolder, const QByteArray& input, const QString& outputFile)
{
    ConverterCommand command;
    command.program = ToolPath(program);
    command.arguments = arguments;
    command.captureErrors = captureErrors;
    if (inToolFolder)
        command.workingFolder = QFileInfo(command.program).absolutePath();
    command.input = input;
    command.timeLimitSeconds = m_timeLimit;
    // A program that cannot be started raises LeaflineError from here; other failures are logged
    // and come back in the result for the caller to judge. The log line names the program but not
    // its arguments.
    CapturedOutput out = RunAndCapture(command, m_stop);
    if (!out.succeeded())
        LogMessage(QStringLiteral("[Converter]: %1 %2").arg(program, describe(out)));
    if (out.end == CapturedOutput::End::Stopped && !outputFile.isEmpty())
        QFile::remove(PartialFileName(outputFile));
    return out;
}

bool TQuickPDF::Open(const QString& fileName)
{
    m_fileName = fileName;
    return ReadInfo(m_password) == InfoOk;
}

InfoResult TQuickPDF::ReadInfo(const QString& password) { return runInfo(password, false); }

InfoResult TQuickPDF::ReadPageSizes(const QString& password) { return runInfo(password, true); }

InfoResult TQuickPDF::runInfo(const QString& password, bool pageSizes)
{
    // Testing for the program first turns a missing pdfinfo into InfoRefused; starting it would
    // raise an error instead.
    if (m_fileName.isEmpty() || !QFileInfo::exists(ToolPath(PdfInfo)))
        return InfoRefused;
    QStringList args;
    if (pageSizes)
        args << QStringLiteral("-f") << QStringLiteral("0") << QStringLiteral("-l") << QStringLiteral("1");
    // The password goes through the converter's standard input, never onto its command line.
    args << QLatin1String(PasswordFromInputSwitch) << m_fileName;
    // Standard error is merged into the output only for the plain run, so messages printed there
    // reach InterpretInfo only then. The password switch is given even for an empty password, in
    // which case the converter just finds its input closed.
    const CapturedOutput out = run(PdfInfo, args, !pageSizes, false, password.toUtf8());
    if (out.end == CapturedOutput::End::Stopped)
        return InfoRefused;
    return InterpretInfo(out.text, password, pageSizes, out.succeeded());
}

InfoResult TQuickPDF::InterpretInfo(const QString& output, const QString& password, bool pageSizes, bool ranCleanly)
{
    // The messages are tested before ranCleanly, because a run that failed over the password must
    // give InfoRefused and not InfoBadFile.
    if (output.contains(QLatin1String("May not be a PDF file")) ||
        output.contains(QLatin1String("PDF file is damaged")))
        return InfoBadFile;
    if (output.contains(QLatin1String("Error: Incorrect password")))
        return InfoRefused;
    // A converter that crashed or failed without saying why has not described the file.
    if (!ranCleanly)
        return InfoBadFile;

    // Stored only once the output has passed the checks above, so a refused password does not
    // replace the earlier one. It is stored before the numbers are read and therefore stays even
    // if one of them raises.
    m_password = password;

    const qsizetype pages = output.indexOf(QLatin1String("Pages:"));
    const qsizetype encrypted = output.indexOf(QLatin1String("Encrypted:"));
    QString count;
    // Relies on "Encrypted:" starting the line right after "Pages:". The 7 skips the label and one
    // space, the 2 leaves out the CR LF before the next label. With "Pages:" at 0, ten spaces,
    // "12" and CR LF, "Encrypted:" is at 20, so 11 characters from 7 on are taken and trimmed to
    // "12". If a label is missing, m_pageCount keeps its earlier value.
    if (pages >= 0 && encrypted >= 0 && encrypted - 2 > pages + 7)
        count = output.mid(pages + 7, encrypted - 2 - (pages + 7));
    count = count.trimmed();
    if (!count.isEmpty()) {
        const qint64 n = StrToInt(count);
        // The number is read as 64 bits, so one too large for int is refused here before the cast
        // could cut it.
        if (n < 0 || n > std::numeric_limits<int>::max())
            throw invalidIntegerError(count);
        m_pageCount = int(n);
    }

    if (!pageSizes) {
        const QString label = QStringLiteral("Page size:");
        const qsizetype at = output.indexOf(label);
        const qsizetype end = at < 0 ? -1 : output.indexOf(QLatin1String("pts"), at + label.size());
        // Output without a page size still counts as InfoOk and leaves the earlier width and
        // height in place.
        if (at >= 0 && end >= 0) {
            const QString size = output.mid(at + label.size(), end - at - label.size()).trimmed();
            if (!size.isEmpty())
                readSize(size, m_pageWidth, m_pageHeight);
        }
        return InfoOk;
    }

    m_pageSizes.clear();
    m_pageSizes.append(QStringLiteral("Custom"));
    QString rest = output;
    bool first = true;
    const QString label = QStringLiteral("size:");
    // Each step takes the text between the next "size:" and "pts" and cuts it off the rest. The
    // first size that is not empty becomes the page width and height. Sizes of 612 x 792, 612 x
    // 792 and 842 x 595 give "Custom", "612 x 792(Page1)" and "842 x 595(Page3)". An empty segment
    // adds no entry but still uses up its step, so the page numbers stay in line.
    for (int step = 1; step <= m_pageCount; ++step) {
        const qsizetype at = rest.indexOf(label);
        const qsizetype end = at < 0 ? -1 : rest.indexOf(QLatin1String("pts"), at + label.size());
        if (at < 0 || end < 0)
            break; // no further segments
        const QString segment = rest.mid(at + label.size(), end - at - label.size()).trimmed();
        rest = rest.mid(end + 3);
        if (segment.isEmpty())
            continue;
        if (first) {
            readSize(segment, m_pageWidth, m_pageHeight);
            first = false;
        }
        // Entries carry a page suffix, so the size is looked for inside them instead of being
        // compared as a whole.
        const bool known = std::any_of(m_pageSizes.cbegin(), m_pageSizes.cend(),
                                       [&](const QString& entry) { return entry.contains(segment); });
        if (!known)
            m_pageSizes.append(segment + QStringLiteral("(Page") + QString::number(step) + u')');
    }
    return InfoOk;
}

bool TQuickPDF::ExtractPageText(const QString& textFile, int page)
{
    if (m_fileName.isEmpty() || !QFileInfo::exists(ToolPath(PdfToText)))
        return false;
    // The same number as first and last page limits the run to this page.
    const QString p = QString::number(page);
    QStringList args{QStringLiteral("-f"),      p, QStringLiteral("-l"), p, QStringLiteral("-cfg"),
                     ToolPath(EncodingSettings)};
    if (!m_password.isEmpty())
        args << QLatin1String(PasswordFromInputSwitch);
    args << m_fileName << textFile;
    const CapturedOutput out = run(PdfToText, args, false, true, m_password.toUtf8(), textFile);
    return out.succeeded() && QFileInfo::exists(textFile);
}

bool TQuickPDF::runSwfConverter(const QString& swfFile, int page, int quality, bool internalLinks, SwfMode mode)
{
    // Returns false only for a stop. A crash or an error code still gives true, so that
    // ConvertPageToSwf can look for the file and try another mode.
    QStringList args{QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("-f"),    QStringLiteral("-T"),
                     QStringLiteral("9"),  QStringLiteral("-j"), QString::number(quality)};
    QByteArray input;
    // A password made only of blanks is treated as none here.
    if (!m_password.trimmed().isEmpty()) {
        args << QLatin1String(PasswordFromInputSwitch);
        input = m_password.toUtf8();
    }
    if (internalLinks)
        args << QStringLiteral("-s") << QStringLiteral("internallinkfunction=true");
    args << QStringLiteral("-G");
    if (mode == SwfModePoly2Bitmap)
        args << QStringLiteral("-s") << QStringLiteral("poly2bitmap");
    else if (mode == SwfModeBitmap)
        args << QStringLiteral("-s") << QStringLiteral("bitmap");
    args << QStringLiteral("-p") << QString::number(page) << QStringLiteral("-f") << m_fileName << swfFile;
    const CapturedOutput out = run(SwfConverter, args, false, true, input, swfFile);
    return out.end != CapturedOutput::End::Stopped;
}

bool TQuickPDF::ConvertPageToSwf(const QString& swfFile, int page, int quality, bool internalLinks, SwfMode mode)
{
    // Starting from SwfModePlain, the three attempts use three different modes, and the first one
    // that leaves the file ends the loop. The time limit holds for each attempt, so with 60
    // seconds a page can take about 180. A stop ends the loop without trying the remaining modes.
    for (SwfMode attempt : {mode, SwfModePoly2Bitmap, SwfModeBitmap}) {
        if (m_stop.stopRequested() || !runSwfConverter(swfFile, page, quality, internalLinks, attempt))
            return false;
        if (QFileInfo::exists(swfFile))
            return true;
    }
    return false;
}

void TQuickPDF::renderSwf(const QString& swfFile, const QString& pngFile, int width, int height)
{
    if (!QFileInfo::exists(ToolPath(SwfRender)))
        return;
    QStringList args{swfFile};
    // Negative sizes, as RenderSwfToPng passes them, leave out both switches, and the size is then
    // up to swfrender. Nothing is returned, so a caller that needs the picture has to look for the
    // file.
    if (width >= 0 && height >= 0)
        args << QStringLiteral("-X") << QString::number(width) << QStringLiteral("-Y") << QString::number(height);
    args << QStringLiteral("-o") << pngFile;
    run(SwfRender, args, false, true, QByteArray(), pngFile);
}

void TQuickPDF::RenderSwfToPng(const QString& swfFile) { renderSwf(swfFile, PngPathFor(swfFile), -1, -1); }

void TQuickPDF::RenderSwfToPngAtSwfSize(const QString& swfFile, const QString& pngFile)
{
    // Tested here as well as in renderSwf, so that without swfrender the SWF is not loaded and
    // GetSwfSize shows no warning.
    if (!QFileInfo::exists(ToolPath(SwfRender)))
        return;
    int width = 0, height = 0;
    GetSwfSize(swfFile, width, height);
    renderSwf(swfFile, pngFile, width, height);
}

void TQuickPDF::RenderSwfToPngSized(const QString& swfFile, const QString& pngFile, int width, int height)
{
    renderSwf(swfFile, pngFile, width, height);
}

bool TQuickPDF::ExtractOutline(const QString& xmlFile)
{
    if (!QFileInfo::exists(ToolPath(PdfToHtml)))
        return false;
    QDir().mkpath(QFileInfo(xmlFile).absolutePath());
    QStringList args{m_fileName, QStringLiteral("-langcfg"), ToolPath(EncodingSettings)};
    if (!m_password.isEmpty())
        args << QLatin1String(PasswordFromInputSwitch);
    args << QStringLiteral("-outlinexml") << xmlFile;
    const CapturedOutput out = run(PdfToHtml, args, false, true, m_password.toUtf8(), xmlFile);
    // True does not prove that xmlFile exists: a crash, a time-out or an error code gives true as
    // well.
    return out.end != CapturedOutput::End::Stopped;
}

bool TQuickPDF::ConvertPageFiles(const PageFileJob& job, QString* error, bool* placeholder)
{
    // The service takes its own copies of the file name, password and time limit when it is made.
    // Later changes to these fields reach it only after ClosePageService, when the next call here
    // makes a new one.
    if (!m_pageService)
        m_pageService = std::make_unique<PdfPageService>(ToolPath(PageConverter), m_fileName, m_password,
                                                         ToolPath(EncodingSettings), m_stop, m_timeLimit);
    return m_pageService->convert(job, error, placeholder);
}

// Destroying the service ends its converter and also forgets that a document could not be opened,
// so the next page tries a fresh start.
void TQuickPDF::ClosePageService() { m_pageService.reset(); }

} // namespace leafline
