#include "import/ThreadImport.h"

#include "foundation/Errors.h"
#include "foundation/ImageUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/UILang.h"
#include "foundation/UserNotice.h"
#include "import/ImportOptions.h"
#include "import/OrderedConversions.h"
#include "import/QuickImportFiles.h"
#include "import/SourcePageSize.h"
#include "import/TocXml.h"
#include "import/pdf/QuickPDF.h"
#include "model/BookShaping.h"
#include "model/MainProject.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace leafline {
namespace {

const QString SearchIndexFolder = paths::workPath(paths::WorkPath::SearchIndex, false);

Tsrc* addSource(Timg& img, const QString& lang, const QString& file, double scale)
{
    Tsrc* src = img.AddSrc();
    src->lang = lang;
    if (scale > 0)
        src->scale = scale;
    src->nodevalue = file;
    return src;
}

// The interface text of key, or the English text where the language files lack it.
QString constText(const QString& key, const QString& english)
{
    const QString text = GetConstText(key);
    return text.isEmpty() ? english : text;
}

} // namespace

TImportThread::TImportThread(ImportJob job, const QString& filesDir)
    : m_job(std::move(job)), m_folders(filesDir.isEmpty() ? paths::FilesDir(true) : filesDir)
{ }

TImportThread::~TImportThread()
{
    stop();
    wait();
}

void TImportThread::finishStopped()
{
    // Only for the windows: the publisher throws a stopped import's book away.
    if (!m_job.Notify)
        return;
    FinishImportedBook(*m_job.project);
    reportDesignFilesNeeded();
}

void TImportThread::run()
{
    TProject& project = *m_job.project;
    TBook& book = *project.book;
    const int sources = m_job.Files.size();

    // Languages and the search index of each.
    QStringList langs;
    for (int i = 0; i < sources; ++i)
        langs << m_job.language(i);
    project.Langs = langs.join(u',');
    QString index;
    for (int i = 0; i < langs.size(); ++i)
        index += i == 0 ? SearchIndexFolder + langs[i] + QStringLiteral(".txt")
                        : u',' + langs[i] + u'(' + SearchIndexFolder + langs[i] + QStringLiteral(".txt)");
    book.searchindex = index;

    if (project.IsQuick() && m_job.Notify) {
        try {
            WriteQuickImportFiles(m_folders.otherFolder(), {m_job.Files, langs, m_job.Passwords});
        } catch (const LeaflineError& e) {
            LogMessage(QStringLiteral("[Import]: ") + e.message());
        }
    }

    if (m_job.Notify)
        reportBegin();
    if (stopRequested()) {
        finishStopped();
        return;
    }
    if (sources == 0)
        return;

    const int pagesBefore = book.PageCount();
    if (pagesBefore == 0) {
        project.DefaultName = QFileInfo(m_job.Files.first()).completeBaseName();
        SizeBookForFirstImport(project,
                               [&] { return SourcePageSize(m_job.Files.first(), m_job.password(0), stopToken()); });
    }

    TQuickPDF pdf(stopToken());
    QList<int> lastPages;
    for (int i = 0; i < sources; ++i) {
        pdf.SetPassword(m_job.password(i));
        if (!pdf.Open(m_job.Files[i])) {
            LogMessage(QStringLiteral("[Import]: cannot open %1").arg(m_job.Files[i]));
            if (!stopRequested())
                fail(constText(QStringLiteral("CONST_PDF_DAMAGED"),
                               QStringLiteral("The file %1 is damaged and cannot be read."))
                         .arg(m_job.Files[i]));
            finishStopped();
            return;
        }
        if (!importSource(pdf, i, pagesBefore)) {
            finishStopped();
            return;
        }
        lastPages = PagesOfRange(m_job.PageRange, pdf.PageCount());
    }

    if (book.PageCount() == pagesBefore) {
        fail(constText(QStringLiteral("CONST_IMPORT_NO_PAGES"), QStringLiteral("No page of %1 could be imported."))
                 .arg(m_job.Files.first()));
        finishStopped();
        return;
    }
    RebalanceChapters(book);
    mergeOutline(pdf, lastPages);
    FinishImportedBook(project);

    if (const int placeholders = m_placeholderPages.load(); placeholders > 0)
        showWarning(constText(QStringLiteral("CONST_IMPORT_PLACEHOLDER_PAGES"),
                              QStringLiteral("%1 pages of the document could not be drawn. They were imported as "
                                             "white pages."))
                        .arg(placeholders));
    succeed();
    if (m_job.Notify) {
        reportDesignFilesNeeded();
        reportBookRebuilt(false);
    }
}

