/*
 * Asks for an FTP login and accepts it after a real connection test. accept checks the fields,
 * builds a changed copy of the login and tests that copy, a second time without TLS if the user
 * agrees; m_login takes it over after a success. While a test runs, m_checking makes both accept
 * and reject return without effect.
 */
#include "publish/ui/FtpLoginForm.h"
#include "foundation/UILang.h"
#include "publish/FtpUpload.h"

#include <QApplication>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace leafline {

namespace {
const QString kCaption = QStringLiteral("Qelvar Leafline Maker4");
}

TFtpLoginForm::TFtpLoginForm(const FtpLogin& login, QWidget* parent) : TBaseForm(parent), m_login(login)
{
    setObjectName(QStringLiteral("TFtpLoginForm"));
    setWindowTitle(QStringLiteral("FTP Login on"));
    resize(400, 240);
    setMinimumSize(340, 220);

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(18, 12, 18, 12);
    auto* form = new QFormLayout();
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Adds a labelled line to the form and returns the field; the buddy link ties the label to it
    // for keyboard and accessibility use.
    const auto addRow = [&](const char* labelName, const char* caption, const char* fieldName) {
        auto* field = new QLineEdit(body());
        field->setObjectName(QLatin1String(fieldName));
        auto* label = new QLabel(QLatin1String(caption), body());
        label->setObjectName(QLatin1String(labelName));
        label->setBuddy(field);
        form->addRow(label, field);
        return field;
    };
    m_host = addRow("lb_url", "FTP Server Path", "rdt_url");
    m_port = addRow("lb_port", "Port", "rdt_port");
    m_user = addRow("lb_name", "Username", "rdt_name");
    m_password = addRow("lb_password", "Password", "rdt_password");
    m_password->setEchoMode(QLineEdit::Password);
    m_port->setMaximumWidth(90);
    layout->addLayout(form);
    layout->addStretch(1);

    const auto [ok, cancel] = addOkCancelRow(layout);
    connect(ok, &QPushButton::clicked, this, &TFtpLoginForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TFtpLoginForm::reject);

    finishCreation();
    m_host->setText(m_login.host);
    m_port->setText(QString::number(m_login.port));
    m_user->setText(m_login.user);
    m_password->setText(m_login.password);
    m_host->setFocus();
}

// The caller's login is written after mrOk and stays untouched on Cancel.
int TFtpLoginForm::Login(FtpLogin& login, QWidget* parent)
{
    TFtpLoginForm form(login, parent);
    if (form.exec() != mrOk)
        return mrCancel;
    login = form.login();
    return mrOk;
}

void TFtpLoginForm::message(const char* key, const QString& detail)
{
    QString text = GetConstText(QLatin1String(key));
    if (!detail.isEmpty())
        text += QStringLiteral("\n\n") + detail;
    QMessageBox::warning(this, kCaption, text);
}

void TFtpLoginForm::accept()
{
    if (m_checking)
        return;
    // Host, user and port lose surrounding blanks. The password is taken as typed, since blanks
    // can belong to it, and it may be empty.
    const QString host = m_host->text().trimmed();
    const QString user = m_user->text().trimmed();
    const QString portText = m_port->text().trimmed();
    if (host.isEmpty() || user.isEmpty() || portText.isEmpty()) {
        message("LANG_VALUE_BLANK");
        return;
    }
    // toInt reports text such as "21a" through number; "70000" is a number but fails the range
    // check.
    bool number = false;
    const int port = portText.toInt(&number);
    if (!number || port < 1 || port > 65535) {
        message("LANG_FTP_PORT");
        m_port->setFocus();
        m_port->selectAll();
        return;
    }
    // Working on a copy keeps the last accepted login in m_login if the test fails. Consent to a
    // plain connection carries over as long as host and port are the same.
    FtpLogin entered = m_login;
    if (entered.host != host || entered.port != port)
        entered.allowPlain = false; // another server: ask again
    entered.host = host;
    entered.port = port;
    entered.user = user;
    entered.password = m_password->text();

    // The connection test runs beside the window, which stays painted but takes no input.
    m_checking = true;
    body()->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    auto check = std::make_unique<FtpLoginCheck>(entered);
    runToEnd(*check);
    // The busy cursor is lifted for the question and set again after it, so that the single
    // restore below matches on every path.
    if (check->failure() == FtpClient::Failure::NoTls) {
        QApplication::restoreOverrideCursor();
        const bool plain =
            QMessageBox::warning(this, kCaption, GetConstText(QStringLiteral("LANG_FTP_PLAIN")),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
        QApplication::setOverrideCursor(Qt::BusyCursor);
        if (plain) {
            entered.allowPlain = true;
            // The consent is part of the login handed to the test, so a new one is built with it;
            // the checks below then look at its result.
            check = std::make_unique<FtpLoginCheck>(entered);
            runToEnd(*check);
        }
    }
    QApplication::restoreOverrideCursor();
    body()->setEnabled(true);
    m_checking = false;
    if (!check->succeeded()) {
        // After a No to the plain connection the user knows the reason already, so no message
        // follows. Any other failure is reported.
        if (check->failure() != FtpClient::Failure::NoTls || entered.allowPlain)
            message("LANG_VALUE_INVALID", check->errorString());
        m_host->setFocus();
        return;
    }
    m_login = entered;
    done(mrOk);
}

void TFtpLoginForm::reject()
{
    // Cancel has no effect during the test; accept is still waiting for it and uses this form
    // afterwards.
    if (!m_checking)
        done(mrCancel);
}

} // namespace leafline
