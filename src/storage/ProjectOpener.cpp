/*
 * Converts a project file of the older container format into the current book inside the working
 * folder. Split comes first: it parses the project and book documents out of the container and
 * upgrades an old book document in memory. Convert then writes the embedded blobs to files, fills
 * the project's settings, builds the pages, arranges the chapters and writes book.xml. The two
 * parsed documents carry the data between these steps: the blob step replaces references in them
 * with the paths of the files it wrote, and the settings and page steps read those paths, so the
 * order cannot change.
 */
#include "storage/ProjectOpener.h"
#include "formats/LegacyContainer.h"
#include "storage/LegacyDocument.h"
#include "storage/StoredPaths.h"

#include "foundation/Errors.h"
#include "foundation/ImageUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/ZipArchive.h"
#include "model/BookCheck.h"
#include "model/BookShaping.h"
#include "model/BookXml.h"
#include "model/MainProject.h"
#include "model/SettingsCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace leafline {

using namespace legacy;

namespace {

// Values applyLink stores in actionid; along with each it fills the one field that belongs to that
// kind of link.
constexpr int kActionPage = 1;
constexpr int kActionUrl = 2;
constexpr int kActionEmail = 3;

// Zero-padded to at least four digits, so that file names sort in page order: 7 gives "0007".
// Longer numbers are kept whole, 12345 stays "12345".
QString padded(int number) { return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0')); }

void writeDocument(const QDomDocument& document, const QString& path)
{
    // QFile::open creates the file but not its folder, so the folder has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw LeaflineError(QStringLiteral("Cannot write %1: %2").arg(path, out.errorString()));
    out.write(document.toByteArray(2));
}

// The first language code of a comma-separated list ("en" when there is none).
QString firstLanguage(const QString& codes)
{
    // "de, en" gives "de"; a list without a comma is taken whole.
    const QString first = codes.section(u',', 0, 0).trimmed();
    // extractPages uses the code as a folder name below the page folders. A separator or ".." in
    // it would lead to another folder, so such a code counts as no code at all.
    const bool plain =
        !first.isEmpty() && !first.contains(u'/') && !first.contains(u'\\') && first != QLatin1String("..");
    return plain ? first : QStringLiteral("en");
}

// The file a blob goes to: folder + the last name of a reference; empty when the reference
// has no usable name.
QString targetIn(const QString& folder, const QString& reference)
{
    // The folder part of the reference is dropped, so the file lands directly in the given folder.
    // That folder must end with a slash, because the name is simply appended.
    const QString name = storage::ReferenceFileName(reference);
    return name.isEmpty() ? QString() : folder + name;
}

// The older contents format: <toc> with item elements and value attributes.
QByteArray convertContents(QByteArray text)
{
    // Works on the raw bytes without parsing them. The item tags are matched without their closing
    // bracket, so that attributes behind them survive: <item value="A"> becomes <content
    // title="A">.
    text.replace("<toc>", "<contents>");
    text.replace("</toc>", "</contents>");
    text.replace("<item", "<content");
    text.replace("</item", "</content");
    text.replace("value=\"", "title=\"");
    return text;
}

// Moves up to count pages from the front of one chapter to the end of the other and keeps their
// order. Index 0 is taken each time because the next page has moved up; the loop ends early when
// the source chapter runs empty.
void movePages(Tchapter& from, Tchapter& to, int count)
{
    for (int i = 0; i < count && from.Count() > 0; ++i)
        to.InsertPage(to.Count(), static_cast<Tpage*>(from.ExtractItem(0)));
}

void applyLink(TActionElem& element, const QDomElement& old)
{
    // Case and surrounding blanks do not matter, " URL " is read as url. With a missing or unknown
    // kind the element keeps the action it was created with.
    const QString kind = Text(old, QStringLiteral("linktype")).trimmed().toLower();
    Taction& action = *element.action;
    if (kind == QLatin1String("url")) {
        action.actionid = kActionUrl;
        action.url = Text(old, QStringLiteral("url"));
    } else if (kind == QLatin1String("email")) {
        action.actionid = kActionEmail;
        action.email = Text(old, QStringLiteral("email"));
    } else if (kind == QLatin1String("page")) {
        action.actionid = kActionPage;
        action.page = Integer(old, QStringLiteral("page"));
    }
}

// The older element as a page element of the current book; nullptr for kinds that are dropped.
TBaseElem* convertElement(const QDomElement& old, Tpage& page, const QString& language)
{
    // Tag names are compared in lower case, so TXT and txt are the same kind.
    const QString kind = old.tagName().toLower();
    TBaseElem* element = nullptr;
    if (kind == QLatin1String("txt")) {
        auto* text = new Ttxt(&page);
        text->content = Text(old, QStringLiteral("content"));
        // The new element's own value is handed in as the fallback, so a setting the older file
        // does not name keeps the current default. The same pattern is used for the other kinds
        // below.
        text->selectable = Boolean(old, QStringLiteral("selectable"), text->selectable());
        text->bold = Boolean(old, QStringLiteral("bold"));
        text->italic = Boolean(old, QStringLiteral("italic"));
        text->underline = Boolean(old, QStringLiteral("underline"));
        // Colours are read as a double and then cast: a 32-bit value such as 4294967295 does not
        // fit an int, while a double holds it exactly.
        text->color = static_cast<qint64>(Number(old, QStringLiteral("color")));
        applyLink(*text, old);
        element = text;
    } else if (kind == QLatin1String("img")) {
        auto* image = new Timg(&page);
        const QString src = Text(old, QStringLiteral("src"));
        // With yt set, src is an identifier and not a file, so it goes into id and the image gets
        // no source entry.
        if (Boolean(old, QStringLiteral("yt"))) {
            image->filetype = 2;
            image->id = src;
        } else {
            Tsrc* source = image->AddSrc();
            // Must be the language that extractPages used for the picture folder; both take it
            // from firstLanguage on the book's lang value.
            source->lang = language;
            source->nodevalue = src;
            // The file type follows from the extension in any case: "a.SWF" gives 1, "a.gif" gives
            // 4 and everything else, also a name without extension, gives 0.
            const QString extension = storage::ExtensionOf(storage::ReferenceFileName(src)).toLower();
            image->filetype = extension == QLatin1String(".swf") ? 1 : (extension == QLatin1String(".gif") ? 4 : 0);
        }
        applyLink(*image, old);
        element = image;
    } else if (kind == QLatin1String("vid")) {
        auto* video = new Tvid(&page);
        video->src = Text(old, QStringLiteral("src"));
        video->autoplay = Boolean(old, QStringLiteral("autoplay"), video->autoplay());
        video->delay = Integer(old, QStringLiteral("delay"), video->delay());
        video->gui = Text(old, QStringLiteral("gui"));
        video->guicolor = static_cast<qint64>(Number(old, QStringLiteral("guicolor"), double(video->guicolor())));
        video->fade = Integer(old, QStringLiteral("fade"), video->fade());
        video->loop = Boolean(old, QStringLiteral("loop"), video->loop());
        video->nopause = Boolean(old, QStringLiteral("nopause"), video->nopause());
        video->onlywhenactive = Boolean(old, QStringLiteral("onlywhenactive"), video->onlywhenactive());
        video->restart = Boolean(old, QStringLiteral("restart"), video->restart());
        video->preview = Text(old, QStringLiteral("preview"));
        element = video;
    } else if (kind == QLatin1String("snd")) {
        auto* music = new Tsnds(&page);
        music->src = Text(old, QStringLiteral("src"));
        element = music;
    } else if (kind == QLatin1String("area")) {
        auto* area = new Tarea(&page);
        // The picture comes from the program's own folder and not from the project file; the older
        // element supplies just colour and alpha.
        area->src = paths::AppDir() + QStringLiteral("elements/Shape/Action Button/DZAN12.swf");
        area->color = static_cast<quint32>(Number(old, QStringLiteral("bgcolor")));
        area->alpha = Number(old, QStringLiteral("alpha"), area->alpha());
        // The border repeats the fill, so these two lines must follow the ones that set colour and
        // alpha.
        area->bordercolor = area->color();
        area->borderalpha = area->alpha();
        applyLink(*area, old);
        element = area;
    } else {
        return nullptr; // gif and anything unknown are dropped
    }
    // Placement is common to all the kinds kept above. A missing scale means 1.0, the unscaled
    // size.
    element->left = Integer(old, QStringLiteral("left"));
    element->top = Integer(old, QStringLiteral("top"));
    element->width = Integer(old, QStringLiteral("width"));
    element->height = Integer(old, QStringLiteral("height"));
    element->scaleX = Number(old, QStringLiteral("scaleX"), 1.0);
    element->scaleY = Number(old, QStringLiteral("scaleY"), 1.0);
    element->rotation = Integer(old, QStringLiteral("rotation"));
    if (Has(old, QStringLiteral("position")))
        element->position = Text(old, QStringLiteral("position"));
    return element;
}

} // namespace

// The working folder is asked for once, here. Names such as "pages" are appended to it directly,
// so the path has to end with a separator.
TProjectOpener::TProjectOpener(OpenerReports reports) : m_reports(std::move(reports)), m_workDir(paths::WorkDir()) { }

// The report is optional; calling an empty std::function would throw std::bad_function_call.
void TProjectOpener::progress(int percent) const
{
    if (m_reports.progress)
        m_reports.progress(percent);
}

// Defined here, where LegacyContainer is a complete type: deleting the container through a
// unique_ptr needs that.
TProjectOpener::~TProjectOpener() = default;

// Opens the container and keeps it for Convert, which reads the blobs from it. Both documents stay
// in memory as the working state; project.xml and bookcase.xml are copies that the steps below do
// not read back.
void TProjectOpener::Split(const QString& file)
{
    m_file = file;
    const QString other = paths::bookPath(m_workDir, paths::WorkPath::FilesOther);
    // Each document has its own try block, so the log tells which of the two failed. The error is
    // thrown on, and the caller still has to handle it.
    try {
        m_container = std::make_unique<LegacyContainer>(file);
        m_project = ParseDocument(m_container->ReadProjectDocument(), file);
        writeDocument(m_project, other + QStringLiteral("project.xml"));
    } catch (const LeaflineError&) {
        LogMessage(QStringLiteral("Failed to SplitProj"));
        throw;
    }
    try {
        m_book = ParseDocument(m_container->ReadBookDocument(), file);
        writeDocument(m_book, other + QStringLiteral("bookcase.xml"));
    } catch (const LeaflineError&) {
        LogMessage(QStringLiteral("Failed to SplitMagProj"));
        throw;
    }
    // Runs after bookcase.xml is written, so that copy keeps the book as it was parsed and the
    // upgrade shows in memory only.
    upgradeOldBook();
    // Convert puts btn_info.ini, flag.zip and the temporary page pictures into this folder.
    QDir().mkpath(m_workDir + QStringLiteral("pages"));
}

void TProjectOpener::upgradeOldBook()
{
    // A QDomElement is a handle to a shared node, so changes made through this local variable
    // change m_book itself. The other methods here rely on the same thing.
    QDomElement book = m_book.documentElement();
    // Books of version 3.5.0 and later already have the page fields set below and are left as they
    // are.
    if (CompareVersionDigits(Text(book, QStringLiteral("version")), QStringLiteral("3.5.0")) >= 0)
        return;
    SetText(book, QStringLiteral("asulextension"), QStringLiteral("swf"));
    SetText(book, QStringLiteral("version"), paths::ProgramVersion());
    SetText(book, QStringLiteral("pagepreview"), QStringLiteral("true"));
    const QString plugins = Text(book, QStringLiteral("plugins"));
    if (!plugins.contains(QLatin1String("thumbnails")))
        SetText(book, QStringLiteral("plugins"), plugins + QStringLiteral(", thumbnails"));
    const QList<QDomElement> chapters = Chapters(book);
    if (chapters.isEmpty())
        return;
    const QString pages = m_workDir + QStringLiteral("pages/");
    const QList<QDomElement> chapterPages = Pages(chapters.first());
    for (int k = 0; k < chapterPages.size(); ++k) {
        QDomElement page = chapterPages[k];
        const QList<QDomElement> elements = PageElements(page);
        // The page picture is taken from the first element, so a page that is empty or starts with
        // something other than a file element keeps its fields.
        if (elements.isEmpty() || !IsFileElement(elements.first()))
            continue;
        const QDomElement& first = elements.first();
        // Makes the thumbnail blob of the first element the page's mobilefile2 blob. extractPages
        // later writes the page picture from that blob and scales it down to the page thumbnail.
        SetBlob(page, QStringLiteral("mobilefile2"), Blob(first, QStringLiteral("thumb_")));
        QString extension = storage::ExtensionOf(storage::ReferenceFileName(Text(first, QStringLiteral("thumb"))));
        if (extension.isEmpty())
            extension = QStringLiteral(".jpg");
        // These names count pages from 1, the thumbnail names below from 0. For k = 0 and ".png"
        // the results are page0001_i2.png, page0001_i1.png, thumb_0.png and thumb_0000.png. Only
        // names are set here, no file is written.
        const QString stem = pages + QStringLiteral("page") + padded(k + 1);
        SetText(page, QStringLiteral("mobilefile2"), stem + QStringLiteral("_i2") + extension);
        SetText(page, QStringLiteral("mobilefile1"), stem + QStringLiteral("_i1") + extension);
        SetText(page, QStringLiteral("pagethumb"),
                pages + QStringLiteral("thumb_") + QString::number(k) + QStringLiteral(".png"));
        SetText(page, QStringLiteral("photoviewthumb"), pages + QStringLiteral("thumb_") + padded(k) + extension);
    }
}

// Needs a Split before it, which provides the container and both documents. Errors are thrown on,
// and files already extracted then stay in the working folder.
void TProjectOpener::Convert(TProject& project)
{
    if (!m_container)
        throw LeaflineError(QStringLiteral("Nothing was split."));
    try {
        extractBlobs();
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("[ProSaver.Split]: Error:") + e.message());
        throw;
    }
    // The blobs must be out by now, since these steps read the rewritten references. The settings
    // come before the structure, which uses the page size and the landscape flag they set.
    convertSettings(project);
    convertPages(project);
    finishStructure(project);
    WriteBookXml(project, m_workDir + QStringLiteral("book.xml")); // in its spread form for a landscape project
}

