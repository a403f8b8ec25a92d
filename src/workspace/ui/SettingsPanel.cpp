/*
 * Builds a side panel of settings and keeps its widgets, the open project and the preview in step.
 * The constructor makes four collapsible groups of boxes and rows, and the same group, box and row
 * records later drive the search filter. showProject() stores a pointer to the project, and fill()
 * copies its values into the widgets with the adapter locked. From then on a typical handler
 * checks editable(), writes the new value to the project and passes it to the preview through
 * send(), which logs a LeaflineError. clear() drops the pointer, so it has to run before the
 * project goes away.
 */
#include "workspace/ui/SettingsPanel.h"

#include "catalogue/ui/BookCaseForm.h"
#include "flash/FlashAdapter.h"
#include "foundation/AppConfig.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/UILang.h"
#include "model/MainProject.h"
#include "workspace/BackgroundGallery.h"
#include "workspace/DesignSettings.h"
#include "workspace/ui/AboutNavForm.h"
#include "workspace/ui/BackgroundForm.h"
#include "workspace/ui/FontForm.h"
#include "workspace/ui/MusicForm.h"
#include "workspace/ui/PreloaderForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace leafline {
namespace {

// Shared by the logo and the background file dialogs, so both offer the same formats.
const QString kImageFilter = QStringLiteral("Image Files (*.png *.jpg *.jpeg *.gif *.bmp *.tif *.emf *.wmf *.ico)");

// A text of the language file, or its built-in form when the file lacks it.
QString langText(const char* key, const char* builtIn)
{
    // An empty result counts as lacking, so a text that the file defines as empty also falls back
    // to builtIn. The key is read as Latin-1 and builtIn as UTF-8.
    const QString text = GetConstText(QLatin1String(key));
    return text.isEmpty() ? QString::fromUtf8(builtIn) : text;
}

// The color lives in the button's dynamic property "color"; the style sheet just displays it.
// Change the color through this function, or the value colorOf() returns and the color on screen
// drift apart.
void showColor(QPushButton* button, const QColor& color)
{
    button->setProperty("color", color);
    // name() gives the #rrggbb form, so an alpha value is not shown, although the property above
    // keeps it.
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; min-width: 48px; border: 1px solid #8a8a8a; }")
            .arg(color.name()));
    // The button has no text, so this gives assistive tools the color as words.
    button->setAccessibleDescription(color.name());
}

// Yields an invalid color for a button that never went through showColor(). colorButton() prevents
// that by showing black at once.
QColor colorOf(const QPushButton* button) { return button->property("color").value<QColor>(); }

// Looks the value up in the item data rather than in the caption, so translated captions do not
// matter. MatchFixedString ignores case: "tile" selects the item with the data "Tile". A value
// that is not in the list selects the first item.
void selectData(QComboBox* box, const QString& value)
{
    const int index = box->findData(value, Qt::UserRole, Qt::MatchFixedString);
    box->setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace

// hardPagesChanged must hold a callable, because the hard cover and hard page handlers call it
// without a test and an empty std::function throws.
SettingsPanel::SettingsPanel(DesignContext& context, std::function<void()> hardPagesChanged, QWidget* parent)
    : QWidget(parent), m_context(context), m_hardPagesChanged(std::move(hardPagesChanged))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* searchRow = new QHBoxLayout;
    auto* searchLabel = new QLabel(QStringLiteral("Search"), this);
    searchLabel->setObjectName(QStringLiteral("lb_search"));
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("rdt_search"));
    m_search->setClearButtonEnabled(true);
    searchLabel->setBuddy(m_search);
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    layout->addLayout(searchRow);
    connect(m_search, &QLineEdit::textChanged, this, &SettingsPanel::search);

    auto* scroll = new QScrollArea(this);
    // The content follows the width of the viewport. With the horizontal bar switched off below,
    // wider content could not be scrolled into view.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    m_groupsLayout = new QVBoxLayout(content);
    m_groupsLayout->setContentsMargins(0, 0, 0, 0);
    m_groupsLayout->setSpacing(2);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    // addGroup() returns a reference into this list, and a reallocation would leave it dangling.
    // The four builders below add one group each, so four places are enough; raise the number
    // along with them.
    m_groups.reserve(4);
    buildMain();
    buildBook();
    buildBrand();
    buildNavigation();
    // Takes up the spare height, so that closed groups stay packed at the top.
    m_groupsLayout->addStretch(1);
    // The empty search opens the first group and closes the others. It needs the groups to exist,
    // so it follows the builders.
    search(QString());
    // Reads widgets of the main and the brand group, so it can run only after both have been
    // built.
    updateEnabled();
}

// ---- building -------------------------------------------------------------------------------

SettingsPanel::Group& SettingsPanel::addGroup(const char* name, const char* caption)
{
    // Header and body are siblings in the same layout. Hiding the body therefore folds the group
    // while its header stays in place to open it again.
    auto* header = new QToolButton(m_groupsLayout->parentWidget());
    header->setObjectName(QLatin1String(name));
    header->setText(QLatin1String(caption));
    header->setCheckable(true);
    header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    header->setArrowType(Qt::RightArrow);
    auto* body = new QWidget(m_groupsLayout->parentWidget());
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(6, 2, 2, 6);
    m_groupsLayout->addWidget(header);
    m_groupsLayout->addWidget(body);
    m_groups.push_back(Group{header, body, {}});
    // addBox() returns references into this list too. The largest group, built by buildMain(), has
    // five boxes, so eight places avoid a reallocation while such a reference is in use.
    m_groups.back().boxes.reserve(8);
    // The handler keeps the index and looks the group up when it runs, because a captured
    // reference would not survive a reallocation of m_groups.
    const size_t index = m_groups.size() - 1;
    connect(header, &QToolButton::toggled, this, [this, index](bool open) { setGroupOpen(m_groups[index], open); });
    return m_groups.back();
}

