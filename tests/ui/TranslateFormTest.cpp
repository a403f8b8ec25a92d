/*
 * Checks how a language file's XML gives a window its captions and hints, and how a window's own
 * texts are written out as such XML. The tests share one sample window whose controls carry object
 * names, and the XML elements bear the same names, nested as the controls are. One test applies a
 * section directly, one goes through the installed language, and one writes a section to a file
 * and applies it to a second window. The installed language is state outside the window, so the
 * test that sets it also takes it away again.
 */
#include "foundation/ui/TranslateForm.h"
#include "foundation/UILang.h"
#include "support/TestEnv.h"

#include <QAction>
#include <QDomDocument>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace leafline;

namespace leafline {
// A window with the kinds of controls the language files address.
class TSampleFrm : public QWidget {
    Q_OBJECT
public:
    TSampleFrm()
    {
        // The section for this window is an element of the same name, directly under Forms in a
        // language file, so this text and the XML in the tests must agree.
        setObjectName(QStringLiteral("TSampleFrm"));
        setWindowTitle(QStringLiteral("Sample"));
        auto* layout = new QVBoxLayout(this);
        auto* group = new QGroupBox(QStringLiteral("Group"), this);
        group->setObjectName(QStringLiteral("grp_main"));
        auto* inGroup = new QVBoxLayout(group);
        auto* unnamed = new QWidget(group); // a container without a name is looked through
        // The button's parent is the nameless widget, yet the XML in the tests puts rbt_ok
        // directly inside grp_main.
        auto* ok = new QPushButton(QStringLiteral("OK"), unnamed);
        ok->setObjectName(QStringLiteral("rbt_ok"));
        inGroup->addWidget(unnamed);
        auto* label = new QLabel(QStringLiteral("Label"), this);
        label->setObjectName(QStringLiteral("lb_name"));
        label->setToolTip(QStringLiteral("tip"));
        auto* splitter = new QSplitter(Qt::Vertical, this);
        splitter->setObjectName(QStringLiteral("SplitterCenter"));
        // A splitter takes children created with it as parent in the order of creation. This label
        // therefore becomes the first pane, UpperPane in the XML, and the widget after it becomes
        // LowerPane; swapping the two would swap the captions.
        auto* upper = new QLabel(QStringLiteral("Upper"), splitter);
        upper->setObjectName(QStringLiteral("lb_upper"));
        auto* lower = new QWidget(splitter);
        auto* lowerButton = new QPushButton(QStringLiteral("Lower"), lower);
        lowerButton->setObjectName(QStringLiteral("rbt_lower"));
        auto* tabs = new QTabWidget(this);
        tabs->setObjectName(QStringLiteral("tabs"));
        // The page starts without a parent because addTab hands it to the tab widget. Its caption
        // belongs to the tab, not to the page, so the test reads it with tabText.
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("tab_design"));
        tabs->addTab(page, QStringLiteral("Design"));
        // With the form as parent the action can be found by name through findChild; addAction
        // also lists it among the window's own actions.
        auto* action = new QAction(QStringLiteral("Exit"), this);
        action->setObjectName(QStringLiteral("mi_exit"));
        addAction(action);
        // The list type is spelled out because the four pointers have different types, from which
        // a plain braced list could not be deduced.
        for (QWidget* w : std::initializer_list<QWidget*>{group, label, splitter, tabs})
            layout->addWidget(w);
    }
};
} // namespace leafline

class TranslateFormTest : public test::TempFolderTest { };

