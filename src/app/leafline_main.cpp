// leafline: the desktop program.
#include "foundation/Errors.h"
#include "foundation/LastChance.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "foundation/SingleInstance.h"
#include "foundation/UILang.h"
#include "foundation/UserNotice.h"
#include "foundation/ui/AboutForm.h"
#include "foundation/ui/BaseForm.h"
#include "workspace/ui/MainForm.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <memory>
#include <unistd.h>
#include <utility>

namespace {

using namespace leafline;

// The last-chance handler: an error nobody handled is logged, the user's work saved as a
// recovery copy where a window registered that, the error shown, then the program ends.
void reportFatal(const QString& message)
{
    LogMessage(QStringLiteral("[Application]: Error:") + message);
    runLastChanceAction();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral("Application Error:") + message);
    box.exec();
}

// Errors that escape an event handler end here instead of terminating the program silently.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const LeaflineError& e) {
            reportFatal(e.message());
        } catch (const std::exception& e) {
            reportFatal(QString::fromUtf8(e.what()));
        }
        exit(1);
        return false;
    }
};

// Shows model and worker notices as message boxes captioned with the product name. Notices
// of the start-up (a damaged user file set aside) wait until the main window shows.
class MessageBoxNotices : public NoticeSink {
public:
    void warning(const QString& text) override
    {
        if (m_holding) {
            m_held << text;
            return;
        }
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Qelvar Leafline Maker"), text);
    }
    void release()
    {
        m_holding = false;
        const QStringList held = std::exchange(m_held, {});
        for (const QString& text : held)
            warning(text);
    }

private:
    bool m_holding = true;
    QStringList m_held;
};

} // namespace

int main(int argc, char* argv[])
{
    // Chromium (the movie host's engine) refuses to start as root with its sandbox.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Leafline Maker"));
    QCoreApplication::setOrganizationName(QStringLiteral("Qelvar"));

    paths::initialize(QCoreApplication::applicationDirPath());

    // A second start only hands its arguments over; it must not rotate the running
    // instance's log, so the log is opened after this check.
    SingleInstance instance(QStringLiteral("Qelvar Leafline Maker4"));
    if (!instance.tryBecomePrimary()) {
        instance.handOver(QCoreApplication::arguments().mid(1));
        return 0;
    }
    OpenLog(paths::userPath(paths::UserPath::Log));

    MessageBoxNotices notices;
    setNoticeSink(&notices);
    int exitCode = 1;
    try {
        WriteSystemInformation();
        LoadUILanguage();
        app.setStyleSheet(TBaseForm::styleSheet());
        QApplication::setWindowIcon(QIcon(paths::AppDir() + QStringLiteral("leafline.png")));

        auto splash = std::make_unique<TAboutForm>();
        splash->showAsSplash();
        QApplication::setApplicationDisplayName(QStringLiteral("Qelvar Leafline Maker4"));

        TMainForm mainForm;
        QObject::connect(&instance, &SingleInstance::received, &mainForm, &TMainForm::commandLineHandedOver);
        splash.reset();
        mainForm.show();
        QTimer::singleShot(0, &mainForm, [&notices, &mainForm] {
            notices.release();
            mainForm.offerRecoveryCopies();
            mainForm.openFromCommandLine(QCoreApplication::arguments().mid(1));
        });
        exitCode = app.exec();
    } catch (const LeaflineError& e) {
        reportFatal(e.message());
    } catch (const std::exception& e) {
        reportFatal(QString::fromUtf8(e.what()));
    }
    setNoticeSink(nullptr);
    CloseLog();
    return exitCode;
}
