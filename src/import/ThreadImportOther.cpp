/*
 * Turns picture and movie files into stored page files and then into book pages. The constructor
 * drops shortcuts and sets the page size; run then starts the conversions, in which StorePicture
 * writes the page picture, the thumbnail and, for a large picture, a full-size copy. Conversions
 * may end in another order, but run takes their results by index and adds the contents entries and
 * pages itself, so both follow the order of the files. A failed picture ends the loop and the book
 * is completed as far as it got, while a stop completes it only when the job has Notify set.
 */
#include "import/ThreadImportOther.h"

#include "formats/MetafilePicture.h"
#include "formats/swf/SWFStreamReader.h"
#include "foundation/Errors.h"
#include "foundation/ImageUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/TextUtils.h"
#include "foundation/UILang.h"
#include "import/OrderedConversions.h"
#include "import/SourcePageSize.h"
#include "import/TocXml.h"
#include "import/pdf/QuickPDF.h"
#include "model/BookShaping.h"
#include "model/MainProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <vector>

namespace leafline {
namespace {

void saveThumbnail(const QImage& picture, const QString& target)
{
    const QSize size = FitSize(picture.size(), 200, 200);
    QImage thumbnail(size, QImage::Format_RGB32);
    thumbnail.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished drawing before the image is
        // saved.
        QPainter painter(&thumbnail);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), size), picture);
    }
    if (!thumbnail.save(target, "jpg"))
        throw LeaflineError(QStringLiteral("Cannot create file \"%1\"").arg(target));
}

QImage readPicture(const QString& file)
{
    QImageReader reader(file);
    // Applies the orientation stored in the file, so the size taken from the image is that of the
    // upright picture.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        throw LeaflineError(QStringLiteral("Cannot read the picture %1: %2").arg(file, reader.errorString()));
    return image;
}

void copyInto(const QString& file, const QString& target)
{
    // QFile::copy does not overwrite. A missing target is no error here, and one that cannot be
    // removed makes the copy below fail and throw.
    QFile::remove(target);
    if (!QFile::copy(file, target))
        throw LeaflineError(QStringLiteral("Cannot copy \"%1\" to \"%2\"").arg(file, target));
}

bool isShortcut(const QString& file) { return QFileInfo(file).suffix().toLower() == QLatin1String("lnk"); }

} // namespace

QSize ReducedPictureSize(QSize size)
{
    const int w = size.width();
    const int h = size.height();
    // Guards the divisions below; an empty size comes back unchanged.
    if (w <= 0 || h <= 0)
        return size;
    // The longer side becomes 800 and the other is rounded down: 801 x 600 gives 800 x 599, and
    // 1200 x 1600 gives 600 x 800.
    if (w < h)
        return {w * LargePictureSide / h, LargePictureSide};
    return {LargePictureSide, h * LargePictureSide / w};
}

void ReencodePicture(const QImage& source, QSize size, const QString& target)
{
    // Only a png target keeps transparency; every other extension is written as JPEG.
    const bool png = QFileInfo(target).suffix().toLower() == QLatin1String("png");
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    // JPEG has no transparency: what is transparent in the source becomes white, not black.
    canvas.fill(png ? Qt::transparent : Qt::white);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), size), source);
    }
    if (!canvas.save(target, png ? "png" : "jpg"))
        throw LeaflineError(QStringLiteral("Cannot create file \"%1\"").arg(target));
}

TImportOtherThread::TImportOtherThread(ImportJob job, const QString& filesDir)
    : m_job(std::move(job)), m_folders(filesDir.isEmpty() ? paths::FilesDir(true) : filesDir), m_guid(NewGuidString())
{
    // Files and Languages are read by the same index, so they must be equally long: missing
    // languages become "en" and surplus ones are cut off. The loop below therefore removes from
    // both, and runs backwards so that a removal does not shift entries still to be checked.
    m_job.Languages.resize(m_job.Files.size(), QStringLiteral("en"));
    // Shortcuts are not pictures: they are left out before anything is numbered.
    for (int i = m_job.Files.size() - 1; i >= 0; --i) {
        if (isShortcut(m_job.Files[i])) {
            m_job.Files.removeAt(i);
            m_job.Languages.removeAt(i);
        }
    }
    TProject& project = *m_job.project;
    project.book->pagewidth = std::max(project.CoverWidth(), project.PageWidth());
    project.book->pageheight = std::max(project.CoverHeight(), project.PageHeight());
}

