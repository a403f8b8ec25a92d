/*
 * Prepares a book for preview and shows it in three switchable views. Preview runs a worker under
 * a progress window, then opens the form, starts its web server and runs it modally. The HTML view
 * loads index.html straight from the working folder, while the pad and phone views load the
 * address selected in their boxes, so only these two need the server. Switching blanks the views
 * that are left, and fitDevices rescales both device views whenever the window or their page
 * changes.
 */
#include "workspace/ui/PreviewForm.h"

#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/UILang.h"
#include "foundation/ui/ProgressForm.h"
#include "model/MainProject.h"
#include "workspace/PreviewServer.h"
#include "workspace/PreviewThread.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <cmath>

namespace leafline {

namespace {

const QString kCaption = QStringLiteral("Qelvar Leafline Maker4");
const QSize kBaseSize(1100, 760);
// Room around a device's screen: its bezel.
constexpr int kBezel = 18;

// The values serve both as button ids and as indexes into m_pages, so they must match the order in
// which the constructor adds the pages.
enum Page {
    HtmlPage = 0,
    PadPage = 1,
    PhonePage = 2
};

// A browser profile that presents itself as a touch device: its user agent, and the touch
// capabilities pages look for (touch points and touch event handlers) before they load.
QWebEngineProfile* deviceProfile(const QString& userAgent, QObject* parent)
{
    auto* profile = new QWebEngineProfile(parent); // off the record: nothing stays on disk
    profile->setHttpUserAgent(userAgent);
    profile->setHttpCacheType(QWebEngineProfile::NoCache);
    QWebEngineScript touch;
    touch.setName(QStringLiteral("leafline-touch-device"));
    touch.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // In the main world the page's own scripts see these properties; an isolated world would hide
    // them. DocumentCreation puts them in place before those scripts run.
    touch.setWorldId(QWebEngineScript::MainWorld);
    touch.setRunsOnSubFrames(true);
    touch.setSourceCode(QStringLiteral(
        "(function () { try {"
        " Object.defineProperty(Navigator.prototype, 'maxTouchPoints', { get: function () { return 5; }, "
        "configurable: true });"
        " if (!('ontouchstart' in window)) window.ontouchstart = null;"
        " if (!('ontouchstart' in document.documentElement)) document.documentElement.ontouchstart = null;"
        " } catch (e) {} })();"));
    profile->scripts()->insert(touch);
    return profile;
}

// The name is copied into a QString here, so callers may pass qPrintable of a temporary, whose
// buffer dies at the end of their statement.
QLabel* captionLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

// cleanPath removes a trailing slash and one is added back, so "C:/book" and "C:/book/" both
// become "C:/book/" and file names can be appended directly.
TPreviewForm::TPreviewForm(const QString& workDir, QWidget* parent)
    : TBaseForm(parent), m_workDir(QDir::cleanPath(workDir) + u'/')
{
    setObjectName(QStringLiteral("TPreviewForm"));
    setWindowTitle(QStringLiteral("Preview"));
    resize(kBaseSize);
    setMinimumSize(320, 240);

    m_padProfile = deviceProfile(
        QStringLiteral("Mozilla/5.0 (iPad; CPU OS 16_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
                       "Version/16.0 Mobile/15E148 Safari/604.1"),
        this);
    m_phoneProfile = deviceProfile(
        QStringLiteral("Mozilla/5.0 (iPhone; CPU iPhone OS 16_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like "
                       "Gecko) Version/16.0 Mobile/15E148 Safari/604.1"),
        this);

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(12, 8, 12, 12);
    auto* bar = new QHBoxLayout;
    m_buttons = new QButtonGroup(this);
    const struct {
        const char* name;
        const char* caption;
        Page page;
    } buttons[] = {
        {"rbt_html", "HTML(Flash Based)", HtmlPage},
        {"rbt_pad", "Pad(HTML5 Based)", PadPage},
        {"rbt_phone", "Phone(HTML5 Based)", PhonePage},
    };
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QLatin1String(b.caption), body());
        button->setObjectName(QLatin1String(b.name));
        button->setCheckable(true);
        button->setAutoDefault(false);
        m_buttons->addButton(button, b.page);
        bar->addWidget(button);
    }
    bar->addStretch();
    m_buttons->button(HtmlPage)->setChecked(true);
    layout->addLayout(bar);

