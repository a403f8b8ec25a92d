/*
 * Builds the HTML5 edition of a book below one root folder: page pictures, item lists, element XML
 * and the data files beside them. AddPage queues one drawing job per language on a thread pool,
 * while AddElement works at once in the calling thread and collects items in memory. FinishPages
 * waits for the pool before it turns the jobs into page lists, and FinishElements saves what
 * AddElement gathered. FinishMobileEdition comes after both, because it loads the saved page and
 * sound lists again to stamp them. Paths written into the data are relative to the root, so the
 * folder can be moved as a whole.
 */
#include "publish/MobileEdition.h"

#include "formats/converter/PageWords.h"
#include "foundation/BookRuntime.h"

#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/ImageUtils.h"
#include "foundation/PathGetter.h"
#include "import/SwfPicture.h"
#include "model/BookCheck.h"
#include "model/BookProj.h"
#include "model/ClassRegistry.h"
#include "model/MainProject.h"
#include "model/MobileProj.h"
#include "model/Playlist.h"
#include "publish/BookPassword.h"
#include "publish/ElementFiles.h"
#include "publish/MobileRendition.h"
#include "publish/OfflineCopies.h"
#include "publish/PageLinks.h"
#include "publish/PagePicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <atomic>

namespace leafline {

// One page in one language, shared by the calling thread and a pool thread. The job fills
// readable, links and writeFailed, so they may be read only once the pool has finished.
struct MobileEdition::PageJob {
    int pageNumber = 0;
    QString name;
    QString edition; // "" for the book's first language, else "editions/<code>/"
    QString lang;
    QList<PageSource> sources;
    // Runs parallel to sources and starts all false; an entry that a stopped job never reached
    // stays false.
    QList<bool> readable;  // per source: its picture exists
    QList<PageLink> links; // to other pages, from the drawn source's metadata
    std::atomic<bool> writeFailed{false};
};

namespace {

// The dot is part of the result, so callers can append it without a check: "a/b.png" gives ".png",
// and a name without a suffix gives an empty string.
QString suffixOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : u'.' + suffix;
}

// A file that cannot be opened reads as empty text, the same as an empty file.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Only the last suffix is replaced, so "p/1.2.swf" leads to "p/1.2.txt".
QString textFileOf(const QString& source)
{
    const QFileInfo info(source);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral(".txt");
}

void renderPage(MobileEdition::PageJob& job, const QString& root, const StopToken& stop);

} // namespace

