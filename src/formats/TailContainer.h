#pragma once
// One file carried at the end of another: base bytes, then the appended bytes, then the
// appended length as an unsigned 32-bit number (big-endian in a standalone SWF, little-endian
// in the projector's executables). Readers count back from the end.
#include <QByteArray>
#include <QString>
#include <optional>

namespace leafline {

// Writes base + appended + length into output, through output's "_tmp" name. Logs
// "File do not exist, please check:" + base and returns false when base is missing.
bool AppendToFile(const QString& base, const QString& appended, const QString& output, bool bigEndian);
// output = stub + title bytes (UTF-8) + title length (little-endian). False when the stub is missing.
bool WriteStubWithTitle(const QString& stub, const QString& title, const QString& output);

// The last block of data (its length in the last four bytes); nothing when the length does
// not fit. rest receives what comes before the block.
std::optional<QByteArray> TakeTail(const QByteArray& data, bool bigEndian, QByteArray* rest = nullptr);

// What a projector executable carries after the program itself.
struct ProjectorPayload {
    QString title;
    QByteArray icon;
    QByteArray swf; // a standalone SWF: preloader + ZIP of the book + ZIP length
};
// Reads title, icon and movie from the end of an executable's bytes.
std::optional<ProjectorPayload> ReadProjectorPayload(const QByteArray& executable);

// The "_tmp" sibling of a path: "Book.exe" -> "Book_tmp.exe".
QString TemporarySibling(const QString& path);

} // namespace leafline
