#pragma once
// The live design preview's sender: one operation per book property that the running
// player can take without a reload. Each builds one "as_bookprop" request (property name,
// then the value) and calls the design movie; answers are ignored.
//
// Errors of the movie host (FlashCallError) reach the caller, except where an operation
// says otherwise. While Locked is set every operation returns at once.
#include "flash/DesignHost.h"
#include "flash/ShockwaveFlashEx.h"

#include <QString>
#include <initializer_list>

namespace leafline {

class TBackgd;
class TLogo;
class TMyFont;
class TProject;

// The background kind stored in the project (TBackgd::AType).
enum class BackgroundKind {
    Image = 0,
    Color = 1,
    Gradient = 2
};

class TFlashAdapter {
public:
    TFlashAdapter() = default;
    ~TFlashAdapter();
    TFlashAdapter(const TFlashAdapter&) = delete;
    TFlashAdapter& operator=(const TFlashAdapter&) = delete;

    // The host the adapter sends to; its calls from the movie are read here from now on.
    void SetFlash(TShockwaveFlashEx* flash);
    TShockwaveFlashEx* Flash() const { return m_flash; }
    // Who hears "de_complete" and "de_quit".
    void SetDesignHost(IDesignHost* host) { m_designHost = host; }

    bool Locked() const { return m_locked; }
    void SetLocked(bool locked) { m_locked = locked; }

    // ---- value forms -----------------------------------------------------------------
    // Shortest form with up to 15 significant digits and "." (1 -> "1", 0.5 -> "0.5").
    static QString FormatReal(double value);
    // A logo path with a drive or share part, or an http(s) address, stays; any other is
    // taken relative to the working folder.
    static QString ResolveLogoPath(const QString& path);
    // Image when the picture button is checked; else gradient when the colour button and
    // the second-colour box are both checked; else a plain colour.
    static BackgroundKind DecideBackgroundKind(bool imageChecked, bool colorChecked, bool secondColorChecked);

    // ---- properties ------------------------------------------------------------------
    // "booktitle" with the font's text, then "title": the layout's title element made
    // from the font.
    void SetBookTitle(const TMyFont& font);
    // "refreshbuttonxml": sets one button's visibility in the working folder's button
    // configuration, saves it and sends the whole document.
    void SetButtonVisible(const QString& buttonId, bool visible);
    // Stores the kind in the background, then sends "background", "backgroundfilltype"
    // and "backgroundalpha".
    void SetBackground(TBackgd& background, BackgroundKind kind);
    void SetHardCover(bool on);
    void SetHardPage(bool on);
    // "minimode": start or stop of the mini-mode preview.
    void SetMiniMode(bool start, int width, int height);
    // "password": the trimmed password when in use (else empty), "###", the start page.
    void SetPassword(bool inUse, const QString& password, int startPage);
    // "startpage": 2 for an opened book, 1 otherwise.
    void SetOpenBook(bool opened);
    void SetCenterCovers(bool on);
    void SetCornerHint(bool on);
    void SetDragArea(const QString& text);
    void SetSpineCurvature(double value);
    void SetSpineColor(qint64 rgbColor);
    void SetPageThickness(double value);
    void SetDragSpeed(double value);
    // "bgsound": the working folder's sounds list when on (only for a book with pages),
    // empty when off.
    void SetBackSound(bool on, int pageCount);
    void SetPageSounds(bool on);
    void SetZoomSnap(const QString& text);
    // "slidedelay": the duration rounded to the nearest integer, halves to even.
    void SetSlideDelay(double seconds);
    void SetSlideRepeat(bool on);
    void SetSlideStart(bool on);
    void SetReflection(bool on);
    // "reflectionalpha": 1 - transparency / 100.
    void SetReflectionAlpha(int transparency);
    void SetReflectionOffset(double value);
    void RefreshLang();
    void AddBookmark(int pageIndex, const QString& title, qint64 rgbColor);
    void RemoveBookmark(int listIndex);
    void UpdateBookmark(int pageNumber, const QString& title, qint64 rgbColor, int listIndex);
    void InsertBookmark(int pageIndex, const QString& title, qint64 rgbColor, int listIndex);
    void RefreshToc();
    // Brings each book language's folder and flag into the working folder, then sends
    // "refreshFlag" with the list and "refreshLang".
    void RefreshFlags(const QString& bookLangs);
    // "refreshpagebg": the project's page colour with its transparency as 0xAARRGGBB.
    void SetPageBackground(const TProject& project);
    void SetFoldLine(double value);
    void RefreshBookcase();
    // "logo": a used logo's picture path is resolved and stored back first; then the
    // layout's brand element made from the logo is sent.
    void SetLogo(TLogo& logo);
    void SetEdgePerspective(double value);
    void SetEdgeColor(qint64 rgbColor);
    void RefreshAbout();
    void SetDownload(const QString& url);
    void SetBackgroundGradient(bool on);
    // "gotopage": nothing for a negative index (no thumbnail selected).
    void GotoPage(int index);

    // The real-valued spins: the text as typed ("." or the locale's separator). Text that
    // is not a number, and any error of the call, are swallowed: nothing is sent.
    enum class RealProperty {
        SpineCurvature,
        PageThickness,
        DragSpeed,
        ReflectionOffset,
        FoldLine,
        EdgePerspective
    };
    void SetRealFromText(RealProperty property, const QString& text);

    // "dispose" without arguments, when the loaded movie is an existing file. Every error
    // is swallowed.
    void Dispose();

    // A call from the design movie: ignored when it mentions "function(", otherwise read
    // and dispatched ("de_complete", "de_quit"); everything else is ignored.
    void HandleFlashCall(const QString& request);

private:
    // One value argument: a bool (true/false element), a Number, or a QString (string).
    struct Number {
        QString text;
    };
    struct Argument {
        enum class Kind {
            String,
            Number,
            Boolean
        } kind;
        QString text;
        bool flag = false;
        Argument(const QString& s) : kind(Kind::String), text(s) { }
        Argument(Number n) : kind(Kind::Number), text(std::move(n.text)) { }
        Argument(bool b) : kind(Kind::Boolean), flag(b) { }
    };
    static Number IntegerNumber(qint64 value) { return {QString::number(value)}; }
    static Number RealNumber(double value) { return {FormatReal(value)}; }

    void send(const QString& property, std::initializer_list<Argument> values = {});
    void call(const QString& functionName, const QString& property, std::initializer_list<Argument> values);

    TShockwaveFlashEx* m_flash = nullptr;
    IDesignHost* m_designHost = nullptr;
    bool m_locked = false;
};

} // namespace leafline
