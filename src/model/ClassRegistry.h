#pragma once
// The registry of document classes: reading creates item nodes by class name.
#include "model/BaseProj.h"

#include <QStringView>

#include <type_traits>

namespace leafline {

// Registers one class under its name (kept when the name is already registered).
void RegisterClassEntry(const char* className, const ClassInfo& (*info)());

// Registers T and each of its ancestors that is not yet registered.
template <class T>
void RegisterClass()
{
    RegisterClassEntry(T::StaticClassName, &T::staticClassInfo);
    if constexpr (!std::is_same_v<T, TBaseObj>)
        RegisterClass<typename T::Inherited>();
}

// The class registered under name, letter case ignored; nullptr when there is none.
// The first call registers the classes of every document family.
const ClassInfo* FindClass(QStringView name);
// A new node of the registered class name; nullptr when there is none.
TBaseObj* CreateObject(QStringView className, TBaseObj* parent);

// Registers every document family (called once by the first FindClass).
void RegisterDocumentClasses();

} // namespace leafline
