/*
 * Holds the decisions behind the action dialog: it checks link and e-mail addresses, turns typed
 * numbers into stored ones, remembers side values per action and detects changes. Side values live
 * in one map for the whole process, keyed by the action's address and tied to its XML at the time
 * they were set. Set them after the action has its final content, since any later change to its
 * XML makes SideValuesOf return empty values.
 */
#include "pageeditor/ActionRules.h"
#include "model/BookProj.h"

#include <QRegularExpression>
#include <QStringList>

#include <unordered_map>

namespace leafline {

namespace {

// Indexed by SideValue, so the order must match that enum. ActionSideText and ApplyActionSideText
// must use the same words, or stored undo text would be misread.
const char* const kPlaceholders[8] = {"Video",       "Music",    "SWF",      "Gallery",
                                      "GalleryFile", "VideoGUI", "MusicGUI", "MusicXML"};

bool same(const QString& a, const QString& b) { return a == b; }
bool sameIgnoringCase(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

bool IsSafeLinkAddress(const QString& address)
{
    // Browsers drop blanks and control characters inside a scheme ("java\tscript:"), so the
    // scheme is read without them.
    QString compact;
    for (QChar c : address) {
        if (c.unicode() > 0x20 && c.unicode() != 0x7F && !c.isSpace())
            compact += c;
    }
    // An address of nothing but blanks is refused.
    if (compact.isEmpty())
        return false;
    // "docs/a.html" and "a/b:c" have no scheme, as a slash cannot be part of one. "C:\x" is read
    // as scheme "c" and refused.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.\\-]*):"));
    const QRegularExpressionMatch match = scheme.match(compact);
    if (!match.hasMatch())
        return !compact.startsWith(QLatin1String("\\\\")); // a relative address (not a network share)
    static const QStringList allowed{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                     QStringLiteral("tel"), QStringLiteral("ftp")};
    // Schemes ignore case, so "HTTP:" is looked up as "http".
    return allowed.contains(match.captured(1).toLower());
}

bool IsValidEmailAddress(const QString& address)
{
    static const QRegularExpression email(
        QStringLiteral("^[^@\\s<>\"'(),;:\\\\\\[\\]]+@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)+$"));
    return email.match(address.trimmed()).hasMatch();
}

int GotoPageField(const QString& typed)
{
    bool ok = false;
    const int page = typed.trimmed().toInt(&ok);
    // " 12 " gives 12; "0", "-3", "abc" and a number too large for int give 1.
    return ok && page > 0 ? page : 1;
}

int PopupSizeField(const QString& typed)
{
    bool ok = false;
    const int size = typed.trimmed().toInt(&ok);
    // Unlike a page number, 0 is accepted as typed; negative numbers become 0.
    return ok && size >= 0 ? size : 0;
}

namespace {

struct Remembered {
    QString action; // the action's XML when the values were set
    ActionSideValues side;
};

std::unordered_map<const Taction*, Remembered>& remembered()
{
    // Created on first use and shared by all callers. It does not own the actions: an entry
    // outlives its action until it is forgotten or overwritten.
    static std::unordered_map<const Taction*, Remembered> values;
    return values;
}

} // namespace

ActionSideValues SideValuesOf(const Taction& action)
{
    const auto found = remembered().find(&action);
    // The XML comparison catches both an action edited since and a new action at a reused address.
    if (found == remembered().end() || found->second.action != action.ToXml())
        return {};
    return found->second.side;
}

void SetSideValues(const Taction& action, const ActionSideValues& side)
{
    remembered()[&action] = Remembered{action.ToXml(), side};
}

void ForgetSideValues(const Taction& action) { remembered().erase(&action); }

void ForgetAllSideValues() { remembered().clear(); }

// With only the video file set to "clip.mp4", the text is
// "clip.mp4*Music*SWF*Gallery*GalleryFile*VideoGUI*MusicGUI*MusicXML".
QString ActionSideText(const ActionSideValues& side)
{
    QStringList parts;
    for (size_t i = 0; i < side.values.size(); ++i)
        parts << (side.values[i].isEmpty() ? QString::fromLatin1(kPlaceholders[i]) : side.values[i]);
    return parts.join(u'*');
}

// A placeholder leaves the value in side as it is rather than emptying it, so start from empty
// side values to get just what the text holds. Missing parts also leave their values alone, and
// parts beyond the eighth are ignored.
void ApplyActionSideText(ActionSideValues& side, const QString& text)
{
    const QStringList parts = text.split(u'*');
    for (size_t i = 0; i < side.values.size() && qsizetype(i) < parts.size(); ++i) {
        if (parts.at(qsizetype(i)) != QLatin1String(kPlaceholders[i]))
            side.values[i] = parts.at(qsizetype(i));
    }
}

QString PlaylistSkinOf(const QString& gui)
{
    static const qsizetype mini = QStringLiteral("_mini.swf").size();
    // Cuts by length without checking the ending: "blue_mini.swf" has 13 characters, less 9 leaves
    // "blue", giving "blue.swf". A name of 9 characters or fewer gives ".swf".
    return gui.left(std::max<qsizetype>(gui.size() - mini, 0)) + QStringLiteral(".swf");
}

// Compares in three steps: the effect, the kind of action, then the inputs of that kind. Inputs of
// other kinds do not count: two links with equal url and target are unchanged even if their
// remembered video files differ.
bool ActionChanged(const Taction& oldAction, const ActionSideValues& oldSide, const Teffmenter& oldEffect,
                   const Taction& newAction, const ActionSideValues& newSide, const Teffmenter& newEffect)
{
    if (oldEffect.id() != newEffect.id())
        return true;
    switch (newEffect.id()) {
    case 1: // border
    case 4: // glow
        if (!same(oldEffect.Param1(), newEffect.Param1()) || !same(oldEffect.Param2(), newEffect.Param2()))
            return true;
        break;
    case 2: // zoom
        if (!same(oldEffect.Param1(), newEffect.Param1()))
            return true;
        break;
    default:
        break;
    }
    if (oldAction.actionid() != newAction.actionid())
        return true;
    // Window title and size, shared by the pop-up, video and SWF kinds.
    const auto popup = [&] {
        return !same(oldAction.wintitle(), newAction.wintitle()) || oldAction.widthpop() != newAction.widthpop() ||
               oldAction.heightpop() != newAction.heightpop();
    };
    const auto side = [&](SideValue which, bool ignoreCase) {
        return ignoreCase ? !sameIgnoringCase(oldSide[which], newSide[which]) : !same(oldSide[which], newSide[which]);
    };
    // Both actions have the same kind from here on, so the new one's id speaks for both; an id
    // outside the enum ends as unchanged.
    switch (ActionKind(newAction.actionid())) {
    case ActionKind::GotoPage:
        return oldAction.page() != newAction.page();
    case ActionKind::Link:
        return !same(oldAction.url(), newAction.url()) || !same(oldAction.target(), newAction.target());
    case ActionKind::Email:
        return !same(oldAction.email(), newAction.email());
    case ActionKind::Popup:
        // wincontents is dereferenced in both actions and must not be null.
        return popup() || !same(oldAction.wincontents->nodevalue(), newAction.wincontents->nodevalue());
    case ActionKind::BuiltIn:
        return !same(oldAction.fscommand(), newAction.fscommand());
    case ActionKind::JavaScript:
        return !same(oldAction.jsfunction(), newAction.jsfunction());
    case ActionKind::Video:
        return side(SideValue::VideoFile, false) || side(SideValue::VideoGui, true) || popup();
    case ActionKind::Music:
        return side(SideValue::MusicList, false) || side(SideValue::MusicGui, true);
    case ActionKind::Swf:
        return side(SideValue::SwfFile, false) || popup();
    case ActionKind::Gallery:
        return side(SideValue::GalleryList, true) || side(SideValue::GallerySkin, true);
    case ActionKind::None:
        break;
    }
    return false;
}

} // namespace leafline
