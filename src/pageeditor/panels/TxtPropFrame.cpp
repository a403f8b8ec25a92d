/*
 * Edits the font, layout, spacing and letter case of a text, plus its effects or its style
 * depending on the mode. m_values is the baseline taken from the loaded element: handlers compare
 * against it to drop edits that change nothing, and colour, spacing and content are changed
 * directly in it because no input control holds them. The other values stay in their controls
 * until ApplyTo merges both sources. Effects take a separate path through the scratch text
 * m_effects, which the effect dialog edits and ApplyTo copies from.
 */
#include "pageeditor/panels/TxtPropFrame.h"
#include "foundation/UILang.h"
#include "model/BookProj.h"
#include "pageeditor/TextEffectRules.h"
#include "pageeditor/panels/OtherSpaceForm.h"
#include "pageeditor/panels/TxtEffectForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace leafline {

namespace {

// Looks the caption up in the user interface texts and uses the built-in English one when the
// lookup gives an empty string.
QString menuText(const char* key, const char* fallback)
{
    const QString found = GetMenuText(QString::fromLatin1(key));
    return found.isEmpty() ? QString::fromUtf8(fallback) : found;
}

QToolButton* toolButton(QWidget* parent, const char* name, const char* caption, const char* hint, bool checkable)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromUtf8(caption));
    b->setToolTip(QString::fromUtf8(hint));
    b->setCheckable(checkable);
    b->setMinimumSize(28, 26);
    return b;
}

} // namespace

