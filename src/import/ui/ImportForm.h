#pragma once
// The import dialog: the source documents of a book, the pages to take, their quality and
// the book size, with a preview of the chosen pages. Its decisions are ImportDialogModel's;
// this window draws them and hands the reader's questions to the user.
#include "foundation/ui/BaseForm.h"
#include "import/ImportDialogModel.h"
#include "import/ui/OfficeConversionProgress.h"

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTimer;
class QTreeWidget;

namespace leafline {

class TProject;

class BookWorker;

class TImportForm : public TBaseForm {
    Q_OBJECT
public:
    TImportForm(TProject& project, QWidget* parent = nullptr);
    ~TImportForm() override;

    ImportDialogModel& model() { return *m_model; }
    // How an Office document becomes a PDF (LibreOffice unless set); it runs on a worker
    // under the progress window, which can cancel it.
    void setOfficeConversion(OfficeConversion conversion) { m_officeConversion = std::move(conversion); }

    // A choice of source files, as the file choosers make it: the lists start anew, the
    // groups follow the kind of the selection and the page reader starts. False when the
    // selection was ignored (the model has warned where it warns).
    bool chooseFiles(const QStringList& files);
    // Opens a file chooser with filter; the folder of the choice becomes the "Open" setting.
    QStringList askForFiles(const QString& filter);

    // Start: refuses an invalid custom range with a hint below the range box.
    void accept() override;

    // The page shown in the preview (1-based) and whether the range hint is showing.
    int previewPage() const;
    bool rangeHintShowing() const;
    // The worker drawing the page asked for last (it stays after it ended); nullptr before
    // the first page.
    const TPagePreviewThread* previewWorker() const { return m_previews.empty() ? nullptr : m_previews.back().get(); }

    // The Multi-Language button: the language editions (one PDF per book language) in their
    // window; on OK they become the sources and the first one is read.
    void editLanguages();

    // The file filters of the three choosers.
    static QString AllSourcesFilter();
    static QString DocumentFilter();
    static QString PictureFilter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSourceGroup();
    QWidget* buildImageGroup();
    QWidget* buildRangeGroup();
    QWidget* buildQualityGroup();
    QWidget* buildSizeGroup();
    QWidget* buildPreviewGroup();
    void showKind();
    void refreshImageRows(int current);
    void refreshSizeBoxes();
    // Asks for page's preview: a worker draws it (an earlier one still drawing is stopped)
    // and previewDrawn shows it.
    void showPage(int page);
    void previewDrawn(TPagePreviewThread* worker);
    void showRangeHint();
    void openAdvancedSize();
    // What the page reader told the model.
    void readerStep(ImportDialogModel::ReaderStep step);

    std::unique_ptr<ImportDialogModel> m_model;
    QString m_bookLangs;
    OfficeConversion m_officeConversion;
    QGroupBox* m_sourceGroup;
    QGroupBox* m_imageGroup;
    QGroupBox* m_rangeGroup;
    QGroupBox* m_sizeGroup;
    QLineEdit* m_fileName;
    QTreeWidget* m_files;
    QRadioButton* m_all;
    QRadioButton* m_custom;
    QLineEdit* m_range;
    QCheckBox* m_quick;
    QSlider* m_quality;
    QSpinBox* m_qualityBox;
    QComboBox* m_sizes;
    QSpinBox* m_width;
    QSpinBox* m_height;
    QPushButton* m_advanced;
    QLabel* m_preview;
    QLabel* m_previewWidth;
    QLabel* m_previewHeight;
    QLabel* m_loading;
    QSpinBox* m_page;
    QSlider* m_pageBar;
    QLabel* m_pageTotal;
    QPushButton* m_start;
    QLabel* m_rangeHint;
    QTimer* m_hintTimer;
    bool m_updating = false;
    std::vector<std::unique_ptr<TPagePreviewThread>> m_previews; // the newest last
};

// What became of an import started from the dialog.
enum class ImportOutcome {
    NoSource,  // the dialog was not shown, or nothing usable was chosen
    Cancelled, // the dialog ended with Cancel (or the password was refused)
    Stopped,   // the import ran and was cancelled in the progress window, or failed
    Imported,  // the import ran to its end
};

// Shows the import dialog for project and runs the import it starts through the progress
// window. chosen: the files of the first choice; empty opens the file chooser. follow
// connects the main window to the import worker before it starts; what the worker emitted is
// delivered before this returns.
ImportOutcome ShowImportDialog(TProject& project, QWidget* parent, const QStringList& chosen = {},
                               const std::function<void(BookWorker&)>& follow = {});

} // namespace leafline
