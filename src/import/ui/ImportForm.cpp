/*
 * Builds the import window and runs an import from file choice to finished book. Choosing files
 * hands them to the dialog model, whose reader reports back through readerStep; those steps fill
 * and unlock the page, size and Start controls. Widget handlers write the user's choices into the
 * model, and accept checks the range and applies the size before closing with mrOk. Code that
 * changes widgets itself raises m_updating, so that guarded handlers don't mistake the change for
 * user input. ShowImportDialog drives it all: files must be accepted before the window is run, and
 * the import starts after it closes with mrOk.
 */
#include "import/ui/ImportForm.h"

#include "foundation/AppConfig.h"
#include "foundation/UILang.h"
#include "foundation/UserNotice.h"
#include "foundation/ui/ProgressForm.h"
#include "import/SwfPicture.h"
#include "import/ui/PasswordForm.h"
#include "import/ui/SizeAdvanceForm.h"
#include "languages/BookLanguages.h"
#include "languages/ui/LanguageForm.h"
#include "model/MainProject.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace leafline {
namespace {

// Size of the picture area in pixels; the preview group's fixed width is derived from
// kPreviewWidth.
constexpr int kPreviewWidth = 300;
constexpr int kPreviewHeight = 250;

QPushButton* pushButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The style sheet lifts any inherited minimum width, so the button shrinks to its icon. The icon
// comes from the parent's style, so parent must not be null.
QPushButton* smallButton(const char* name, QStyle::StandardPixmap icon, const QString& tip, QWidget* parent)
{
    auto* b = new QPushButton(parent->style()->standardIcon(icon), QString(), parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setStyleSheet(QStringLiteral("min-width: 0; padding: 4px 8px;"));
    return b;
}

QLabel* namedLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// Qt splits the string at ";;" into separate filters and starts with the first, so the combined
// list has to stay in front. ShowImportDialog uses this one because the kind of source isn't
// settled yet.
QString TImportForm::AllSourcesFilter()
{
    return QStringLiteral("Support Files (*.pdf *.png *.jpg *.jpeg *.gif *.bmp *.tif *.emf *.wmf *.ico *.swf *.doc "
                          "*.docx *.ppt *.pptx *.xls *.xlsx);;"
                          "Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tif *.emf *.wmf *.ico);;SWF Files (*.swf);;"
                          "Office Files (*.doc *.docx *.ppt *.pptx *.xls *.xlsx)");
}

// Used by the Browse button, which is visible while the source is a document; pictures are
// therefore left out.
QString TImportForm::DocumentFilter()
{
    return QStringLiteral("Support Files (*.pdf *.doc *.docx *.ppt *.pptx *.xls *.xlsx)");
}

QString TImportForm::PictureFilter()
{
    return QStringLiteral("Support Files (*.swf *.png *.jpg *.jpeg *.gif *.bmp *.tif *.emf *.wmf *.ico)");
}

// The model is created in the initialiser list because the build functions below already read from
// it, for example the starting quality.
TImportForm::TImportForm(TProject& project, QWidget* parent)
    : TBaseForm(parent), m_model(std::make_unique<ImportDialogModel>(project)), m_bookLangs(project.BookLangs())
{
    // The model calls this when a source needs converting. It captures the form, which parents the
    // progress window, so the form has to outlive any use of the converter; the destructor resets
    // the model while the form still stands.
    m_model->setOfficeConverter([this](const QString& source, const QString& target) {
        const QString text = GetConstText(QStringLiteral("LANG_CONVERT_FILE")) + QFileInfo(source).fileName();
        return ConvertOfficeWithProgress(this, source, target, text, m_officeConversion);
    });
    setObjectName(QStringLiteral("TImportForm"));
    setWindowTitle(QStringLiteral("Import"));
    setMinimumSize(760, 520);

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(16, 10, 16, 12);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildSourceGroup());
    left->addWidget(buildImageGroup());
    left->addWidget(buildRangeGroup());
    left->addWidget(buildQualityGroup());
    left->addWidget(buildSizeGroup());
    left->addStretch();
    columns->addLayout(left, 1);
    columns->addWidget(buildPreviewGroup());
    layout->addLayout(columns, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_start = pushButton("rbt_ok", QStringLiteral("Start"), body());
    m_start->setDefault(true);
    m_start->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    // Stays disabled until the reader reports Done, so an import can't be started on a source that
    // is still being read.
    m_start->setEnabled(false);
    QPushButton* cancel = pushButton("rbt_cancel", QStringLiteral("Cancel"), body());
    buttons->addWidget(m_start);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_start, &QPushButton::clicked, this, &TImportForm::accept);
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    // The range hint: a small window below the range box that hides itself after 3 s.
    m_rangeHint = new QLabel(this, Qt::ToolTip);
    m_rangeHint->setObjectName(QStringLiteral("lb_range_hint"));
    m_rangeHint->setStyleSheet(QStringLiteral(
        "background: #fff8dc; color: #7a2e00; border: 1px solid #c98b2b; padding: 3px; font-size: 8pt;"));
    m_rangeHint->setWordWrap(true);
    m_hintTimer = new QTimer(this);
    m_hintTimer->setObjectName(QStringLiteral("tm"));
    // Single shot with a restart in showRangeHint: a second invalid Start while the hint is up
    // gives it a full three seconds again.
    m_hintTimer->setSingleShot(true);
    m_hintTimer->setInterval(3000);
    connect(m_hintTimer, &QTimer::timeout, m_rangeHint, &QLabel::hide);

    finishCreation();
    // These states come from the model and are set once here. The quick import box shares its
    // condition with the size group, so where the book size is hidden, quick import can't be
    // ticked either.
    m_advanced->setEnabled(m_model->AdvancedSizeEnabled());
    m_sizeGroup->setVisible(m_model->BookSizeShown());
    m_quick->setEnabled(m_model->BookSizeShown());
    showKind();
}

TImportForm::~TImportForm()
{
    // All workers are told to stop first and destroyed afterwards, so they wind down side by side
    // instead of one after another. This happens before the model goes away.
    for (const auto& preview : m_previews)
        preview->stop();
    m_previews.clear();
    // A reader may be waiting for this window's answer: the model frees it before joining it.
    m_model.reset();
}

QWidget* TImportForm::buildSourceGroup()
{
    m_sourceGroup = new QGroupBox(QStringLiteral("Source file"), body());
    m_sourceGroup->setObjectName(QStringLiteral("grp_source"));
    auto* row = new QHBoxLayout(m_sourceGroup);
    m_fileName = new QLineEdit(m_sourceGroup);
    m_fileName->setObjectName(QStringLiteral("rdt_filename"));
    m_fileName->setReadOnly(true);
    QPushButton* browse = pushButton("rbt_browser", QStringLiteral("Browser"), m_sourceGroup);
    browse->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    connect(browse, &QPushButton::clicked, this, [this] {
        const QStringList files = askForFiles(DocumentFilter());
        if (!files.isEmpty())
            chooseFiles(files);
    });
    // Further editions of the book in other languages: one PDF each.
    QPushButton* language = pushButton("rbt_language", QStringLiteral("Multi-Language"), m_sourceGroup);
    connect(language, &QPushButton::clicked, this, &TImportForm::editLanguages);
    row->addWidget(m_fileName, 1);
    row->addWidget(browse);
    row->addWidget(language);
    return m_sourceGroup;
}

QWidget* TImportForm::buildImageGroup()
{
    m_imageGroup = new QGroupBox(QStringLiteral("Image files"), body());
    m_imageGroup->setObjectName(QStringLiteral("grp_images"));
    auto* groupLayout = new QHBoxLayout(m_imageGroup);
    m_files = new QTreeWidget(m_imageGroup);
    m_files->setObjectName(QStringLiteral("rlv_files"));
    m_files->setHeaderLabels({QStringLiteral("FileName")});
    m_files->setRootIsDecorated(false);
    m_files->setMinimumHeight(140);
    m_files->header()->setStretchLastSection(true);
    // Rows count from 0 and pages from 1, so selecting the third row (index 2) shows page 3. The
    // guard matters while refreshImageRows clears and refills the list, which also changes the
    // current item.
    connect(m_files, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_updating && m_files->currentItem())
            showPage(m_files->indexOfTopLevelItem(m_files->currentItem()) + 1);
    });
    auto* buttons = new QVBoxLayout;
    QPushButton* add = smallButton("rbt_add", QStyle::SP_FileDialogNewFolder, QStringLiteral("Add"), m_imageGroup);
    // The "+" text replaces the icon that smallButton put on; the other three buttons keep theirs.
    add->setIcon(QIcon());
    add->setText(QStringLiteral("+"));
    QPushButton* remove = smallButton("rbt_delete", QStyle::SP_TrashIcon, QStringLiteral("Delete"), m_imageGroup);
    QPushButton* up = smallButton("rbt_up", QStyle::SP_ArrowUp, QStringLiteral("Up"), m_imageGroup);
    QPushButton* down = smallButton("rbt_down", QStyle::SP_ArrowDown, QStringLiteral("Down"), m_imageGroup);
    for (QPushButton* b : {add, remove, up, down})
        buttons->addWidget(b);
    buttons->addStretch();
    groupLayout->addWidget(m_files, 1);
    groupLayout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, [this] {
        const QStringList files = askForFiles(PictureFilter());
        if (!files.isEmpty())
            chooseFiles(files);
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // With no current item the index is -1, and the click does nothing.
        const int row = m_files->indexOfTopLevelItem(m_files->currentItem());
        if (row < 0)
            return;
        m_model->RemoveImageRow(row);
        // Selection stays at the same place or moves to the new last row. Deleting row 2 of three
        // leaves two rows, so min(2, 1) selects row 1; deleting the only row gives -1, which
        // refreshImageRows takes as no selection.
        refreshImageRows(std::min(row, int(m_model->imageRows().size()) - 1));
    });
    // Shared by Up and Down with a step of -1 or 1. The lambda is copied into both connections, so
    // it may outlive this function. Moving row 0 up gives a target of -1 and is ignored, as is
    // moving the last row down.
    const auto move = [this](int step) {
        const int row = m_files->indexOfTopLevelItem(m_files->currentItem());
        const int to = row + step;
        if (row < 0 || to < 0 || to >= int(m_model->imageRows().size()))
            return;
        m_model->MoveImageRow(row, to);
        refreshImageRows(to);
    };
    connect(up, &QPushButton::clicked, this, [move] { move(-1); });
    connect(down, &QPushButton::clicked, this, [move] { move(1); });
    return m_imageGroup;
}