// A caption gives a framed group box, a null caption a plain widget without margins whose rows
// line up with the group. A null name leaves the widget without an object name. The returned box
// has no rows until addRow() adds them.
SettingsPanel::Box& SettingsPanel::addBox(Group& group, const char* name, const char* caption)
{
    QWidget* widget;
    if (caption) {
        auto* box = new QGroupBox(QLatin1String(caption), group.body);
        widget = box;
    } else {
        widget = new QWidget(group.body);
    }
    if (name)
        widget->setObjectName(QLatin1String(name));
    // Constructing the layout on the widget installs it there. Both addRow() forms rely on this
    // when they cast the box's layout to QFormLayout without a check.
    auto* form = new QFormLayout(widget);
    form->setContentsMargins(caption ? 6 : 0, caption ? 4 : 0, caption ? 6 : 0, caption ? 4 : 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    group.body->layout()->addWidget(widget);
    group.boxes.push_back(Box{widget, {}});
    return group.boxes.back();
}

// Adds a field with a label in front and records the words the search can find it by. The caption
// is the first word: "Width" with the keywords "mini,width,size" gives Width, mini, width and
// size. The box must come from addBox().
void SettingsPanel::addRow(Box& box, const char* labelName, const char* caption, QWidget* field, const char* keywords)
{
    auto* form = static_cast<QFormLayout*>(box.widget->layout());
    auto* label = new QLabel(QLatin1String(caption), box.widget);
    label->setObjectName(QLatin1String(labelName));
    label->setBuddy(field);
    form->addRow(label, field);
    QStringList words{QLatin1String(caption)};
    // The split does not trim, so a keyword list must not have spaces after its commas.
    if (keywords)
        words << QString::fromLatin1(keywords).split(u',');
    box.rows.push_back(Row{form, field, words});
}

// Adds a field that spans both columns, for check boxes, buttons and container rows. A button
// supplies its own text as a search word; a container such as a pair of radio buttons has none and
// depends on its keywords.
void SettingsPanel::addRow(Box& box, QWidget* field, const char* keywords)
{
    auto* form = static_cast<QFormLayout*>(box.widget->layout());
    form->addRow(field);
    QStringList words;
    // The mnemonic mark is dropped, since a user would not type it in a search.
    if (auto* button = qobject_cast<QAbstractButton*>(field))
        words << button->text().remove(u'&');
    if (keywords)
        words << QString::fromLatin1(keywords).split(u',');
    box.rows.push_back(Row{form, field, words});
}

// The panel is the parent just until addRow() puts the box in a form layout, which moves it to the
// widget of that layout. The other small factories below work the same way.
QCheckBox* SettingsPanel::check(const char* name, const char* caption)
{
    auto* box = new QCheckBox(QLatin1String(caption), this);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Without keyboard tracking, valueChanged waits until the entry is finished. Otherwise typing 250
// in a range of 10 to 1000 would also store the 25 on the way.
QSpinBox* SettingsPanel::spin(const char* name, int min, int max)
{
    auto* box = new QSpinBox(this);
    box->setObjectName(QLatin1String(name));
    box->setRange(min, max);
    box->setKeyboardTracking(false);
    return box;
}

// One decimal place is kept, so setValue() rounds: 0.27 in a project is shown as 0.3. Keyboard
// tracking is off here as well, so half-typed numbers do not reach the handlers.
QDoubleSpinBox* SettingsPanel::realSpin(const char* name, double min, double max)
{
    auto* box = new QDoubleSpinBox(this);
    box->setObjectName(QLatin1String(name));
    box->setRange(min, max);
    box->setDecimals(1);
    box->setSingleStep(0.1);
    box->setKeyboardTracking(false);
    return box;
}

// Starts with black so that the button holds a valid color before fill() runs.
QPushButton* SettingsPanel::colorButton(const char* name)
{
    auto* button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    showColor(button, Qt::black);
    return button;
}

// Makes a slider from 0 to max. The page step follows the length: 10 on the scale of 100, and 1 on
// the scales of 10, where a step of 10 would jump from end to end.
QSlider* SettingsPanel::scale(const char* name, int max)
{
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(0, max);
    slider->setPageStep(max >= 100 ? 10 : 1);
    return slider;
}

// Creates the widgets first and connects the handlers at the end. Defaults set in between, such as
// the checked Color button, therefore start no handler; one that called updateEnabled() now would
// touch widgets that do not exist yet.
void SettingsPanel::buildMain()
{
    Group& group = addGroup("rp_main", "Main Settings");
    Box& title = addBox(group, nullptr, nullptr);
    auto* titleRow = new QWidget(this);
    auto* titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    m_title = new QLineEdit(titleRow);
    m_title->setObjectName(QStringLiteral("rdt_magname"));
    auto* titleEdit = new QPushButton(QStringLiteral("Edit"), titleRow);
    titleEdit->setObjectName(QStringLiteral("rbt_magname"));
    titleLayout->addWidget(m_title, 1);
    titleLayout->addWidget(titleEdit);
    addRow(title, "lb_magname", "Magazine Name", titleRow, "title,font,name");
    // The label's buddy is the container row, not the edit inside it, so the edit needs an
    // accessible name of its own. The other composite rows do the same.
    m_title->setAccessibleName(QStringLiteral("Magazine Name"));
    m_google = new QLineEdit(this);
    m_google->setObjectName(QStringLiteral("rdt_google"));
    addRow(title, "lb_google", "Google Analytics", m_google, "analytics,statistics");

    Box& mini = addBox(group, "gb_mini", "Mini mode");
    m_useMini = check("rck_mini", "Use Mini mode");
    addRow(mini, m_useMini, "mini");
    m_miniWidth = spin("rst_min_width", 10, 1000);
    addRow(mini, "lb_min_width", "Width", m_miniWidth, "mini,width,size");
    m_miniHeight = spin("rst_min_height", 10, 1000);
    addRow(mini, "lb_min_height", "Height", m_miniHeight, "mini,height,size");
    m_miniPreview = new QPushButton(langText("LANG_MINI_PREVIEW", "preview"), this);
    m_miniPreview->setObjectName(QStringLiteral("rbt_preview_min"));
    addRow(mini, m_miniPreview, "mini,preview");

    Box& password = addBox(group, "gb_psw", "Password");
    m_usePassword = check("rck_psw", "Use Password");
    addRow(password, m_usePassword, "password");
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("rdt_psw"));
    // Shows the characters while they are being typed and masks them otherwise.
    m_password->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    m_password->setText(Config().BookPassword); // until a project fills the panel
    addRow(password, "lb_psw", "Password", m_password, "password");
    // A fixed outer range. The limit that depends on the number of pages is applied in the
    // handler, because the page count can change while the panel is open.
    m_startPage = spin("rst_psw", 1, 9999);
    addRow(password, "lb_psw_page", "Start Page", m_startPage, "password,page");

    Box& background = addBox(group, "gb_background", "Background");
    // Kept so that toggleMiniPreview() can disable the box as a whole. m_soundBox serves the same
    // purpose.
    m_backgroundBox = background.widget;
    auto* kindRow = new QWidget(this);
    auto* kindLayout = new QHBoxLayout(kindRow);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    m_backColor = new QRadioButton(QStringLiteral("Color"), kindRow);
    m_backColor->setObjectName(QStringLiteral("rrb_backcolor"));
    m_backImage = new QRadioButton(QStringLiteral("Picture"), kindRow);
    m_backImage->setObjectName(QStringLiteral("rrb_backimage"));
    kindLayout->addWidget(m_backColor);
    kindLayout->addWidget(m_backImage);
    kindLayout->addStretch();
    auto* kinds = new QButtonGroup(kindRow);
    kinds->addButton(m_backColor);
    kinds->addButton(m_backImage);
    m_backColor->setChecked(true);
    addRow(background, kindRow, "background,color,colour,picture,image");
    m_useColor2 = check("rcb_use_color2", "Second color");
    addRow(background, m_useColor2, "background,color,colour,gradient");
    m_color1 = colorButton("rcc_color1");
    addRow(background, "lb_color1", "First color", m_color1, "background,color,colour");
    m_color2 = colorButton("rcc_color2");
    addRow(background, "lb_color2", "Second color", m_color2, "background,color,colour");
    m_colorStyle = new QComboBox(this);
    m_colorStyle->setObjectName(QStringLiteral("rcb_color"));
    // The caption is translated, while the item data holds the value stored in the project.
    // selectData() finds the item by that data, so changing the language does not change the
    // project.
    m_colorStyle->addItem(langText("LANG_STYLE_RADIAL", "radial"), QStringLiteral("radial"));
    m_colorStyle->addItem(langText("LANG_STYLE_LINEAR_H", "linear-h"), QStringLiteral("linear-h"));
    m_colorStyle->addItem(langText("LANG_STYLE_LINEAR_V", "linear-v"), QStringLiteral("linear-v"));
    addRow(background, "lb_color_style", "Gradient style", m_colorStyle, "background,gradient,style");
    auto* imageRow = new QWidget(this);
    auto* imageLayout = new QHBoxLayout(imageRow);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    m_image = new QLineEdit(imageRow);
    m_image->setObjectName(QStringLiteral("rbdt_image"));
    m_image->setAccessibleName(QStringLiteral("Picture"));
    m_imageBrowse = new QPushButton(QStringLiteral("..."), imageRow);
    m_imageBrowse->setObjectName(QStringLiteral("rbt_image"));
    m_imageBrowse->setToolTip(QStringLiteral("Choose a picture"));
    m_imageFind = new QPushButton(QStringLiteral("Gallery"), this);
    m_imageFind->setObjectName(QStringLiteral("rbt_find"));
    imageLayout->addWidget(m_image, 1);
    imageLayout->addWidget(m_imageBrowse);
    addRow(background, "lb_image_path", "Picture", imageRow, "background,picture,image");
    addRow(background, m_imageFind, "background,picture,image,gallery");
    m_imageStyle = new QComboBox(this);
    m_imageStyle->setObjectName(QStringLiteral("rcb_image"));
    m_imageStyle->addItem(langText("LANG_FILL_TILE", "Tile"), QStringLiteral("Tile"));
    m_imageStyle->addItem(langText("LANG_FILL_STRETCH", "Stretch"), QStringLiteral("Stretch"));
    m_imageStyle->addItem(langText("LANG_FILL_CENTER", "Center"), QStringLiteral("Center"));
    addRow(background, "lb_image_style", "Fill", m_imageStyle, "background,picture,image,fill");
    auto* alphaRow = new QWidget(this);
    auto* alphaLayout = new QHBoxLayout(alphaRow);
    alphaLayout->setContentsMargins(0, 0, 0, 0);
    // Ten steps; TenStepPercent() turns the position into the text of the label beside the slider.
    m_imageScale = scale("rtk_image", 10);
    m_imageLabel = new QLabel(alphaRow);
    m_imageLabel->setObjectName(QStringLiteral("lb_image"));
    m_imageLabel->setMinimumWidth(40);
    alphaLayout->addWidget(m_imageScale, 1);
    alphaLayout->addWidget(m_imageLabel);
    addRow(background, "lb_image_alpha", "Opacity", alphaRow, "background,picture,transparency,opacity");
    m_imageScale->setAccessibleName(QStringLiteral("Opacity"));
    m_gradient = check("rck_gradient", "Gradient");
    addRow(background, m_gradient, "background,gradient");

    Box& sound = addBox(group, "gb_sound", "Sound");
    m_soundBox = sound.widget;
    m_pageSound = check("rck_pagesound", "Enable Page Flip Sounds");
    addRow(sound, m_pageSound, "sound,flip");
    m_backSound = check("rck_backsound", "Enable Back Sound");
    addRow(sound, m_backSound, "sound,music");
    m_music = new QPushButton(QStringLiteral("Music Edit"), this);
    m_music->setObjectName(QStringLiteral("rbt_muti"));
    addRow(sound, m_music, "sound,music");

    // Handlers.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited reports typing by the user and not setText(), so fill() and editTitleFont()
        // can set the field without coming through here.
        if (!editable())
            return;
        m_project->MyFont->Text = text;
        send([this] { m_context.adapter.SetBookTitle(*m_project->MyFont); });
    });
    connect(titleEdit, &QPushButton::clicked, this, &SettingsPanel::editTitleFont);
    connect(m_google, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Stored in the project alone; the preview is not told.
        if (editable())
            m_project->Google = text;
    });
    connect(m_useMini, &QCheckBox::toggled, this, [this](bool on) {
        // Runs ahead of the guard, because the dependent widgets must follow the check box even
        // when the change comes from fill().
        updateEnabled();
        if (!editable())
            return;
        m_project->UseMiniMode = on;
        // The sizes are stored along with the switch because the spin boxes may show something
        // else than the project holds. A stored width of 0 is shown as 10, the lower limit, and
        // ticking the box then stores 10.
        m_project->MiniWidth = m_miniWidth->value();
        m_project->MiniHeight = m_miniHeight->value();
        // updateEnabled() has just disabled the preview button, so a running mini preview has to
        // be stopped here; the user could no longer click it.
        if (!on && m_miniRunning)
            toggleMiniPreview();
    });
    connect(m_miniWidth, &QSpinBox::valueChanged, this, [this](int value) {
        // Just stored; toggleMiniPreview() reads the spin boxes when it next runs. The height
        // works the same way.
        if (editable())
            m_project->MiniWidth = value;
    });
    connect(m_miniHeight, &QSpinBox::valueChanged, this, [this](int value) {
        if (editable())
            m_project->MiniHeight = value;
    });
    connect(m_miniPreview, &QPushButton::clicked, this, &SettingsPanel::toggleMiniPreview);
    // Shared by the check box and the password field. SetPassword() takes the switch, the text and
    // the start page together, so a change of one sends the three.
    const auto passwordChanged = [this] {
        if (!editable())
            return;
        m_project->UsePSW = m_usePassword->isChecked();
        m_project->PSW = m_password->text();
        send([this] { m_context.adapter.SetPassword(m_project->UsePSW(), m_project->PSW(), m_project->StartPage()); });
    };
    connect(m_usePassword, &QCheckBox::toggled, this, [this, passwordChanged] {
        updateEnabled();
        passwordChanged();
    });
    connect(m_password, &QLineEdit::textEdited, this, passwordChanged);
    connect(m_startPage, &QSpinBox::valueChanged, this, [this](int value) {
        if (!editable())
            return;
        // If 35 is clamped to 20, setValue(20) enters this handler again, and that inner call
        // stores and sends 20. The outer call then returns without storing 35. This ends because a
        // clamped value is expected to pass the clamp unchanged.
        const int clamped = ClampStartPage(value, m_project->TotalPageCount());
        if (clamped != value) {
            m_startPage->setValue(clamped); // runs this handler again with the clamped value
            return;
        }
        m_project->StartPage = value;
        send([this] { m_context.adapter.SetPassword(m_project->UsePSW(), m_project->PSW(), m_project->StartPage()); });
    });
    // One connection is enough: the two radio buttons exclude each other, so a change of either
    // toggles m_backColor. Connecting both would send the background twice.
    connect(m_backColor, &QRadioButton::toggled, this, [this] {
        updateEnabled();
        if (!editable())
            return;
        m_project->Backgd->UseBackImg = m_backImage->isChecked();
        backgroundChanged();
    });
    connect(m_useColor2, &QCheckBox::toggled, this, [this] {
        // backgroundChanged() does its own editable() check, so none is needed here.
        updateEnabled();
        backgroundChanged();
    });
    connect(m_color1, &QPushButton::clicked, this, [this] {
        // The guard comes first, so no color dialog opens without an editable project. On cancel
        // pickColor() returns false, and both the button and the project keep the old color.
        if (!editable() || !pickColor(m_color1))
            return;
        // pickColor() has already put the new color on the button; it is read back from there and
        // converted to the stored form.
        m_project->Backgd->BackColor1 = StoredColor(colorOf(m_color1));
        backgroundChanged();
    });
    connect(m_color2, &QPushButton::clicked, this, [this] {
        if (!editable() || !pickColor(m_color2))
            return;
        m_project->Backgd->BackColor2 = StoredColor(colorOf(m_color2));
        backgroundChanged();
    });
    connect(m_colorStyle, &QComboBox::currentIndexChanged, this, [this] {
        if (!editable())
            return;
        m_project->Backgd->ColorStyle = m_colorStyle->currentData().toString();
        backgroundChanged();
    });
    connect(m_image, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also fires when the field merely loses focus, so an unchanged path is
        // skipped. The project keeps backslashes and the field shows forward slashes: pics\\a.png
        // is compared as pics/a.png.
        if (!editable() || m_image->text() == QString(m_project->Backgd->ImagePath()).replace(u'\\', u'/'))
            return;
        m_project->Backgd->ImagePath = QString(m_image->text()).replace(u'/', u'\\');
        backgroundChanged();
    });
    connect(m_imageBrowse, &QPushButton::clicked, this, &SettingsPanel::chooseBackgroundPicture);
    connect(m_imageFind, &QPushButton::clicked, this, &SettingsPanel::chooseGalleryBackground);
    connect(m_imageStyle, &QComboBox::currentIndexChanged, this, [this] {
        if (!editable())
            return;
        m_project->Backgd->ImageStyle = m_imageStyle->currentData().toString();
        // The fill style does not alter the kind of background, so the stored AType is used
        // instead of deciding it again. The opacity handler does the same.
        send([this] {
            m_context.adapter.SetBackground(*m_project->Backgd, BackgroundKind(m_project->Backgd->AType()));
        });
    });
    connect(m_imageScale, &QSlider::valueChanged, this, [this](int position) {
        // The label follows the slider even when the project cannot be edited, for instance while
        // fill() moves the slider.
        m_imageLabel->setText(TenStepPercent(position));
        if (!editable())
            return;
        m_project->Backgd->TransParent = BackgroundTransparencyFromPosition(position);
        send([this] {
            m_context.adapter.SetBackground(*m_project->Backgd, BackgroundKind(m_project->Backgd->AType()));
        });
    });
    connect(m_gradient, &QCheckBox::toggled, this, [this](bool on) {
        if (!editable())
            return;
        m_project->UseGradient = on;
        send([this, on] { m_context.adapter.SetBackgroundGradient(on); });
    });
    connect(m_pageSound, &QCheckBox::toggled, this, [this](bool on) {
        if (!editable())
            return;
        m_project->UseFlipSound = on;
        send([this, on] { m_context.adapter.SetPageSounds(on); });
    });
    connect(m_backSound, &QCheckBox::toggled, this, [this](bool on) {
        updateEnabled();
        if (!editable())
            return;
        // Must be stored before backSoundChanged(), which reads the switch from the project and
        // not from the check box.
        m_project->UseBackSound = on;
        backSoundChanged();
    });
    connect(m_music, &QPushButton::clicked, this, &SettingsPanel::chooseMusic);
}

