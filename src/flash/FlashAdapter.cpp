#include "flash/FlashAdapter.h"

#include "flash/FlashParamHandler.h"
#include "foundation/FileUtils.h"
#include "foundation/ImageUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace leafline {

namespace {

const QString kSeparator = QStringLiteral("###");

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QString colorText(qint64 rgbColor) { return QString::number(rgbColor); }

// Copies the document token by token, setting "visible" on the first buttoncfg element
// whose name is buttonId. Attribute order, comments and spacing are kept.
QByteArray withButtonVisibility(const QByteArray& xml, const QString& buttonId, bool visible)
{
    QXmlStreamReader reader(xml);
    reader.setNamespaceProcessing(false);
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(false);
    bool found = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            if (!reader.documentVersion().isEmpty())
                writer.writeStartDocument(reader.documentVersion().toString());
            break;
        case QXmlStreamReader::StartElement: {
            writer.writeStartElement(reader.qualifiedName().toString());
            const bool match = !found && reader.qualifiedName() == QLatin1String("buttoncfg") &&
                               reader.attributes().value(QLatin1String("name")) == buttonId;
            bool written = false;
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                if (match && attribute.qualifiedName() == QLatin1String("visible")) {
                    writer.writeAttribute(QStringLiteral("visible"), boolText(visible));
                    written = true;
                } else {
                    writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
                }
            }
            if (match && !written)
                writer.writeAttribute(QStringLiteral("visible"), boolText(visible));
            found = found || match;
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            if (reader.isCDATA())
                writer.writeCDATA(reader.text().toString());
            else
                writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            writer.writeComment(reader.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            writer.writeProcessingInstruction(reader.processingInstructionTarget().toString(),
                                              reader.processingInstructionData().toString());
            break;
        case QXmlStreamReader::EntityReference:
            writer.writeEntityReference(reader.name().toString());
            break;
        default:
            break;
        }
    }
    if (reader.hasError())
        throw LeaflineError(QStringLiteral("The button configuration cannot be read: ") + reader.errorString());
    writer.writeEndDocument();
    return out;
}

} // namespace

TFlashAdapter::~TFlashAdapter()
{
    if (m_flash)
        m_flash->OnFlashCall = nullptr;
}

void TFlashAdapter::SetFlash(TShockwaveFlashEx* flash)
{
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
    return QString::number(value, 'g', 15);
}

QString TFlashAdapter::BackgroundText(BackgroundKind kind, const DesignBackground& background)
{
    switch (kind) {
    case BackgroundKind::Image:
        return QStringLiteral("image(%1)").arg(background.imagePath);
    case BackgroundKind::Color:
        return QStringLiteral("color(%1)").arg(colorText(background.backColor1));
    case BackgroundKind::Gradient:
        break;
    }
    return QStringLiteral("gradient(%1,%2,%3)")
        .arg(background.colorStyle, colorText(background.backColor1), colorText(background.backColor2));
}

QString TFlashAdapter::TitleXml(const DesignTitleFont& font)
{
    return EmptyXmlElement(QStringLiteral("title"),
                           {{QStringLiteral("color"), QString::number(qint32(SwapRedBlue(font.color)))},
                            {QStringLiteral("font"), font.name},
                            {QStringLiteral("size"), QString::number(font.size)},
                            {QStringLiteral("bold"), boolText(font.style & 0x01)},
                            {QStringLiteral("underline"), boolText(font.style & 0x10)},
                            {QStringLiteral("italic"), boolText(font.style & 0x02)},
                            {QStringLiteral("url"), font.url}});
}

QString TFlashAdapter::BrandXml(const DesignLogo& logo)
{
    return EmptyXmlElement(
        QStringLiteral("brand"),
        {{QStringLiteral("alpha"), FormatReal(1.0 - logo.imageTrans / 10.0)},
         {QStringLiteral("background"), QStringLiteral("image(%1)").arg(logo.useLogo ? logo.imagePath : QString())},
         {QStringLiteral("anchors"), QStringLiteral("pw-20-w, ph-20-h, pw-20, ph-20")},
         {QStringLiteral("url"), logo.url},
         {QStringLiteral("target"), logo.target},
         {QStringLiteral("width"), QString::number(logo.width)},
         {QStringLiteral("height"), QString::number(logo.height)}});
}

QString TFlashAdapter::ResolveLogoPath(const QString& path)
{
    if (path.isEmpty() || HasDrive(path) || path.startsWith(QLatin1String("\\\\")) || IsHttpUrl(path))
        return path;
    return paths::resolveStored(paths::WorkDir(), paths::toStoredRelative(path));
}