TTxtPropFrame::TTxtPropFrame(Mode mode, QWidget* parent) : TPropertyPanel(mode, 0, true, parent), m_mode(mode)
{
    setObjectName(QStringLiteral("fr_txtprop"));

    m_font = new QComboBox(this);
    m_font->setObjectName(QStringLiteral("cb_font"));
    m_font->setEditable(true);
    m_font->addItems(QFontDatabase::families());
    // A typed font name stays in the edit field and is not added to the list of installed
    // families.
    m_font->setInsertPolicy(QComboBox::NoInsert);
    addRow("font", QStringLiteral("Font"), m_font);

    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("cb_size"));
    m_size->setEditable(true);
    m_size->setInsertPolicy(QComboBox::NoInsert);
    for (int size : FontSizes)
        m_size->addItem(QString::number(size));
    // The pattern also accepts an empty field, so the user can clear it; the textEdited handler
    // below deals with that case.
    m_size->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_size));
    addRow("size", QStringLiteral("Size"), m_size);

    m_color = new QPushButton(this);
    m_color->setObjectName(QStringLiteral("rbt_color"));
    m_color->setToolTip(QStringLiteral("Font color"));
    addRow("color", QStringLiteral("Color"), m_color);

    auto* styleRow = new QWidget(this);
    auto* styles = new QHBoxLayout(styleRow);
    styles->setContentsMargins(0, 0, 0, 0);
    m_bold = toolButton(styleRow, "rbt_bold", "B", "Bold", true);
    m_italic = toolButton(styleRow, "rbt_italic", "I", "Italic", true);
    m_underline = toolButton(styleRow, "rbt_underline", "U", "Underline", true);
    for (QToolButton* b : {m_bold, m_italic, m_underline}) {
        styles->addWidget(b);
        // The button toggles as it is pressed, and the change is applied at once.
        connect(b, &QToolButton::toggled, this, [this] { changed(); });
    }
    styles->addStretch();
    addRow("fontstyle", QStringLiteral("Style"), styleRow);

    auto* alignRow = new QWidget(this);
    auto* aligns = new QHBoxLayout(alignRow);
    aligns->setContentsMargins(0, 0, 0, 0);
    m_align = new QButtonGroup(this);
    m_align->setExclusive(true);
    const char* const alignButtons[4][3] = {{"rbt_left", "\u2190", "left-aligned"},
                                            {"rbt_center", "\u2194", "centre-aligned"},
                                            {"rbt_right", "\u2192", "right-aligned"},
                                            {"rbt_justify", "\u2261", "Justify align"}};
    for (int i = 0; i < 4; ++i) {
        QToolButton* b = toolButton(alignRow, alignButtons[i][0], alignButtons[i][1], alignButtons[i][2], true);
        // The position in the row is the button's id, from 0 for left to 3 for justify.
        // AlignButton and AlignValue translate between this id and the element's value, so
        // reordering the table would change what is stored.
        m_align->addButton(b, i);
        aligns->addWidget(b);
    }
    aligns->addStretch();
    // Only a button whose pressed state changed applies.
    connect(m_align, &QButtonGroup::idClicked, this, [this](int id) {
        // idClicked also arrives when the pressed button is clicked again. If the loaded alignment
        // belongs to button 1, a click on button 1 is dropped here and a click on button 2 goes on
        // to changed().
        if (AlignButton(m_values.align) != id)
            changed();
    });
    addRow("align", QStringLiteral("Alignment"), alignRow);

    m_selectable = new QCheckBox(QStringLiteral("Selectable"), this);
    m_selectable->setObjectName(QStringLiteral("ck_selectable"));
    form()->addRow(m_selectable);
    connect(m_selectable, &QCheckBox::toggled, this, [this] { changed(); });

    auto* textRow = new QWidget(this);
    auto* texts = new QHBoxLayout(textRow);
    texts->setContentsMargins(0, 0, 0, 0);
    QToolButton* leading = toolButton(textRow, "rbt_leading", "\u2195", "Line and paragraph spacing", false);
    QToolButton* spacing = toolButton(textRow, "rbt_spacing", "\u2194", "Spacing", false);
    QToolButton* textCase = toolButton(textRow, "rbt_case", "Aa", "Change case", false);
    m_leadingMenu = spacingMenu(true);
    m_spacingMenu = spacingMenu(false);
    m_caseMenu = new QMenu(this);
    m_caseMenu->setObjectName(QStringLiteral("pm_case"));
    const std::pair<TextCase, QString> cases[] = {
        {TextCase::Sentences, menuText("MENU_TXTPROP_FIRSTUC", "Sentence case")},
        {TextCase::Words, menuText("MENU_TXTPROP_ALLFIRSTUC", "Capitalize Each Word")},
        {TextCase::Upper, menuText("MENU_TXTPROP_ALLUC", "UPPER CASE")},
        {TextCase::Lower, menuText("MENU_TXTPROP_ALLLC", "lower case")},
        {TextCase::Toggle, menuText("MENU_TXTPROP_CHANGULC", "tOGGLE cASE")},
    };
    for (const auto& [entryCase, caption] : cases) {
        // Copied to a plain local because C++ before C++20 cannot capture a structured binding in
        // a lambda.
        const TextCase which = entryCase;
        connect(m_caseMenu->addAction(caption), &QAction::triggered, this, [this, which] { changeCase(which); });
    }
    for (const auto& [button, menu] :
         {std::pair{leading, m_leadingMenu}, std::pair{spacing, m_spacingMenu}, std::pair{textCase, m_caseMenu}}) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        texts->addWidget(button);
    }
    texts->addStretch();
    addRow("text", QStringLiteral("Text"), textRow);

    // Plain text shows its entrance and leave effects; dynamic and bubble text their style.
    if (mode == Plain) {
        auto* effectRow = new QWidget(this);
        auto* effects = new QHBoxLayout(effectRow);
        effects->setContentsMargins(0, 0, 0, 0);
        m_effect = new QLabel(effectRow);
        m_effect->setObjectName(QStringLiteral("lb_effectname"));
        m_effect->setMinimumWidth(120);
        QToolButton* chooseEffect = toolButton(effectRow, "rbt_effect", "...", "Set effect when element in/out", false);
        effects->addWidget(m_effect, 1);
        effects->addWidget(chooseEffect);
        addRow("effect", QStringLiteral("Effect"), effectRow);
        // Created together with m_effect and for plain text only. In the other modes both stay
        // null, which is how loadElement, ApplyTo and ChooseEffects know that there are no effects
        // to handle.
        m_effects = std::make_unique<Ttxt>();
        connect(chooseEffect, &QToolButton::clicked, this, &TTxtPropFrame::ChooseEffects);
    } else {
        const StyleRow style = addStyleRow(mode == Dynamic ? "dytxt" : "bubbles",
                                           mode == Dynamic ? QStringLiteral("Dynamic TXT") : QStringLiteral("Bubbles"),
                                           mode == Dynamic ? StyleFamily::DynamicText : StyleFamily::Bubbles);
        m_styleThumb = style.thumbnail;
        m_style = style.name;
    }
    m_action = addActionRow();

    // activated is emitted for a choice by the user and not when loadElement sets the index or the
    // text.
    connect(m_font, &QComboBox::activated, this, [this] { changed(); });
    // editingFinished also arrives when the field merely loses focus, so the text is compared with
    // the loaded font before it counts as a change.
    connect(m_font->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (m_font->currentText() != m_values.font)
            changed();
    });
    connect(m_size, &QComboBox::activated, this, [this] { changed(); });
    connect(m_size->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (typed.isEmpty()) {
            // An emptied field reads "12"; the change counts once it is finished.
            const Loading quiet(*this);
            // setEditText does not emit textEdited, so this handler is not entered again by its
            // own correction.
            m_size->setEditText(SizeFieldText(typed));
        }
    });
    // The text passes through SizeFieldText here just as in ApplyTo, so the comparison uses the
    // very number that would be written.
    connect(m_size->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (SizeFieldText(m_size->currentText()).toInt() != m_values.size)
            changed();
    });
    connect(m_color, &QPushButton::clicked, this, [this] {
        const QColor chosen =
            QColorDialog::getColor(PickerOfRgb(m_values.color), this, QString(), QColorDialog::DontUseNativeDialog);
        if (chosen.isValid())
            ChooseColor(chosen);
    });
    finishCreation();
}

