/*
 * Builds and runs the dialog that edits what an element does when it is clicked and, outside
 * click-only mode, when the mouse enters or leaves it. The constructor builds the widgets, and
 * SetClickOnly resets the fields and must come before Load, which writes little more than what the
 * action carries. Load copies the action and effect into m_action and m_effect, rebuilds the
 * inputs and completes the side values, the extra per-action data such as file lists and skins.
 * Confirm checks the inputs, builds a new action and effect, compares them with the working copies
 * and calls the change handler only when they differ. One number, the kind, ties the radio
 * buttons, the input sheets and the stored actionid together.
 */
#include "pageeditor/ui/ActionListForm.h"

#include "foundation/AppConfig.h"
#include "foundation/Errors.h"
#include "foundation/PathGetter.h"
#include "pageeditor/ActionRules.h"
#include "pageeditor/ActionStore.h"
#include "pageeditor/MediaFiles.h"
#include "pageeditor/ui/AddDialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace leafline {

namespace {

// A table row. For radio buttons, name becomes the widget's object name; in kTargets it is the
// value stored in the action. The caption is the text the user sees.
struct Choice {
    const char* name;
    const char* caption;
};

// The kinds 1 .. 10 by actionid.
const Choice kKinds[10] = {
    {"rb_goto", "Goto Page"},
    {"rb_link", "Open Link"},
    {"rb_email", "Email"},
    {"rb_popup", "Pop-up Window"},
    {"rb_builtin", "Build-in Function"},
    {"rb_js", "Call Javascript Function"},
    {"rb_video", "Play Video"},
    {"rb_music", "Play Music"},
    {"rb_swf", "Play SWF"},
    {"rb_gallery", "Photo Gallery"},
};

// The hover effects 1 .. 6 by id.
const Choice kEffects[6] = {
    {"rb_border", "Add Border"}, {"rb_zoom", "Zoom"},         {"rb_shake", "Shake"},
    {"rb_glow", "Glow"},         {"rb_brighten", "Brighten"}, {"rb_shadow", "Shadow"},
};

// The "Target" entries and the link target each one stores.
const Choice kTargets[3] = {{"_blank", "blank_"}, {"_self", "self_"}, {"_parent", "parent_"}};

// The fields need a single character, while the locale gives a string: its first character is
// taken, and a point stands in for an empty one.
QChar decimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.at(0);
}

QLineEdit* lineEdit(QWidget* parent, const char* name)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    return field;
}

// Accepts nothing or up to six digits, so the largest entry is 999999. The empty text has to be
// valid because Load and clearInputs leave some of these fields blank.
QLineEdit* digitsEdit(QWidget* parent, const char* name)
{
    QLineEdit* field = lineEdit(parent, name);
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), field));
    return field;
}

// A field that takes its default back when it is emptied.
void refillWhenEmptied(QLineEdit* field, const QString& fallback)
{
    // textEdited reports typing but not setText, so the refill does not trigger itself, and code
    // may still set the field to an empty text. Selecting the default lets the next digit typed
    // replace it instead of being added to it.
    QObject::connect(field, &QLineEdit::textEdited, field, [field, fallback](const QString& text) {
        if (text.isEmpty()) {
            field->setText(fallback);
            field->selectAll();
        }
    });
}

// The buddy is more than a keyboard shortcut: the constructor reads the caption through it to give
// the input its accessible name.
QLabel* caption(QWidget* parent, const char* name, const char* text, QWidget* buddy)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

// The hint is needed, since the text "..." says nothing: the constructor takes the accessible name
// from the tool tip when there is one.
QPushButton* browseButton(QWidget* parent, const char* name, const char* hint)
{
    auto* button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromUtf8(hint));
    button->setFixedWidth(36);
    return button;
}

QString trimmed(const QLineEdit* field) { return field->text().trimmed(); }

// Puts the paths into the platform's separator style before they enter the photo and music lists.
// Load turns playlist and gallery document paths back with fromNativeSeparators before reading
// them.
QStringList native(const QStringList& files)
{
    QStringList out;
    for (const QString& file : files)
        out << QDir::toNativeSeparators(file);
    return out;
}

// The function drop-down: the description of the entry under the mouse shows next to the
// pointer while the list is open.
class FunctionBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // The tip is put up by the highlighted handler in buildSheets and belongs to no list entry, so
    // it is taken down here whenever the list closes.
    void hidePopup() override
    {
        QToolTip::hideText();
        QComboBox::hidePopup();
    }
};

} // namespace

// Replaces the "elements/" folder next to the application as the root of the skin folders. It is
// read once, in the constructor, so it has to be set before a form is made, and it needs a
// trailing slash because "gal/" and the others are appended directly.
QString TActionListfrm::SkinFolder;

// The order counts: the constructor pairs entry i with description i of a comma-separated text, so
// a function inserted in the middle shifts the descriptions after it. The list is built on the
// first call and shared from then on.
const QStringList& TActionListfrm::BuiltInFunctions()
{
    static const QStringList functions{
        QStringLiteral("go_thumbnails()"),    QStringLiteral("go_bookmarks()"),  QStringLiteral("go_search()"),
        QStringLiteral("go_toc()"),           QStringLiteral("go_bookcase()"),   QStringLiteral("go_share()"),
        QStringLiteral("go_about()"),         QStringLiteral("go_print()"),      QStringLiteral("go_exit()"),
        QStringLiteral("go_slideshow()"),     QStringLiteral("go_select()"),     QStringLiteral("go_draw()"),
        QStringLiteral("go_fullscreen()"),    QStringLiteral("go_mute()"),       QStringLiteral("go_download()"),
        QStringLiteral("go_zoomin()"),        QStringLiteral("go_zoomout()"),    QStringLiteral("gotoNextPage()"),
        QStringLiteral("gotoPreviousPage()"), QStringLiteral("gotoFirstPage()"), QStringLiteral("gotoLastPage()"),
        QStringLiteral("gotoPage(1)"),
    };
    return functions;
}