QWidget* TImportForm::buildRangeGroup()
{
    m_rangeGroup = new QGroupBox(QStringLiteral("Page Range"), body());
    m_rangeGroup->setObjectName(QStringLiteral("grp_range"));
    auto* grid = new QGridLayout(m_rangeGroup);
    m_all = new QRadioButton(QStringLiteral("All Pages"), m_rangeGroup);
    m_all->setObjectName(QStringLiteral("rrb_all"));
    m_all->setChecked(true);
    m_custom = new QRadioButton(QStringLiteral("Custom"), m_rangeGroup);
    m_custom->setObjectName(QStringLiteral("rrb_custom"));
    m_range = new QLineEdit(m_rangeGroup);
    m_range->setObjectName(QStringLiteral("rdt_range"));
    // Lets eventFilter see when the box gains focus, for which QLineEdit has no signal.
    m_range->installEventFilter(this);
    m_quick = new QCheckBox(QStringLiteral("Import first 10 pages for quick preview"), m_rangeGroup);
    m_quick->setObjectName(QStringLiteral("rck_quick"));
    auto* example = namedLabel("lb_range_example", QStringLiteral("e.g. 1,3,5-10"), m_rangeGroup);
    example->setEnabled(false);
    grid->addWidget(m_all, 0, 0);
    grid->addWidget(m_custom, 0, 1);
    grid->addWidget(m_range, 0, 2);
    grid->addWidget(example, 0, 3);
    grid->addWidget(m_quick, 1, 0, 1, 4);
    grid->setColumnStretch(2, 1);

    // clicked comes from the user and not from setChecked, so code that checks a radio button has
    // to inform the model itself.
    connect(m_all, &QRadioButton::clicked, this, [this] {
        m_model->ChooseAllPages();
        // Blocked because the toggled handler would call SetQuickImport(false) right after the
        // model took the new choice. That handler would also have unlocked the range box, so this
        // is done by hand below.
        const QSignalBlocker block(m_quick);
        m_quick->setChecked(false);
        m_range->setEnabled(true);
    });
    connect(m_custom, &QRadioButton::clicked, this, [this] {
        m_model->ChooseCustomRange();
        const QSignalBlocker block(m_quick);
        m_quick->setChecked(false);
        m_range->setEnabled(true);
    });
    // textEdited ignores setText, so the text that quick import writes into the box isn't sent
    // back to the model as typed input.
    connect(m_range, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model->SetRangeText(text);
        m_custom->setChecked(true);
    });
    // The model must be told first, since the text shown next is read back from it. While quick
    // import is on, the range box is locked; turning it off unlocks the box but leaves the text
    // and the Custom choice standing.
    connect(m_quick, &QCheckBox::toggled, this, [this](bool on) {
        m_model->SetQuickImport(on);
        if (on) {
            m_custom->setChecked(true);
            m_range->setText(m_model->rangeText());
        }
        m_range->setEnabled(!on);
    });
    return m_rangeGroup;
}

