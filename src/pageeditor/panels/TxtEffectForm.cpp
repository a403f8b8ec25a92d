/*
 * Lets the user tune a text's entrance and leave effects on a private scratch copy, so that
 * cancelling costs nothing. Once loading is over, a change in any control stores both groups in
 * the scratch text and asks for a preview. Requests go through a single pending slot that is
 * emptied when the movie has reported itself ready. OpenTextEffectDialog runs the whole exchange
 * and copies the effects back after OK, provided they differ.
 */
#include "pageeditor/panels/TxtEffectForm.h"
#include "flash/FlashParamHandler.h"
#include "flash/ui/WebMovieHost.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"
#include "model/BookProj.h"
#include "model/TextEffects.h"
#include "pageeditor/EditorAdapter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace leafline {

namespace {

constexpr int kPreviewWidth = 348;
constexpr int kPreviewHeight = 228;

QDoubleSpinBox* secondsField(QWidget* parent, const QString& name)
{
    auto* field = new QDoubleSpinBox(parent);
    field->setObjectName(name);
    field->setDecimals(1);
    field->setSingleStep(0.1);
    field->setRange(0, 3600);
    return field;
}

// A row with a caption label as the field's buddy; the field is read out under the caption.
void addRow(QFormLayout* form, QWidget* parent, const QString& name, const QString& caption, QWidget* field)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setBuddy(field);
    form->addRow(label, field);
}

// The captions are taken as a whole or not at all: a text such as "Fast,Slow" splits into two
// entries and is replaced by the three defaults, so the speed box has three items in either case
// and the indexes keep their meaning.
QStringList speedCaptions()
{
    const QStringList found = GetConstText(QStringLiteral("CONST_PE_EFFECT_SPEEDS")).split(u',');
    return found.size() == 3 ? found
                             : QStringList{QStringLiteral("Fast"), QStringLiteral("Normal"), QStringLiteral("Slow")};
}

} // namespace

TtxtEffectfrm::TtxtEffectfrm(const Ttxt& element, QWidget* parent)
    : TBaseForm(parent), m_scratch(std::make_unique<Ttxt>()),
      m_catalogue(LoadTextEffectCatalogue(paths::AppDir() + QStringLiteral("TextEffect.xml")))
{
    setObjectName(QStringLiteral("TtxtEffectfrm"));
    setWindowTitle(QStringLiteral("TXT Effect"));
    // The scratch text must be filled before the groups are loaded, because loadGroup reads the
    // chosen effects from it.
    m_scratch->AssignContent(element);

    auto* column = new QVBoxLayout(body());
    auto* top = new QHBoxLayout;
    auto* groups = new QVBoxLayout;
    m_enter = makeGroup(false);
    m_leave = makeGroup(true);
    groups->addWidget(m_enter.box);
    groups->addWidget(m_leave.box);
    top->addLayout(groups, 1);

    auto* side = new QVBoxLayout;
    m_movie = new WebMovieHost(body());
    m_movie->setObjectName(QStringLiteral("fl_preview"));
    m_movie->setFixedSize(kPreviewWidth, kPreviewHeight);
    m_movie->setAccessibleName(QStringLiteral("Preview"));
    // The movie announces itself with a request that contains the quoted name de_complete. Until
    // then requests wait in the pending slot; from then on sendPending passes them straight
    // through.
    m_movie->OnFlashCall = [this](const QString& request) {
        if (request.contains(QLatin1String("\"de_complete\""))) {
            m_ready = true;
            sendPending();
        }
    };
    side->addWidget(m_movie);
    auto* previewAll = new QPushButton(QStringLiteral("Preview"), body());
    previewAll->setObjectName(QStringLiteral("rbt_preview"));
    previewAll->setToolTip(QStringLiteral("Preview effect of Entrance & Leave"));
    connect(previewAll, &QPushButton::clicked, this, [this] { preview(QStringLiteral("previewall"), 0); });
    side->addWidget(previewAll, 0, Qt::AlignRight);
    side->addStretch();
    top->addLayout(side);
    column->addLayout(top);

    auto* tip = new QLabel(QStringLiteral("Tip: Set \"Repeat\" to \"-1\" if you want infinite loop."), body());
    tip->setObjectName(QStringLiteral("lb_tip"));
    tip->setWordWrap(true);
    column->addWidget(tip);

    const OkCancelButtons buttons = addOkCancelRow(column);
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(closeButton(), &QPushButton::clicked, this, &QDialog::reject);

    // The controls show the element; their change events send nothing meanwhile.
    ++m_loading;
    // Setting a control emits its change signal, and groupChanged stores both groups at once.
    // Without the counter the first value set here would write half-filled controls over the
    // effects still to be loaded.
    loadGroup(m_enter, *m_catalogue->enters, false);
    loadGroup(m_leave, *m_catalogue->leaves, true);
    --m_loading;

    finishCreation();
    // Every control is read out under its (translated) caption.
    for (QLabel* label : findChildren<QLabel*>()) {
        // The ampersand marks a shortcut key in a caption and would otherwise become part of the
        // spoken name: "&Delay" is read as "Delay".
        if (label->buddy())
            label->buddy()->setAccessibleName(label->text().remove(u'&'));
    }
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        // A button without a caption is named after its tooltip; one that has neither keeps the
        // name it had.
        const QString name = button->text().isEmpty() ? button->toolTip() : button->text();
        if (!name.isEmpty())
            button->setAccessibleName(QString(name).remove(u'&'));
    }
    m_movie->setAccessibleName(previewAll->toolTip());
    setMinimumWidth(720);
}

