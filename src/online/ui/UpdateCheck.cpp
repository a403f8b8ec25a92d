/*
 * Fetches the resource list for two purposes, each time into a temporary file of its own.
 * ResourceListCheck works in the background: start() launches one thread, whose end adopts a newer
 * list as the local copy and emits counted. CheckForUpdate waits for its fetch, compares the
 * list's version with the program's, and leaves the local copy alone.
 */
#include "online/ui/UpdateCheck.h"
#include "foundation/PathGetter.h"
#include "foundation/UILang.h"
#include "online/DownloadThread.h"
#include "online/UpdateList.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QUuid>

namespace leafline {
namespace {

QString temporaryListFile()
{
    return QDir::temp().filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".xml"));
}

} // namespace

ResourceListCheck::ResourceListCheck(QObject* parent) : QObject(parent) { }

ResourceListCheck::~ResourceListCheck() = default;

void ResourceListCheck::start(const OnlineSettings& settings)
{
    // m_thread is kept after the fetch ends, so one object fetches the list at most once.
    if (settings.UpdateListUrl.isEmpty() || m_thread)
        return;
    m_fetched = temporaryListFile();
    m_thread = std::make_unique<TDownloadThread>(-1);
    m_thread->Add(settings.UpdateListUrl, m_fetched);
    connect(m_thread.get(), &Worker::finished, this, [this] {
        // No file means that the fetch brought nothing; the counter is hidden, and the local list
        // is not consulted.
        if (!QFileInfo::exists(m_fetched)) {
            emit counted(false, 0);
            return;
        }
        const ResourceListComparison result = AdoptFetchedList(paths::userPath(paths::UserPath::UpdateList), m_fetched);
        // The counter also shows without news: an unchanged local list with 3 listed entries gives
        // counted(true, 3).
        emit counted(result.newer || result.count > 0, result.count);
    });
    m_thread->start();
}

// False before start() as well, and when start() found no address.
bool ResourceListCheck::pending() const { return m_thread && !m_thread->isFinished(); }

void CheckForUpdate(const OnlineSettings& settings, QWidget* parent)
{
    const QString caption = QStringLiteral("Qelvar Leafline Maker");
    if (settings.UpdateListUrl.isEmpty()) {
        QMessageBox::information(parent, caption, GetConstText(QStringLiteral("LANG_UPDATE_NO_ADDRESS")));
        return;
    }
    const QString fetched = temporaryListFile();
    TDownloadThread fetch(-1);
    fetch.Add(settings.UpdateListUrl, fetched);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    runToEnd(fetch);
    QApplication::restoreOverrideCursor();
    TUpdate list;
    // Starts with the fetch's own message; ReadUpdateList runs only after a successful fetch and
    // replaces it if reading fails.
    QString error = fetch.errorString();
    const bool read = fetch.succeeded() && ReadUpdateList(fetched, &list, &error);
    QFile::remove(fetched);
    if (!read) {
        QMessageBox::warning(parent, caption, GetConstText(QStringLiteral("LANG_UPDATE_FAILED")).arg(error));
        return;
    }
    // Equal versions count as the newest.
    if (CompareVersionParts(list.version, paths::ProgramVersionLong()) > 0)
        QMessageBox::information(
            parent, caption,
            GetConstText(QStringLiteral("LANG_UPDATE_NEWER")).arg(list.version, paths::ProgramVersionLong()));
    else
        QMessageBox::information(parent, caption,
                                 GetConstText(QStringLiteral("LANG_UPDATE_NEWEST")).arg(paths::ProgramVersionLong()));
}

} // namespace leafline