TImportOtherThread::~TImportOtherThread()
{
    // run works on the members of this object, so the thread has to end before they are destroyed.
    stop();
    wait();
}

ImportedPicture TImportOtherThread::StorePicture(const QString& file, const QString& lang,
                                                 const QString& storedName) const
{
    const QString ext = QFileInfo(file).suffix().toLower();
    QString name = storedName.isEmpty() ? UniqueImportName(file, m_guid) : storedName;
    // A metafile is stored as the PNG picture it draws (stored names differ in more than
    // their extension, so the PNG name is free).
    QTemporaryDir drawing(QDir::tempPath() + QStringLiteral("/leafline_picture_XXXXXX"));
    // The file the pixels are read from. For a metafile it lies in the temporary folder, which
    // exists until this method returns, so the PNG is still there when it is read further down.
    QString readable = file;
    if (IsMetafile(file)) {
        name = QFileInfo(name).completeBaseName() + QStringLiteral(".png");
        readable = drawing.filePath(QStringLiteral("drawing.png"));
        MetafileOptions options;
        options.stop = stopToken();
        if (!drawing.isValid() || !ConvertMetafileToPng(file, readable, options))
            throw LeaflineError(QStringLiteral("Cannot read the picture %1").arg(file));
    }
    ImportedPicture result;
    result.low = m_folders.lowFolder(lang) + name;
    result.thumbnail = m_folders.thumbnailFolder(lang) + QFileInfo(name).completeBaseName() + QStringLiteral(".jpg");

    if (ext == QLatin1String("swf")) {
        result.filetype = 1;
        // The copy comes first because the frame size and the rendering are both taken from the
        // stored movie.
        copyInto(file, result.low);
        int width = 0, height = 0;
        GetSwfSize(result.low, width, height);
        result.size = QSize(width, height);
        TQuickPDF renderer(stopToken());
        renderer.RenderSwfToPng(result.low);
        saveThumbnail(readPicture(TQuickPDF::PngPathFor(result.low)), result.thumbnail);
    } else if (ext == QLatin1String("gif")) {
        result.filetype = 4;
        // Read before the copy, so a GIF that cannot be read throws before anything is stored. The
        // file itself is copied unchanged, which keeps its animation.
        const QImage first = readPicture(file);
        copyInto(file, result.low);
        result.size = first.size();
        saveThumbnail(first, result.thumbnail);
    } else {
        result.filetype = 0;
        const QImage picture = readPicture(readable);
        // The size reported is the full one even when the page picture is reduced: 1600 x 1200 is
        // reported as such, with high at that size and low at 800 x 600. With both sides at 800 or
        // less, high stays empty.
        result.size = picture.size();
        QSize lowSize = picture.size();
        if (picture.width() > LargePictureSide || picture.height() > LargePictureSide) {
            result.high = m_folders.highFolder(lang) + name;
            ReencodePicture(picture, picture.size(), result.high);
            lowSize = ReducedPictureSize(picture.size());
        }
        ReencodePicture(picture, lowSize, result.low);
        // Made from the stored page picture, so low must already be written.
        saveThumbnail(readPicture(result.low), result.thumbnail);
    }
    return result;
}

void TImportOtherThread::finishStopped()
{
    // Also reached without Notify when a picture fails; only the message to the windows depends on
    // it.
    FinishImportedBook(*m_job.project);
    if (m_job.Notify)
        reportDesignFilesNeeded();
}

void TImportOtherThread::finishStoppedByUser()
{
    // Only for the windows: the publisher throws a stopped import's book away.
    if (m_job.Notify)
        finishStopped();
}