QWidget* TImportForm::buildQualityGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Page Quality"), body());
    group->setObjectName(QStringLiteral("grp_quality"));
    auto* row = new QHBoxLayout(group);
    m_quality = new QSlider(Qt::Horizontal, group);
    m_quality->setObjectName(QStringLiteral("rtb_quality"));
    m_quality->setRange(1, 100);
    m_qualityBox = new QSpinBox(group);
    m_qualityBox->setObjectName(QStringLiteral("rst_quality"));
    m_qualityBox->setRange(1, 100);
    row->addWidget(namedLabel("lb_low", QStringLiteral("Low"), group));
    row->addWidget(m_quality, 1);
    row->addWidget(namedLabel("lb_high", QStringLiteral("High"), group));
    row->addWidget(m_qualityBox);
    // Set before the signals are connected, so showing the model's value doesn't write it back.
    m_quality->setValue(m_model->quality());
    m_qualityBox->setValue(m_model->quality());
    // Slider and box drive each other, but valueChanged is sent just for a real change, so the
    // loop ends: slider to 80, box to 80, slider already at 80. Typing in the box reaches the
    // model through the slider.
    connect(m_quality, &QSlider::valueChanged, this, [this](int v) {
        m_model->SetQuality(v);
        m_qualityBox->setValue(v);
    });
    connect(m_qualityBox, &QSpinBox::valueChanged, m_quality, &QSlider::setValue);
    return group;
}

