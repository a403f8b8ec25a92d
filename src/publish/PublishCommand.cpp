/*
 * Reads the arguments of the publish command and turns them into a request for the publish worker.
 * ParsePublishArguments declares the options, checks the values given and returns either complete
 * options or nothing with a message. MakePublishRequest then maps those options to a
 * PublishRequest and relies on the checks and the absolute output path made before. Sources, page
 * range, password, template and upload settings have no place in that mapping, so a caller takes
 * them from the options themselves.
 */
#include "publish/PublishCommand.h"

#include "foundation/CommandLine.h"
#include "import/ImportOptions.h"
#include "publish/FtpUpload.h"
#include "publish/VideoFormats.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace leafline {
namespace {

// The names --format accepts. The help text and two messages in ParsePublishArguments list the
// same names by hand, so a new format has to be added there as well.
const struct {
    const char* name;
    PublishFormat format;
} kFormats[] = {
    {"html", PublishFormat::Html},   {"mobile", PublishFormat::Mobile}, {"swf", PublishFormat::Swf},
    {"exe", PublishFormat::Exe},     {"app", PublishFormat::App},       {"saver", PublishFormat::Saver},
    {"linux", PublishFormat::Linux}, {"video", PublishFormat::Video},
};

// A list of pages and ranges ("1-3,7"), stricter than the dialog: every item must be a page
// number or a range of two.
bool isPageList(const QString& text)
{
    // Blanks are allowed around numbers, dashes and commas. "1-3, 7" matches, while "1,,3",
    // "1-2-3" and "4-" do not. IsValidCustomRange must accept the text too.
    static const QRegularExpression list(
        QStringLiteral("^\\s*\\d+(\\s*-\\s*\\d+)?(\\s*,\\s*\\d+(\\s*-\\s*\\d+)?)*\\s*$"));
    return list.match(text).hasMatch() && IsValidCustomRange(text);
}

// Lets a failed check set the message and return in one statement; error may be null.
std::optional<PublishCommandOptions> refuse(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return std::nullopt;
}

} // namespace

// The text is fixed, so defaults named in it, such as 1004 and html, have to be kept in step with
// the initial values in PublishCommandOptions.
QString PublishCommandHelp()
{
    return QStringLiteral("  publish SOURCE... -o FOLDER [options]\n"
                          "               Imports the sources into a new book and publishes it into FOLDER.\n"
                          "               A source is a PDF, an Office document (.doc .docx .ppt .pptx .xls\n"
                          "               .xlsx), pictures (.png .jpg .gif .bmp .tif ...), SWF files, or one\n"
                          "               saved project (.ll).\n"
                          "    -o FOLDER            where the book goes (created when missing)\n"
                          "    --name N             put the book into FOLDER/N instead (N also names the\n"
                          "                         .swf, .exe, .zip ... files); default: FOLDER's own name\n"
                          "    --format F           html (default), mobile, swf, exe, app, saver, linux\n"
                          "                         (the Linux projector) or video\n"
                          "    --mobile             add the HTML5 edition for phones (format html)\n"
                          "    --zip                also write a ZIP of the book (N.zip) into it\n"
                          "    --zoom-quality       also draw every SWF page at twice the size of its\n"
                          "                         largest picture, for zooming on sharp screens\n"
                          "    --range R            PDF pages: all (default), odd, even, quick or a list\n"
                          "                         such as 1-3,7\n"
                          "    --password P         password of the PDF sources\n"
                          "    --template G/N       the book's template, e.g. float/normal, classic/sky\n"
                          "    --upload ftp://USER@HOST[:PORT]/PATH\n"
                          "                         then upload the book into that existing server folder\n"
                          "                         (TLS when the server offers it); the password is read\n"
                          "                         from LEAFLINE_FTP_PASSWORD or standard input; a server\n"
                          "                         certificate of your own authority: LEAFLINE_FTP_CA_FILE\n"
                          "    --allow-plain-ftp    upload to a server without TLS as well: the password\n"
                          "                         then travels in the clear\n"
                          "    --video-format ID    format video: the video format of Format.dat (default\n"
                          "                         1004, MP4 with H.264)\n"
                          "    --resolution WxH     format video: the video's size, e.g. 1280x720\n"
                          "                         (default: the format's own)\n");
}

