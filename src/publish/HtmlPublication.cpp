/*
 * Builds a publication folder from a project in an ordered series of steps: folders and runtime
 * files, data and template, media, elements and pages, the book's XML and the start page. Run goes
 * through them up to a chosen last step, and RunMobileOnly takes just the element, page and mobile
 * steps. The steps change the project they work on, pointing its references at the published
 * copies, so the copying has to precede the XML that records them, and the caller's project is
 * altered afterwards. A failed essential write throws LeaflineError, a stop gives false, and
 * lesser misses are logged or passed over.
 */
#include "publish/HtmlPublication.h"

#include "foundation/BookRuntime.h"

#include "formats/converter/PageWords.h"
#include "formats/swf/SWFStreamReader.h"
#include "foundation/Errors.h"
#include "foundation/FileCopy.h"
#include "foundation/FileUtils.h"
#include "foundation/ImageUtils.h"
#include "foundation/LanguagePaths.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/TextUtils.h"
#include "import/SearchIndex.h"
#include "import/SwfPicture.h"
#include "model/BookCheck.h"
#include "model/BookXml.h"
#include "model/LayoutProj.h"
#include "model/MainProject.h"
#include "model/PopupWindow.h"
#include "model/SettingsCommit.h"
#include "model/TemplateXml.h"
#include "publish/BookPage.h"
#include "publish/BookPassword.h"
#include "publish/ElementFiles.h"
#include "publish/MobileEdition.h"
#include "publish/OfflineCopies.h"
#include "publish/PagePicture.h"
#include "publish/TemplateApply.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace leafline {
namespace {

using paths::AppPath;
using paths::WorkPath;

// Follows the current rounding mode, by default to the nearest even number on a tie: 2.5 gives 2
// and 3.5 gives 4.
int roundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

// The codes become folder and file names, so one that IsPlainName refuses is logged and left out.
// Order is kept and blanks are dropped: "en, de,," gives "en" and "de".
QStringList bookLanguages(const TProject& project)
{
    QStringList codes;
    for (const QString& code : project.BookLangs().split(u',')) {
        const QString c = code.trimmed();
        if (c.isEmpty())
            continue;
        if (!IsPlainName(c)) {
            LogMessage(QStringLiteral("Book language skipped: ") + c);
            continue;
        }
        codes << c;
    }
    return codes;
}

// Turns a failed write into an exception that ends the whole run. Copies made without it may fail
// and the publication goes on.
void require(bool ok, const QString& what)
{
    if (!ok)
        throw LeaflineError(QStringLiteral("Cannot write \"%1\"").arg(QDir::toNativeSeparators(what)));
}

} // namespace

// Flattens the chapters in reading order. A page's index in this list is its position throughout
// the publication and goes into file names. The pointers still belong to the book.
QList<Tpage*> AllPages(const TBook& book)
{
    QList<Tpage*> pages;
    for (int c = 0; c < book.Count(); ++c)
        for (int p = 0; p < book.Chapter(c)->Count(); ++p)
            pages << book.Chapter(c)->Page(p);
    return pages;
}

// The first item of a page carries its picture sources, which is why copyElements starts at item
// 1. Null for an empty page or another kind of first item; copyPages passes over such a page, but
// its number still counts.
TBaseObjList* PageSources(const Tpage& page)
{
    if (page.Count() == 0)
        return nullptr;
    TBaseObj* first = page.Items(0);
    if (auto* img = dynamic_cast<Timg*>(first))
        return img;
    if (auto* gif = dynamic_cast<Tgif*>(first))
        return gif;
    return nullptr;
}

HtmlPublication::HtmlPublication(TProject& project, const PublishRequest& request, const QString& workDir,
                                 const StopToken& stop, ProgressFn progress)
    : m_project(project), m_request(request), m_workDir(workDir), m_stop(stop), m_progress(std::move(progress))
{
    if (!m_workDir.endsWith(u'/'))
        m_workDir += u'/';
}

// Defined here, where MobileEdition is a complete type, as deleting it through the smart pointer
// requires.
HtmlPublication::~HtmlPublication() = default;

void HtmlPublication::progress(int position) const
{
    if (m_progress)
        m_progress(position);
}

