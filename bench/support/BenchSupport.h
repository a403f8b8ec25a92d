#pragma once
// Shared pieces of the benchmarks: the test document they convert and their clocks.
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>

#include <sys/resource.h>

namespace leafline::bench {

// A4 pages with a heading, a photo-like picture, a gradient bar and a column of body text.
inline void makePdf(const QString& path, int pages)
{
    QPdfWriter writer(path);
    writer.setResolution(150);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    const QRect page = p.viewport();
    QImage picture(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 255) / 600, (y * 255) / 400, ((x ^ y) & 0xFF)));
    const QString body =
        QStringLiteral("Leafline pages carry ordinary text: paragraphs of body copy, figures and captions. ");
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        p.setFont(QFont(QStringLiteral("DejaVu Serif"), 22, QFont::Bold));
        p.drawText(QRect(90, 80, page.width() - 180, 80), Qt::AlignLeft, QStringLiteral("Chapter %1").arg(i + 1));
        p.drawImage(QRect(90, 180, page.width() - 180, 500), picture);
        QLinearGradient g(0, 0, page.width(), 0);
        g.setColorAt(0, Qt::darkBlue);
        g.setColorAt(1, Qt::cyan);
        p.fillRect(QRect(90, 700, page.width() - 180, 20), g);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        p.drawText(QRect(90, 750, page.width() - 180, page.height() - 850), Qt::TextWordWrap, body.repeated(30));
    }
}

inline double seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

// CPU time (user + system) of all finished child processes so far.
inline double childCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Wall and CPU seconds of one baseline pass.
struct PassTiming {
    double wall = 0;
    double cpu = 0;
};

// One pdftoppm process over every page of pdf with the given options, writing its pictures
// into folder/ppm. Nothing (with a message) when pdftoppm (poppler-utils) is missing.
inline std::optional<PassTiming> timePdftoppm(const QStringList& options, const QString& pdf, const QString& folder)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) {
        std::fprintf(stderr, "pdftoppm (poppler-utils) is needed for the baseline\n");
        return std::nullopt;
    }
    QDir().mkpath(folder + QStringLiteral("/ppm"));
    const double cpu = childCpuSeconds();
    QElapsedTimer t;
    t.start();
    QProcess::execute(pdftoppm, options + QStringList{pdf, folder + QStringLiteral("/ppm/p")});
    return PassTiming{seconds(t), childCpuSeconds() - cpu};
}

} // namespace leafline::bench
