/*
 * Reads and changes the XML text files of the reader interface. Loading, saving and renaming all
 * go through readDocument, which throws before anything is changed, so a file that cannot be
 * parsed never reaches writeDocument. The writers edit the parsed document in memory and replace
 * the file as a whole at the end. Nothing is cached between calls: each call reads the file again.
 */
#include "languages/LanguageFile.h"

#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "model/XmlCheck.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>

namespace leafline {
namespace {

QDomDocument readDocument(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw LeaflineError(QStringLiteral("Cannot read \"%1\"").arg(QDir::toNativeSeparators(file)));
    // The raw bytes are checked first and then parsed; a failure of the parser itself is also
    // turned into an error that names the file.
    const QByteArray data = in.readAll();
    CheckWellFormed(data, QDir::toNativeSeparators(file));
    QDomDocument document;
    QString message;
    if (!document.setContent(data, &message))
        throw LeaflineError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file), message));
    return document;
}

void writeDocument(const QString& file, const QDomDocument& document)
{
    // The atomic write is what lets callers count on an unchanged file when this throws. The
    // argument 2 is the indent width, so a written file is laid out anew.
    if (!WriteFileAtomically(file, document.toByteArray(2)))
        throw LeaflineError(QStringLiteral("Cannot write \"%1\"").arg(QDir::toNativeSeparators(file)));
}

} // namespace

QList<LanguageText> LoadLanguageTexts(const QString& file)
{
    const QDomDocument document = readDocument(file);
    QList<LanguageText> texts;
    for (QDomElement child = document.documentElement().firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        texts.append({child.attribute(QStringLiteral("name")), child.attribute(QStringLiteral("label")), child.text()});
    return texts;
}

void SaveLanguageTexts(const QString& file, const QList<LanguageText>& texts)
{
    QDomDocument document = readDocument(file);
    const QDomElement root = document.documentElement();
    bool changed = false;
    for (const LanguageText& row : texts) {
        for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            // Rows are matched by label, not by name, so a caller must hand back the labels that
            // LoadLanguageTexts gave it.
            if (child.attribute(QStringLiteral("label")).compare(row.label, Qt::CaseInsensitive) != 0)
                continue;
            if (child.text() != row.text) {
                // text() joins the text of all nested nodes, so every child node is removed before
                // one text node is added; otherwise the old text would remain beside the new one.
                // Markup inside the element goes with it.
                while (child.hasChildNodes())
                    child.removeChild(child.firstChild());
                child.appendChild(document.createTextNode(row.text));
                changed = true;
            }
            // The first child with the label ends the search even when its text already matches,
            // so later children with the same label are left alone.
            break;
        }
    }
    // When no text differs the file is not written, which keeps its layout and time stamp.
    if (changed)
        writeDocument(file, document);
}

const QList<LanguageGroup>& LanguageGroups()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. Note that magazine.xml and megazine.xml are two separate groups.
    static const QList<LanguageGroup> groups{
        {QStringLiteral("navigationbar.xml"), QStringLiteral("Navigationbar")},
        {QStringLiteral("magazine.xml"), QStringLiteral("Book")},
        {QStringLiteral("megazine.xml"), QStringLiteral("Magazine")},
        {QStringLiteral("bookcase.xml"), QStringLiteral("Bookcase")},
        {QStringLiteral("bookmarks.xml"), QStringLiteral("Bookmarks")},
        {QStringLiteral("thumbnails.xml"), QStringLiteral("Thumbnail")},
        {QStringLiteral("draw.xml"), QStringLiteral("Draw")},
        {QStringLiteral("toc.xml"), QStringLiteral("Table of contents")},
        {QStringLiteral("printpdf.xml"), QStringLiteral("Print PDF")},
        {QStringLiteral("search.xml"), QStringLiteral("Search")},
        {QStringLiteral("print.xml"), QStringLiteral("Print")},
        {QStringLiteral("zoom.xml"), QStringLiteral("Zoom")},
        {QStringLiteral("slideshow.xml"), QStringLiteral("SlideShow")},
        {QStringLiteral("password.xml"), QStringLiteral("Password")},
        {QStringLiteral("select.xml"), QStringLiteral("Select")},
    };
    return groups;
}

QString LanguageGroupFile(const QString& folder, const LanguageGroup& group)
{
    const QString dir = folder.endsWith(u'/') ? folder : folder + u'/';
    // The folder is listed instead of testing the path directly, so the name comes back as it is
    // spelled on disk: for navigationbar.xml a file NavigationBar.xml is found and returned in
    // that spelling, which a case-sensitive file system needs.
    for (const QString& name : QDir(dir).entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        if (name.compare(group.file, Qt::CaseInsensitive) == 0)
            return dir + name;
    }
    return {};
}

void RenameLanguageFile(const QString& file, const QString& code, bool nameEntry)
{
    QDomDocument document = readDocument(file);
    QDomElement root = document.documentElement();
    root.setAttribute(QStringLiteral("id"), code);
    if (nameEntry) {
        // Only the first entry with this key is renamed. When there is none, the new id is still
        // written.
        for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            if (child.attribute(QStringLiteral("name")) != QLatin1String("LNG_LANGUAGE_NAME"))
                continue;
            while (child.hasChildNodes())
                child.removeChild(child.firstChild());
            child.appendChild(document.createTextNode(code));
            break;
        }
    }
    writeDocument(file, document);
}

} // namespace leafline