// The order of the steps matters. The widgets exist before the skin boxes are filled, accessible
// names are taken after finishCreation, when the captions have their final text, and SetClickOnly
// comes last because it touches widgets from all three build methods. folders may be null; then no
// start folder is offered or remembered.
TActionListfrm::TActionListfrm(TPageEditConfig* folders, const QString& dataDir, QWidget* parent)
    : TBaseForm(parent), m_folders(folders), m_dataDir(dataDir)
{
    setObjectName(QStringLiteral("TActionListfrm"));
    setWindowTitle(QStringLiteral("Set Action"));
    // SetClickOnly(true), called at the end, leaves the hover colours alone, so they get their
    // first value here.
    const QPalette palette = QApplication::palette();
    m_borderColour = palette.color(QPalette::Highlight);
    m_glowColour = m_borderColour;
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(16, 12, 16, 10);
    layout->addWidget(buildHover());
    layout->addWidget(buildClick());
    layout->addWidget(buildSheets(), 1);
    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(ok, &QPushButton::clicked, this, &TActionListfrm::Confirm);
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(closeButton(), &QPushButton::clicked, this, [this] { done(mrCancel); });

    const QString elements = SkinFolder.isEmpty() ? paths::AppDir() + QStringLiteral("elements/") : SkinFolder;
    m_gallerySkins = SkinFiles(elements + QStringLiteral("gal/"));
    m_videoSkins = SkinFiles(elements + QStringLiteral("Player/"));
    m_musicSkins = SkinFiles(elements + QStringLiteral("snds/"));
    // The pairs hold pointers so that the member lists are read in place. Entry i of a box belongs
    // to path i of its list; selectSkin and skinOf rely on that, so neither may be sorted or
    // changed alone.
    for (const auto& [box, files] : {std::pair{m_gallerySkin, &m_gallerySkins}, std::pair{m_videoSkin, &m_videoSkins},
                                     std::pair{m_musicSkin, &m_musicSkins}}) {
        for (const QString& file : *files)
            box->addItem(QFileInfo(file).completeBaseName());
        // With no skin installed the index is -1, which skinOf turns into an empty path.
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    }

    finishCreation();
    // Fields are read out under their (translated) captions, buttons under their texts.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy())
            label->buddy()->setAccessibleName(label->text().remove(u'&'));
    }
    // The tool tip goes before the text because the browse buttons share the text "..." and the
    // colour buttons have none. The ampersand that marks a shortcut letter is removed, as it is
    // not part of the name.
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        const QString name = button->toolTip().isEmpty() ? button->text() : button->toolTip();
        if (!name.isEmpty())
            button->setAccessibleName(QString(name).remove(u'&'));
    }
    // This field sits in a form row without a caption, so no label has it as buddy and its tool
    // tip has to name it.
    m_functionText->setAccessibleName(m_functionText->toolTip());
    // The descriptions of the built-in functions, one per entry.
    const QStringList descriptions = EditorText("CONST_ACTION_FSCommand", "").split(u',');
    // The loop stops at the shorter of the two lists. Without a description text the split yields
    // one empty string, and the highlighted handler shows no tip for an empty description.
    for (int i = 0; i < m_function->count() && i < descriptions.size(); ++i)
        m_function->setItemData(i, descriptions.at(i).trimmed(), Qt::ToolTipRole);
    SetClickOnly(true);
}

// Button ids run from 1 to 6 like the effect ids, while m_effects counts from 0: effect 4 (Glow)
// is m_effects[3]. In the grid, effect n stands in row n, below the check box in row 0.
QWidget* TActionListfrm::buildHover()
{
    m_hover = new QGroupBox(body());
    auto* grid = new QGridLayout(m_hover);
    m_hoverCheck = new QCheckBox(QStringLiteral("Mouse Enter & Mouse Out Action"), m_hover);
    m_hoverCheck->setObjectName(QStringLiteral("ck_hover"));
    grid->addWidget(m_hoverCheck, 0, 0, 1, 4);
    auto* group = new QButtonGroup(m_hover);
    for (int i = 0; i < 6; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(kEffects[i].caption), m_hover);
        radio->setObjectName(QString::fromLatin1(kEffects[i].name));
        group->addButton(radio, i + 1);
        m_effects[size_t(i)] = radio;
    }
    m_borderWidth = digitsEdit(m_hover, "ed_borderwidth");
    refillWhenEmptied(m_borderWidth, QStringLiteral("3"));
    m_borderColourButton = new QPushButton(m_hover);
    m_borderColourButton->setObjectName(QStringLiteral("rbt_bordercolor"));
    m_borderColourButton->setToolTip(QStringLiteral("Border color"));
    m_zoom = lineEdit(m_hover, "ed_zoom");
    // A point would match any character in the pattern, so the separator is escaped. With a comma
    // as separator "1,25" is accepted and "1.25" is not; at most three digits may stand on either
    // side.
    const QString separator = QRegularExpression::escape(QString(decimalSeparator()));
    m_zoom->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,3}(%1\\d{0,3})?").arg(separator)), m_zoom));
    refillWhenEmptied(m_zoom, QStringLiteral("1") + decimalSeparator() + QStringLiteral("2"));
    m_glow = digitsEdit(m_hover, "ed_glow");
    refillWhenEmptied(m_glow, QStringLiteral("2"));
    m_glowColourButton = new QPushButton(m_hover);
    m_glowColourButton->setObjectName(QStringLiteral("rbt_glowcolor"));
    m_glowColourButton->setToolTip(QStringLiteral("Glow color"));
    grid->addWidget(m_effects[0], 1, 0);
    grid->addWidget(caption(m_hover, "lb_borderwidth", "Width", m_borderWidth), 1, 1);
    grid->addWidget(m_borderWidth, 1, 2);
    grid->addWidget(m_borderColourButton, 1, 3);
    grid->addWidget(m_effects[1], 2, 0);
    grid->addWidget(caption(m_hover, "lb_zoom", "Factor", m_zoom), 2, 1);
    grid->addWidget(m_zoom, 2, 2);
    grid->addWidget(m_effects[2], 3, 0);
    grid->addWidget(m_effects[3], 4, 0);
    grid->addWidget(caption(m_hover, "lb_glow", "Strength", m_glow), 4, 1);
    grid->addWidget(m_glow, 4, 2);
    grid->addWidget(m_glowColourButton, 4, 3);
    grid->addWidget(m_effects[4], 5, 0);
    grid->addWidget(m_effects[5], 6, 0);
    connect(m_borderColourButton, &QPushButton::clicked, this,
            [this] { chooseColour(m_borderColourButton, &m_borderColour); });
    connect(m_glowColourButton, &QPushButton::clicked, this,
            [this] { chooseColour(m_glowColourButton, &m_glowColour); });
    // The check box is a child of the group too and must be left out, or switching it off would
    // disable the one control that can switch it on again.
    connect(m_hoverCheck, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* w : m_hover->findChildren<QWidget*>())
            if (w != m_hoverCheck)
                w->setEnabled(on);
    });
    return m_hover;
}