// Writes the embedded files under fixed folders of the working folder. For the background, the
// music and the page files, the reference in the document changes only after its blob was written;
// otherwise the old text stays.
void TProjectOpener::extractBlobs()
{
    const QString files = paths::bookPath(m_workDir, paths::WorkPath::Files);
    const QString pages = m_workDir + QStringLiteral("pages/");
    QDomElement project = m_project.documentElement();
    QDomElement book = m_book.documentElement();

    QDomElement background = Child(project, QStringLiteral("background"));
    const QString bg = files + QStringLiteral("elements/bg.jpg");
    // convertSettings later reads this filename as the path of the background image.
    if (!background.isNull() && m_container->WriteBlob(Blob(background, QString()), bg))
        SetText(background, QStringLiteral("filename"), bg);
    LogMessage(QStringLiteral("Finish SplitProjBg"));

    const QDomElement buttons = Child(project, QStringLiteral("navbtn"));
    if (!buttons.isNull())
        m_container->WriteBlob(Blob(buttons, QString()), pages + QStringLiteral("btn_info.ini"));
    LogMessage(QStringLiteral("Finish SplitProjNavBtn"));
    LogMessage(QStringLiteral("Finish SplitProjNavBarBg"));
    LogMessage(QStringLiteral("Finish SplitPreloader"));

    const QDomElement logo = Child(project, QStringLiteral("logo"));
    if (!logo.isNull() && !Text(logo, QStringLiteral("filename")).isEmpty())
        m_container->WriteBlob(Blob(logo, QString()), files + QStringLiteral("elements/logo.jpg"));
    LogMessage(QStringLiteral("Finish SplitLogo"));

    const QString searchIndex =
        targetIn(files + QStringLiteral("search_index/"), Text(book, QStringLiteral("searchindex")));
    if (!searchIndex.isEmpty())
        m_container->WriteBlob(Blob(book, QStringLiteral("search_")), searchIndex);
    LogMessage(QStringLiteral("Finish SplitSearchFile"));

    const QDomElement toc = Child(project, QStringLiteral("toc"));
    // The contents always become files\data\toc.xml, whatever name the older file gave
    // them: a free name could replace another document of files\data\ (layout.xml ...).
    const QString contents =
        toc.isNull() || targetIn(files + QStringLiteral("data/"), Text(toc, QStringLiteral("filename"))).isEmpty()
            ? QString()
            : paths::workPath(paths::WorkPath::TocXml, true);
    if (!contents.isEmpty()) {
        // An empty blob writes nothing, so toc.xml is then neither created nor truncated.
        const QByteArray text = m_container->ReadBlob(Blob(toc, QString()));
        if (!text.isEmpty()) {
            QDir().mkpath(files + QStringLiteral("data"));
            QFile out(contents);
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                out.write(convertContents(text));
        }
    }
    LogMessage(QStringLiteral("Finish SplitToc"));

    const QList<QDomElement> chapters = Chapters(book);
    if (!chapters.isEmpty() && !Text(chapters.first(), QStringLiteral("bgsound")).isEmpty()) {
        QDomElement chapter = chapters.first();
        BlobRef blob = Blob(chapter, QStringLiteral("bgsound_"));
        // The music is looked for under the bgsound_ prefix first and then among the chapter's
        // unprefixed blob values.
        if (!blob.present())
            blob = Blob(chapter, QString());
        const QString music = files + QStringLiteral("elements/bg.mp3");
        // convertPages builds the playlist from this reference, so it has to name the extracted
        // file by then.
        if (m_container->WriteBlob(blob, music))
            SetText(chapter, QStringLiteral("bgsound"), music);
    }
    LogMessage(QStringLiteral("Finish SplitProjNavBarBg"));
    progress(15);
    LogMessage(QStringLiteral("Finish SplitDownloadFiles"));
    progress(20);
    LogMessage(QStringLiteral("Finish SplitLanguageXMLs"));

    // The archive is only a temporary file: it is unpacked into the pages folder and removed,
    // whether or not unpacking worked. An archive that cannot be read is logged and the conversion
    // goes on without its contents.
    const QString flags = pages + QStringLiteral("flag.zip");
    if (m_container->WriteBlob(Blob(book, QStringLiteral("flag_")), flags)) {
        try {
            const ExtractResult result = ExtractZip(flags, pages);
            for (const QString& refused : result.refused)
                LogMessage(QStringLiteral("Refused archive entry ") + refused);
        } catch (const LeaflineError& e) {
            LogMessage(e.message());
        }
        QFile::remove(flags);
    }
    LogMessage(QStringLiteral("Finish SplitFlag"));

    // Logged here to name the page step and thrown on; Convert logs it once more and passes it to
    // its caller.
    try {
        extractPages();
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("[ProSaver.SplitPages]: Error:") + e.message());
        throw;
    }
    LogMessage(QStringLiteral("Finish SplitPages"));
}

