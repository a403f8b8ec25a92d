/*
 * Shows a dialog filled from a font object and writes the fields back on OK. The constructor
 * decides from the kind and the object's real type which rows exist; m_text, m_url and m_backColor
 * stay null for missing rows, and store() tests for that. The chosen colours live in a property of
 * their buttons. accept() closes the dialog only when store() succeeds, so the object is either
 * written in full or left as it was.
 */
#include "workspace/ui/FontForm.h"

#include "foundation/UILang.h"
#include "model/MainProject.h"
#include "workspace/DesignSettings.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace leafline {
namespace {

// The property holds the colour that colorOf() reads back; the style sheet and the accessible
// description only present it. Change a colour through this function, or what is shown and what is
// stored drift apart.
void showColor(QPushButton* button, const QColor& color)
{
    button->setProperty("color", color);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; min-width: 48px; border: 1px solid #8a8a8a; }")
            .arg(color.name()));
    button->setAccessibleDescription(color.name());
}

QColor colorOf(const QPushButton* button) { return button->property("color").value<QColor>(); }

QPushButton* colorButton(const char* name, const QColor& color, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    showColor(button, color);
    QObject::connect(button, &QPushButton::clicked, button, [button] {
        const QColor chosen = QColorDialog::getColor(colorOf(button), button->window());
        // getColor() returns an invalid colour when its dialog is cancelled; the button then keeps
        // the old one.
        if (chosen.isValid())
            showColor(button, chosen);
    });
    return button;
}

