/*
 * Runs FTP requests through a libcurl easy handle driven by a multi handle that keeps the control
 * connection, so later requests need no new login. The public calls fill a Request and pass it to
 * perform, which settles whether the server takes TLS; performOnce then sets the options afresh,
 * transfers, and turns the curl code into a Failure and an error text. A failure other than
 * Missing closes the connection, while the TLS mode and listing form learned so far stay for the
 * next one. ParseFtpListLine reads listing lines and needs no client.
 */
#include "publish/FtpClient.h"

#include <QFile>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUrl>
#include <curl/curl.h>

namespace leafline {
namespace {

// Shared by the clients of the whole process and not locked, so it has to be set before clients
// run on other threads.
QString& caFile()
{
    static QString file;
    return file;
}

// The static is initialised once, even when several threads arrive together. A failed start is
// remembered too: later requests then end in perform with Refused.
bool curlReady()
{
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

// Called once per received block, and a block may end in the middle of a line, so list splits the
// text after the transfer. Returning anything but the full byte count would make libcurl abort.
size_t collect(char* data, size_t size, size_t count, void* user)
{
    const size_t bytes = size * count;
    static_cast<QByteArray*>(user)->append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

} // namespace

// What one request asks for and what its callbacks leave behind. With neither upload nor listing
// set it transfers no data and just logs in and runs the commands. The file and progress pointers
// are borrowed and must outlive perform.
struct FtpClient::Request {
    QString path;
    bool listing = false;
    QStringList commands; // sent before the request (MKD ...)
    QFile* upload = nullptr;
    qint64 uploadSize = 0;
    bool append = false;
    const Progress* progress = nullptr;
    QByteArray received;
    // Set by readChunk, so that performOnce can tell an unreadable local file from a stop.
    bool readFailed = false;
    bool stopped = false;
};

namespace {

// Reads on from where put left the file position. A result of 0 at the end of the file tells
// libcurl the upload is complete; -1 must not reach the unsigned return value, so it becomes the
// abort code.
size_t readChunk(char* buffer, size_t size, size_t count, void* user)
{
    auto* request = static_cast<FtpClient::Request*>(user);
    const size_t room = size * count;
    const qint64 n = request->upload->read(buffer, static_cast<qint64>(room));
    if (n < 0) {
        request->readFailed = true;
        return CURL_READFUNC_ABORT;
    }
    return static_cast<size_t>(n);
}

// libcurl calls this also while no data moves, so a stop is noticed during waits. The count covers
// this transfer alone: a file resumed at byte 400 starts again at 0. A non-zero return ends the
// request with CURLE_ABORTED_BY_CALLBACK.
int transferProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto* request = static_cast<FtpClient::Request*>(user);
    if (request->progress && *request->progress && !(*request->progress)(uploaded)) {
        request->stopped = true;
        return 1;
    }
    return 0;
}

} // namespace

FtpClient::FtpClient(const FtpLogin& login) : m_login(login) { }

FtpClient::~FtpClient() { disconnect(); }

// performOnce reads the path for each request, so a change takes effect with the next one. An
// empty text brings the environment variable back into use.
void FtpClient::setCaFile(const QString& file) { caFile() = file; }

// Clearing the pointers allows repeated calls and lets performOnce and transfer create new handles
// on demand.
void FtpClient::disconnect()
{
    if (m_curl)
        curl_easy_cleanup(static_cast<CURL*>(m_curl));
    m_curl = nullptr;
    // The open connection lives in the multi handle's pool: cleaning it up closes it.
    if (m_multi)
        curl_multi_cleanup(static_cast<CURLM*>(m_multi));
    m_multi = nullptr;
    m_connected = false;
}

QByteArray FtpClient::url(const QString& path) const
{
    // The path is absolute on the server: "%2F" makes libcurl send it as it is.
    QByteArray out = "ftp://";
    const QString host = m_login.host.trimmed();
    out += host.contains(u':') ? "[" + QUrl::toAce(host) + "]" : QUrl::toAce(host);
    if (out.endsWith("://") || out.endsWith("[]"))
        out += host.toUtf8(); // an address QUrl does not take: libcurl reports it
    out += ':' + QByteArray::number(m_login.port) + "/%2F";
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    // Encoding part by part keeps the slashes as separators: "/www/my books/a.txt" ends as
    // "/%2Fwww/my%20books/a.txt".
    for (const QString& part : parts)
        out += QUrl::toPercentEncoding(part) + '/';
    // A closing slash tells libcurl that the address is a folder, so it stays only when the path
    // had one.
    if (!path.endsWith(u'/') && out.endsWith('/'))
        out.chop(1);
    return out;
}

// Asks for "/" without a transfer, which is enough to connect and log in. When m_connected is set
// nothing is sent, so a connection that has dropped since shows up in the next real request.
bool FtpClient::connectToServer()
{
    if (m_connected)
        return true;
    Request request;
    request.path = QStringLiteral("/");
    return perform(request);
}

bool FtpClient::list(const QString& folder, QList<FtpEntry>* entries)
{
    Request request;
    // Without the closing slash libcurl would try to fetch the folder as a file.
    request.path = folder.endsWith(u'/') ? folder : folder + u'/';
    request.listing = true;
    if (!perform(request)) {
        // A server without MLSD answers it with an error: the usual listing then.
        if (!m_mlsd || m_failure != Failure::Missing)
            return false;
        m_mlsd = false;
        // Drops whatever the failed attempt delivered, since the second answer is parsed in
        // another format.
        request.received.clear();
        if (!perform(request)) {
            // Both forms failed, so the folder itself is the likelier cause: MLSD stays the first
            // choice for the next listing.
            m_mlsd = true;
            return false;
        }
    }
    // Cleared after success, so a failed listing leaves the caller's entries as they were.
    entries->clear();
    const QList<QByteArray> lines = request.received.split('\n');
    for (const QByteArray& raw : lines) {
        FtpEntry entry;
        if (ParseFtpListLine(QString::fromUtf8(raw).remove(u'\r'), m_mlsd, &entry))
            entries->append(entry);
    }
    return true;
}

bool FtpClient::makeFolder(const QString& path)
{
    // MKD carries the path as plain text on the control connection, where a line break would end
    // the command and start another.
    if (path.contains(u'\r') || path.contains(u'\n')) {
        m_failure = Failure::Missing;
        m_error = QStringLiteral("A folder name holds a line break: %1").arg(path.simplified());
        return false;
    }
    Request request;
    // The request for "/" is just the carrier: the command runs before it, and a refusal by the
    // server comes back as CURLE_QUOTE_ERROR, hence Missing.
    request.path = QStringLiteral("/");
    request.commands << QStringLiteral("MKD ") + path;
    return perform(request);
}

bool FtpClient::put(const QString& local, const QString& remote, qint64 from, const Progress& progress)
{
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly) || (from > 0 && !file.seek(from))) {
        m_failure = Failure::Local;
        m_error = QStringLiteral("Cannot read %1: %2").arg(local, file.errorString());
        return false;
    }
    Request request;
    request.path = remote;
    request.upload = &file;
    // Counts what is still to be sent: with 1000 bytes and from = 400 the file is read from byte
    // 400 and 600 bytes are appended.
    request.uploadSize = file.size() - from;
    request.append = from > 0;
    request.progress = &progress;
    return perform(request);
}