// Carries out the steps up to and including last. False means that a stop was requested, also when
// it came during the final step; what was written until then stays in the folder.
bool HtmlPublication::Run(const QString& target, Step last)
{
    m_target = target.endsWith(u'/') ? target : target + u'/';
    require(QDir().mkpath(m_target), m_target);
    // Created before the steps start, because the element and page steps feed it as they go. They
    // test the pointer, so without a mobile edition they skip that work.
    if (m_request.mobileSupport && last >= MobileFiles)
        m_mobile = std::make_unique<MobileEdition>(out(WorkPath::Mobile), m_project.book->pagewidth(),
                                                   m_project.book->pageheight(), m_stop);
    // The entries must stand in rising order of Step, since the loop ends at the first one beyond
    // last. A null name means that the step writes no log line of its own.
    const struct {
        Step step;
        const char* name;
        std::function<bool()> run;
    } steps[] = {
        {CreateFolders, "CreateFolders",
         [this] {
             createFolders();
             return true;
         }},
        {CopyStaticFolder, "CopyStaticFolder",
         [this] {
             copyStaticFolder();
             return true;
         }},
        {CopyDataFolder, "CopyDataFolder",
         [this] {
             copyDataFolder();
             return true;
         }},
        {CopyTemplate, "CopyTemplate",
         [this] {
             copyTemplate();
             return true;
         }},
        {CopyPublishBackground, "CopyPublishBackground",
         [this] {
             copyBackground();
             return true;
         }},
        {CopyBookcaseFolder, "CopyBookcaseFolder",
         [this] {
             copyBookcase();
             return true;
         }},
        {CopyPublishOtherFiles, "CopyPublishOtherFiles",
         [this] {
             copyOtherFiles();
             return true;
         }},
        {CopyPublishElements, "CopyPublishElements", [this] { return copyElements(); }},
        {CopyPublishPages, "CopyPublishPages", [this] { return copyPages(); }},
        {CreatePublishMagXML, "CreatePublishMagXML",
         [this] {
             writeBookXml();
             return true;
         }},
        {CopyFramework, nullptr,
         [this] {
             copyFramework();
             return true;
         }},
        {CopyPublishloader, "CopyPublishloader",
         [this] {
             writePreloader(m_target + QStringLiteral("book.swf"));
             return true;
         }},
        {CopyPublishHTMLFiles, "CopyPublishHTMLFiles",
         [this] {
             writeHtmlFiles();
             return true;
         }},
        {MobileFiles, nullptr,
         [this] {
             finishMobile();
             return true;
         }},
    };
    for (const auto& s : steps) {
        if (s.step > last)
            break;
        // Covers the gaps between steps; the long element and page steps also ask before each
        // page.
        if (stopped())
            return false;
        if (s.step == MobileFiles && !m_mobile)
            continue;
        if (s.name)
            LogMessage(QLatin1String(s.name));
        if (!s.run())
            return false;
    }
    return !stopped();
}

// Elements and pages go first because they fill the mobile edition, and copyPages also gathers the
// page texts that finishMobile puts into the reader's start page.
bool HtmlPublication::RunMobileOnly(const QString& target)
{
    m_target = target.endsWith(u'/') ? target : target + u'/';
    require(QDir().mkpath(m_target), m_target);
    m_mobile = std::make_unique<MobileEdition>(out(WorkPath::Mobile), m_project.book->pagewidth(),
                                               m_project.book->pageheight(), m_stop);
    LogMessage(QStringLiteral("CopyPublishElements"));
    if (!copyElements() || stopped())
        return false;
    LogMessage(QStringLiteral("CopyPublishPages"));
    if (!copyPages() || stopped())
        return false;
    finishMobile();
    return !stopped();
}

void HtmlPublication::createFolders()
{
    QList<WorkPath> folders{WorkPath::Files, WorkPath::Images};
    // Just the HTML form needs the player's folders; the two above are made for the other forms as
    // well.
    if (html()) {
        for (const RuntimePart& part : PlayerRuntimeParts())
            folders << part.target;
        folders << RuntimeScriptsPart().target << WorkPath::FilesLangs << WorkPath::Elements << WorkPath::SearchIndex;
    }
    for (WorkPath folder : folders)
        require(QDir().mkpath(out(folder)), out(folder));
    progress(15);
}

