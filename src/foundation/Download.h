#pragma once
#include <QString>
#include <functional>

namespace leafline {

// Called with bytes done and bytes total (total 0 when unknown). Return false to stop.
using DownloadProgress = std::function<bool(qint64 done, qint64 total)>;

// Fetches url into file (written under a temporary name, renamed when complete).
// On failure, with logErrors set, logs the reason and
// "Please check the validity of URL and try again.", and returns false.
bool DownloadToFile(const QString& url, const QString& file, bool logErrors, const DownloadProgress& progress = {});

} // namespace leafline
