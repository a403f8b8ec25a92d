#pragma once
// The rules of the design page's settings that need no window: the settings search, the
// colour and range forms of the controls, the logo picture import, the landscape marking,
// the toolbar button table and the template gallery's groups and checks.
#include "model/BaseProj.h"
#include "model/PageOrder.h" // MarkLandscapePages

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace leafline {

class TProject;
class TRecents;
class TTemplate;
class TTemplatesData;

// ---- settings search ------------------------------------------------------------------
// The search box's text as it is compared: trimmed and lower-cased.
QString SettingsSearchText(const QString& typed);
// A control is shown when the search text is empty or one of its keywords (compared in
// lower case) contains it.
bool SettingMatches(const QStringList& keywords, const QString& searchText);

// ---- colours --------------------------------------------------------------------------
// The project keeps colours as 0xRRGGBB in the low bits of a 64-bit number.
qint64 StoredColor(const QColor& color);
// The colour a picker shows for a stored value; bits above the low 24 are ignored.
QColor ShownColor(qint64 stored);
// The picker colour of a font (blue-green-red order) and back.
QColor FontColor(quint32 bgr);
quint32 FontColorValue(const QColor& color);

// ---- ranges ---------------------------------------------------------------------------
// The password start page: not above the page count, not below 1.
int ClampStartPage(int value, int pageCount);
// The picture transparency scale shows the opacity: position 10 stores 0, position 0
// stores 10 (and back: the same formula).
int BackgroundTransparencyFromPosition(int position);
// The label next to a 0..10 scale: position × 10 and "%".
QString TenStepPercent(int position);

// ---- logo -----------------------------------------------------------------------------
// The size a logo picture is scaled to: fits 100 × 100 with its aspect kept, the limiting
// side exactly 100, the other rounded (at least 1). An empty size stays empty.
QSize LogoPictureSize(const QSize& picture);
// Reads picture, scales it (LogoPictureSize) and writes it as JPEG to target. False, with
// the reason in error, when the picture cannot be read or the file not written; nothing is
// written then.
bool ImportLogoPicture(const QString& picture, const QString& target, QString* error);

// The back sound of a book with pages: on, the project's playlist is saved as the working
// folder's sounds list and the first chapter plays it; off, the first chapter plays nothing.
// book.xml is written again. False, with nothing written, for a book without pages.
bool WriteBackSound(TProject& project, bool on);

// ---- toolbar buttons ------------------------------------------------------------------
struct ToolbarButtonSetting {
    const char* control;          // the check box's name
    const char* caption;          // its built-in caption
    Bool TProject::*property;     // the project property it writes
    std::vector<const char*> ids; // the player's buttons it shows or hides
};
const std::vector<ToolbarButtonSetting>& ToolbarButtonSettings();

// ---- templates ------------------------------------------------------------------------
// The sub-folders of the templates' style folder, rearranged by its order.xml.
QStringList TemplateCategories(const QString& styleFolder);
// The folder the catalogue's template sources are taken from.
QString TemplateSourceRoot(const TTemplatesData& catalogue);
// The sources of a template that do not exist below sourceRoot (stored text, as listed).
QStringList MissingTemplateSources(const TTemplate& entry, const QString& sourceRoot);
// The group and name a gallery choice stands for: in the "recent" group, the first of the
// first five recent entries with that name (and, when picture is given, that picture);
// elsewhere the choice itself. Empty group when a recent choice matches no entry.
struct TemplateChoice {
    QString group;
    QString name;
};
TemplateChoice ResolveTemplateChoice(const QString& group, const QString& name, const QString& picture,
                                     const TRecents& recents);
// The name of the gallery's group of recently used templates.
inline const QString kRecentTemplates = QStringLiteral("recent");

} // namespace leafline