// The radio buttons live in m_kindsBox, apart from the check box, so that updateClickGroup can
// disable them together while the check box stays usable. Their toggled handler calls chooseKind,
// which needs m_sheets, so no button may be checked before buildSheets has run.
QWidget* TActionListfrm::buildClick()
{
    auto* box = new QGroupBox(body());
    auto* column = new QVBoxLayout(box);
    m_clickCheck = new QCheckBox(QStringLiteral("Mouse Click Action"), box);
    m_clickCheck->setObjectName(QStringLiteral("ck_click"));
    column->addWidget(m_clickCheck);
    m_kindsBox = new QWidget(box);
    auto* grid = new QGridLayout(m_kindsBox);
    grid->setContentsMargins(12, 0, 0, 0);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < 10; ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(kKinds[i].caption), m_kindsBox);
        radio->setObjectName(QString::fromLatin1(kKinds[i].name));
        group->addButton(radio, i + 1);
        // Fills two columns row by row: kind 6 has i = 5 and lands in row 2, column 1.
        grid->addWidget(radio, i / 2, i % 2);
        m_kinds[size_t(i)] = radio;
        connect(radio, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                chooseKind(i + 1);
        });
    }
    column->addWidget(m_kindsBox);
    connect(m_clickCheck, &QCheckBox::toggled, this, &TActionListfrm::updateClickGroup);
    return box;
}