void HtmlPublication::copyStaticFolder()
{
    for (const RuntimePart& part : PlayerRuntimeParts())
        require(InstallRuntimePart(part, m_target, RuntimeCopy::Replace), out(part.target));
    // A language folder already in the target is kept. Otherwise the one in the working folder
    // goes before the installed one, so texts edited for this book win.
    for (const QString& code : bookLanguages(m_project)) {
        const QString langFolder = out(WorkPath::FilesLangs) + code;
        if (!QFileInfo::exists(langFolder)) {
            const QString own = work(WorkPath::FilesLangs) + code;
            CopyFolder(QFileInfo::exists(own) ? own : paths::languageFolder(code), langFolder);
        }
        // The result is not checked: a language without a flag picture does not end the run.
        CopyFileReplacing(paths::flagPicture(code), out(WorkPath::FilesFlags) + code + QStringLiteral(".png"));
    }
    progress(20);
}

void HtmlPublication::copyDataFolder()
{
    const QString data = out(WorkPath::Data);
    require(QDir().mkpath(data), data);
    if (QFileInfo::exists(work(WorkPath::Data)))
        require(CopyTreeReplacing(work(WorkPath::Data), data), data);
    // Removed from the publication after the copy; the working folder keeps its file.
    QFile::remove(data + QStringLiteral("temptoc.xml"));
    // The defaults come after the project's own data and fill gaps only, so they do not replace a
    // file the project brought along.
    if (!QFileInfo::exists(data + QStringLiteral("buttoncfg.xml")))
        CopyFileReplacing(paths::appPath(AppPath::DefaultButtonCfg), data + QStringLiteral("buttoncfg.xml"));
    if (!QFileInfo::exists(data + QStringLiteral("about.xml"))) {
        // A newly constructed window, saved as it is, serves as the default content.
        TQwindow about;
        about.SaveToFile(data + QStringLiteral("about.xml"));
    }
    progress(23);
}

void HtmlPublication::copyTemplate()
{
    TTemplatesData catalogue;
    BuildProgramTemplatesCatalogue(catalogue); // with the installed template packages
    // A template missing from the catalogue is no error: the step goes on with the layout that is
    // there, or the default one below.
    if (const TTemplate* entry = catalogue.FindTemplate(m_project.TemplateGroup(), m_project.TemplateName())) {
        if (!CopyTemplateFiles(*entry, paths::appPath(AppPath::TemplateData), m_target, false))
            LogMessage(QStringLiteral("Template files not all copied: ") + m_project.TemplateGroup() + u'/' +
                       m_project.TemplateName());
    }
    const QString layoutFile = out(WorkPath::LayoutXml);
    // The file is loaded right below and rewritten later by writeBookXml, so a missing default
    // ends the run here.
    if (!QFileInfo::exists(layoutFile))
        require(CopyFileReplacing(paths::appPath(AppPath::TemplateLayouts) + QStringLiteral("float_normal.xml"),
                                  layoutFile),
                layoutFile);
    TQlayout layout;
    layout.LoadFromFile(layoutFile);
    TakeTitleFont(m_project, layout);
    const TBackgd& background = *m_project.Backgd;
    // The template's background steps in when the book wants a picture as background but has none
    // of its own.
    if (!background.UseBackImg() && background.AType() == TBackgd::Image)
        TakeBackground(m_project, layout);
    progress(24);
}

// Background, sounds and logo share one pattern: when in use, the project's reference is pointed
// at the published place, otherwise it is emptied so that no path of the working machine stays in
// that field.
void HtmlPublication::copyBackground()
{
    TBackgd& background = *m_project.Backgd;
    if (background.UseBackImg()) {
        const QString path = background.ImagePath();
        // A path with a drive lies outside the book, so the file is copied under a fixed name:
        // "C:/pics/sea.png" becomes "bg.png" in the elements folder. When the copy fails the path
        // is emptied. Other paths are not copied here.
        if (HasDrive(path)) {
            const QString name = paths::bookRelative(WorkPath::Elements) + QStringLiteral("bg") +
                                 (QFileInfo(path).suffix().isEmpty() ? QString() : u'.' + QFileInfo(path).suffix());
            background.ImagePath = CopyFileReplacing(path, out(name)) ? name : QString();
        } else {
            background.ImagePath = ToUrlPath(path);
        }
    } else {
        background.ImagePath = QString();
    }

    // Null for a book without chapters. The sound reference is kept on the first chapter, hence
    // the checks below.
    Tchapter* first = m_project.book->Count() > 0 ? m_project.book->Chapter(0) : nullptr;
    if (m_project.UseBackSound()) {
        Tplaylist& playlist = *m_project.Playlist;
        for (int n = 0; n < playlist.Count(); ++n) {
            Tmusic* track = playlist.Music(n);
            const QString file = ResolveLogoPath(track->src(), m_workDir);
            const QString name = paths::bookRelative(WorkPath::FilesSnd) + QStringLiteral("bs%1.mp3").arg(n);
            // The track's source changes after a successful copy; a track whose file is missing
            // keeps its old reference. Names count from zero: bs0.mp3, bs1.mp3.
            if (QFileInfo(file).isFile() && CopyFileReplacing(file, out(name)))
                track->src = name;
        }
        if (first)
            first->bgsound = paths::bookRelative(WorkPath::SoundsXml);
        // Saved after the loop, so that the list names the copies.
        playlist.SaveToFile(out(WorkPath::SoundsXml));
    } else {
        m_project.BackSoundPath = QString();
        if (first)
            first->bgsound = QString();
    }

    TLogo& logo = *m_project.Logo;
    if (logo.UseLogo()) {
        // The copy comes from the logo file in the working folder, not from the place ImagePath
        // names.
        CopyFileReplacing(work(WorkPath::LogoJpg), out(WorkPath::LogoJpg));
        logo.ImagePath = paths::bookRelative(WorkPath::LogoJpg);
    } else {
        logo.ImagePath = QString();
    }
    progress(28);
}

