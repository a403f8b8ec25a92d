/*
 * Brings a template into a book folder and its look into the project. ApplyTemplate() finds the
 * entry in the catalogue, has CopyTemplateFiles() copy its files, then loads the book's layout.xml
 * and passes it to TakeTitleFont() and TakeBackground(). The copying has to come first, because
 * the layout read afterwards may be the one just copied. When the layout is kept, the project's
 * font and background stay untouched.
 */
#include "publish/TemplateApply.h"

#include "foundation/FileCopy.h"
#include "foundation/FileUtils.h"
#include "foundation/ImageUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/ZipArchive.h"
#include "model/LayoutProj.h"
#include "model/MainProject.h"
#include "model/TemplateXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace leafline {
namespace {

// Text that is not a number gives 0. "0xFF8000" is read as hexadecimal after its prefix and gives
// 16744448; "255" is read as decimal.
qint64 colourNumber(QString text)
{
    text = text.trimmed();
    bool ok = false;
    const qint64 value = text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) ? text.mid(2).toLongLong(&ok, 16)
                                                                                    : text.toLongLong(&ok, 10);
    return ok ? value : 0;
}

// Reads up to the last closing bracket, so that brackets inside a file name survive:
// "image(a(1).png)" gives "a(1).png". Without a closing bracket the rest of the text is taken.
QString between(const QString& text, const QString& open)
{
    const qsizetype start = text.indexOf(open, 0, Qt::CaseInsensitive);
    if (start < 0)
        return QString();
    const qsizetype from = start + open.size();
    const qsizetype end = text.lastIndexOf(u')');
    return end < from ? text.mid(from) : text.mid(from, end - from);
}

bool hasExtension(const QString& path) { return !QFileInfo(path).suffix().isEmpty(); }

} // namespace

bool CopyTemplateFiles(const TTemplate& entry, const QString& sourceRoot, const QString& bookRoot, bool skipLayout)
{
    bool ok = true;
    for (int i = 0; i < entry.Count(); ++i) {
        const TTemplateFile& file = *entry.TemplateFile(i);
        const QString des = SafeEntryPath(paths::toNativeRelative(file.des()));
        const QString src = paths::toNativeRelative(file.src());
        // A skipped entry is only logged and does not turn the result to false.
        if (des.isEmpty() || src.isEmpty()) {
            LogMessage(QStringLiteral("Template file skipped: ") + file.src() + QStringLiteral(" -> ") + file.des());
            continue;
        }
        const QString from = paths::resolveStored(sourceRoot, src);
        const QString to = QDir(bookRoot).filePath(des);
        if (hasExtension(src)) {
            // Only the file name is compared, without regard to case, so a layout.xml in a
            // subfolder is left out too.
            if (skipLayout && QFileInfo(des).fileName().compare(QLatin1String("layout.xml"), Qt::CaseInsensitive) == 0)
                continue;
            // The copy stands before the && so that it runs even after an earlier failure, and a
            // later success cannot turn ok back to true.
            ok = CopyFileReplacing(from, to) && ok;
        } else {
            ok = CopyTreeReplacing(from, to) && ok;
        }
    }
    return ok;
}

void TakeTitleFont(TProject& project, const TQlayout& layout)
{
    const TQtitle& title = *layout.navigation->title;
    TMyFont& font = *project.MyFont;
    font.Name = title.font();
    font.Size = title.size();
    font.SetBold(title.bold());
    font.SetItalic(title.italic());
    font.SetUnderline(title.underline());
    font.Color = SwapRedBlue(title.color());
    font.Url = title.url();
}

// An empty text leaves the project's background as it is. Text that starts with neither "image"
// nor "color" is treated as a gradient.
void TakeBackground(TProject& project, const TQlayout& layout)
{
    const QString text = layout.megazine->megazinebg->background().trimmed();
    TBackgd& background = *project.Backgd;
    if (text.startsWith(QStringLiteral("image"), Qt::CaseInsensitive)) {
        background.ImagePath = between(text, QStringLiteral("image("));
        background.UseBackImg = true;
        background.AType = TBackgd::Image;
    } else if (text.startsWith(QStringLiteral("color"), Qt::CaseInsensitive)) {
        background.BackColor1 = colourNumber(between(text, QStringLiteral("color(")));
        background.UseBackImg = false;
        background.AType = TBackgd::SolidColor;
    } else if (!text.isEmpty()) {
        background.UseBackImg = false;
        background.AType = TBackgd::Gradient;
        const QStringList parts = between(text, QStringLiteral("gradient(")).split(u',');
        // With any other number of parts the type is already Gradient, but the style and colours
        // keep their former values. "gradient(x,0xFF,16)" gives the style "x" and the colours 255
        // and 16.
        if (parts.size() == 3) {
            background.ColorStyle = parts[0].trimmed();
            background.BackColor1 = colourNumber(parts[1]);
            background.BackColor2 = colourNumber(parts[2]);
        }
    }
}

bool ApplyTemplate(TProject& project, const QString& group, const QString& name, bool keepLayout,
                   const QString& bookRoot)
{
    // Stored before the search, so the project carries the names even when the catalogue has no
    // such template.
    project.TemplateGroup = group;
    project.TemplateName = name;
    const QString root = bookRoot.endsWith(u'/') ? bookRoot : bookRoot + u'/';
    TTemplatesData catalogue;
    BuildProgramTemplatesCatalogue(catalogue); // with the installed template packages
    if (const TTemplate* entry = catalogue.FindTemplate(group, name)) {
        if (!keepLayout) {
            // Emptied before the copying, so that files of the former template do not remain among
            // the new ones.
            for (const char* folder : {"buttons", "skin"}) {
                const QString path = paths::bookPath(root, paths::WorkPath::FilesAssets) + QLatin1String(folder);
                DeleteFolder(path);
                QDir().mkpath(path);
            }
        }
        const QString basepath = catalogue.basepath();
        const QString sourceRoot = basepath.isEmpty()
                                       ? paths::appPath(paths::AppPath::TemplateData)
                                       : paths::resolveStored(paths::appPath(paths::AppPath::Templates), basepath);
        // A failed copy is logged but does not end the work; the result depends on whether
        // layout.xml exists afterwards.
        if (!CopyTemplateFiles(*entry, sourceRoot, root, keepLayout))
            LogMessage(QStringLiteral("Template files not all copied: ") + group + u'/' + name);
    }
    if (keepLayout)
        return true;
    const QString layoutFile = paths::bookPath(root, paths::WorkPath::LayoutXml);
    if (!QFileInfo::exists(layoutFile)) {
        LogMessage(QStringLiteral("layout.xml is not exist!"));
        return false;
    }
    TQlayout layout;
    layout.LoadFromFile(layoutFile);
    TakeTitleFont(project, layout);
    TakeBackground(project, layout);
    return true;
}

} // namespace leafline
