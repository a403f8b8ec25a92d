#pragma once
// Driving flows of several modal windows in window tests: each answer waits for the window
// of its type, so that the windows of one flow can be answered one after another.
#include "import/ui/ImportForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

namespace leafline::test {

// Answers the next modal window of type T (looking every 20 ms for a minute).
template <class T>
void whenModal(std::function<void(T*)> answer, int attempts = 3000)
{
    QTimer::singleShot(20, qApp, [answer = std::move(answer), attempts]() mutable {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget()))
            answer(w);
        else if (attempts > 0)
            whenModal<T>(std::move(answer), attempts - 1);
    });
}

// Runs action once ready() holds, looking every 20 ms.
inline void whenReady(std::function<bool()> ready, std::function<void()> action, int attempts = 3000)
{
    QTimer::singleShot(20, qApp, [ready = std::move(ready), action = std::move(action), attempts]() mutable {
        if (ready())
            action();
        else if (attempts > 0)
            whenReady(std::move(ready), std::move(action), attempts - 1);
    });
}

inline bool waitFor(const std::function<bool()>& done, int milliseconds = 20000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Chooses files of folder in an open file dialog and accepts it. The names are typed into the
// dialog's name field: selectFile() leaves that field alone while it has the keyboard focus, which
// the dialog can have been given by the time a test answers it.
inline void chooseFiles(QFileDialog* dialog, const QString& folder, const QStringList& names)
{
    dialog->setDirectory(folder);
    QString typed = names.value(0);
    if (names.size() > 1)
        typed = u'"' + names.join(QStringLiteral("\" \"")) + u'"';
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
    QMetaObject::invokeMethod(dialog, "accept");
}

// inDialog gets the next import dialog once its document has been read.
inline void whenImportDialogReady(std::function<void(TImportForm*)> inDialog)
{
    whenModal<TImportForm>([inDialog](TImportForm* form) {
        auto* start = form->findChild<QPushButton*>("rbt_ok");
        whenReady([start] { return start->isEnabled(); }, [form, inDialog] { inDialog(form); });
    });
}

// What a browser check script printed: the JSON object of its last line, and all it printed.
struct BrowserReport {
    QJsonObject seen;
    QByteArray output;
};

// Runs a browser check script of the tests (node script arguments…) into report; fails the test
// when the script fails or prints no object.
inline void RunBrowserCheck(const QString& script, const QStringList& arguments, BrowserReport* report)
{
    QProcess browser;
    browser.start(QStringLiteral("node"), QStringList{script} << arguments);
    ASSERT_TRUE(browser.waitForFinished(180000));
    report->output = browser.readAllStandardOutput().trimmed();
    ASSERT_EQ(browser.exitCode(), 0) << browser.readAllStandardError().toStdString();
    report->seen = QJsonDocument::fromJson(report->output.split('\n').last()).object();
    ASSERT_FALSE(report->seen.isEmpty()) << report->output.toStdString();
}

} // namespace leafline::test
