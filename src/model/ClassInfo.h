#pragma once
// The description of a document class: its persistent properties in declaration order
// (the base class's first) and the class settings that the XML mapping needs.
//
// A class is described once, the first time it is needed, by constructing one instance
// and recording the property fields its constructor creates.
#include "model/Property.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <memory>
#include <vector>

namespace leafline {

class TBaseObj;

// Per-class constants, available without describing the class (safe in constructors).
struct ClassTraits {
    const char* className;
    const char* classPrefix;          // item element names drop it, reading puts it back
    const char* itemClassRestriction; // nullptr: items of any class
    const char* rootElementName;      // nullptr: the class name
    bool noItems;                     // the writer writes no item elements

    template <class T>
    static constexpr ClassTraits of(const char* className)
    {
        return {className, T::ClassPrefix, T::ItemClassRestriction, T::RootElement, T::NoItems};
    }
};

struct PropDesc {
    QString name;    // as declared
    QString xmlName; // attribute name: "repeat" for repeatvalue, "type" for typevalue
    QString omitText;
    PropType type;
    OmitMode omit;
    std::uint8_t hooks;
    bool isNodeValue;      // the "nodevalue" property: the element's text content
    std::ptrdiff_t offset; // of the field inside the owner (from its TBaseObj part)

    bool isObject() const { return type == PropType::Object; }
    bool isSimple() const { return type != PropType::Object; }
};

using ObjectFactory = TBaseObj* (*)(TBaseObj* parent);

class ClassInfo {
public:
    template <class T>
    static ClassInfo describe(const char* className, const ClassInfo& (*base)());

    const QString& className() const { return m_className; }
    const QString& classPrefix() const { return m_classPrefix; }
    const QString& rootElementName() const { return m_rootElementName; }
    const std::vector<PropDesc>& properties() const { return m_properties; }
    ObjectFactory factory() const { return m_factory; }
    // The description of the base class (nullptr for the persistent-object base).
    const ClassInfo* base() const { return m_base ? &m_base() : nullptr; }

    // Index of the property named name (letter case ignored; "repeat" and "type" stand
    // for repeatvalue and typevalue); -1 when there is none. hint is tried first.
    int indexOf(QStringView name, int hint = -1) const;
    int nodeValueIndex() const { return m_nodeValueIndex; }
    // True for TBaseCData classes: nodevalue is written as a CDATA section.
    bool isCData() const { return m_isCData; }
    // The class name less its first n characters: the element name of an item of this
    // class in a list whose class prefix has n characters.
    QString elementNameFor(int prefixLength) const;

    // The field of property i inside node (which must be of this class or a subclass).
    PropertyBase* field(TBaseObj* node, int i) const;
    const PropertyBase* field(const TBaseObj* node, int i) const;

    ClassInfo(ClassInfo&&) = default;

private:
    struct Recorded {
        const TBaseObj* owner;
        const PropertyBase* field;
        const char* name;
        PropType type;
        PropRule rule;
    };
    friend class DescribeScope;

    ClassInfo() = default;
    void build(const char* className, const ClassTraits& traits, const TBaseObj* prototype,
               const std::vector<Recorded>& recorded);

    QString m_className;
    QString m_classPrefix;
    QString m_rootElementName;
    std::vector<PropDesc> m_properties;
    QHash<QString, int> m_byLowerName;
    std::vector<QString> m_elementNames;
    int m_nodeValueIndex = -1;
    bool m_isCData = false;
    ObjectFactory m_factory = nullptr;
    const ClassInfo& (*m_base)() = nullptr;
};

// Collects the fields that constructors create while a class is described.
class DescribeScope {
public:
    DescribeScope();
    ~DescribeScope();
    DescribeScope(const DescribeScope&) = delete;
    DescribeScope& operator=(const DescribeScope&) = delete;

    static void record(const TBaseObj* owner, const PropertyBase* field, const char* name, PropType type,
                       PropRule rule);
    void finish(ClassInfo& info, const char* className, const ClassTraits& traits, const TBaseObj* prototype);

private:
    std::vector<ClassInfo::Recorded> m_recorded;
    DescribeScope* m_previous;
};

template <class T>
ClassInfo ClassInfo::describe(const char* className, const ClassInfo& (*base)())
{
    ClassInfo info;
    info.m_factory = [](TBaseObj* parent) -> TBaseObj* { return new T(parent); };
    info.m_base = base;
    DescribeScope scope;
    std::unique_ptr<T> prototype(new T(nullptr));
    scope.finish(info, className, ClassTraits::of<T>(className), prototype.get());
    return info;
}

} // namespace leafline
