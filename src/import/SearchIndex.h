#pragma once
// The search index of a book: for each book language one text file with the text of every
// page, pages separated by a form feed.
#include <QString>

namespace leafline {

class TProject;

// Writes root/files/search_index/<lang>.txt for every language of the project's Langs. A
// page whose first element is a picture takes the text file (the source's path with ".txt")
// of its first source in that language that has one; a GIF page takes the source at the
// language's position; other pages contribute nothing. Source paths stored relative are
// resolved against root. Throws LeaflineError when an index file cannot be written.
void BuildSearchIndex(const TProject& project, const QString& root);

} // namespace leafline
