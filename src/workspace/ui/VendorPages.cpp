/*
 * Turns a settings file into a set of web addresses, an HTML page into a list of links, and a
 * tutorial address into a stored list of entries. An empty address leads straight to the saved
 * file; otherwise the page is fetched, its links are written to that file, and the file is read
 * back. Both routes therefore end in Saved() and then ready(), as does a failed download.
 */
#include "workspace/ui/VendorPages.h"

#include "foundation/DamagedFile.h"
#include "foundation/PathGetter.h"
#include "foundation/QelLog.h"
#include "model/RecentList.h"
#include "workspace/ui/WelcomePage.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QUrl>

namespace leafline {

VendorPages VendorPages::Read(const QString& configFile)
{
    VendorPages pages;
    QFile file(configFile);
    QDomDocument doc;
    // A missing or malformed file gives the same result as one without these elements: all fields
    // empty.
    if (!file.open(QIODevice::ReadOnly) || !doc.setContent(&file))
        return pages;
    const QDomElement root = doc.documentElement();
    // A missing element yields a null QDomElement, whose text() is empty, so no field needs its
    // own check.
    const auto text = [&root](const char* key) { return root.firstChildElement(QLatin1String(key)).text().trimmed(); };
    pages.tutorials = text("TutorialPage");
    pages.guide = text("GuidePage");
    pages.home = text("HomePage");
    pages.faq = text("FaqPage");
    pages.support = text("SupportMail");
    pages.formats = text("FormatAdvicePage");
    pages.video = text("VideoPublishPage");
    return pages;
}

QList<ButtonListEntry> LinksOfPage(const QString& html, const QString& base)
{
    // The lazy body stops at the first closing tag, so two neighbouring links stay two matches;
    // the dot must also match line breaks, as a link may be wrapped.
    static const QRegularExpression link(QStringLiteral("<a\\b([^>]*)>(.*?)</a>"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression href(QStringLiteral("\\bhref\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression title(QStringLiteral("\\btitle\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)')"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QUrl baseUrl(base);
    QList<ButtonListEntry> entries;
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        const auto h = href.match(m.captured(1));
        if (!h.hasMatch())
            continue;
        const auto t = title.match(m.captured(1));
        // The two groups stand for the two quote styles and one of them is empty, so joining them
        // gives the value.
        QString text = t.hasMatch() ? t.captured(1) + t.captured(2) : m.captured(2);
        // Drops inner tags and decodes entities, so "Tips &amp; tricks" reads "Tips & tricks".
        text = QTextDocumentFragment::fromHtml(text).toPlainText().simplified();
        const QString address = baseUrl.resolved(QUrl(h.captured(1) + h.captured(2))).toString();
        entries.append({text.isEmpty() ? address : text, address});
    }
    return entries;
}

TutorialList::TutorialList(QObject* parent) : QObject(parent) { }

QList<ButtonListEntry> TutorialList::Saved(const QString& file)
{
    TTextXml list;
    if (SetAsideIfDamaged(file)) {
        // kept aside as NAME.broken; the list starts empty
    } else if (QFileInfo::exists(file)) {
        try {
            list.LoadFromFile(file);
        } catch (const std::exception&) {
            LogMessage(QStringLiteral("The tutorial list %1 cannot be read.").arg(file));
        }
    } else {
        list.SaveToFile(file);
    }
    QList<ButtonListEntry> entries;
    for (int i = 0; i < list.Count(); ++i)
        entries.append({list.Entry(i)->Text(), list.Entry(i)->Path()});
    return entries;
}

void TutorialList::refresh(const QString& address)
{
    const QString file = paths::userPath(paths::UserPath::Tutorial);
    if (address.trimmed().isEmpty()) {
        // Emitted before refresh() returns and without loading(), so receivers must be connected
        // before the call.
        emit ready(Saved(file));
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    emit loading();
    QNetworkReply* reply = m_network->get(QNetworkRequest(QUrl::fromUserInput(address)));
    connect(reply, &QNetworkReply::finished, this, [this, reply, file, address] {
        // The reply is the sender of the running signal, so it may not be deleted on the spot.
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            LogMessage(QStringLiteral("The tutorial page %1 cannot be loaded: %2").arg(address, reply->errorString()));
            emit ready(Saved(file));
            return;
        }
        // The reply's own URL is the base, since fromUserInput() may have completed the given
        // address.
        const QList<ButtonListEntry> links = LinksOfPage(QString::fromUtf8(reply->readAll()), reply->url().toString());
        TTextXml list;
        for (const ButtonListEntry& entry : links)
            list.AddEntry(entry.text, entry.path);
        list.SaveToFile(file);
        emit ready(Saved(file));
    });
}

} // namespace leafline
