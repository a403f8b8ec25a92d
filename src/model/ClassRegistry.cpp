/*
 * Maps lower-cased class names to the functions that return their descriptions, so that nodes can
 * be created by name. The first FindClass fills the table, and a read-write lock guards it.
 */
#include "model/ClassRegistry.h"

#include <QHash>
#include <QReadWriteLock>

#include <mutex>

namespace leafline {

namespace {

struct Registry {
    QReadWriteLock lock;
    QHash<QString, const ClassInfo& (*)()> byLowerName;
};

Registry& registry()
{
    static Registry r;
    return r;
}

void ensureFamiliesRegistered()
{
    static std::once_flag once;
    // The registration must not call FindClass, which would enter the same call_once again.
    std::call_once(once, [] { RegisterDocumentClasses(); });
}

} // namespace

void RegisterClassEntry(const char* className, const ClassInfo& (*info)())
{
    Registry& r = registry();
    QWriteLocker locker(&r.lock);
    const QString key = QString::fromLatin1(className).toLower();
    if (!r.byLowerName.contains(key))
        r.byLowerName.insert(key, info);
}

const ClassInfo* FindClass(QStringView name)
{
    ensureFamiliesRegistered();
    Registry& r = registry();
    const ClassInfo& (*info)() = nullptr;
    {
        QReadLocker locker(&r.lock);
        info = r.byLowerName.value(name.toString().toLower(), nullptr);
    }
    // Called after the read lock is released, so a registration made meanwhile is not blocked.
    return info ? &info() : nullptr;
}

TBaseObj* CreateObject(QStringView className, TBaseObj* parent)
{
    const ClassInfo* info = FindClass(className);
    return info ? info->factory()(parent) : nullptr;
}

} // namespace leafline
