#pragma once
// A project read from a file names its files itself. Whoever made the file chose those names,
// so a name may point anywhere on this machine (an absolute path, "..\..\x", a link leading
// out). After loading, every reference a project holds is checked against its folder: one that
// leads out is dropped (emptied) with a log line and its file is never read. Only files the
// user adds afterwards on this machine may lie elsewhere.
#include <QString>
#include <functional>

namespace leafline {

class TProject;

// Drops every file reference of project (its pages' elements and their click actions, the
// background, logo, bookcase pictures, music lists, quick-mode source, chapter sounds) that
// does not lie inside root, and the entries leading out of root in the gallery and music
// documents it names below root and in root's files/data/sounds.xml. Web addresses stay.
// References below alsoAllowed (the installation folder, whose pictures an older project's
// conversion names) are kept too. Returns the number of references dropped.
// kept, when given, is told every file reference that stays (web addresses and empty values
// are not told), before a document it names is read: it may bring that file into root first.
int ConfineProjectReferences(TProject& project, const QString& root, const QString& alsoAllowed = QString(),
                             const std::function<void(const QString& reference)>& kept = {});

} // namespace leafline
