/*
 * Edits the playback options of a video or a music list with one set of widgets, cut down to the
 * rows that suit the mode given at construction. Loading fills the boxes from the element itself
 * for a video, and from the playlist on disk for a music list. Toggles report through changed(). A
 * video gets its options back through ApplyTo, whereas those of a music list are written by
 * ApplyToPlaylist, which reads the file again and saves it only when an option differs.
 */
#include "pageeditor/panels/MediaPropFrame.h"
#include "foundation/Errors.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "model/BookProj.h"
#include "model/Playlist.h"

#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>

#include <algorithm>

namespace leafline {

namespace {

QCheckBox* checkBox(QWidget* parent, QFormLayout* form, const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    form->addRow(box);
    return box;
}

// The playlist a music list names; nullptr when it cannot be read (logged).
std::unique_ptr<Tplaylist> readPlaylist(const Tsnds& music)
{
    auto list = std::make_unique<Tplaylist>();
    const QString path = QDir::fromNativeSeparators(music.src());
    // An empty or missing path returns nullptr without a log line; only a LeaflineError during
    // loading is logged.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return nullptr;
    try {
        list->LoadFromFile(path);
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("[Page editor]: ") + e.message());
        return nullptr;
    }
    return list;
}

} // namespace

TMediaPropFrame::TMediaPropFrame(Mode mode, QWidget* parent) : TPropertyPanel(4, mode, true, parent), m_mode(mode)
{
    setObjectName(mode == Video ? QStringLiteral("fr_videoprop") : QStringLiteral("fr_soundprop"));
    m_onlyWhenActive = checkBox(this, form(), "ck_onlywhenactive", "Play video when enter the page");
    m_fromLastStop = checkBox(this, form(), "ck_stoptopreview", "Play from last stop");
    m_loop = checkBox(this, form(), "ck_loop", "Loop");
    m_kar = checkBox(this, form(), "ck_kar", "Keep aspect ratio");
    m_random = checkBox(this, form(), "ck_playrandom", "Play random");
    m_loopList = checkBox(this, form(), "ck_looplist", "Loop playlist");
    m_singleLoop = checkBox(this, form(), "ck_singleloop", "Single loop");
    const StyleRow style =
        addStyleRow("style", QStringLiteral("Style"), mode == Video ? StyleFamily::VideoSkin : StyleFamily::SoundSkin);
    m_styleThumb = style.thumbnail;
    m_style = style.name;

    for (QCheckBox* box : {m_onlyWhenActive, m_fromLastStop, m_loop, m_kar, m_random})
        connect(box, &QCheckBox::toggled, this, [this] { changed(); });
    // "Loop playlist" and "Single loop" exclude each other; neither is allowed.
    for (QCheckBox* box : {m_loopList, m_singleLoop}) {
        connect(box, &QCheckBox::toggled, this, [this, box](bool on) {
            QCheckBox* other = box == m_loopList ? m_singleLoop : m_loopList;
            // With "Loop playlist" ticked, ticking "Single loop" enters here with on true and
            // unticks the other box. That nested signal carries on false, skips this branch and so
            // ends the recursion.
            if (on && other->isChecked()) {
                // Covers just the nested untick, whose handler also reaches changed(). The call
                // after this block comes once both boxes have settled, when loopMode() has gone
                // from 1 to 2 in the example above.
                const Loading quiet(*this);
                other->setChecked(false);
            }
            changed();
        });
    }
    if (mode == Sound) {
        // The music list's caption has its own entry in the language file.
        m_onlyWhenActive->setObjectName(QStringLiteral("ck_onlywhenactivemusic"));
        m_onlyWhenActive->setText(QStringLiteral("Play music when enter the page"));
    }
    finishCreation();
    showMode();
}

// The "when enter the page" box and the style row are in neither list because both modes use them.
// Hidden boxes still exist, so other methods can use them without null checks.
void TMediaPropFrame::showMode()
{
    const bool video = m_mode == Video;
    for (QCheckBox* box : {m_fromLastStop, m_loop, m_kar})
        form()->setRowVisible(box, video);
    for (QCheckBox* box : {m_random, m_loopList, m_singleLoop})
        form()->setRowVisible(box, !video);
}