bool TTxtPropFrame::Shows(const TBaseElem& element) const
{
    switch (m_mode) {
    case Dynamic:
        return dynamic_cast<const Tdytxt*>(&element) != nullptr;
    case Bubble:
        return dynamic_cast<const Tbutxt*>(&element) != nullptr;
    case Plain:
        break;
    }
    // Dynamic and bubble texts are Ttxt objects too, so a test for Ttxt alone would make the plain
    // panel claim them as well.
    return dynamic_cast<const Ttxt*>(&element) && !dynamic_cast<const Tdytxt*>(&element) &&
           !dynamic_cast<const Tbutxt*>(&element);
}

// Builds the line spacing menu (lines true) or the letter spacing menu. An entry is known by its
// position, which chooseSpacing uses as an index into SpacingValues: "Regular" is entry 2 and
// takes SpacingValues.at(2). The captions must therefore keep the order of that table. The last
// entry passes -1, which asks the user for a number.
QMenu* TTxtPropFrame::spacingMenu(bool lines)
{
    auto* menu = new QMenu(this);
    menu->setObjectName(lines ? QStringLiteral("pm_leading") : QStringLiteral("pm_spacing"));
    const std::pair<const char*, const char*> entries[] = {{"MENU_TXTPROP_COMPACT", "Compact"},
                                                           {"MENU_TXTPROP_DENSE", "Dense"},
                                                           {"MENU_TXTPROP_REGULAR", "Regular"},
                                                           {"MENU_TXTPROP_SPARSE", "Sparse"},
                                                           {"MENU_TXTPROP_LOOSE", "Loose"}};
    for (int i = 0; i < int(std::size(entries)); ++i) {
        QAction* entry = menu->addAction(menuText(entries[i].first, entries[i].second));
        entry->setCheckable(true);
        connect(entry, &QAction::triggered, this, [this, lines, i] { chooseSpacing(lines, i); });
    }
    connect(menu->addAction(menuText("MENU_TXTPROP_OTHERINTERVAL", "Other Spacing...")), &QAction::triggered, this,
            [this, lines] { chooseSpacing(lines, -1); });
    // The entry of the current value is checked when the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, lines] {
        // Clicking a checkable entry flips its mark by itself, so the marks are set afresh from
        // m_values on opening. The loop stops before "Other Spacing...", which has no mark.
        const int current = SpacingEntry(lines ? m_values.leading : m_values.letterspacing);
        const QList<QAction*> actions = menu->actions();
        for (int i = 0; i < int(SpacingValues.size()); ++i)
            actions.at(i)->setChecked(i == current);
    });
    return menu;
}

// value refers into m_values, so the assignment puts the new spacing where ApplyTo will read it,
// and it has to come before changed(). The dialog is given the present value; if it returns the
// same number, nothing is reported.
void TTxtPropFrame::chooseSpacing(bool lines, int entry)
{
    int& value = lines ? m_values.leading : m_values.letterspacing;
    const int chosen = entry >= 0 ? SpacingValues.at(size_t(entry)) : TotherSpaceFrm::Ask(this, lines, value);
    if (chosen == value)
        return;
    value = chosen;
    changed();
}

// Works on the content held in m_values, as the panel has no field for the text itself. A text
// that already has the chosen case comes back equal and causes no change.
void TTxtPropFrame::changeCase(TextCase mode)
{
    const QString changedText = ChangeCase(m_values.content, mode);
    if (changedText == m_values.content)
        return;
    m_values.content = changedText;
    changed();
}