// Builds the rows first and connects them afterwards, as buildMain() does. Settings that follow
// the plain pattern of one property and one adapter call are listed in two tables; the rest have
// handlers of their own.
void SettingsPanel::buildBook()
{
    Group& group = addGroup("rp_book", "Advanced Settings");
    Box& book = addBox(group, nullptr, nullptr);
    m_r2l = check("rck_r2l", "Right To Left");
    addRow(book, m_r2l, "direction");
    m_hardCover = check("rck_hcover", "Hard Cover");
    addRow(book, m_hardCover, "hard,cover");
    m_hardPage = check("rck_hpage", "Hard Page");
    addRow(book, m_hardPage, "hard,page");
    m_corner = check("rck_corner", "Animate corner in start");
    addRow(book, m_corner, "corner,animation");
    m_centerBook = check("rck_centerbook", "Center book when closed");
    addRow(book, m_centerBook, "center,cover");
    m_landscape = check("rck_land", "Landscape mode");
    addRow(book, m_landscape, "landscape,page");
    m_openBook = check("rck_open", "Opened book");
    addRow(book, m_openBook, "open,start");
    // The lower limit keeps the speed above zero.
    m_speed = realSpin("rst_speed", 0.1, 1);
    addRow(book, "lb_speed", "Flip Speed", m_speed, "flip,speed");
    m_drag = new QLineEdit(this);
    m_drag->setObjectName(QStringLiteral("rdt_drag"));
    addRow(book, "lb_drag", "Drag Area", m_drag, "drag,flip");
    m_foldLine = realSpin("rst_foldline", 0, 1);
    addRow(book, "lb_foldline", "Fold line", m_foldLine, "fold,shadow");
    m_zoom = new QLineEdit(this);
    m_zoom->setObjectName(QStringLiteral("rdt_zoom"));
    addRow(book, "lb_zoom", "Zoom step", m_zoom, "zoom");
    m_autoPlay = check("rck_autoplay", "Autoplay in start");
    addRow(book, m_autoPlay, "slideshow,autoplay");
    m_duration = realSpin("rst_duration", 0, 100);
    addRow(book, "lb_duration", "Duration", m_duration, "slideshow,autoplay,duration");
    m_repeat = check("rck_repeat", "Repeat");
    addRow(book, m_repeat, "slideshow,autoplay,repeat");
    m_reflection = check("rck_ref", "Reflection fade");
    addRow(book, m_reflection, "reflection");
    m_refOffset = realSpin("rst_ref", 0, 100);
    addRow(book, "lb_ref", "Offset", m_refOffset, "reflection");
    auto* refRow = new QWidget(this);
    auto* refLayout = new QHBoxLayout(refRow);
    refLayout->setContentsMargins(0, 0, 0, 0);
    m_refScale = scale("rtk_zoom", 100);
    m_refLabel = new QLabel(refRow);
    m_refLabel->setObjectName(QStringLiteral("lb_trans"));
    m_refLabel->setMinimumWidth(40);
    refLayout->addWidget(m_refScale, 1);
    refLayout->addWidget(m_refLabel);
    addRow(book, "lb_ref_trans", "Transparency", refRow, "reflection,transparency");
    m_refScale->setAccessibleName(QStringLiteral("Transparency"));
    m_thick = realSpin("rst_thick", 0, 5);
    addRow(book, "lb_thick", "Thickness", m_thick, "page,thickness");
    m_spineColor = colorButton("rcc_spine");
    addRow(book, "lb_spine", "Spine Color", m_spineColor, "spine,color,colour");
    m_curvature = realSpin("rst_curvature", -0.5, 0.5);
    addRow(book, "lb_curvature", "Spine Curvature", m_curvature, "spine,curvature");
    m_pageBack = colorButton("rcc_pageback");
    addRow(book, "lb_pageback", "Background", m_pageBack, "page,background,color,colour");
    m_pageBackScale = scale("rtk_pageback", 10);
    addRow(book, "lb_pageback_trans", "Page transparency", m_pageBackScale, "page,background,transparency");
    m_edge = realSpin("rst_edge", 0, 1);
    addRow(book, "lb_edge", "Edge perspective", m_edge, "edge,perspective");
    m_edgeColor = colorButton("rcc_edge");
    addRow(book, "lb_edge_color", "Edge color", m_edgeColor, "edge,color,colour");

    connect(m_r2l, &QCheckBox::toggled, this, [this](bool on) {
        if (!editable())
            return;
        m_project->IsRight2Left = on;
        // The reading direction goes to the preview through a full reload rather than a single
        // adapter call.
        m_context.reloadPreview();
    });
    connect(m_hardCover, &QCheckBox::toggled, this, [this](bool on) {
        if (!editable())
            return;
        m_project->IsHardCover = on;
        // The owner of the panel is told before the preview. The hard page switch does the same,
        // so one callback serves both.
        m_hardPagesChanged();
        send([this, on] { m_context.adapter.SetHardCover(on); });
    });
    connect(m_hardPage, &QCheckBox::toggled, this, [this](bool on) {
        if (!editable())
            return;
        m_project->IsHardPage = on;
        m_hardPagesChanged();
        send([this, on] { m_context.adapter.SetHardPage(on); });
    });
    // Check boxes that write one property and send one call.
    const struct {
        // The line ties a widget to a project member and an adapter method by member pointers.
        // Another switch of this kind needs just a new line here, its row above and its line in
        // fill().
        QCheckBox* box;
        Bool TProject::*property;
        void (TFlashAdapter::*call)(bool);
    } flags[] = {
        {m_corner, &TProject::IsAnimate, &TFlashAdapter::SetCornerHint},
        {m_centerBook, &TProject::IsCenterBook, &TFlashAdapter::SetCenterCovers},
        {m_autoPlay, &TProject::IsAutoPlay, &TFlashAdapter::SetSlideStart},
        {m_repeat, &TProject::IsRepeat, &TFlashAdapter::SetSlideRepeat},
        {m_reflection, &TProject::UseReflection, &TFlashAdapter::SetReflection},
    };
    for (const auto& flag : flags) {
        // The entry is captured by value because the table is a local array that is gone once the
        // builder returns, while the handler lives as long as the panel.
        connect(flag.box, &QCheckBox::toggled, this, [this, flag](bool on) {
            if (!editable())
                return;
            // The dot binds tighter than ->*, so this is m_project->*(flag.property). The adapter
            // call below needs its parentheses because a function call would bind first.
            m_project->*flag.property = on;
            send([this, flag, on] { (m_context.adapter.*flag.call)(on); });
        });
    }
    connect(m_landscape, &QCheckBox::toggled, this, [this](bool on) {
        if (!editable())
            return;
        m_project->IsLandScape = on;
        // Updates the pages for the new mode before the reload, so that the preview loads them
        // already marked.
        MarkLandscapePages(*m_project);
        m_context.reloadPreview();
    });
    connect(m_openBook, &QCheckBox::toggled, this, [this](bool on) {
        if (!editable())
            return;
        // The project stores 2 for an opened book and 1 for a closed one. fill() ticks the box for
        // 2 alone, so a stored 0 or 1 both show as unticked.
        m_project->IsOpenBook = on ? 2 : 1;
        send([this, on] { m_context.adapter.SetOpenBook(on); });
    });
    // Real-valued spins: one property, one call.
    const struct {
        // Works like the table of check boxes, with double in place of bool. The values arrive
        // already limited and rounded to one decimal by realSpin().
        QDoubleSpinBox* box;
        Float TProject::*property;
        void (TFlashAdapter::*call)(double);
    } reals[] = {
        {m_speed, &TProject::FlipSpeed, &TFlashAdapter::SetDragSpeed},
        {m_foldLine, &TProject::FoldLine, &TFlashAdapter::SetFoldLine},
        {m_duration, &TProject::DurationPlay, &TFlashAdapter::SetSlideDelay},
        {m_refOffset, &TProject::RefOffset, &TFlashAdapter::SetReflectionOffset},
        {m_thick, &TProject::PageThick, &TFlashAdapter::SetPageThickness},
        {m_curvature, &TProject::Curvature, &TFlashAdapter::SetSpineCurvature},
        {m_edge, &TProject::Edge, &TFlashAdapter::SetEdgePerspective},
    };
    for (const auto& real : reals) {
        connect(real.box, &QDoubleSpinBox::valueChanged, this, [this, real](double value) {
            if (!editable())
                return;
            m_project->*real.property = value;
            send([this, real, value] { (m_context.adapter.*real.call)(value); });
        });
    }
    connect(m_drag, &QLineEdit::editingFinished, this, [this] {
        // Leaving the field without a change also fires editingFinished; the comparison keeps that
        // from writing to the project and calling the preview. The zoom step below is handled the
        // same way.
        if (!editable() || m_drag->text() == m_project->DragArea())
            return;
        m_project->DragArea = m_drag->text();
        send([this] { m_context.adapter.SetDragArea(m_project->DragArea()); });
    });
    connect(m_zoom, &QLineEdit::editingFinished, this, [this] {
        if (!editable() || m_zoom->text() == m_project->ZoomStep())
            return;
        m_project->ZoomStep = m_zoom->text();
        send([this] { m_context.adapter.SetZoomSnap(m_project->ZoomStep()); });
    });
    connect(m_refScale, &QSlider::valueChanged, this, [this](int position) {
        // This slider runs from 0 to 100, so its position is the percentage itself: 35 shows as
        // 35%.
        m_refLabel->setText(QString::number(position) + u'%');
        if (!editable())
            return;
        m_project->RefTransparent = position;
        send([this, position] { m_context.adapter.SetReflectionAlpha(position); });
    });
    connect(m_spineColor, &QPushButton::clicked, this, [this] {
        if (!editable() || !pickColor(m_spineColor))
            return;
        m_project->SpineColor = StoredColor(colorOf(m_spineColor));
        send([this] { m_context.adapter.SetSpineColor(m_project->SpineColor()); });
    });
    connect(m_pageBack, &QPushButton::clicked, this, [this] {
        if (!editable() || !pickColor(m_pageBack))
            return;
        m_project->PageBackColor = StoredColor(colorOf(m_pageBack));
        pageBackgroundChanged();
    });
    connect(m_pageBackScale, &QSlider::valueChanged, this, [this](int position) {
        if (!editable())
            return;
        // Page color and page transparency are stored separately but sent by one shared call, so
        // either handler passes on both.
        m_project->PageTranColor = position;
        pageBackgroundChanged();
    });
    connect(m_edgeColor, &QPushButton::clicked, this, [this] {
        if (!editable() || !pickColor(m_edgeColor))
            return;
        m_project->EdgeColor = StoredColor(colorOf(m_edgeColor));
        send([this] { m_context.adapter.SetEdgeColor(m_project->EdgeColor()); });
    });
}

