/*
 * Fills mobile/ in the working folder with what the HTML5 preview reads, and writes the index.html
 * of the book when there is none. The worker first compares a hash of its inputs with the stamp of
 * the last preparation and ends early when they match. Otherwise it writes the page list and
 * search texts, then the page elements, then the rest of the edition. The old stamp is removed
 * before the first write and the new one is written last, so an interrupted preparation is done
 * again next time. EnsurePreviewPage is independent of the worker and runs in its caller's thread.
 */
#include "workspace/PreviewThread.h"

#include "foundation/BookRuntime.h"
#include "foundation/Errors.h"
#include "foundation/FileCopy.h"
#include "foundation/FileUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "model/MainProject.h"
#include "model/MobileProj.h"
#include "publish/HtmlPublication.h"
#include "publish/MobileEdition.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace leafline {

namespace {

bool isSwf(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("swf"), Qt::CaseInsensitive) == 0;
}

// Only the last extension is replaced: "page.1.swf" with ".png" gives "page.1.png" in the same
// folder.
QString sibling(const QString& path, const char* extension)
{
    const QFileInfo info(path);
    return info.path() + u'/' + info.completeBaseName() + QLatin1String(extension);
}

QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A file that cannot be opened reads as empty. For the stamp this means "not current", because a
// real stamp is 64 hex digits and never empty.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The path of file relative to folder (which ends with "/"), or an empty text when the file
// is not inside it: only the working folder is served.
QString insideFolder(const QString& folder, const QString& file)
{
    // cleanPath folds ".." away before the prefix test: with folder "/w/", "/w/a/../../x" becomes
    // "/x" and is refused, while "/w/files/p.png" gives "files/p.png".
    const QString clean = QDir::cleanPath(file);
    if (!clean.startsWith(folder) || clean.size() == folder.size())
        return QString();
    const QString relative = clean.mid(folder.size());
    // Catches a relative folder: with "../", the file "../../x" passes the prefix test and yet
    // lies outside.
    return relative.startsWith(QLatin1String("../")) ? QString() : relative;
}

// Size and time of a file for the stamp of a preparation.
void addFileState(QCryptographicHash& hash, const QString& path)
{
    const QFileInfo info(path);
    hash.addData(path.toUtf8());
    // A missing file counts as -1, which sets it apart from an empty one, so the stamp changes
    // when the file appears.
    hash.addData(QByteArray::number(info.exists() ? info.size() : -1));
    hash.addData(QByteArray::number(info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0));
}

constexpr const char* kStampFile = "data/preview.stamp";

} // namespace

// m_root is built from m_workDir, so m_workDir must stay declared first in the class. cleanPath
// drops a closing slash and one is added back, as insideFolder expects.
TPreviewThread::TPreviewThread(const TProject& project, const QString& workDir)
    : m_project(project), m_workDir(QDir::cleanPath(workDir) + u'/'), m_root(m_workDir + QStringLiteral("mobile/"))
{ }

// The wait has to happen here, before the members go, because run() uses them on its own thread.
TPreviewThread::~TPreviewThread()
{
    stop();
    wait();
}

QByteArray TPreviewThread::stamp() const
{
    // Everything the preparation reads: the project's document, the contents, the reader of
    // the installation folder, and the state of every page source and its companions.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Part of the hash: a change of this text makes every earlier stamp invalid and forces a new
    // preparation.
    hash.addData("preview 1\n");
    hash.addData(m_project.ToXml().toUtf8());
    hash.addData(readBytes(paths::workPath(paths::WorkPath::TocXml, true)));
    addFileState(hash, paths::appPath(paths::AppPath::MoArchive));
    for (const Tpage* page : AllPages(*m_project.book)) {
        const TBaseObjList* sources = PageSources(*page);
        // PageSources may give null; the condition then skips the page.
        for (int k = 0; sources && k < sources->Count(); ++k) {
            const auto* src = dynamic_cast<const Tsrc*>(sources->Items(k));
            if (!src)
                continue;
            const QString path = paths::resolveStored(m_workDir, src->nodevalue());
            addFileState(hash, path);
            // preparePages shows the .png and reads the .txt in place of the SWF, so both belong
            // to the stamp, even while they do not exist.
            if (isSwf(path)) {
                addFileState(hash, sibling(path, ".png"));
                addFileState(hash, sibling(path, ".txt"));
            }
        }
    }
    return hash.result().toHex();
}

