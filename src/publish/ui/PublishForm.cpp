/*
 * Collects everything a publication needs in one dialog with three modes: ordinary, batch and
 * video. build creates the groups the mode needs and sets the defaults; chooseFormat then keeps
 * the options in line with the selected format. choice reads the controls into plain values,
 * request turns them into the publisher's form, and accept tests the same values before the dialog
 * closes with mrOk. The dialog itself publishes nothing.
 */
#include "publish/ui/PublishForm.h"
#include "foundation/AppConfig.h"
#include "foundation/ConfigSetting.h"
#include "foundation/Desktop.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"
#include "model/MainProject.h"
#include "publish/VideoFormats.h"
#include "publish/ui/BatchSourceList.h"
#include "publish/ui/FormatForm.h"
#include "publish/ui/HtmlAdvanceForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace leafline {

// Counts up from 1 until neither a file nor a folder has the name, and adds each number to the
// original name: with "MyBook" and "MyBook1" taken the result is "MyBook2". The name is not
// reserved, so it is free just at the time of the call.
QString UniqueOutputName(const QString& folder, const QString& name)
{
    QString candidate = name;
    for (int n = 1; QFileInfo::exists(QDir(folder).filePath(candidate)); ++n)
        candidate = name + QString::number(n);
    return candidate;
}

// Gives the batch a project of its own, owned by the caller. With an open project it is a clone
// that keeps the settings but loses the book's items, so the open one is not changed; without one
// it is a new project.
std::unique_ptr<TProject> BatchWorkingProject(const TProject* open)
{
    if (!open)
        return std::make_unique<TProject>();
    auto project = CloneProject(*open);
    project->book->ClearItems();
    return project;
}

// The project is held by pointer for the advanced settings and must outlive the dialog.
TPublishForm::TPublishForm(TProject& project, Mode mode, QWidget* parent)
    : TBaseForm(parent), m_project(&project), m_mode(mode)
{
    build();
}

// For use without a project: showAdvanced then emits advancedRequested and leaves the settings to
// the receiver.
TPublishForm::TPublishForm(Mode mode, QWidget* parent) : TBaseForm(parent), m_mode(mode) { build(); }

TPublishForm::~TPublishForm() = default;