void TImportOtherThread::run()
{
    TProject& project = *m_job.project;
    TBook& book = *project.book;
    if (project.Langs().isEmpty())
        project.Langs = QStringLiteral("en");
    const QStringList langs = project.Langs().split(u',', Qt::SkipEmptyParts);
    for (const QString& lang : langs)
        book.searchindex = paths::workPath(paths::WorkPath::SearchIndex, false) + lang + QStringLiteral(".txt");
    // Langs may hold nothing but commas, which leaves the list empty.
    const QString sourceLang = langs.isEmpty() ? QStringLiteral("en") : langs.first();

    if (m_job.Notify)
        reportBegin();
    if (stopRequested()) {
        finishStoppedByUser();
        return;
    }
    const int count = m_job.Files.size();
    // Also the case when the job held only shortcuts: the import succeeds without adding a page.
    if (count == 0) {
        succeed();
        return;
    }
    // Taken before any page is added, since page numbers and chapters below count from it. Only an
    // empty book gets its name and size from the first file.
    const int pagesBefore = book.PageCount();
    if (pagesBefore == 0) {
        project.DefaultName = QFileInfo(m_job.Files.first()).completeBaseName();
        SizeBookForFirstImport(project, [&] { return SourcePageSize(m_job.Files.first(), QString(), stopToken()); });
    }

    // One slot for each file, allocated up front: a conversion writes only its own slot, and the
    // loop below reads slot r only after waitFor(r). The slots and names are declared before
    // conversions, so they outlive it on every return.
    std::vector<std::optional<ImportedPicture>> stored(std::size_t(count), std::nullopt);
    const QStringList names = UniqueImportNames(m_job.Files, m_guid);
    const int threads = m_pageThreads > 0 ? m_pageThreads : OrderedConversions::DefaultThreads();
    OrderedConversions conversions(
        count, threads,
        [&](int r, int) {
            const QString lang = m_job.Languages[r];
            if (!m_folders.makeFolders(lang))
                throw LeaflineError(QStringLiteral("Cannot create the page folders of %1").arg(lang));
            stored[std::size_t(r)] = StorePicture(m_job.Files[r], lang, names[r]);
        },
        stopToken());

    for (int r = 0; r < count; ++r) {
        try {
            // False is handled as a stop, a LeaflineError as the failure of picture r. Either way
            // the pages before r stay in the book.
            if (!conversions.waitFor(r)) {
                finishStoppedByUser();
                return;
            }
        } catch (const LeaflineError& e) {
            LogMessage(QStringLiteral("[Import]: ") + e.message());
            fail(e.message());
            finishStopped();
            return;
        }
        // Catches a stop that came after this conversion was already done, before the book is
        // changed.
        if (stopRequested()) {
            finishStoppedByUser();
            return;
        }
        const ImportedPicture& picture = *stored[std::size_t(r)];
        // h counts from 0 and contents pages from 1: with 10 pages before, the third file (r = 2)
        // has h = 12 and its entry points at page 13.
        const int h = pagesBefore + r;
        try {
            // Written before the page is made, so a contents file that cannot be written leaves no
            // page without an entry.
            AddContentsEntry(m_folders.tocFile(), ImportedPictureTitle(picture.low), h + 1);
        } catch (const LeaflineError& e) {
            LogMessage(QStringLiteral("[Import]: ") + e.message());
            fail(e.message());
            finishStopped();
            return;
        }
        // Must come before AddPage, because the page goes into whichever chapter is last after
        // this call.
        AddChaptersFor(book, pagesBefore, h);
        Tpage* page = book.Chapter(book.Count() - 1)->AddPage();
        Timg* img = page->AddNew<Timg>();
        img->position = QStringLiteral("center middle");
        img->filetype = picture.filetype;
        img->width = picture.size.width();
        img->height = picture.size.height();
        Tsrc* low = img->AddSrc();
        low->lang = sourceLang;
        low->nodevalue = picture.low;
        if (!picture.high.isEmpty()) {
            try {
                Tsrc* high = img->AddSrc();
                high->lang = sourceLang;
                high->scale = 1.1;
                high->nodevalue = picture.high;
            } catch (const LeaflineError&) {
                LogMessage(QStringLiteral("image node is not inited"));
            }
        }
        reportText(GetConstText(QStringLiteral("LANG_PROCESS_FILE")) + QFileInfo(m_job.Files[r]).fileName());
        reportProgress(r, count);
        if (m_job.Notify)
            reportThumbnail(picture.thumbnail);
    }

    // Done only when every file has become a page; the early returns above skip it.
    RebalanceChapters(book);
    FinishImportedBook(project);
    succeed();
    if (m_job.Notify) {
        reportDesignFilesNeeded();
        reportBookRebuilt(false);
    }
}

} // namespace leafline