// The index of a sheet in the stack is the kind it serves, so the blocks below must stay in the
// order of kKinds, after the empty sheet 0. A new kind needs its sheet at the matching place.
QWidget* TActionListfrm::buildSheets()
{
    auto* area = new QWidget(body());
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    m_sheets = new QStackedWidget(area);
    // Adds a page at the next free index of the stack and returns it with its form layout; each
    // call therefore fixes the kind of the sheet by its position.
    auto sheet = [this]() {
        auto* page = new QWidget(m_sheets);
        auto* form = new QFormLayout(page);
        form->setContentsMargins(0, 4, 0, 0);
        m_sheets->addWidget(page);
        return std::pair{page, form};
    };
    // 0: no kind chosen.
    sheet();
    {
        auto [page, form] = sheet();
        m_page = digitsEdit(page, "ed_page");
        form->addRow(caption(page, "lb_page", "Goto Page", m_page), m_page);
    }
    {
        auto [page, form] = sheet();
        m_url = lineEdit(page, "ed_url");
        m_url->setPlaceholderText(QStringLiteral("https://"));
        m_target = new QComboBox(page);
        m_target->setObjectName(QStringLiteral("cb_target"));
        // The stored value travels as item data. Load and Confirm work with the data, so the
        // captions can change without affecting saved actions.
        for (const Choice& target : kTargets)
            m_target->addItem(QString::fromLatin1(target.caption), QString::fromLatin1(target.name));
        form->addRow(caption(page, "lb_url", "Link", m_url), m_url);
        form->addRow(caption(page, "lb_target", "Target", m_target), m_target);
    }
    {
        auto [page, form] = sheet();
        m_email = lineEdit(page, "ed_email");
        form->addRow(caption(page, "lb_email", "Email", m_email), m_email);
    }
    {
        auto [page, form] = sheet();
        m_content = new QPlainTextEdit(page);
        m_content->setObjectName(QStringLiteral("mm_content"));
        // Otherwise the Tab key would type a tab character and keep keyboard users inside the
        // field.
        m_content->setTabChangesFocus(true);
        m_content->setMinimumHeight(90);
        form->addRow(caption(page, "lb_content", "Content", m_content), m_content);
    }
    {
        auto [page, form] = sheet();
        m_function = new FunctionBox(page);
        m_function->setObjectName(QStringLiteral("cb_function"));
        m_function->addItems(BuiltInFunctions());
        m_functionText = lineEdit(page, "ed_function");
        m_functionText->setToolTip(QStringLiteral("Function to call"));
        form->addRow(caption(page, "lb_function", "Funcion", m_function), m_function);
        form->addRow(QString(), m_functionText);
        // activated reports a choice by the user, not setCurrentIndex, so Load can set the box
        // without overwriting the text. Confirm stores the text field and not the box, which lets
        // the user pick "gotoPage(1)" and change it to "gotoPage(7)".
        connect(m_function, &QComboBox::activated, this,
                [this](int index) { m_functionText->setText(m_function->itemText(index)); });
        // The box does not show the description by itself, so the tip is placed by hand, a little
        // below and to the right of the pointer to keep the entry readable.
        connect(m_function, &QComboBox::highlighted, this, [this](int index) {
            const QString hint = m_function->itemData(index, Qt::ToolTipRole).toString();
            if (!hint.isEmpty())
                QToolTip::showText(QCursor::pos() + QPoint(10, 20), hint);
        });
    }
    {
        auto [page, form] = sheet();
        m_jsFunction = lineEdit(page, "ed_jsfunction");
        form->addRow(caption(page, "lb_jsfunction", "Function", m_jsFunction), m_jsFunction);
    }
    {
        auto [page, form] = sheet();
        m_video = lineEdit(page, "ed_video");
        auto* row = new QHBoxLayout;
        row->addWidget(m_video, 1);
        QPushButton* browse = browseButton(page, "rbt_video", "Choose a video file");
        row->addWidget(browse);
        m_videoSkin = new QComboBox(page);
        m_videoSkin->setObjectName(QStringLiteral("cb_videoskin"));
        form->addRow(caption(page, "lb_video", "Filename", m_video), row);
        form->addRow(caption(page, "lb_videoskin", "Skin", m_videoSkin), m_videoSkin);
        connect(browse, &QPushButton::clicked, this, [this] {
            chooseFile(m_video, "ActionVideo",
                       EditorText("CONST_ACTION_FILTER_VIDEO", "Video file (*.flv *.f4v *.mp4)"));
        });
    }
    {
        auto [page, form] = sheet();
        m_music = new TFileListBox(page);
        m_music->setObjectName(QStringLiteral("pn_music"));
        m_music->setMinimumHeight(120);
        m_musicSkin = new QComboBox(page);
        m_musicSkin->setObjectName(QStringLiteral("cb_musicskin"));
        // The buddy is the list inside the panel, so the accessible name goes to the widget that
        // takes the focus and not to the frame around it.
        form->addRow(caption(page, "lb_music", "Music", m_music->list()), m_music);
        form->addRow(caption(page, "lb_musicskin", "Skin", m_musicSkin), m_musicSkin);
        connect(m_music->addButton(), &QPushButton::clicked, this, &TActionListfrm::addMusic);
    }
    {
        auto [page, form] = sheet();
        m_swf = lineEdit(page, "ed_swf");
        auto* row = new QHBoxLayout;
        row->addWidget(m_swf, 1);
        QPushButton* browse = browseButton(page, "rbt_swf", "Choose a SWF file");
        row->addWidget(browse);
        form->addRow(caption(page, "lb_swf", "Filename", m_swf), row);
        connect(browse, &QPushButton::clicked, this,
                [this] { chooseFile(m_swf, "ActionSWF", EditorText("CONST_ACTION_FILTER_SWF", "SWF file (*.swf)")); });
    }
    {
        auto [page, form] = sheet();
        m_photos = new TFileListBox(page);
        m_photos->setObjectName(QStringLiteral("pn_photos"));
        m_photos->setMinimumHeight(120);
        m_gallerySkin = new QComboBox(page);
        m_gallerySkin->setObjectName(QStringLiteral("cb_galskin"));
        form->addRow(caption(page, "lb_photos", "Photos", m_photos->list()), m_photos);
        form->addRow(caption(page, "lb_galskin", "Skin", m_gallerySkin), m_gallerySkin);
        connect(m_photos->addButton(), &QPushButton::clicked, this, &TActionListfrm::addPhotos);
    }
    column->addWidget(m_sheets, 1);

    // Title, width and height stand outside the stack because three kinds share them: Pop-up
    // Window, Play Video and Play SWF. chooseKind shows or hides the panel.
    m_titlePanel = new QWidget(area);
    auto* titleRow = new QHBoxLayout(m_titlePanel);
    titleRow->setContentsMargins(0, 0, 0, 0);
    m_title = lineEdit(m_titlePanel, "ed_title");
    m_width = digitsEdit(m_titlePanel, "ed_width");
    m_height = digitsEdit(m_titlePanel, "ed_height");
    m_width->setMaximumWidth(70);
    m_height->setMaximumWidth(70);
    titleRow->addWidget(caption(m_titlePanel, "lb_wintitle", "Title", m_title));
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(caption(m_titlePanel, "lb_width", "Width", m_width));
    titleRow->addWidget(m_width);
    titleRow->addWidget(caption(m_titlePanel, "lb_height", "Height", m_height));
    titleRow->addWidget(m_height);
    column->addWidget(m_titlePanel);
    return area;
}

// Switches the hover group on or off and resets the input fields. Call it before Load: for
// instance, Load leaves the page field alone for an action whose page is 0, so the field would
// keep the number of the action loaded before.
void TActionListfrm::SetClickOnly(bool clickOnly)
{
    m_clickOnly = clickOnly;
    m_hover->setVisible(!clickOnly);
    if (!clickOnly) {
        // Effects without a stored colour show the highlight colour, so an earlier choice must not
        // linger here.
        const QColor highlight = QApplication::palette().color(QPalette::Highlight);
        m_borderColour = highlight;
        m_glowColour = highlight;
        m_hoverCheck->setChecked(false);
        for (QRadioButton* radio : m_effects) {
            radio->setAutoExclusive(false);
            radio->setChecked(false);
            radio->setAutoExclusive(true);
        }
        m_borderWidth->setText(QStringLiteral("3"));
        m_zoom->setText(QStringLiteral("1") + decimalSeparator() + QStringLiteral("2"));
        m_glow->setText(QStringLiteral("2"));
        showColour(m_borderColourButton, m_borderColour);
        showColour(m_glowColourButton, m_glowColour);
        // A check box that is already off sends no toggled signal when it is set to off, so the
        // handler from buildHover cannot be relied on to disable the fields.
        for (QWidget* w : m_hover->findChildren<QWidget*>())
            if (w != m_hoverCheck)
                w->setEnabled(false);
    }
    clearInputs();
    adjustSize();
}