bool TImportThread::importSource(TQuickPDF& pdf, int source, int pagesBefore)
{
    TProject& project = *m_job.project;
    TBook& book = *project.book;
    const QString lang = m_job.language(source);
    const QString file = m_job.Files[source];
    const QList<int> pages = PagesOfRange(m_job.PageRange, pdf.PageCount());
    const int m = pages.size();
    const int total = m * m_job.Files.size();
    if (!m_folders.makeFolders(lang))
        LogMessage(QStringLiteral("[Import]: cannot create the page folders of %1").arg(lang));

    std::vector<PdfPageFiles> files;
    for (int p : pages)
        files.push_back(m_folders.pdfPage(file, p, m_job.ImportId, lang));

    // Each conversion thread has a driver of its own for the same document and password.
    const int threads = m_pageThreads > 0 ? m_pageThreads : OrderedConversions::DefaultThreads();
    std::vector<std::unique_ptr<TQuickPDF>> drivers;
    for (int t = 0; t < threads; ++t) {
        drivers.push_back(std::make_unique<TQuickPDF>(stopToken()));
        drivers.back()->SetFileName(file);
        drivers.back()->SetPassword(pdf.Password());
    }
    OrderedConversions conversions(
        m, threads, [&](int k, int slot) { convertPage(*drivers[slot], files[k], pages[k]); }, stopToken(),
        [&](int slot) { drivers[slot]->ClosePageService(); });

    for (int k = 0; k < m; ++k) {
        const bool converted = conversions.waitFor(k);
        if (!converted || stopRequested())
            return false;
        const int h = pagesBefore + k;
        AddChaptersFor(book, pagesBefore, h);
        Timg* img = nullptr;
        if (h < book.PageCount()) {
            // A later language of the same document: the page exists already.
            Tpage* page = book.PageAt(h);
            img = page->Count() > 0 ? page->TryItemAs<Timg>(0) : nullptr;
            if (img) {
                img->position = QStringLiteral("center middle");
                addSource(*img, lang, files[k].high, 1.1);
                addSource(*img, lang, files[k].low, 0);
            } else {
                LogMessage(QStringLiteral("[Import]: page %1 has no picture for %2").arg(h + 1).arg(lang));
            }
        } else {
            Tchapter* chapter = book.Chapter(book.Count() - 1);
            Tpage* page = chapter->AddPage();
            img = page->AddNew<Timg>();
            img->filetype = 1;
            img->position = QStringLiteral("center middle");
            addSource(*img, lang, files[k].high, 1.1);
            addSource(*img, lang, files[k].low, 0);
            if (m_job.Notify)
                reportThumbnail(files[k].thumbnail);
        }
        if (img) {
            img->width = pdf.PageWidth();
            img->height = pdf.PageHeight();
        }
        reportProgress(k + source * m, total);
    }
    return true;
}

void TImportThread::convertPage(TQuickPDF& pdf, const PdfPageFiles& files, int page)
{
    // One request to the page converter makes every file of the page. A page it cannot make
    // goes through the single converters, with their fallbacks.
    QString error;
    bool placeholder = false;
    if (pdf.ConvertPageFiles({page, m_job.Quality, files}, &error, &placeholder) || stopRequested()) {
        if (placeholder) {
            ++m_placeholderPages;
            LogMessage(QStringLiteral("[Import]: page %1 shows as a white page: %2").arg(page).arg(error));
        }
        return;
    }
    LogMessage(QStringLiteral("[Import]: page %1: %2; converting it file by file").arg(page).arg(error));

    pdf.ConvertPageToSwf(files.high, page, m_job.Quality, true, SwfModePlain);
    pdf.ConvertPageToSwf(files.low, page, 30, true, SwfModePoly2Bitmap);
    pdf.RenderSwfToPng(files.low);
    if (stopRequested())
        return;
    try {
        ResizeImageToFile(files.picture, files.thumbnail, 200, Interpolation::Default, 200);
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("[Import]: no thumbnail for page %1: %2").arg(page).arg(e.message()));
    }
    pdf.ExtractPageText(files.text, page);
}

void TImportThread::mergeOutline(TQuickPDF& pdf, const QList<int>& pages)
{
    const QString temp = m_folders.tempTocFile();
    try {
        if (pdf.ExtractOutline(temp) && QFileInfo::exists(temp)) {
            TTocXmlEx toc(m_folders.tocFile());
            toc.MergeOutline(temp, pages, m_job.project->book->PageCount() - int(pages.size()));
        }
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("toc convert error!"));
        LogMessage(QStringLiteral("[Import]: ") + e.message());
    }
    QFile::remove(temp);
}

} // namespace leafline