// Builds the controls first and fills them after finishCreation, because the defaults at the end
// go through methods that need the controls of all groups.
void TPublishForm::build()
{
    setObjectName(QStringLiteral("TPublishForm"));
    setWindowTitle(QStringLiteral("Publish"));
    setMinimumWidth(560);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(18, 12, 18, 12);
    // Created in video mode too and then just hidden: chooseFormat and choice use its check boxes
    // in every mode.
    QWidget* formats = buildFormatGroup();
    layout->addWidget(formats);
    if (m_mode == Mode::Video) {
        formats->hide();
        layout->addWidget(buildVideoGroup());
    }
    if (m_mode == Mode::Batch) {
        m_sources = new TBatchSourceList(body());
        layout->addWidget(m_sources, 1);
    }
    layout->addWidget(buildOutputGroup());

    auto* buttons = new QHBoxLayout;
    // Help links to the vendor's pages (setHelpPages); shown as links.
    const auto link = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QLatin1String(caption), body());
        b->setObjectName(QLatin1String(name));
        b->setProperty("role", QStringLiteral("link")); // the house style draws it as a link
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    m_formatLink = link("lb_link1", "Which format is suitable for me?");
    m_help = new QPushButton(QStringLiteral("?"), body());
    m_help->setObjectName(QStringLiteral("rbt_help"));
    m_help->setToolTip(QStringLiteral("Which format is suitable for me?"));
    // As wide as it is high, which makes the button square.
    m_help->setFixedWidth(m_help->sizeHint().height());
    m_videoTip = link("lb_link2", "Tips: Want to publish your ebook as video? Click here");
    m_videoTip->setVisible(m_mode != Mode::Video);
    for (QPushButton* b : {m_formatLink, m_help})
        connect(b, &QPushButton::clicked, this, [this] { OpenUrl(m_formatPage); });
    // The page is read at the click and not bound here, so addresses set later by setHelpPages
    // take effect.
    connect(m_videoTip, &QPushButton::clicked, this, [this] { OpenUrl(m_videoPage); });
    // Without addresses the links start disabled, until the owner supplies some.
    setHelpPages(QString(), QString());
    buttons->addWidget(m_help);
    buttons->addWidget(m_formatLink);
    layout->addWidget(m_videoTip, 0, Qt::AlignRight);
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("Start"), body());
    ok->setObjectName(QStringLiteral("rbt_ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), body());
    cancel->setObjectName(QStringLiteral("rbt_cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TPublishForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TPublishForm::reject);

    finishCreation();
    // Opening: the remembered output folder and a name not yet taken there.
    setFolder(Config().Output.isEmpty() ? QDir::homePath() : Config().Output);
    // The default name comes from the interface language, with a fixed one if that text is empty.
    QString base = GetConstText(QStringLiteral("LANG_OUTPUT_DEF"));
    if (base.isEmpty())
        base = QStringLiteral("MyBook");
    // Needs the folder set above, since the name is tested for being free in that folder.
    setName(UniqueOutputName(m_path->text(), base));
    // Video has no radio button, so in that mode none gets checked.
    chooseFormat(m_mode == Mode::Video ? int(PublishFormat::Video) : 0);
    // Comes after chooseFormat, which has just cleared this box: HTML opens with mobile support
    // on, video with it off.
    m_support->setChecked(m_mode != Mode::Video);
    resize(sizeHint().expandedTo(QSize(600, m_mode == Mode::Batch ? 560 : 0)));
}

QWidget* TPublishForm::buildFormatGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Format"), body());
    group->setObjectName(QStringLiteral("rgb_format"));
    auto* grid = new QGridLayout(group);
    // Format codes as the publish worker knows them (6, video, has a mode of its own).
    const struct {
        int code;
        const char* name;
        const char* caption;
    } formats[] = {{0, "rrb_html", "HTML(Based Flash)"},
                   {1, "rrb_mobile", "Mobile(Based HTML5)"},
                   {2, "rrb_swf", "Standalone SWF"},
                   {3, "rrb_exe", "EXE"},
                   {4, "rrb_app", "APP"},
                   {5, "rrb_saver", "Screen Saver"},
                   {7, "rrb_linux", "Linux"}};
    // Three buttons to a row: place 4 goes to row 1, column 1. The seven buttons fill rows 0 to 2,
    // so the check boxes below start at row 3; more than nine formats would run into them.
    int place = 0;
    for (const auto& format : formats) {
        auto* radio = new QRadioButton(QLatin1String(format.caption), group);
        radio->setObjectName(QLatin1String(format.name));
        // clicked comes from the user alone, so the setChecked in chooseFormat does not call back
        // into it.
        connect(radio, &QRadioButton::clicked, this, [this, code = format.code] { chooseFormat(code); });
        grid->addWidget(radio, place / 3, place % 3);
        ++place;
        m_formats.insert(format.code, radio);
    }
    m_support = new QCheckBox(QStringLiteral("Make this magazine support mobile device"), group);
    m_support->setObjectName(QStringLiteral("rck_support"));
    grid->addWidget(m_support, 3, 0, 1, 2);
    m_advanced = new QPushButton(QStringLiteral("Advanced"), group);
    m_advanced->setObjectName(QStringLiteral("rbt_advance"));
    connect(m_advanced, &QPushButton::clicked, this, &TPublishForm::showAdvanced);
    grid->addWidget(m_advanced, 3, 2, Qt::AlignRight);
    // Zoom pictures for high-density screens; remembered with the output folder.
    m_zoomQuality = new QCheckBox(QStringLiteral("Sharper zoom (larger book)"), group);
    m_zoomQuality->setObjectName(QStringLiteral("rck_zoomquality"));
    m_zoomQuality->setToolTip(
        QStringLiteral("Every PDF or SWF page is also drawn at twice its size, so that it stays sharp when zoomed in"));
    // A missing setting, or any text but "1", leaves the box off. accept writes the value.
    m_zoomQuality->setChecked(ReadSetting(QStringLiteral("ZoomQuality")).trimmed() == QLatin1String("1"));
    grid->addWidget(m_zoomQuality, 4, 0, 1, 3);
    return group;
}

QWidget* TPublishForm::buildOutputGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Output"), body());
    group->setObjectName(QStringLiteral("grp_output"));
    auto* grid = new QGridLayout(group);
    auto* pathLabel = new QLabel(QStringLiteral("File Path"), group);
    pathLabel->setObjectName(QStringLiteral("lb_path"));
    grid->addWidget(pathLabel, 0, 0);
    m_path = new QLineEdit(group);
    m_path->setObjectName(QStringLiteral("rbdt_path"));
    auto* browse = new QPushButton(QStringLiteral("..."), group);
    browse->setObjectName(QStringLiteral("rbt_path"));
    browse->setStyleSheet(QStringLiteral("min-width: 0; padding: 5px 10px;"));
    // An empty result means the folder dialog was cancelled. Otherwise setFolder tidies the path
    // first, so the remembered value is the one shown, with its closing slash.
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString dir =
            QFileDialog::getExistingDirectory(this, GetConstText(QStringLiteral("LANG_SELECT_DIR")), m_path->text());
        if (dir.isEmpty())
            return;
        setFolder(dir);
        Config().WriteSetting(QStringLiteral("Output"), m_path->text());
    });
    grid->addWidget(m_path, 0, 1);
    grid->addWidget(browse, 0, 2);
    auto* nameLabel = new QLabel(QStringLiteral("Folder Name"), group);
    nameLabel->setObjectName(QStringLiteral("lb_name"));
    grid->addWidget(nameLabel, 1, 0);
    m_name = new QLineEdit(group);
    m_name->setObjectName(QStringLiteral("rdt_name"));
    grid->addWidget(m_name, 1, 1, 1, 2);
    m_compress = new QCheckBox(QStringLiteral("Compressed to ZIP"), group);
    m_compress->setObjectName(QStringLiteral("rck_compress"));
    m_upload = new QCheckBox(QStringLiteral("Upload to FTP"), group);
    m_upload->setObjectName(QStringLiteral("rck_upload"));
    m_delete = new QCheckBox(QStringLiteral("Delete local copy after uploading"), group);
    m_delete->setObjectName(QStringLiteral("rck_delete"));
    m_delete->setEnabled(false);
    // Deleting the local copy makes sense only after an upload. Turning the upload off also clears
    // the tick, so choice cannot report a deletion left over from before.
    connect(m_upload, &QCheckBox::toggled, this, [this](bool on) {
        m_delete->setEnabled(on);
        if (!on)
            m_delete->setChecked(false);
    });
    auto* checks = new QHBoxLayout;
    checks->addWidget(m_compress);
    checks->addWidget(m_upload);
    checks->addWidget(m_delete);
    checks->addStretch();
    grid->addLayout(checks, 2, 0, 1, 3);
    return group;
}

