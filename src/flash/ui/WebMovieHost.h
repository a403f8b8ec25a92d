#pragma once
// The desktop movie host: shows a movie by starting the HTML5 runtime in a web view and
// carries invoke requests both ways.
//
// Program to movie: CallFunction runs window.leaflineMovie.callFunction(request) in the
// page and waits for its answer in a nested event loop, up to a time limit.
// Movie to program: the page calls the slot flashCall(request) of the web channel object
// "leaflineHost"; the request is delivered to OnFlashCall and the page gets "".
#include "flash/ShockwaveFlashEx.h"

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

class QWebChannel;
class QWebEngineView;

namespace leafline {

class WebMovieHost;

// The object the page sees as "leaflineHost".
class MovieHostBridge : public QObject {
    Q_OBJECT
public:
    explicit MovieHostBridge(WebMovieHost& host);

public slots:
    QString flashCall(const QString& request);

private:
    WebMovieHost& m_host;
};

class WebMovieHost : public QWidget, public TShockwaveFlashEx {
    Q_OBJECT
public:
    explicit WebMovieHost(QWidget* parent = nullptr);
    ~WebMovieHost() override;

    QString CallFunction(const QString& request) override;

    // Time limit of one call in milliseconds (default 5000).
    int CallTimeout() const { return m_callTimeout; }
    void SetCallTimeout(int milliseconds) { m_callTimeout = milliseconds; }

    // The runtime page started for a movie: AppDir js/ + RuntimePageName() unless set.
    static QString RuntimePageName();
    static QString DefaultRuntimePage();
    QString RuntimePage() const;
    void SetRuntimePage(const QString& path) { m_runtimePage = path; }

    // Right-button menu shown when the movie lets it (see the input rules).
    void SetPopupMenu(QMenu* menu) { m_popupMenu = menu; }

    QWebEngineView* view() const { return m_view; }
    // True once the page of the current movie has finished loading.
    bool IsPageLoaded() const { return m_pageLoaded; }

signals:
    // The page of a movie (or the blank page after an unload) finished loading. Like the
    // page's calls it arrives from the event loop, so receivers may call into the page.
    // (Signals of view() itself come from inside the engine: call no movie function there.)
    void pageLoaded(bool ok);

protected:
    void LoadMovie(const QString& path) override;
    void ApplyBackgroundColor(quint32 color) override;
    bool HasPopupMenu() const override { return m_popupMenu != nullptr; }
    void ShowPopupMenu(QPoint position) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class MovieHostBridge;
    void watchInputOf(QObject* child);
    // Runs work from the event loop, after the current engine task, in order.
    void deliverLater(std::function<void()> work);

    QWebEngineView* m_view = nullptr;
    QWebChannel* m_channel = nullptr;
    MovieHostBridge* m_bridge = nullptr;
    QPointer<QMenu> m_popupMenu;
    QString m_runtimePage;
    int m_callTimeout = 5000;
    bool m_pageLoaded = false;
    bool m_pageGone = false;
    QTimer m_delivery;
    std::deque<std::function<void()>> m_deliveries;
};

} // namespace leafline
