#pragma once
// Everything the import dialog decides that is not drawing: the chosen sources and their
// languages and passwords, the page range, quality and book size, the answers of the page
// reader, the preview files, and the start of the import worker. The dialog window and the
// command line both drive an import through this class.
#include "import/AdvancedSize.h"
#include "import/ImportOptions.h"
#include "import/PagePreview.h"
#include "import/ReadFileThread.h"
#include "import/ThreadImport.h"
#include "import/ThreadImportOther.h"

#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace leafline {

class TProject;

// An import worker started by the dialog.
struct StartedImport {
    std::unique_ptr<TImportThread> pdf;
    std::unique_ptr<TImportOtherThread> pictures;
    QString progressText; // "LANG_PROCESS_FILE" text and the source's name

    explicit operator bool() const { return pdf || pictures; }
    // The one that was started.
    BookWorker& worker() const { return pdf ? static_cast<BookWorker&>(*pdf) : *pictures; }
};

class ImportDialogModel {
public:
    enum class SelectOutcome {
        Accepted,
        Ignored,
        Mixed,
        OfficeFailed
    };
    // Converts an Office document into a PDF; true on success.
    using OfficeConverter = std::function<bool(const QString& source, const QString& target)>;
    // Asks the user for a password; nothing on Cancel.
    using PasswordPrompt = std::function<std::optional<QString>()>;
    // What a page reader told the model, in order (the model's state has taken it already).
    enum class ReaderStep {
        Begun,
        PasswordAsked,
        PasswordRefused,
        SourceDamaged, // the source cannot be read at all (sourceDamaged())
        Failed,        // reading failed otherwise (readerError())
        PageCountReady,
        FirstPageReady,
        SizesReady,
        Done
    };
    using ReaderListener = std::function<void(ReaderStep)>;
    // Connects a worker's signals before it starts.
    using WorkerSetup = std::function<void(BookWorker&)>;

    explicit ImportDialogModel(TProject& project);
    ~ImportDialogModel();

    // What the dialog shows.
    bool BlockedByQuickImport() const; // a quick import still waits for its remaining pages
    bool AdvancedSizeEnabled() const;  // the book has no pages yet
    bool BookSizeShown() const;        // first import: the book has no page size yet

    // Source choice (every choice starts the lists anew).
    SelectOutcome Select(const QStringList& chosen);
    void setOfficeConverter(OfficeConverter converter) { m_officeConverter = std::move(converter); }
    // Told the default converter's progress (see OfficeConversionOptions::progress).
    void setOfficeProgress(std::function<void(int percent)> progress) { m_officeProgress = std::move(progress); }
    // The rows of a multi-language edit: OK with at least one row replaces the lists.
    struct LanguageRow {
        QString lang;
        QString file;
        QString password;
    };
    bool ApplyLanguageRows(const QList<LanguageRow>& rows);
    void RemoveImageRow(int row);
    void MoveImageRow(int from, int to);

    // Page range controls.
    void ChooseAllPages();
    void ChooseCustomRange();
    void SetRangeText(const QString& text);
    void SetQuickImport(bool on);
    // What Start accepts: "all", or a custom text with a page number before anything else.
    bool RangeIsValid() const;

    void SetQuality(int quality);

    // Starts the page reader for the current selection. Its answers reach the model on the
    // thread that made the model (its event loop must run): the state follows them, prompt is
    // asked for passwords, then listener is told. Older readers are asked to stop but may
    // still answer (the last answer wins). The model owns its readers; when it goes, a reader
    // waiting for a password is freed without one and then joined.
    TReadFileThread* StartReader(const PasswordPrompt& prompt = {}, const ReaderListener& listener = {});
    // The password loop: tries the first password on the first file, asks until one opens it
    // or the user cancels (then the first password becomes empty).
    void ResolvePassword(PdfPasswordRequest& request, const PasswordPrompt& prompt);

    // Book size list: entry 0 is "Custom" (sizes editable), others carry their size.
    void SelectSize(int index);
    void SetCustomSize(QSize size);
    // Start: the chosen size becomes the project's cover size (and page size) on a first import.
    void ApplySize();
    // "Advanced": applies the current size, then offers cover and page size apart.
    AdvancedSizeModel OpenAdvancedSize();
    // OK of the advanced sizes: the project takes them; the list shows "Custom" with the cover size.
    void AcceptAdvancedSize(const AdvancedSizeModel& sizes);

    // Preview of page (1-based, clamped): the file to show, made when missing; empty when none.
    QString PreviewFile(int page);
    // What the preview of page needs, for a worker to make it (TPagePreviewThread).
    PreviewRequest PreviewRequestFor(int page) const;

    // Start (after RangeIsValid and ApplySize): sets the project's quick-import state and
    // starts the worker, after setup has connected to it. Nothing started for an image
    // selection without rows.
    StartedImport StartImport(const WorkerSetup& setup = {});
    ImportJob MakeJob() const;

    // State.
    const QString& ImportId() const { return m_importId; }
    SourceKind kind() const { return m_kind; }
    const QStringList& files() const { return m_files; }
    const QStringList& languages() const { return m_languages; }
    const QStringList& passwords() const { return m_passwords; }
    const QString& sourceText() const { return m_sourceText; }
    const QStringList& imageRows() const { return m_imageRows; }
    const QString& range() const { return m_range; }
    const QString& rangeText() const { return m_rangeText; }
    bool customRange() const { return m_customRange; }
    bool quickImport() const { return m_quick; }
    bool rangeEditable() const { return !m_quick; }
    int quality() const { return m_quality; }
    int pageTotal() const { return m_pageTotal; }
    bool loading() const { return m_loading; }
    bool startEnabled() const { return m_startEnabled; }
    bool passwordRefused() const { return m_passwordRefused; }
    bool sourceDamaged() const { return m_sourceDamaged; }
    const QString& readerError() const { return m_readerError; }
    const QStringList& sizeList() const { return m_sizes; }        // as the reader gave them
    const QStringList& sizeCaptions() const { return m_captions; } // as the list shows them
    int sizeIndex() const { return m_sizeIndex; }
    bool sizeEditable() const { return m_sizeIndex <= 0; }
    QSize customSize() const { return m_size; }

private:
    bool fromPdf() const { return m_kind != SourceKind::ImageOrSwf; }
    void clearLists();

    TProject& m_project;
    QString m_importId;
    OfficeConverter m_officeConverter;
    std::function<void(int)> m_officeProgress;

    SourceKind m_kind = SourceKind::Other;
    QStringList m_files, m_languages, m_passwords;
    QString m_sourceText;
    QStringList m_imageRows;
    QString m_range = QStringLiteral("all");
    QString m_rangeText;
    bool m_customRange = false;
    bool m_quick = false;
    int m_quality = 85;
    int m_pageTotal = 0;
    bool m_loading = false;
    bool m_startEnabled = false;
    bool m_passwordRefused = false;
    bool m_sourceDamaged = false;
    QString m_readerError;
    QStringList m_sizes, m_captions;
    int m_sizeIndex = -1;
    QSize m_size;
    std::vector<std::unique_ptr<TReadFileThread>> m_readers;
    // Receives the readers' answers on the model's thread; it goes before the readers.
    std::unique_ptr<QObject> m_readerInbox;
};

} // namespace leafline
