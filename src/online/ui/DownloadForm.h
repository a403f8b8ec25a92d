#pragma once
// The template download window: the vendor's resource list with a button and a progress bar
// per row. "Download" fetches a package (checked against the list's size and SHA-256),
// "Setup" installs it into the per-user templates folder. Closing the window stops the
// downloads still running; their partial files are not kept.
#include "foundation/ui/BaseForm.h"
#include "online/OnlineSettings.h"
#include "online/UpdateList.h"

#include <memory>
#include <vector>

class QPlainTextEdit;
class QProgressBar;
class QTreeWidget;

namespace leafline {

class TDownloadThread;

class TDownloadForm : public TBaseForm {
    Q_OBJECT
public:
    // listFetched: the start-up check has brought the list already; otherwise the window
    // fetches it itself (when the settings name a list address).
    TDownloadForm(const OnlineSettings& settings, bool listFetched, QWidget* parent = nullptr);
    ~TDownloadForm() override;

    static void Execute(const OnlineSettings& settings, bool listFetched, QWidget* parent);

    QTreeWidget* resourceList() const { return m_list; }
    // The row's button: "Download" or "Setup".
    QPushButton* rowButton(int row) const;
    QProgressBar* rowProgress(int row) const;
    // True while the list or a package is being fetched.
    bool busy() const;

signals:
    // The rows were filled from the local list (after showing, and after a newer list came).
    void listFilled();
    // A row's download or setup ended.
    void rowFinished(int row, bool ok);

private:
    void fetchList();
    void fill();
    void rowClicked(int row);
    void startDownload(int row);
    void setup(int row);
    void showDescription();
    void setRowButton(int row, const QString& key);

    OnlineSettings m_settings;
    QString m_fetchedList;
    QTreeWidget* m_list;
    QPlainTextEdit* m_view;
    QProgressBar* m_overall;
    QList<DownloadRow> m_rows;
    std::vector<std::unique_ptr<TDownloadThread>> m_threads;
};

} // namespace leafline