QWidget* TPublishForm::buildVideoGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Video Options"), body());
    group->setObjectName(QStringLiteral("rgb_video"));
    auto* grid = new QGridLayout(group);
    auto* formatLabel = new QLabel(QStringLiteral("Format"), group);
    formatLabel->setObjectName(QStringLiteral("lb_format"));
    m_formatBox = new QLineEdit(group);
    m_formatBox->setObjectName(QStringLiteral("tvt_format"));
    m_formatBox->setReadOnly(true);
    formatLabel->setBuddy(m_formatBox);
    auto* chooseButton = new QPushButton(QStringLiteral("..."), group);
    chooseButton->setObjectName(QStringLiteral("rbt_format"));
    chooseButton->setStyleSheet(QStringLiteral("min-width: 0; padding: 5px 10px;"));
    chooseButton->setAccessibleName(QStringLiteral("Choose the video format"));
    auto* resolutionLabel = new QLabel(QStringLiteral("Resolution"), group);
    resolutionLabel->setObjectName(QStringLiteral("lb_resolution"));
    m_resolution = new QComboBox(group);
    m_resolution->setObjectName(QStringLiteral("rck_resolution"));
    // A size of the user's own can be typed in; NoInsert keeps it out of the list. accept checks
    // such text.
    m_resolution->setEditable(true);
    m_resolution->setInsertPolicy(QComboBox::NoInsert);
    resolutionLabel->setBuddy(m_resolution);
    grid->addWidget(formatLabel, 0, 0);
    grid->addWidget(m_formatBox, 0, 1);
    grid->addWidget(chooseButton, 0, 2);
    grid->addWidget(resolutionLabel, 1, 0);
    grid->addWidget(m_resolution, 1, 1, 1, 2);

    // The format list is read anew for every video publication; the dialog opens on MP4.
    m_videoFormats = std::make_unique<TVideoFormatList>();
    // A failed load without a text of its own gets the file name as its error, because showEvent
    // recognises the failure by m_formatError not being empty.
    if (!m_videoFormats->Load(paths::AppDir() + QStringLiteral("Format.dat"),
                              paths::AppDir() + QStringLiteral("skin/format/"), &m_formatError) &&
        m_formatError.isEmpty())
        m_formatError = QStringLiteral("Format.dat");
    m_videoFormats->FindFormat(DefaultVideoFormatId);
    // The chooser works on this same list, so a pick there is what Current returns here.
    m_chooser = new TformatFrm(*m_videoFormats, this);
    connect(m_chooser, &TformatFrm::formatChosen, this, &TPublishForm::formatChosen);
    connect(chooseButton, &QPushButton::clicked, this, [this] { m_chooser->toggleBelow(m_formatBox); });
    m_formatBox->setText(m_videoFormats->Current().Name);
    fillResolutions();
    return group;
}