bool TMediaPropFrame::Shows(const TBaseElem& element) const
{
    if (m_mode == Sound)
        return dynamic_cast<const Tsnds*>(&element) != nullptr;
    // The second cast keeps out a Tvim, which would otherwise pass wherever it is also a Tvid.
    return dynamic_cast<const Tvid*>(&element) != nullptr && dynamic_cast<const Tvim*>(&element) == nullptr;
}

QString TMediaPropFrame::NoneVideoSkin()
{
    QStringList found;
    QDirIterator it(paths::AppDir() + QStringLiteral("elements/Player"), {QStringLiteral("*.swf")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Tests the file name alone, so a folder called "none" does not make its skins match.
        if (QFileInfo(path).fileName().contains(QLatin1String("none"), Qt::CaseInsensitive))
            found << path;
    }
    // QDirIterator promises no order, so sorting the full paths makes the choice repeatable:
    // "A/none.swf" comes before "B/none.swf" whichever is found first.
    std::sort(found.begin(), found.end());
    return found.isEmpty() ? QString() : found.first();
}

void TMediaPropFrame::loadElement(const TBaseElem& element)
{
    if (const auto* music = dynamic_cast<const Tsnds*>(&element)) {
        const std::unique_ptr<Tplaylist> list = readPlaylist(*music);
        const Tplaylist defaults;
        // An unreadable playlist shows the values of a default-constructed one. The reference
        // points into list or defaults, so both must outlive the reads below.
        const Tplaylist& shown = list ? *list : defaults;
        m_onlyWhenActive->setChecked(shown.onlywhenactive());
        m_random->setChecked(shown.playmode() == 2);
        m_loopList->setChecked(shown.loopmode() == 1);
        m_singleLoop->setChecked(shown.loopmode() == 2);
        m_current = music->srcorg().isEmpty() ? shown.skin() : music->srcorg();
    } else if (const auto* video = dynamic_cast<const Tvid*>(&element)) {
        m_onlyWhenActive->setChecked(video->onlywhenactive());
        m_fromLastStop->setChecked(video->stoptopreview());
        m_loop->setChecked(video->loop());
        m_kar->setChecked(video->kar());
        m_current = video->srcorg().isEmpty() ? NoneVideoSkin() : video->srcorg();
    }
    showStyle(m_styleThumb, m_style, m_current);
}

int TMediaPropFrame::loopMode() const
{
    if (m_loopList->isChecked())
        return 1;
    return m_singleLoop->isChecked() ? 2 : 0;
}

void TMediaPropFrame::ApplyTo(TBaseElem& element) const
{
    TPropertyPanel::ApplyTo(element);
    // The base class part above runs in both modes; the options of a music list live in its file
    // and are left to ApplyToPlaylist.
    if (m_mode != Video)
        return;
    if (auto* video = dynamic_cast<Tvid*>(&element)) {
        video->onlywhenactive = m_onlyWhenActive->isChecked();
        video->stoptopreview = m_fromLastStop->isChecked();
        video->loop = m_loop->isChecked();
        video->kar = m_kar->isChecked();
    }
}

bool TMediaPropFrame::ApplyToPlaylist(const Tsnds& music, QString* data) const
{
    if (m_mode != Sound)
        return false;
    // Reads the file afresh, so the save starts from its present content and replaces just the
    // three options. Without a readable playlist nothing is written.
    std::unique_ptr<Tplaylist> list = readPlaylist(music);
    if (!list)
        return false;
    // Matches loadElement, which ticks the box for mode 2 alone.
    const int playmode = m_random->isChecked() ? 2 : 1;
    // A file with loopmode 1 differs once "Single loop" is ticked, as loopMode() then gives 2, and
    // is saved. With all three equal, the file and data stay untouched.
    if (list->onlywhenactive() == m_onlyWhenActive->isChecked() && list->loopmode() == loopMode() &&
        list->playmode() == playmode)
        return false;
    list->onlywhenactive = m_onlyWhenActive->isChecked();
    list->loopmode = loopMode();
    list->playmode = playmode;
    try {
        list->SaveToFile(QDir::fromNativeSeparators(music.src()));
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("[Page editor]: the playlist was not saved: ") + e.message());
        return false;
    }
    // Reads the saved file back so that data holds the text as it is on disk, with ToXml()
    // standing in if the file cannot be opened. Data is set on this success path only.
    QFile file(QDir::fromNativeSeparators(music.src()));
    *data = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : list->ToXml();
    return true;
}

} // namespace leafline
