/*
 * Asks the Flickr REST service for the sizes of a photo and picks one picture address.
 * ResolveFlickr drives the steps: it takes the id from the input, sends the request through
 * TFlickr, has the answer parsed into a list and chooses from that by label. Failures below it
 * travel as LeaflineError or its subclass EFlickrError and are turned into an error text there.
 */
#include "online/Flickr.h"
#include "online/HttpText.h"
#include "online/MediaResolvers.h"

#include <QUrl>
#include <QXmlStreamReader>

namespace leafline {
namespace {

int numberOr(const QStringView text, int fallback)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : fallback;
}

QString accessName(FlickrAccess access)
{
    switch (access) {
    case FlickrAccess::Read:
        return QStringLiteral("read");
    case FlickrAccess::Write:
        return QStringLiteral("write");
    case FlickrAccess::Delete:
        return QStringLiteral("delete");
    case FlickrAccess::None:
        break;
    }
    return {};
}

// The ranks match the numeric values of FlickrAccess, so Request can compare the two directly.
// Unknown or empty text ranks 0, below Read.
int accessRank(const QString& perms)
{
    const QString p = perms.toLower();
    return p == QLatin1String("delete") ? 3 : p == QLatin1String("write") ? 2 : p == QLatin1String("read") ? 1 : 0;
}

// The text of the first element called name, or empty.
QString elementText(const QString& xml, const QString& name)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == name)
            return reader.readElementText(QXmlStreamReader::IncludeChildElements);
    return {};
}

} // namespace

QString TFlickr::RequestAddress(const QString& method, const FlickrParams& params) const
{
    // Encoding keeps "&" and "=" inside a value from being taken for separators: "a&b" is sent as
    // "a%26b".
    const auto encode = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    QString address = m_settings.FlickrRestEndpoint + QStringLiteral("?method=") + encode(method) +
                      QStringLiteral("&api_key=") + encode(m_settings.FlickrApiKey);
    for (const auto& [name, value] : params)
        address += u'&' + encode(name) + u'=' + encode(value);
    return address;
}

QString TFlickr::Request(const QString& method, const FlickrParams& params, FlickrAccess access)
{
    // A higher permission includes the lower ones: "write" has rank 2 and passes for Read, but not
    // for Delete with 3. With empty Perms only requests of access None get through.
    if (access != FlickrAccess::None && accessRank(Perms) < static_cast<int>(access))
        throw LeaflineError(
            QStringLiteral("Not enough permissions to run %1 (%2 required)").arg(method, accessName(access)));
    QString error;
    // HttpGetText clears the error text on success, so a non-empty text marks a failure even
    // though an empty body may be a valid answer.
    const QByteArray answer = HttpGetText(RequestAddress(method, params), &error);
    if (!error.isEmpty())
        throw LeaflineError(error);
    return QString::fromUtf8(answer);
}

// Looks for the two failure forms before reading sizes. *error is written only for those, so after
// a success or malformed XML it still holds the earlier failure.
TFlickrSizeList ReadFlickrSizes(const QString& answer, TFlickrError* error)
{
    if (answer.contains(QLatin1String("<rsp stat=\"fail\">"))) {
        error->response = QString(answer).replace(u'\n', QLatin1String("\r\n"));
        QXmlStreamReader reader(answer);
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("err")) {
                error->code = reader.attributes().value(QLatin1String("code")).toString();
                error->message = reader.attributes().value(QLatin1String("msg")).toString();
                break;
            }
        }
        throw EFlickrError(*error);
    }
    // This form carries its details as element text, not as the attributes of an err element.
    if (answer.contains(QLatin1String("<status>fail"))) {
        error->response = QString(answer).replace(u'\n', QLatin1String("\r\n"));
        error->code = elementText(answer, QStringLiteral("error"));
        error->message = elementText(answer, QStringLiteral("verbose"));
        throw EFlickrError(*error);
    }
    TFlickrSizeList sizes;
    QXmlStreamReader reader(answer);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("size"))
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        if (a.isEmpty())
            continue;
        // A missing width or height reads as empty text, which is no number and so becomes -1.
        sizes.append({a.value(QLatin1String("label")).toString(), a.value(QLatin1String("source")).toString(),
                      a.value(QLatin1String("url")).toString(), numberOr(a.value(QLatin1String("width")), -1),
                      numberOr(a.value(QLatin1String("height")), -1)});
    }
    // A parse error also ends the loop above, so sizes gathered before the break are dropped
    // instead of being returned as a full list.
    if (reader.hasError())
        throw LeaflineError(QStringLiteral("The Flickr answer is not well-formed: %1").arg(reader.errorString()));
    return sizes;
}

QString PreferredFlickrSource(const TFlickrSizeList& sizes)
{
    // The labels form the outer loop, so their order decides and not the order of the answer: a
    // list with "Medium" before "Large" still gives "Large".
    for (const char* label : {"Large", "Medium 640", "Medium"})
        for (const TFlickrSize& size : sizes)
            if (size.label == QLatin1String(label))
                return size.source;
    return {};
}

bool ResolveFlickr(const QString& input, const OnlineSettings& settings, QString* source, QString* error)
{
    // Cleared first, so that no failure leaves an old address behind.
    source->clear();
    // The key and the id are checked before any request, so neither failure touches the network.
    if (settings.FlickrApiKey.isEmpty()) {
        *error = QStringLiteral("Flickr photos need a Flickr API key: set FlickrApiKey in config.cfg.");
        return false;
    }
    const QString id = FlickrPhotoId(input);
    if (id.isEmpty()) {
        *error = QStringLiteral("'%1' names no Flickr photo.").arg(input.trimmed());
        return false;
    }
    TFlickr flickr(settings);
    try {
        const QString answer =
            flickr.Request(QStringLiteral("flickr.photos.getSizes"), {{QStringLiteral("photo_id"), id}});
        *source = PreferredFlickrSource(ReadFlickrSizes(answer, &flickr.LastError));
    } catch (const LeaflineError& e) {
        *error = e.message();
        return false;
    }
    error->clear();
    return true;
}

} // namespace leafline