// Picking the same format again adds a blank to the shown name, and the next time takes it off, so
// the text differs after each pick. QLineEdit reports a change only for a different text.
void TPublishForm::formatChosen()
{
    const QString name = m_videoFormats->Current().Name;
    m_formatBox->setText(m_formatBox->text() != name ? name : name + u' ');
    fillResolutions();
}

// Offers the format's own resolutions and then "keep original" as the last entry. A default that
// is not in the list selects the first entry, which is "keep original" if the format has no
// resolutions.
void TPublishForm::fillResolutions()
{
    const TVideoFormat& f = m_videoFormats->Current();
    m_resolution->clear();
    m_resolution->addItems(f.ResolutionList);
    m_resolution->addItem(GetConstText(QStringLiteral("LANG_KEEP_ORIGINAL")));
    const int selected = int(f.ResolutionList.indexOf(f.EncParam.Resolution));
    m_resolution->setCurrentIndex(selected >= 0 ? selected : 0);
}

void TPublishForm::showEvent(QShowEvent* event)
{
    TBaseForm::showEvent(event);
    // A damaged format list is reported once; the dialog stays usable for the other formats.
    if (m_mode == Mode::Video && !m_formatError.isEmpty() && !m_formatErrorShown) {
        m_formatErrorShown = true;
        // The zero timer holds the message back until the event loop runs again, so the dialog's
        // show event is finished before the box opens. With this as its context, the call is
        // dropped if the form is gone by then.
        QTimer::singleShot(0, this, [this] {
            QMessageBox::warning(this, windowTitle(),
                                 GetConstText(QStringLiteral("LANG_FORMAT_LIST_ERROR")) + u'\n' + m_formatError);
        });
    }
}

// Brings the options in line with a format code. Code 1 is the mobile edition itself, so its
// support box is ticked and locked; for code 0 it can be chosen freely but starts cleared; for the
// others it is cleared and hidden. Every call resets the tick, so an earlier choice is lost on a
// change of format.
void TPublishForm::chooseFormat(int format)
{
    m_format = format;
    // value gives null for a code without a button, such as video.
    if (QRadioButton* radio = m_formats.value(format))
        radio->setChecked(true);
    m_support->setChecked(format == 1);
    m_support->setVisible(format == 0 || format == 1);
    m_support->setEnabled(format != 1);
    m_advanced->setVisible(format == 0);
    // The HTML5 edition alone has no zoom pictures.
    m_zoomQuality->setVisible(format != int(PublishFormat::Mobile));
}

// Blank addresses disable their links. Trimming comes first, so an address of spaces counts as
// blank.
void TPublishForm::setHelpPages(const QString& formatAdvice, const QString& videoPublishing)
{
    m_formatPage = formatAdvice.trimmed();
    m_videoPage = videoPublishing.trimmed();
    m_formatLink->setEnabled(!m_formatPage.isEmpty());
    m_help->setEnabled(!m_formatPage.isEmpty());
    m_videoTip->setEnabled(!m_videoPage.isEmpty());
}

void TPublishForm::addSource(const QString& file) { addSources({file}); }

void TPublishForm::addSources(const QStringList& files)
{
    // The source list exists in batch mode alone; in the other modes the files are ignored.
    if (m_sources)
        m_sources->addFiles(files);
}

void TPublishForm::showAdvanced()
{
    if (m_project)
        THtmlAdvanceForm::Execute(*m_project, this);
    else
        emit advancedRequested();
}

