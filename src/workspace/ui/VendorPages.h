#pragma once
// The vendor's web addresses (tutorials, user guide, home page, FAQ, support mail, format
// advice). They are settings of config.cfg, empty unless the user or an installer sets them;
// an empty address is never asked for over the network.
#include "workspace/ui/WelcomePage.h"

#include <QList>
#include <QObject>
#include <QString>

class QNetworkAccessManager;

namespace leafline {

struct VendorPages {
    QString tutorials; // "TutorialPage"
    QString guide;     // "GuidePage"
    QString home;      // "HomePage"
    QString faq;       // "FaqPage"
    QString support;   // "SupportMail" (an address)
    QString formats;   // "FormatAdvicePage"
    QString video;     // "VideoPublishPage"

    // Reads the addresses from a config.cfg (missing elements stay empty).
    static VendorPages Read(const QString& configFile);
};

// The links of an HTML page in document order: text = the link's title (its text when it
// has none), path = its address, resolved against base.
QList<ButtonListEntry> LinksOfPage(const QString& html, const QString& base);

// The tutorial list: fetched from the vendor's page when there is an address, kept in the
// per-user file, read from that file when the page cannot be had.
class TutorialList : public QObject {
    Q_OBJECT
public:
    explicit TutorialList(QObject* parent = nullptr);

    // Starts loading address (nothing is fetched for an empty one); the answer is ready().
    void refresh(const QString& address);
    // The entries of the saved file (a missing file is written empty).
    static QList<ButtonListEntry> Saved(const QString& file);

signals:
    void loading();
    void ready(const QList<ButtonListEntry>& entries);

private:
    QNetworkAccessManager* m_network = nullptr;
};

} // namespace leafline