MobileEdition::MobileEdition(const QString& mobileRoot, int pageWidth, int pageHeight, const StopToken& stop)
    : m_root(mobileRoot), m_pageWidth(pageWidth), m_pageHeight(pageHeight), m_stop(stop),
      m_pages(std::make_unique<TMpages>()), m_search(std::make_unique<TMeBook>()),
      m_buttons(std::make_unique<TMbutton>()), m_videos(std::make_unique<TMvideo>()),
      m_texts(std::make_unique<TMtext>()), m_sounds(std::make_unique<TMSsounds>())
{
    // Paths are built by plain concatenation with the root, so it has to end in a slash.
    if (!m_root.endsWith(u'/'))
        m_root += u'/';
    m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

// Jobs still running when the object goes, for instance after an exception, are waited for, so no
// picture is written into the folder afterwards.
MobileEdition::~MobileEdition() { m_pool.waitForDone(); }

namespace {

void renderPage(MobileEdition::PageJob& job, const QString& root, const StopToken& stop)
{
    // Every source of a page writes the same three files; the last source whose picture
    // exists decides their content. Draw only that one and merely check the others.
    bool written = false;
    // Going backwards finds the deciding source first. With three sources of which the last has no
    // picture, index 2 is skipped, index 1 is drawn and index 0 is only checked.
    for (qsizetype k = job.sources.size() - 1; k >= 0; --k) {
        // The job ends early without an error; sources not yet reached count as unreadable, so the
        // page may get no entry.
        if (stop.stopRequested())
            return;
        const QString& path = job.sources[k].path;
        if (written) {
            job.readable[k] = SourcePictureReadable(path);
            continue;
        }
        const QImage picture = LoadSourcePicture(path);
        if (picture.isNull())
            continue;
        job.readable[k] = true;
        written = true;
        job.links = PageLinksOfSwf(path);
        // The failure is only noted here, because an exception must not leave a pool thread.
        // FinishPages throws for it later.
        if (!WriteRenditions(picture, root, job.name))
            job.writeFailed = true;
    }
}

} // namespace

// Returns while the pictures are still being drawn; the words files and search texts are handled
// before it returns. A page without sources adds nothing.
void MobileEdition::AddPage(int pageNumber, const QString& pictureName, const QList<PageSource>& sources)
{
    // The sources of the page's first language make the edition's pages; those of each further
    // language its own pages below editions/<code>/, which the reader shows in that language.
    QStringList langs;
    // Languages are kept in order of first appearance. Sources in en, de, en give two jobs: en
    // with two sources at the root, and de with one below "editions/de/".
    for (const PageSource& source : sources) {
        if (!langs.contains(source.lang))
            langs << source.lang;
    }
    for (const QString& lang : std::as_const(langs)) {
        auto job = std::make_shared<PageJob>();
        job->pageNumber = pageNumber;
        job->name = pictureName;
        job->lang = lang;
        job->edition = lang == langs.first() ? QString() : QStringLiteral("editions/") + lang + u'/';
        for (const PageSource& source : sources) {
            if (source.lang == lang)
                job->sources << source;
        }
        // Sized before the job starts, since the job writes its results by index.
        job->readable = QList<bool>(job->sources.size(), false);
        // Kept in the order of the calls, so the page lists follow that order and not the order in
        // which the drawings finish.
        m_jobs << job;
        const QString root = m_root + job->edition;
        const StopToken stop = m_stop;
        // The job takes its own share of the PageJob and copies of the root and the stop token, so
        // it uses no member of this object.
        m_pool.start([job, root, stop] { renderPage(*job, root, stop); });
        // The words' boxes of the first source that has them, beside the page picture: the
        // reader lays the page's text over it.
        for (const PageSource& source : std::as_const(job->sources)) {
            const QString words = PageWordsPath(source.path);
            if (!QFileInfo::exists(words))
                continue;
            // The words file takes the base name of the page picture and keeps its own suffix,
            // which lets the two be matched by name.
            copyInto(words, job->edition + QStringLiteral("content/pages/"), QFileInfo(pictureName).completeBaseName());
            break;
        }
    }

    // Search texts go into one list for all languages. A page with two sources that both have a
    // text file gets two entries with the same page number.
    for (const PageSource& source : sources) {
        const QString textFile = textFileOf(source.path);
        if (!QFileInfo::exists(textFile))
            continue;
        TMsearchpage* entry = m_search->AddSearchPage();
        entry->pageNumber = pageNumber;
        entry->text->nodevalue = readText(textFile);
    }
}

// Must run after the pool has finished, because it relies on what the job found. A page whose
// sources all fail the test gets no entry.
void MobileEdition::addPageEntries(const PageJob& job)
{
    // One entry per page: the first source that qualifies (the only source, or a zoomable
    // one). The other sources of the page name the same pictures.
    for (qsizetype k = 0; k < job.sources.size(); ++k) {
        // A sole source qualifies whatever its scale. Among several, one with scale 0 is passed
        // over even if its picture is readable.
        if (!job.readable[k] || !(job.sources.size() == 1 || job.sources[k].scale > 0))
            continue;
        // Looking up a new language inserts an empty pointer, which the next check fills with a
        // list.
        std::unique_ptr<TMpages>& list = job.edition.isEmpty() ? m_pages : m_editionPages[job.lang];
        if (!list)
            list = std::make_unique<TMpages>();
        TMpage* page = list->AddPage();
        // Taken after the entry was added, so ids start at 1 in each language's list.
        page->id = list->Count();
        page->shadow = true;
        page->source = job.edition + QStringLiteral("content/pages/") + job.name;
        page->thumb = job.edition + QStringLiteral("content/thumbs/") + job.name;
        page->medium = job.edition + QStringLiteral("content/medium/") + job.name;
        for (const PageLink& link : job.links) {
            TMlink* area = page->AddLink();
            area->page = link.page;
            area->x = link.x;
            area->y = link.y;
            area->width = link.width;
            area->height = link.height;
        }
        m_log << QStringLiteral("add ") + job.sources[k].path;
        return;
    }
}

// Saves nothing if any page picture could not be written: the exception comes before the first
// list is saved.
void MobileEdition::FinishPages()
{
    // From here on no job runs, so their results can be read without a lock.
    m_pool.waitForDone();
    bool failed = false;
    // All jobs are visited even after a failure, so the log still names each page that was added.
    for (const auto& job : std::as_const(m_jobs)) {
        failed = failed || job->writeFailed;
        addPageEntries(*job);
    }
    m_jobs.clear();
    if (failed)
        throw LeaflineError(QStringLiteral("Cannot write the page pictures of the HTML5 edition in \"%1\"")
                                .arg(QDir::toNativeSeparators(m_root)));
    m_pages->SaveToFile(m_root + QStringLiteral("data/pages.xml"));
    // Each further language gets its own list, for example "data/pages-de.xml" for de.
    for (auto it = m_editionPages.cbegin(); it != m_editionPages.cend(); ++it)
        it->second->SaveToFile(m_root + QStringLiteral("data/pages-") + it->first + QStringLiteral(".xml"));
    m_search->SaveToFile(m_root + QStringLiteral("data/search.xml"));
}

// Hands the lines over and leaves the log empty, so a line is returned only once. The lines arise
// in FinishPages, so there are none before it.
QStringList MobileEdition::TakeLogLines()
{
    QStringList lines;
    lines.swap(m_log);
    return lines;
}

// folder is relative to the root and must end in a slash. The result is the relative path for the
// data files: "a/b.png" with "content/images/" and "Image_3_1" gives
// "content/images/Image_3_1.png". Throws if the copy fails.
QString MobileEdition::copyInto(const QString& file, const QString& folder, const QString& baseName)
{
    const QString name = baseName + suffixOf(file);
    QDir().mkpath(m_root + folder);
    const QString target = m_root + folder + name;
    // QFile::copy does not overwrite, so a file from an earlier run has to go first.
    QFile::remove(target);
    if (!QFile::copy(file, target))
        throw LeaflineError(QStringLiteral("Cannot copy \"%1\" to \"%2\"")
                                .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(target)));
    return folder + name;
}

