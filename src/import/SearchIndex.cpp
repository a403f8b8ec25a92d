#include "import/SearchIndex.h"

#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/PathGetter.h"
#include "model/MainProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace leafline {
namespace {

QString textFileOf(const QString& root, const QString& source)
{
    const QString path = paths::resolveStored(root, source);
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".txt"));
}

// The text of the first existing text file among the sources; nullopt when there is none.
std::optional<QByteArray> readText(const QString& root, const QString& source)
{
    if (source.isEmpty())
        return std::nullopt;
    QFile file(textFileOf(root, source));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

void BuildSearchIndex(const TProject& project, const QString& root)
{
    const QStringList langs = project.Langs().split(u',', Qt::SkipEmptyParts);
    const TBook& book = *project.book;
    const QString folder = paths::bookPath(root, paths::WorkPath::SearchIndex);
    if (!QDir().mkpath(folder))
        throw LeaflineError(QStringLiteral("Cannot create folder \"%1\"").arg(folder));

    for (int l = 0; l < langs.size(); ++l) {
        const QString lang = langs[l].trimmed();
        QByteArray index;
        bool first = true;
        for (int j = 0; j < book.Count(); ++j) {
            const Tchapter* chapter = book.Chapter(j);
            for (int i = 0; i < chapter->Count(); ++i) {
                const Tpage* page = chapter->Page(i);
                if (page->Count() == 0)
                    continue;
                QByteArray text;
                bool contributes = false;
                if (const auto* img = page->TryItemAs<Timg>(0)) {
                    contributes = true;
                    for (int s = 0; s < img->Count(); ++s) {
                        const Tsrc* src = img->TryItemAs<Tsrc>(s);
                        if (!src || src->lang() != lang)
                            continue;
                        if (const auto found = readText(root, src->nodevalue())) {
                            text = *found;
                            break;
                        }
                    }
                } else if (const auto* gif = page->TryItemAs<Tgif>(0)) {
                    contributes = true;
                    if (l < gif->Count())
                        if (const Tsrc* src = gif->TryItemAs<Tsrc>(l))
                            text = readText(root, src->nodevalue()).value_or(QByteArray());
                }
                if (!contributes)
                    continue;
                if (!first)
                    index += '\f';
                index += text;
                first = false;
            }
        }
        const QString file = QDir(folder).filePath(lang + QStringLiteral(".txt"));
        if (!WriteFileAtomically(file, index))
            throw LeaflineError(QStringLiteral("Cannot create file \"%1\"").arg(file));
    }
}

} // namespace leafline