// The checks run from the general to the particular: help, syntax, single values, combinations,
// sources on disk, and the output folder last. The first one that fails decides the message, so
// moving a check changes what the user is told.
std::optional<PublishCommandOptions> ParsePublishArguments(const QStringList& arguments, QString* error)
{
    CommandLine commandLine;
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, QString(),
                                    QStringLiteral("FOLDER"));
    const QCommandLineOption name(QStringLiteral("name"), QString(), QStringLiteral("N"));
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("F"));
    const QCommandLineOption mobile(QStringLiteral("mobile"), QString());
    const QCommandLineOption zip(QStringLiteral("zip"), QString());
    const QCommandLineOption zoomQuality(QStringLiteral("zoom-quality"), QString());
    const QCommandLineOption range(QStringLiteral("range"), QString(), QStringLiteral("R"));
    const QCommandLineOption password(QStringLiteral("password"), QString(), QStringLiteral("P"));
    const QCommandLineOption templateChoice(QStringLiteral("template"), QString(), QStringLiteral("G/N"));
    const QCommandLineOption upload(QStringLiteral("upload"), QString(), QStringLiteral("URL"));
    const QCommandLineOption allowPlain(QStringLiteral("allow-plain-ftp"), QString());
    const QCommandLineOption videoFormat(QStringLiteral("video-format"), QString(), QStringLiteral("ID"));
    const QCommandLineOption resolution(QStringLiteral("resolution"), QString(), QStringLiteral("WxH"));
    // What an option whose value is missing needs.
    const QList<QPair<const QCommandLineOption*, QString>> needs = {
        {&output, QStringLiteral("-o needs a folder")},
        {&name, QStringLiteral("--name needs a name that can be a folder name")},
        {&format, QStringLiteral("--format needs html, mobile, swf, exe, app, saver, linux or video")},
        {&range, QStringLiteral("--range needs a page range")},
        {&password, QStringLiteral("--password needs a password")},
        {&templateChoice, QStringLiteral("--template needs GROUP/NAME, e.g. float/normal")},
        {&upload, QStringLiteral("--upload needs ftp://user@host[:port]/path")},
        {&videoFormat, QStringLiteral("--video-format needs a format id, e.g. 1004")},
        {&resolution, QStringLiteral("--resolution needs WIDTHxHEIGHT, e.g. 1280x720")},
    };
    // An option must be in this list to be recognised. One that takes a value should also have an
    // entry in needs, or a missing value gets the general error text.
    for (const QCommandLineOption* option : {&output, &name, &format, &mobile, &zip, &zoomQuality, &range, &password,
                                             &templateChoice, &upload, &allowPlain, &videoFormat, &resolution})
        commandLine.addOption(*option);

    PublishCommandOptions options;
    // The result is kept aside until help has been looked at, so a request for help wins over a
    // parse error.
    const bool parsed = commandLine.parse(arguments);
    if (commandLine.helpRequested()) {
        options.help = true;
        return options;
    }
    if (!parsed) {
        if (!commandLine.unknownOption().isEmpty())
            return refuse(error, QStringLiteral("unknown option '%1'").arg(commandLine.unknownOption()));
        // Finds the option that stands without its value, in the order of the list. Flags have no
        // entry because they take no value.
        for (const auto& [option, message] : needs)
            if (commandLine.lacksValue(*option))
                return refuse(error, message);
        return refuse(error, commandLine.errorText());
    }

    // Every value given is checked; the last one counts.
    options.output = commandLine.value(output);
    // With "--name a/b --name atlas" the first value is refused although the second would count.
    // An empty value is refused as well, whereas leaving --name out is fine, since the loop then
    // does not run.
    for (const QString& value : commandLine.values(name))
        if (!IsAcceptableOutputName(value))
            return refuse(error, QStringLiteral("--name needs a name that can be a folder name"));
    options.name = commandLine.value(name);
    for (const QString& value : commandLine.values(format)) {
        // Case does not matter, so "EXE" finds the entry "exe". Without --format the loop is
        // skipped and Html stays.
        const auto known = std::find_if(std::begin(kFormats), std::end(kFormats), [&](const auto& f) {
            return value.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0;
        });
        if (known == std::end(kFormats))
            return refuse(
                error,
                QStringLiteral("unknown format '%1' (html, mobile, swf, exe, app, saver, linux or video)").arg(value));
        options.format = known->format;
    }
    options.mobile = commandLine.isSet(mobile);
    options.zip = commandLine.isSet(zip);
    options.zoomQuality = commandLine.isSet(zoomQuality);
    for (const QString& value : commandLine.values(range)) {
        // The trimmed lower-case copy serves the check alone; the option keeps the text as typed.
        // An empty value passes and replaces the default "all".
        const QString r = value.trimmed().toLower();
        if (!(r.isEmpty() || r == u"all" || r == u"odd" || r == u"even" || r == u"quick" || isPageList(r)))
            return refuse(
                error,
                QStringLiteral("'%1' is not a page range (all, odd, even, quick or a list such as 1-3,7)").arg(value));
        options.range = value;
    }
    options.password = commandLine.value(password);
    for (const QString& value : commandLine.values(templateChoice)) {
        const QStringList parts = value.split(u'/');
        // Exactly one slash is allowed: "float/normal" splits into two parts, "a/b/c" into three
        // and is refused. Parts of blanks alone are refused too.
        if (parts.size() != 2 || parts[0].trimmed().isEmpty() || parts[1].trimmed().isEmpty())
            return refuse(error, QStringLiteral("--template needs GROUP/NAME, e.g. float/normal"));
        options.templateGroup = parts[0].trimmed();
        options.templateName = parts[1].trimmed();
    }
    for (const QString& value : commandLine.values(upload)) {
        FtpLogin login;
        QString folder;
        QString why;
        // Parsed here only to report a bad address before any work starts. The login and folder
        // are dropped and the address is kept as text.
        if (!ParseFtpAddress(value, &login, &folder, &why))
            return refuse(error, QStringLiteral("--upload: ") + why);
        options.uploadAddress = value;
    }
    options.allowPlainFtp = commandLine.isSet(allowPlain);
    for (const QString& value : commandLine.values(videoFormat)) {
        bool ok = false;
        options.videoFormatId = value.trimmed().toInt(&ok);
        // toInt accepts negative numbers and zero, so the sign is tested separately. Whether
        // Format.dat has such a format is not checked here.
        if (!ok || options.videoFormatId <= 0)
            return refuse(error, QStringLiteral("--video-format needs a format id, e.g. 1004"));
    }
    for (const QString& value : commandLine.values(resolution)) {
        if (!ParseVideoResolution(value))
            return refuse(
                error,
                QStringLiteral("'%1' is not a resolution between 16x16 and 7680x4320 (WIDTHxHEIGHT)").arg(value));
        options.resolution = value.trimmed();
    }
    // Has to follow the loops above, because --format may stand after the video options and its
    // last value counts. It asks whether the options were given, so the default format id does not
    // trip it.
    if ((commandLine.isSet(videoFormat) || commandLine.isSet(resolution)) && options.format != PublishFormat::Video)
        return refuse(error, QStringLiteral("--video-format and --resolution need --format video"));
    options.sources = commandLine.positionalArguments();
    if (options.sources.isEmpty())
        return refuse(error, QStringLiteral("no source given"));
    if (options.output.isEmpty())
        return refuse(error, QStringLiteral("no output folder given (-o FOLDER)"));
    // Each path is replaced by its absolute form, so that a later change of the working directory
    // cannot make it point elsewhere. A folder is refused because isFile is false for it.
    for (QString& source : options.sources) {
        const QFileInfo info(source);
        if (!info.isFile() || !info.isReadable())
            return refuse(error, QStringLiteral("cannot read the source '%1'").arg(source));
        source = info.absoluteFilePath();
    }
    // One .ll among several sources is enough to refuse them all: "a.pdf b.LL" fails, "b.LL" alone
    // passes.
    const bool project = std::any_of(options.sources.begin(), options.sources.end(), [](const QString& s) {
        return QFileInfo(s).suffix().compare(QLatin1String("ll"), Qt::CaseInsensitive) == 0;
    });
    if (project && options.sources.size() > 1)
        return refuse(error, QStringLiteral("a project (.ll) is published on its own"));
    // Cleaning also drops a trailing slash, with which fileName() would be empty: "out/atlas/" has
    // to yield the name "atlas".
    options.output = QDir::cleanPath(QDir(options.output).absolutePath());
    // Without --name the last folder name becomes the book's name and must meet the same rules.
    // The root folder has no such name, so it needs --name.
    if (options.name.isEmpty() && !IsAcceptableOutputName(QFileInfo(options.output).fileName()))
        return refuse(error, QStringLiteral("'%1' cannot hold a book: give --name").arg(options.output));
    return options;
}

PublishRequest MakePublishRequest(const PublishCommandOptions& options)
{
    PublishRequest request;
    // For the output /books/atlas, no name gives folder /books and name atlas, and the name sky
    // gives folder /books/atlas and name sky. PublicationFolder joins them to /books/atlas/ and
    // /books/atlas/sky/.
    if (options.name.isEmpty()) {
        const QFileInfo folder(options.output);
        request.outputFolder = folder.absolutePath();
        request.outputName = folder.fileName();
    } else {
        request.outputFolder = options.output;
        request.outputName = options.name;
    }
    request.format = options.format;
    // Mobile sets this with or without the flag; for formats other than Html and Mobile the flag
    // has no effect.
    request.mobileSupport =
        options.format == PublishFormat::Mobile || (options.format == PublishFormat::Html && options.mobile);
    request.compress = options.zip;
    request.zoomQuality = options.zoomQuality;
    // Copied for every format, so a request for html carries the default id 1004 as well.
    request.videoFormatId = options.videoFormatId;
    request.videoResolution = options.resolution;
    return request;
}

} // namespace leafline