    m_pages = new QStackedWidget(body());
    auto* htmlPage = new QWidget(m_pages);
    htmlPage->setObjectName(QStringLiteral("tsHtml"));
    auto* htmlLayout = new QVBoxLayout(htmlPage);
    htmlLayout->setContentsMargins(0, 0, 0, 0);
    m_htmlView = new QWebEngineView(htmlPage);
    m_htmlView->setObjectName(QStringLiteral("wb_html"));
    m_htmlView->setAccessibleName(QStringLiteral("HTML(Flash Based)"));
    htmlLayout->addWidget(m_htmlView);
    m_pages->addWidget(htmlPage);
    m_pages->addWidget(buildDevicePage("tsPad", "pad", m_padBox, m_padView, m_padPanel));
    m_pages->addWidget(buildDevicePage("tsPhone", "phone", m_phoneBox, m_phoneView, m_phonePanel));
    // The profile can only be given through the page, so the views' default pages are replaced
    // here, after buildDevicePage has created the views and before anything is loaded.
    m_padView->setPage(new QWebEnginePage(m_padProfile, m_padView));
    m_phoneView->setPage(new QWebEnginePage(m_phoneProfile, m_phoneView));
    layout->addWidget(m_pages, 1);

    // idClicked comes from clicks, not from setChecked, so the Show methods can check their button
    // without calling themselves again.
    connect(m_buttons, &QButtonGroup::idClicked, this, [this](int id) {
        if (id == HtmlPage)
            ShowHtml();
        else if (id == PadPage)
            ShowPad();
        else
            ShowPhone();
    });
    // The engine forgets a page's zoom when it navigates: keep the device's scale.
    for (QWebEngineView* view : {m_padView, m_phoneView})
        connect(view, &QWebEngineView::loadFinished, this, [this] { fitDevices(); });
    finishCreation();
}

// The profiles are children of the form. Left to Qt's child cleanup, a profile could be destroyed
// while its page still exists, which Qt WebEngine does not allow.
TPreviewForm::~TPreviewForm()
{
    // The pages go before their profiles, and the server stops with the window.
    delete m_padView->page();
    delete m_phoneView->page();
    m_server.reset();
}

// Builds the page for one device and hands box, view and panel back through the references, which
// are the form's members. device, "pad" or "phone", ends the object names, and the style sheet
// selects the panel by that name, so the two must agree.
QWidget* TPreviewForm::buildDevicePage(const char* page, const char* device, QComboBox*& box, QWebEngineView*& view,
                                       QFrame*& panel)
{
    const QString kind = QLatin1String(device);
    auto* widget = new QWidget(m_pages);
    widget->setObjectName(QLatin1String(page));
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* addressRow = new QHBoxLayout;
    QLabel* url = captionLabel(qPrintable(QStringLiteral("lb_url_") + kind), QStringLiteral("URL"), widget);
    box = new QComboBox(widget);
    box->setObjectName(QStringLiteral("rcb_") + kind);
    box->setEditable(false);
    box->setMinimumContentsLength(40);
    url->setBuddy(box);
    addressRow->addWidget(url);
    addressRow->addWidget(box, 1);
    layout->addLayout(addressRow);

    auto* row = new QHBoxLayout;
    panel = new QFrame(widget);
    panel->setObjectName(QStringLiteral("pnl_") + kind);
    panel->setStyleSheet(QStringLiteral("QFrame#pnl_%1 { background: #1d1f22; border: 1px solid #55585d; "
                                        "border-radius: %2px; }")
                             .arg(kind)
                             .arg(kBezel + 6));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(kBezel, kBezel, kBezel, kBezel);
    view = new QWebEngineView(panel);
    view->setObjectName(QStringLiteral("wb_") + kind);
    view->setAccessibleName(kind == QLatin1String("pad") ? QStringLiteral("Pad(HTML5 Based)")
                                                         : QStringLiteral("Phone(HTML5 Based)"));
    panelLayout->addWidget(view);
    row->addStretch();
    row->addWidget(panel, 0, Qt::AlignVCenter);

    auto* tips = new QVBoxLayout;
    tips->addWidget(captionLabel(qPrintable(QStringLiteral("lb_tips_") + kind), QStringLiteral("Tips:"), widget));
    QLabel* tip = captionLabel(qPrintable(QStringLiteral("lb_tip_") + kind),
                               QStringLiteral("For best results, we recommend that you type the address above on your "
                                              "Phone's browser to preview, since that you cann't preview it on the "
                                              "computer without IE9."),
                               widget);
    tip->setWordWrap(true);
    tip->setMaximumWidth(240);
    tips->addWidget(tip);
    tips->addStretch();
    row->addSpacing(16);
    row->addLayout(tips);
    row->addStretch();
    layout->addLayout(row, 1);
    return widget;
}