// Builds the logo and preloader boxes. As in the other builders, the defaults and the list of
// preloaders are set before the signals are connected.
void SettingsPanel::buildBrand()
{
    Group& group = addGroup("rp_brand", "Brand Settings");
    Box& logo = addBox(group, "gb_logo", "Logo");
    auto* kindRow = new QWidget(this);
    auto* kindLayout = new QHBoxLayout(kindRow);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    m_logoNone = new QRadioButton(QStringLiteral("None"), kindRow);
    m_logoNone->setObjectName(QStringLiteral("rrb_none"));
    m_logoImage = new QRadioButton(QStringLiteral("Image"), kindRow);
    m_logoImage->setObjectName(QStringLiteral("rrb_image"));
    kindLayout->addWidget(m_logoNone);
    kindLayout->addWidget(m_logoImage);
    kindLayout->addStretch();
    auto* kinds = new QButtonGroup(kindRow);
    kinds->addButton(m_logoNone);
    kinds->addButton(m_logoImage);
    m_logoNone->setChecked(true);
    addRow(logo, kindRow, "logo,brand,image");
    auto* pictureRow = new QWidget(this);
    auto* pictureLayout = new QHBoxLayout(pictureRow);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    m_logoPicture = new QLineEdit(pictureRow);
    m_logoPicture->setObjectName(QStringLiteral("rbdt_logo_image"));
    // Read-only because a logo is not used from where it lies: the browse button has it imported
    // into a working file, and a typed path would bypass that step.
    m_logoPicture->setReadOnly(true);
    m_logoPicture->setAccessibleName(QStringLiteral("Logo picture"));
    m_logoBrowse = new QPushButton(QStringLiteral("..."), pictureRow);
    m_logoBrowse->setObjectName(QStringLiteral("rbt_logo_image"));
    m_logoBrowse->setToolTip(QStringLiteral("Choose the logo picture"));
    pictureLayout->addWidget(m_logoPicture, 1);
    pictureLayout->addWidget(m_logoBrowse);
    addRow(logo, "lb_logo_image", "Picture", pictureRow, "logo,brand,image,picture");
    m_logoUrl = new QLineEdit(this);
    m_logoUrl->setObjectName(QStringLiteral("rdt_logo"));
    addRow(logo, "lb_logo", "Url", m_logoUrl, "logo,brand,link,url");
    m_logoTarget = new QComboBox(this);
    m_logoTarget->setObjectName(QStringLiteral("rcb_target"));
    // The item data is the link target stored with the logo; the caption is just its translated
    // name.
    m_logoTarget->addItem(langText("LANG_TARGET_TAB", "New Tab"), QStringLiteral("_blank"));
    m_logoTarget->addItem(langText("LANG_TARGET_WINDOW", "New Window"), QStringLiteral("_new"));
    addRow(logo, "lb_target", "Target", m_logoTarget, "logo,brand,link,target");
    m_logoWidth = spin("rdt_logo_width", 10, 1000);
    addRow(logo, "lb_logo_width", "Width", m_logoWidth, "logo,brand,width,size");
    m_logoHeight = spin("rdt_logo_height", 10, 1000);
    addRow(logo, "lb_logo_height", "Height", m_logoHeight, "logo,brand,height,size");
    auto* alphaRow = new QWidget(this);
    auto* alphaLayout = new QHBoxLayout(alphaRow);
    alphaLayout->setContentsMargins(0, 0, 0, 0);
    m_logoScale = scale("rtk_transparent", 10);
    m_logoLabel = new QLabel(alphaRow);
    m_logoLabel->setObjectName(QStringLiteral("lb_transparent"));
    m_logoLabel->setMinimumWidth(40);
    alphaLayout->addWidget(m_logoScale, 1);
    alphaLayout->addWidget(m_logoLabel);
    addRow(logo, "lb_logo_trans", "Transparency", alphaRow, "logo,brand,transparency");
    m_logoScale->setAccessibleName(QStringLiteral("Transparency"));

    Box& preloader = addBox(group, "gb_preloader", "Preloader");
    auto* preloaderRow = new QWidget(this);
    auto* preloaderLayout = new QHBoxLayout(preloaderRow);
    preloaderLayout->setContentsMargins(0, 0, 0, 0);
    m_preloader = new QComboBox(preloaderRow);
    m_preloader->setObjectName(QStringLiteral("rcb_preloader"));
    // The choices are the movies found on disk when the panel is built, sorted by name. A file
    // added later does not appear until the panel is built again.
    const QStringList movies =
        QDir(paths::appPath(paths::AppPath::Preloader)).entryList({QStringLiteral("*.swf")}, QDir::Files, QDir::Name);
    // The combo box holds names without the extension: "a.b.swf" becomes "a.b". preloaderChosen()
    // adds ".swf" again, so the two places must agree. Inserting the first item also selects it,
    // which is why the handler is connected after this loop.
    for (const QString& movie : movies)
        m_preloader->addItem(QFileInfo(movie).completeBaseName());
    m_preloaderChoose = new QPushButton(QStringLiteral("..."), preloaderRow);
    m_preloaderChoose->setObjectName(QStringLiteral("rbt_preloader"));
    m_preloaderChoose->setToolTip(QStringLiteral("Choose a preloader"));
    preloaderLayout->addWidget(m_preloader, 1);
    preloaderLayout->addWidget(m_preloaderChoose);
    addRow(preloader, "lb_preloader", "Type", preloaderRow, "preloader,loading");
    m_preloader->setAccessibleName(QStringLiteral("Type"));

    // Connected to the Image button alone, since the exclusive pair toggles it whichever of the
    // two is clicked.
    const auto radios = [this] {
        updateEnabled();
        if (!editable())
            return;
        m_project->Logo->UseLogo = m_logoImage->isChecked();
        logoChanged();
    };
    connect(m_logoImage, &QRadioButton::toggled, this, radios);
    connect(m_logoBrowse, &QPushButton::clicked, this, [this] {
        if (!editable())
            return;
        // The dialog opens at the folder in Config().Logo, and the folder of an accepted file is
        // written back under the same setting. Cancelling returns an empty name and changes
        // nothing.
        const QString start = Config().Logo;
        const QString file = QFileDialog::getOpenFileName(this, langText("LANG_CHOOSE_LOGO", "Choose the logo picture"),
                                                          start, kImageFilter);
        if (file.isEmpty())
            return;
        Config().WriteSetting(QStringLiteral("Logo"), QFileInfo(file).absolutePath());
        logoPictureChosen(file);
    });
    connect(m_logoUrl, &QLineEdit::editingFinished, this, [this] {
        if (!editable() || m_logoUrl->text() == m_project->Logo->Url())
            return;
        m_project->Logo->Url = m_logoUrl->text();
        logoChanged();
    });
    connect(m_logoTarget, &QComboBox::currentIndexChanged, this, [this] {
        if (!editable())
            return;
        m_project->Logo->Target = m_logoTarget->currentData().toString();
        logoChanged();
    });
    connect(m_logoWidth, &QSpinBox::valueChanged, this, [this](int value) {
        if (!editable())
            return;
        m_project->Logo->Width = value;
        logoChanged();
    });
    connect(m_logoHeight, &QSpinBox::valueChanged, this, [this](int value) {
        if (!editable())
            return;
        m_project->Logo->Height = value;
        logoChanged();
    });
    connect(m_logoScale, &QSlider::valueChanged, this, [this](int position) {
        m_logoLabel->setText(TenStepPercent(position));
        if (!editable())
            return;
        m_project->Logo->ImageTrans = position;
        logoChanged();
    });
    connect(m_preloader, &QComboBox::currentIndexChanged, this, &SettingsPanel::preloaderChosen);
    connect(m_preloaderChoose, &QPushButton::clicked, this, [this] {
        QStringList names;
        for (int i = 0; i < m_preloader->count(); ++i)
            names << m_preloader->itemText(i);
        // The names are passed in combo box order, so the returned index fits the combo box
        // directly. A negative result leaves the selection alone. std::max turns the -1 of a combo
        // box without selection into a usable start index.
        const int index = TPreloaderForm::Execute(names, std::max(0, m_preloader->currentIndex()), this);
        // Choosing a different item fires currentIndexChanged, and preloaderChosen() then does the
        // storing and copying.
        if (index >= 0)
            m_preloader->setCurrentIndex(index);
    });
}