// Puts the text fields, the lists and the function and target boxes back to their start values.
// The skin boxes keep their current entry.
void TActionListfrm::clearInputs()
{
    m_clickCheck->setChecked(false);
    for (QRadioButton* radio : m_kinds) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    // A jump needs a page, so this field starts at 1 while the other fields start empty.
    m_page->setText(QStringLiteral("1"));
    for (QLineEdit* field : {m_url, m_email, m_functionText, m_jsFunction, m_video, m_swf, m_title, m_width, m_height})
        field->clear();
    m_content->clear();
    m_function->setCurrentIndex(-1);
    m_target->setCurrentIndex(0);
    m_photos->setEntries({});
    m_music->setEntries({});
    chooseKind(0);
    // Called directly because the check box sends no signal if it was off already, and the kinds
    // and sheets must be disabled in that case as well.
    updateClickGroup();
}

// Leaves the caller's action and effect untouched and works on copies. m_action, with its
// completed side values, and m_effect then serve Confirm as the old state to compare with.
void TActionListfrm::Load(const Taction& action, const Teffmenter& effect)
{
    m_changed = false;
    m_effect.Assign(effect);
    ActionSideValues side = SideValuesOf(action);
    m_action.AssignContent(action);
    // The id is checked before it is used as an index. In click-only mode, or with an id outside 1
    // to 6, the hover widgets are left alone, but m_effect already holds the effect.
    if (!m_clickOnly && effect.id() > 0 && effect.id() <= 6) {
        m_hoverCheck->setChecked(true);
        m_effects[size_t(effect.id() - 1)]->setChecked(true);
        bool ok = false;
        // Colours are stored as decimal text of the 24-bit RGB value: "16711680" is 0xFF0000, pure
        // red. The mask drops higher bits, and ok stays false for an empty or unreadable text, so
        // that the colour set before is kept.
        const QColor colour(QRgb(effect.Param2().toUInt(&ok) & 0xFFFFFFu));
        switch (effect.id()) {
        case 1:
            m_borderWidth->setText(effect.Param1().isEmpty() ? QStringLiteral("3") : effect.Param1());
            if (ok)
                m_borderColour = colour;
            break;
        case 2:
            // The stored factor uses a point, but the field's validator expects the local
            // separator: "1.2" becomes "1,2" where a comma is used. newEffect turns it back.
            if (!effect.Param1().isEmpty())
                m_zoom->setText(QString(effect.Param1()).replace(u'.', decimalSeparator()));
            break;
        case 4:
            m_glow->setText(effect.Param1().isEmpty() ? QStringLiteral("2") : effect.Param1());
            if (ok)
                m_glowColour = colour;
            break;
        default:
            break;
        }
        showColour(m_borderColourButton, m_borderColour);
        showColour(m_glowColourButton, m_glowColour);
    }
    // Splitting an empty string would give a list with one empty entry, which would show up as a
    // blank line in the photo or music list.
    const auto split = [](const QString& joined) { return joined.isEmpty() ? QStringList() : joined.split(u'|'); };
    // Files and lists are filled in whatever the kind is, so the user can switch to another kind
    // and find the inputs remembered for it.
    m_video->setText(side[SideValue::VideoFile]);
    m_swf->setText(side[SideValue::SwfFile]);
    m_photos->setEntries(split(side[SideValue::GalleryList]));
    m_music->setEntries(split(side[SideValue::MusicList]));
    const auto kind = ActionKind(action.actionid());
    // Ids outside 1 to 10 must not reach the m_kinds index. Such an action leaves the click check
    // box as it was.
    if (action.actionid() > 0 && action.actionid() <= 10) {
        m_clickCheck->setChecked(true);
        m_kinds[size_t(action.actionid() - 1)]->setChecked(true);
        // Checking the button normally brings up the sheet through its toggled signal, but a
        // button that is already checked sends none, so the sheet is chosen here as well.
        chooseKind(action.actionid());
    }
    // Adds entries to a list joined with "|": "a|b" and the entries c and d give "a|b|c|d".
    // Returning early for an empty list avoids a trailing separator, which would later split into
    // a blank entry.
    const auto append = [](QString& joined, const QStringList& more) {
        if (more.isEmpty())
            return;
        joined = joined.isEmpty() ? more.join(u'|') : joined + u'|' + more.join(u'|');
    };
    // The inputs of the kind are rebuilt from the action itself (after the project was
    // opened again the remembered ones are empty).
    switch (kind) {
    case ActionKind::Video:
        m_video->setText(action.src());
        side[SideValue::VideoFile] = action.src();
        side[SideValue::VideoGui] = action.gui();
        break;
    case ActionKind::Music:
        // The playlist document is read only if no entries were remembered; otherwise the
        // remembered ones stand. If it cannot be read, the list stays empty.
        if (m_music->list()->count() == 0) {
            QStringList entries;
            PlaylistStyle style;
            if (!action.src().isEmpty() && ReadPlaylist(QDir::fromNativeSeparators(action.src()), &entries, &style)) {
                m_music->setEntries(entries);
                append(side[SideValue::MusicList], entries);
            }
        }
        // For music the action's src is the playlist document, not a sound file. A path already
        // remembered is kept.
        if (side[SideValue::MusicXml].isEmpty())
            side[SideValue::MusicXml] = action.src();
        side[SideValue::MusicGui] = action.gui();
        break;
    case ActionKind::Swf:
        m_swf->setText(action.src());
        side[SideValue::SwfFile] = action.src();
        break;
    case ActionKind::Gallery:
        if (m_photos->list()->count() == 0 && !action.galxml().isEmpty()) {
            const QStringList photos = GalleryFiles(QDir::fromNativeSeparators(action.galxml()));
            m_photos->setEntries(photos);
            append(side[SideValue::GalleryList], photos);
        }
        // For a gallery the action's src holds the skin, and the photos come from the galxml
        // document. Confirm writes src the same way.
        side[SideValue::GallerySkin] = action.src();
        break;
    default:
        break;
    }
    // Stored only now, after the switch has added the rebuilt lists and paths. Confirm reads these
    // values as the old state, so without them a rebuilt list would stand against an empty one.
    SetSideValues(m_action, side);
    if (action.page() > 0)
        m_page->setText(QString::number(action.page()));
    m_email->setText(action.email());
    m_url->setText(action.url());
    m_title->setText(action.wintitle());
    m_content->setPlainText(action.wincontents->nodevalue());
    // A size of 0 or less means that none is set, and is shown as an empty field instead of a
    // number.
    m_width->setText(action.widthpop() > 0 ? QString::number(action.widthpop()) : QString());
    m_height->setText(action.heightpop() > 0 ? QString::number(action.heightpop()) : QString());
    // The comparison ignores case. An action with an empty or unknown target matches no entry and
    // keeps the current one, which is "_blank" after clearInputs.
    for (int i = 0; i < m_target->count(); ++i)
        if (m_target->itemData(i).toString().compare(action.target(), Qt::CaseInsensitive) == 0)
            m_target->setCurrentIndex(i);
    selectSkin(m_gallerySkin, m_gallerySkins, side[SideValue::GallerySkin]);
    selectSkin(m_musicSkin, m_musicSkins, side[SideValue::MusicGui]);
    selectSkin(m_videoSkin, m_videoSkins, side[SideValue::VideoGui]);
    // A text that is no built-in entry, such as "gotoPage(5)", gives the index -1: the box shows
    // nothing while the text field below still holds the full call.
    m_function->setCurrentIndex(m_function->findText(action.fscommand(), Qt::MatchExactly));
    m_functionText->setText(action.fscommand());
    m_jsFunction->setText(action.jsfunction());
    updateClickGroup();
}