void HtmlPublication::copyBookcase()
{
    TBookcase& bookcase = *m_project.BookCase;
    for (int n = 0; n < bookcase.Count(); ++n) {
        Titem* entry = bookcase.Entry(n);
        const QString thumbnail = ResolveLogoPath(entry->thumbnail(), m_workDir);
        const QString name = paths::bookRelative(WorkPath::Elements) + QStringLiteral("bc%1.jpg").arg(n);
        // An entry without a usable picture stays in the bookcase with its old reference. The list
        // is saved after the loop and so carries the new names.
        if (QFileInfo(thumbnail).isFile() && CopyFileReplacing(thumbnail, out(name)))
            entry->thumbnail = name;
    }
    bookcase.SaveToFile(out(WorkPath::BookcaseXml));
    progress(30);
}

void HtmlPublication::copyOtherFiles()
{
    const QString other = out(WorkPath::FilesOther);
    require(QDir().mkpath(other), other);
    if (QFileInfo::exists(work(WorkPath::FilesOther)))
        CopyTreeReplacing(work(WorkPath::FilesOther), other);
    // The quick-import lists name the user's source files and carry their passwords: they stay
    // with the project and never go into a publication.
    for (const char* name : {"name.dat", "range.dat", "psw.dat"})
        QFile::remove(other + QLatin1String(name));
    // A failed search index is logged and the publication goes on without it.
    try {
        BuildSearchIndex(m_project, m_target);
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("Search index: ") + e.message());
    }
    m_project.book->searchindex = QString(m_project.book->searchindex()).replace(u'\\', u'/');
    // Replaced before the project is saved below, so project.xml holds the result of
    // ProtectBookPassword and not the stored text.
    m_project.PSW = ProtectBookPassword(m_project.PSW());
    // Saved before the element and page steps, so this file still has their references as the
    // project held them, while background, sounds and bookcase already name the copies.
    m_project.SaveToFile(other + QStringLiteral("project.xml"));
    progress(35);
}

bool HtmlPublication::copyElements()
{
    const QList<Tpage*> pages = AllPages(*m_project.book);
    // A mobile publication in a form other than HTML needs no copies under files/elements/: its
    // element files go through the mobile edition alone.
    const bool copyFiles = !(m_request.mobileSupport && m_request.format != PublishFormat::Html);
    ElementFiles files(m_target, m_workDir);
    for (qsizetype g = 0; g < pages.size(); ++g) {
        if (stopped())
            return false;
        Tpage& page = *pages[g];
        // Item 0 is the page picture, which copyPages handles.
        for (int s = 1; s < page.Count(); ++s) {
            auto* element = dynamic_cast<TBaseElem*>(page.Items(s));
            if (!element)
                continue;
            // Must come before Publish, which rewrites the element's references to the copies: the
            // mobile edition resolves the original ones against the working folder.
            if (m_mobile)
                m_mobile->AddElement(*element, int(g) + 1, int(g), s, m_workDir);
            if (copyFiles)
                files.Publish(*element, int(g), s);
        }
        // Moves from 35 to 45. With 20 pages, page 10 gives 10 / 2.0 = 5, hence 40. An empty book
        // does not enter the loop, so nothing is divided by zero.
        progress(roundHalfEven(double(g + 1) / (double(pages.size()) / 10.0)) + 35);
    }
    if (m_mobile)
        m_mobile->FinishElements();
    return true;
}

