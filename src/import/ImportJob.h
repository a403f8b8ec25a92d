#pragma once
// What an import worker receives: the sources with their languages and passwords, the pages
// to take and the quality. The lists are copies, so whoever made the job may go away while
// the worker runs.
#include <QString>
#include <QStringList>

namespace leafline {

class TProject;

struct ImportJob {
    TProject* project = nullptr; // the worker adds pages to its book
    QStringList Files;           // source paths (an Office source: its converted PDF)
    QStringList Languages;       // book-language code of each source
    QStringList Passwords;       // PDF user password of each source, empty when none
    QString PageRange = QStringLiteral("all");
    int Quality = 85; // JPEG quality of the high-quality page files
    QString ImportId; // keeps the page files of different imports apart
    bool QuickImport = false;
    bool Notify = true; // report to the windows (false when the publisher imports)

    // Language of source i ("en" when the list is short).
    QString language(int i) const { return i < Languages.size() ? Languages[i] : QStringLiteral("en"); }
    QString password(int i) const { return i < Passwords.size() ? Passwords[i] : QString(); }
};

} // namespace leafline
