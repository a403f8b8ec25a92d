#pragma once
// A book opened straight from disk (file://) cannot fetch its files. For that case the book
// carries its description files a second time as scripts the runtime loads instead:
//   files/data/bookdata.js   var LeaflineBookFiles = {"book.xml": "<text>", ...};
//   <page>.swf.js            LeaflineOffline("files/pages/.../page1.swf", "<base64>");
//   <page>.words.js          LeaflineOfflineWords("files/pages/.../page1.words", "<text>");
//   mobile/data/bookdata.js  the same object for mobile/data/*.xml, keys relative to mobile/.
#include <QString>
#include <QStringList>

namespace leafline {

// The script that assigns LeaflineBookFiles: keys are the paths relative to root with "/".
QByteArray OfflineFilesScript(const QString& root, const QStringList& relativePaths);
// The description files of the book player below a book folder: book.xml, files/data/*.xml,
// files/search_index/*.txt and files/langs/**/*.xml.
QStringList PlayerDescriptionFiles(const QString& bookRoot);

// Writes files/data/bookdata.js and one script per SWF page file and word file below files/pages/.
// False when a file cannot be written.
bool WritePlayerOfflineCopies(const QString& bookRoot);
// Writes mobile/data/bookdata.js (with the language files of data/langs/) and the word files'
// scripts (content/pages/, editions/) for the HTML5 edition below mobileRoot. False on failure.
bool WriteMobileOfflineCopies(const QString& mobileRoot);

} // namespace leafline
