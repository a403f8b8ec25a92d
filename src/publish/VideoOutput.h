#pragma once
// The video output: the HTML publication of the book, built into a temporary folder, is
// played and recorded by the converter program swftovideo, which writes the video file into
// the staging folder.
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

namespace leafline {

class HtmlPublication;
class StopToken;
class TProject;
struct PublishRequest;

// The length of the video in microseconds: round(pages x slide delay) seconds (halves to even).
qint64 VideoDurationMicroseconds(int pageCount, double slideDelay);
// The size of "Keep original" (or no resolution): the book's open spread, within 3840 x 2160.
QSize OriginalVideoSize(const TProject& project);
// The resolution text handed to the converter; empty when the request's text is out of range.
QString VideoResolutionText(const TProject& project, const QString& requested);

// The converter program: AppDir/swftovideo.
QString VideoConverterProgram();
// The converter's five arguments: movie, format id, resolution, duration, output without extension.
QStringList VideoConverterArguments(const QString& movie, int formatId, const QString& resolution, qint64 durationUs,
                                    const QString& output);

struct VideoProgressSink {
    std::function<void(const QString&)> text;
    std::function<void(int percent)> percent;
};

// Builds the book into a temporary folder below staging, runs the converter and waits for it;
// the video is staging + request.outputName + its format's extension. False when stopped (the
// converter is told "Close" and its partial file is gone); throws LeaflineError when the video
// cannot be made. The project's IsAutoPlay and IsRepeat are as before afterwards.
bool ProduceVideo(HtmlPublication& html, TProject& project, const PublishRequest& request, const QString& staging,
                  const StopToken& stop, const VideoProgressSink& sink);

} // namespace leafline