TEST_F(TranslateFormTest, AppliesCaptionsAndHintsByName)
{
    QDomDocument doc;
    // There is no XML declaration, so the bytes are read as UTF-8, which the umlaut in the hint
    // relies on. The entry rbt_missing matches no control and must not disturb the others.
    ASSERT_TRUE(doc.setContent(
        QByteArrayLiteral("<TSampleFrm Caption=\"Beispiel\">"
                          "<grp_main Caption=\"Gruppe\"><rbt_ok Caption=\"Gut\" Hint=\"Bestätigen\"/></grp_main>"
                          "<lb_name Hint=\"Hinweis\"/>"
                          "<SplitterCenter><UpperPane Caption=\"Oben\"/><LowerPane><rbt_lower "
                          "Caption=\"Unten\"/></LowerPane></SplitterCenter>"
                          "<tabs><tab_design Caption=\"Gestaltung\"/></tabs>"
                          "<mi_exit Caption=\"Beenden\"/>"
                          "<rbt_missing Caption=\"ignored\"/>"
                          "</TSampleFrm>")));
    TSampleFrm form;
    ApplyFormSection(&form, doc.documentElement());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Beispiel"));
    EXPECT_EQ(form.findChild<QGroupBox*>("grp_main")->title(), QStringLiteral("Gruppe"));
    EXPECT_EQ(form.findChild<QPushButton*>("rbt_ok")->text(), QStringLiteral("Gut"));
    EXPECT_EQ(form.findChild<QPushButton*>("rbt_ok")->toolTip(), QStringLiteral("Bestätigen"));
    EXPECT_EQ(form.findChild<QLabel*>("lb_name")->text(), QStringLiteral("Label")); // no caption given
    EXPECT_EQ(form.findChild<QLabel*>("lb_name")->toolTip(), QStringLiteral("Hinweis"));
    EXPECT_EQ(form.findChild<QLabel*>("lb_upper")->text(), QStringLiteral("Oben"));
    EXPECT_EQ(form.findChild<QPushButton*>("rbt_lower")->text(), QStringLiteral("Unten"));
    EXPECT_EQ(form.findChild<QTabWidget*>("tabs")->tabText(0), QStringLiteral("Gestaltung"));
    EXPECT_EQ(form.findChild<QAction*>("mi_exit")->text(), QStringLiteral("Beenden"));
}

TEST_F(TranslateFormTest, AWindowWithoutASectionKeepsItsTexts)
{
    // The list file names en as the default language and points to en.xml beside it. That file has
    // a section for another window only, so the sample window finds none.
    auto language = std::make_unique<TUILanguage>();
    QFile list(root() + "UILangCFG.xml");
    list.open(QIODevice::WriteOnly);
    list.write("<l default=\"en\"><e id=\"en\">en.xml</e></l>");
    list.close();
    QFile en(root() + "en.xml");
    en.open(QIODevice::WriteOnly);
    en.write("<Language><Forms><TOtherFrm Caption=\"x\"/></Forms></Language>");
    // Closing writes the buffered text to disk, which has to happen before Load reads the files.
    en.close();
    language->Load(root() + "UILangCFG.xml");
    SetUILanguage(std::move(language));
    TSampleFrm form;
    TranslateForm(&form);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Sample"));
    EXPECT_EQ(form.findChild<QPushButton*>("rbt_ok")->text(), QStringLiteral("OK"));
    // Removes the language again so that later tests do not run with it. The checks above are
    // EXPECTs, so this line is reached even when one of them fails.
    SetUILanguage(nullptr);
}

TEST_F(TranslateFormTest, HarvestingAddsTheSectionOnceAndTranslatesBack)
{
    // Nothing in this test writes the file beforehand, so the first harvest has to create it along
    // with its root element.
    const QString file = root() + "en.xml";
    TSampleFrm form;
    HarvestForm(file, &form);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray first = f.readAll();
    f.close();
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(first));
    const QDomElement section = doc.documentElement().firstChildElement("Forms").firstChildElement("TSampleFrm");
    ASSERT_FALSE(section.isNull());
    EXPECT_EQ(doc.documentElement().attribute("Id"), QStringLiteral("English"));
    EXPECT_EQ(section.firstChildElement("grp_main").firstChildElement("rbt_ok").attribute("Caption"),
              QStringLiteral("OK"));
    EXPECT_EQ(section.firstChildElement("lb_name").attribute("Hint"), QStringLiteral("tip"));
    EXPECT_EQ(section.firstChildElement("SplitterCenter")
                  .firstChildElement("LowerPane")
                  .firstChildElement("rbt_lower")
                  .attribute("Caption"),
              QStringLiteral("Lower"));

    // With a changed text, a second harvest that rewrote the section would give other bytes, so
    // comparing the whole file shows that it was left alone.
    form.findChild<QPushButton*>("rbt_ok")->setText(QStringLiteral("Changed"));
    HarvestForm(file, &form); // the section exists: unchanged
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), first);

    TSampleFrm fresh;
    // The placeholder makes sure that the OK found below comes from the harvested section and not
    // from the constructor.
    fresh.findChild<QPushButton*>("rbt_ok")->setText(QStringLiteral("?"));
    ApplyFormSection(&fresh, section);
    EXPECT_EQ(fresh.findChild<QPushButton*>("rbt_ok")->text(), QStringLiteral("OK"));
}

#include "TranslateFormTest.moc"