// Makes one check box for each entry of the toolbar table, then a second box of buttons that open
// dialogs.
void SettingsPanel::buildNavigation()
{
    Group& group = addGroup("rp_navigation", "Button Settings");
    Box& buttons = addBox(group, nullptr, nullptr);
    for (const ToolbarButtonSetting& setting : ToolbarButtonSettings()) {
        QCheckBox* box = check(setting.control, setting.caption);
        addRow(buttons, box, "button,toolbar");
        // fill() pairs m_buttons with the table by index, so there must be exactly one box per
        // entry, in table order.
        m_buttons.push_back(box);
        // The handler keeps a reference to the table entry, not a copy, so the table returned by
        // ToolbarButtonSettings() has to outlive the panel.
        connect(box, &QCheckBox::toggled, this, [this, &setting](bool on) {
            if (!editable())
                return;
            m_project->*setting.property = on;
            // One setting may control several buttons. They are sent separately, so a
            // LeaflineError for one id is logged and the remaining ids are still sent.
            for (const char* id : setting.ids)
                send([this, id, on] { m_context.adapter.SetButtonVisible(QLatin1String(id), on); });
        });
    }
    Box& dialogs = addBox(group, nullptr, nullptr);
    // The opened methods check editable() themselves, so the buttons are connected to them
    // directly.
    const struct {
        const char* name;
        const char* caption;
        void (SettingsPanel::*open)();
    } openers[] = {
        {"rbt_download_set", "Download Settings", &SettingsPanel::editDownload},
        {"rbt_About", "About Settings", &SettingsPanel::editAbout},
        {"rbt_bookcase", "Bookcase Settings", &SettingsPanel::editBookcase},
    };
    for (const auto& opener : openers) {
        auto* button = new QPushButton(QLatin1String(opener.caption), this);
        button->setObjectName(QLatin1String(opener.name));
        addRow(dialogs, button, "button,toolbar");
        connect(button, &QPushButton::clicked, this, opener.open);
    }
}