// For 1100 x 760 on a 1920 x 1080 screen the longer side is 0.7 * 1920 = 1344 and the other 760 *
// 1344 / 1100 = 928, cut to whole pixels. Multiplying first matters, as 760 / 1100 would be 0 in
// integers. An empty base gives a square, which also avoids dividing by zero.
QSize TPreviewForm::FittedSize(QSize base, QSize screen)
{
    const int longer = int(std::lround(0.7 * std::max(screen.width(), screen.height())));
    if (base.isEmpty())
        return {longer, longer};
    // The longer side takes the box's, the other follows in whole pixels.
    return base.width() >= base.height() ? QSize(longer, base.height() * longer / base.width())
                                         : QSize(base.width() * longer / base.height(), longer);
}

// A second call replaces the server: the assignment destroys the old one before the new one
// starts. On failure m_port stays negative and both boxes stay empty, and portMissing then keeps
// the user off the device views.
int TPreviewForm::StartServer(int firstPort, const QStringList& addresses)
{
    m_server = std::make_unique<PreviewServer>(m_workDir);
    m_port = m_server->Start(firstPort);
    m_padBox->clear();
    m_phoneBox->clear();
    if (m_port < 0)
        return m_port;
    QStringList ips = addresses.isEmpty() ? OrderedAddresses(MachineAddresses()) : addresses;
    ips << QStringLiteral("127.0.0.1"); // this computer itself, last
    // The first of equal entries stays, so a loopback address already in the list keeps its
    // earlier place.
    ips.removeDuplicates();
    for (const QString& ip : std::as_const(ips)) {
        const QString address = PreviewAddress(ip, m_port, m_server->token());
        m_padBox->addItem(address);
        m_phoneBox->addItem(address);
    }
    m_padBox->setCurrentIndex(0);
    m_phoneBox->setCurrentIndex(0);
    return m_port;
}

// Sizing and first load happen on the first show only; a window hidden and shown again keeps the
// user's size and the current view.
void TPreviewForm::showEvent(QShowEvent* event)
{
    TBaseForm::showEvent(event);
    if (m_fitted)
        return;
    m_fitted = true;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen)
        resize(FittedSize(kBaseSize, screen->size()));
    // Called directly as well, because resize sends no event when the size does not change.
    fitDevices();
    ShowHtml();
}

void TPreviewForm::resizeEvent(QResizeEvent* event)
{
    TBaseForm::resizeEvent(event);
    fitDevices();
}

// With m_pages at 1320 x 800 the room is 984 x 724. The pad gets min(724 / 768, 984 / 1024) =
// 0.943 and becomes 965 x 724; the phone would get 1.085, is held at 1.0 and stays 375 x 667.
void TPreviewForm::fitDevices()
{
    // Each device's browser keeps the device's CSS size; the engine's zoom scales it to the
    // room the window has, as a device's screen shows the same page at its own density.
    const int height = std::max(200, m_pages->height() - 40 - 2 * kBezel);
    const int width = std::max(200, m_pages->width() - 300 - 2 * kBezel);
    const struct {
        QWebEngineView* view;
        QSize css;
    } devices[] = {{m_padView, PadSize()}, {m_phoneView, PhoneSize()}};
    for (const auto& d : devices) {
        // 0.25 is the lowest zoom factor the engine accepts, and above 1.0 a device would be
        // larger than its CSS size. View size and zoom must use the same factor, or the page would
        // see a different viewport width.
        const double zoom =
            std::clamp(std::min(double(height) / d.css.height(), double(width) / d.css.width()), 0.25, 1.0);
        d.view->setFixedSize(int(std::lround(d.css.width() * zoom)), int(std::lround(d.css.height() * zoom)));
        if (std::abs(d.view->zoomFactor() - zoom) > 1e-6)
            d.view->setZoomFactor(zoom);
    }
}

