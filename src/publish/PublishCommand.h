#pragma once
// The command line's "publish": SOURCE... -o FOLDER [--name N] [--format F] [--mobile] [--zip]
// [--range R] [--password P] [--template GROUP/NAME] [--video-format ID] [--resolution WxH]. The
// arguments are read here; running the import and the publish worker is PublishDocuments (PublishDocuments.h).
#include "publish/PublishRequest.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace leafline {

struct PublishCommandOptions {
    bool help = false; // -h, --help: the usage is asked for; nothing else is set or checked
    QStringList sources;
    QString output; // the publication's folder (-o), absolute
    QString name;   // --name: the book's folder inside output instead
    PublishFormat format = PublishFormat::Html;
    bool mobile = false;
    bool zip = false;
    bool zoomQuality = false;
    QString range = QStringLiteral("all");
    QString password;
    QString templateGroup;
    QString templateName;
    // --upload ftp://user@host[:port]/path: the publication is sent there (the password comes
    // from LEAFLINE_FTP_PASSWORD or standard input); --allow-plain-ftp: also to a server
    // without TLS.
    QString uploadAddress;
    bool allowPlainFtp = false;
    int videoFormatId = 1004; // --video-format (format video)
    QString resolution;       // --resolution WxH; empty: the format's own
};

// The arguments after "publish" (read as CommandLine reads them). Nothing, with a message, when
// they cannot be used.
std::optional<PublishCommandOptions> ParsePublishArguments(const QStringList& arguments, QString* error);

// The request the options ask for. Without --name the publication is the folder -o itself
// (its last name is the book's name); with it, the folder of that name inside -o. The HTML5
// edition is added for --mobile with the HTML format, and is the whole book for "mobile".
PublishRequest MakePublishRequest(const PublishCommandOptions& options);

// The usage text of the command (lines start with two blanks).
QString PublishCommandHelp();

} // namespace leafline
