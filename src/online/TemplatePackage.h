#pragma once
// Installs a downloaded template package: a ZIP holding one folder of templates (its own
// templates.xml, style/ thumbnails and data/ layouts and skins, laid out like the shipped
// templates folder). Nothing of a package is ever run.
#include <QString>

namespace leafline {

// The per-user folder of installed template packages (below UserDataDir); the template
// gallery shows its templates beside the shipped ones.
QString UserTemplatesFolder();

// Unpacks package into userTemplates/<package name without extension>/, replacing an older
// copy of it. The whole package is refused (and nothing of it kept) when any entry would
// leave its folder (absolute paths, "..", links), when it is over the archive limits, or when
// it holds no templates.xml. False with the reason in *error; the older copy then stays.
bool InstallTemplatePackage(const QString& package, const QString& userTemplates, QString* error);

} // namespace leafline