// cleanPath drops a closing slash, which is then put back, so the folder always ends in exactly
// one: "/home/books//new/" becomes "/home/books/new/", and "/" stays as it is.
void TPublishForm::setFolder(const QString& folder)
{
    QString f = QDir::cleanPath(folder);
    if (!f.endsWith(u'/'))
        f += u'/';
    m_path->setText(f);
}

void TPublishForm::setName(const QString& name) { m_name->setText(name); }

// Reads the controls as they are now, without checking them; accept does that. It can be called
// before and after the dialog closes.
PublishChoice TPublishForm::choice() const
{
    PublishChoice c;
    // The path can be typed by hand, past setFolder, so the closing slash is added here too. An
    // empty path stays empty for accept to refuse; a slash would turn it into the root folder.
    c.folder = m_path->text().trimmed();
    if (!c.folder.isEmpty() && !c.folder.endsWith(u'/'))
        c.folder += u'/';
    c.name = m_name->text().trimmed();
    c.format = m_format;
    c.mobileSupport = m_support->isChecked();
    c.compress = m_compress->isChecked();
    // The box can be ticked while it is hidden, so mode and format decide as well: no zoom
    // pictures for video or the mobile edition.
    c.zoomQuality = m_mode != Mode::Video && m_format != int(PublishFormat::Mobile) && m_zoomQuality->isChecked();
    c.upload = m_upload->isChecked();
    c.deleteAfterUpload = m_delete->isChecked();
    if (m_mode == Mode::Video) {
        c.videoFormatId = m_videoFormats->Current().ID;
        c.resolution = m_resolution->currentText().trimmed();
        // "Keep original" in any interface language is the book's own size.
        if (c.resolution == GetConstText(QStringLiteral("LANG_KEEP_ORIGINAL")))
            c.resolution = QStringLiteral("Keep original");
    }
    // The three lists come from the same source list; outside batch mode they stay empty.
    if (m_sources) {
        c.files = m_sources->importedFiles();
        c.ranges = m_sources->ranges();
        c.passwords = m_sources->passwords();
    }
    return c;
}

// Built on choice, so the values accept has checked are the ones sent. The upload and delete ticks
// are not part of the request and have to be read from choice.
PublishRequest TPublishForm::request() const
{
    const PublishChoice c = choice();
    PublishRequest r;
    r.outputFolder = c.folder;
    r.outputName = c.name;
    r.format = static_cast<PublishFormat>(c.format);
    r.mobileSupport = c.mobileSupport;
    r.compress = c.compress;
    r.zoomQuality = c.zoomQuality;
    r.batch = m_mode == Mode::Batch;
    r.batchFiles = c.files;
    r.batchRanges = c.ranges;
    r.batchPasswords = c.passwords;
    r.videoFormatId = c.videoFormatId;
    r.videoResolution = c.resolution;
    return r;
}

void TPublishForm::accept()
{
    // A batch without sources has nothing to publish; the dialog just stays open.
    if (m_mode == Mode::Batch && m_sources->count() == 0)
        return;
    const PublishChoice c = choice();
    // A name that would leave its folder, or an empty folder or name, is not accepted.
    if (c.folder.isEmpty() || !IsAcceptableOutputName(c.name)) {
        m_name->setFocus();
        return;
    }
    if (m_mode == Mode::Video) {
        // An id of 0 is treated as no usable format.
        if (c.videoFormatId == 0) {
            QMessageBox::warning(this, windowTitle(), GetConstText(QStringLiteral("LANG_FORMAT_LIST_ERROR")));
            return;
        }
        // choice has already turned the translated caption into this fixed text, so the comparison
        // works in every language. Anything else, listed or typed, must pass as a resolution.
        if (c.resolution != QLatin1String("Keep original") && !IsAcceptableDialogResolution(c.resolution)) {
            QApplication::beep();
            QMessageBox::information(this, windowTitle(), GetConstText(QStringLiteral("LANG_RESOLUTION_ERROR")));
            m_resolution->setFocus();
            return;
        }
    }
    // Stored after all checks have passed, so a refused or cancelled dialog leaves the setting
    // alone. Video mode hides the box and therefore does not store it.
    if (m_mode != Mode::Video)
        Config().WriteSetting(QStringLiteral("ZoomQuality"),
                              m_zoomQuality->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    done(mrOk);
}

void TPublishForm::reject() { done(mrCancel); }

} // namespace leafline
