/*
 * Keeps settings as small XML files with one child element per setting, the tag being the key and
 * the text the value. TConfig copies known keys into its fields through applyField, both while
 * loading and after writing one setting. TProjConfig works from a list of declared properties
 * instead, and the type of a property's value decides how its text is read back. Both use the same
 * load and save helpers, and a file that cannot be read leaves the values in memory as they were.
 */
#include "foundation/AppConfig.h"
#include "foundation/ConfigSetting.h"
#include "foundation/DamagedFile.h"
#include "foundation/FileUtils.h"
#include "foundation/PathGetter.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace leafline {
namespace {

// A file that cannot be opened and one that does not parse both give false. The cast is there
// because newer Qt 6 returns a result object that turns into bool only explicitly.
bool loadDocument(const QString& file, QDomDocument& doc)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return static_cast<bool>(doc.setContent(&f));
}

void saveDocument(const QString& file, const QDomDocument& doc)
{
    // The folder comes first, since on a first run this file may be the first thing written there.
    QDir().mkpath(QFileInfo(file).absolutePath());
    WriteFileAtomically(file, doc.toByteArray(2)); // failures are ignored: settings are not essential
}

QDomDocument newDocument(const QString& root)
{
    QDomDocument doc;
    doc.appendChild(
        doc.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    doc.appendChild(doc.createElement(root));
    return doc;
}

// A QDomElement is a handle to a shared node, so changing the by-value parameter changes doc. All
// children go before the new text is added, because text() joins every text node and would return
// old and new value together.
void setElementText(QDomDocument& doc, QDomElement element, const QString& text)
{
    while (!element.firstChild().isNull())
        element.removeChild(element.firstChild());
    element.appendChild(doc.createTextNode(text));
}

} // namespace

TConfig& Config()
{
    static TConfig config;
    return config;
}

// The time limits and BookPassword are not written here, so they keep the values from the class
// until the file names them. ShowStart is different: the field starts as false, and the "1" from a
// fresh file turns it on.
void TConfig::CreateDefault(const QString& file)
{
    const QString user = paths::UserDataDir();
    const std::pair<const char*, QString> defaults[] = {
        {"Output", user + QStringLiteral("published/")},
        {"Open", user},
        {"ShowStart", QStringLiteral("1")},
        {"Project", user},
        {"Logo", user},
        {"Motion", user},
        {"Background", user},
        {"Music", user},
    };
    QDomDocument doc = newDocument(QStringLiteral("Path"));
    QDomElement root = doc.documentElement();
    for (const auto& [name, value] : defaults) {
        QDomElement e = doc.createElement(QLatin1String(name));
        e.appendChild(doc.createTextNode(value));
        root.appendChild(e);
    }
    saveDocument(file, doc);
}

void TConfig::Load(const QString& folder)
{
    m_file = QDir(folder).filePath(QStringLiteral("config.cfg"));
    // The damage check runs first because it moves a bad file away, which frees the name for the
    // new defaults.
    if (SetAsideIfDamaged(m_file) || !QFileInfo::exists(m_file))
        CreateDefault(m_file);
    QDomDocument doc;
    if (!loadDocument(m_file, doc))
        return;
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        applyField(e.tagName(), e.text(), true);
}

void TConfig::WriteSetting(const QString& key, const QString& value)
{
    // A setting may be written before Load has run; the standard path is then used and remembered.
    if (m_file.isEmpty())
        m_file = paths::userPath(paths::UserPath::Config);
    if (SetAsideIfDamaged(m_file) || !QFileInfo::exists(m_file))
        CreateDefault(m_file);
    // The file is read again and only one element changed, so elements that have no field in
    // TConfig survive the write.
    QDomDocument doc;
    if (!loadDocument(m_file, doc))
        doc = newDocument(QStringLiteral("Path"));
    QDomElement root = doc.documentElement();
    // The key becomes a tag name and so must be a valid XML name. With a space in it the saved
    // file would not parse the next time.
    QDomElement element = root.firstChildElement(key);
    if (element.isNull()) {
        element = doc.createElement(key);
        root.appendChild(element);
    }
    setElementText(doc, element, value);
    saveDocument(m_file, doc);
    // Runs whether or not the save worked, so this run uses the new value even if the disk refused
    // it.
    applyField(key, value, false);
}

// Reads the file anew on each call, so it also finds keys without a field in TConfig. A missing
// file, an unreadable one and an absent element all give an empty string; nothing is created or
// moved aside here.
QString ReadSetting(const QString& key)
{
    QString file = Config().fileName();
    if (file.isEmpty())
        file = paths::userPath(paths::UserPath::Config);
    QDomDocument doc;
    if (!QFileInfo::exists(file) || !loadDocument(file, doc))
        return {};
    return doc.documentElement().firstChildElement(key).text();
}