BackgroundKind TFlashAdapter::DecideBackgroundKind(bool imageChecked, bool colorChecked, bool secondColorChecked)
{
    if (imageChecked)
        return BackgroundKind::Image;
    return colorChecked && secondColorChecked ? BackgroundKind::Gradient : BackgroundKind::Color;
}

quint32 TFlashAdapter::PageBackgroundArgb(qint64 rgbColor, int transparency)
{
    const quint32 alpha = quint32(((10 - transparency) * 255) / 10) & 0xFF;
    return (alpha << 24) + (quint32(rgbColor) & 0xFFFFFF);
}

// ---- sending ----------------------------------------------------------------------------

void TFlashAdapter::call(const QString& functionName, const QString& property,
                         std::initializer_list<Argument> values)
{
    if (!m_flash)
        throw FlashCallError(QStringLiteral("The design preview has no movie host"));
    TFlashParamMerger merger(functionName);
    if (!merger.IsValid())
        return;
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

void TFlashAdapter::SetBookTitle(const QString& text, const DesignTitleFont& font)
{
    if (m_locked)
        return;
    send(QStringLiteral("booktitle"), {text});
    send(QStringLiteral("title"), {TitleXml(font)});
}

void TFlashAdapter::SetButtonVisible(const QString& buttonId, bool visible)
{
    if (m_locked)
        return;
    const QString file = paths::workPath(paths::WorkPath::ButtonCfgXml, true);
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw LeaflineError(QStringLiteral("Cannot open the button configuration %1").arg(file));
    const QByteArray changed = withButtonVisibility(in.readAll(), buttonId, visible);
    in.close();
    if (!WriteFileAtomically(file, changed))
        throw LeaflineError(QStringLiteral("Cannot write the button configuration %1").arg(file));
    send(QStringLiteral("refreshbuttonxml"), {QString::fromUtf8(changed)});
}

void TFlashAdapter::SetBackground(BackgroundKind kind, const DesignBackground& background)
{
    if (m_locked)
        return;
    send(QStringLiteral("background"), {BackgroundText(kind, background)});
    send(QStringLiteral("backgroundfilltype"), {background.imageStyle});
    send(QStringLiteral("backgroundalpha"), {RealNumber(background.transParent / 10.0)});
}

void TFlashAdapter::SetHardCover(bool on) { send(QStringLiteral("hardcover"), {on}); }
void TFlashAdapter::SetHardPage(bool on) { send(QStringLiteral("hardpage"), {on}); }

void TFlashAdapter::SetMiniMode(bool start, int width, int height)
{
    send(QStringLiteral("minimode"),
         {boolText(start) + kSeparator + QString::number(width) + kSeparator + QString::number(height)});
}

void TFlashAdapter::SetPassword(bool inUse, const QString& password, int startPage)
{
    send(QStringLiteral("password"),
         {(inUse ? password.trimmed() : QString()) + kSeparator + QString::number(startPage)});
}

void TFlashAdapter::SetOpenBook(bool opened) { send(QStringLiteral("startpage"), {IntegerNumber(opened ? 2 : 1)}); }
void TFlashAdapter::SetCenterCovers(bool on) { send(QStringLiteral("centercovers"), {on}); }
void TFlashAdapter::SetCornerHint(bool on) { send(QStringLiteral("cornerhint"), {on}); }
void TFlashAdapter::SetDragArea(const QString& text) { send(QStringLiteral("dragarea"), {Number{text}}); }
void TFlashAdapter::SetSpineCurvature(double value) { send(QStringLiteral("spinecurvature"), {RealNumber(value)}); }
void TFlashAdapter::SetSpineColor(qint64 rgbColor) { send(QStringLiteral("spinecolor"), {Number{colorText(rgbColor)}}); }
void TFlashAdapter::SetPageThickness(double value) { send(QStringLiteral("pagethickness"), {RealNumber(value)}); }
void TFlashAdapter::SetDragSpeed(double value) { send(QStringLiteral("dragspeed"), {RealNumber(value)}); }

void TFlashAdapter::SetBackSound(bool on, int pageCount)
{
    if (on && pageCount <= 0)
        return;
    send(QStringLiteral("bgsound"), {on ? paths::workPath(paths::WorkPath::SoundsXml, true) : QString()});
}

void TFlashAdapter::SetPageSounds(bool on) { send(QStringLiteral("pagesounds"), {on}); }
void TFlashAdapter::SetZoomSnap(const QString& text) { send(QStringLiteral("zoomsnap"), {text}); }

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
    send(QStringLiteral("reflectionalpha"), {RealNumber(1.0 - transparency / 100.0)});
}

void TFlashAdapter::SetReflectionOffset(double value) { send(QStringLiteral("reflectionoffset"), {RealNumber(value)}); }
void TFlashAdapter::RefreshLang() { send(QStringLiteral("refreshLang")); }

