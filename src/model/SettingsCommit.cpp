/*
 * Carries the project's settings into the documents the player reads, and back for a new project.
 * CommitSettings fills the book held by the project, then its bookmarks and pages;
 * CopyNewProjectDefaults reads many of the same values out of the book. For the layout file,
 * RewriteLayout loads it, lets ApplyProjectToLayout fill in the title, brand and magazine
 * background, and saves it. Several values change form on the way, such as transparency steps into
 * alpha, so a change to one direction's formula usually needs its counterpart changed too.
 */
#include "model/SettingsCommit.h"

#include "foundation/Errors.h"
#include "foundation/ImageUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/TextUtils.h"
#include "model/BookShaping.h"
#include "model/LayoutProj.h"
#include "model/MainProject.h"
#include "model/ValueExpressions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

namespace leafline {
namespace {

// std::nearbyint follows the current rounding mode, which by default sends ties to the even
// neighbour: 2.5 gives 2 and 3.5 gives 4.
qint64 roundHalfEven(double value) { return static_cast<qint64>(std::nearbyint(value)); }

template <class F>
void forEachPage(const TBook& book, F&& f)
{
    for (int c = 0; c < book.Count(); ++c) {
        Tchapter* chapter = book.Chapter(c);
        for (int p = 0; p < chapter->Count(); ++p)
            f(c, p, *chapter->Page(p));
    }
}

void copyBookmarks(const Tbookmarks& from, Tbookmarks& to)
{
    // Emptying the target first makes the copy repeatable; without it, every further commit would
    // append the same bookmarks again.
    to.ClearItems();
    for (int i = 0; i < from.Count(); ++i) {
        const Tbookmark* source = from.Bookmark(i);
        Tbookmark* copy = to.AddBookmark();
        copy->title = source->title();
        copy->page = source->page();
        copy->color = source->color();
    }
}

} // namespace

void CommitSettings(TProject& project, bool& hardPagesChanged)
{
    TBook& book = *project.book;
    book.title = project.MyFont->Text();
    book.dragarea = project.DragArea();
    book.foldfx = project.FoldLine();
    book.bggradient = project.UseGradient();
    book.centercovers = project.IsCenterBook();
    book.cornerhint = project.IsAnimate();
    book.cornerhintonlyonce = project.IsAnimate();
    // Turns transparency steps from 0 (opaque) to 10 (invisible) into an alpha byte. Integer
    // division rounds down: step 0 gives 255, step 3 gives 1785 / 10 = 178, step 10 gives 0.
    const qint64 alpha = ((10 - project.PageTranColor()) * 255) / 10;
    // Alpha goes into bits 24 to 31 and the colour keeps its low 24 bits, so stray high bits in
    // PageBackColor cannot disturb the alpha.
    book.bgcolor = ((alpha & 0xFF) << 24) | (project.PageBackColor() & 0xFFFFFF);
    book.ltr = !project.IsRight2Left();
    book.pagesounds = project.UseFlipSound();
    book.pagethickness = project.PageThick();
    book.reflection = project.UseReflection();
    book.reflectionfade = project.UseReflection();
    // A percentage of transparency becomes an opacity between 0 and 1: 30 gives 0.7.
    // CopyNewProjectDefaults holds the inverse.
    book.reflectionalpha = 1.0 - project.RefTransparent() / 100.0;
    book.reflectionoffset = project.RefOffset();
    book.spinecolor = static_cast<quint32>(project.SpineColor());
    book.spinecurvature = project.Curvature();
    book.edgeperspective = project.Edge();
    book.edgecolor = static_cast<quint32>(project.EdgeColor());
    book.startpage = project.IsOpenBook();
    book.slidestart = project.IsAutoPlay();
    book.slidedelay = project.DurationPlay();
    book.sliderepeat = project.IsRepeat();
    book.download = project.DownloadUrl();
    book.minimode = project.UseMiniMode();
    book.miniwidth = project.MiniWidth();
    book.miniheight = project.MiniHeight();
    book.dragspeed = project.FlipSpeed();
    // With UsePSW off the book gets an empty password, while the project keeps its own PSW for
    // when the option is turned on again.
    book.password = project.UsePSW() ? project.PSW() : QString();
    book.pwstart = project.StartPage();
    book.lang = project.BookLangs();

    copyBookmarks(*project.Bookmarks, *book.bookmarks);
    // Read after book.bgcolor was set above, so the pages get the new colour together with its
    // alpha byte.
    const qint64 color = book.bgcolor();
    forEachPage(book, [&](int, int, Tpage& page) { page.bgcolor = color; });
    ApplyTurningRules(project);
    if (hardPagesChanged) {
        ApplyStiffness(project);
        // Cleared only once ApplyStiffness has returned; if it throws, the flag stays set and the
        // next commit tries again.
        hardPagesChanged = false;
    }
}

void CommitSettings(TProject& project)
{
    // A false flag skips ApplyStiffness, so this overload leaves the stiffness of the pages as it
    // is.
    bool unchanged = false;
    CommitSettings(project, unchanged);
}

void CopyNewProjectDefaults(TProject& project)
{
    const TBook& book = *project.book;
    project.FoldLine = book.foldfx();
    project.DragArea = book.dragarea();
    project.IsCenterBook = book.centercovers();
    project.IsAnimate = book.cornerhintonlyonce();
    project.IsRight2Left = !book.ltr();
    project.UseFlipSound = book.pagesounds();
    project.PageThick = book.pagethickness();
    project.UseReflection = book.reflection();
    project.UseReflection = book.reflectionfade();
    // Rounding is needed because the subtraction is inexact: an alpha of 0.9 gives about
    // 9.999999999999998, which a plain cast would cut to 9 instead of 10.
    project.RefTransparent = static_cast<qint32>(roundHalfEven((1.0 - book.reflectionalpha()) * 100.0));
    project.SpineColor = book.spinecolor();
    project.Curvature = book.spinecurvature();
    project.Edge = book.edgeperspective();
    project.EdgeColor = book.edgecolor();
    project.IsOpenBook = book.startpage();
    project.IsAutoPlay = book.slidestart();
    project.DurationPlay = book.slidedelay();
    project.IsRepeat = book.sliderepeat();
    project.DownloadUrl = book.download();
    project.UseMiniMode = book.minimode();
    project.MiniWidth = book.miniwidth();
    project.MiniHeight = book.miniheight();
    project.FlipSpeed = book.dragspeed();
    // Drops the alpha byte that CommitSettings puts above the colour; PageTranColor is not derived
    // from it here.
    project.PageBackColor = book.bgcolor() & 0xFFFFFF;
    project.UseGradient = book.bggradient();
    project.RefOffset = book.reflectionoffset();
    project.PSW = book.password();
    project.StartPage = book.pwstart();
    copyBookmarks(*book.bookmarks, *project.Bookmarks);
}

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
    // An unused logo passes an empty path, which clears the picture but still lets the link, size,
    // target and alpha below be written.
    brand.background = ImageValue(logo.UseLogo() ? logo.ImagePath() : QString());
    brand.url = logo.Url();
    brand.width = logo.Width();
    brand.height = logo.Height();
    brand.target = logo.Target();
    // Steps of a tenth: ImageTrans 3 gives an alpha of 0.7.
    brand.alpha = 1.0 - logo.ImageTrans() / 10.0;
}