// Extracts the files of the first chapter's pages and makes the page thumbnails. Page numbers in
// the file names count from 0, so the first page is page_0000.
void TProjectOpener::extractPages()
{
    QDomElement book = m_book.documentElement();
    const QList<QDomElement> chapters = Chapters(book);
    const QList<QDomElement> pages = chapters.isEmpty() ? QList<QDomElement>() : Pages(chapters.first());
    const QString language = firstLanguage(Text(book, QStringLiteral("lang")));
    const QString pictures =
        paths::bookPath(m_workDir, paths::WorkPath::FilesPages) + language + QStringLiteral("/low/");
    const QString thumbnails = paths::bookPath(m_workDir, paths::WorkPath::Images) + language + QStringLiteral("/low/");
    QDir().mkpath(pictures);
    QDir().mkpath(thumbnails);
    const QDomElement buttons = Child(m_project.documentElement(), QStringLiteral("navbtn"));
    // Download copies of the pages are written only if the navigation buttons offer a download;
    // without a navbtn element there are none.
    const bool downloads = !buttons.isNull() && Boolean(buttons, QStringLiteral("download"));

    const int n = static_cast<int>(pages.size());
    LogMessage(QStringLiteral("Page Count: ") + QString::number(n));
    for (int k = 0; k < n; ++k) {
        QDomElement page = pages[k];
        const QString K = padded(k);
        const QString print = Text(page, QStringLiteral("print"));
        if (!print.isEmpty()) {
            // An empty result means the reference could not be resolved; the page then keeps what
            // it had.
            const QString absolute = storage::ResolveReference(m_workDir, print);
            if (!absolute.isEmpty())
                SetText(page, QStringLiteral("print"), absolute);
        }
        const QString search = targetIn(pictures, Text(page, QStringLiteral("searchtxt")));
        if (!search.isEmpty() && m_container->WriteBlob(Blob(page, QStringLiteral("search_")), search))
            SetText(page, QStringLiteral("searchtxt"), search);
        const BlobRef download = Blob(page, QStringLiteral("download_"));
        if (downloads && download.present()) {
            // The page number gives the name and only the extension comes from the reference:
            // "doc.pdf" on the third page, k = 2, becomes page_0002.pdf.
            const QString target =
                pictures + QStringLiteral("page_") + K +
                storage::ExtensionOf(storage::ReferenceFileName(Text(page, QStringLiteral("download"))));
            // A failure here costs this one download file and a log line. Errors from the other
            // blobs of a page leave the loop and end the conversion.
            try {
                if (!m_container->WriteBlob(download, target))
                    LogMessage(QStringLiteral("Failed to save PDF Page for download."));
            } catch (const LeaflineError&) {
                LogMessage(QStringLiteral("Failed to save PDF Page for download."));
            }
        }
        QList<QDomElement> elements = PageElements(page);
        for (int i = 0; i < elements.size(); ++i) {
            QDomElement element = elements[i];
            if (!IsFileElement(element))
                continue;
            // src and preview are handled apart, so one may be replaced while the other keeps its
            // old text. convertElement copies whatever stands here into the new element.
            const QString src = targetIn(pictures, Text(element, QStringLiteral("src")));
            if (!src.isEmpty() && m_container->WriteBlob(Blob(element, QString()), src))
                SetText(element, QStringLiteral("src"), src);
            const QString preview = targetIn(pictures, Text(element, QStringLiteral("preview")));
            if (!preview.isEmpty() && m_container->WriteBlob(Blob(element, QStringLiteral("pre_")), preview))
                SetText(element, QStringLiteral("preview"), preview);
            LogMessage(QStringLiteral("Finish Split Page[%1].Elem%2/%3").arg(k).arg(i + 1).arg(elements.size()));
        }
        // A temporary picture, needed only as the source of the thumbnail and removed at the end
        // of this block.
        const QString picture = m_workDir + QStringLiteral("pages/page_") + K + QStringLiteral(".jpg");
        if (m_container->WriteBlob(Blob(page, QStringLiteral("mobilefile2")), picture)) {
            const QString thumbnail = thumbnails + QStringLiteral("page_") + K + QStringLiteral(".jpg");
            // A picture that cannot be read leaves photoviewthumb as it was, and the page is still
            // converted.
            try {
                ResizeImageToFile(picture, thumbnail, 200, Interpolation::Default, 200);
                SetText(page, QStringLiteral("photoviewthumb"), thumbnail);
            } catch (const LeaflineError& e) {
                LogMessage(QStringLiteral("The page picture of page %1 cannot be read: %2").arg(k).arg(e.message()));
            }
            // Both fields are cleared even if the thumbnail failed, because the picture is deleted
            // in the next step.
            SetText(page, QStringLiteral("mobilefile1"), QString());
            SetText(page, QStringLiteral("mobilefile2"), QString());
            QFile::remove(picture);
        }
        // Maps the pages onto the range up to 100 in integer arithmetic. With n = 4 the reports
        // are 32, 55, 77 and 100. Inside the loop n is at least 1, so the division holds.
        progress((k * 90 + 90) / n + 10);
    }
}