void TPreviewThread::run()
{
    reportBegin();
    try {
        // Taken before any work, so a source that changes during the preparation no longer matches
        // the stamp and is picked up next time.
        const QByteArray current = stamp();
        // Noted before anything is written, because it later decides whether the reader is
        // unpacked. A current stamp alone is not enough for reuse when index.html is gone.
        const bool readerThere = QFileInfo::exists(m_root + QStringLiteral("index.html"));
        if (readerThere && readBytes(m_root + QLatin1String(kStampFile)) == current) {
            m_reused = true;
            reportProgress(100, 100);
            succeed();
            return;
        }
        QFile::remove(m_root + QLatin1String(kStampFile));
        if (!QDir().mkpath(m_root + QStringLiteral("data")))
            throw LeaflineError(QStringLiteral("Cannot create \"%1\"").arg(QDir::toNativeSeparators(m_root)));
        // False means that a stop was requested; run then ends without a stamp and reports neither
        // success nor failure.
        if (!preparePages())
            return;
        reportProgress(30, 100);
        if (!prepareItems())
            return;
        reportProgress(80, 100);
        FinishMobileEdition(m_project, m_root, paths::workPath(paths::WorkPath::TocXml, true), !readerThere);
        m_unpacked = !readerThere;
        reportProgress(90, 100);
        // A failure here is only logged: the preview is complete, and a missing or short stamp
        // merely makes the next run prepare again.
        QFile stampFile(m_root + QLatin1String(kStampFile));
        if (!stampFile.open(QIODevice::WriteOnly | QIODevice::Truncate) || stampFile.write(current) != current.size())
            LogMessage(QStringLiteral("Preview: cannot write ") + stampFile.fileName());
        reportProgress(100, 100);
        succeed();
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("Preview: ") + e.message());
        fail(e.message());
    }
}

bool TPreviewThread::preparePages()
{
    TMpages pages;
    TMeBook search;
    const QList<Tpage*> all = AllPages(*m_project.book);
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (stopRequested())
            return false;
        const int pageNumber = int(i) + 1;
        TBaseObjList* sources = PageSources(*all[i]);
        bool shown = false;
        // The first usable source supplies the picture of the page; shown then ends the loop.
        for (int k = 0; sources && k < sources->Count() && !shown; ++k) {
            const auto* src = dynamic_cast<const Tsrc*>(sources->Items(k));
            if (!src)
                continue;
            const QString lang = src->lang();
            // lang becomes a part of the thumbnail path below, so a source whose lang is not a
            // plain name is passed over.
            if (!lang.isEmpty() && !IsPlainName(lang))
                continue;
            QString picture = paths::resolveStored(m_workDir, src->nodevalue());
            if (isSwf(picture)) {
                // An SWF page: its text goes to the search, its PNG rendering is the picture.
                const QString text = sibling(picture, ".txt");
                // Added before the picture is checked, so the text of a page reaches the search
                // even when its .png is missing.
                if (QFileInfo::exists(text)) {
                    TMsearchpage* entry = search.AddSearchPage();
                    entry->pageNumber = pageNumber;
                    entry->text->nodevalue = readText(text);
                }
                picture = sibling(picture, ".png");
            }
            const QString relative = insideFolder(m_workDir, picture);
            if (relative.isEmpty() || !QFileInfo(picture).isFile())
                continue;
            TMpage* page = pages.AddPage();
            page->id = pages.Count();
            page->shadow = true;
            page->source = QStringLiteral("../") + relative;
            page->medium = page->source();
            // For lang "en" and the picture p1.png this ends in "en/low/p1.jpg"; whether that file
            // exists is not checked.
            page->thumb = QStringLiteral("../") + paths::bookRelative(paths::WorkPath::Images) + lang +
                          QStringLiteral("/low/") + QFileInfo(picture).completeBaseName() + QStringLiteral(".jpg");
            shown = true;
        }
        // Such a page is left out of pages.xml and the preparation goes on.
        if (!shown)
            LogMessage(QStringLiteral("Preview: page %1 has no usable picture").arg(pageNumber));
    }
    pages.SaveToFile(m_root + QStringLiteral("data/pages.xml"));
    search.SaveToFile(m_root + QStringLiteral("data/search.xml"));
    return true;
}

bool TPreviewThread::prepareItems()
{
    const TBook& book = *m_project.book;
    MobileEdition edition(m_root, book.pagewidth(), book.pageheight(), stopToken());
    const QList<Tpage*> all = AllPages(book);
    for (qsizetype g = 0; g < all.size(); ++g) {
        if (stopRequested())
            return false;
        const Tpage& page = *all[g];
        // Starts at 1, so the first child never reaches AddElement. Children of other types are
        // skipped but still counted, so s is the position within the page.
        for (int s = 1; s < page.Count(); ++s)
            if (const auto* element = dynamic_cast<const TBaseElem*>(page.Items(s)))
                edition.AddElement(*element, int(g) + 1, int(g), s, m_workDir);
    }
    // Reached only after the elements of all pages were added; a stop returns before it.
    edition.FinishElements();
    return true;
}

} // namespace leafline

namespace leafline {

bool EnsurePreviewPage(const TProject& project, const QString& workDir)
{
    const QString root = QDir::cleanPath(workDir) + u'/';
    if (!InstallRuntimePart(RuntimeScriptsPart(), root, RuntimeCopy::SkipExisting))
        return false;
    // Whatever already stands at target is taken as finished, so a partly written page must never
    // be left there.
    const QString target = root + QStringLiteral("index.html");
    if (QFileInfo::exists(target))
        return true;
    QString html = QString::fromUtf8(readBytes(paths::appPath(paths::AppPath::IndexHtml)));
    // Empty when the installation's page is missing, unreadable or has no content; nothing is
    // written then.
    if (html.isEmpty())
        return false;
    html.replace(QStringLiteral("###width###"), QString::number(project.book->pagewidth()));
    html.replace(QStringLiteral("###height###"), QString::number(project.book->pageheight()));
    html.replace(QStringLiteral("###name###"), QStringLiteral("book.swf"));
    return WriteFileAtomically(target, html.toUtf8());
}

} // namespace leafline
