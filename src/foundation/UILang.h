#pragma once
// The interface language: one XML language file chosen at start-up from
// AppDir/UILanguages/UILangCFG.xml. Windows are translated by object name (see
// ui/TranslateForm.h); messages and menus ask for their text by key.
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QString>
#include <memory>

namespace leafline {

class TUILanguage {
public:
    // Loads the list and the chosen language file. Throws LeaflineError with a clear
    // message when the list or the language file is missing or malformed, or when the
    // "default" language has no entry.
    void Load(const QString& listFile);

    QString ConstText(const QString& key) const { return m_constants.value(key); }
    QString MenuText(const QString& key) const { return m_menus.value(key); }
    // The section of Forms for a window class ("TProgressForm"); null when there is none.
    QDomElement FormSection(const QString& className) const;

    const QString& languageId() const { return m_languageId; }
    const QString& languageCode() const { return m_languageCode; }
    const QString& listFile() const { return m_listFile; }
    const QString& languageFile() const { return m_languageFile; }

private:
    QDomDocument m_document;
    QDomElement m_forms;
    QHash<QString, QString> m_constants; // first element of a key wins
    QHash<QString, QString> m_menus;
    QString m_listFile;
    QString m_languageFile;
    QString m_languageId;
    QString m_languageCode;
};

// The process-wide language (nullptr before start-up has loaded one).
TUILanguage* UILanguage();
void SetUILanguage(std::unique_ptr<TUILanguage> language);
// Loads AppDir/UILanguages/UILangCFG.xml as the process-wide language (throws on failure).
void LoadUILanguage();

// Empty when no language is loaded or the key is missing.
QString GetConstText(const QString& key);
QString GetMenuText(const QString& key);

// Reads an XML file into doc; throws LeaflineError naming the file, line and column.
void LoadXmlFile(const QString& file, QDomDocument& doc);

} // namespace leafline