// Copies the older settings into the project, mostly with the project's present value as fallback,
// so what the file leaves out stays unchanged. It runs after extractBlobs because it takes over
// the background's path.
void TProjectOpener::convertSettings(TProject& project)
{
    const QDomElement old = m_project.documentElement();
    const QDomElement oldBook = m_book.documentElement();

    project.ProjectName = QString();
    project.UseMiniMode = Boolean(old, QStringLiteral("minimode"), project.UseMiniMode());
    project.MiniWidth = Integer(old, QStringLiteral("miniwidth"), project.MiniWidth());
    project.MiniHeight = Integer(old, QStringLiteral("miniheight"), project.MiniHeight());
    project.PSW = Text(old, QStringLiteral("password"));
    project.StartPage = Integer(old, QStringLiteral("pwstart"), project.StartPage());
    project.UsePSW = Boolean(old, QStringLiteral("usepassword"), project.UsePSW());
    project.UseBackSound = Boolean(old, QStringLiteral("bgsound"), project.UseBackSound());
    project.IsLandScape = Boolean(old, QStringLiteral("landscape"), project.IsLandScape());
    // Only the last extension is cut off: "my.book.ext" gives "my.book".
    project.DefaultName = QFileInfo(m_file).completeBaseName();

    const QDomElement background = Child(old, QStringLiteral("background"));
    if (!background.isNull()) {
        TBackgd& b = *project.Backgd;
        b.UseBackImg = Boolean(background, QStringLiteral("usefile"));
        b.BackColor1 = static_cast<qint64>(Number(background, QStringLiteral("color"), double(b.BackColor1())));
        b.BackColor2 = static_cast<qint64>(Number(background, QStringLiteral("color2"), double(b.BackColor2())));
        if (Has(background, QStringLiteral("gradienttype")))
            b.ColorStyle = Text(background, QStringLiteral("gradienttype"));
        if (Has(background, QStringLiteral("filltype")))
            b.ImageStyle = Text(background, QStringLiteral("filltype"));
        b.ImagePath = Text(background, QStringLiteral("filename"));
        // The older file has a fraction, the project a percentage. Rounding matters: 0.29 * 100 is
        // slightly below 29 in a double and a plain cast would give 28. A missing alpha counts as
        // 1.0, thus 100.
        b.TransParent = static_cast<int>(std::lround(Number(background, QStringLiteral("alpha"), 1.0) * 100));
        // The image wins over the gradient if both are switched on; with neither, the background
        // is a solid colour.
        b.AType = b.UseBackImg()
                      ? TBackgd::Image
                      : (Boolean(background, QStringLiteral("usegradient")) ? TBackgd::Gradient : TBackgd::SolidColor);
    }

    project.FoldLine = Number(oldBook, QStringLiteral("foldfx"), project.FoldLine());
    if (Has(oldBook, QStringLiteral("dragarea")))
        project.DragArea = Text(oldBook, QStringLiteral("dragarea"));
    project.IsCenterBook = Boolean(oldBook, QStringLiteral("centercovers"), project.IsCenterBook());
    project.IsAnimate = Boolean(oldBook, QStringLiteral("cornerhint"), project.IsAnimate());
    // The older flag has the opposite sense, so the value and its fallback are both negated. With
    // IsRight2Left true and no ltr, the fallback is false and the result is true again.
    project.IsRight2Left = !Boolean(oldBook, QStringLiteral("ltr"), !project.IsRight2Left());
    project.UseFlipSound = Boolean(oldBook, QStringLiteral("pagesounds"), project.UseFlipSound());
    project.PageThick = Number(oldBook, QStringLiteral("pagethickness"), project.PageThick());
    // Tested with Has because the units differ: the project's percentage could not serve as the
    // fallback for a fraction.
    if (Has(oldBook, QStringLiteral("reflectionalpha")))
        project.RefTransparent =
            static_cast<int>(std::lround(Number(oldBook, QStringLiteral("reflectionalpha")) * 100));
    project.UseReflection = Boolean(oldBook, QStringLiteral("reflection"), project.UseReflection());
    project.SpineColor =
        static_cast<qint64>(Number(oldBook, QStringLiteral("spinecolor"), double(project.SpineColor())));
    project.Curvature = Number(oldBook, QStringLiteral("spinecurvature"), project.Curvature());
    project.IsOpenBook = Integer(oldBook, QStringLiteral("startpage"), project.IsOpenBook());
    project.IsAutoPlay = Boolean(oldBook, QStringLiteral("slidestart"), project.IsAutoPlay());
    project.DurationPlay = Number(oldBook, QStringLiteral("slidedelay"), project.DurationPlay());
    project.IsRepeat = Boolean(oldBook, QStringLiteral("sliderepeat"), project.IsRepeat());
    project.DownloadUrl = Text(oldBook, QStringLiteral("download"));
    project.FlipSpeed = Number(oldBook, QStringLiteral("dragspeed"), project.FlipSpeed());
    project.MyFont->Text = Text(oldBook, QStringLiteral("title"));
    project.Langs = QStringLiteral("en");
    if (Has(oldBook, QStringLiteral("lang")))
        project.BookLangs = Text(oldBook, QStringLiteral("lang"));

    // Width and height are taken from the same document, the book if it has a pagewidth and the
    // project otherwise, so the two are not mixed. finishStructure scales them later.
    const QDomElement sizeSource = Has(oldBook, QStringLiteral("pagewidth")) ? oldBook : old;
    const int width = Integer(sizeSource, QStringLiteral("pagewidth"));
    const int height = Integer(sizeSource, QStringLiteral("pageheight"));
    project.PageWidth = width;
    project.PageHeight = height;
    project.CoverWidth = width;
    project.CoverHeight = height;

    TBookEx& book = *project.book;
    book.pagewidth = width;
    book.pageheight = height;

    // The project may already hold bookmarks, for instance when it was in use before; they must
    // not mix with those of the file.
    project.Bookmarks->ClearItems();
    const QDomElement bookmarks = Child(oldBook, QStringLiteral("bookmarks"));
    for (const QDomElement& entry : Elements(bookmarks)) {
        Tbookmark* bookmark = project.Bookmarks->AddBookmark();
        bookmark->title = Text(entry, QStringLiteral("title"));
        bookmark->color = static_cast<quint32>(Number(entry, QStringLiteral("color")));
        bookmark->page = Integer(entry, QStringLiteral("page"));
    }
    // The book takes the settings (and the bookmarks) as the player reads them.
    CommitSettings(project);
}

