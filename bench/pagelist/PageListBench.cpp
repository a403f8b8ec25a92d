// Scrolls the design page's page list of a 500-page book from the first to the last page and
// prints the thumbnail pictures it holds in memory, and the process's memory growth, as ratios
// to the same for a 50-page book measured in the same run (goal: at most 2.0, the list reads
// thumbnails as they are shown instead of all at once).
#include "workspace/ui/PageThumbList.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>

using namespace leafline;

namespace {

// Resident memory of this process in kilobytes.
long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * 4 : 0;
}

struct Held {
    int pictures = 0;
    long growthKb = 0;
};

Held scrollThrough(const QStringList& thumbnails, int pages)
{
    const long before = residentKb();
    PageThumbList list;
    list.resize(280, 720);
    list.show();
    for (int i = 0; i < pages; ++i)
        list.addThumbnail(thumbnails[i % thumbnails.size()]);
    for (int i = 0; i < pages; ++i) {
        list.scrollToItem(list.item(i));
        QApplication::processEvents();
        list.viewport()->repaint();
    }
    return {list.cachedThumbnails(), residentKb() - before};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Every page its own thumbnail file, as an import leaves them.
    QStringList thumbnails;
    QImage picture(154, 200, QImage::Format_RGB32);
    for (int i = 0; i < 500; ++i) {
        picture.fill(QColor::fromHsv((i * 37) % 360, 60, 240));
        const QString path = dir.path() + QStringLiteral("/thumb_%1.jpg").arg(i);
        picture.save(path, "JPEG", 85);
        thumbnails << path;
    }
    scrollThrough(thumbnails, 10); // warms up fonts, styles and the picture readers
    const Held small = scrollThrough(thumbnails, 50);
    const Held large = scrollThrough(thumbnails, 500);
    std::printf("pictures held: 50 pages %d, 500 pages %d, ratio %.2f (goal <= 2.0)\n", small.pictures, large.pictures,
                double(large.pictures) / std::max(1, small.pictures));
    std::printf("memory growth: 50 pages %ld kB, 500 pages %ld kB, ratio %.2f (goal <= 2.0)\n", small.growthKb,
                large.growthKb, double(large.growthKb) / double(std::max(1L, small.growthKb)));
    return 0;
}
