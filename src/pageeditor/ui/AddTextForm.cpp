/*
 * Asks for the text of a text element in one field, or in two when an introduction belongs to it.
 * Both fields are built in either case and the introduction is hidden when it is not wanted. Ask
 * fills them in edit mode, runs the dialog and reports mrOk for a new or changed text. Empty text
 * is accepted, so OK needs no check.
 */
#include "pageeditor/ui/AddTextForm.h"

#include "foundation/UILang.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace leafline {

TAddTxtFrm::TAddTxtFrm(bool twoFields, bool edit, QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("TAddTxtFrm"));
    setWindowTitle(edit ? QStringLiteral("Modify TXT") : QStringLiteral("Add TXT"));
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(8, 9, 8, 8);
    auto* introLabel = new QLabel(QStringLiteral("Intro"), body());
    introLabel->setObjectName(QStringLiteral("lb_intro"));
    m_intro = new QPlainTextEdit(body());
    m_intro->setObjectName(QStringLiteral("mm_intro"));
    // Tab moves on to the next field instead of being typed into the text.
    m_intro->setTabChangesFocus(true);
    m_intro->setFixedHeight(60);
    introLabel->setBuddy(m_intro);
    auto* contentsLabel = new QLabel(QStringLiteral("Contents"), body());
    contentsLabel->setObjectName(QStringLiteral("lb_contents"));
    m_contents = new QPlainTextEdit(body());
    m_contents->setObjectName(QStringLiteral("mm_contents"));
    m_contents->setTabChangesFocus(true);
    contentsLabel->setBuddy(m_contents);
    m_contents->setAccessibleName(QStringLiteral("Contents"));
    layout->addWidget(introLabel);
    layout->addWidget(m_intro);
    layout->addWidget(contentsLabel);
    layout->addWidget(m_contents, 1);
    // One field: the contents field alone, the labels hidden.
    introLabel->setVisible(twoFields);
    // Hidden rather than left out, so m_intro is a valid pointer in both forms and Ask can fill it
    // without asking which one it has.
    m_intro->setVisible(twoFields);
    contentsLabel->setVisible(twoFields);
    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(ok, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    resize(twoFields ? QSize(412, 300) : QSize(412, 181));
    finishCreation();
    // Set after finishCreation, so the title for modifying a text is the one that stays.
    if (edit) {
        const QString title = GetConstText(QStringLiteral("CONST_PE_MODIFY_TXT"));
        setWindowTitle(title.isEmpty() ? QStringLiteral("Modify TXT") : title);
    }
    (twoFields ? m_intro : m_contents)->setFocus();
}

TAddTxtFrm::Result TAddTxtFrm::Ask(QWidget* parent, bool twoFields, bool edit, const QString& text,
                                   const QString& intro)
{
    TAddTxtFrm form(twoFields, edit, parent);
    if (edit) {
        form.m_contents->setPlainText(text);
        form.m_intro->setPlainText(intro);
    }
    Result result;
    if (form.exec() != mrOk)
        return result;
    result.text = form.m_contents->toPlainText();
    // With one field the introduction is returned empty, even if Ask put a text into the hidden
    // field.
    result.intro = twoFields ? form.m_intro->toPlainText() : QString();
    // The comparison uses the same rule: with one field and a passed introduction "A", an empty
    // result is compared with an empty string, so the hidden field cannot count as a change.
    const bool unchanged = edit && result.text.compare(text, Qt::CaseInsensitive) == 0 &&
                           result.intro.compare(twoFields ? intro : QString(), Qt::CaseInsensitive) == 0;
    result.code = unchanged ? mrCancel : mrOk;
    return result;
}

} // namespace leafline