// ---- search and groups ----------------------------------------------------------------------

void SettingsPanel::setGroupOpen(Group& group, bool open)
{
    // Reached from a click on the header and from search(). After a click the header already has
    // the new check state; after a search it does not, and the block below brings it in line.
    group.header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    group.body->setVisible(open);
    if (group.header->isChecked() != open) {
        // Without the blocker, setChecked() would emit toggled and call this method a second time.
        const QSignalBlocker blocker(group.header);
        group.header->setChecked(open);
    }
}

void SettingsPanel::search(const QString& text)
{
    // Works from the inside out: a row is shown if its words match, a box if one of its rows is
    // shown, and a group if one of its boxes is. With "width", say, a matching row in the Mini
    // mode box keeps that box and the main group visible.
    const QString wanted = SettingsSearchText(text);
    for (size_t g = 0; g < m_groups.size(); ++g) {
        Group& group = m_groups[g];
        bool groupHit = false;
        for (Box& box : group.boxes) {
            bool boxHit = false;
            for (const Row& row : box.rows) {
                // The current label and button texts are searched besides the recorded words. A
                // caption changed after building is thus found under its new text as well as its
                // old one.
                QStringList words = row.keywords;
                // Rows added without a label return null here and contribute just their keywords
                // and button text.
                if (auto* label = qobject_cast<QLabel*>(row.form->labelForField(row.field)))
                    words << label->text().remove(u'&');
                if (auto* button = qobject_cast<QAbstractButton*>(row.field))
                    words << button->text().remove(u'&');
                const bool shown = SettingMatches(words, wanted);
                // Hides the label together with its field, so no label is left standing alone.
                row.form->setRowVisible(row.field, shown);
                // The loop does not stop at the first hit, because the remaining rows still need
                // their visibility set.
                boxHit = boxHit || shown;
            }
            box.widget->setVisible(boxHit);
            groupHit = groupHit || boxHit;
        }
        group.header->setVisible(groupHit);
        // Without a search text the groups return to their starting state, the first open and the
        // rest closed, whatever the user had unfolded. With a text, the groups that have a hit are
        // opened.
        if (wanted.isEmpty())
            setGroupOpen(group, g == 0);
        else
            setGroupOpen(group, groupHit);
        // The empty search opens the first group regardless of hits, so a body whose header was
        // just hidden has to be hidden again.
        if (!groupHit)
            group.body->setVisible(false);
    }
}

// Filters again whenever the panel is shown, because the filter reads the label texts as they are
// at that moment. With an empty search field this also folds the groups back to the first one.
void SettingsPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    search(m_search->text());
}

// ---- filling --------------------------------------------------------------------------------

void SettingsPanel::showProject(TProject& project)
{
    // The panel keeps a plain pointer and does not own the project. It must stay alive until
    // clear() or the next showProject().
    m_project = &project;
    fill();
}

void SettingsPanel::clear()
{
    // This has to come before the pointer is dropped: toggleMiniPreview() tells the adapter about
    // the end of mini mode only while m_project is set.
    if (m_miniRunning)
        toggleMiniPreview();
    m_project = nullptr;
    // The password field goes back to the configured default, as in buildMain(). The other widgets
    // keep their last values until the next project fills them.
    const QSignalBlocker blocker(m_password);
    m_password->setText(Config().BookPassword);
}