// Defined here because the header only forward-declares Ttxt and TQtexteffect, and unique_ptr
// needs the complete types to delete them.
TtxtEffectfrm::~TtxtEffectfrm() = default;

// Builds one group box with its inputs and connects them to groupChanged, with leave telling the
// groups apart. Input names carry the group's prefix, such as "ed_leavedelay" and "ed_enterdelay",
// but captions such as "lb_delay" occur in both groups, so look those up within the box and not in
// the whole dialog.
TtxtEffectfrm::Group TtxtEffectfrm::makeGroup(bool leave)
{
    const QString prefix = leave ? QStringLiteral("leave") : QStringLiteral("enter");
    Group g;
    g.box = new QGroupBox(leave ? QStringLiteral(" Leave Effect") : QStringLiteral(" Entrance Effect"), body());
    g.box->setObjectName(QStringLiteral("gb_") + prefix);
    auto* form = new QFormLayout(g.box);
    g.effect = new QComboBox(g.box);
    g.effect->setObjectName(QStringLiteral("cb_") + prefix);
    addRow(form, g.box, QStringLiteral("lb_") + prefix, leave ? QStringLiteral("Leave") : QStringLiteral("Entrance"),
           g.effect);
    g.delay = secondsField(g.box, QStringLiteral("ed_") + prefix + QStringLiteral("delay"));
    addRow(form, g.box, QStringLiteral("lb_delay"), QStringLiteral("Delay"), g.delay);
    g.loop = new QSpinBox(g.box);
    g.loop->setObjectName(QStringLiteral("ed_") + prefix + QStringLiteral("loop"));
    // The range starts at -1 because that value stands for endless repetition.
    g.loop->setRange(-1, 9999);
    addRow(form, g.box, QStringLiteral("lb_loop"), QStringLiteral("Repeat"), g.loop);
    g.loopdelay = secondsField(g.box, QStringLiteral("ed_") + prefix + QStringLiteral("loopdelay"));
    addRow(form, g.box, QStringLiteral("lb_loopdelay"), QStringLiteral("Repeat Delay"), g.loopdelay);
    g.rollback = new QCheckBox(QStringLiteral("Rollback"), g.box);
    g.rollback->setObjectName(QStringLiteral("ck_") + prefix + QStringLiteral("rollback"));
    form->addRow(g.rollback);
    g.speed = new QComboBox(g.box);
    g.speed->setObjectName(QStringLiteral("cb_") + prefix + QStringLiteral("speed"));
    g.speed->addItems(speedCaptions());
    addRow(form, g.box, QStringLiteral("lb_speed"), QStringLiteral("Speed"), g.speed);

    connect(g.effect, &QComboBox::currentIndexChanged, this, [this, leave] { groupChanged(leave); });
    connect(g.speed, &QComboBox::currentIndexChanged, this, [this, leave] { groupChanged(leave); });
    connect(g.delay, &QDoubleSpinBox::valueChanged, this, [this, leave] { groupChanged(leave); });
    connect(g.loopdelay, &QDoubleSpinBox::valueChanged, this, [this, leave] { groupChanged(leave); });
    connect(g.loop, &QSpinBox::valueChanged, this, [this, leave] { groupChanged(leave); });
    connect(g.rollback, &QCheckBox::toggled, this, [this, leave] { groupChanged(leave); });
    return g;
}

