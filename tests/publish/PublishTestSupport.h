#pragma once
// Helpers for the publishing tests: books built with the document model, small files, an
// installation folder of the tests' own when a test must not depend on the real one.
#include "model/MainProject.h"
#include "support/WorkerSpies.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QString>

namespace leafline::test {

inline QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text.toUtf8());
}

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

inline void writePicture(const QString& path, QSize size, QColor color = Qt::darkCyan)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    image.save(path);
}

// Pages per chapter; every page holds one picture element without sources.
inline void addChapters(TBook& book, std::initializer_list<int> pagesPerChapter)
{
    for (const int pages : pagesPerChapter) {
        Tchapter* chapter = book.AddChapter();
        for (int p = 0; p < pages; ++p)
            chapter->AddPage()->AddElement(new Timg);
    }
}

} // namespace leafline::test
