/*
 * Builds a small modal password window in its constructor, and the static Ask runs it and turns
 * its result code into an optional text.
 */
#include "import/ui/PasswordForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace leafline {

TPasswordForm::TPasswordForm(QWidget* parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("TPasswordForm"));
    setWindowTitle(QStringLiteral("Password"));
    setFixedSize(360, 150);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(20, 14, 20, 12);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(body());
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(24, 24));
    auto* label = new QLabel(QStringLiteral("Password"), body());
    label->setObjectName(QStringLiteral("lb_password"));
    m_password = new QLineEdit(body());
    m_password->setObjectName(QStringLiteral("rdt_password"));
    m_password->setEchoMode(QLineEdit::Password);
    row->addWidget(icon);
    row->addWidget(label);
    row->addWidget(m_password, 1);
    layout->addLayout(row);
    // The stretch takes the spare height, keeping the question at the top and the buttons at the
    // bottom.
    layout->addStretch();
    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(ok, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    finishCreation();
    m_password->setFocus();
}

std::optional<QString> TPasswordForm::Ask(QWidget* parent)
{
    TPasswordForm form(parent);
    // Any result but mrOk gives nullopt. OK with an empty box gives an empty string instead, so
    // callers can tell an empty password from a refusal.
    if (form.exec() != mrOk)
        return std::nullopt;
    // The text is returned by value, since the form and its box are destroyed on return.
    return form.passwordBox()->text();
}

} // namespace leafline
