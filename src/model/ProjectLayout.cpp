/*
 * Carries project settings over into the player's layout. UpdateLayoutFromProject loads the
 * layout, lets the three Apply functions overwrite the title, brand and background, and saves it
 * again. The page colour and the template's layout path are worked out separately for callers.
 */
#include "model/ProjectLayout.h"

#include "foundation/Errors.h"
#include "foundation/ImageUtils.h"
#include "foundation/PathGetter.h"
#include "model/ValueExpressions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace leafline {

void ApplyTitleFont(TQtitle& title, const TMyFont& font)
{
    title.font = font.Name();
    title.size = font.Size();
    title.url = font.Url();
    title.bold = font.Bold();
    title.italic = font.Italic();
    title.underline = font.Underline();
    title.color = SwapRedBlue(font.Color());
}

void ApplyBrand(TQbrand& brand, const TLogo& logo)
{
    brand.background = ImageValue(logo.UseLogo() ? logo.ImagePath() : QString());
    brand.url = logo.Url();
    brand.width = logo.Width();
    brand.height = logo.Height();
    brand.target = logo.Target();
    // Transparency in tenths becomes opacity: ImageTrans 3 gives alpha 0.7, and 0 gives a fully
    // opaque logo.
    brand.alpha = 1.0 - logo.ImageTrans() / 10.0;
}

void ApplyBookBackground(TQbackground& background, const TBackgd& backgd)
{
    background.background = backgd.BackgroundValue();
    const QString style = backgd.ImageStyle().toLower();
    const bool image = backgd.AType() == TBackgd::Image;
    // Anchors and repeat are assigned in every case, so a layout centred or tiled earlier returns
    // to the default when the style changes.
    background.anchors = image && style == u"center" ? CenteredAnchors() : TQbackground::DefaultAnchors;
    background.backgroundrepeat = image && style == u"tile";
    // Divided directly, not subtracted from 1 as for the logo: 7 gives alpha 0.7.
    background.alpha = backgd.TransParent() / 10.0;
}

quint32 PageColorArgb(const TProject& project)
{
    return ColorToArgb(SwapRedBlue(static_cast<quint32>(project.PageBackColor())),
                       static_cast<int>(10 - project.PageTranColor()));
}

QString TemplateLayoutFile(const TProject& project)
{
    const QString folder = paths::appPath(paths::AppPath::TemplateLayouts);
    const QString own = folder + project.TemplateGroup() + u'_' + project.TemplateName() + QStringLiteral(".xml");
    return QFileInfo::exists(own) ? own : folder + QStringLiteral("float_normal.xml");
}

bool UpdateLayoutFromProject(const QString& layoutFile, const TProject& project)
{
    if (!QFileInfo::exists(layoutFile)) {
        const QString fallback = paths::appPath(paths::AppPath::TemplateLayouts) + QStringLiteral("float_normal.xml");
        // QFile::copy does not create folders, so the target folder has to exist first.
        QDir().mkpath(QFileInfo(layoutFile).absolutePath());
        if (!QFile::copy(fallback, layoutFile))
            throw LeaflineError(QStringLiteral("Cannot copy \"%1\" to \"%2\"")
                                    .arg(QDir::toNativeSeparators(fallback), QDir::toNativeSeparators(layoutFile)));
        // The copied default does not hold the project's values yet; a second call finds the file
        // and applies them.
        return false;
    }
    TQlayout layout;
    layout.LoadFromFile(layoutFile);
    ApplyTitleFont(*layout.navigation->title, *project.MyFont);
    ApplyBrand(*layout.brand, *project.Logo);
    ApplyBookBackground(*layout.megazine->megazinebg, *project.Backgd);
    layout.SaveToFile(layoutFile);
    return true;
}

} // namespace leafline
