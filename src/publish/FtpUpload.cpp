/*
 * Holds three workers that each open a client of their own in run, and the readers for addresses
 * and server folders. The upload compares the local tree with the server's listings and turns the
 * differences into an ordered list of steps before sending, so the total is known when the first
 * byte goes out. Its results sit in atomics or behind a mutex, for reading from another thread.
 * When the folder listing or the upload notices a stop, run returns with neither succeed nor fail.
 */
#include "publish/FtpUpload.h"
#include "foundation/QelLog.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

namespace leafline {

// Empty parts are dropped, so "a//b" gives "/a/b/". The closing slash matters: callers append
// names directly.
QString FtpFolderPath(const QString& text)
{
    const QStringList parts = QString(text).replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? QStringLiteral("/") : u'/' + parts.join(u'/') + u'/';
}

bool ParseFtpAddress(const QString& address, FtpLogin* login, QString* folder, QString* error)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    // Sets the message and returns false, so a check can refuse in one statement.
    const auto refuse = [error](const QString& why) {
        *error = why;
        return false;
    };
    if (!url.isValid() || url.scheme().compare(QLatin1String("ftp"), Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        return refuse(QStringLiteral("'%1' is not an address of the form ftp://user@host[:port]/path").arg(address));
    if (!url.password().isEmpty())
        return refuse(QStringLiteral("the address must not carry the password: set LEAFLINE_FTP_PASSWORD or type "
                                     "it on standard input"));
    if (url.userName().isEmpty())
        return refuse(QStringLiteral("the address needs a user name: ftp://user@host/path"));
    // Written after the checks have passed, so a refused address leaves login and folder
    // untouched. The password and allowPlain stay as the caller set them.
    login->host = url.host();
    login->port = url.port(21);
    login->user = url.userName();
    *folder = FtpFolderPath(url.path(QUrl::FullyDecoded));
    return true;
}

// ---------------------------------------------------------------------------

void FtpLoginCheck::run()
{
    FtpClient client(m_login);
    if (client.connectToServer()) {
        succeed();
        return;
    }
    // Stored before fail, so the reason is in place when the worker reports its end.
    m_failure = client.failure();
    fail(client.errorString());
}

// ---------------------------------------------------------------------------

FtpFolderTree::FtpFolderTree(const FtpLogin& login, int maxFolders) : m_login(login), m_maxFolders(maxFolders) { }

void FtpFolderTree::run()
{
    FtpClient client(m_login);
    if (!client.connectToServer()) {
        fail(client.errorString());
        return;
    }
    // A false result has several causes. The client clears its error text at the start of a
    // request, so an empty text here means that the depth or folder limit was reached.
    if (listInto(client, QStringLiteral("/"), 0))
        succeed();
    else if (!stopRequested())
        fail(client.errorString().isEmpty() ? QStringLiteral("The folder list is too long.") : client.errorString());
}

// Goes down into a folder before its next sibling. One false ends the whole walk, and what was
// found so far stays in m_folders. "/" has depth 0; the depth limit also ends a walk through
// folders that contain themselves.
bool FtpFolderTree::listInto(FtpClient& client, const QString& folder, int depth)
{
    QList<FtpEntry> entries;
    if (stopRequested() || depth > 32 || !client.list(folder, &entries))
        return false;
    for (const FtpEntry& entry : std::as_const(entries)) {
        if (!entry.folder)
            continue;
        // Checked before adding, so the list does not grow beyond m_maxFolders.
        if (m_folders.size() >= m_maxFolders)
            return false;
        const QString child = folder + entry.name + u'/';
        m_folders << child;
        if (!listInto(client, child, depth + 1))
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------

FtpUpload::FtpUpload(const FtpLogin& login, const QString& local, const QString& target, bool deleteAfter)
    : m_login(login), m_local(local), m_target(FtpFolderPath(target)), m_deleteAfter(deleteAfter)
{ }

QString FtpUpload::stoppedAt() const
{
    const std::lock_guard lock(m_stoppedMutex);
    return m_stoppedAt;
}

namespace {

// How much of local the server holds already: -1 all of it, 0 nothing usable, n the first n
// bytes. Only a remote file written after the local one counts: an older one of the same size
// is an earlier edition, not the start of this one.
qint64 HeldAlready(const QFileInfo& local, const FtpEntry* remote)
{
    // An unknown size (-1), an empty file or a listing without times proves nothing, so the local
    // file is sent whole.
    if (!remote || remote->folder || remote->size <= 0 || !remote->modified.isValid())
        return 0;
    const QDateTime written = local.lastModified().toUTC();
    // Compared in whole seconds, because the listing's time holds no fraction: a copy finished
    // within the same second would otherwise look older.
    if (remote->modified.toSecsSinceEpoch() < written.toSecsSinceEpoch())
        return 0;
    // For a local file of 1000 bytes, a remote size of 1000 gives -1, 400 gives 400 and 1200 gives
    // 0.
    if (remote->size == local.size())
        return -1;
    return remote->size < local.size() ? remote->size : 0;
}

} // namespace

// Appends a missing folder before its content, the order in which run has to create them. With
// exists false there is nothing to list, and the files below become full uploads. False means a
// stop or a failed listing; run tells them apart by stopRequested.
bool FtpUpload::plan(FtpClient& client, const QString& localFolder, const QString& remoteFolder, bool exists,
                     QList<Step>* steps)
{
    QHash<QString, FtpEntry> remote;
    if (exists) {
        QList<FtpEntry> entries;
        if (!client.list(remoteFolder, &entries))
            return false;
        for (const FtpEntry& entry : std::as_const(entries))
            remote.insert(entry.name, entry);
    }
    const QFileInfoList local =
        QDir(localFolder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo& info : local) {
        if (stopRequested())
            return false;
        const auto found = remote.constFind(info.fileName());
        const FtpEntry* there = found == remote.constEnd() ? nullptr : &found.value();
        const QString path = remoteFolder + info.fileName();
        // A link to a folder fits neither branch and is left out, which also avoids endless loops;
        // a link to a file is sent as the file it points to.
        if (info.isDir() && !info.isSymLink()) {
            const bool folderThere = there && there->folder;
            if (!folderThere)
                steps->append(Step{true, info.filePath(), path, 0, 0});
            if (!plan(client, info.filePath(), path + u'/', folderThere, steps))
                return false;
        } else if (info.isFile()) {
            const qint64 held = HeldAlready(info, there);
            if (held < 0)
                m_skipped++;
            else
                steps->append(Step{false, info.filePath(), path, held, info.size() - held});
        }
    }
    return true;
}

void FtpUpload::run()
{
    const QFileInfo local(m_local);
    if (!local.exists()) {
        fail(QStringLiteral("%1 does not exist.").arg(QDir::toNativeSeparators(m_local)));
        return;
    }
    FtpClient client(m_login);
    if (!client.connectToServer()) {
        m_failure = client.failure();
        fail(client.errorString());
        return;
    }
    m_tls = client.usesTls();
    reportBegin();

    // The target folder must exist; what is on the server already decides what is sent.
    QList<FtpEntry> targetEntries;
    if (!client.list(m_target, &targetEntries)) {
        m_failure = client.failure();
        fail(client.failure() == FtpClient::Failure::Missing
                 ? QStringLiteral("The server folder %1 does not exist.").arg(m_target)
                 : client.errorString());
        return;
    }
    QList<Step> steps;
    bool planned = true;
    if (local.isDir()) {
        planned = plan(client, local.filePath(), m_target, true, &steps);
    } else {
        const FtpEntry* there = nullptr;
        for (const FtpEntry& entry : std::as_const(targetEntries))
            if (entry.name == local.fileName())
                there = &entry;
        const qint64 held = HeldAlready(local, there);
        if (held < 0)
            m_skipped++;
        else
            steps.append(Step{false, local.filePath(), m_target + local.fileName(), held, local.size() - held});
    }
    if (!planned) {
        m_failure = client.failure();
        if (!stopRequested())
            fail(client.errorString());
        return;
    }

    qint64 total = 0;
    // A step's size is what remains to be sent: a file of 1000 bytes with 400 held adds 600.
    for (const Step& step : std::as_const(steps))
        total += step.size;
    qint64 done = 0;
    reportProgress(0, total);
    // The part cut from local paths for display: files of a folder show their path below it, a
    // single file its name.
    const QString base = local.isDir() ? local.filePath() + u'/' : local.path() + u'/';
    for (const Step& step : std::as_const(steps)) {
        if (stopRequested())
            return;
        bool ok = false;
        if (step.folder) {
            ok = client.makeFolder(step.remote);
        } else {
            reportText(QDir::toNativeSeparators(step.local.mid(base.size())));
            // Called from within put, so done still holds the sum of the files before this one.
            const FtpClient::Progress progress = [&](qint64 sent) {
                reportProgress(done + sent, total);
                return !stopRequested();
            };
            ok = client.put(step.local, step.remote, step.from, progress);
            if (ok) {
                done += step.size;
                m_bytes += step.size;
                m_sent++;
            }
        }
        if (!ok) {
            // A stop is no failure: m_failure and m_stoppedAt keep their initial values.
            if (client.failure() == FtpClient::Failure::Stopped)
                return;
            m_failure = client.failure();
            {
                const std::lock_guard lock(m_stoppedMutex);
                m_stoppedAt = step.remote;
            }
            fail(QStringLiteral("The upload stopped at %1: %2").arg(step.remote, client.errorString()));
            return;
        }
    }
    reportProgress(total, total);
    client.disconnect();
    // Reached after the last step has succeeded, so files are deleted when the server holds them,
    // skipped ones included. A failed deletion is logged and the upload still counts as a success.
    if (m_deleteAfter) {
        const bool removed =
            local.isDir() ? QDir(local.filePath()).removeRecursively() : QFile::remove(local.filePath());
        if (!removed)
            LogMessage(QStringLiteral("The uploaded copy %1 could not be deleted completely.")
                           .arg(QDir::toNativeSeparators(local.filePath())));
    }
    succeed();
}

} // namespace leafline
