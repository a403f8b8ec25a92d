#pragma once
// QSignalSpy on every signal a worker reports with. The spies record on the worker's thread as
// the signals are emitted: read them once the worker has ended (wait() or runToEnd).
#include "foundation/Worker.h"

#include <QSignalSpy>
#include <QStringList>
#include <utility>

namespace leafline::test {

struct WorkerSpies {
    explicit WorkerSpies(const Worker& worker)
        : begun(&worker, &Worker::begun), progress(&worker, &Worker::progress),
          progressHalf2(&worker, &Worker::progressSecondHalf), text(&worker, &Worker::textChanged),
          finished(&worker, &Worker::finished)
    { }
    // The progress steps as done/total pairs, in order.
    QList<std::pair<qint64, qint64>> steps() const
    {
        QList<std::pair<qint64, qint64>> out;
        for (const QList<QVariant>& step : progress)
            out << std::pair{step.at(0).toLongLong(), step.at(1).toLongLong()};
        return out;
    }
    QStringList texts() const { return strings(text); }

    QSignalSpy begun, progress, progressHalf2, text, finished;

protected:
    static QStringList strings(const QSignalSpy& spy)
    {
        QStringList out;
        for (const QList<QVariant>& call : spy)
            out << call.at(0).toString();
        return out;
    }
};

struct BookWorkerSpies : WorkerSpies {
    explicit BookWorkerSpies(const BookWorker& worker)
        : WorkerSpies(worker), thumbnails(&worker, &BookWorker::thumbnailAdded),
          designFiles(&worker, &BookWorker::designFilesNeeded), rebuilt(&worker, &BookWorker::bookRebuilt)
    { }
    QStringList thumbnailList() const { return strings(thumbnails); }

    QSignalSpy thumbnails, designFiles, rebuilt;
};

} // namespace leafline::test
