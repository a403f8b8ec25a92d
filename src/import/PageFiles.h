#pragma once
// Names and folders of the files an import makes for each page, below the book's files
// folder:
//   pages/<lang>/high/<stem>.swf   the high-quality page
//   pages/<lang>/low/<stem>.swf    the low-quality page, with <stem>.png and <stem>.txt beside it
//   images/<lang>/low/<stem>.jpg   the thumbnail
// A PDF page's stem is <document>_<page>_<import id>_<lang>.
#include "formats/converter/PageFileJob.h"

#include <QString>

namespace leafline {

class PageFolders {
public:
    // filesDir: the book's files folder (absolute, native).
    explicit PageFolders(const QString& filesDir);

    const QString& filesDir() const { return m_filesDir; }
    QString highFolder(const QString& lang) const;
    QString lowFolder(const QString& lang) const;
    QString thumbnailFolder(const QString& lang) const;
    // Creates the high, low and thumbnail folders of lang. False when one cannot be made.
    bool makeFolders(const QString& lang) const;

    // The files of page (1-based) of the document source for lang and importId.
    PdfPageFiles pdfPage(const QString& source, int page, const QString& importId, const QString& lang) const;

    QString tocFile() const;     // data/toc.xml
    QString tempTocFile() const; // data/temptoc.xml
    QString otherFolder() const; // other/

private:
    QString m_filesDir;
};

// The name stem of a PDF page: document name without folder and extension, page, import id, language.
QString PdfPageStem(const QString& source, int page, const QString& importId, const QString& lang);

// A picture or movie's stored name: its name with the extension replaced by "_" + guid and
// the stored extension (".swf", ".gif" and ".png" kept in lower case, every other picture
// becomes ".jpg").
QString UniqueImportName(const QString& file, const QString& guid);

// The stored names of the files of one import, in their order: UniqueImportName, and where
// two files would get the same name (same name in different folders, or "a.jpg" beside
// "a.bmp"), the later ones "_2", "_3" ... after the guid. Names are compared without regard
// to case, as the book may be published to a server that ignores it.
QStringList UniqueImportNames(const QStringList& files, const QString& guid);

// The contents title of a stored picture: its name without folder and extension, cut before
// the first "_{" that UniqueImportName added.
QString ImportedPictureTitle(const QString& storedFile);

} // namespace leafline