// A key that matches no name falls through all the tables without effect and exists only in the
// file.
void TConfig::applyField(const QString& key, const QString& value, bool fromFile)
{
    if (key == QLatin1String("ShowStart")) {
        // In the file only "1" means on; a written value is on unless it is "0".
        ShowStart = fromFile ? value == QLatin1String("1") : value != QLatin1String("0");
        return;
    }
    // Pointers and names are paired by index, so both arrays must keep the same order and length.
    // The same holds for fields and names below.
    int* const limits[] = {&ConverterTimeLimit, &OfficeTimeLimit};
    const char* const limitNames[] = {"ConverterTimeLimit", "OfficeTimeLimit"};
    for (size_t i = 0; i < std::size(limitNames); ++i) {
        if (key != QLatin1String(limitNames[i]))
            continue;
        bool ok = false;
        // " 45 " gives 45, while "-1", "10s" or an empty text leave the limit as it was.
        const int seconds = value.trimmed().toInt(&ok);
        if (ok && seconds >= 0) // anything else keeps the default
            *limits[i] = seconds;
        return;
    }
    QString* const fields[] = {&Output, &Open, &Project, &Motion, &Logo, &Background, &Music, &BookPassword};
    const char* const names[] = {"Output", "Open", "Project", "Motion", "Logo", "Background", "Music", "BookPassword"};
    for (size_t i = 0; i < std::size(names); ++i)
        if (key == QLatin1String(names[i]))
            *fields[i] = value;
}

TProjConfig::TProjConfig(QString rootName) : m_root(std::move(rootName)) { }

// The order of the calls is the order of the elements in the saved file. Names are not checked for
// duplicates, and find returns the first match, so a second declaration of a name would never be
// reached.
void TProjConfig::declare(const QString& name, const QVariant& defaultValue)
{
    m_properties.push_back({name, defaultValue});
}

TProjConfig::Property* TProjConfig::find(const QString& name)
{
    for (Property& p : m_properties)
        if (p.name == name)
            return &p;
    return nullptr;
}

const TProjConfig::Property* TProjConfig::find(const QString& name) const
{
    // The cast lets both overloads share one search, which changes nothing itself.
    return const_cast<TProjConfig*>(this)->find(name);
}

QVariant TProjConfig::value(const QString& name) const
{
    const Property* p = find(name);
    return p ? p->value : QVariant();
}

// Undeclared names are ignored, so a property cannot come into being by setting it.
void TProjConfig::setValue(const QString& name, const QVariant& value)
{
    Property* p = find(name);
    if (!p)
        return;
    QVariant v = value; // keep the declared type
    // The conversion works on a copy because a failed convert clears the variant. For an int
    // property "12" is stored as 12, and "abc" leaves the old value.
    if (v.convert(p->value.metaType()))
        p->value = v;
}

void TProjConfig::Save(const QString& file)
{
    QDomDocument doc = newDocument(m_root);
    QDomElement root = doc.documentElement();
    for (const Property& p : m_properties) {
        QDomElement e = doc.createElement(p.name);
        const QString text = p.value.typeId() == QMetaType::Bool
                                 ? (p.value.toBool() ? QStringLiteral("true") : QStringLiteral("false"))
                                 : p.value.toString();
        e.appendChild(doc.createTextNode(text));
        root.appendChild(e);
    }
    saveDocument(file, doc);
    // Remembered so that the overload without arguments writes to the same place again.
    m_file = file;
}

void TProjConfig::Save()
{
    if (!m_file.isEmpty())
        Save(m_file);
}

// The name is kept even when reading fails, so a later Save() writes there. Properties without an
// element keep their value. Undeclared elements are skipped, and the next save drops them because
// it writes m_properties alone.
void TProjConfig::Load(const QString& file)
{
    m_file = file;
    QDomDocument doc;
    if (!loadDocument(file, doc))
        return;
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        Property* p = find(e.tagName());
        if (!p)
            continue;
        const QString text = e.text();
        // Each branch assigns the type it was chosen by, so the property keeps that type for later
        // loads. "TRUE" reads as true; a number that does not parse becomes 0, not the declared
        // default.
        switch (p->value.typeId()) {
        case QMetaType::Bool:
            p->value = text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            break;
        case QMetaType::Int: {
            bool ok = false;
            const int v = text.toInt(&ok);
            p->value = ok ? v : 0;
            break;
        }
        case QMetaType::Double:
            p->value = text.toDouble();
            break;
        default:
            p->value = text;
        }
    }
}

// The empty QString as default makes each of these a string property.
TPageEditConfig::TPageEditConfig() : TProjConfig(QStringLiteral("Path"))
{
    for (const char* name :
         {"Video", "SWF", "Sound", "Gallery", "Image", "ActionSWF", "ActionVideo", "ActionAudio", "ActionGAL"})
        declare(QLatin1String(name), QString());
}

// Asking for the name has a side effect: the screenshot folder is created on each call.
QString TPageEditConfig::DefaultFile()
{
    QDir().mkpath(paths::userPath(paths::UserPath::ScreenShot));
    return paths::userPath(paths::UserPath::PageEditorConfig);
}

// Load and Save(file) both record the name, so Save() without arguments works after either branch.
void TPageEditConfig::Open()
{
    const QString file = DefaultFile();
    if (QFileInfo::exists(file))
        Load(file);
    else
        Save(file);
}

} // namespace leafline