// Draws a larger picture for pages whose best source is an SWF file and adds it as a further
// source of its language. copyPages calls this after its loop over the sources, so the added ones
// are not taken for page files and copied again.
void HtmlPublication::addZoomPictures(TBaseObjList& sources, const QString& number,
                                      const QMap<QString, QPair<double, QString>>& largest)
{
    // Twice the longer side at which SWF pages are drawn; picture pages are copied at their
    // own full size and need none.
    constexpr int kZoomSide = 2 * kSwfPictureSide;
    for (auto it = largest.cbegin(); it != largest.cend(); ++it) {
        const QString& source = it.value().second;
        if (!IsSwfFile(source))
            continue;
        const QSize size = FitLongerSide(SwfFrameSize(source), kZoomSide);
        // An unreadable frame size gives a null picture, which ends in the log line below, as a
        // failed drawing or saving does. The page then keeps its ordinary sources.
        const QImage picture = size.isEmpty() ? QImage() : RenderSwfPicture(source, size);
        // An empty language leaves two slashes in a row, which cleanPath folds into one.
        const QString folder =
            QDir::cleanPath(paths::bookRelative(WorkPath::FilesPages) + it.key() + QStringLiteral("/zoom"));
        const QString name = QStringLiteral("page") + number + QStringLiteral(".jpg");
        if (picture.isNull() || !QDir().mkpath(out(folder)) || !picture.save(out(folder + u'/' + name), "JPG", 85)) {
            LogMessage(QStringLiteral("Zoom picture not made: ") + source);
            continue;
        }
        auto* zoom = sources.AddNew<Tsrc>();
        zoom->lang = it.key();
        // Twice the scale of the source it was drawn from, with 1 standing in for a scale of 0:
        // 1.5 gives 3, and 0 gives 2.
        zoom->scale = 2 * (it.value().first > 0 ? it.value().first : 1.0);
        zoom->nodevalue = folder + u'/' + name;
    }
}