void TTxtPropFrame::ChooseColor(const QColor& color)
{
    const quint32 rgb = RgbOfPicker(color);
    // Compared in the element's own colour form, so picking the present colour again has no
    // effect.
    if (rgb == m_values.color)
        return;
    m_values.color = rgb;
    showColor();
    changed();
}

void TTxtPropFrame::showColor()
{
    const QColor color = PickerOfRgb(m_values.color);
    m_color->setText(color.name());
    // The selector names the button, so it must match the object name given in the constructor or
    // the colours will not show.
    m_color->setStyleSheet(
        QStringLiteral("QPushButton#rbt_color { background: %1; color: %2; }")
            .arg(color.name(), color.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black")));
}

void TTxtPropFrame::loadElement(const TBaseElem& element)
{
    const auto* text = dynamic_cast<const Ttxt*>(&element);
    if (!text)
        return;
    // From here on the handlers measure edits against these values, so they have to be replaced
    // before the controls are filled.
    m_values = TextValuesOf(*text);
    if (m_font->findText(m_values.font, Qt::MatchFixedString) >= 0)
        m_font->setCurrentIndex(m_font->findText(m_values.font, Qt::MatchFixedString));
    // Set after the index, because selecting an item overwrites the edit text. The search ignores
    // case, so for an element with "arial" the item "Arial" is selected while the field still
    // reads "arial" and later compares as unchanged. A font that is not installed is shown by its
    // name as well.
    m_font->setEditText(m_values.font);
    m_size->setEditText(QString::number(m_values.size));
    showColor();
    m_bold->setChecked(m_values.bold);
    m_italic->setChecked(m_values.italic);
    m_underline->setChecked(m_values.underline);
    m_align->button(AlignButton(m_values.align))->setChecked(true);
    m_selectable->setChecked(m_values.selectable);
    if (m_effect) {
        // The dialog starts from the element as it is: its preview shows the element's text
        // with its effects.
        m_effects->AssignContent(*text);
        // An element without effects gives an empty text; the translated wording is then used, or
        // "No Effect" if there is none.
        const QString effects = EffectLabelText(*text);
        const QString none = GetConstText(QStringLiteral("CONST_PE_NOEFFECT"));
        setFittedText(m_effect, effects.isEmpty() ? (none.isEmpty() ? QStringLiteral("No Effect") : none) : effects);
    }
    if (m_style) {
        // srcorg takes precedence; src is consulted when it is empty, and is read through the
        // derived class.
        QString style = text->srcorg();
        if (style.isEmpty()) {
            if (const auto* dynamic = dynamic_cast<const Tdytxt*>(text))
                style = dynamic->src();
            else if (const auto* bubble = dynamic_cast<const Tbutxt*>(text))
                style = bubble->src();
        }
        showStyle(m_styleThumb, m_style, style);
    }
    showAction(m_action, text->action->actionid());
}

void TTxtPropFrame::ApplyTo(TBaseElem& element) const
{
    TPropertyPanel::ApplyTo(element);
    auto* text = dynamic_cast<Ttxt*>(&element);
    if (!text)
        return;
    // The copy brings along colour, spacing and content, which have no control to read; the
    // assignments below replace the rest with what the controls show.
    TextValues values = m_values;
    // A blank font field does not erase the font: the loaded one is kept. Otherwise surrounding
    // spaces are dropped, so " Arial " is stored as "Arial".
    values.font = m_font->currentText().trimmed().isEmpty() ? m_values.font : m_font->currentText().trimmed();
    values.size = SizeFieldText(m_size->currentText()).toInt();
    values.bold = m_bold->isChecked();
    values.italic = m_italic->isChecked();
    values.underline = m_underline->isChecked();
    values.align = AlignValue(m_align->checkedId());
    values.selectable = m_selectable->isChecked();
    ApplyTextValues(*text, values);
    if (m_effects) {
        // Runs on each apply, even if just the size was edited. This is harmless to the effects
        // because loadElement filled m_effects from the element, so they are written back as they
        // were unless the dialog changed them.
        CopyTextEffects(*text, *m_effects);
    }
}

// The dialog edits m_effects and not the element; the new effects reach the element when ApplyTo
// runs. The signal is emitted after a cancelled dialog too, with false, so receivers must check
// the flag.
void TTxtPropFrame::ChooseEffects()
{
    if (!m_effects || PanelLoading())
        return;
    emit effectChosen(OpenTextEffectDialog(*m_effects, this));
}

} // namespace leafline