// Rebuilds the book from the older pages. The chapters are created first, by page count, and every
// page goes into the last one; finishStructure then spreads them, so the book is not in its final
// shape when this returns.
void TProjectOpener::convertPages(TProject& project)
{
    TBookEx& book = *project.book;
    const QDomElement oldBook = m_book.documentElement();
    const QList<QDomElement> chapters = Chapters(oldBook);
    const QString language = firstLanguage(Text(oldBook, QStringLiteral("lang")));

    book.ClearItems();
    // Counts the pages of the first chapter: 1 or 2 pages give one chapter, 3 or 4 give two, 5 or
    // more give three.
    const int n = chapters.isEmpty() ? 0 : static_cast<int>(Pages(chapters.first()).size());
    if (n > 0)
        book.AddChapter();
    if (n > 2)
        book.AddChapter();
    if (n > 4)
        book.AddChapter();

    for (const QDomElement& chapter : chapters) {
        for (const QDomElement& old : Pages(chapter)) {
            // Happens when the first older chapter has no pages but a later one does: no chapter
            // was made above, and the index below would be -1.
            if (book.Count() == 0)
                book.AddChapter();
            Tpage* page = book.Chapter(book.Count() - 1)->AddPage();
            for (const QDomElement& oldElement : PageElements(old)) {
                // Dropped kinds come back as nullptr and must not reach the page.
                if (TBaseElem* element = convertElement(oldElement, *page, language))
                    page->AddElement(element);
            }
            // Reported in page order, with the thumbnail path extractPages stored or, where it
            // made none, the text the document already had.
            if (m_reports.thumbnail)
                m_reports.thumbnail(Text(old, QStringLiteral("photoviewthumb")));
        }
    }

    if (!chapters.isEmpty() && book.Count() > 0) {
        const QString music = Text(chapters.first(), QStringLiteral("bgsound"));
        if (!music.isEmpty()) {
            // The playlist is replaced by this single track and saved as a document of its own.
            project.Playlist->ClearItems();
            Tmusic* track = project.Playlist->AddMusic();
            track->src = music;
            track->name = storage::BaseNameOf(storage::ReferenceFileName(music));
            project.Playlist->SaveToFile(paths::bookPath(m_workDir, paths::WorkPath::SoundsXml));
            // The chapter refers to the playlist document and not to the music file, so the
            // playlist has to be saved for the sound to be found.
            book.Chapter(0)->bgsound = paths::workPath(paths::WorkPath::SoundsXml, false);
        }
    }
}

