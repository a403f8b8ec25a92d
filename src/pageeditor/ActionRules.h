#pragma once
// The rules of click actions and hover effects that need no window: which addresses an
// action may carry, the action's side values (the inputs of every kind, kept in memory so
// that switching the kind back and forth loses nothing) and their text form in the undo
// history, the input fields' number rules, and whether a confirmed dialog changed anything.
#include <QString>

#include <array>

namespace leafline {

class Taction;
class Teffmenter;

// The kinds of click action, by actionid.
enum class ActionKind {
    None = 0,
    GotoPage = 1,
    Link = 2,
    Email = 3,
    Popup = 4,
    BuiltIn = 5,
    JavaScript = 6,
    Video = 7,
    Music = 8,
    Swf = 9,
    Gallery = 10,
};

// A link address the editor stores: http, https, mailto, tel and ftp addresses and relative
// addresses. Script and data schemes (javascript:, vbscript:, data:, ...) and any other
// scheme are refused, also when blanks or control characters are hidden inside the scheme.
bool IsSafeLinkAddress(const QString& address);
// An e-mail address: one "@" with a non-empty part before it and a domain with a dot after
// it, no blanks, no characters that would break a mailto: link.
bool IsValidEmailAddress(const QString& address);

// "Goto Page" stores 1 for anything that is not a number above 0; "Width" and "Height" of
// a pop-up store 0 for anything that is not a number.
int GotoPageField(const QString& typed);
int PopupSizeField(const QString& typed);

// The eight side values of an action, by position.
enum class SideValue {
    VideoFile = 0,
    MusicList = 1, // music files, joined by "|"
    SwfFile = 2,
    GalleryList = 3, // photo files, joined by "|"
    GallerySkin = 4,
    VideoGui = 5,
    MusicGui = 6,
    MusicXml = 7, // the playlist written for "Play Music"
};
struct ActionSideValues {
    std::array<QString, 8> values;
    QString& operator[](SideValue which) { return values[size_t(which)]; }
    const QString& operator[](SideValue which) const { return values[size_t(which)]; }
    bool operator==(const ActionSideValues&) const = default;
};
// The side values the editor remembers for an action object. They are kept beside the
// document (never written) and belong to the action as it was when they were set: once the
// action is changed otherwise, or another action object takes its place in memory, it has
// none. Set them again after copying an action.
ActionSideValues SideValuesOf(const Taction& action);
void SetSideValues(const Taction& action, const ActionSideValues& side);
void ForgetSideValues(const Taction& action);
// Forgets all (the page editor closes).
void ForgetAllSideValues();

// The undo history's text of the side values: joined by "*", an empty value written as its
// placeholder word ("Video", "Music", "SWF", "Gallery", "GalleryFile", "VideoGUI",
// "MusicGUI", "MusicXML").
QString ActionSideText(const ActionSideValues& side);
// Sets every value whose part of text differs from its placeholder word.
void ApplyActionSideText(ActionSideValues& side, const QString& text);

// The music player skin of a playlist: the action's gui (a "..._mini.swf" file) less the
// length of "_mini.swf", followed by ".swf".
QString PlaylistSkinOf(const QString& gui);

// Whether a confirmed dialog changed the action or the hover effect: a different effect id
// or (border, glow) parameters or (zoom) factor, a different kind, or a different input of
// the chosen kind.
bool ActionChanged(const Taction& oldAction, const ActionSideValues& oldSide, const Teffmenter& oldEffect,
                   const Taction& newAction, const ActionSideValues& newSide, const Teffmenter& newEffect);

} // namespace leafline
