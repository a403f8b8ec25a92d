#pragma once
// Window tests under the German interface language: the shipped language files are copied and
// German made the installation's default; german holds every text of the German file.
#include "foundation/FileUtils.h"
#include "foundation/UILang.h"
#include "support/TestEnv.h"

#include <QDomDocument>
#include <QFile>
#include <QSet>

#include <functional>
#include <memory>

namespace leafline::test {

// Every text of a language file: captions, hints and constants, and each entry of a constant
// that is a comma-separated list (such entries are shown one by one).
inline QSet<QString> LanguageFileTexts(const QString& file)
{
    QFile f(file);
    QDomDocument doc;
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return {};
    QSet<QString> texts;
    std::function<void(const QDomElement&)> walk = [&](const QDomElement& e) {
        for (const char* attribute : {"Caption", "Hint"})
            if (e.hasAttribute(QLatin1String(attribute)))
                texts.insert(e.attribute(QLatin1String(attribute)));
        if (e.firstChildElement().isNull() && !e.text().isEmpty()) {
            texts.insert(e.text());
            for (const QString& part : e.text().split(u','))
                texts.insert(part);
        }
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            walk(c);
    };
    walk(doc.documentElement());
    return texts;
}

class GermanInterfaceTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        const QString folder = root() + "UILanguages/";
        ASSERT_TRUE(CopyFolder(sourceDir() + "appdata/data/UILanguages", folder));
        QFile list(folder + "UILangCFG.xml");
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        QByteArray text = list.readAll();
        list.close();
        text.replace("default=\"English\"", "default=\"Deutsch\"");
        ASSERT_TRUE(WriteFileAtomically(folder + "UILangCFG.xml", text));
        auto language = std::make_unique<TUILanguage>();
        language->Load(folder + "UILangCFG.xml");
        SetUILanguage(std::move(language));
        ASSERT_EQ(UILanguage()->languageCode(), "de");
        german = LanguageFileTexts(folder + "de.xml");
        ASSERT_FALSE(german.isEmpty());
    }
    void TearDown() override { SetUILanguage(nullptr); }

    QSet<QString> german;
};

} // namespace leafline::test
