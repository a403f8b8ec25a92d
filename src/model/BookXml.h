#pragma once
// Writing the working folder's book.xml from the project's book.
#include <QString>

namespace leafline {

class TProject;

// Writes the project's book to path. For a landscape project every page of every chapter
// is first copied, in order, into one single chapter of a copy of the book, and the copy is
// written (the player shows a landscape book as one run of spreads).
void WriteBookXml(const TProject& project, const QString& path);

} // namespace leafline
