#pragma once
// Helpers of the project storage tests: spies on the workers, small files and pictures,
// archives read back or written with hostile entry names, the log's lines.
#include "foundation/QelLog.h"
#include "foundation/Worker.h"
#include "support/WorkerSpies.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QMutex>
#include <QStringList>
#include <gtest/gtest.h>
#include <zip.h>

#include <vector>

namespace leafline::test {

inline void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(data);
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A picture of the given size in the format of the file's extension.
inline void writePicture(const QString& path, int width, int height, QRgb color = qRgb(40, 120, 200))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

// Every entry of an archive: name -> content (folders end with "/" and have no content).
inline QMap<QString, QByteArray> archiveContents(const QString& archive)
{
    QMap<QString, QByteArray> result;
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    if (!za)
        return result;
    const zip_int64_t count = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        QByteArray data;
        if (zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0)) {
            data.resize(qsizetype(st.size));
            zip_fread(f, data.data(), st.size);
            zip_fclose(f);
        }
        result.insert(QString::fromUtf8(st.name), data);
    }
    zip_discard(za);
    return result;
}

struct RawEntry {
    QByteArray name;
    QByteArray data;
    bool symlink = false;
};

// A ZIP whose entries carry exactly the names given (also hostile ones).
inline void writeRawZip(const QString& archive, const std::vector<RawEntry>& entries)
{
    int error = 0;
    zip_t* za = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(za, nullptr);
    std::vector<QByteArray> keep; // the buffers live until zip_close
    for (const RawEntry& e : entries) {
        keep.push_back(e.data);
        zip_source_t* src = zip_source_buffer(za, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        const zip_int64_t index = zip_file_add(za, e.name.constData(), src, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << e.name.constData();
        if (e.symlink)
            zip_file_set_external_attributes(za, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (0120777u << 16));
    }
    ASSERT_EQ(zip_close(za), 0);
}

// The log of a test: opened in its own folder; lines() gives the texts without time stamps.
class TestLog {
public:
    explicit TestLog(const QString& folder) { OpenLog(folder); }
    ~TestLog() { CloseLog(); }
    QStringList lines() const
    {
        QStringList result;
        for (const QString& line : QString::fromUtf8(readFile(CurrentLogFile())).split(QStringLiteral("\r\n")))
            result << line.mid(23); // "YYYY-MM-DD HH:NN:SS" and four blanks
        return result;
    }
    bool contains(const QString& text) const
    {
        for (const QString& line : lines())
            if (line.contains(text))
                return true;
        return false;
    }
};

} // namespace leafline::test
