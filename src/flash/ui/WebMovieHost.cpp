#include "flash/ui/WebMovieHost.h"

#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"

#include <QChildEvent>
#include <QColor>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <memory>

namespace leafline {

namespace {

// Runs the movie function and always answers with an object, so that "the function
// returned nothing" and "the call failed" can be told apart.
const char* const kCallScript = R"JS(
(function (request) {
  try {
    var movie = window.leaflineMovie;
    if (!movie || typeof movie.callFunction !== 'function')
      return { ok: false, error: 'the movie is not ready' };
    var answer = movie.callFunction(request);
    return { ok: true, value: answer === undefined || answer === null ? '' : String(answer) };
  } catch (e) {
    return { ok: false, error: String(e && e.message ? e.message : e) };
  }
}).apply(null, %1)
)JS";

QString jsonArgument(const QString& text)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact));
}

// Colours of the host are held blue-green-red, like every screen colour of the program.
QColor screenColor(quint32 bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

struct PendingCall {
    bool done = false;
    QVariant result;
    QEventLoop* loop = nullptr;
};

FlashInput inputOf(const QMouseEvent& event)
{
    const bool left = event.button() == Qt::LeftButton;
    const bool right = event.button() == Qt::RightButton;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        return left ? FlashInput::LeftButtonDown : right ? FlashInput::RightButtonDown : FlashInput::MiddleButtonDown;
    case QEvent::MouseButtonRelease:
        return left ? FlashInput::LeftButtonUp : right ? FlashInput::RightButtonUp : FlashInput::MiddleButtonUp;
    case QEvent::MouseButtonDblClick:
        return left    ? FlashInput::LeftButtonDoubleClick
               : right ? FlashInput::RightButtonDoubleClick
                       : FlashInput::MiddleButtonDown;
    case QEvent::MouseMove:
        return FlashInput::MouseMove;
    default:
        return FlashInput::Other;
    }
}

} // namespace

MovieHostBridge::MovieHostBridge(WebMovieHost& host) : QObject(&host), m_host(host) { }

QString MovieHostBridge::flashCall(const QString& request)
{
    // This slot runs inside a task of the web engine, which runs no further engine task
    // until it returns: a handler that called back into the page from here would wait for
    // an answer that cannot come. So the request is delivered after the task.
    m_host.deliverLater([host = QPointer<WebMovieHost>(&m_host), request] {
        if (WebMovieHost* self = host.data())
            self->DeliverFlashCall(request);
    });
    return QString();
}

WebMovieHost::WebMovieHost(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    // The runtime shows its own menu when it wants one; the engine's never shows.
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_view);

    QWebEngineSettings* settings = m_view->settings();
    // The runtime page reads the movie's files next to it (book.xml, layout.xml ...).
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);

    m_bridge = new MovieHostBridge(*this);
    m_channel = new QWebChannel(this);
    m_channel->registerObject(QStringLiteral("leaflineHost"), m_bridge);
    m_view->page()->setWebChannel(m_channel);
    ApplyBackgroundColor(BackgroundColor());

    // Handed on like the page's calls: receivers may call into the page.
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        deliverLater([host = QPointer<WebMovieHost>(this), ok] {
            if (WebMovieHost* self = host.data()) {
                self->m_pageLoaded = true;
                emit self->pageLoaded(ok);
            }
        });
    });
    m_delivery.setSingleShot(true);
    m_delivery.setInterval(0);
    connect(&m_delivery, &QTimer::timeout, this, [this] {
        while (!m_deliveries.empty()) {
            const std::function<void()> next = std::move(m_deliveries.front());
            m_deliveries.pop_front();
            next();
        }
    });
    connect(m_view, &QWebEngineView::loadStarted, this, [this] { m_pageLoaded = false; });
    // A page whose process is gone answers nothing: calls fail at once until the next load.
    connect(m_view->page(), &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                if (status == QWebEnginePage::NormalTerminationStatus)
                    return;
                m_pageGone = true;
                LogMessage(QStringLiteral("[Movie host]: the page of %1 stopped (status %2, code %3)")
                               .arg(Movie())
                               .arg(int(status))
                               .arg(exitCode));
            });

    m_view->installEventFilter(this);
    for (QObject* child : m_view->children())
        watchInputOf(child);
}

WebMovieHost::~WebMovieHost()
{
    // The view goes first, so that no call from the page reaches a half-destroyed host.
    OnFlashCall = nullptr;
    delete m_view;
    m_view = nullptr;
}