// Draws a SWF as a JPEG and returns its relative path. An empty result covers a file without a
// frame size, a failed drawing and a failed write alike; callers then keep the original reference.
QString MobileEdition::renderedImage(const QString& swf)
{
    if (SwfFrameSize(swf).isEmpty())
        return QString();
    const QImage picture = RenderSwfPicture(swf);
    if (picture.isNull())
        return QString();
    const QString name = QFileInfo(swf).completeBaseName() + QStringLiteral(".jpg");
    QDir().mkpath(m_root + QStringLiteral("content/images"));
    QImageWriter writer(m_root + QStringLiteral("content/images/") + name, "jpeg");
    writer.setQuality(85);
    if (!writer.write(picture))
        return QString();
    return QStringLiteral("content/images/") + name;
}

// The element as the book describes it, with its files copied into the edition by the same
// rules as the HTML edition's (the reader draws it with the player's element module).
void MobileEdition::addElementXml(const TBaseElem& element, int pageNumber, int r, int s, const QString& bookRoot)
{
    // The element passed in is const, and publishing needs one it can change, so a new object of
    // the same class is filled from it.
    const std::unique_ptr<TBaseObj> copy(CreateObject(QString::fromLatin1(element.ClassName()), nullptr));
    auto* published = dynamic_cast<TBaseElem*>(copy.get());
    if (!published)
        return;
    published->AssignContent(element);
    QDir().mkpath(m_root + paths::bookRelative(paths::WorkPath::Elements));
    ElementFiles(m_root, bookRoot).Publish(*published, r, s);
    // Appended, since a page can hold several elements; FinishElements puts the page tag around
    // them.
    m_elementXml[pageNumber] += published->ToXml();
}