bool FtpClient::perform(Request& request)
{
    m_failure = Failure::None;
    m_error.clear();
    if (!curlReady()) {
        m_failure = Failure::Refused;
        m_error = QStringLiteral("The network library could not be initialised.");
        return false;
    }
    // Once a request has succeeded its mode holds for the life of the client, also after a
    // reconnect.
    if (m_modeKnown)
        return performOnce(request, m_tls ? CURLUSESSL_ALL : CURLUSESSL_NONE);
    // The first request finds out whether the server offers TLS.
    if (performOnce(request, CURLUSESSL_ALL)) {
        m_tls = true;
        m_modeKnown = true;
        return true;
    }
    // A refused login or a bad certificate ends here. Just the lack of TLS leads on to the plain
    // attempt, and that needs allowPlain.
    if (m_failure != Failure::NoTls)
        return false;
    if (!m_login.allowPlain) {
        m_error = QStringLiteral("The server %1 offers no encrypted connection (TLS).").arg(m_login.host.trimmed());
        return false;
    }
    m_failure = Failure::None;
    m_error.clear();
    if (!performOnce(request, CURLUSESSL_NONE))
        return false;
    // The mode is recorded after success alone, so a failed plain login makes the next request try
    // TLS first again.
    m_tls = false;
    m_modeKnown = true;
    return true;
}

