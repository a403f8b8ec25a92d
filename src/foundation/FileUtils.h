#pragma once
#include <QString>
#include <QStringList>

namespace leafline {

// Copies the tree below source into target; existing target files are kept.
// False when source cannot be listed.
bool CopyFolder(const QString& source, const QString& target);
// Removes a tree depth-first. A missing folder counts as done. When a file cannot be
// deleted, the pass over its folder stops there and that folder stays, and the result is
// false. Never throws.
bool DeleteFolder(const QString& folder);
// Creates target when missing and copies sourceFolder/name into it (a file or a folder tree).
bool ShellCopy(const QString& sourceFolder, const QString& name, const QString& targetFolder);
// Appends files of folder (not subfolders, no hidden names) matching each extension of the
// list (split at ",", ";" and "|"); with fullPath the folder is prefixed.
void FindFiles(const QString& folder, const QString& extensions, QStringList& result, bool fullPath);
// Clears result and fills it with the names of folder's direct subfolders (".svn" left out).
void ListSubfolders(const QString& folder, QStringList& result);
// Path without trailing separator, then its folder part / its last name.
QString ParentFolder(const QString& path);
QString LastFolderName(const QString& path);
// Reads an INI value; the default when the file, section or key does not exist.
QString ReadIniString(const QString& file, const QString& section, const QString& key, const QString& defaultValue);
// The program's version as "%d.%d.%d" (short) or "%d.%d.%d.%d". Linux executables carry no
// version resource: our own programs answer with the program version, other files with "".
QString FileVersionString(const QString& file, bool shortForm);
// Copies icon into folder/ico.ico (the program's own icon when iconFile does not exist) and
// writes folder/autorun.inf naming programFile.
void WriteAutorun(const QString& folder, const QString& programFile, const QString& iconFile);
// Writes data to path through a temporary file renamed into place. False on any failure.
bool WriteFileAtomically(const QString& path, const QByteArray& data);

} // namespace leafline
