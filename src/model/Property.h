#pragma once
// Typed persistent properties of document nodes.
//
// A document class declares each persistent property as a field, one line each:
//
//     Int  pagewidth{this, "pagewidth", 0, OmitWhen("0")};
//     Str  title{this, "title", DefaultSiteName(), OmitWhenEmpty};
//     Obj<Tbackground> background{this, "background"};
//
// The declaration order is the order in which attributes are written. Read a value with
// `node->pagewidth()`, set it with `node->pagewidth = 600`. The rule says when the writer
// leaves the attribute out (`IsDefaultValue`) and what an assignment does besides storing
// the value (`Notify`: the owner's `ItemsChanged` runs when the value changes).
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <utility>

namespace leafline {

class TBaseObj;

enum class PropType : std::uint8_t {
    Integer,    // signed 32-bit
    Unsigned,   // unsigned 32-bit, written as signed 32-bit
    Colour,     // 32-bit colour, written as signed 32-bit
    Int64,      // signed 64-bit
    Boolean,    // "true" / "false"
    Float,      // double, "." as decimal separator
    String,     // text
    WideString, // text
    Object,     // a document node written as a child element
};

// When the writer leaves an attribute out.
enum class OmitMode : std::uint8_t {
    Never,     // always written
    WhenText,  // left out when its text equals the rule's text
    WhenBlank, // left out when its text is empty or blanks only
    Always,    // never written (still read)
};

// What an assignment does besides storing the value.
enum PropHook : std::uint8_t {
    NoHook = 0,
    NotifyOnChange = 1, // the owner's ItemsChanged runs when the value changes
    NotifyAlways = 2,   // the owner's ItemsChanged runs on every assignment
    OwnerHook = 4,      // the owner's PropertyAssigned sees the assignment
};

struct PropRule {
    OmitMode omit = OmitMode::Never;
    const char* omitText = "";
    std::uint8_t hooks = NoHook;
};

constexpr PropRule OmitWhen(const char* text) { return {OmitMode::WhenText, text, NoHook}; }
inline constexpr PropRule OmitWhenEmpty{OmitMode::WhenText, "", NoHook};
inline constexpr PropRule OmitWhenBlank{OmitMode::WhenBlank, "", NoHook};
inline constexpr PropRule OmitAlways{OmitMode::Always, "", NoHook};
inline constexpr PropRule Notify{OmitMode::Never, "", NotifyOnChange};
inline constexpr PropRule NotifyEvery{OmitMode::Never, "", NotifyAlways};
inline constexpr PropRule Hooked{OmitMode::Never, "", OwnerHook};

constexpr PropRule operator|(PropRule a, PropRule b)
{
    PropRule r = a.omit != OmitMode::Never ? a : b;
    r.hooks = static_cast<std::uint8_t>(a.hooks | b.hooks);
    return r;
}

// The part every property field shares: its owner and its assignment hooks. Fields are
// found by the class description (ClassInfo) through their offset inside the owner.
class PropertyBase {
public:
    PropertyBase(const PropertyBase&) = delete;
    PropertyBase& operator=(const PropertyBase&) = delete;

    TBaseObj* owner() const { return m_owner; }
    std::uint8_t hooks() const { return m_hooks; }

protected:
    PropertyBase(TBaseObj* owner, const char* name, PropType type, PropRule rule);
    ~PropertyBase() = default;
    // Runs the hooks of an assignment (only called when hooks() is not 0).
    void assigned(bool changed);

private:
    TBaseObj* m_owner;
    std::uint8_t m_hooks;
};

template <typename T, PropType K>
class Property : public PropertyBase {
public:
    using value_type = T;
    static constexpr PropType type = K;

    Property(TBaseObj* owner, const char* name, T defaultValue = T(), PropRule rule = {})
        : PropertyBase(owner, name, K, rule), m_value(std::move(defaultValue))
    { }
    Property(TBaseObj* owner, const char* name, PropRule rule) : Property(owner, name, T(), rule) { }

    const T& operator()() const { return m_value; }
    const T& value() const { return m_value; }

    Property& operator=(const T& value)
    {
        set(value);
        return *this;
    }
    Property& operator=(const Property& other)
    {
        set(other.m_value);
        return *this;
    }
    void set(const T& value)
    {
        if (hooks() == NoHook) {
            m_value = value;
            return;
        }
        const bool changed = !(m_value == value);
        m_value = value;
        assigned(changed);
    }

private:
    T m_value;
};

using Int = Property<qint32, PropType::Integer>;
using UInt = Property<quint32, PropType::Unsigned>;
using Colour = Property<quint32, PropType::Colour>;
using Int64 = Property<qint64, PropType::Int64>;
using Bool = Property<bool, PropType::Boolean>;
using Float = Property<double, PropType::Float>;
using Str = Property<QString, PropType::String>;
using WStr = Property<QString, PropType::WideString>;

// An object property: a document node created with its owner, owned and freed by it,
// written as a child element named like the property.
class ObjectPropertyBase : public PropertyBase {
public:
    TBaseObj* object() const { return m_object; }

protected:
    ObjectPropertyBase(TBaseObj* owner, const char* name, TBaseObj* object);
    ~ObjectPropertyBase();

private:
    TBaseObj* m_object;
};

template <class T>
class Obj : public ObjectPropertyBase {
public:
    Obj(TBaseObj* owner, const char* name) : ObjectPropertyBase(owner, name, new T(owner)) { }

    T* get() const { return static_cast<T*>(object()); }
    T* operator()() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
};

} // namespace leafline