QWidget* TImportForm::buildSizeGroup()
{
    m_sizeGroup = new QGroupBox(QStringLiteral("Book Size"), body());
    m_sizeGroup->setObjectName(QStringLiteral("grp_size"));
    auto* row = new QHBoxLayout(m_sizeGroup);
    m_sizes = new QComboBox(m_sizeGroup);
    m_sizes->setObjectName(QStringLiteral("rcb_size"));
    m_sizes->setMinimumWidth(170);
    m_width = new QSpinBox(m_sizeGroup);
    m_width->setObjectName(QStringLiteral("rst_width"));
    m_height = new QSpinBox(m_sizeGroup);
    m_height->setObjectName(QStringLiteral("rst_height"));
    for (QSpinBox* box : {m_width, m_height}) {
        box->setRange(0, 10000);
        box->setMinimumWidth(72);
    }
    m_advanced = pushButton("rbt_advance", QStringLiteral("Advanced"), m_sizeGroup);
    row->addWidget(m_sizes, 1);
    row->addWidget(m_width);
    row->addWidget(namedLabel("lb_x", QStringLiteral("x"), m_sizeGroup));
    row->addWidget(m_height);
    row->addWidget(m_advanced);
    // Picking a size lets the model set the dimensions, which refreshSizeBoxes then shows, along
    // with whether they may be edited.
    connect(m_sizes, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_updating)
            return;
        m_model->SelectSize(index);
        refreshSizeBoxes();
    });
    // Both numbers are sent whichever box changed. The guard keeps a half-updated pair out: going
    // from 600 x 800 to 500 x 700, the width changes first and would otherwise report 500 x 800.
    const auto typed = [this] {
        if (!m_updating)
            m_model->SetCustomSize({m_width->value(), m_height->value()});
    };
    connect(m_width, &QSpinBox::valueChanged, this, typed);
    connect(m_height, &QSpinBox::valueChanged, this, typed);
    connect(m_advanced, &QPushButton::clicked, this, &TImportForm::openAdvancedSize);
    // Unlocked by the SizesReady step, once the list of sizes has been filled.
    m_sizeGroup->setEnabled(false);
    return m_sizeGroup;
}