bool FtpClient::performOnce(Request& request, long sslMode)
{
    if (!m_curl)
        m_curl = curl_easy_init();
    CURL* curl = static_cast<CURL*>(m_curl);
    curl_easy_reset(curl); // keeps the open connection
    const QByteArray address = url(request.path);
    const QByteArray user = m_login.user.trimmed().toUtf8();
    const QByteArray password = m_login.password.toUtf8();
    // Servers with a certificate of their own authority: LEAFLINE_FTP_CA_FILE names it (PEM).
    const QByteArray ca = (caFile().isEmpty() ? qEnvironmentVariable("LEAFLINE_FTP_CA_FILE") : caFile()).toUtf8();
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_USE_SSL, sslMode);
    if (!ca.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    // Keeps libcurl from using signals for its timeouts, which do not go together with worker
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // The full path goes into the command itself instead of a series of folder changes, so a
    // request does not depend on where the previous one ended.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 30L);
    // Together with the next line: less than one byte per second for 60 seconds ends the transfer
    // as a timeout.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, transferProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &request);
    // The progress callback, and with it the stop check, runs only when this is 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    curl_slist* commands = nullptr;
    for (const QString& command : std::as_const(request.commands))
        commands = curl_slist_append(commands, command.toUtf8().constData());
    if (commands)
        curl_easy_setopt(curl, CURLOPT_QUOTE, commands);
    if (request.upload) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_APPEND, request.append ? 1L : 0L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, readChunk);
        curl_easy_setopt(curl, CURLOPT_READDATA, &request);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(request.uploadSize));
    } else if (request.listing) {
        // The custom request replaces LIST, the command libcurl would send by itself.
        if (m_mlsd)
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MLSD");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &request.received);
    } else {
        // No data transfer, but the login and the commands still take place.
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    }

    const auto rc = static_cast<CURLcode>(transfer(curl));
    // libcurl keeps a pointer to the command list and no copy, so the list is freed after the
    // transfer and taken off the handle first.
    curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(commands);
    if (rc == CURLE_OK) {
        m_connected = true;
        return true;
    }

    m_error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc));
    switch (rc) {
    case CURLE_USE_SSL_FAILED:
        m_failure = Failure::NoTls;
        break;
    // In this group the server turned down a path or command while the session goes on, so the
    // connection is kept.
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_QUOTE_ERROR:
    case CURLE_UPLOAD_FAILED:
        m_failure = Failure::Missing;
        break;
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_READ_ERROR:
        m_failure = request.readFailed ? Failure::Local : Failure::Stopped;
        if (request.readFailed)
            m_error =
                QStringLiteral("Cannot read %1: %2").arg(request.upload->fileName(), request.upload->errorString());
        break;
    default:
        // m_connected still tells of earlier requests here: after a success the session broke,
        // before one the connection or login failed.
        m_failure = m_connected ? Failure::Connection : Failure::Refused;
        break;
    }
    // After anything but a refused path the connection cannot be trusted: the next request
    // connects again.
    if (m_failure != Failure::Missing)
        disconnect();
    return false;
}

