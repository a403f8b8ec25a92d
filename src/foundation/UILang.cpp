/*
 * Loads the interface texts of one language from XML and serves them by key. The list file names
 * the default language and its file, whose constants and menus become hash tables while the forms
 * stay XML elements. LoadUILanguage fills a TUILanguage and publishes it through one process-wide
 * pointer, which GetConstText and GetMenuText read; without a language they return an empty text.
 * The pointer has no lock, and replacing it destroys the former object, so pointers from
 * UILanguage must not be kept across a reload.
 */
#include "foundation/UILang.h"
#include "foundation/DamagedFile.h"
#include "foundation/Errors.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"

#include <QFile>
#include <QFileInfo>

namespace leafline {
namespace {

std::unique_ptr<TUILanguage>& globalLanguage()
{
    static std::unique_ptr<TUILanguage> language;
    return language;
}

QHash<QString, QString> readSection(const QDomElement& section)
{
    QHash<QString, QString> texts;
    // The first of several elements with the same name wins; insert alone would let the last one
    // replace it.
    for (QDomElement e = section.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (!texts.contains(e.tagName()))
            texts.insert(e.tagName(), e.text());
    return texts;
}

} // namespace

void LoadXmlFile(const QString& file, QDomDocument& doc)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw LeaflineError(QStringLiteral("Cannot open %1: %2").arg(file, f.errorString()));
    QString message;
    int line = 0;
    int column = 0;
    if (!doc.setContent(&f, &message, &line, &column))
        throw LeaflineError(QStringLiteral("%1 is not valid XML (line %2, column %3): %4")
                                .arg(file)
                                .arg(line)
                                .arg(column)
                                .arg(message));
}

void TUILanguage::Load(const QString& listFile)
{
    m_listFile = listFile;
    QDomDocument list;
    LoadXmlFile(listFile, list);
    const QDomElement root = list.documentElement();
    m_languageId = root.attribute(QStringLiteral("default"));

    QString fileName;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.attribute(QStringLiteral("id")) == m_languageId) {
            fileName = e.text().trimmed();
            break;
        }
    }
    // Reached when no entry has the default id, and also when the matching entry holds only
    // blanks.
    if (fileName.isEmpty())
        throw LeaflineError(
            QStringLiteral("The interface language \"%1\" is not listed in %2").arg(m_languageId, listFile));

    // Set before the file is parsed, because LoadUILanguage asks for it after a failure to learn
    // which file was being read.
    m_languageFile = QFileInfo(listFile).absolutePath() + u'/' + fileName;
    // "English.xml" gives "english"; only the last suffix is cut off.
    m_languageCode = QFileInfo(fileName).completeBaseName().toLower();
    LoadXmlFile(m_languageFile, m_document);

    // Language may be the root element or a child of it. A missing section yields a null element
    // and thus an empty table.
    QDomElement language = m_document.documentElement();
    if (language.tagName() != QLatin1String("Language"))
        language = language.firstChildElement(QStringLiteral("Language"));
    m_constants = readSection(language.firstChildElement(QStringLiteral("Constants")));
    m_menus = readSection(language.firstChildElement(QStringLiteral("Menus")));
    m_forms = language.firstChildElement(QStringLiteral("Forms"));
}

QDomElement TUILanguage::FormSection(const QString& className) const
{
    return m_forms.isNull() ? QDomElement() : m_forms.firstChildElement(className);
}

TUILanguage* UILanguage() { return globalLanguage().get(); }

void SetUILanguage(std::unique_ptr<TUILanguage> language) { globalLanguage() = std::move(language); }

void LoadUILanguage()
{
    // A damaged list or language file is kept aside as NAME.broken; the windows then show
    // their built-in texts.
    const QString listFile = paths::appPath(paths::AppPath::UILangCfg);
    if (SetAsideIfDamaged(listFile)) {
        SetUILanguage(nullptr);
        return;
    }
    // Filled as a local object, so an exception that leaves this function keeps the current
    // language in place.
    auto language = std::make_unique<TUILanguage>();
    try {
        language->Load(listFile);
    } catch (const LeaflineError& e) {
        const QString file = language->languageFile();
        // An empty name means loading failed before the language file was known, so setting that
        // file aside cannot help. That error, and one from a file that was not set aside, goes on
        // to the caller.
        if (file.isEmpty() || !SetAsideIfDamaged(file))
            throw;
        LogMessage(e.message());
        SetUILanguage(nullptr);
        return;
    }
    SetUILanguage(std::move(language));
}

QString GetConstText(const QString& key)
{
    const TUILanguage* language = UILanguage();
    return language ? language->ConstText(key) : QString();
}

QString GetMenuText(const QString& key)
{
    const TUILanguage* language = UILanguage();
    return language ? language->MenuText(key) : QString();
}

} // namespace leafline
