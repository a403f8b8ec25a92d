/*
 * Implements what the property panels share: building captioned rows, filling the common fields
 * and reporting user changes. A derived constructor adds its rows through the helpers and ends
 * with finishCreation, which translates them and derives the accessible names. Load raises the
 * loading counter, fills the common fields and then calls loadElement; while the counter is above
 * zero changed() stays silent. Outside a filling, changed() passes the panel's kind and sub-kind
 * to the request callback, whose owner is expected to call ApplyTo.
 */
#include "pageeditor/panels/PropertyPanel.h"
#include "foundation/UILang.h"
#include "foundation/ui/TranslateForm.h"
#include "model/BookProj.h"
#include "pageeditor/PropertyRules.h"
#include "pageeditor/ui/StyleListForm.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace leafline {

namespace {

QSpinBox* numberField(QWidget* parent, const char* name, int minimum)
{
    auto* field = new QSpinBox(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setRange(minimum, PositionLimit);
    // A typed number counts once it is finished (Enter or leaving the field), the arrows at once.
    field->setKeyboardTracking(false);
    return field;
}

} // namespace

TPropertyPanel::TPropertyPanel(int kind, int sub, bool commonRows, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_sub(sub), m_common(commonRows)
{
    m_form = new QFormLayout(this);
    m_form->setContentsMargins(0, 0, 0, 0);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Without common rows the five field pointers stay null, which is why Load and ApplyTo test
    // m_common before they touch them.
    if (!commonRows)
        return;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("ed_name"));
    addRow("name", QStringLiteral("Name"), m_name);
    m_left = numberField(this, "ed_left", -PositionLimit);
    m_top = numberField(this, "ed_top", -PositionLimit);
    m_width = numberField(this, "ed_width", 0);
    m_height = numberField(this, "ed_height", 0);
    addRow("left", QStringLiteral("X"), m_left);
    addRow("top", QStringLiteral("Y"), m_top);
    addRow("width", QStringLiteral("Width"), m_width);
    addRow("height", QStringLiteral("Height"), m_height);
    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        // Leaving the field without typing also emits editingFinished. Clearing the flag before
        // the call keeps Enter and the later loss of focus from sending the same change twice.
        if (m_name->isModified()) {
            m_name->setModified(false);
            changed();
        }
    });
    for (QSpinBox* field : {m_left, m_top, m_width, m_height})
        connect(field, &QSpinBox::valueChanged, this, &TPropertyPanel::changed);
}

void TPropertyPanel::addRow(const char* name, const QString& caption, QWidget* field)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("lb_") + QLatin1String(name));
    label->setBuddy(field);
    // A first name in the untranslated caption; finishCreation replaces it with the label's final
    // text.
    field->setAccessibleName(caption);
    m_form->addRow(label, field);
}

TPropertyPanel::StyleRow TPropertyPanel::addStyleRow(const char* name, const QString& caption,
                                                     std::optional<StyleFamily> family)
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    StyleRow style{new QLabel(box), new QLabel(box)};
    style.thumbnail->setObjectName(QStringLiteral("img_style"));
    style.thumbnail->setFixedSize(32, 32);
    style.name->setObjectName(QStringLiteral("lb_stylename"));
    style.name->setMinimumWidth(100);
    row->addWidget(style.thumbnail);
    row->addWidget(style.name, 1);
    // Without a family the row only displays the style, and the returned button stays null.
    if (family) {
        style.button = new QToolButton(box);
        style.button->setObjectName(QStringLiteral("rbt_style"));
        style.button->setArrowType(Qt::DownArrow);
        const QString hint = GetConstText(QStringLiteral("CONST_PE_CHOOSESTYLE"));
        style.button->setToolTip(hint.isEmpty() ? QStringLiteral("Choose a style") : hint);
        row->addWidget(style.button);
        QLabel* thumbnail = style.thumbnail;
        QToolButton* button = style.button;
        const StyleFamily which = *family;
        connect(button, &QToolButton::clicked, this, [thumbnail, button, which] {
            // The file is read from the thumbnail's property at the moment of the click, so the
            // list highlights the style of the element loaded last. showStyle keeps that property
            // up to date.
            const QString file = thumbnail->property("styleFile").toString().replace(u'\\', u'/');
            ShowStyleList(which, button, ThumbnailOf(which, file));
        });
    }
    addRow(name, caption, box);
    return style;
}

QLabel* TPropertyPanel::addActionRow()
{
    // The action's kind and the button that opens the action dialog (the row's buddy).
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* action = new QLabel(box);
    action->setObjectName(QStringLiteral("lb_actionname"));
    action->setMinimumWidth(90);
    auto* set = new QPushButton(QStringLiteral("Set Action"), box);
    set->setObjectName(QStringLiteral("rbt_action"));
    set->setToolTip(QStringLiteral("Set action after click mouse"));
    row->addWidget(action, 1);
    row->addWidget(set);
    auto* label = new QLabel(QStringLiteral("Action"), this);
    label->setObjectName(QStringLiteral("lb_action"));
    // The buddy is the button, not the box around it, so a shortcut in the caption reaches
    // something that can take the focus.
    label->setBuddy(set);
    m_form->addRow(label, box);
    connect(set, &QPushButton::clicked, this, [this] {
        if (m_actionRequest)
            m_actionRequest();
    });
    return action;
}

