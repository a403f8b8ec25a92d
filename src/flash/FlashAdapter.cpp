/*
 * Sends book design settings to a Flash movie as XML calls and passes two of the movie's own calls
 * on to a design host. The setters shape a value as text, number or boolean and hand it to send,
 * which makes an "as_bookprop" call with the property name first; call then builds the XML for the
 * movie host. SetFlash has to supply that host beforehand, because call throws without one. While
 * m_locked is set nothing goes out, and setters that also touch files or model objects stop before
 * doing so. In the other direction, the callback installed by SetFlash leads to HandleFlashCall.
 */
#include "flash/FlashAdapter.h"

#include "flash/FlashParamHandler.h"
#include "foundation/FileUtils.h"
#include "foundation/LanguagePaths.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/TextUtils.h"
#include "model/ButtonConfig.h"
#include "model/LayoutProj.h"
#include "model/MainProject.h"
#include "model/SettingsCommit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <cmath>

namespace leafline {

namespace {

// Joins several fields into one string argument, so the order of the fields is part of the
// agreement with the movie.
const QString kSeparator = QStringLiteral("###");

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Colours travel as decimal text, so 0x0000FF goes out as "255".
QString colorText(qint64 rgbColor) { return QString::number(rgbColor); }

} // namespace

TFlashAdapter::~TFlashAdapter()
{
    // The callback holds this, so it has to be cleared here or the movie host could call into a
    // destroyed adapter.
    if (m_flash)
        m_flash->OnFlashCall = nullptr;
}

void TFlashAdapter::SetFlash(TShockwaveFlashEx* flash)
{
    // Detach the previous host first, otherwise it would go on reporting to this adapter after the
    // switch. Passing null only detaches.
    if (m_flash)
        m_flash->OnFlashCall = nullptr;
    m_flash = flash;
    if (m_flash)
        m_flash->OnFlashCall = [this](const QString& request) { HandleFlashCall(request); };
}

// ---- value forms ------------------------------------------------------------------------

QString TFlashAdapter::FormatReal(double value)
{
    if (value == 0.0)
        return QStringLiteral("0"); // also for -0
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 becomes "0.3".
    // QString::number ignores the locale, so the decimal sign is a point everywhere.
    return QString::number(value, 'g', 15);
}

// Empty paths, paths with a drive, network paths starting with two backslashes and web addresses
// are returned unchanged. Anything else is taken as relative to the work folder.
QString TFlashAdapter::ResolveLogoPath(const QString& path)
{
    if (path.isEmpty() || HasDrive(path) || path.startsWith(QLatin1String("\\\\")) || IsHttpUrl(path))
        return path;
    return paths::resolveStored(paths::WorkDir(), paths::toStoredRelative(path));
}

// An image wins over both colours. A gradient needs both colour boxes; every other combination,
// even with nothing checked, ends as a plain colour.
BackgroundKind TFlashAdapter::DecideBackgroundKind(bool imageChecked, bool colorChecked, bool secondColorChecked)
{
    if (imageChecked)
        return BackgroundKind::Image;
    return colorChecked && secondColorChecked ? BackgroundKind::Gradient : BackgroundKind::Color;
}

// ---- sending ----------------------------------------------------------------------------

void TFlashAdapter::call(const QString& functionName, const QString& property, std::initializer_list<Argument> values)
{
    // Reached only when not locked, since send returns earlier. A locked adapter therefore accepts
    // settings without a host, while an unlocked one throws.
    if (!m_flash)
        throw FlashCallError(QStringLiteral("The design preview has no movie host"));
    TFlashParamMerger merger(functionName);
    if (!merger.IsValid())
        return;
    // Null and empty differ here: a null property is left out of the call, as Dispose needs, while
    // an empty one would still be added as an argument.
    if (!property.isNull())
        merger.AddString(property);
    for (const Argument& value : values) {
        switch (value.kind) {
        case Argument::Kind::String:
            merger.AddString(value.text);
            break;
        case Argument::Kind::Number:
            merger.AddNumber(value.text);
            break;
        case Argument::Kind::Boolean:
            merger.AddBoolean(value.flag);
            break;
        }
    }
    m_flash->CallFunction(merger.GetInvokeXml());
}

void TFlashAdapter::send(const QString& property, std::initializer_list<Argument> values)
{
    if (m_locked)
        return;
    call(QStringLiteral("as_bookprop"), property, values);
}

// ---- properties -------------------------------------------------------------------------

void TFlashAdapter::SetBookTitle(const TMyFont& font)
{
    // send would drop both calls anyway; leaving now saves building the title XML.
    if (m_locked)
        return;
    send(QStringLiteral("booktitle"), {font.Text()});
    TQtitle title;
    ApplyTitleFont(title, font);
    send(QStringLiteral("title"), {title.ToXml(QStringLiteral("title"))});
}

void TFlashAdapter::SetButtonVisible(const QString& buttonId, bool visible)
{
    if (m_locked)
        return;
    const QString document =
        SetToolbarButtonVisible(paths::workPath(paths::WorkPath::ButtonCfgXml, true), buttonId, visible);
    send(QStringLiteral("refreshbuttonxml"), {document});
}

void TFlashAdapter::SetBackground(TBackgd& background, BackgroundKind kind)
{
    // Must come before the assignment to AType, so that a locked adapter leaves the caller's
    // background untouched.
    if (m_locked)
        return;
    background.AType = static_cast<int>(kind);
    send(QStringLiteral("background"), {background.BackgroundValue()});
    send(QStringLiteral("backgroundfilltype"), {background.ImageStyle()});
    // Scales tenths to a fraction: a TransParent of 5 is sent as 0.5.
    send(QStringLiteral("backgroundalpha"), {RealNumber(background.TransParent() / 10.0)});
}

void TFlashAdapter::SetHardCover(bool on) { send(QStringLiteral("hardcover"), {on}); }
void TFlashAdapter::SetHardPage(bool on) { send(QStringLiteral("hardpage"), {on}); }

void TFlashAdapter::SetMiniMode(bool start, int width, int height)
{
    // One string holds all three fields, for example "true###800###600".
    send(QStringLiteral("minimode"),
         {boolText(start) + kSeparator + QString::number(width) + kSeparator + QString::number(height)});
}

void TFlashAdapter::SetPassword(bool inUse, const QString& password, int startPage)
{
    // When the password is not in use its field stays empty but the separator remains, so start
    // page 3 gives "###3".
    send(QStringLiteral("password"),
         {(inUse ? password.trimmed() : QString()) + kSeparator + QString::number(startPage)});
}

void TFlashAdapter::SetOpenBook(bool opened) { send(QStringLiteral("startpage"), {IntegerNumber(opened ? 2 : 1)}); }
void TFlashAdapter::SetCenterCovers(bool on) { send(QStringLiteral("centercovers"), {on}); }
void TFlashAdapter::SetCornerHint(bool on) { send(QStringLiteral("cornerhint"), {on}); }
// The text is sent as a number argument without being parsed, so the caller must pass something
// that already reads as a number.
void TFlashAdapter::SetDragArea(const QString& text) { send(QStringLiteral("dragarea"), {Number{text}}); }
void TFlashAdapter::SetSpineCurvature(double value) { send(QStringLiteral("spinecurvature"), {RealNumber(value)}); }
void TFlashAdapter::SetSpineColor(qint64 rgbColor)
{
    send(QStringLiteral("spinecolor"), {Number{colorText(rgbColor)}});
}
void TFlashAdapter::SetPageThickness(double value) { send(QStringLiteral("pagethickness"), {RealNumber(value)}); }
void TFlashAdapter::SetDragSpeed(double value) { send(QStringLiteral("dragspeed"), {RealNumber(value)}); }

void TFlashAdapter::SetBackSound(bool on, int pageCount)
{
    // Switching sound on for a book without pages sends nothing. Switching it off is sent whatever
    // the page count, with empty text in place of the sounds path.
    if (on && pageCount <= 0)
        return;
    send(QStringLiteral("bgsound"), {on ? paths::workPath(paths::WorkPath::SoundsXml, true) : QString()});
}

void TFlashAdapter::SetPageSounds(bool on) { send(QStringLiteral("pagesounds"), {on}); }
void TFlashAdapter::SetZoomSnap(const QString& text) { send(QStringLiteral("zoomsnap"), {text}); }

// The movie gets whole seconds: 2.5 is sent as 2, 3.5 as 4, and 0.4 as 0.
void TFlashAdapter::SetSlideDelay(double seconds)
{
    // nearbyint rounds halves to even in the default rounding mode.
    send(QStringLiteral("slidedelay"), {IntegerNumber(qint64(std::nearbyint(seconds)))});
}

void TFlashAdapter::SetSlideRepeat(bool on) { send(QStringLiteral("sliderepeat"), {on}); }
void TFlashAdapter::SetSlideStart(bool on) { send(QStringLiteral("slidestart"), {on}); }
void TFlashAdapter::SetReflection(bool on) { send(QStringLiteral("reflection"), {on}); }

void TFlashAdapter::SetReflectionAlpha(int transparency)
{
    // Turns a transparency percentage into opacity: 30 is sent as 0.7.
    send(QStringLiteral("reflectionalpha"), {RealNumber(1.0 - transparency / 100.0)});
}

void TFlashAdapter::SetReflectionOffset(double value) { send(QStringLiteral("reflectionoffset"), {RealNumber(value)}); }
void TFlashAdapter::RefreshLang() { send(QStringLiteral("refreshLang")); }

void TFlashAdapter::AddBookmark(int pageIndex, const QString& title, qint64 rgbColor)
{
    send(QStringLiteral("addBookmark"),
         {QString::number(pageIndex) + kSeparator + title + kSeparator + colorText(rgbColor)});
}

void TFlashAdapter::RemoveBookmark(int listIndex)
{
    send(QStringLiteral("removeBookmark"), {IntegerNumber(listIndex)});
}

// Same fields as AddBookmark with the list position added at the end: page 4, title "Intro",
// colour 255 and position 2 give "4###Intro###255###2".
void TFlashAdapter::UpdateBookmark(int pageNumber, const QString& title, qint64 rgbColor, int listIndex)
{
    send(QStringLiteral("updateBookmark"), {QString::number(pageNumber) + kSeparator + title + kSeparator +
                                            colorText(rgbColor) + kSeparator + QString::number(listIndex)});
}

void TFlashAdapter::InsertBookmark(int pageIndex, const QString& title, qint64 rgbColor, int listIndex)
{
    send(QStringLiteral("insertBookmark"), {QString::number(pageIndex) + kSeparator + title + kSeparator +
                                            colorText(rgbColor) + kSeparator + QString::number(listIndex)});
}

void TFlashAdapter::RefreshToc() { send(QStringLiteral("refreshTOC")); }

// Puts the language folders and flag pictures of a comma-separated list into the work folders, and
// only then tells the movie to refresh.
void TFlashAdapter::RefreshFlags(const QString& bookLangs)
{
    if (m_locked)
        return;
    const QString workLangs = paths::workPath(paths::WorkPath::FilesLangs, true);
    const QString workFlags = paths::workPath(paths::WorkPath::FilesFlags, true);
    // QFile::copy does not create folders, so the target folder has to exist before the loop.
    QDir().mkpath(workFlags);
    for (const QString& piece : bookLangs.split(u',')) {
        const QString code = piece.trimmed();
        // A code is a plain folder name; anything else could leave the folders.
        if (code.isEmpty() || code.contains(u'/') || code.contains(u'\\') || code == QLatin1String("..") ||
            code == QLatin1String("."))
            continue;
        const QString installed = paths::languageFolder(code);
        // Copied only when missing, so a language folder already in the work area keeps its
        // contents. The flag below is replaced each time.
        if (!QFileInfo(workLangs + code).isDir() && !installed.isEmpty())
            CopyFolder(installed, workLangs + code);
        const QString flag = paths::flagPicture(code);
        const QString target = workFlags + code + QStringLiteral(".png");
        // QFile::copy refuses to overwrite, so the old flag has to go first. A failed copy is
        // logged and the loop carries on with the next language.
        QFile::remove(target);
        if (!QFile::copy(flag, target))
            LogMessage(QStringLiteral("Cannot copy the flag %1 to %2").arg(flag, target));
    }
    send(QStringLiteral("refreshFlag"), {bookLangs});
    send(QStringLiteral("refreshLang"));
}

void TFlashAdapter::SetPageBackground(const TProject& project)
{
    send(QStringLiteral("refreshpagebg"), {IntegerNumber(PageColorArgb(project))});
}

void TFlashAdapter::SetFoldLine(double value) { send(QStringLiteral("foldfx"), {RealNumber(value)}); }
void TFlashAdapter::RefreshBookcase() { send(QStringLiteral("bookcase")); }

void TFlashAdapter::SetLogo(TLogo& logo)
{
    if (m_locked)
        return;
    // The resolved path is written back into the caller's logo, not just into the XML. A logo that
    // is not in use keeps its path as it is.
    if (logo.UseLogo())
        logo.ImagePath = ResolveLogoPath(logo.ImagePath());
    TQbrand brand;
    ApplyBrand(brand, logo);
    send(QStringLiteral("logo"), {brand.ToXml(QStringLiteral("brand"))});
}

void TFlashAdapter::SetEdgePerspective(double value) { send(QStringLiteral("edgeperspective"), {RealNumber(value)}); }
void TFlashAdapter::SetEdgeColor(qint64 rgbColor) { send(QStringLiteral("edgecolor"), {Number{colorText(rgbColor)}}); }
void TFlashAdapter::RefreshAbout() { send(QStringLiteral("about")); }
void TFlashAdapter::SetDownload(const QString& url) { send(QStringLiteral("download"), {url}); }
void TFlashAdapter::SetBackgroundGradient(bool on) { send(QStringLiteral("bggradient"), {on}); }

void TFlashAdapter::GotoPage(int index)
{
    // Index 0 is valid; negative values mean no page and are dropped.
    if (index < 0)
        return;
    send(QStringLiteral("gotopage"), {IntegerNumber(index)});
}

void TFlashAdapter::SetRealFromText(RealProperty property, const QString& text)
{
    if (m_locked)
        return;
    bool ok = false;
    // The form with a decimal point is tried first, then the default locale. With a German locale
    // "1,5" fails here and is read as 1.5 below, while "1.234" is already accepted as 1.234, not
    // 1234. Text that neither reads is ignored.
    double value = text.trimmed().toDouble(&ok);
    if (!ok)
        value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        return;
    try {
        switch (property) {
        case RealProperty::SpineCurvature:
            SetSpineCurvature(value);
            break;
        case RealProperty::PageThickness:
            SetPageThickness(value);
            break;
        case RealProperty::DragSpeed:
            SetDragSpeed(value);
            break;
        case RealProperty::ReflectionOffset:
            SetReflectionOffset(value);
            break;
        case RealProperty::FoldLine:
            SetFoldLine(value);
            break;
        case RealProperty::EdgePerspective:
            SetEdgePerspective(value);
            break;
        }
    } catch (const LeaflineError& e) {
        // A LeaflineError from the setter ends here as a log entry, so the caller does not see it.
        LogMessage(QStringLiteral("[Design preview]: ") + e.message());
    }
}

void TFlashAdapter::Dispose()
{
    // Uses call directly because "dispose" is a function of its own, not a book property. That
    // bypasses the lock check in send, so it is repeated here, and the missing host is checked to
    // avoid the throw.
    if (m_locked || !m_flash)
        return;
    try {
        if (QFileInfo(m_flash->Movie()).isFile())
            call(QStringLiteral("dispose"), QString(), {});
    } catch (const std::exception&) {
        // The movie is going away anyway.
    }
}

void TFlashAdapter::HandleFlashCall(const QString& request)
{
    // Ignored requests are filtered out before any parsing. Of the rest, only the two names below
    // have an effect, and only when a design host is set.
    if (IsIgnoredDesignRequest(request))
        return;
    const TFlashParamParser parser(request, TFlashParamParser::Variant::DesignWindow);
    const QString& name = parser.GetFunctionName();
    if (!m_designHost)
        return;
    if (name == QLatin1String("de_complete"))
        m_designHost->DesignMovieCompleted();
    else if (name == QLatin1String("de_quit"))
        m_designHost->DesignMovieQuit();
}

} // namespace leafline