// Copies the whole project into the widgets. It can be called again at a later time to show values
// that changed elsewhere, and does nothing without a project.
void SettingsPanel::fill()
{
    if (!m_project)
        return;
    TProject& p = *m_project;
    // The former lock state is restored at the end, so a caller that had already locked the
    // adapter finds it still locked.
    const bool wasLocked = m_context.adapter.Locked();
    m_context.adapter.SetLocked(true);
    // Signals are not blocked, so the handlers do run while the values below are set. The flag
    // marks that time. Do not return early between here and the end, or the flag stays set and the
    // adapter stays locked.
    m_filling = true;
    m_title->setText(p.MyFont->Text());
    m_google->setText(p.Google());
    m_useMini->setChecked(p.UseMiniMode());
    m_miniWidth->setValue(p.MiniWidth());
    m_miniHeight->setValue(p.MiniHeight());
    m_usePassword->setChecked(p.UsePSW());
    m_password->setText(p.PSW());
    m_startPage->setValue(p.StartPage());
    const TBackgd& background = *p.Backgd;
    // Both calls are needed. Qt refuses to uncheck the checked button of an exclusive group, so
    // going from picture to color takes effect through the second call, which checks m_backColor.
    m_backImage->setChecked(background.UseBackImg());
    m_backColor->setChecked(!background.UseBackImg());
    // The project has no separate switch for the second color; the box is derived from the stored
    // background type.
    m_useColor2->setChecked(background.AType() == TBackgd::Gradient);
    showColor(m_color1, ShownColor(background.BackColor1()));
    showColor(m_color2, ShownColor(background.BackColor2()));
    selectData(m_colorStyle, background.ColorStyle());
    // Turns the stored backslashes into forward slashes, the form that the editingFinished handler
    // compares with.
    m_image->setText(QString(background.ImagePath()).replace(u'\\', u'/'));
    selectData(m_imageStyle, background.ImageStyle());
    m_imageScale->setValue(BackgroundTransparencyFromPosition(background.TransParent()));
    m_gradient->setChecked(p.UseGradient());
    m_pageSound->setChecked(p.UseFlipSound());
    m_backSound->setChecked(p.UseBackSound());

    m_r2l->setChecked(p.IsRight2Left());
    m_hardCover->setChecked(p.IsHardCover());
    m_hardPage->setChecked(p.IsHardPage());
    m_corner->setChecked(p.IsAnimate());
    m_centerBook->setChecked(p.IsCenterBook());
    m_landscape->setChecked(p.IsLandScape());
    m_openBook->setChecked(p.IsOpenBook() == 2);
    m_speed->setValue(p.FlipSpeed());
    m_drag->setText(p.DragArea());
    m_foldLine->setValue(p.FoldLine());
    m_zoom->setText(p.ZoomStep());
    m_autoPlay->setChecked(p.IsAutoPlay());
    m_duration->setValue(p.DurationPlay());
    m_repeat->setChecked(p.IsRepeat());
    m_reflection->setChecked(p.UseReflection());
    m_refOffset->setValue(p.RefOffset());
    m_refScale->setValue(p.RefTransparent());
    m_thick->setValue(p.PageThick());
    showColor(m_spineColor, ShownColor(p.SpineColor()));
    m_curvature->setValue(p.Curvature());
    showColor(m_pageBack, ShownColor(p.PageBackColor()));
    m_pageBackScale->setValue(int(p.PageTranColor()));
    m_edge->setValue(p.Edge());
    showColor(m_edgeColor, ShownColor(p.EdgeColor()));

    const TLogo& logo = *p.Logo;
    // Set as a pair for the same reason as the background buttons above.
    m_logoImage->setChecked(logo.UseLogo());
    m_logoNone->setChecked(!logo.UseLogo());
    m_logoPicture->setText(logo.ImagePath());
    m_logoUrl->setText(logo.Url());
    selectData(m_logoTarget, logo.Target());
    m_logoWidth->setValue(logo.Width());
    m_logoHeight->setValue(logo.Height());
    m_logoScale->setValue(logo.ImageTrans());
    // The name is compared without regard to case. If it is not in the list, the result is -1 and
    // the selection is left alone, since an index of -1 would blank the combo box.
    const int preloader = m_preloader->findText(p.Preloader(), Qt::MatchFixedString);
    if (preloader >= 0)
        m_preloader->setCurrentIndex(preloader);

    const auto& settings = ToolbarButtonSettings();
    // Relies on buildNavigation() having added one box per table entry. The parentheses select the
    // member first and then call it to read its value.
    for (size_t i = 0; i < settings.size(); ++i)
        m_buttons[i]->setChecked((p.*settings[i].property)());

    // Derived labels and states agree with the values now shown.
    m_imageLabel->setText(TenStepPercent(m_imageScale->value()));
    m_refLabel->setText(QString::number(m_refScale->value()) + u'%');
    m_logoLabel->setText(TenStepPercent(m_logoScale->value()));
    updateEnabled();
    // Cleared after the last widget is set and before the lock is restored, so both protections
    // cover the whole filling.
    m_filling = false;
    m_context.adapter.SetLocked(wasLocked);
}

// Derives the enabled states from the check boxes and radio buttons and not from the project, so
// it also works without one. Handlers call it before their editable() check.
void SettingsPanel::updateEnabled()
{
    m_miniWidth->setEnabled(m_useMini->isChecked());
    m_miniHeight->setEnabled(m_useMini->isChecked());
    m_miniPreview->setEnabled(m_useMini->isChecked());
    m_password->setEnabled(m_usePassword->isChecked());
    m_startPage->setEnabled(m_usePassword->isChecked());
    const bool image = m_backImage->isChecked();
    m_useColor2->setEnabled(!image);
    m_color1->setEnabled(!image);
    // The second color and the gradient style need both conditions: a color background and the
    // second color switched on.
    m_color2->setEnabled(!image && m_useColor2->isChecked());
    m_colorStyle->setEnabled(!image && m_useColor2->isChecked());
    // The casts give the braced list a single element type; the compiler cannot deduce one from
    // different widget pointers.
    for (QWidget* w :
         {static_cast<QWidget*>(m_image), static_cast<QWidget*>(m_imageBrowse), static_cast<QWidget*>(m_imageFind),
          static_cast<QWidget*>(m_imageStyle), static_cast<QWidget*>(m_imageScale)})
        w->setEnabled(image);
    m_music->setEnabled(m_backSound->isChecked());
    const bool logo = m_logoImage->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(m_logoPicture), static_cast<QWidget*>(m_logoBrowse), static_cast<QWidget*>(m_logoUrl),
          static_cast<QWidget*>(m_logoTarget), static_cast<QWidget*>(m_logoWidth), static_cast<QWidget*>(m_logoHeight),
          static_cast<QWidget*>(m_logoScale)})
        w->setEnabled(logo);
}

// ---- updates --------------------------------------------------------------------------------

void SettingsPanel::send(const std::function<void()>& call)
{
    // Runs the call at once, so callers may capture local values freely. Callers have changed the
    // project beforehand, so a LeaflineError costs just the update of the preview. Exceptions of
    // other types pass through.
    try {
        call();
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("[Design preview]: ") + e.message());
    }
}

// Shows a modal color dialog that starts with the button's color. Cancelling gives an invalid
// color and false, with the button unchanged. Storing the new color in the project is left to the
// caller.
bool SettingsPanel::pickColor(QPushButton* button)
{
    const QColor color = QColorDialog::getColor(colorOf(button), this);
    if (!color.isValid())
        return false;
    showColor(button, color);
    return true;
}

void SettingsPanel::backgroundChanged()
{
    if (!editable())
        return;
    // The kind is decided from the widgets, not from the project, so they must show the new state
    // before this method is called.
    const BackgroundKind kind = TFlashAdapter::DecideBackgroundKind(m_backImage->isChecked(), m_backColor->isChecked(),
                                                                    m_useColor2->isChecked());
    // Stored for the calls that reuse it, such as those for fill style and opacity. fill()
    // compares the number with TBackgd::Gradient, so the values of the two types have to agree.
    m_project->Backgd->AType = int(kind);
    send([this, kind] { m_context.adapter.SetBackground(*m_project->Backgd, kind); });
}

// Called when the switch changes and after the music dialog. It writes the sound settings first
// and calls the preview only if WriteBackSound() returns true.
void SettingsPanel::backSoundChanged()
{
    if (!editable())
        return;
    const bool on = m_project->UseBackSound();
    try {
        if (WriteBackSound(*m_project, on))
            send([this, on] { m_context.adapter.SetBackSound(on, m_project->TotalPageCount()); });
    } catch (const LeaflineError& e) {
        // Catches errors of the writing step; send() has already dealt with those of the preview
        // call.
        LogMessage(e.message());
    }
}

// Has no editable() check of its own, so callers must make it first, as both color and slider
// handlers do. The adapter takes the color and transparency from the project.
void SettingsPanel::pageBackgroundChanged()
{
    send([this] { m_context.adapter.SetPageBackground(*m_project); });
}

void SettingsPanel::logoChanged()
{
    if (!editable())
        return;
    const TLogo& logo = *m_project->Logo;
    // With the logo on, the preview is called only if the picture file exists; the project keeps
    // its values either way. With the logo off the path does not matter, and the call goes through
    // so that the preview learns of the switch.
    if (logo.UseLogo() && !QFileInfo::exists(TFlashAdapter::ResolveLogoPath(logo.ImagePath())))
        return;
    send([this] { m_context.adapter.SetLogo(*m_project->Logo); });
}

