/*
 * Drives the HTML settings dialog through its real widgets and compares the project's four HTML
 * texts before and after it closes. Each test starts with a project holding known texts and with
 * the interface language loaded, because the forms' captions are checked against it. The first
 * test closes the dialog in five ways, the second builds it again under another language, and the
 * third reaches it through the publish dialog's button.
 */
#include "publish/ui/HtmlAdvanceForm.h"
#include "foundation/UILang.h"
#include "model/MainProject.h"
#include "publish/ui/PublishForm.h"
#include "support/ModalAnswers.h"
#include "support/TestEnv.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace leafline;

namespace {

void SetHtml(TProject& project, const QString& title, const QString& keywords, const QString& description,
             const QString& script)
{
    project.HtmlTitle = title;
    project.HtmlKeywords = keywords;
    project.HtmlDescription = description;
    project.HtmlScript = script;
}

// Same order as SetHtml's parameters and the indexes in Type, so whole lists can be compared.
// Change the three together.
QStringList HtmlOf(const TProject& project)
{
    return {project.HtmlTitle(), project.HtmlKeywords(), project.HtmlDescription(), project.HtmlScript()};
}

// Needs four values. The widgets are found by object name, so a rename in the form must be
// repeated here.
void Type(THtmlAdvanceForm& form, const QStringList& values)
{
    form.findChild<QLineEdit*>("rdt_title")->setText(values[0]);
    form.findChild<QLineEdit*>("rdt_keywords")->setText(values[1]);
    form.findChild<QLineEdit*>("rdt_description")->setText(values[2]);
    form.findChild<QPlainTextEdit*>("rmm_script")->setPlainText(values[3]);
}

void PressKey(QWidget* target, int key)
{
    // sendEvent delivers before it returns, so an event on the stack is enough and the form has
    // reacted by the next line.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

} // namespace

class HtmlAdvanceFormTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        LoadUILanguage();
        SetHtml(m_project, "Old title", "a, b", "Old text", "<script>old()</script>");
    }
    // The language is shared by the whole process; clearing it keeps one test's choice from
    // reaching the next.
    void TearDown() override { SetUILanguage(nullptr); }
    TProject m_project;
};

TEST_F(HtmlAdvanceFormTest, ShowsTheProjectTextsOkWritesThemAndCancelKeepsThem)
{
    const QStringList before = HtmlOf(m_project);
    const QStringList typed = {"Annual report", "report, 2026", "Our year", "<script>\n  track();\n</script>"};
    struct Case {
        const char* how;
        std::function<void(THtmlAdvanceForm&)> close;
        int result;
        QStringList after;
    };
    // The keys go to the title field because Return in the script editor would insert a line
    // break. f has a deduced type, hence "f.template findChild".
    const std::vector<Case> cases = {
        {"OK button", [](auto& f) { f.template findChild<QPushButton*>("rbt_ok")->click(); }, TBaseForm::mrOk, typed},
        {"Enter", [](auto& f) { PressKey(f.template findChild<QLineEdit*>("rdt_title"), Qt::Key_Return); },
         TBaseForm::mrOk, typed},
        {"Cancel button", [](auto& f) { f.template findChild<QPushButton*>("rbt_cancel")->click(); },
         TBaseForm::mrCancel, before},
        {"close button", [](auto& f) { f.closeButton()->click(); }, TBaseForm::mrCancel, before},
        {"Esc", [](auto& f) { PressKey(f.template findChild<QLineEdit*>("rdt_title"), Qt::Key_Escape); },
         TBaseForm::mrCancel, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // OK and Enter write into the shared project, so each case starts by restoring the texts.
        // Without this the Enter case would open with "Annual report" instead of "Old title".
        SetHtml(m_project, before[0], before[1], before[2], before[3]);
        THtmlAdvanceForm form(m_project);
        EXPECT_EQ(form.findChild<QLineEdit*>("rdt_title")->text(), before[0]);
        EXPECT_EQ(form.findChild<QLineEdit*>("rdt_keywords")->text(), before[1]);
        EXPECT_EQ(form.findChild<QLineEdit*>("rdt_description")->text(), before[2]);
        EXPECT_EQ(form.findChild<QPlainTextEdit*>("rmm_script")->toPlainText(), before[3]);
        form.show();
        Type(form, typed);
        c.close(form);
        EXPECT_EQ(form.result(), c.result);
        EXPECT_EQ(HtmlOf(m_project), c.after);
    }
}

TEST_F(HtmlAdvanceFormTest, TextsComeFromTheLanguageFile)
{
    THtmlAdvanceForm form(m_project);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("HTML Advanced Settings"));
    EXPECT_EQ(form.findChild<QGroupBox*>("rgb_html")->title(), QStringLiteral("HTML Setting"));

    SetUILanguage(nullptr);
    SetHtml(m_project, "", "", "", "");
    auto german = std::make_unique<TUILanguage>();
    // The list written below names plain "de.xml", so the copy is placed beside it.
    QFile::copy(QStringLiteral(LEAFLINE_TEST_APPDIR "/UILanguages/de.xml"), root() + "de.xml");
    QFile list(root() + "UILangCFG.xml");
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write(R"(<?xml version="1.0"?><list default="de"><l id="de">de.xml</l></list>)");
    // Closing flushes the list to disk before Load reads it.
    list.close();
    german->Load(root() + "UILangCFG.xml");
    SetUILanguage(std::move(german));
    THtmlAdvanceForm translated(m_project);
    EXPECT_EQ(translated.windowTitle(), QStringLiteral("Erweiterte HTML-Einstellungen"));
    EXPECT_EQ(translated.findChild<QPushButton*>("rbt_cancel")->text(), QStringLiteral("Abbrechen"));
}

TEST_F(HtmlAdvanceFormTest, AdvancedOfThePublishDialogOpensTheSettingsForTheHtmlFormatOnly)
{
    TPublishForm form(m_project, TPublishForm::Mode::Normal);
    auto* advanced = form.findChild<QPushButton*>("rbt_advance");
    for (int format = 0; format < 6; ++format) {
        form.chooseFormat(format);
        // isHidden reports the button's own flag, which works although the form is never shown;
        // isVisible would be false for every format.
        EXPECT_EQ(advanced->isHidden(), format != 0) << "format " << format;
    }
    // The loop ended on format 5, where the button is hidden.
    form.chooseFormat(0);
    QString shownTitle;
    // Set up before the click, which does not return until the modal dialog has been closed.
    test::AnswerNextModal([&](QWidget* modal) {
        auto* settings = qobject_cast<THtmlAdvanceForm*>(modal);
        // A different window is closed so the click can return; shownTitle then stays empty and
        // the check below fails.
        if (!settings) {
            modal->close();
            return;
        }
        shownTitle = settings->findChild<QLineEdit*>("rdt_title")->text();
        settings->findChild<QLineEdit*>("rdt_title")->setText("From the publish dialog");
        settings->findChild<QPushButton*>("rbt_ok")->click();
    });
    advanced->click();
    EXPECT_EQ(shownTitle, QStringLiteral("Old title"));
    EXPECT_EQ(m_project.HtmlTitle(), QStringLiteral("From the publish dialog"));
    EXPECT_EQ(form.result(), 0); // the publish dialog stays open
}
