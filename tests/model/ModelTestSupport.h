#pragma once
// Helpers for the document-model tests: a recorder of user notices and file helpers.
#include "foundation/UserNotice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace leafline::test {

// Records the warnings shown while it lives.
class NoticeRecorder : public NoticeSink {
public:
    NoticeRecorder() : m_previous(setNoticeSink(this)) { }
    ~NoticeRecorder() override { setNoticeSink(m_previous); }
    void warning(const QString& text) override { texts << text; }
    QStringList texts;

private:
    NoticeSink* m_previous;
};

inline QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

inline void writeText(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text.toUtf8());
}

} // namespace leafline::test