// Names the files by page position, copies them for the HTML form, hands the originals to the
// mobile edition and points the project's sources at the new names. Along the way it notes the
// largest source per language for the zoom pictures and collects the page texts, which the start
// pages need later.
bool HtmlPublication::copyPages()
{
    const QList<Tpage*> pages = AllPages(*m_project.book);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (stopped())
            return false;
        TBaseObjList* sources = PageSources(*pages[i]);
        if (!sources)
            continue;
        // Page 7 is "7" when a mobile edition is wanted and "0007" otherwise.
        const QString number =
            m_request.mobileSupport ? QString::number(i + 1) : QStringLiteral("%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        QList<MobileEdition::PageSource> mobileSources;
        QMap<QString, QPair<double, QString>> largest; // per language: scale, source file
        bool textFound = false;
        for (int k = 0; k < sources->Count(); ++k) {
            auto* src = dynamic_cast<Tsrc*>(sources->Items(k));
            if (!src)
                continue;
            const QString lang = src->lang();
            // The language becomes a folder name, so one that is no plain name is skipped and its
            // reference stays as it was. An empty language is allowed and puts the file directly
            // under the pages folder.
            if (!lang.isEmpty() && !IsPlainName(lang)) {
                LogMessage(QStringLiteral("Page source skipped (language): ") + src->nodevalue());
                continue;
            }
            const QString source = paths::resolveStored(m_workDir, src->nodevalue());
            const QString extension =
                QFileInfo(source).suffix().isEmpty() ? QString() : u'.' + QFileInfo(source).suffix();
            // Lower case for the whole name, extension included: "Scan.PNG" as page 7 becomes
            // "page0007.png".
            const QString name = (QStringLiteral("page") + number + extension).toLower();
            // A scale of 0 marks the small picture, and other scales go to the "high" folder.
            const QString folder =
                QDir::cleanPath(paths::bookRelative(WorkPath::FilesPages) + lang +
                                (src->scale() == 0 ? QStringLiteral("/low") : QStringLiteral("/high")));
            LogMessage(QStringLiteral("CopyFile: ") + source);
            if (html()) {
                CopyFileReplacing(source, out(folder + u'/' + name));
                // The words' boxes beside the page file keep its new name; older projects
                // have none, and their pages simply have no text layer.
                const QString words = PageWordsPath(source);
                if (QFileInfo::exists(words))
                    CopyFileReplacing(words, out(folder + u'/' + PageWordsPath(name)));
                // The first page's small picture also gives the publication its preview, named
                // after outputName. It comes from the working folder's images, found by the base
                // name of the page source; without such a file there is no preview.
                if (i == 0 && src->scale() == 0) {
                    const QString thumbnail = work(WorkPath::Images) + lang + QStringLiteral("/low/") +
                                              QFileInfo(source).completeBaseName() + QStringLiteral(".jpg");
                    if (QFileInfo::exists(thumbnail))
                        CopyFileReplacing(thumbnail, out(m_request.outputName + QStringLiteral(".jpg")));
                }
            }
            // Takes the resolved original, since in a mobile-only run no copy exists under the new
            // name.
            if (m_mobile)
                mobileSources.append({source, src->scale(), lang});
            // The strict comparison keeps the first of several sources with equal scale.
            if (!largest.contains(lang) || src->scale() > largest[lang].first)
                largest[lang] = {src->scale(), source};
            if (!textFound) {
                // The first text of the page goes to the start page for readers without script.
                QFile text(QFileInfo(source).path() + u'/' + QFileInfo(source).completeBaseName() +
                           QStringLiteral(".txt"));
                // The text lies beside the source under the same base name, "p7.txt" for "p7.swf".
                // The first source that has one serves the page, so a book in several languages
                // gives one text per page.
                if (text.open(QIODevice::ReadOnly)) {
                    m_pageTexts.append({int(i) + 1, QString::fromUtf8(text.readAll())});
                    textFound = true;
                }
            }
            // Set also when no file was copied. From here on the project no longer names the
            // original, so whatever needs it must use the source resolved above.
            src->nodevalue = folder + u'/' + name;
        }
        if (html() && m_request.zoomQuality)
            addZoomPictures(*sources, number, largest);
        if (m_mobile)
            m_mobile->AddPage(int(i) + 1, QStringLiteral("page") + number + QStringLiteral(".jpg"), mobileSources);
        // Moves from 45 to 75. With 60 pages, page 30 gives 30 / 2.0 = 15, hence 60.
        progress(roundHalfEven(double(i + 1) / (double(pages.size()) / 30.0)) + 45);
    }
    if (m_mobile) {
        m_mobile->FinishPages();
        for (const QString& line : m_mobile->TakeLogLines())
            LogMessage(line);
    }
    return !stopped();
}

void HtmlPublication::writeBookXml()
{
    // A local copy, so the request keeps its value whatever CommitSettings does with the flag.
    bool hardPages = m_request.hardPagesChanged;
    // Comes first, so that the layout and the book's XML below are written from the committed
    // settings.
    CommitSettings(m_project, hardPages);
    RewriteLayout(out(WorkPath::LayoutXml), m_project, LayoutTitle::WhenFontNamed);
    TBook& book = *m_project.book;
    // Worked out from the page size, so it has to follow whatever changes that size and precede
    // the writing of the XML.
    book.abc = BookCheckValue(book.pagewidth(), book.pageheight());
    book.password = ProtectBookPassword(book.password());
    WriteBookXml(m_project, out(WorkPath::BookXml));
    // Last in this step, so that the layout and book files written above are already in the
    // folder.
    require(WritePlayerOfflineCopies(m_target), out(WorkPath::OfflineScript));
    progress(80);
}

void HtmlPublication::copyFramework()
{
    require(CopyFileReplacing(paths::appPath(AppPath::FrameworkSwf), out(WorkPath::FrameworkSwf)),
            out(WorkPath::FrameworkSwf));
    progress(85);
}

void HtmlPublication::writePreloader(const QString& target)
{
    const QString folder = paths::appPath(AppPath::Preloader);
    const QString chosen = m_project.Preloader();
    QString preloader = folder + chosen + QStringLiteral(".swf");
    // The chosen name goes into a path, so it must be a plain name of an existing file; otherwise
    // the bookcase's file takes its place. If that is missing too, the step throws.
    if (chosen.isEmpty() || !IsPlainName(chosen) || !QFileInfo::exists(preloader))
        preloader = paths::appPath(AppPath::BookcaseSwf);
    if (!QFileInfo::exists(preloader))
        throw LeaflineError(QStringLiteral("File do not exist, please check:") + QDir::toNativeSeparators(preloader));
    ResizeSwf(preloader, target, 1100, 700);
    require(QFileInfo::exists(target), target);
    progress(88);
}