void TFlashAdapter::AddBookmark(int pageIndex, const QString& title, qint64 rgbColor)
{
    send(QStringLiteral("addBookmark"),
         {QString::number(pageIndex) + kSeparator + title + kSeparator + colorText(rgbColor)});
}

void TFlashAdapter::RemoveBookmark(int listIndex) { send(QStringLiteral("removeBookmark"), {IntegerNumber(listIndex)}); }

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

void TFlashAdapter::RefreshFlags(const QString& bookLangs)
{
    if (m_locked)
        return;
    const QString appLangs = paths::appPath(paths::AppPath::Langs);
    const QString appFlags = paths::appPath(paths::AppPath::Flags);
    const QString workLangs = paths::workPath(paths::WorkPath::FilesLangs, true);
    const QString workFlags = paths::workPath(paths::WorkPath::FilesFlags, true);
    QDir().mkpath(workFlags);
    for (const QString& piece : bookLangs.split(u',')) {
        const QString code = piece.trimmed();
        // A code is a plain folder name; anything else could leave the folders.
        if (code.isEmpty() || code.contains(u'/') || code.contains(u'\\') || code == QLatin1String("..") ||
            code == QLatin1String("."))
            continue;
        if (!QFileInfo(workLangs + code).isDir() && QFileInfo(appLangs + code).isDir())
            CopyFolder(appLangs + code, workLangs + code);
        QString flag = appFlags + code + QStringLiteral(".png");
        if (!QFileInfo::exists(flag))
            flag = appFlags + QStringLiteral("none.png");
        const QString target = workFlags + code + QStringLiteral(".png");
        QFile::remove(target);
        if (!QFile::copy(flag, target))
            LogMessage(QStringLiteral("Cannot copy the flag %1 to %2").arg(flag, target));
    }
    send(QStringLiteral("refreshFlag"), {bookLangs});
    send(QStringLiteral("refreshLang"));
}

void TFlashAdapter::SetPageBackground(qint64 rgbColor, int transparency)
{
    send(QStringLiteral("refreshpagebg"), {IntegerNumber(PageBackgroundArgb(rgbColor, transparency))});
}

void TFlashAdapter::SetFoldLine(double value) { send(QStringLiteral("foldfx"), {RealNumber(value)}); }
void TFlashAdapter::RefreshBookcase() { send(QStringLiteral("bookcase")); }

void TFlashAdapter::SetLogo(DesignLogo& logo)
{
    if (m_locked)
        return;
    if (logo.useLogo)
        logo.imagePath = ResolveLogoPath(logo.imagePath);
    send(QStringLiteral("logo"), {BrandXml(logo)});
}

void TFlashAdapter::SetEdgePerspective(double value) { send(QStringLiteral("edgeperspective"), {RealNumber(value)}); }
void TFlashAdapter::SetEdgeColor(qint64 rgbColor) { send(QStringLiteral("edgecolor"), {Number{colorText(rgbColor)}}); }
void TFlashAdapter::RefreshAbout() { send(QStringLiteral("about")); }
void TFlashAdapter::SetDownload(const QString& url) { send(QStringLiteral("download"), {url}); }
void TFlashAdapter::SetBackgroundGradient(bool on) { send(QStringLiteral("bggradient"), {on}); }

void TFlashAdapter::GotoPage(int index)
{
    if (index < 0)
        return;
    send(QStringLiteral("gotopage"), {IntegerNumber(index)});
}

void TFlashAdapter::SetRealFromText(RealProperty property, const QString& text)
{
    if (m_locked)
        return;
    bool ok = false;
    double value = text.trimmed().toDouble(&ok);
    if (!ok)
        value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        return;
    try {
        switch (property) {
        case RealProperty::SpineCurvature: SetSpineCurvature(value); break;
        case RealProperty::PageThickness: SetPageThickness(value); break;
        case RealProperty::DragSpeed: SetDragSpeed(value); break;
        case RealProperty::ReflectionOffset: SetReflectionOffset(value); break;
        case RealProperty::FoldLine: SetFoldLine(value); break;
        case RealProperty::EdgePerspective: SetEdgePerspective(value); break;
        }
    } catch (const LeaflineError& e) {
        LogMessage(QStringLiteral("[Design preview]: ") + e.message());
    }
}

void TFlashAdapter::Dispose()
{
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
    if (IsIgnoredDesignRequest(request))
        return;
    const TFlashParamParser parser(request, TFlashParamParser::Variant::DesignWindow);
    const QString name = parser.GetFunctionName();
    if (!m_designHost)
        return;
    if (name == QLatin1String("de_complete"))
        m_designHost->DesignMovieCompleted();
    else if (name == QLatin1String("de_quit"))
        m_designHost->DesignMovieQuit();
}

} // namespace leafline
