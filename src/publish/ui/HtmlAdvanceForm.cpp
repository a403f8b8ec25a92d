/*
 * Edits the four HTML texts of a project in a dialog. The constructor copies them from the project
 * into the fields, and accept copies them back, so between the two the project is unchanged and
 * Cancel needs no undo.
 */
#include "publish/ui/HtmlAdvanceForm.h"
#include "model/MainProject.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace leafline {

// The project is held by reference and must outlive the dialog.
THtmlAdvanceForm::THtmlAdvanceForm(TProject& project, QWidget* parent) : TBaseForm(parent), m_project(project)
{
    setObjectName(QStringLiteral("THtmlAdvanceForm"));
    setWindowTitle(QStringLiteral("HTML Advanced Settings"));
    resize(480, 380);
    setMinimumSize(400, 320);

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(18, 12, 18, 12);
    auto* group = new QGroupBox(QStringLiteral("HTML Setting"), body());
    group->setObjectName(QStringLiteral("rgb_html"));
    auto* form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Puts a caption in front of a field that exists already, so the one-line fields and the
    // larger script box share the same code.
    const auto addRow = [&](const char* labelName, const char* caption, QWidget* field) {
        auto* label = new QLabel(QLatin1String(caption), group);
        label->setObjectName(QLatin1String(labelName));
        label->setBuddy(field);
        form->addRow(label, field);
    };
    m_title = new QLineEdit(group);
    m_title->setObjectName(QStringLiteral("rdt_title"));
    m_keywords = new QLineEdit(group);
    m_keywords->setObjectName(QStringLiteral("rdt_keywords"));
    m_description = new QLineEdit(group);
    m_description->setObjectName(QStringLiteral("rdt_description"));
    m_script = new QPlainTextEdit(group);
    m_script->setObjectName(QStringLiteral("rmm_script"));
    m_script->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tab moves on to the next control here instead of entering a tab character, so the keyboard
    // can leave the script box.
    m_script->setTabChangesFocus(true);
    addRow("lb_title_caption", "Title", m_title);
    addRow("lb_keywords", "Keywords", m_keywords);
    addRow("lb_description", "Description", m_description);
    addRow("lb_script", "Script", m_script);
    layout->addWidget(group, 1);

    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(ok, &QPushButton::clicked, this, &THtmlAdvanceForm::accept);
    connect(cancel, &QPushButton::clicked, this, &THtmlAdvanceForm::reject);

    finishCreation();
    m_title->setText(m_project.HtmlTitle());
    m_keywords->setText(m_project.HtmlKeywords());
    m_description->setText(m_project.HtmlDescription());
    // Set as plain text, so tags in the script are shown as typed and not read as markup.
    m_script->setPlainText(m_project.HtmlScript());
    m_title->setFocus();
}

// A result other than mrOk is returned as mrCancel; by then an accepted dialog has already written
// to the project.
int THtmlAdvanceForm::Execute(TProject& project, QWidget* parent)
{
    THtmlAdvanceForm form(project, parent);
    return form.exec() == mrOk ? mrOk : mrCancel;
}

void THtmlAdvanceForm::accept()
{
    // The texts go back as they were typed, without trimming or checks; an emptied field clears
    // its value in the project.
    m_project.HtmlTitle = m_title->text();
    m_project.HtmlKeywords = m_keywords->text();
    m_project.HtmlDescription = m_description->text();
    m_project.HtmlScript = m_script->toPlainText();
    done(mrOk);
}

void THtmlAdvanceForm::reject() { done(mrCancel); }

} // namespace leafline