void TtxtEffectfrm::loadGroup(const Group& group, const TQeffects& list, bool leave)
{
    Teffenter& target = leave ? static_cast<Teffenter&>(*m_scratch->effleave) : *m_scratch->effenter;
    for (int i = 0; i < list.Count(); ++i)
        group.effect->addItem(list.Effect(i)->value());
    const EffectChoice choice = ChoiceOf(target, list);
    // With an empty catalogue the box has no items, so no index is set and it stays at -1.
    if (list.Count() > 0)
        group.effect->setCurrentIndex(choice.effect);
    group.delay->setValue(choice.delay);
    group.loop->setValue(int(choice.loop));
    group.rollback->setChecked(choice.rollback);
    group.loopdelay->setValue(choice.loopdelay);
    group.speed->setCurrentIndex(choice.speed);
    // groupChanged is muted while loading, so the speed item has to be stored here directly.
    StoreSpeedItem(target, list, choice.effect, choice.speed);
}

// Reads the controls as they stand, without checks; effect is -1 when the catalogue offered no
// items.
EffectChoice TtxtEffectfrm::choiceOf(const Group& group) const
{
    EffectChoice choice;
    choice.effect = group.effect->currentIndex();
    choice.speed = group.speed->currentIndex();
    choice.delay = group.delay->value();
    choice.loop = group.loop->value();
    choice.loopdelay = group.loopdelay->value();
    choice.rollback = group.rollback->isChecked();
    return choice;
}

// Stores both groups whichever one changed, so the scratch text matches the whole dialog after
// each edit. The flag merely picks the group to preview: 0 for entrance, 1 for leave.
void TtxtEffectfrm::groupChanged(bool leave)
{
    if (m_loading > 0)
        return;
    StoreEffectChoice(*m_scratch->effenter, *m_catalogue->enters, choiceOf(m_enter));
    StoreEffectChoice(*m_scratch->effleave, *m_catalogue->leaves, choiceOf(m_leave));
    preview(QStringLiteral("preview"), leave ? 1 : 0);
}

bool TtxtEffectfrm::EffectsChanged(const Ttxt& element) const
{
    return m_loading == 0 && TextEffectsDiffer(*m_scratch, element);
}

void TtxtEffectfrm::showEvent(QShowEvent* event)
{
    TBaseForm::showEvent(event);
    // A dialog can be shown more than once, but the movie is loaded and the first preview
    // requested on the first showing alone.
    if (m_started)
        return;
    m_started = true;
    // Without the movie file the preview area stays empty; the dialog works all the same.
    const QString movie = paths::AppDir() + QStringLiteral("TextEffect.swf");
    if (QFileInfo::exists(movie)) {
        m_movie->SetMovie(movie);
        m_movie->setFocus();
    }
    // The movie has usually not reported ready at this point, so this request waits in the pending
    // slot until it does.
    preview(QStringLiteral("preview"), 0);
}

// A newer request overwrites a waiting one: if group 0 and then group 1 are asked for before the
// movie is ready, group 1 alone is sent.
void TtxtEffectfrm::preview(const QString& function, int group)
{
    // Only the last request counts until the movie is ready.
    m_pendingFunction = function;
    m_pendingGroup = group;
    sendPending();
}

void TtxtEffectfrm::sendPending()
{
    if (!m_ready || m_pendingFunction.isEmpty() || !m_movie->HasMovie())
        return;
    TFlashParamMerger request(m_pendingFunction);
    // The element is turned into XML when the request is sent, not when it was asked for, so a
    // request that had to wait still shows the latest choices.
    request.AddString(TEditorAdapter::ElementXml(*m_scratch));
    // The group number goes with "preview" alone; "previewall" is sent with just the element.
    if (m_pendingFunction == QLatin1String("preview"))
        request.AddNumber(QString::number(m_pendingGroup));
    const QString sent = m_pendingFunction;
    // The slot is emptied before the call, so a movie that calls back during it finds nothing to
    // send again. It also means that a failed call is not repeated.
    m_pendingFunction.clear();
    try {
        m_movie->CallFunction(request.GetInvokeXml());
        // Reached only when the call did not throw, so failed requests are missing from the list.
        m_sent << sent;
    } catch (const FlashCallError&) {
        // The preview is decoration: the dialog works without it.
    }
}

bool OpenTextEffectDialog(Ttxt& element, QWidget* parent)
{
    TtxtEffectfrm dialog(element, parent);
    // Both cancelling and accepting without a difference leave element untouched and return false,
    // so the caller can treat false as nothing to apply.
    if (dialog.exec() != QDialog::Accepted || !dialog.EffectsChanged(element))
        return false;
    CopyTextEffects(element, dialog.Scratch());
    return true;
}

} // namespace leafline