// Expects the caller to have checked editable(). The picture is imported into the working logo
// file, and the project then refers to that copy and not to the chosen file.
void SettingsPanel::logoPictureChosen(const QString& path)
{
    const QString target = paths::workPath(paths::WorkPath::LogoJpg, true);
    QString error;
    // On failure the method returns before anything is assigned, so the project and the field keep
    // the former logo.
    if (!ImportLogoPicture(TFlashAdapter::ResolveLogoPath(path), target, &error)) {
        QMessageBox::warning(this, window()->windowTitle(),
                             langText("LANG_PICTURE_UNREADABLE", "The picture could not be read: %1").arg(error));
        return;
    }
    m_project->Logo->ImagePath = target;
    m_logoPicture->setText(target);
    logoChanged();
}

// Starts or stops the mini preview. Besides its button, unticking Mini mode and clear() use it to
// stop a running one, and both test m_miniRunning first because this method simply flips the
// state.
void SettingsPanel::toggleMiniPreview()
{
    // Flash() may be null, and its object need not be a widget, in which case the cast gives null.
    // The sizing is then skipped, while the caption, adapter and enabled states are still updated.
    QWidget* preview = m_context.adapter.Flash() ? dynamic_cast<QWidget*>(m_context.adapter.Flash()) : nullptr;
    // Flipped first; the rest of the method reads the new state.
    m_miniRunning = !m_miniRunning;
    m_miniPreview->setText(m_miniRunning ? langText("LANG_MINI_STOP", "stop")
                                         : langText("LANG_MINI_PREVIEW", "preview"));
    const int width = m_miniWidth->value();
    const int height = m_miniHeight->value();
    if (preview) {
        if (m_miniRunning) {
            preview->setFixedSize(width, height);
        } else {
            // setFixedSize() set both the minimum and the maximum, so both must be released.
            // QWIDGETSIZE_MAX is Qt's value for no upper limit.
            preview->setMinimumSize(0, 0);
            preview->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        // The mini book stands in the middle of the preview's place.
        if (QWidget* place = preview->parentWidget(); place && place->layout())
            place->layout()->setAlignment(preview, m_miniRunning ? Qt::AlignCenter : Qt::Alignment());
    }
    if (m_project)
        send([this, width, height] { m_context.adapter.SetMiniMode(m_miniRunning, width, height); });
    // Starts at 1 because the first group holds the button that stops the preview. In that group
    // just the background and sound boxes are locked, so title, password and mini settings stay
    // usable.
    for (size_t g = 1; g < m_groups.size(); ++g) {
        m_groups[g].header->setEnabled(!m_miniRunning);
        m_groups[g].body->setEnabled(!m_miniRunning);
    }
    m_backgroundBox->setEnabled(!m_miniRunning);
    m_soundBox->setEnabled(!m_miniRunning);
}

// ---- dialogs --------------------------------------------------------------------------------

void SettingsPanel::editTitleFont()
{
    if (!editable())
        return;
    if (TFontForm::Execute(*m_project->MyFont, TFontForm::Kind::Title, this) != TFontForm::mrOk)
        return;
    // The dialog edits the project's font object, whose text may have changed too, so the field is
    // refreshed. setText() does not emit textEdited, so the preview has to be called here.
    m_title->setText(m_project->MyFont->Text());
    send([this] { m_context.adapter.SetBookTitle(*m_project->MyFont); });
}

void SettingsPanel::editDownload()
{
    if (!editable())
        return;
    // Tells Cancel from an empty entry: OK with an empty field stores an empty address, while
    // Cancel keeps the old one.
    bool ok = false;
    const QString url = QInputDialog::getText(this, langText("LANG_DOWNLOAD_TITLE", "Download"),
                                              langText("LANG_DOWNLOAD_URL", "Download address:"), QLineEdit::Normal,
                                              m_project->DownloadUrl(), &ok);
    if (!ok)
        return;
    m_project->DownloadUrl = url.trimmed();
    send([this] { m_context.adapter.SetDownload(m_project->DownloadUrl()); });
}

void SettingsPanel::editAbout()
{
    if (!editable())
        return;
    // The dialog is given just the path of a working file, so the project object sees nothing of
    // the change and has to be marked as modified below.
    if (TAboutNavForm::Execute(paths::workPath(paths::WorkPath::AboutXml, true), this) != TAboutNavForm::mrOk)
        return;
    m_project->SetModified(true);
    send([this] { m_context.adapter.RefreshAbout(); });
}

void SettingsPanel::editBookcase()
{
    if (!editable())
        return;
    // This dialog receives the project itself; after OK the preview just has to refresh its
    // bookcase.
    if (TBookCaseForm::Execute(*m_project, this) != TBookCaseForm::mrOk)
        return;
    send([this] { m_context.adapter.RefreshBookcase(); });
}

void SettingsPanel::chooseBackgroundPicture()
{
    if (!editable())
        return;
    const QString file = QFileDialog::getOpenFileName(
        this, langText("LANG_CHOOSE_BACKGROUND", "Choose a background picture"), QString(), kImageFilter);
    if (file.isEmpty())
        return;
    // Asks for the dimensions alone instead of loading the picture. An empty size counts as
    // unreadable, and the method returns before the project is touched.
    if (QImageReader(file).size().isEmpty()) {
        QMessageBox::warning(this, window()->windowTitle(),
                             langText("LANG_PICTURE_UNREADABLE", "The picture could not be read: %1")
                                 .arg(QDir::toNativeSeparators(file)));
        return;
    }
    // setText() does not emit editingFinished, so the path is stored here as well. When the field
    // later loses focus, its handler finds the same path and does nothing.
    m_image->setText(file);
    m_project->Backgd->ImagePath = QString(file).replace(u'/', u'\\');
    backgroundChanged();
}

void SettingsPanel::chooseMusic()
{
    if (!editable() || TMusicForm::Execute(*m_project, this) != TBaseForm::mrOk)
        return;
    // Marked by hand before the sound is written, so the project counts as modified even if
    // backSoundChanged() logs an error.
    m_project->SetModified(true);
    backSoundChanged();
}

void SettingsPanel::chooseGalleryBackground()
{
    if (!editable())
        return;
    BackgroundChoice choice;
    // An accepted dialog without a picture is treated like a cancelled one.
    if (TBackgroundForm::Execute(BackgroundGalleryRoot(), this, choice) != TBaseForm::mrOk || choice.picture.isEmpty())
        return;
    m_image->setText(choice.picture);
    m_project->Backgd->ImagePath = QString(choice.picture).replace(u'/', u'\\');
    // The fill style is optional. An empty or unknown one keeps the present style and changes just
    // the picture.
    if (!choice.fill.isEmpty()) {
        const int style = m_imageStyle->findData(choice.fill, Qt::UserRole, Qt::MatchFixedString);
        if (style >= 0) {
            // If the index changes, the combo box handler runs at once and sends the background,
            // which is why the picture path was stored before. If the style was already selected
            // there is no signal, and the next line stores it.
            m_imageStyle->setCurrentIndex(style);
            m_project->Backgd->ImageStyle = m_imageStyle->currentData().toString();
        }
    }
    backgroundChanged();
}

// Runs when the selection changes, including one made through the chooser dialog. An index of -1
// means that nothing is selected, so there is no movie to copy.
void SettingsPanel::preloaderChosen()
{
    if (!editable() || m_preloader->currentIndex() < 0)
        return;
    const QString name = m_preloader->currentText();
    m_project->Preloader = name;
    // The name is appended directly, so appPath() has to return the folder with a separator at its
    // end.
    const QString source = paths::appPath(paths::AppPath::Preloader) + name + QStringLiteral(".swf");
    const QString target = paths::workPath(paths::WorkPath::BookSwf, true);
    // QFile::copy() does not overwrite an existing file, so the former preloader must be removed
    // first. The result is not tested, because with no former file there is nothing to remove.
    QFile::remove(target);
    // A failed copy is just logged; the project has already stored the new name by then.
    if (!QFile::copy(source, target))
        LogMessage(QStringLiteral("Cannot copy the preloader %1 to %2").arg(source, target));
}

} // namespace leafline
