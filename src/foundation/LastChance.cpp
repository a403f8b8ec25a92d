/*
 * Holds one process-wide action behind a mutex and runs it at most once per registration.
 * Exceptions from the action end in the log.
 */
#include "foundation/LastChance.h"

#include "foundation/QelLog.h"

#include <QString>

#include <exception>
#include <mutex>
#include <utility>

namespace leafline {

namespace {

std::mutex actionLock;
std::function<void()>& registeredAction()
{
    static std::function<void()> action;
    return action;
}

} // namespace

void setLastChanceAction(std::function<void()> action)
{
    const std::lock_guard<std::mutex> guard(actionLock);
    registeredAction() = std::move(action);
}

void runLastChanceAction()
{
    std::function<void()> action;
    {
        const std::lock_guard<std::mutex> guard(actionLock);
        // Taking the action out makes a second run find nothing. It is then called without the
        // lock, so it may register another action without deadlock.
        action = std::exchange(registeredAction(), {});
    }
    if (!action)
        return;
    try {
        action();
    } catch (const std::exception& e) {
        LogMessage(QStringLiteral("[Application]: the last-chance action failed: ") + QString::fromUtf8(e.what()));
    } catch (...) {
        LogMessage(QStringLiteral("[Application]: the last-chance action failed"));
    }
}

} // namespace leafline
