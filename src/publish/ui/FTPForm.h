#pragma once
// The upload of a finished publication into a folder of an FTP server.
#include "foundation/ui/BaseForm.h"
#include "publish/FtpClient.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace leafline {

class Worker;

// "Upload to FTP server": the server's folder tree, the target folder, and the upload of the
// local publication folder with a progress bar. Cancel stops a running upload; a failed one can
// be started again and then sends only what is missing.
class TFTPForm : public TBaseForm {
    Q_OBJECT
public:
    TFTPForm(const FtpLogin& login, const QString& localFolder, bool deleteAfter, QWidget* parent = nullptr);
    ~TFTPForm() override;

    // Runs the dialog: mrOk after a finished upload, mrCancel otherwise.
    static int Upload(const FtpLogin& login, const QString& localFolder, bool deleteAfter, QWidget* parent = nullptr);

    // Lists the server's folders into the tree (done when the dialog is shown, and by "Go").
    void listServer();
    // The server folder the upload goes to ("/" for the root).
    QString targetFolder() const;
    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void chooseNode(QTreeWidgetItem* item);
    void message(const char* key, const QString& detail);

    FtpLogin m_login;
    QString m_local;
    bool m_deleteAfter;
    bool m_listed = false;
    bool m_cancelled = false;
    QLineEdit* m_directory;
    QPushButton* m_go;
    QTreeWidget* m_tree;
    QLabel* m_file;
    QProgressBar* m_bar;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    Worker* m_running = nullptr;
};

} // namespace leafline
