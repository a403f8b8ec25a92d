/*
 * Holds the choices of the import dialog and turns them into a background reader, preview requests
 * and finally an import job. Select fills the parallel lists of files, languages and passwords;
 * StartReader hands files and passwords to a thread whose signals come back through m_readerInbox
 * and set the page count, the sizes and whether the import may start. ResolvePassword answers the
 * reader in between and keeps the password for previews and the job. Book sizes reach the project
 * through ApplySize or the advanced size model. StartImport comes last and builds the job from
 * what is chosen at that moment.
 */
#include "import/ImportDialogModel.h"

#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/TextUtils.h"
#include "foundation/UILang.h"
#include "foundation/UserNotice.h"
#include "import/OfficeConverter.h"
#include "import/pdf/QuickPDF.h"
#include "model/MainProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>

#include <algorithm>

namespace leafline {

// The default converter reads m_officeProgress when it runs, so a callback set after construction
// is still used.
ImportDialogModel::ImportDialogModel(TProject& project)
    : m_project(project), m_importId(NewGuidString()),
      m_officeConverter([this](const QString& source, const QString& target) {
          OfficeConversionOptions options;
          options.progress = m_officeProgress;
          return ConvertOfficeToPdf(source, target, options);
      }),
      m_readerInbox(std::make_unique<QObject>())
{ }

ImportDialogModel::~ImportDialogModel()
{
    for (const auto& reader : m_readers)
        reader->stop();
    // Dropping the inbox drops the answers not yet handled, which frees a reader waiting for
    // a password; only then are the readers joined.
    m_readerInbox.reset();
    m_readers.clear();
}

bool ImportDialogModel::BlockedByQuickImport() const { return m_project.IsQuick(); }
bool ImportDialogModel::AdvancedSizeEnabled() const { return m_project.book->PageCount() == 0; }
bool ImportDialogModel::BookSizeShown() const
{
    return m_project.book->pagewidth() == 0 || m_project.book->pageheight() == 0;
}

// An index stands for the same file in all three lists, so they are emptied together. m_imageRows
// stays, since pictures from several selections add up.
void ImportDialogModel::clearLists()
{
    m_files.clear();
    m_languages.clear();
    m_passwords.clear();
}

ImportDialogModel::SelectOutcome ImportDialogModel::Select(const QStringList& chosen)
{
    clearLists();
    const SourceSelection selection = ClassifySelection(chosen);
    switch (selection.outcome) {
    case SourceSelection::Outcome::Empty:
    case SourceSelection::Outcome::Unsupported:
        return SelectOutcome::Ignored;
    case SourceSelection::Outcome::Mixed:
        showWarning(GetConstText(QStringLiteral("LANG_MORE_FILE")));
        return SelectOutcome::Mixed;
    case SourceSelection::Outcome::Accepted:
        break;
    }

    const QString first = selection.files.first();
    switch (selection.kind) {
    case SourceKind::Pdf:
        m_sourceText = first;
        m_files << first;
        m_languages << QStringLiteral("en");
        m_passwords << QString();
        break;
    case SourceKind::Office: {
        const QString target = paths::workPath(paths::WorkPath::Pages, true) + QStringLiteral("temp.pdf");
        QDir().mkpath(QFileInfo(target).absolutePath());
        // An earlier temp.pdf is removed first, as the existence test below could otherwise accept
        // its old pages.
        QFile::remove(target);
        const bool converted = m_officeConverter && m_officeConverter(first, target);
        if (!converted || !QFileInfo::exists(target)) {
            showWarning(GetConstText(QStringLiteral("LANG_ERROR_PDF")));
            LogMessage(target + QStringLiteral(" is not existed."));
            return SelectOutcome::OfficeFailed;
        }
        m_sourceText = first;
        m_files << target;
        m_languages << QStringLiteral("en");
        m_passwords << QString();
        break;
    }
    case SourceKind::ImageOrSwf:
        // m_imageRows collects pictures across selections for the job; m_files has just the new
        // ones for the reader.
        for (const QString& file : selection.files) {
            m_imageRows << file;
            m_files << file;
            m_languages << QStringLiteral("en");
            m_passwords << QString();
        }
        break;
    case SourceKind::Other:
        return SelectOutcome::Ignored;
    }
    m_kind = selection.kind;
    return SelectOutcome::Accepted;
}

bool ImportDialogModel::ApplyLanguageRows(const QList<LanguageRow>& rows)
{
    if (rows.isEmpty())
        return false;
    clearLists();
    for (const LanguageRow& row : rows) {
        m_languages << row.lang;
        m_files << row.file;
        m_passwords << row.password;
    }
    return true;
}

void ImportDialogModel::RemoveImageRow(int row)
{
    if (row >= 0 && row < m_imageRows.size())
        m_imageRows.removeAt(row);
}

void ImportDialogModel::MoveImageRow(int from, int to)
{
    if (from >= 0 && from < m_imageRows.size() && to >= 0 && to < m_imageRows.size())
        m_imageRows.move(from, to);
}

void ImportDialogModel::ChooseAllPages()
{
    m_customRange = false;
    m_quick = false;
    m_range = QStringLiteral("all");
}

void ImportDialogModel::ChooseCustomRange()
{
    m_customRange = true;
    m_quick = false;
    m_range = m_rangeText.trimmed();
}

void ImportDialogModel::SetRangeText(const QString& text)
{
    m_customRange = true;
    m_rangeText = text;
    m_range = text.trimmed();
}

void ImportDialogModel::SetQuickImport(bool on)
{
    m_quick = on;
    if (on) {
        m_customRange = true;
        m_rangeText = QuickImportRange();
        m_range = m_rangeText;
    }
}

bool ImportDialogModel::RangeIsValid() const { return !m_customRange || IsValidCustomRange(m_rangeText); }

void ImportDialogModel::SetQuality(int quality) { m_quality = std::clamp(quality, 1, 100); }

TReadFileThread* ImportDialogModel::StartReader(const PasswordPrompt& prompt, const ReaderListener& listener)
{
    // A reader may be waiting for an answer right now: it is never joined here.
    std::erase_if(m_readers, [](const auto& reader) { return reader->isFinished(); });
    // Replaced readers are asked to stop but stay in the list until they have finished, because
    // destroying one would wait for it.
    for (const auto& reader : m_readers)
        reader->stop();
    m_sourceDamaged = false;
    m_readerError.clear();
    // Pictures: only the newly chosen files, whose count adds to the rows already listed.
    m_readers.push_back(std::make_unique<TReadFileThread>(m_kind, m_files, m_passwords, m_sizes));
    TReadFileThread* reader = m_readers.back().get();
    QObject* inbox = m_readerInbox.get();
    const auto tell = [listener](ReaderStep step) {
        if (listener)
            listener(step);
    };
    QObject::connect(reader, &Worker::begun, inbox, [this, tell] {
        m_loading = true;
        m_startEnabled = false;
        tell(ReaderStep::Begun);
    });
    // The reader waits until the password question has been answered here.
    QObject::connect(
        reader, &TReadFileThread::passwordNeeded, inbox,
        [this, prompt, tell](const PdfPasswordRequestPtr& request) {
            // The answer travels back in the request itself, which the reader can read once this
            // handler has returned.
            if (request)
                ResolvePassword(*request, prompt);
            tell(ReaderStep::PasswordAsked);
        },
        Qt::BlockingQueuedConnection);
    QObject::connect(reader, &TReadFileThread::passwordRefused, inbox, [this, tell] {
        // Remembered for the finished handler, which then reports no second failure.
        m_passwordRefused = true;
        tell(ReaderStep::PasswordRefused);
    });
    QObject::connect(reader, &TReadFileThread::sourceDamaged, inbox, [this, tell] {
        m_sourceDamaged = true;
        m_loading = false;
        tell(ReaderStep::SourceDamaged);
    });
    QObject::connect(reader, &TReadFileThread::pageCountReady, inbox, [this, tell](int pages) {
        // With pictures, a total of 3 and a new count of 2 give 5; for a document the new count
        // replaces the old.
        m_pageTotal = m_kind == SourceKind::ImageOrSwf ? m_pageTotal + pages : pages;
        tell(ReaderStep::PageCountReady);
    });
    QObject::connect(reader, &TReadFileThread::firstPageReady, inbox, [this, tell] {
        m_loading = false;
        tell(ReaderStep::FirstPageReady);
    });
    QObject::connect(reader, &TReadFileThread::pageSizesReady, inbox, [this, tell](const QStringList& sizes) {
        m_sizes = sizes;
        m_captions.clear();
        for (int i = 0; i < m_sizes.size(); ++i)
            m_captions << (i == 0 ? m_sizes[i] : SizeEntryCaption(m_sizes[i], fromPdf()));
        // Entry 1, the first real size, is preselected; without one the current size stays.
        SelectSize(m_sizes.size() > 1 ? 1 : 0);
        tell(ReaderStep::SizesReady);
    });
    // A finished reader may be dropped by a later StartReader while its last signal still waits in
    // the queue; the pointer is null then and the signal is ignored.
    const QPointer<TReadFileThread> watched(reader);
    QObject::connect(reader, &Worker::finished, inbox, [this, watched, tell] {
        if (!watched)
            return;
        if (!watched->succeeded()) {
            // A reader that was replaced or told why already needs no word; any other
            // failure must not leave the dialog loading for ever.
            if (watched->stopRequested() || m_passwordRefused || m_sourceDamaged)
                return;
            m_loading = false;
            m_readerError = watched->errorString();
            tell(ReaderStep::Failed);
            return;
        }
        m_startEnabled = true;
        tell(ReaderStep::Done);
    });
    // Started after the connections are made, or early signals would be missed.
    reader->start();
    return reader;
}

// Tries the first file with the known password, then asks again until it opens or the prompt
// returns nothing. An empty typed password is one more try, while a missing answer, or a missing
// prompt, ends the loop with an empty password in the request.
void ImportDialogModel::ResolvePassword(PdfPasswordRequest& request, const PasswordPrompt& prompt)
{
    if (request.files.isEmpty())
        return;
    if (request.passwords.isEmpty())
        request.passwords << QString();
    TQuickPDF pdf;
    for (;;) {
        pdf.SetPassword(request.passwords.first());
        if (pdf.Open(request.files.first()))
            return;
        const std::optional<QString> typed = prompt ? prompt() : std::nullopt;
        request.passwords[0] = typed.value_or(QString());
        // Previews and the import job take the password from m_passwords, so it has to follow the
        // request.
        if (!m_passwords.isEmpty())
            m_passwords[0] = request.passwords[0];
        if (!typed)
            return;
    }
}

void ImportDialogModel::SelectSize(int index)
{
    if (index < 0 || index >= m_sizes.size())
        return;
    m_sizeIndex = index;
    if (index == 0)
        return; // "Custom": the boxes keep what they show and can be edited
    const QSize size = SizeOfEntry(m_sizes[index], fromPdf());
    if (size.width() != 0)
        m_size.setWidth(size.width());
    if (size.height() != 0)
        m_size.setHeight(size.height());
}

void ImportDialogModel::SetCustomSize(QSize size)
{
    if (sizeEditable())
        m_size = size;
}

void ImportDialogModel::ApplySize()
{
    // The cover is filled first because the pages copy it. With nothing set and a chosen size of
    // 600 by 800, both become 600 by 800; a cover already at 500 by 700 stays and gives unset
    // pages 500 by 700.
    if (m_project.CoverWidth() == 0) {
        if (m_size.width() != 0)
            m_project.CoverWidth = m_size.width();
        if (m_size.height() != 0)
            m_project.CoverHeight = m_size.height();
    }
    if (m_project.PageWidth() == 0 || m_project.PageHeight() == 0) {
        m_project.PageWidth = m_project.CoverWidth();
        m_project.PageHeight = m_project.CoverHeight();
    }
}

AdvancedSizeModel ImportDialogModel::OpenAdvancedSize()
{
    // The advanced model reads its starting sizes from the project, so these are filled in first.
    ApplySize();
    return AdvancedSizeModel(m_sizes, fromPdf(), m_project);
}

void ImportDialogModel::AcceptAdvancedSize(const AdvancedSizeModel& sizes)
{
    sizes.Apply(m_project);
    // Entry 0 marks the size as typed, so the accepted cover size is shown rather than a list
    // entry.
    m_sizeIndex = 0;
    m_size = QSize(m_project.CoverWidth(), m_project.CoverHeight());
}

QString ImportDialogModel::PreviewFile(int page) { return MakePreviewFile(PreviewRequestFor(page)); }

PreviewRequest ImportDialogModel::PreviewRequestFor(int page) const
{
    // File names are appended directly, so this path has to end with a separator.
    const QString pagesDir = paths::workPath(paths::WorkPath::Pages, true);
    QDir().mkpath(pagesDir);
    PreviewRequest request;
    if (m_kind == SourceKind::ImageOrSwf) {
        if (m_imageRows.isEmpty())
            return request;
        // Pages count from 1 and are held within the rows: of 3 rows, page 7 gives the last and
        // page 0 the first.
        request.source = m_imageRows[std::clamp(page, 1, int(m_imageRows.size())) - 1];
        if (QFileInfo(request.source).suffix().toLower() != QLatin1String("swf"))
            request.target = pagesDir + QFileInfo(request.source).fileName() + QStringLiteral(".jpg");
        return request;
    }
    if (m_files.isEmpty())
        return request;
    request.pdf = true;
    request.source = m_files.first();
    request.password = m_passwords.value(0);
    // The total may still be 0 before the reader has counted; raising it to 1 keeps the bounds in
    // order, as std::clamp requires.
    request.page = std::clamp(page, 1, std::max(m_pageTotal, 1));
    // Page 3 of report.pdf becomes report_3_ plus the import id and .swf, so previews of two
    // dialogs do not share a file.
    request.target = pagesDir + QFileInfo(m_files.first()).completeBaseName() + u'_' + QString::number(request.page) +
                     u'_' + m_importId + QStringLiteral(".swf");
    return request;
}

ImportJob ImportDialogModel::MakeJob() const
{
    ImportJob job;
    // The job holds a pointer, so the project has to outlive the running import.
    job.project = &m_project;
    job.PageRange = m_range;
    job.Quality = m_quality;
    job.ImportId = m_importId;
    job.QuickImport = m_quick;
    job.Notify = true;
    if (m_kind == SourceKind::ImageOrSwf) {
        // The rows, not m_files, carry the order and removals made in the dialog.
        job.Files = m_imageRows;
        for (int i = 0; i < m_imageRows.size(); ++i)
            job.Languages << QStringLiteral("en");
    } else {
        job.Files = m_files;
        job.Languages = m_languages;
        job.Passwords = m_passwords;
    }
    return job;
}

StartedImport ImportDialogModel::StartImport(const WorkerSetup& setup)
{
    StartedImport started;
    ImportJob job = MakeJob();
    // Tested before the project is touched, so an empty choice leaves it unchanged.
    if (job.Files.isEmpty())
        return started;
    m_project.IsQuick = m_quick;
    m_project.QuickFile = m_sourceText;
    // For an Office file this is the chosen document, since the job holds just the converted
    // temp.pdf. It is read before the job is moved away below.
    const QString shown = m_kind == SourceKind::ImageOrSwf ? job.Files.first() : m_sourceText;
    started.progressText = GetConstText(QStringLiteral("LANG_PROCESS_FILE")) + QFileInfo(shown).completeBaseName();
    if (m_kind == SourceKind::ImageOrSwf)
        started.pictures = std::make_unique<TImportOtherThread>(std::move(job));
    else if (m_kind == SourceKind::Pdf || m_kind == SourceKind::Office)
        started.pdf = std::make_unique<TImportThread>(std::move(job));
    if (started) {
        // The setup call is the place to connect to the worker: once started, it may send signals
        // at once.
        if (setup)
            setup(started.worker());
        started.worker().start();
    }
    return started;
}

} // namespace leafline
