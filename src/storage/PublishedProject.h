#pragma once
// A published book keeps the settings of the project it was made from (files/other/project.xml
// beside book.swf). A new project can start from them. The document comes from a folder on
// disk that anyone may have made, so it is read like a project file: what it names outside
// is dropped, never read.
#include <QString>

namespace leafline {

class TProject;

// True when folder holds a published book: book.swf and files/other/project.xml.
bool IsPublishedBookFolder(const QString& folder);

// Loads the settings of the book published in folder into project, without its chapters.
// Every file reference is confined to workDir (the new project's working folder): one leading
// out is dropped with a log line; one inside is copied from the same place of the published
// folder into workDir (when it is there and stays inside the published folder) and becomes
// an absolute path below workDir. The project has no file name afterwards. Returns the number
// of references dropped; raises LeaflineError when the document cannot be read.
int LoadPublishedProject(TProject& project, const QString& folder, const QString& workDir);

} // namespace leafline
