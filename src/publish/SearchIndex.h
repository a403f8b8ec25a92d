#pragma once
// The search index of a book: for each language of the project one text file
// files/search_index/<code>.txt holding the page texts separated by form feeds.
#include <QString>

namespace leafline {

class TProject;

// Writes the index below root. A page whose first element is a picture takes the text file
// (same name, ".txt") of its first source of that language that has one; an animated page
// the source at the language's position; other pages give nothing. Throws LeaflineError when
// a file cannot be written.
// Sources are resolved against sourceRoot (the working folder).
void WriteSearchIndex(const TProject& project, const QString& root, const QString& sourceRoot);

} // namespace leafline
