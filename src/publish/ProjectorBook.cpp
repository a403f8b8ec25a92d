/*
 * Turns the bytes of a projector or a standalone SWF into a folder with an HTML start page. The
 * SWF is found first, then split into its preloader and the ZIP behind it. The ZIP is extracted
 * before anything else, because book.xml and a carried start page come out of it. The runtime ZIP
 * goes through a temporary folder, from which js/ and, if needed, the start page are taken.
 * index.html is written last, once its placeholders are filled.
 */
#include "publish/ProjectorBook.h"

#include "formats/TailContainer.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/ZipArchive.h"
#include "publish/BookPage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace leafline {
namespace {

// The three signatures of SWF files: uncompressed, zlib and LZMA.
bool looksLikeSwf(const QByteArray& data)
{
    return data.startsWith("FWS") || data.startsWith("CWS") || data.startsWith("ZWS");
}

// pagewidth and pageheight of book.xml, as numbers (they go into the page's markup).
struct BookAttributes {
    QString width;
    QString height;
    BookPageFacts page; // the title and the language of the start page
};

BookAttributes bookAttributes(const QString& bookXml)
{
    QFile f(bookXml);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        // The first start element is the root, and the function returns from it without reading
        // further.
        if (xml.readNextStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            BookAttributes book;
            // toInt gives 0 for a missing or malformed value, so only an integer can reach the
            // markup.
            book.width = QString::number(a.value(QLatin1String("pagewidth")).toInt());
            book.height = QString::number(a.value(QLatin1String("pageheight")).toInt());
            book.page.title = a.value(QLatin1String("title")).toString().simplified();
            // Only the first entry of a list is kept: "en,de" gives "en".
            book.page.lang = a.value(QLatin1String("lang")).toString().section(u',', 0, 0).trimmed();
            return book;
        }
    }
    return {};
}

std::optional<ProjectorBook> failWith(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return std::nullopt;
}

} // namespace

std::optional<ProjectorBook> UnpackProjectorBook(const QByteArray& file, const QString& folder,
                                                 const QByteArray& runtime, QString* error)
{
    ProjectorBook book;
    QByteArray swf;
    if (looksLikeSwf(file)) {
        swf = file;
    } else if (const auto payload = ReadProjectorPayload(file)) {
        book.title = payload->title;
        book.icon = payload->icon;
        swf = payload->swf;
    } else {
        return failWith(error, QStringLiteral("No book is attached to this file."));
    }
    QByteArray preloader;
    const auto zip = TakeTail(swf, true, &preloader);
    // The part before the ZIP has to be a movie itself, since it becomes book.swf.
    if (!zip || !looksLikeSwf(preloader))
        return failWith(error, QStringLiteral("The attached movie carries no book."));

    const QString root = folder.endsWith(u'/') ? folder : folder + u'/';
    try {
        QDir().mkpath(root);
        ExtractZipData(*zip, root);
        if (!WriteFileAtomically(root + QStringLiteral("book.swf"), preloader))
            return failWith(error, QStringLiteral("Cannot write into ") + QDir::toNativeSeparators(root));
        QTemporaryDir unpacked;
        // The runtime is required even when the book carries its own start page, because js/
        // always comes from it.
        if (runtime.isEmpty() || !unpacked.isValid())
            return failWith(error, QStringLiteral("The book runtime is missing from this program."));
        ExtractZipData(runtime, unpacked.path());
        QFile page(unpacked.path() + QStringLiteral("/other/index.html"));
        if (!page.open(QIODevice::ReadOnly) ||
            !CopyFolder(unpacked.path() + QStringLiteral("/js"), root + QStringLiteral("js")))
            return failWith(error, QStringLiteral("The book runtime is missing from this program."));
        const BookAttributes attributes = bookAttributes(root + QStringLiteral("book.xml"));
        QString html = QString::fromUtf8(page.readAll());
        // The start page the publisher filled (title, settings, page texts) when the book
        // carries one; it is the page's, not the book's, and leaves the folder.
        QFile carried(root + QLatin1String(kCarriedStartPage));
        const bool hasCarried = carried.open(QIODevice::ReadOnly);
        if (hasCarried) {
            html = QString::fromUtf8(carried.readAll());
            carried.close();
            carried.remove();
        }
        // These replacements run on both kinds of page, and before FillBookPage, so that a title
        // containing such a placeholder is left as it is.
        html.replace(QStringLiteral("###width###"), attributes.width);
        html.replace(QStringLiteral("###height###"), attributes.height);
        html.replace(QStringLiteral("###name###"), QStringLiteral("book.swf"));
        // A book packed before it carried its page: its title and language.
        if (!hasCarried)
            html = FillBookPage(html, attributes.page);
        book.indexHtml = root + QStringLiteral("index.html");
        if (!WriteFileAtomically(book.indexHtml, html.toUtf8()))
            return failWith(error, QStringLiteral("Cannot write into ") + QDir::toNativeSeparators(root));
    } catch (const LeaflineError& e) {
        // Errors thrown on the way are handed over as a reason, like the other failures. Files
        // already written stay in the folder.
        return failWith(error, e.message());
    }
    return book;
}

} // namespace leafline