// The order matters: the translation comes first because every name below is taken from translated
// text. findChildren sees only the widgets that exist now, so a row added after this call would
// get neither.
void TPropertyPanel::finishCreation()
{
    TranslateForm(this);
    // The fields are read out under their (translated) captions.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy())
            label->buddy()->setAccessibleName(label->text().remove(u'&'));
    }
    // Widgets that no label names fall back to their hint. Names given above are kept.
    for (QWidget* field : findChildren<QWidget*>()) {
        if (field->accessibleName().isEmpty() && !field->toolTip().isEmpty())
            field->setAccessibleName(field->toolTip());
    }
    // A button's own text wins over the caption of its row: the action button is first named
    // "Action" through its label and ends up as "Set Action". A button without text uses its hint,
    // and the & that marks a shortcut is dropped.
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        const QString name = button->text().isEmpty() ? button->toolTip() : button->text();
        if (!name.isEmpty())
            button->setAccessibleName(QString(name).remove(u'&'));
    }
}

void TPropertyPanel::setFittedText(QLabel* label, const QString& text)
{
    const QFontMetrics metrics = label->fontMetrics();
    // Before the layout has run, the width may still be below the minimum that the label will get,
    // so the larger of the two counts.
    const int available = std::max(label->width(), label->minimumWidth());
    label->setText(
        FitLabelText(text, available, [&metrics](const QString& s) { return metrics.horizontalAdvance(s); }));
    label->setToolTip(text);
}

void TPropertyPanel::showStyle(QLabel* thumbnail, QLabel* label, const QString& styleFile)
{
    // Stored before the test for an empty path, so that an element without a style also clears the
    // path left by the previous one.
    thumbnail->setProperty("styleFile", styleFile);
    if (styleFile.isEmpty()) {
        thumbnail->setPixmap(QPixmap());
        const QString none = GetConstText(QStringLiteral("CONST_PE_NOSTYLE"));
        label->setText(none.isEmpty() ? QStringLiteral("None") : none);
        label->setToolTip(QString());
        return;
    }
    // Style paths may be written with either separator.
    const QFileInfo file(QString(styleFile).replace(u'\\', u'/'));
    // The picture lies beside the style file, and completeBaseName cuts only the last suffix:
    // "styles\glow.v2.ini" gives "styles/glow.v2.jpg". If it cannot be loaded, the thumbnail is
    // left empty and the name is still shown.
    const QPixmap picture(file.path() + u'/' + file.completeBaseName() + QStringLiteral(".jpg"));
    thumbnail->setPixmap(picture.isNull() ? QPixmap()
                                          : picture.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    setFittedText(label, file.completeBaseName());
}

void TPropertyPanel::showAction(QLabel* label, int actionid)
{
    const QStringList captions = GetConstText(QStringLiteral("CONST_PE_ACTIONS")).split(u',');
    // Kinds run from 0 to 10, and anything outside, such as 12 or -1, is shown as kind 0. The
    // translated list is used only when it has all 11 captions, since with another count the
    // positions could not be trusted to match the kinds.
    const int kind = actionid >= 0 && actionid <= 10 ? actionid : 0;
    setFittedText(label, captions.size() == 11 ? captions.at(kind) : ActionKindCaption(kind));
}

void TPropertyPanel::Load(const TBaseElem& element)
{
    // setValue emits valueChanged whenever the number differs. The guard lasts until the method
    // returns, on both paths, so no request is sent that would copy a half-filled panel back into
    // the element.
    const Loading loading(*this);
    if (!m_common) {
        loadElement(element);
        return;
    }
    const CommonValues values = CommonValuesOf(element);
    m_name->setText(values.caption);
    m_name->setModified(false);
    // The fields hold whole numbers, and the conversion cuts off the fraction: 10.7 is shown as
    // 10.
    m_left->setValue(int(values.left));
    m_top->setValue(int(values.top));
    m_width->setValue(int(values.width));
    m_height->setValue(int(values.height));
    loadElement(element);
}

// Searches all descendants by object name, so the names set in the constructor are part of the
// interface. The result is null if nothing has that name, as on a panel without common rows.
QWidget* TPropertyPanel::CommonField(const char* name) const { return findChild<QWidget*>(QLatin1String(name)); }

void TPropertyPanel::ApplyTo(TBaseElem& element) const
{
    if (!m_common)
        return;
    ApplyCommonValues(element, {m_name->text(), double(m_left->value()), double(m_top->value()),
                                double(m_width->value()), double(m_height->value())});
}

void TPropertyPanel::keyPressEvent(QKeyEvent* event)
{
    // A line edit passes Enter on to its parent after handling it. Accepting the event here stops
    // it before a surrounding dialog can take it as a press of its default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TPropertyPanel::changed()
{
    // m_loading is a depth, not a flag, so nested guards stay silent until the outermost one ends.
    if (m_loading == 0 && m_request)
        m_request(m_kind, m_sub);
}

} // namespace leafline