void WebMovieHost::deliverLater(std::function<void()> work)
{
    // A timer, not a posted event: posted events may be sent from inside an engine task
    // (when the engine calls into Qt), timers only fire from the event loop itself.
    m_deliveries.push_back(std::move(work));
    if (!m_delivery.isActive())
        m_delivery.start();
}

QString WebMovieHost::RuntimePageName() { return QStringLiteral("movie.html"); }

QString WebMovieHost::DefaultRuntimePage() { return paths::appPath(paths::AppPath::Js) + RuntimePageName(); }

QString WebMovieHost::RuntimePage() const { return m_runtimePage.isEmpty() ? DefaultRuntimePage() : m_runtimePage; }

void WebMovieHost::LoadMovie(const QString& path)
{
    m_pageLoaded = false;
    m_pageGone = false;
    if (path.isEmpty()) {
        m_view->setUrl(QUrl(QStringLiteral("about:blank")));
        return;
    }
    // The movie's file URL goes into the query percent-encoded once more, so that the page
    // reads back exactly the file URL.
    QUrl url = QUrl::fromLocalFile(RuntimePage());
    const QByteArray movieUrl = QUrl::fromLocalFile(path).toEncoded(QUrl::FullyEncoded);
    url.setQuery(QStringLiteral("movie=%1&host=qt")
                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(movieUrl)))),
                 QUrl::StrictMode);
    // The same address twice must load again: setUrl of an unchanged address reloads.
    m_view->setUrl(url);
}

void WebMovieHost::ApplyBackgroundColor(quint32 color) { m_view->page()->setBackgroundColor(screenColor(color)); }

QString WebMovieHost::CallFunction(const QString& request)
{
    if (!HasMovie())
        throw FlashCallError(QStringLiteral("No movie is loaded"));
    if (m_pageGone)
        throw FlashCallError(QStringLiteral("The movie's page has stopped"));

    auto pending = std::make_shared<PendingCall>();
    QEventLoop loop;
    pending->loop = &loop;
    m_view->page()->runJavaScript(QString::fromLatin1(kCallScript).arg(jsonArgument(request)),
                                  [pending](const QVariant& result) {
                                      pending->done = true;
                                      pending->result = result;
                                      if (pending->loop)
                                          pending->loop->quit();
                                  });
    if (!pending->done) {
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        limit.start(m_callTimeout);
        // Calls from the page (and every other non-input event) are delivered meanwhile;
        // the user's input waits until the answer is in.
        QPointer<WebMovieHost> self(this);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        pending->loop = nullptr;
        if (!self)
            throw FlashCallError(QStringLiteral("The movie host was closed during a call"));
    }
    pending->loop = nullptr;
    if (!pending->done)
        throw FlashCallError(QStringLiteral("The movie did not answer within %1 ms").arg(m_callTimeout));

    const QVariantMap answer = pending->result.toMap();
    if (!answer.value(QStringLiteral("ok")).toBool()) {
        const QString error = answer.value(QStringLiteral("error")).toString();
        throw FlashCallError(QStringLiteral("The movie call failed: ") +
                             (error.isEmpty() ? QStringLiteral("no answer") : error));
    }
    return answer.value(QStringLiteral("value")).toString();
}

void WebMovieHost::ShowPopupMenu(QPoint position)
{
    if (m_popupMenu)
        m_popupMenu->popup(mapToGlobal(position));
}

void WebMovieHost::watchInputOf(QObject* child)
{
    if (child && child->isWidgetType())
        child->installEventFilter(this);
}

bool WebMovieHost::eventFilter(QObject* watched, QEvent* event)
{
    // The engine draws into a child widget of the view that appears with the first page.
    if (watched == m_view && event->type() == QEvent::ChildAdded) {
        watchInputOf(static_cast<QChildEvent*>(event)->child());
        return false;
    }
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        return HandleInput(FlashInput::KeyDown, key->modifiers(), {}, key->key());
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint position = mapFromGlobal(mouse->globalPosition().toPoint());
        return HandleInput(inputOf(*mouse), mouse->modifiers(), position);
    }
    case QEvent::Wheel:
        return HandleInput(FlashInput::MouseWheel);
    case QEvent::Enter:
        if (watched == m_view)
            HandleInput(FlashInput::MouseEnter);
        return false;
    case QEvent::Leave:
        if (watched == m_view)
            HandleInput(FlashInput::MouseLeave);
        return false;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace leafline
