#pragma once
// The FTP login asked for before a publication that is to be uploaded starts.
#include "foundation/ui/BaseForm.h"
#include "publish/FtpClient.h"

class QLineEdit;

namespace leafline {

// "FTP Login on": host, port, user name and password. OK checks the values and logs in once
// (a server without TLS is used only after the user accepted that the password travels in
// the clear); the login stays in memory for the rest of the run.
class TFtpLoginForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TFtpLoginForm(const FtpLogin& login, QWidget* parent = nullptr);

    // Shows the dialog filled from login; on OK (a connection could be made) login holds the
    // entered values. mrOk or mrCancel.
    static int Login(FtpLogin& login, QWidget* parent = nullptr);

    FtpLogin login() const { return m_login; }
    void accept() override;
    void reject() override;

private:
    void message(const char* key, const QString& detail = QString());

    FtpLogin m_login;
    QLineEdit* m_host;
    QLineEdit* m_port;
    QLineEdit* m_user;
    QLineEdit* m_password;
    bool m_checking = false;
};

} // namespace leafline