QWidget* TImportForm::buildPreviewGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Page Preview"), body());
    group->setObjectName(QStringLiteral("grp_preview"));
    // 300 + 70 = 370 pixels; the extra leaves room for the height label beside the picture and for
    // the margins.
    group->setFixedWidth(kPreviewWidth + 70);
    auto* layout = new QVBoxLayout(group);
    auto* area = new QGridLayout;
    m_preview = namedLabel("img_display", QString(), group);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFixedSize(kPreviewWidth, kPreviewHeight);
    m_preview->setStyleSheet(QStringLiteral("background: #e9eff1; border: 1px solid #d3dde0;"));
    m_previewHeight = namedLabel("rl_height", QString(), group);
    m_previewWidth = namedLabel("rl_width", QString(), group);
    m_previewWidth->setAlignment(Qt::AlignCenter);
    // Placed in the same grid cell as the picture and created after it, so it is drawn on top.
    m_loading = namedLabel("lb_loading", QStringLiteral("Loading"), group);
    m_loading->setAlignment(Qt::AlignCenter);
    m_loading->setVisible(false);
    area->addWidget(m_previewHeight, 0, 0, Qt::AlignVCenter);
    area->addWidget(m_preview, 0, 1);
    area->addWidget(m_loading, 0, 1, Qt::AlignCenter);
    area->addWidget(m_previewWidth, 1, 1);
    layout->addLayout(area);

    auto* paging = new QHBoxLayout;
    m_page = new QSpinBox(group);
    m_page->setObjectName(QStringLiteral("rnt_page"));
    // A placeholder range that holds until PageCountReady brings the real one.
    m_page->setRange(1, 1);
    m_pageBar = new QSlider(Qt::Horizontal, group);
    m_pageBar->setObjectName(QStringLiteral("rtb_page"));
    m_pageBar->setRange(1, 1);
    m_pageTotal = namedLabel("lb_page", QStringLiteral("0"), group);
    paging->addWidget(namedLabel("lb_page_caption", QStringLiteral("Page"), group));
    paging->addWidget(m_page);
    paging->addWidget(namedLabel("lb_slash", QStringLiteral("/"), group));
    paging->addWidget(m_pageTotal);
    paging->addStretch();
    layout->addLayout(paging);
    layout->addWidget(m_pageBar);
    layout->addStretch();
    m_page->setEnabled(false);
    m_pageBar->setEnabled(false);
    // Box and slider both lead to showPage, which sets the two to the same page under m_updating,
    // so neither triggers a second preview.
    connect(m_page, &QSpinBox::valueChanged, this, [this](int p) {
        if (!m_updating)
            showPage(p);
    });
    connect(m_pageBar, &QSlider::valueChanged, this, [this](int p) {
        if (!m_updating)
            showPage(p);
    });
    return group;
}

