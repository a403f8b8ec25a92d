#pragma once
// A movie host without a player: it records every request and every movie load, answers
// calls from a script, and raises movie calls on demand. Used by the tests of everything
// that talks to a movie, and wherever a window needs a host without a display.
#include "flash/ShockwaveFlashEx.h"

#include <QHash>
#include <QStringList>
#include <functional>

namespace leafline {

class ScriptedMovieHost : public TShockwaveFlashEx {
public:
    // Answers for a function name; a request of another name is answered by the
    // fallback, or with "" when there is none.
    void Answer(const QString& functionName, const QString& answer) { m_answers.insert(functionName, answer); }
    std::function<QString(const QString& request)> Fallback;
    // While set, every call fails with FlashCallError (as a page that never answers).
    void SetFailing(bool failing) { m_failing = failing; }

    QString CallFunction(const QString& request) override;

    // The movie calls the program with this request.
    void RaiseFlashCall(const QString& request) { DeliverFlashCall(request); }

    // Every request passed to CallFunction, in order (also the failed ones).
    const QStringList& Requests() const { return m_requests; }
    void ClearRequests() { m_requests.clear(); }
    // Every load, in order: the absolute movie path, or "" for an unload.
    const QStringList& Loads() const { return m_loads; }

protected:
    void LoadMovie(const QString& path) override { m_loads.append(path); }

private:
    QHash<QString, QString> m_answers;
    QStringList m_requests;
    QStringList m_loads;
    bool m_failing = false;
};

} // namespace leafline
