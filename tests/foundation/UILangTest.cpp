/*
 * Checks how a language list leads to a language file and how texts are then looked up by section
 * and key. Each test writes a list and its language files into a "ui" folder below the temporary
 * root, loads the list through TUILanguage and reads texts back or expects a LeaflineError. The
 * names in a list are relative to the list's own folder, so both kinds of file have to lie side by
 * side before Load is called.
 */
#include "foundation/UILang.h"
#include "foundation/Errors.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

using namespace leafline;

class UILangTest : public test::TempFolderTest {
protected:
    // Creates the folder when needed and replaces a file of the same name, which lets one test
    // write the list again and again. The returned path is what Load expects.
    QString write(const QString& name, const QByteArray& text)
    {
        QDir().mkpath(root() + "ui");
        QFile f(root() + "ui/" + name);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return root() + "ui/" + name;
    }
};

TEST_F(UILangTest, TheDefaultEntryChoosesTheFile)
{
    const QString list =
        write("UILangCFG.xml", "<list default=\"fr\"><l id=\"en\">en.xml</l><l id=\"fr\">FR.xml</l></list>");
    write("en.xml", "<Language Id=\"English\"><Constants><LANG_INFO>Information</LANG_INFO></Constants></Language>");
    write("FR.xml", "<Language Id=\"Francais\"><Constants><LANG_INFO>Renseignement</LANG_INFO>"
                    "<LANG_INFO>second</LANG_INFO><LANG_EMPTY></LANG_EMPTY></Constants>"
                    "<Menus><MENU_FILE>Fichier</MENU_FILE></Menus><Images/><Forms/></Language>");
    TUILanguage language;
    language.Load(list);
    EXPECT_EQ(language.languageCode(), QStringLiteral("fr"));
    // The id comes from the list entry, not from the Id attribute "Francais" in the language file.
    EXPECT_EQ(language.languageId(), QStringLiteral("fr"));
    EXPECT_EQ(language.ConstText("LANG_INFO"), QStringLiteral("Renseignement")); // first of two
    EXPECT_EQ(language.ConstText("LANG_EMPTY"), QString());
    // A missing key gives the same empty text as an empty element and raises no error.
    EXPECT_EQ(language.ConstText("LANG_MISSING"), QString());
    EXPECT_EQ(language.MenuText("MENU_FILE"), QStringLiteral("Fichier"));
    EXPECT_EQ(language.ConstText("MENU_FILE"), QString()); // sections do not mix
}

TEST_F(UILangTest, BrokenListsEndStartUpWithAClearMessage)
{
    struct Case {
        const char* list;
        const char* expectedPart;
    };
    const Case cases[] = {
        {"<list default=\"de\"><l id=\"en\">en.xml</l></list>", "is not listed"},
        {"<list default=\"en\"><l id=\"en\">missing.xml</l></list>", "Cannot open"},
        {"<list default=\"en\"><l id=\"en\">en.xml</l>", "is not valid XML"},
        {"<list default=\"EN\"><l id=\"en\">en.xml</l></list>", "is not listed"}, // ids are case-sensitive
    };
    // Has to exist, so that the rows naming en.xml fail because of their list and not because of
    // an absent language file.
    write("en.xml", "<Language/>");
    for (const Case& c : cases) {
        const QString list = write("UILangCFG.xml", c.list);
        try {
            // A fresh object for each row keeps a failed Load from influencing the next one.
            TUILanguage language;
            language.Load(list);
            ADD_FAILURE() << "accepted: " << c.list;
        } catch (const LeaflineError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.expectedPart))) << e.message().toStdString();
        }
    }
    TUILanguage none;
    EXPECT_THROW(none.Load(root() + "nowhere/UILangCFG.xml"), LeaflineError);
}

TEST_F(UILangTest, ShippedLanguagesCarryEveryKey)
{
    // Every key the program asks for has a text in both shipped languages.
    const char* keys[] = {"LANG_PROCESS_FILE", "LANG_VIDEO_ENCODE", "LANG_WAIT", "CONST_PE_PAGEPROP_POS"};
    for (const char* file : {"en.xml", "de.xml"}) {
        // The root and entry elements are named differently from those in the other tests, and
        // Load accepts them: the default and id attributes make the match. This call also creates
        // the folder that the copy below needs.
        write("UILangCFG.xml", QByteArray("<l default=\"x\"><e id=\"x\">") + file + "</e></l>");
        QFile::copy(QStringLiteral(LEAFLINE_SOURCE_DIR "/appdata/data/UILanguages/") + file, root() + "ui/" + file);
        TUILanguage language;
        language.Load(root() + "ui/UILangCFG.xml");
        for (const char* key : keys)
            EXPECT_FALSE(language.ConstText(QLatin1String(key)).isEmpty()) << file << " " << key;
        EXPECT_FALSE(language.MenuText("MENU_FILE_EXIT").isEmpty()) << file;
    }
}
