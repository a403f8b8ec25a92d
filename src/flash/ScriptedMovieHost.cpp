/*
 * Answers a movie call from a table keyed by the function name parsed from the request; the
 * failure switch takes precedence over both table and fallback.
 */
#include "flash/ScriptedMovieHost.h"

#include "flash/FlashParamHandler.h"

namespace leafline {

QString ScriptedMovieHost::CallFunction(const QString& request)
{
    m_requests.append(request);
    if (m_failing)
        throw FlashCallError(QStringLiteral("The movie did not answer"));
    const TFlashParamParser parser(request, TFlashParamParser::Variant::DesignWindow);
    const auto answer = m_answers.constFind(parser.GetFunctionName());
    if (answer != m_answers.constEnd())
        return *answer;
    return Fallback ? Fallback(request) : QString();
}

} // namespace leafline
