#pragma once
// The arithmetic of the progress window, kept apart from the window so that the
// command line's progress bar and the window agree.
#include <QString>
#include <optional>

namespace leafline::progress {

// done * 100 / total (whole-number division); nothing for a total of 0.
std::optional<int> percent(qint64 done, qint64 total);
// 50 + done * 50 / total, the quotient rounded to nearest, ties to even; nothing for total 0.
std::optional<int> percentSecondHalf(qint64 done, qint64 total);
// A label longer than 50 characters becomes its first 50 characters and "...".
QString shortenLabel(const QString& text);

// A record from the video converter: progress of capture and of encoding in hundredths of
// a percent. encoding: true when the encoding text is to be shown.
struct VideoProgress {
    bool encoding;
    int percent;
};
VideoProgress videoProgress(int captureHundredths, int encodeHundredths);

} // namespace leafline::progress
