// Builds a book of 2000 pages with several elements on each, writes it to book.xml and
// reads it back through the document layer; then parses and writes the same XML text with
// a bare stream reader and writer. Prints both times and their ratio (document / bare).
#include "foundation/PathGetter.h"
#include "model/BookProj.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cstdio>

using namespace leafline;

namespace {

// buildBook spreads these pages over the chapters, and main checks the same number after reading
// the book back.
constexpr int Pages = 2000;
// The fastest round of each side counts, which keeps a round slowed by other work on the machine
// out of the ratio.
constexpr int Rounds = 5;

void buildBook(TBook& book)
{
    book.pagewidth = 600;
    book.pageheight = 800;
    for (int c = 0; c < 3; ++c)
        book.AddChapter();
    for (int p = 0; p < Pages; ++p) {
        // The first two and the last two pages go into the outer chapters: pages 0 and 1 into
        // chapter 0, 2 to 1997 into chapter 1, 1998 and 1999 into chapter 2. All three chapters
        // must exist before this loop.
        Tchapter* chapter = book.Chapter(p < 2 ? 0 : p < Pages - 2 ? 1 : 2);
        Tpage* page = chapter->AddPage();
        auto* img = page->AddNew<Timg>();
        img->filetype = 1;
        img->position = QStringLiteral("center middle");
        img->width = 600;
        img->height = 800;
        // Each picture gets two sources, told apart by the first letter: "high" has scale 1.1,
        // "low" 0.0. Page 7 is padded to four digits, as in high/page0007.swf.
        for (const char* q : {"high", "low"}) {
            Tsrc* src = img->AddSrc();
            src->lang = QStringLiteral("en");
            src->scale = q[0] == 'h' ? 1.1 : 0.0;
            src->nodevalue = QStringLiteral("/tmp/leafline_work/files/pages/en/%1/page%2.swf")
                                 .arg(QLatin1String(q))
                                 .arg(p, 4, 10, QLatin1Char('0'));
        }
        auto* txt = page->AddNew<Ttxt>();
        txt->left = 40;
        txt->top = 60;
        // The tags and the ampersand cannot stand in XML text as they are, so the book also
        // exercises escaping or CDATA.
        txt->content = QStringLiteral("Caption of page %1 with <b>markup</b> & more").arg(p);
        txt->action->actionid = 3;
        txt->action->url = QStringLiteral("https://example.org/%1").arg(p);
        auto* area = page->AddNew<Tarea>();
        area->color = 0xFF0000;
        area->borderalpha = 0.5;
        auto* vid = page->AddNew<Tvid>();
        vid->src = QStringLiteral("files/elements/video%1.mp4").arg(p);
        page->AddNew<Tnav>()->rotation = 15;
    }
}

// Parses text with a stream reader and writes every token again with a stream writer.
QByteArray bareCopy(const QByteArray& text)
{
    QByteArray out;
    QXmlStreamReader reader(text);
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    // atEnd also turns true after a parse error, so malformed text ends the loop and gives the
    // output written so far.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument:
            writer.writeStartDocument();
            break;
        case QXmlStreamReader::StartElement:
            writer.writeStartElement(reader.name().toString());
            writer.writeAttributes(reader.attributes());
            break;
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            // CDATA is written back as CDATA. As ordinary characters its markup would be escaped,
            // and the copy would differ in form and size from the source.
            if (reader.isCDATA())
                writer.writeCDATA(reader.text().toString());
            else if (!reader.isWhitespace())
                writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::EndDocument:
            writer.writeEndDocument();
            break;
        default:
            break;
        }
    }
    return out;
}

// A file that cannot be opened gives an empty array, the same result as an empty file.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(data);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Set before paths::initialize, and inside the temporary folder, which is deleted at the end.
    qputenv("LEAFLINE_USER_DIR", (dir.path() + QStringLiteral("/user")).toUtf8());
    paths::initialize(QCoreApplication::applicationDirPath());
    const QString docPath = dir.path() + QStringLiteral("/book.xml");
    const QString barePath = dir.path() + QStringLiteral("/bare.xml");

    QElapsedTimer timer;
    timer.start();
    TBook book;
    buildBook(book);
    const qint64 buildMs = timer.elapsed();

    // A negative value means that no round has been timed yet. Starting from 0 would keep std::min
    // at 0 for good.
    qint64 bestDoc = -1;
    qint64 bestBare = -1;
    qint64 bytes = 0;
    for (int round = 0; round < Rounds; ++round) {
        timer.restart();
        book.SaveToFile(docPath);
        // A new book for each round, so no pages from an earlier load can enter the count.
        TBook back;
        back.LoadFromFile(docPath);
        const qint64 doc = timer.nsecsElapsed();
        // Checked after the time is taken, so the check costs the document side nothing.
        if (back.PageCount() != Pages) {
            std::fprintf(stderr, "read back %d pages instead of %d\n", back.PageCount(), Pages);
            return 1;
        }

        timer.restart();
        // Reads the file SaveToFile has just written, so this half must come second. File reading
        // and writing are inside the time here too, as they are for the document layer.
        const QByteArray text = readFile(docPath);
        writeFile(barePath, bareCopy(text));
        const qint64 bare = timer.nsecsElapsed();
        bytes = text.size();

        bestDoc = bestDoc < 0 ? doc : std::min(bestDoc, doc);
        bestBare = bestBare < 0 ? bare : std::min(bestBare, bare);
    }
    std::printf("book of %d pages, %lld bytes of XML (built in %lld ms)\n", Pages, static_cast<long long>(bytes),
                static_cast<long long>(buildMs));
    // The times are in nanoseconds, so dividing by 1e6 gives milliseconds. For example, 90 ms
    // against 30 ms prints a ratio of 3.00, just within the aim.
    std::printf("document layer write + read: %.1f ms\n", bestDoc / 1e6);
    std::printf("bare stream parse + write:   %.1f ms\n", bestBare / 1e6);
    std::printf("ratio document / bare: %.2f (aim: at most 3)\n", double(bestDoc) / double(bestBare));
    return 0;
}
