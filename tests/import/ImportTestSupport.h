#pragma once
// Fixtures of the import tests: PDFs with a line of text on every page and an outline,
// pictures, spies on the import worker, and a look at the book's chapters.
#include "import/ConverterTestPdfs.h"

#include "foundation/PathGetter.h"
#include "import/ImportJob.h"
#include "model/Contents.h"
#include "model/MainProject.h"
#include "support/TestEnv.h"
#include "support/WorkerSpies.h"

#include <QDir>

#include <QImage>
#include <QList>
#include <QMutex>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace leafline::test {

// One outline entry: a title, the 1-based page it points at, and its sub-entries.
struct OutlineEntry {
    QString title;
    int page = 1;
    QList<OutlineEntry> children;
};

namespace detail {

inline void flatten(const QList<OutlineEntry>& entries, int parent, QList<std::pair<const OutlineEntry*, int>>& out,
                    QList<QList<int>>& childrenOf)
{
    QList<int> mine;
    for (const OutlineEntry& e : entries) {
        const int index = int(out.size());
        out.append({&e, parent});
        childrenOf.append(QList<int>());
        mine.append(index);
        flatten(e.children, index, out, childrenOf);
    }
    if (parent >= 0)
        childrenOf[parent] = mine;
    else
        childrenOf.append(mine); // the last list: the top level
}

} // namespace detail

// A PDF of pageCount pages of the given size (points); page n shows "Leafline page n" in
// Helvetica, so that its text can be extracted; the outline as given.
inline void MakeTextPdf(const QString& path, int pageCount, QSizeF size = QSizeF(612, 792),
                        const QList<OutlineEntry>& outline = {})
{
    QList<std::pair<const OutlineEntry*, int>> entries;
    QList<QList<int>> childrenOf;
    detail::flatten(outline, -1, entries, childrenOf);
    const QList<int> topLevel = childrenOf.takeLast();

    const int firstPage = 4;
    const int outlineRoot = firstPage + 2 * pageCount;
    const auto pageObject = [&](int page) { return firstPage + 2 * (page - 1); };
    const auto entryObject = [&](int index) { return outlineRoot + 1 + index; };
    const auto ref = [](int object) { return QByteArray::number(object) + " 0 R"; };

    QList<QByteArray> objects;
    objects << "<< /Type /Catalog /Pages 2 0 R" +
                   (outline.isEmpty() ? QByteArray() : " /Outlines " + ref(outlineRoot)) + " >>";
    QByteArray kids;
    for (int p = 1; p <= pageCount; ++p)
        kids += ref(pageObject(p)) + ' ';
    objects << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pageCount) + " >>";
    objects << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    const QByteArray box = QByteArray::number(size.width()) + ' ' + QByteArray::number(size.height());
    for (int p = 1; p <= pageCount; ++p) {
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + box +
                       "] /Resources << /Font << /F1 3 0 R >> >> "
                       "/Contents " +
                       ref(pageObject(p) + 1) + " >>";
        objects << StreamObject("0 0 1 rg 40 40 120 60 re f BT /F1 24 Tf 72 " +
                                QByteArray::number(int(size.height()) - 100) + " Td (Leafline page " +
                                QByteArray::number(p) + ") Tj ET");
    }
    const auto links = [&](const QList<int>& list) -> QByteArray {
        if (list.isEmpty())
            return {};
        return " /First " + ref(entryObject(list.first())) + " /Last " + ref(entryObject(list.last())) + " /Count " +
               QByteArray::number(list.size());
    };
    objects << "<< /Type /Outlines" + links(topLevel) + " >>";
    for (int i = 0; i < entries.size(); ++i) {
        const OutlineEntry& e = *entries[i].first;
        const int parent = entries[i].second;
        const QList<int>& siblings = parent < 0 ? topLevel : childrenOf[parent];
        const qsizetype at = siblings.indexOf(i);
        QByteArray o =
            "<< /Title (" + e.title.toLatin1() + ") /Parent " + ref(parent < 0 ? outlineRoot : entryObject(parent));
        if (at > 0)
            o += " /Prev " + ref(entryObject(siblings[at - 1]));
        if (at + 1 < siblings.size())
            o += " /Next " + ref(entryObject(siblings[at + 1]));
        o += links(childrenOf[i]);
        o += " /Dest [" + ref(pageObject(e.page)) + " /Fit] >>";
        objects << o;
    }
    WriteFile(path, AssemblePdf(objects));
}

// A picture of the given size with a colour gradient, saved in the format of path's extension.
inline bool MakePicture(const QString& path, int width, int height, const char* format = nullptr)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / std::max(width, 1), y * 255 / std::max(height, 1), 128));
    return image.save(path, format);
}

// An animated GIF of frames frames, each filled with one colour (Qt reads GIF but cannot
// write it). The pixels are coded without compression: a clear code before every second pixel
// keeps the codes three bits wide.
inline void MakeGif(const QString& path, int width, int height, int frames = 2)
{
    QByteArray gif = "GIF89a";
    const auto word = [&](int v) {
        gif += char(v & 0xFF);
        gif += char((v >> 8) & 0xFF);
    };
    word(width);
    word(height);
    gif += char(0x91); // global colour table of 4 entries
    gif += '\0';
    gif += '\0';
    gif += QByteArray::fromHex("ff0000"
                               "00a000"
                               "0000ff"
                               "ffffff");
    gif += QByteArray::fromHex("21ff0b") + "NETSCAPE2.0" + QByteArray::fromHex("0301000000"); // loop forever
    for (int f = 0; f < frames; ++f) {
        gif += QByteArray::fromHex("21f904000a000000"); // 1/10 s a frame
        gif += ',';
        word(0);
        word(0);
        word(width);
        word(height);
        gif += '\0';
        gif += char(2); // LZW minimum code size
        QByteArray data;
        quint32 bits = 0;
        int count = 0;
        const auto code = [&](int c) {
            bits |= quint32(c) << count;
            count += 3;
            while (count >= 8) {
                data += char(bits & 0xFF);
                bits >>= 8;
                count -= 8;
            }
        };
        const int pixels = width * height;
        for (int i = 0; i < pixels; ++i) {
            if (i % 2 == 0)
                code(4); // clear
            code(f % 3);
        }
        code(5); // end of information
        if (count > 0)
            data += char(bits & 0xFF);
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            gif += char(block.size());
            gif += block;
        }
        gif += '\0';
    }
    gif += ';';
    WriteFile(path, gif);
}

// Base of the import worker tests: a folder for the source files, the book's files folder, a
// project, and spies on the signals of the worker that ran last (see spyOn).
class ImportWorkerTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        sources = root() + "sources/";
        QDir().mkpath(sources);
        files = paths::FilesDir(true);
    }

    // A job for the project.
    ImportJob newJob()
    {
        ImportJob job;
        job.project = &project;
        return job;
    }
    // Spies on worker from now on (call before it starts).
    void spyOn(const BookWorker& worker) { spies = std::make_unique<BookWorkerSpies>(worker); }

    QString sources;
    QString files;
    TProject project;
    std::unique_ptr<BookWorkerSpies> spies;
};

// Pages per chapter.
inline QList<int> ChapterLayout(const TBook& book)
{
    QList<int> counts;
    for (int i = 0; i < book.Count(); ++i)
        counts << book.Chapter(i)->Count();
    return counts;
}

} // namespace leafline::test
