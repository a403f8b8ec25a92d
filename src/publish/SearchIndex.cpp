/*
 * Collects the text files lying beside the page sources into one search file for each usable
 * language. WriteSearchIndex() walks the chapters and pages once per language, uses hasText() and
 * textOf() to fetch the text beside the chosen source, and joins the results in page order. A text
 * file that cannot be opened counts as empty text, while a failed write ends the work with an
 * exception.
 */
#include "publish/SearchIndex.h"

#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/PathGetter.h"
#include "model/MainProject.h"
#include "publish/PublishFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace leafline {
namespace {

QString textOf(const QString& source, const QString& bookRoot)
{
    // completeBaseName() drops only the last suffix, so "p.1.png" leads to "p.1.txt".
    const QFileInfo info(paths::resolveStored(bookRoot, source));
    QFile f(info.path() + u'/' + info.completeBaseName() + QStringLiteral(".txt"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

bool hasText(const QString& source, const QString& bookRoot)
{
    const QFileInfo info(paths::resolveStored(bookRoot, source));
    return QFileInfo::exists(info.path() + u'/' + info.completeBaseName() + QStringLiteral(".txt"));
}

} // namespace

void WriteSearchIndex(const TProject& project, const QString& root, const QString& sourceRoot)
{
    const QString& workDir = sourceRoot;
    const QStringList langs = project.Langs().split(u',', Qt::SkipEmptyParts);
    for (qsizetype position = 0; position < langs.size(); ++position) {
        const QString code = langs[position].trimmed();
        // The code becomes a file name, so one that is not a plain name is left out. position
        // still moves on, which keeps later languages matched to their sources in animated pages.
        if (!IsPlainName(code))
            continue;
        QStringList texts;
        const TBook& book = *project.book;
        for (int c = 0; c < book.Count(); ++c) {
            const Tchapter* chapter = book.Chapter(c);
            for (int p = 0; p < chapter->Count(); ++p) {
                const Tpage* page = chapter->Page(p);
                if (page->Count() == 0)
                    continue;
                if (const auto* img = dynamic_cast<const Timg*>(page->Items(0))) {
                    QString text;
                    for (int k = 0; k < img->Count(); ++k) {
                        const Tsrc* src = img->Src(k);
                        if (src->lang() == code && hasText(src->nodevalue(), workDir)) {
                            text = textOf(src->nodevalue(), workDir);
                            break;
                        }
                    }
                    // Added even when empty, to keep the place of a picture page without text:
                    // "a", nothing and "b" give two form feeds in a row.
                    texts << text;
                } else if (const auto* gif = dynamic_cast<const Tgif*>(page->Items(0))) {
                    texts << (position < gif->Count() ? textOf(gif->Src(int(position))->nodevalue(), workDir) : QString());
                }
            }
        }
        const QString file = root + QStringLiteral("files/search_index/") + code + QStringLiteral(".txt");
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (!WriteFileAtomically(file, texts.join(QChar(12)).toUtf8()))
            throw LeaflineError(QStringLiteral("Cannot write \"%1\"").arg(QDir::toNativeSeparators(file)));
    }
}

} // namespace leafline