// Records the element twice: as XML for the element module, and, for the types tested below, as an
// item in one of the simple lists. r and s go into the names of the copied files.
void MobileEdition::AddElement(const TBaseElem& element, int pageNumber, int r, int s, const QString& bookRoot)
{
    addElementXml(element, pageNumber, r, s, bookRoot);
    const auto place = [&](TBaseMobile& item) {
        item.page = pageNumber;
        item.pagewidth = m_pageWidth;
        item.pageheight = m_pageHeight;
        item.x = element.left();
        item.y = element.top();
        item.width = element.width();
        item.height = element.height();
    };
    const auto resolve = [&](const QString& reference) { return paths::resolveStored(bookRoot, reference); };
    // A reference that is empty or leads to no file under the book is not copied; the branches
    // below mostly store it unchanged.
    const auto exists = [&](const QString& reference) {
        return !reference.isEmpty() && QFileInfo(resolve(reference)).isFile();
    };
    // With r = 3 and s = 1 this is "3_1", so a picture is copied as "Image_3_1" plus its suffix.
    const QString rs = QStringLiteral("%1_%2").arg(r).arg(s);

    if (const auto* img = dynamic_cast<const Timg*>(&element)) {
        const QString first = img->Count() > 0 ? img->Src(0)->nodevalue() : QString();
        // Here the first source is the video's id and not a file, so this is tested before any
        // file check.
        if (img->yt()) {
            TMvideo* video = m_videos->AddVideo();
            place(*video);
            video->youtubeId = first;
            return;
        }
        TMbutton* button = m_buttons->AddButton();
        place(*button);
        if (!exists(first))
            button->image = first;
        else if (IsSwfFile(first)) {
            const QString rendered = renderedImage(resolve(first));
            button->image = rendered.isEmpty() ? first : rendered;
        } else
            button->image = copyInto(resolve(first), QStringLiteral("content/images/"), QStringLiteral("Image_") + rs);
        return;
    }
    if (const auto* gif = dynamic_cast<const Tgif*>(&element)) {
        const QString first = gif->Count() > 0 ? gif->Src(0)->nodevalue() : QString();
        TMbutton* button = m_buttons->AddButton();
        place(*button);
        button->image = exists(first)
                            ? copyInto(resolve(first), QStringLiteral("content/images/"), QStringLiteral("Gif_") + rs)
                            : first;
        return;
    }
    if (const auto* area = dynamic_cast<const Tarea*>(&element)) {
        TMbutton* button = m_buttons->AddButton();
        place(*button);
        button->image = area->src();
        // Only a SWF is converted. Any other picture of an area keeps its stored reference and is
        // not copied by this branch.
        if (exists(area->src()) && IsSwfFile(area->src())) {
            const QString rendered = renderedImage(resolve(area->src()));
            if (!rendered.isEmpty())
                button->image = rendered;
        }
        button->destination = area->action->url();
        return;
    }
    if (const auto* vid = dynamic_cast<const Tvid*>(&element)) {
        TMvideo* video = m_videos->AddVideo();
        place(*video);
        video->autoPlay = vid->autoplay();
        video->autoRepeat = vid->loop();
        video->stopWhenFlip = vid->onlywhenactive();
        video->url = exists(vid->src())
                         ? copyInto(resolve(vid->src()), QStringLiteral("content/videos/"), QStringLiteral("Vid_") + rs)
                         : vid->src();
        return;
    }
    // The source is a playlist file, and only its first track is used. The sound entry is added
    // before the checks, so a page whose playlist is absent keeps an entry without a url.
    if (const auto* snds = dynamic_cast<const Tsnds*>(&element)) {
        TMSsound* sound = m_sounds->pages->AddSound();
        sound->pageNumber = pageNumber;
        if (!exists(snds->src()))
            return;
        Tplaylist playlist;
        try {
            playlist.LoadFromFile(resolve(snds->src()));
        } catch (const LeaflineError&) {
            // An unreadable playlist costs only the url and does not end the publication.
            return;
        }
        if (playlist.Count() > 0 && exists(playlist.Music(0)->src()))
            sound->url = copyInto(resolve(playlist.Music(0)->src()), QStringLiteral("content/audios/"),
                                  QStringLiteral("Snd_") + rs + QStringLiteral("_0"));
        return;
    }
    if (const auto* txt = dynamic_cast<const Ttxt*>(&element)) {
        TMtext* text = m_texts->AddText();
        place(*text);
        text->content = txt->content();
        text->color = static_cast<quint32>(txt->color());
        text->fontSize = static_cast<qint32>(txt->size());
        text->fontName = txt->font();
        // Other kinds of text get no destination, even though they have an action too.
        if (dynamic_cast<const Tdytxt*>(txt) || dynamic_cast<const Tbutxt*>(txt))
            text->destination = txt->action->url();
        return;
    }
    // Galleries and other elements have no item.
}