// Selects the first skin whose file name is that of file; a skin that is not installed (any
// more) is offered under its own name, so that confirming keeps it.
void TActionListfrm::selectSkin(QComboBox* box, QStringList& paths, const QString& file)
{
    // An action without a skin keeps the entry selected so far, at first the first installed one.
    if (file.isEmpty())
        return;
    // Only the file name counts, without folder or case, so a skin stored with a path from another
    // folder still finds the installed copy of the same name.
    const QString name = QFileInfo(QDir::fromNativeSeparators(file)).fileName();
    for (int i = 0; i < paths.size(); ++i) {
        if (QFileInfo(paths.at(i)).fileName().compare(name, Qt::CaseInsensitive) == 0) {
            box->setCurrentIndex(i);
            return;
        }
    }
    // Path and entry are added together to keep the indexes of list and box in step. paths is the
    // form's own list, so skinOf returns the added path later.
    paths << file;
    box->addItem(QFileInfo(name).completeBaseName());
    box->setCurrentIndex(box->count() - 1);
}

// The counterpart of selectSkin: turns the selected entry into its full path, or into an empty
// string when nothing is selected.
QString TActionListfrm::skinOf(const QComboBox* box, const QStringList& paths) const
{
    const int i = box->currentIndex();
    return i >= 0 && i < paths.size() ? QDir::toNativeSeparators(paths.at(i)) : QString();
}

