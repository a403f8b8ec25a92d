#include "formats/converter/ConverterSupport.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace leafline {

QString PartialFileName(const QString& path)
{
    return path + QStringLiteral(".part");
}

bool WriteOutputFile(const QString& path, const QByteArray& data, QString* error)
{
    const QString partial = PartialFileName(path);
    QFile f(partial);
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        f.close();
        QFile::remove(partial);
        return false;
    };
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("Cannot create %1: %2").arg(partial, f.errorString()));
    if (f.write(data) != data.size() || !f.flush())
        return fail(QStringLiteral("Cannot write %1: %2").arg(partial, f.errorString()));
    f.close();
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(QStringLiteral("Cannot rename %1: %2").arg(partial, QString::fromLocal8Bit(std::strerror(errno))));
    return true;
}

QByteArray ReadStandardInput()
{
    QByteArray data;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n > 0) {
            data.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    return data;
}

QStringList ToolArguments(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    return args;
}

void PrintLine(std::FILE* stream, const QString& text)
{
    const QByteArray line = text.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stream);
    std::fflush(stream);
}

int ReportUsage(const QString& problem, const QString& usageLine)
{
    PrintLine(stderr, problem);
    PrintLine(stderr, usageLine);
    return ToolUsageError;
}

} // namespace leafline