void HtmlPublication::writeHtmlFiles()
{
    writeRuntimePage(m_target);
    progress(90);
}

// Fills the size and file name into the installed page, then the book's facts. These include the
// page texts, so a call before copyPages would give a page without them. A missing template
// throws, as there is no start page to fall back on.
QString HtmlPublication::startPage() const
{
    QFile page(paths::appPath(AppPath::IndexHtml));
    if (!page.open(QIODevice::ReadOnly))
        throw LeaflineError(QStringLiteral("File do not exist, please check:") +
                            QDir::toNativeSeparators(page.fileName()));
    QString html = QString::fromUtf8(page.readAll());
    html.replace(QStringLiteral("###width###"), QString::number(m_project.book->pagewidth()));
    html.replace(QStringLiteral("###height###"), QString::number(m_project.book->pageheight()));
    html.replace(QStringLiteral("###name###"), QStringLiteral("book.swf"));
    return FillBookPage(html, bookPageFacts());
}

// Writes the start page and the scripts into the same folder, replacing scripts already there.
void HtmlPublication::writeRuntimePage(const QString& folder)
{
    const QString index = paths::bookPath(folder, WorkPath::IndexHtml);
    require(WriteFileAtomically(index, startPage().toUtf8()), index);
    require(InstallRuntimePart(RuntimeScriptsPart(), folder, RuntimeCopy::Replace),
            paths::bookPath(folder, WorkPath::Js));
}

// Writes the page alone, without the scripts, under the name kCarriedStartPage. The folder may
// come with or without a closing slash.
void HtmlPublication::writeCarriedStartPage(const QString& folder) const
{
    const QString file = (folder.endsWith(u'/') ? folder : folder + u'/') + QLatin1String(kCarriedStartPage);
    require(WriteFileAtomically(file, startPage().toUtf8()), file);
}

BookPageFacts HtmlPublication::bookPageFacts() const
{
    BookPageFacts facts = BookPageFactsOf(m_project);
    facts.pages = m_pageTexts;
    return facts;
}

void HtmlPublication::copyMobileLanguages()
{
    // The reader offers the book's languages as the player does: their files and flags beside
    // its data, listed in order in data/languages.xml. The book edition's copies (with the
    // author's edited texts) when there is one, else the working folder's, else the installed.
    const QString data = out(WorkPath::Mobile) + QStringLiteral("data/");
    QString list = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<languages>\n");
    for (const QString& code : bookLanguages(m_project)) {
        const QString published = out(WorkPath::FilesLangs) + code;
        const QString own = work(WorkPath::FilesLangs) + code;
        const QString from = QFileInfo::exists(published) ? published
                             : QFileInfo::exists(own)     ? own
                                                          : paths::languageFolder(code);
        // A language whose files cannot be copied ends the run, while the flag below is optional.
        require(CopyTreeReplacing(from, data + QStringLiteral("langs/") + code),
                data + QStringLiteral("langs/") + code);
        CopyFileReplacing(paths::flagPicture(code), data + QStringLiteral("flags/") + code + QStringLiteral(".png"));
        list += QStringLiteral("  <language code=\"%1\"/>\n").arg(code);
    }
    list += QStringLiteral("</languages>\n");
    // Written after the loop, so the list names languages whose files are already in place.
    require(WriteFileAtomically(data + QStringLiteral("languages.xml"), list.toUtf8()),
            data + QStringLiteral("languages.xml"));
}

void HtmlPublication::finishMobile()
{
    copyMobileLanguages();
    FinishMobileEdition(m_project, out(WorkPath::Mobile), work(WorkPath::TocXml));
    // Opened after FinishMobileEdition has done its part, to fill the book's facts into the
    // reader's page. A page that cannot be opened is passed over.
    QFile page(out(WorkPath::Mobile) + QStringLiteral("index.html"));
    if (page.open(QIODevice::ReadOnly)) {
        const QString html = FillBookPage(QString::fromUtf8(page.readAll()), bookPageFacts());
        // Closed before the file is replaced, because Windows does not let an open file be swapped
        // for another.
        page.close();
        require(WriteFileAtomically(page.fileName(), html.toUtf8()), page.fileName());
    }
    progress(95);
}

} // namespace leafline