// Shows the inputs for a kind from 1 to 10, or none for 0. It changes only what is visible; the
// radio buttons and the click check box are left to the caller.
void TActionListfrm::chooseKind(int kind)
{
    m_sheets->setCurrentIndex(kind);
    const auto k = ActionKind(kind);
    m_sheets->setVisible(kind > 0);
    m_titlePanel->setVisible(k == ActionKind::Popup || k == ActionKind::Swf || k == ActionKind::Video);
    // The sheet area takes the height of the sheet shown.
    for (int i = 0; i < m_sheets->count(); ++i)
        m_sheets->widget(i)->setSizePolicy(QSizePolicy::Preferred,
                                           i == kind ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    m_sheets->adjustSize();
    adjustSize();
}

// Returns 0 if the click check box is off, even when a kind is still marked, so switching the box
// off makes Confirm store an action without a kind. Otherwise the index is shifted by one: the
// third button, Email, gives 3.
int TActionListfrm::chosenKind() const
{
    if (!m_clickCheck->isChecked())
        return 0;
    for (int i = 0; i < 10; ++i)
        if (m_kinds[size_t(i)]->isChecked())
            return i + 1;
    return 0;
}

// Only enables or disables. The inputs keep their contents, so switching the box off and on again
// loses nothing.
void TActionListfrm::updateClickGroup()
{
    const bool on = m_clickCheck->isChecked();
    m_kindsBox->setEnabled(on);
    m_sheets->setEnabled(on);
    m_titlePanel->setEnabled(on);
}

void TActionListfrm::showColour(QPushButton* button, const QColor& colour)
{
    button->setStyleSheet(QStringLiteral("background-color: %1; min-width: 36px;").arg(colour.name()));
}

// colour points to the member that newEffect reads later. An invalid colour means that the dialog
// was cancelled, and then neither the member nor the button changes.
void TActionListfrm::chooseColour(QPushButton* button, QColor* colour)
{
    const QColor chosen = QColorDialog::getColor(*colour, this, button->toolTip());
    if (!chosen.isValid())
        return;
    *colour = chosen;
    showColour(button, chosen);
}

QString TActionListfrm::startFolder(const char* key) const
{
    return m_folders ? m_folders->value(QString::fromLatin1(key)).toString() : QString();
}

// Keeps the folder and not the file, under a key of its own for each sort of file: after
// "C:/pics/a.png" the stored text is "C:\pics\" on Windows. The trailing separator marks it as a
// folder when startFolder hands it to the next file dialog.
void TActionListfrm::rememberFolder(const char* key, const QString& file)
{
    if (m_folders)
        m_folders->setValue(QString::fromLatin1(key), QDir::toNativeSeparators(QFileInfo(file).absolutePath() + u'/'));
}

// Takes several pictures at once. One that cannot be converted does not stop the others: its
// message is collected, and the user sees one warning at the end, after the usable files are in
// the list.
void TActionListfrm::addPhotos()
{
    const QStringList chosen = QFileDialog::getOpenFileNames(
        this, windowTitle(), startFolder("ActionGAL"),
        EditorText("CONST_ACTION_FILTER_PHOTO",
                   "All (*.png *.gif *.jpg *.jpeg *.ico *.emf *.wmf);;Portable Network Graphics (*.png);;"
                   "GIF Image (*.gif);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Icons (*.ico);;"
                   "Enhanced Metafiles (*.emf);;Metafiles (*.wmf)"));
    if (chosen.isEmpty())
        return;
    // Files chosen together in one dialog come from the same folder, so the first one is enough.
    rememberFolder("ActionGAL", chosen.first());
    QStringList taken;
    QStringList refused;
    for (const QString& file : chosen) {
        // Lower case makes "A.EMF" count as a metafile too.
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (suffix != QLatin1String("emf") && suffix != QLatin1String("wmf")) {
            taken << file;
            continue;
        }
        // Browsers show no metafiles: the picture is drawn into a PNG.
        try {
            taken << MetafileForBrowser(file, m_dataDir);
        } catch (const LeaflineError& e) {
            refused << e.message();
        }
    }
    m_photos->append(native(taken));
    if (!refused.isEmpty())
        EditorWarning(this, refused.join(u'\n'));
}

// Works like addPhotos, with a conversion for the sound files that NeedsBrowserConversion names;
// the other files are taken as they are.
void TActionListfrm::addMusic()
{
    const QStringList chosen = QFileDialog::getOpenFileNames(
        this, windowTitle(), startFolder("ActionAudio"),
        EditorText("CONST_ACTION_FILTER_MUSIC",
                   "MP3 (*.mp3);;WMA (*.wma);;WAV (*.wav);;AAC (*.aac);;All Support (*.m4a *.m4b *.m4p *.aa *.mp3 "
                   "*.mp2 *.mp4 *.wma *.aac *.ac3 *.mka *.ogg *.aif *.aiff *.ra *.ram *.wav *.ape *.cue *.au "
                   "*.flac)"));
    if (chosen.isEmpty())
        return;
    rememberFolder("ActionAudio", chosen.first());
    QStringList taken;
    QStringList refused;
    for (const QString& file : chosen) {
        if (!NeedsBrowserConversion(file)) {
            taken << file;
            continue;
        }
        // Override cursors form a stack, so each one set needs one restore. The catch below lets
        // failures run on to the restore too, and the warning after the loop appears with the
        // normal pointer.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            taken << ConvertForBrowser(file, m_dataDir);
        } catch (const LeaflineError& e) {
            refused << e.message();
        }
        QApplication::restoreOverrideCursor();
    }
    m_music->append(native(taken));
    if (!refused.isEmpty())
        EditorWarning(this, EditorText("CONST_PE_CONVERT_FAILED",
                                       "This file cannot be converted into a format the book can play:") +
                                u'\n' + refused.join(u'\n'));
}

// Serves both the video and the SWF field. Only a video can go through the conversion; if that
// fails, the field keeps its old text, though the folder is already remembered.
void TActionListfrm::chooseFile(QLineEdit* field, const char* folderKey, const QString& filter)
{
    const QString chosen = QFileDialog::getOpenFileName(this, windowTitle(), startFolder(folderKey), filter);
    if (chosen.isEmpty())
        return;
    rememberFolder(folderKey, chosen);
    QString file = chosen;
    if (field == m_video && NeedsBrowserConversion(chosen)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            file = ConvertForBrowser(chosen, m_dataDir);
        } catch (const LeaflineError& e) {
            // This path returns early, so the wait cursor has to go here, before the warning waits
            // for the user.
            QApplication::restoreOverrideCursor();
            EditorWarning(this, EditorText("CONST_PE_CONVERT_FAILED",
                                           "This file cannot be converted into a format the book can play:") +
                                    u'\n' + e.message());
            return;
        }
        QApplication::restoreOverrideCursor();
    }
    field->setText(QDir::toNativeSeparators(file));
}

// Builds the effect from the hover group. The caller owns the returned object; Confirm puts it
// straight into a unique_ptr.
Teffmenter* TActionListfrm::newEffect() const
{
    auto* effect = new Teffmenter;
    if (m_clickOnly) {
        // The hover group is not shown: the element keeps its hover effect.
        effect->Assign(m_effect);
        return effect;
    }
    // With the check box off the new effect goes back as constructed, without id or parameters
    // from the form.
    if (!m_hoverCheck->isChecked())
        return effect;
    for (int i = 0; i < 6; ++i)
        if (m_effects[size_t(i)]->isChecked())
            effect->id = i + 1;
    // The inverse of the reading in Load. rgb() carries the alpha value in its top byte, so opaque
    // red is 0xFFFF0000; the mask leaves 0xFF0000, stored as "16711680".
    const auto rgb = [](const QColor& c) { return QString::number(c.rgb() & 0xFFFFFFu); };
    switch (effect->id()) {
    case 1:
        effect->Param1 = trimmed(m_borderWidth);
        effect->Param2 = rgb(m_borderColour);
        break;
    case 2:
        // Stored with a point, as the player reads it.
        effect->Param1 = trimmed(m_zoom).replace(decimalSeparator(), u'.');
        break;
    case 4:
        effect->Param1 = trimmed(m_glow);
        effect->Param2 = rgb(m_glowColour);
        break;
    default:
        break;
    }
    return effect;
}

