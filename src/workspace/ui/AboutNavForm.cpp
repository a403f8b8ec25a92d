/*
 * Lets the user edit the title, size and content text of a window description kept in a file. The
 * constructor loads the file into m_window and fills the fields from it; accept copies the fields
 * back and saves, while reject writes nothing. Execute runs the form modally and reduces its
 * outcome to mrOk or mrCancel.
 */
#include "workspace/ui/AboutNavForm.h"

#include "foundation/Errors.h"
#include "foundation/QelLog.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace leafline {
namespace {

QLabel* buddyLabel(const char* name, const char* caption, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(QLatin1String(caption), parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    return label;
}

} // namespace

TAboutNavForm::TAboutNavForm(const QString& file, QWidget* parent) : TBaseForm(parent), m_file(file)
{
    setObjectName(QStringLiteral("TAboutNavForm"));
    setWindowTitle(QStringLiteral("About Settings"));
    try {
        // The folder is made first, because LoadOrCreate may have to write a new file there. If
        // either cannot be done, the reason is logged and the form still opens with what m_window
        // holds.
        QDir().mkpath(QFileInfo(file).absolutePath());
        m_window.LoadOrCreate(file);
    } catch (const LeaflineError& e) {
        LogMessage(e.message());
    }
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(16, 12, 16, 12);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    m_title = new QLineEdit(m_window.title(), body());
    m_title->setObjectName(QStringLiteral("rdt_title"));
    form->addRow(buddyLabel("lb_title_text", "Title", m_title, body()), m_title);
    m_width = new QSpinBox(body());
    m_width->setObjectName(QStringLiteral("rst_width"));
    // The range must be set before the value: a new QSpinBox allows 0 to 99 and would cut a width
    // of 460 to 99. A stored width outside 50 to 4000 shows as the nearer limit and is saved that
    // way on OK.
    m_width->setRange(50, 4000);
    m_width->setValue(m_window.width());
    form->addRow(buddyLabel("lb_width", "Width", m_width, body()), m_width);
    m_height = new QSpinBox(body());
    m_height->setObjectName(QStringLiteral("rst_height"));
    m_height->setRange(50, 4000);
    m_height->setValue(m_window.height());
    form->addRow(buddyLabel("lb_height", "Height", m_height, body()), m_height);
    m_content = new QPlainTextEdit(m_window.wincontents->nodevalue(), body());
    m_content->setObjectName(QStringLiteral("rmm_content"));
    // Tab moves on to the next control instead of typing a tab character into the content.
    m_content->setTabChangesFocus(true);
    form->addRow(buddyLabel("lb_content", "Content", m_content, body()), m_content);
    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(ok, &QPushButton::clicked, this, &TAboutNavForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TAboutNavForm::reject);
    resize(460, 380);
    finishCreation();
}

int TAboutNavForm::Execute(const QString& file, QWidget* parent)
{
    TAboutNavForm form(file, parent);
    return form.exec() == mrOk ? mrOk : mrCancel;
}

void TAboutNavForm::accept()
{
    m_window.title = m_title->text();
    m_window.width = m_width->value();
    m_window.height = m_height->value();
    m_window.wincontents->nodevalue = m_content->toPlainText();
    // When saving fails the form stays open with its entries, so the user can try again or cancel.
    try {
        m_window.SaveToFile(m_file);
    } catch (const LeaflineError& e) {
        QMessageBox::warning(this, windowTitle(), e.message());
        return;
    }
    done(mrOk);
}

void TAboutNavForm::reject() { done(mrCancel); }

} // namespace leafline
