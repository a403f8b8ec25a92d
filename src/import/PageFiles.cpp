#include "import/PageFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace leafline {
namespace {

QString withSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

} // namespace

PageFolders::PageFolders(const QString& filesDir) : m_filesDir(withSlash(filesDir)) { }

QString PageFolders::highFolder(const QString& lang) const
{
    return m_filesDir + QStringLiteral("pages/") + lang + QStringLiteral("/high/");
}

QString PageFolders::lowFolder(const QString& lang) const
{
    return m_filesDir + QStringLiteral("pages/") + lang + QStringLiteral("/low/");
}

QString PageFolders::thumbnailFolder(const QString& lang) const
{
    return m_filesDir + QStringLiteral("images/") + lang + QStringLiteral("/low/");
}

bool PageFolders::makeFolders(const QString& lang) const
{
    QDir dir;
    return dir.mkpath(highFolder(lang)) && dir.mkpath(lowFolder(lang)) && dir.mkpath(thumbnailFolder(lang));
}

PdfPageFiles PageFolders::pdfPage(const QString& source, int page, const QString& importId, const QString& lang) const
{
    const QString stem = PdfPageStem(source, page, importId, lang);
    const QString low = lowFolder(lang) + stem;
    return PdfPageFiles{highFolder(lang) + stem + QStringLiteral(".swf"), low + QStringLiteral(".swf"),
                        low + QStringLiteral(".png"), low + QStringLiteral(".txt"),
                        thumbnailFolder(lang) + stem + QStringLiteral(".jpg")};
}

QString PageFolders::tocFile() const { return m_filesDir + QStringLiteral("data/toc.xml"); }
QString PageFolders::tempTocFile() const { return m_filesDir + QStringLiteral("data/temptoc.xml"); }
QString PageFolders::otherFolder() const { return m_filesDir + QStringLiteral("other/"); }

QString PdfPageStem(const QString& source, int page, const QString& importId, const QString& lang)
{
    return QFileInfo(source).completeBaseName() + u'_' + QString::number(page) + u'_' + importId + u'_' + lang;
}

QString UniqueImportName(const QString& file, const QString& guid)
{
    const QFileInfo info(file);
    const QString ext = info.suffix().toLower();
    const bool kept = ext == QLatin1String("swf") || ext == QLatin1String("gif") || ext == QLatin1String("png");
    return info.completeBaseName() + u'_' + guid + u'.' + (kept ? ext : QStringLiteral("jpg"));
}

QStringList UniqueImportNames(const QStringList& files, const QString& guid)
{
    QStringList names;
    QSet<QString> taken;
    for (const QString& file : files) {
        QString name = UniqueImportName(file, guid);
        const QFileInfo plain(name);
        for (int n = 2; taken.contains(name.toLower()); ++n)
            name = plain.completeBaseName() + u'_' + QString::number(n) + u'.' + plain.suffix();
        taken.insert(name.toLower());
        names << name;
    }
    return names;
}

QString ImportedPictureTitle(const QString& storedFile)
{
    const QString base = QFileInfo(storedFile).completeBaseName();
    const qsizetype mark = base.indexOf(QLatin1String("_{"));
    return mark < 0 ? base : base.left(mark);
}

} // namespace leafline