// Returns an empty list if the user cancels, which callers treat as nothing chosen. The dialog
// opens in the remembered folder, and the folder of the first chosen file becomes the next one to
// remember.
QStringList TImportForm::askForFiles(const QString& filter)
{
    QFileDialog dialog(this, QString(), Config().Open, filter);
    dialog.setObjectName(QStringLiteral("od_import"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QStringList files = dialog.selectedFiles();
    // The folder is saved just when the configuration has a file name.
    if (!files.isEmpty() && !Config().fileName().isEmpty())
        Config().WriteSetting(QStringLiteral("Open"), QFileInfo(files.first()).absolutePath());
    return files;
}

// Returns false, with the form's widgets untouched, if the model doesn't accept the files.
// Otherwise the form is brought up to date before the reader starts, so that its steps meet the
// right groups and rows.
bool TImportForm::chooseFiles(const QStringList& files)
{
    // An Office document is converted first, under the progress window.
    const ImportDialogModel::SelectOutcome outcome = m_model->Select(files);
    if (outcome != ImportDialogModel::SelectOutcome::Accepted)
        return false;
    // Pictures are listed by name in their own group, so the single file field is emptied for
    // them.
    m_fileName->setText(m_model->kind() == SourceKind::ImageOrSwf ? QString() : m_model->sourceText());
    showKind();
    refreshImageRows(0);
    m_model->StartReader([this] { return TPasswordForm::Ask(this); },
                         [this](ImportDialogModel::ReaderStep step) { readerStep(step); });
    return true;
}

// Collects the current editions, lets the user edit them, and restarts the reader on the result.
// Cancelling leaves the model alone, and so does a new first file that the model refuses, as the
// rows are applied after that check.
void TImportForm::editLanguages()
{
    QList<LanguageEdition> rows;
    if (m_model->kind() != SourceKind::ImageOrSwf) {
        // Files, languages and passwords are matched by index. value(i) yields an empty string
        // where a list is shorter, so a file without a language or password still gets a row.
        for (int i = 0; i < m_model->files().size(); ++i)
            rows.append({m_model->languages().value(i), m_model->files()[i], m_model->passwords().value(i)});
    }
    // The book's own languages come first, then installed ones not yet listed: a book with "en,fr"
    // and installed codes "de" and "en" offers en, fr, de, given that the codes split at the
    // comma.
    QStringList offered = SplitLanguageCodes(m_bookLangs);
    for (const QString& code : LanguageStore().InstalledCodes()) {
        if (!offered.contains(code))
            offered << code;
    }
    if (TLanguageForm::Execute(rows, offered, this) != mrOk)
        return;
    // The first row is the main source. If a.pdf stays first and b.pdf is added, Select is skipped
    // and both go in as language rows; if the first file changed, it must be selected anew. An
    // accepted dialog has to leave at least one row for this.
    const bool sameFirst = !m_model->files().isEmpty() && m_model->files().first() == rows.first().file;
    if (!sameFirst && m_model->Select({rows.first().file}) != ImportDialogModel::SelectOutcome::Accepted)
        return;
    QList<ImportDialogModel::LanguageRow> languageRows;
    for (const LanguageEdition& row : rows)
        languageRows.append({row.code, row.file, row.password});
    m_model->ApplyLanguageRows(languageRows);
    m_fileName->setText(sameFirst ? m_model->sourceText() : rows.first().file);
    showKind();
    m_model->StartReader([this] { return TPasswordForm::Ask(this); },
                         [this](ImportDialogModel::ReaderStep step) { readerStep(step); });
}

// Pictures get the file list, while documents get the file field and the page range. It has to be
// called again whenever a selection may have changed the kind.
void TImportForm::showKind()
{
    const bool pictures = m_model->kind() == SourceKind::ImageOrSwf;
    m_sourceGroup->setVisible(!pictures);
    m_rangeGroup->setVisible(!pictures);
    m_imageGroup->setVisible(pictures);
}

void TImportForm::refreshImageRows(int current)
{
    // Covers clearing and filling but not the selection below, which is meant to reach the list's
    // handler and draw the page of that row.
    m_updating = true;
    m_files->clear();
    for (const QString& file : m_model->imageRows()) {
        auto* item = new QTreeWidgetItem(m_files, {QFileInfo(file).fileName()});
        item->setToolTip(0, file);
    }
    m_updating = false;
    // An index outside the list, such as the -1 left after deleting the last row, selects nothing.
    if (current >= 0 && current < m_files->topLevelItemCount())
        m_files->setCurrentItem(m_files->topLevelItem(current));
}

void TImportForm::refreshSizeBoxes()
{
    // m_updating is a plain flag, not a counter, and this method ends by clearing it. Callers
    // therefore finish their own guarded section first instead of calling this inside it.
    m_updating = true;
    m_width->setValue(m_model->customSize().width());
    m_height->setValue(m_model->customSize().height());
    m_width->setReadOnly(!m_model->sizeEditable());
    m_height->setReadOnly(!m_model->sizeEditable());
    m_updating = false;
}

// Moves the form along as the reader progresses. It touches widgets, so it has to run on the GUI
// thread. Begun locks the controls; later steps release them piece by piece, and Start comes last
// with Done.
void TImportForm::readerStep(ImportDialogModel::ReaderStep step)
{
    using Step = ImportDialogModel::ReaderStep;
    switch (step) {
    case Step::Begun:
        m_sizeGroup->setEnabled(false);
        m_loading->setVisible(true);
        m_start->setEnabled(false);
        m_page->setEnabled(false);
        m_pageBar->setEnabled(false);
        break;
    case Step::PasswordRefused:
        done(mrCancel);
        break;
    case Step::SourceDamaged: {
        // The built-in English sentence stands in when the language table has no text; %1 takes
        // the file name without its folder.
        QString text = GetConstText(QStringLiteral("CONST_PDF_DAMAGED"));
        if (text.isEmpty())
            text = QStringLiteral("The file %1 is damaged and cannot be read.");
        showWarning(text.arg(QFileInfo(m_model->files().value(0)).fileName()));
        done(mrCancel);
        break;
    }
    // Start isn't enabled here, so it stays as Begun left it and the form remains open for another
    // choice.
    case Step::Failed:
        m_loading->setVisible(false);
        showWarning(m_model->readerError());
        break;
    case Step::PageCountReady: {
        // The controls need a range of at least one page, while the label shows the true count:
        // with 0 pages the label says 0 and the range is 1 to 1.
        const int total = std::max(1, m_model->pageTotal());
        // Changing a range can also change the value, so the guard covers setRange too; otherwise
        // a preview could start from here.
        m_updating = true;
        m_pageTotal->setText(QString::number(m_model->pageTotal()));
        m_page->setRange(1, total);
        m_pageBar->setRange(1, total);
        m_page->setValue(1);
        m_pageBar->setValue(1);
        m_updating = false;
        m_page->setEnabled(true);
        m_pageBar->setEnabled(true);
        break;
    }
    case Step::FirstPageReady:
        m_loading->setVisible(false);
        showPage(1);
        break;
    case Step::SizesReady:
        // Clearing and refilling a combo box moves its index to -1 and then 0. Unguarded, that
        // would reach SelectSize and could replace the model's choice before sizeIndex is read.
        m_updating = true;
        m_sizes->clear();
        m_sizes->addItems(m_model->sizeCaptions());
        m_sizes->setCurrentIndex(m_model->sizeIndex());
        m_updating = false;
        refreshSizeBoxes();
        m_sizeGroup->setEnabled(true);
        break;
    case Step::Done:
        m_start->setEnabled(true);
        m_loading->setVisible(false);
        break;
    // Nothing to change here: the question is put by the password callback given to StartReader.
    case Step::PasswordAsked:
        break;
    }
}

int TImportForm::previewPage() const { return m_page->value(); }

void TImportForm::showPage(int page)
{
    const int total = std::max(1, m_model->pageTotal());
    // Out-of-range pages go to the nearest end, so page 12 of 8 shows page 8.
    page = std::clamp(page, 1, total);
    m_updating = true;
    m_page->setValue(page);
    m_pageBar->setValue(page);
    m_updating = false;
    // Superseded workers are asked to stop but stay in the list, since one may still be running;
    // previewDrawn removes them once they have finished.
    for (const auto& earlier : m_previews)
        earlier->stop();
    auto worker = std::make_unique<TPagePreviewThread>(m_model->PreviewRequestFor(page));
    TPagePreviewThread* started = worker.get();
    // Connected and stored before the start, so a quick finish isn't missed and previewDrawn finds
    // the worker at the back of the list.
    connect(started, &Worker::finished, this, [this, started] { previewDrawn(started); });
    m_previews.push_back(std::move(worker));
    started->start();
}

void TImportForm::previewDrawn(TPagePreviewThread* worker)
{
    // Pages can finish out of order when the user moves fast. A late result for page 3 is dropped
    // if page 5 was requested after it, and a late failure doesn't wipe the newer picture.
    const bool newest = m_previews.back().get() == worker;
    if (newest && worker->succeeded()) {
        // The labels give the page's own dimensions, not those of the picture on screen.
        const QSize natural = worker->naturalSize();
        m_preview->setPixmap(QPixmap::fromImage(worker->picture()));
        m_previewWidth->setText(QStringLiteral("\u2194 %1").arg(natural.width()));
        m_previewHeight->setText(QStringLiteral("\u2195\n%1").arg(natural.height()));
    } else if (newest) {
        m_preview->clear();
        m_previewWidth->clear();
        m_previewHeight->clear();
    }
    // Earlier workers that ended are let go; the newest stays for whoever asks about it.
    std::erase_if(m_previews, [this](const std::unique_ptr<TPagePreviewThread>& w) {
        return w.get() != m_previews.back().get() && w->isFinished();
    });
}

bool TImportForm::eventFilter(QObject* watched, QEvent* event)
{
    // Entering the box counts as choosing a custom range, unless quick import has set the range.
    // setChecked doesn't send clicked, so the model is told directly. The event is passed on, so
    // the box still takes focus normally.
    if (watched == m_range && event->type() == QEvent::FocusIn) {
        if (!m_quick->isChecked()) {
            m_custom->setChecked(true);
            m_model->ChooseCustomRange();
        }
        m_rangeHint->hide();
    }
    return TBaseForm::eventFilter(watched, event);
}

void TImportForm::showRangeHint()
{
    m_rangeHint->setText(GetConstText(QStringLiteral("LANG_RANG_ERROR")));
    // The width is fixed before adjustSize, so the height is worked out for the text as it wraps
    // at that width.
    m_rangeHint->setFixedWidth(2 * m_range->width());
    m_rangeHint->adjustSize();
    // The hint is a window of its own and needs screen coordinates, here those of the box's lower
    // left corner.
    m_rangeHint->move(m_range->mapToGlobal(QPoint(0, m_range->height())));
    m_rangeHint->show();
    m_hintTimer->start();
}

bool TImportForm::rangeHintShowing() const { return m_rangeHint->isVisible(); }

// An invalid range shows the hint and keeps the form open. Otherwise the values on screen go into
// the model once more, and the size must be there before ApplySize uses it. Closing with mrOk is
// what lets ShowImportDialog start the import.
void TImportForm::accept()
{
    if (!m_model->RangeIsValid()) {
        showRangeHint();
        return;
    }
    m_rangeHint->hide();
    m_model->SetQuality(m_quality->value());
    if (m_model->sizeEditable())
        m_model->SetCustomSize({m_width->value(), m_height->value()});
    m_model->ApplySize();
    done(mrOk);
}

void TImportForm::openAdvancedSize()
{
    // Hands over the numbers in the boxes first, so the advanced form opens with what the user
    // sees. This is kept even if that form is then cancelled.
    if (m_model->sizeEditable())
        m_model->SetCustomSize({m_width->value(), m_height->value()});
    TSizeAdvanceForm form(m_model->OpenAdvancedSize(), m_model->sizeCaptions(), this);
    if (form.exec() != mrOk)
        return;
    m_model->AcceptAdvancedSize(form.model());
    // Entry 0 is selected under the guard so that SelectSize doesn't run and override the size
    // just accepted; the boxes are then filled from the model.
    m_updating = true;
    m_sizes->setCurrentIndex(0);
    m_updating = false;
    refreshSizeBoxes();
}

ImportOutcome ShowImportDialog(TProject& project, QWidget* parent, const QStringList& chosen,
                               const std::function<void(BookWorker&)>& follow)
{
    // Declared first and so destroyed last: the callback below ties the worker to it, and both the
    // started import and the dialog are gone before it.
    TProgressForm progress(parent);
    auto dialog = std::make_unique<TImportForm>(project, parent);
    if (dialog->model().BlockedByQuickImport())
        return ImportOutcome::NoSource;
    // Files passed in by the caller skip the file dialog. They still go through chooseFiles, so a
    // refused or empty choice ends as NoSource before the window is run.
    const QStringList files = chosen.isEmpty() ? dialog->askForFiles(TImportForm::AllSourcesFilter()) : chosen;
    if (files.isEmpty() || !dialog->chooseFiles(files))
        return ImportOutcome::NoSource;
    if (dialog->exec() != TBaseForm::mrOk)
        return ImportOutcome::Cancelled;

    StartedImport started = dialog->model().StartImport([&](BookWorker& worker) {
        progress.follow(worker);
        // follow is optional, and calling an empty std::function would throw.
        if (follow)
            follow(worker);
    });
    if (!started)
        return ImportOutcome::NoSource;
    progress.setDisplayText(started.progressText);
    // Closing the progress window with anything but mrOk counts as a stop request.
    const bool cancelled = progress.execute() != TBaseForm::mrOk;
    // A stopped import finishes the book as far as it got before it ends; what it emitted for
    // the main window arrives meanwhile.
    if (cancelled)
        started.worker().stop();
    // Runs in both cases, so the function doesn't return, nor release the started import, while
    // the worker is still busy.
    runToEnd(started.worker());
    return cancelled ? ImportOutcome::Stopped : ImportOutcome::Imported;
}

} // namespace leafline