// Brings chapters, page size and landscape flags into their final form. Chapters come first
// because the flags depend on page positions, and sizes come before everything that is derived
// from them.
void TProjectOpener::finishStructure(TProject& project)
{
    TBookEx& book = *project.book;
    // convertPages left all pages in the last chapter. With 4 pages in two chapters, the first two
    // move to the front and two stay.
    if (book.Count() == 2) {
        movePages(*book.Chapter(1), *book.Chapter(0), 2);
    } else if (book.Count() == 3) {
        // With 7 pages the chapters hold 2, 0 and 5 pages after this move; RebalanceChapters takes
        // it from there.
        movePages(*book.Chapter(2), *book.Chapter(0), 2);
        RebalanceChapters(book);
    }

    const int w = book.pagewidth();
    const int h = book.pageheight();
    // Guards the divisions below; a book without a usable size keeps its values.
    if (w > 0 && h > 0) {
        if (w < h) {
            // The longer side becomes 1600 and the other follows in proportion, rounded down: 595
            // x 842 gives 1130 x 1600, 1000 x 500 gives 1600 x 800. Multiplying first matters,
            // since 595 / 842 would be 0 in integers. A square page takes the other branch and
            // gets 1600 on both sides.
            book.pagewidth = w * 1600 / h;
            book.pageheight = 1600;
        } else {
            book.pagewidth = 1600;
            book.pageheight = h * 1600 / w;
        }
    }
    // A landscape book shows its pages as spreads, all but the first and the last.
    const int pages = book.PageCount();
    // Runs on through all chapters without a reset, so only the first and last page of the whole
    // book are left out. With 5 landscape pages, positions 1 to 3 get the flag.
    int position = 0;
    for (int c = 0; c < book.Count(); ++c)
        for (int p = 0; p < book.Chapter(c)->Count(); ++p, ++position)
            book.Chapter(c)->Page(p)->landscape = project.IsLandScape() && position != 0 && position != pages - 1;
    // Computed from the page size, so it has to follow the scaling.
    book.abc = BookCheckValue(book.pagewidth(), book.pageheight());
    // convertSettings put the unscaled size into the project; page and cover sizes must now agree
    // with the book again.
    project.PageWidth = book.pagewidth();
    project.PageHeight = book.pageheight();
    project.CoverWidth = book.pagewidth();
    project.CoverHeight = book.pageheight();
    SetChapterSizes(project);
    project.TemplateGroup = QStringLiteral("float");
    project.TemplateName = QStringLiteral("normal");
}

} // namespace leafline
