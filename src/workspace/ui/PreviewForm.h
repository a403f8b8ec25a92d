#pragma once
// The preview window: the book of the working folder as its HTML edition, and its HTML5
// edition as a tablet and a phone show it, served by the preview's web server so that a real
// device on the same network can open the same addresses.
#include "foundation/ui/BaseForm.h"

#include <QSize>
#include <QStringList>
#include <memory>

class QButtonGroup;
class QComboBox;
class QFrame;
class QPushButton;
class QStackedWidget;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace leafline {

class PreviewServer;
class TProject;

class TPreviewForm : public TBaseForm {
    Q_OBJECT
public:
    // workDir: the project's working folder (its index.html and mobile/).
    explicit TPreviewForm(const QString& workDir, QWidget* parent = nullptr);
    ~TPreviewForm() override;

    // Starts the web server on `firstPort` or the next free one and fills both address boxes
    // with the machine's addresses (addresses: in the adapter order; empty: this machine's).
    // Returns the port, or -1 when the server did not start.
    int StartServer(int firstPort = 8000, const QStringList& addresses = {});
    int port() const { return m_port; }
    PreviewServer* server() const { return m_server.get(); }

    // The three views, as their buttons show them.
    void ShowHtml();
    void ShowPad();
    void ShowPhone();

    QWebEngineView* htmlView() const { return m_htmlView; }
    QWebEngineView* padView() const { return m_padView; }
    QWebEngineView* phoneView() const { return m_phoneView; }
    QComboBox* padAddresses() const { return m_padBox; }
    QComboBox* phoneAddresses() const { return m_phoneBox; }

    // The CSS sizes of the two devices the HTML5 views imitate.
    static QSize PadSize() { return {1024, 768}; }
    static QSize PhoneSize() { return {375, 667}; }
    // The window's size for a screen: its own size fitted, keeping its aspect ratio, to a box
    // whose longer side is 70 % of the screen's longer side.
    static QSize FittedSize(QSize base, QSize screen);

    // The whole preview of a project: prepares it under the progress window, then shows this
    // window modally with the server running. Returns the window's result, or 0 when the
    // preparation was cancelled or failed.
    static int Preview(const TProject& project, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildDevicePage(const char* page, const char* device, QComboBox*& box, QWebEngineView*& view,
                             QFrame*& panel);
    void showDevice(int index);
    void fitDevices();
    bool portMissing();

    QString m_workDir;
    std::unique_ptr<PreviewServer> m_server;
    int m_port = -1;
    bool m_fitted = false;
    QButtonGroup* m_buttons = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWebEngineView* m_htmlView = nullptr;
    QWebEngineView* m_padView = nullptr;
    QWebEngineView* m_phoneView = nullptr;
    QComboBox* m_padBox = nullptr;
    QComboBox* m_phoneBox = nullptr;
    QFrame* m_padPanel = nullptr;
    QFrame* m_phonePanel = nullptr;
    QWebEngineProfile* m_padProfile = nullptr;
    QWebEngineProfile* m_phoneProfile = nullptr;
};

} // namespace leafline
