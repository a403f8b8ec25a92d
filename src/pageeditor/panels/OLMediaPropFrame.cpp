/*
 * Edits the settings of a clip from a video site, one class serving two element types by mode: a
 * Timg of filetype 2 for YouTube, a Tvim for Vimeo. The constructor builds the same controls for
 * both modes and then hides the rows that the mode does not use. The base class fills the controls
 * through loadElement with its loading guard up. After that a finished edit or a toggled box calls
 * changed(), and the owner answers by calling ApplyTo to copy the controls back.
 */
#include "pageeditor/panels/OLMediaPropFrame.h"
#include "model/BookProj.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>

namespace leafline {

TOLMediaPropFrame::TOLMediaPropFrame(Mode mode, QWidget* parent) : TPropertyPanel(4, mode, true, parent), m_mode(mode)
{
    setObjectName(mode == YouTube ? QStringLiteral("fr_youtubeprop") : QStringLiteral("fr_vimeoprop"));
    // YouTube: the player parameters of the clip. Vimeo: the field holds the clip's id,
    // out of sight, and is written back trimmed.
    m_param = new QLineEdit(this);
    m_param->setObjectName(QStringLiteral("ed_param"));
    addRow("param", QStringLiteral("Video Parameters"), m_param);
    m_onlyWhenActive = new QCheckBox(QStringLiteral("Play video when enter the page"), this);
    m_onlyWhenActive->setObjectName(QStringLiteral("ck_onlywhenactive"));
    form()->addRow(m_onlyWhenActive);
    m_fromLastStop = new QCheckBox(QStringLiteral("Play from last stop"), this);
    m_fromLastStop->setObjectName(QStringLiteral("ck_stoptopreview"));
    form()->addRow(m_fromLastStop);
    // Offered by the layout but not stored: it stays hidden.
    m_stopOnLeave = new QCheckBox(QStringLiteral("Stop video when leave the page"), this);
    m_stopOnLeave->setObjectName(QStringLiteral("ck_stoponleave"));
    form()->addRow(m_stopOnLeave);
    form()->setRowVisible(m_stopOnLeave, false);
    form()->setRowVisible(m_param, mode == YouTube);
    form()->setRowVisible(m_onlyWhenActive, mode == Vimeo);
    form()->setRowVisible(m_fromLastStop, mode == Vimeo);

    // editingFinished also comes when the focus leaves an untouched field, so the modified flag
    // decides whether there is anything to send. It is cleared first, so that Enter followed by
    // leaving the field sends one request, not two.
    connect(m_param, &QLineEdit::editingFinished, this, [this] {
        if (m_param->isModified()) {
            m_param->setModified(false);
            changed();
        }
    });
    connect(m_onlyWhenActive, &QCheckBox::toggled, this, [this] { changed(); });
    connect(m_fromLastStop, &QCheckBox::toggled, this, [this] { changed(); });
    finishCreation();
}

bool TOLMediaPropFrame::Shows(const TBaseElem& element) const
{
    if (m_mode == Vimeo)
        return dynamic_cast<const Tvim*>(&element) != nullptr;
    const auto* image = dynamic_cast<const Timg*>(&element);
    return image && image->filetype() == 2;
}

// setChecked emits toggled when the state changes; only the guard held by Load keeps that from
// sending an apply request halfway through the filling.
void TOLMediaPropFrame::loadElement(const TBaseElem& element)
{
    if (const auto* vimeo = dynamic_cast<const Tvim*>(&element)) {
        m_param->setText(vimeo->src().trimmed());
        m_onlyWhenActive->setChecked(vimeo->onlywhenactive());
        m_fromLastStop->setChecked(vimeo->stoptopreview());
    } else if (const auto* clip = dynamic_cast<const Timg*>(&element)) {
        m_param->setText(clip->ytparam());
    }
    m_param->setModified(false);
}

void TOLMediaPropFrame::ApplyTo(TBaseElem& element) const
{
    // The name, position and size are written here for either element type, before the mode is
    // compared.
    TPropertyPanel::ApplyTo(element);
    if (auto* vimeo = dynamic_cast<Tvim*>(&element)) {
        if (m_mode != Vimeo)
            return;
        vimeo->src = m_param->text().trimmed();
        vimeo->onlywhenactive = m_onlyWhenActive->isChecked();
        vimeo->stoptopreview = m_fromLastStop->isChecked();
    } else if (auto* clip = dynamic_cast<Timg*>(&element); clip && m_mode == YouTube) {
        clip->ytparam = m_param->text().trimmed();
    }
}

} // namespace leafline