// Call it after the last AddElement, since later items would not reach the files. Lists without
// items are saved as well.
void MobileEdition::FinishElements()
{
    m_buttons->SaveToFile(m_root + QStringLiteral("data/buttons.xml"));
    m_videos->SaveToFile(m_root + QStringLiteral("data/videos.xml"));
    m_texts->SaveToFile(m_root + QStringLiteral("data/texts.xml"));
    m_sounds->SaveToFile(m_root + QStringLiteral("data/sounds.xml"));

    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<elements version=\"4.0.0\" "
                                 "pagewidth=\"%1\" pageheight=\"%2\">\n")
                      .arg(m_pageWidth)
                      .arg(m_pageHeight);
    // The values are finished XML from ToXml and are inserted without escaping.
    for (auto it = m_elementXml.cbegin(); it != m_elementXml.cend(); ++it)
        xml += QStringLiteral("<page number=\"") + QString::number(it.key()) + QStringLiteral("\">") + it.value() +
               QStringLiteral("</page>\n");
    xml += QStringLiteral("</elements>\n");
    if (!WriteFileAtomically(m_root + QStringLiteral("data/elements.xml"), xml.toUtf8()))
        throw LeaflineError(QStringLiteral("Cannot write \"%1\"")
                                .arg(QDir::toNativeSeparators(m_root + QStringLiteral("data/elements.xml"))));
}

namespace {

// Loads the saved list, sets its token and saves it again, so the entries survive. If the file
// does not exist, an empty list with a token is written. Saving the list anew afterwards would
// lose the token.
template <class Root>
void stampToken(const QString& file, int width, int height, const char* kind)
{
    Root document;
    if (QFileInfo::exists(file))
        document.LoadFromFile(file);
    document.ab = MobileCheckToken(width, height, QLatin1String(kind));
    document.SaveToFile(file);
}

void showButton(TMbasebutton& button, const char* icon)
{
    button.visible = true;
    button.icon = QStringLiteral("content/images/") + QLatin1String(icon);
}

} // namespace

// Completes the folder around the lists already saved there. Throws when the reader, the contents
// or the offline copies cannot be written.
void FinishMobileEdition(const TProject& project, const QString& mobileRoot, const QString& tocFile, bool unpackReader)
{
    QString root = mobileRoot;
    if (!root.endsWith(u'/'))
        root += u'/';
    QDir().mkpath(root);
    // The reader is unpacked before the files below are written, so that it cannot replace them.
    if (unpackReader && !InstallRuntimePartInto(ReaderRuntimePart(), root, RuntimeCopy::Replace))
        throw LeaflineError(
            QStringLiteral("The HTML5 reader could not be unpacked into \"%1\"").arg(QDir::toNativeSeparators(root)));

    const TBook& book = *project.book;
    const int width = book.pagewidth();
    const int height = book.pageheight();
    TMbookinfo info;
    info.pageWidth = width;
    info.pageHeight = height;
    info.ab = MobileCheckToken(width, height, QStringLiteral("bookinfo"));
    info.title = book.title();
    // Empty when the project uses no password; otherwise the result of ProtectBookPassword is
    // written, not the password as entered.
    info.password = project.UsePSW() ? ProtectBookPassword(project.PSW()) : QString();
    showButton(*info.leftmenu->toc, "btnContents.png");
    showButton(*info.leftmenu->thumbs, "btnThumbs.png");
    showButton(*info.bottommenu->zoom, "btnZoom.png");
    showButton(*info.bottommenu->bookmark, "btnBookMark.png");
    showButton(*info.bottommenu->back, "btnPrevPage.png");
    showButton(*info.bottommenu->next, "btnNextPage.png");
    info.SaveToFile(root + QStringLiteral("data/bookinfo.xml"));

    stampToken<TMpages>(root + QStringLiteral("data/pages.xml"), width, height, "pages");
    stampToken<TMSsounds>(root + QStringLiteral("data/sounds.xml"), width, height, "sounds");

    Tbookmarks bookmarks;
    bookmarks.AssignList(*project.Bookmarks);
    // The project counts bookmark pages from 0 and the edition from 1, so page 0 is written as 1
    // and page 4 as 5.
    for (int i = 0; i < bookmarks.Count(); ++i)
        bookmarks.Bookmark(i)->page = bookmarks.Bookmark(i)->page() + 1;
    bookmarks.SaveToFile(root + QStringLiteral("data/bookmarks.xml"));

    // The table of contents is optional: without the file, this step is skipped and nothing in the
    // folder changes.
    if (QFileInfo::exists(tocFile)) {
        const QString contents = root + QStringLiteral("data/contents.xml");
        QFile::remove(contents);
        if (!QFile::copy(tocFile, contents))
            throw LeaflineError(QStringLiteral("Cannot write \"%1\"").arg(QDir::toNativeSeparators(contents)));
    }
    // Comes last, when the data files above have their final content.
    if (!WriteMobileOfflineCopies(root))
        throw LeaflineError(QStringLiteral("Cannot write the offline copy of the HTML5 edition"));
}

} // namespace leafline