// Returns true in every case so that it can end a condition in Confirm: the && chain reaches it
// only after a check has failed, and its result then leads to the return. The focus moves to the
// field once the warning is closed.
bool TActionListfrm::refused(const QString& message, QWidget* field)
{
    EditorWarning(this, message);
    field->setFocus();
    return true;
}

// Both checks come before anything is built or stored, so a refused link or e-mail address leaves
// the dialog open and the working copies unchanged. They apply only to the chosen kind.
void TActionListfrm::Confirm()
{
    const int kind = chosenKind();
    const auto k = ActionKind(kind);
    if (k == ActionKind::Link && !IsSafeLinkAddress(trimmed(m_url)) &&
        refused(EditorText("CONST_ACTION_BADLINK", "This link cannot be used. Please enter a web address (http:// or "
                                                   "https://) or a page of the book."),
                m_url))
        return;
    if (k == ActionKind::Email && !IsValidEmailAddress(trimmed(m_email)) &&
        refused(EditorText("CONST_ACTION_BADEMAIL", "Please enter a valid e-mail address, such as name@example.com."),
                m_email))
        return;

    const std::unique_ptr<Teffmenter> effect(newEffect());
    // The inputs of the other kinds are copied as well, so a text typed under one kind is not lost
    // by choosing another.
    Taction next;
    next.actionid = kind;
    next.page = GotoPageField(m_page->text());
    next.email = trimmed(m_email);
    // An address the book would not follow is not kept under another kind either.
    next.url = IsSafeLinkAddress(trimmed(m_url)) ? trimmed(m_url) : QString();
    next.wintitle = trimmed(m_title);
    next.wincontents->nodevalue = m_content->toPlainText().trimmed();
    next.widthpop = PopupSizeField(m_width->text());
    next.heightpop = PopupSizeField(m_height->text());
    next.fscommand = trimmed(m_functionText);
    next.jsfunction = trimmed(m_jsFunction);
    if (k == ActionKind::Link) {
        // A link without a target opens in a new window, as "_blank" does.
        const QString target = m_target->currentData().toString();
        // For an action without a target the box shows "_blank". Storing that would make an
        // untouched link differ from the old one, so the target stays empty. If "_self" is chosen
        // it is stored, and a "_blank" that was there before is kept.
        const bool sameAsNone = target == QLatin1String("_blank") && m_action.target().isEmpty();
        next.target = sameAsNone ? QString() : target;
    }
    const QString videoSkin = skinOf(m_videoSkin, m_videoSkins);
    const QString musicSkin = skinOf(m_musicSkin, m_musicSkins);
    const QString gallerySkin = skinOf(m_gallerySkin, m_gallerySkins);
    switch (k) {
    case ActionKind::Video:
        next.src = trimmed(m_video);
        next.gui = videoSkin;
        break;
    // Only the skin is set here, and src stays empty: the chosen sound files travel in the
    // MusicList side value.
    case ActionKind::Music:
        next.gui = musicSkin;
        break;
    case ActionKind::Swf:
        next.src = trimmed(m_swf);
        break;
    case ActionKind::Gallery:
        next.src = gallerySkin;
        break;
    default:
        break;
    }
    // Starts from the old side values so that those without an input in the form are carried over,
    // and then replaces the ones the user can edit.
    ActionSideValues side = SideValuesOf(m_action);
    side[SideValue::VideoFile] = trimmed(m_video);
    side[SideValue::VideoGui] = videoSkin;
    side[SideValue::MusicGui] = musicSkin;
    side[SideValue::SwfFile] = trimmed(m_swf);
    side[SideValue::GallerySkin] = gallerySkin;
    // Joined with "|", the separator at which Load splits the lists again.
    side[SideValue::GalleryList] = m_photos->entries().join(u'|');
    side[SideValue::MusicList] = m_music->entries().join(u'|');

    // Has to run before the working copies are overwritten below, since they are the old state in
    // this comparison.
    m_changed = ActionChanged(m_action, SideValuesOf(m_action), m_effect, next, side, *effect);
    if (m_changed) {
        // The working copies take the new action; the playlist path stays theirs.
        side[SideValue::MusicXml] = SideValuesOf(m_action)[SideValue::MusicXml];
        // next is never given a galxml, so the path is saved before AssignContent and put back
        // after it.
        const QString galleryDocument = m_action.galxml();
        m_action.AssignContent(next);
        m_action.galxml = galleryDocument;
        SetSideValues(m_action, side);
        m_effect.Assign(*effect);
        // The handler is optional. It runs after the working copies are complete and before the
        // dialog closes.
        if (m_onChange)
            m_onChange(m_action, m_effect);
    }
    // The result is mrOk even if nothing changed; callers learn about a change from Changed() or
    // the handler.
    done(mrOk);
}

// Load and Confirm register side values for m_action with SetSideValues. They are dropped here,
// while m_action still exists, because members are destroyed after this body has run.
TActionListfrm::~TActionListfrm() { ForgetSideValues(m_action); }

// Runs the dialog for the click action alone, so the effect handed to onChange is the one passed
// in. The handler must be set before exec, because Confirm calls it while the dialog is still
// running. The result is false after a cancel as well: Load clears the flag, and Confirm alone can
// set it.
bool OpenActionDialog(QWidget* parent, TPageEditConfig* folders, const QString& dataDir, const Taction& action,
                      const Teffmenter& effect, const TActionListfrm::ChangeHandler& onChange)
{
    TActionListfrm dialog(folders, dataDir, parent);
    dialog.SetClickOnly(true);
    dialog.Load(action, effect);
    dialog.SetChangeHandler(onChange);
    dialog.exec();
    return dialog.Changed();
}

} // namespace leafline
