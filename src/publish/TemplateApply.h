#pragma once
// Templates: copying a template's files into a book folder, and taking the title font and
// background of its layout into the project.
#include <QString>

namespace leafline {

class TProject;
class TQlayout;
class TTemplate;

// Copies the template's files from sourceRoot into bookRoot (an entry with an extension is a
// file, one without a folder). With skipLayout, entries whose target is named layout.xml are
// left out. Entries whose target would leave bookRoot are skipped. False when a copy fails.
bool CopyTemplateFiles(const TTemplate& entry, const QString& sourceRoot, const QString& bookRoot, bool skipLayout);

// The project's title font from the layout's navigation title (colour turned into the
// picker's order).
void TakeTitleFont(TProject& project, const TQlayout& layout);
// The project's background from the layout's magazine background text: image(...),
// color(...) or gradient(style,colour,colour). Colours may be decimal or 0x hexadecimal.
void TakeBackground(TProject& project, const TQlayout& layout);

// Applying a template to the working folder (bookRoot): stores group and name; copies the
// template's files (without keepLayout the assets' buttons and skin folders are emptied
// first, with it layout.xml is kept); without keepLayout, the title font and background
// come from the book's layout.xml. False when layout.xml is missing then (logged
// "layout.xml is not exist!"): the caller does not refresh its panels.
bool ApplyTemplate(TProject& project, const QString& group, const QString& name, bool keepLayout,
                   const QString& bookRoot);

} // namespace leafline