int FtpClient::transfer(void* easy)
{
    // Runs the request on a multi handle of our own instead of curl_easy_perform. After the
    // passive-mode answer the library opens the data connection only when its wait ends, and
    // curl_easy_perform waits up to a second there with nothing to wake it: once per file, which
    // made an upload of many small files several times slower than other clients. Our wait is
    // capped at a few milliseconds, and the multi handle keeps the control connection between
    // requests.
    constexpr int kLongestWaitMs = 5;
    if (!m_multi)
        m_multi = curl_multi_init();
    auto* multi = static_cast<CURLM*>(m_multi);
    auto* curl = static_cast<CURL*>(easy);
    if (curl_multi_add_handle(multi, curl) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    bool done = false;
    int running = 1;
    while (!done) {
        CURLMcode state = curl_multi_perform(multi, &running);
        int queued = 0;
        // The message belongs to the multi handle, so the result is copied out at once.
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == curl) {
                result = message->data.result;
                done = true;
            }
        }
        if (!done && state == CURLM_OK && running == 0) {
            result = CURLE_RECV_ERROR; // ended without a result: not expected
            done = true;
        }
        if (!done && state == CURLM_OK)
            state = curl_multi_poll(multi, nullptr, 0, kLongestWaitMs, nullptr);
        if (!done && state != CURLM_OK) {
            result = CURLE_OUT_OF_MEMORY;
            done = true;
        }
    }
    // The easy handle must leave the multi handle before it can be added for the next request; the
    // open connection stays in the pool.
    curl_multi_remove_handle(multi, curl);
    return result;
}

bool ParseFtpListLine(const QString& line, bool mlsd, FtpEntry* entry)
{
    *entry = FtpEntry();
    if (mlsd) {
        // The first space ends the facts, so names may hold spaces: "type=dir;size=0; my books"
        // gives the folder "my books".
        const qsizetype space = line.indexOf(u' ');
        if (space <= 0)
            return false;
        entry->name = line.mid(space + 1);
        const QStringList facts = line.left(space).split(u';', Qt::SkipEmptyParts);
        QString type;
        for (const QString& fact : facts) {
            const qsizetype eq = fact.indexOf(u'=');
            const QString key = fact.left(eq).toLower();
            const QString value = fact.mid(eq + 1);
            if (key == QLatin1String("type"))
                type = value.toLower();
            else if (key == QLatin1String("size"))
                entry->size = value.toLongLong();
            else if (key == QLatin1String("modify")) {
                // Fourteen digits reach to the seconds; a fraction behind them is cut off. The
                // next line marks the time as UTC without shifting it.
                entry->modified = QDateTime::fromString(value.left(14), QStringLiteral("yyyyMMddHHmmss"));
                entry->modified.setTimeZone(QTimeZone::utc());
            }
        }
        if (type != QLatin1String("file") && type != QLatin1String("dir"))
            return false; // cdir, pdir, links of some servers
        entry->folder = type == QLatin1String("dir");
    } else {
        // drwxr-xr-x 2 owner group 4096 Dec 15 14:00 name
        static const QRegularExpression unix(
            QStringLiteral(R"(^([-dl])\S*\s+\d+\s+\S+\s+\S+\s+(\d+)\s+\S+\s+\S+\s+\S+\s(.*)$)"));
        const QRegularExpressionMatch match = unix.match(line);
        if (!match.hasMatch())
            return false;
        // A link counts as no folder, so folder walks do not follow it. The date is not read in
        // this form: modified stays invalid, and HeldAlready then has the file sent from its
        // start.
        entry->folder = match.captured(1) == QLatin1String("d");
        entry->size = match.captured(2).toLongLong();
        entry->name = match.captured(3);
        if (match.captured(1) == QLatin1String("l"))
            entry->name = entry->name.section(QStringLiteral(" -> "), 0, 0);
    }
    return !entry->name.isEmpty() && entry->name != QLatin1String(".") && entry->name != QLatin1String("..");
}

} // namespace leafline
