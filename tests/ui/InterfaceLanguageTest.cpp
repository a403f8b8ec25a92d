// Switching the default language of the installation's list changes the windows' texts.
#include "foundation/FileUtils.h"
#include "foundation/UILang.h"
#include "foundation/ui/ProgressForm.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QPushButton>

using namespace leafline;

class InterfaceLanguageTest : public test::TempFolderTest { };

TEST_F(InterfaceLanguageTest, TheShippedGermanFileTranslatesTheProgressWindow)
{
    // The list is rewritten below, so the test works on a copy and leaves the source tree alone.
    const QString folder = root() + "UILanguages/";
    ASSERT_TRUE(CopyFolder(QStringLiteral(LEAFLINE_SOURCE_DIR "/appdata/data/UILanguages"), folder));
    // German comes last because the checks after the loop rely on it still being installed.
    for (const auto& [id, cancel] : {std::pair{"English", "Cancel"}, std::pair{"Deutsch", "Abbrechen"}}) {
        QFile list(folder + "UILangCFG.xml");
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        QByteArray text = list.readAll();
        list.close();
        // Two replacements cover either current default. For "Deutsch", the first turns English
        // into Deutsch and the second changes nothing; for "English", the second does the work if
        // the list says Deutsch.
        text.replace(QByteArray("default=\"English\""), QByteArray("default=\"") + id + "\"");
        text.replace(QByteArray("default=\"Deutsch\""), QByteArray("default=\"") + id + "\"");
        ASSERT_TRUE(WriteFileAtomically(folder + "UILangCFG.xml", text));

        auto language = std::make_unique<TUILanguage>();
        language->Load(folder + "UILangCFG.xml");
        // Installed before the form is built, since the form's button text is read right after
        // construction.
        SetUILanguage(std::move(language));
        TProgressForm form;
        EXPECT_EQ(form.findChild<QPushButton*>("rbt_cancel")->text(), QLatin1String(cancel)) << id;
    }
    EXPECT_EQ(GetConstText("LANG_OPEN_PROJECT"), QStringLiteral("Projekt wird geöffnet: "));
    EXPECT_EQ(UILanguage()->languageCode(), QStringLiteral("de"));
    SetUILanguage(nullptr);
}