QToolButton* styleButton(const char* name, const char* caption, bool on, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(QLatin1String(caption));
    button->setCheckable(true);
    button->setChecked(on);
    // Strong focus lets the button take the focus by click as well as by the Tab key.
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

// The form keeps a reference to font, so the object must outlive it.
TFontForm::TFontForm(TFontObj& font, Kind kind, QWidget* parent) : TBaseForm(parent), m_font(font), m_kind(kind)
{
    setObjectName(QStringLiteral("TFontForm"));
    setWindowTitle(QStringLiteral("Font Setting"));
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(16, 12, 16, 12);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // The cast gives null when the object is no TMyFont; the text and link rows are then left out,
    // whatever kind says.
    auto* myFont = dynamic_cast<TMyFont*>(&font);
    if (kind != Kind::Plain && myFont) {
        m_text = new QLineEdit(myFont->Text(), body());
        m_text->setObjectName(QStringLiteral("rdt_text"));
        auto* textLabel =
            new QLabel(kind == Kind::Logo ? QStringLiteral("Logo Text") : QStringLiteral("Magazine Name"), body());
        textLabel->setObjectName(kind == Kind::Logo ? QStringLiteral("lb_logo_text") : QStringLiteral("lb_magname"));
        textLabel->setBuddy(m_text);
        form->addRow(textLabel, m_text);
        m_url = new QLineEdit(myFont->Url(), body());
        m_url->setObjectName(QStringLiteral("rdt_url"));
        auto* urlLabel = new QLabel(QStringLiteral("URL"), body());
        urlLabel->setObjectName(QStringLiteral("lb_url"));
        urlLabel->setBuddy(m_url);
        form->addRow(urlLabel, m_url);
    }
    m_name = new QFontComboBox(body());
    m_name->setObjectName(QStringLiteral("rcb_font"));
    // An object without a font name starts with Arial, and OK then stores the family shown in the
    // box.
    m_name->setCurrentFont(QFont(font.Name().isEmpty() ? QStringLiteral("Arial") : QString(font.Name())));
    auto* nameLabel = new QLabel(QStringLiteral("Font"), body());
    nameLabel->setObjectName(QStringLiteral("lb_font"));
    nameLabel->setBuddy(m_name);
    form->addRow(nameLabel, m_name);
    m_size = new QComboBox(body());
    m_size->setObjectName(QStringLiteral("rcb_size"));
    // Editable, so that a size outside the list, such as 11, can be shown and typed. store()
    // checks what was typed.
    m_size->setEditable(true);
    m_size->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("12"),
                      QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20")});
    m_size->setEditText(QString::number(font.Size()));
    auto* sizeLabel = new QLabel(QStringLiteral("Size"), body());
    sizeLabel->setObjectName(QStringLiteral("lb_size"));
    sizeLabel->setBuddy(m_size);
    form->addRow(sizeLabel, m_size);
    auto* styles = new QWidget(body());
    auto* stylesLayout = new QHBoxLayout(styles);
    stylesLayout->setContentsMargins(0, 0, 0, 0);
    m_bold = styleButton("rbt_bold", "B", font.Bold(), styles);
    m_bold->setToolTip(QStringLiteral("Bold"));
    m_underline = styleButton("rbt_underline", "U", font.Underline(), styles);
    m_underline->setToolTip(QStringLiteral("Underline"));
    m_italic = styleButton("rbt_italic", "I", font.Italic(), styles);
    m_italic->setToolTip(QStringLiteral("Italic"));
    stylesLayout->addWidget(m_bold);
    stylesLayout->addWidget(m_underline);
    stylesLayout->addWidget(m_italic);
    stylesLayout->addStretch();
    auto* styleLabel = new QLabel(QStringLiteral("Style"), body());
    styleLabel->setObjectName(QStringLiteral("lb_style"));
    styleLabel->setBuddy(m_bold);
    form->addRow(styleLabel, styles);
    // FontColor() turns the stored value into a QColor for the button; store() goes the other way
    // with FontColorValue().
    m_color = colorButton("rcc_font", FontColor(font.Color()), body());
    auto* colorLabel = new QLabel(QStringLiteral("Font Color"), body());
    colorLabel->setObjectName(QStringLiteral("lb_font_color"));
    colorLabel->setBuddy(m_color);
    form->addRow(colorLabel, m_color);
    // The background row needs both a TLogo object and Kind::Logo. Otherwise m_backColor stays
    // null and store() leaves the logo's background alone.
    if (auto* logo = dynamic_cast<TLogo*>(&font); logo && kind == Kind::Logo) {
        m_backColor = colorButton("rcc_back", FontColor(logo->BackColor()), body());
        auto* backLabel = new QLabel(QStringLiteral("Background Color"), body());
        backLabel->setObjectName(QStringLiteral("lb_back_color"));
        backLabel->setBuddy(m_backColor);
        form->addRow(backLabel, m_backColor);
    }
    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(ok, &QPushButton::clicked, this, &TFontForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TFontForm::reject);
    setMinimumWidth(380);
    finishCreation();
}

int TFontForm::Execute(TFontObj& font, Kind kind, QWidget* parent)
{
    TFontForm form(font, kind, parent);
    // Any result other than mrOk is reported as mrCancel, so callers have two cases to handle.
    return form.exec() == mrOk ? mrOk : mrCancel;
}

bool TFontForm::store()
{
    bool whole = false;
    // The size is parsed before the first assignment, so a refused size leaves the whole object
    // unchanged. " 12 " gives 12; "10.5", "12pt" and an empty field are refused.
    const int size = m_size->currentText().trimmed().toInt(&whole);
    if (!whole)
        return false;
    // m_text and m_url are created together, so testing m_text covers both.
    if (auto* myFont = dynamic_cast<TMyFont*>(&m_font); myFont && m_text) {
        myFont->Text = m_text->text();
        myFont->Url = m_url->text();
    }
    m_font.Name = m_name->currentFont().family();
    m_font.Size = size;
    m_font.SetBold(m_bold->isChecked());
    m_font.SetItalic(m_italic->isChecked());
    m_font.SetUnderline(m_underline->isChecked());
    m_font.Color = FontColorValue(colorOf(m_color));
    if (auto* logo = dynamic_cast<TLogo*>(&m_font); logo && m_backColor)
        logo->BackColor = FontColorValue(colorOf(m_backColor));
    return true;
}

void TFontForm::accept()
{
    if (!store()) {
        // The language text may be empty; the built-in sentence then takes its place. Both put the
        // typed size into %1.
        const QString text = GetConstText(QStringLiteral("LANG_FONT_SIZE_ERROR"));
        QMessageBox::warning(this, windowTitle(),
                             text.isEmpty() ? QStringLiteral("\"%1\" is not a valid size.").arg(m_size->currentText())
                                            : text.arg(m_size->currentText()));
        // The dialog stays open with the focus on the size, because done() is not reached.
        m_size->setFocus();
        return;
    }
    done(mrOk);
}

// Nothing is undone here, since the fields reach the object only through store().
void TFontForm::reject() { done(mrCancel); }

} // namespace leafline