void ApplyBookBackground(TQbackground& background, const TBackgd& backgd)
{
    background.background = backgd.BackgroundValue();
    const QString style = backgd.ImageStyle().toLower();
    // The style counts only for an image. A colour or gradient background that still carries
    // "tile" or "center" from earlier gets the default anchors and no repeat.
    const bool image = backgd.AType() == TBackgd::Image;
    background.anchors = image && style == u"center" ? CenteredAnchors() : TQbackground::DefaultAnchors;
    background.backgroundrepeat = image && style == u"tile";
    background.alpha = backgd.TransParent() / 10.0;
}

quint32 PageColorArgb(const TProject& project)
{
    // Unlike the bgcolor stored by CommitSettings, this colour has red and blue exchanged. The
    // second argument is opacity in tenths, so transparency 3 is passed as 7.
    return ColorToArgb(SwapRedBlue(static_cast<quint32>(project.PageBackColor())),
                       static_cast<int>(10 - project.PageTranColor()));
}

QString TemplateLayoutFile(const TProject& project)
{
    const QString folder = paths::appPath(paths::AppPath::TemplateLayouts);
    const QString own = folder + project.TemplateGroup() + u'_' + project.TemplateName() + QStringLiteral(".xml");
    return QFileInfo::exists(own) ? own : folder + QStringLiteral("float_normal.xml");
}

QString ResolveLogoPath(const QString& imagePath, const QString& bookRoot)
{
    if (imagePath.isEmpty() || HasDrive(imagePath) || IsHttpUrl(imagePath) ||
        imagePath.startsWith(QStringLiteral("\\\\")))
        return imagePath;
    return paths::resolveStored(bookRoot, imagePath);
}

void ApplyProjectToLayout(TQlayout& layout, const TProject& project, LayoutTitle title)
{
    // When the title is skipped, the layout keeps the title values it was loaded with.
    if (title == LayoutTitle::Always || !project.MyFont->Name().isEmpty())
        ApplyTitleFont(*layout.navigation->title, *project.MyFont);
    ApplyBrand(*layout.brand, *project.Logo);
    ApplyBookBackground(*layout.megazine->megazinebg, *project.Backgd);
}

bool RewriteLayout(const QString& layoutFile, const TProject& project, LayoutTitle title)
{
    if (!QFileInfo::exists(layoutFile)) {
        const QString fallback = paths::appPath(paths::AppPath::TemplateLayouts) + QStringLiteral("float_normal.xml");
        // QFile::copy does not create folders, so the target folder has to exist first. The result
        // of mkpath is not tested; a folder that could not be made shows up as a failed copy
        // below.
        QDir().mkpath(QFileInfo(layoutFile).absolutePath());
        if (!QFile::copy(fallback, layoutFile))
            throw LeaflineError(QStringLiteral("Cannot copy \"%1\" to \"%2\"")
                                    .arg(QDir::toNativeSeparators(fallback), QDir::toNativeSeparators(layoutFile)));
        // The copied file is left as it is, without the project's settings. A second call finds
        // the file and applies them.
        return false;
    }
    TQlayout layout;
    layout.LoadFromFile(layoutFile);
    ApplyProjectToLayout(layout, project, title);
    layout.SaveToFile(layoutFile);
    return true;
}

} // namespace leafline