// Returns true when there is no server, after telling the user. The click has already checked the
// device's button, so the button of the page still shown is checked again.
bool TPreviewForm::portMissing()
{
    if (m_port >= 0)
        return false;
    QMessageBox::warning(this, kCaption, GetConstText(QStringLiteral("LANG_ERROR_PORT")));
    m_buttons->button(m_pages->currentIndex())->setChecked(true);
    return true;
}

void TPreviewForm::ShowHtml()
{
    m_buttons->button(HtmlPage)->setChecked(true);
    // The stack starts on the HTML page, so the empty URL is what tells the first call from a
    // repeated one.
    if (m_pages->currentIndex() == HtmlPage && !m_htmlView->url().isEmpty())
        return;
    m_pages->setCurrentIndex(HtmlPage);
    m_htmlView->setUrl(QUrl::fromLocalFile(m_workDir + QStringLiteral("index.html")));
    // Blanking unloads the book in the hidden views, so it does not go on running there.
    m_padView->setUrl(QUrl(QStringLiteral("about:blank")));
    m_phoneView->setUrl(QUrl(QStringLiteral("about:blank")));
}

void TPreviewForm::ShowPad() { showDevice(PadPage); }
void TPreviewForm::ShowPhone() { showDevice(PhonePage); }

// Shared by ShowPad and ShowPhone. A repeated call for the device already shown does not reload
// it; otherwise the view is sized first and then loads the address selected at that moment.
void TPreviewForm::showDevice(int index)
{
    if (portMissing())
        return;
    m_buttons->button(index)->setChecked(true);
    if (m_pages->currentIndex() == index)
        return;
    m_pages->setCurrentIndex(index);
    QComboBox* box = index == PadPage ? m_padBox : m_phoneBox;
    QWebEngineView* view = index == PadPage ? m_padView : m_phoneView;
    QWebEngineView* other = index == PadPage ? m_phoneView : m_padView;
    box->raise();
    fitDevices();
    view->setUrl(QUrl(box->currentText()));
    m_htmlView->setUrl(QUrl(QStringLiteral("about:blank")));
    other->setUrl(QUrl(QStringLiteral("about:blank")));
}

// Blocks until the preview window closes. The form lives on this stack, so its server stops when
// the function returns.
int TPreviewForm::Preview(const TProject& project, QWidget* parent)
{
    const QString workDir = paths::WorkDir();
    // A failure here is logged and the preview goes on; only the worker's result decides whether
    // the window opens.
    if (!EnsurePreviewPage(project, workDir))
        LogMessage(QStringLiteral("Preview: the page of the book could not be written in ") + workDir);

    TProgressForm progress(parent);
    progress.setDisplayText(GetConstText(QStringLiteral("LANG_PREVIEW")));
    TPreviewThread worker(project, workDir);
    progress.follow(worker);
    worker.start();
    const bool done = progress.execute() == TBaseForm::mrOk;
    if (!done)
        worker.stop();
    // The worker is a local object and its result is read next, so it has to be finished by here,
    // after a cancel too.
    runToEnd(worker);
    if (!done || !worker.succeeded()) {
        if (!worker.errorString().isEmpty())
            LogMessage(QStringLiteral("Preview: ") + worker.errorString());
        return 0;
    }

    TPreviewForm form(workDir, parent);
    // The result is not checked: without a port the HTML view still works from the file, and the
    // device buttons show the error.
    form.StartServer();
    return form.exec();
}

} // namespace leafline
