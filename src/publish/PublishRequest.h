#pragma once
// What the publish dialog (or the command line) hands to the publish worker.
#include <QString>
#include <QStringList>

namespace leafline {

// The output format code; the same code picks the producer.
enum class PublishFormat : int {
    Html = 0,   // "HTML(Based Flash)"
    Mobile = 1, // "Mobile(Based HTML5)"
    Swf = 2,    // "Standalone SWF"
    Exe = 3,    // "EXE"
    App = 4,    // "APP"
    Saver = 5,  // "Screen Saver"
    Video = 6,  // the "Video Options" box
    Linux = 7,  // "Linux": the Linux projector with the book at its end
};

struct PublishRequest {
    QString outputFolder;
    QString outputName;
    PublishFormat format = PublishFormat::Html;
    bool mobileSupport = false;
    bool compress = false;
    // Zoom pictures: every SWF page also drawn at twice the size of its largest picture,
    // for readers who zoom in on high-density screens.
    bool zoomQuality = false;
    // Set by "Hard Cover" / "Hard Page" since the last commit: the commit then sets every
    // page's stiffness.
    bool hardPagesChanged = false;
    // Batch publishing: source files with their page ranges and passwords (parallel lists).
    bool batch = false;
    QStringList batchFiles;
    QStringList batchRanges;
    QStringList batchPasswords;
    // Video output: format id, resolution text ("640x480"), duration in microseconds.
    int videoFormatId = 0;
    QString videoResolution;
    qint64 videoDuration = 0;

    // The publication's folder: output folder + name + "/".
    QString PublicationFolder() const;
};

// Names a file system refuses (empty, "." or "..", separators, control characters, or
// characters Windows readers of the book would refuse) are not accepted as output names.
bool IsAcceptableOutputName(const QString& name);

} // namespace leafline
