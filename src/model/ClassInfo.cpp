/*
 * Turns the fields that one prototype object creates in its constructor into the property table of
 * its class, and answers lookups in that table by name and by index. An open DescribeScope
 * collects the fields while the prototype is constructed; finish passes them to build, which
 * filters them, derives XML names and stores byte offsets. Those offsets let field reach the same
 * property in other nodes of the class. The scope must be open before the prototype is
 * constructed, and the prototype must still exist when build runs.
 */
#include "model/ClassInfo.h"

#include "model/BaseProj.h"

namespace leafline {

namespace {
// One pointer per thread, so descriptions running on two threads do not mix their fields.
thread_local DescribeScope* t_describing = nullptr;

QString lowerKey(QStringView name) { return name.toString().toLower(); }
} // namespace

// Scopes stack through m_previous: an inner scope takes over the recording and its destructor
// hands it back, so they must close in reverse order.
DescribeScope::DescribeScope() : m_previous(t_describing) { t_describing = this; }

DescribeScope::~DescribeScope() { t_describing = m_previous; }

void DescribeScope::record(const TBaseObj* owner, const PropertyBase* field, const char* name, PropType type,
                           PropRule rule)
{
    // Objects constructed while no scope is open leave no record.
    if (t_describing)
        t_describing->m_recorded.push_back({owner, field, name, type, rule});
}

void DescribeScope::finish(ClassInfo& info, const char* className, const ClassTraits& traits, const TBaseObj* prototype)
{
    info.build(className, traits, prototype, m_recorded);
}

void ClassInfo::build(const char* className, const ClassTraits& traits, const TBaseObj* prototype,
                      const std::vector<Recorded>& recorded)
{
    m_className = QString::fromLatin1(className);
    m_classPrefix = QString::fromLatin1(traits.classPrefix);
    m_rootElementName = traits.rootElementName ? QString::fromLatin1(traits.rootElementName) : m_className;
    for (const Recorded& r : recorded) {
        if (r.owner != prototype)
            continue; // a field of a child node
        PropDesc d;
        d.name = QString::fromLatin1(r.name);
        const QString lower = d.name.toLower();
        if (lower == u"repeatvalue")
            d.xmlName = QStringLiteral("repeat");
        else if (lower == u"typevalue")
            d.xmlName = QStringLiteral("type");
        else
            d.xmlName = d.name;
        d.omitText = QString::fromLatin1(r.rule.omitText);
        d.type = r.type;
        d.omit = r.rule.omit;
        d.hooks = r.rule.hooks;
        d.isNodeValue = lower == u"nodevalue";
        d.offset = reinterpret_cast<const char*>(r.field) - reinterpret_cast<const char*>(prototype);

        const auto existing = m_byLowerName.constFind(lower);
        // The hash also holds XML names, so the name is compared again: a field type declared
        // after typevalue finds typevalue under that key, yet is a new property and not a
        // redeclaration.
        if (existing != m_byLowerName.constEnd() && m_properties[size_t(*existing)].name.toLower() == lower) {
            m_properties[size_t(*existing)] = d; // redeclared: same place in the order
            continue;
        }
        const int index = static_cast<int>(m_properties.size());
        m_properties.push_back(d);
        m_byLowerName.insert(lower, index);
        if (d.xmlName != d.name)
            m_byLowerName.insert(d.xmlName.toLower(), index);
    }
    for (size_t i = 0; i < m_properties.size(); ++i) {
        if (m_properties[i].isNodeValue)
            m_nodeValueIndex = static_cast<int>(i);
    }
    m_isCData = dynamic_cast<const TBaseCData*>(prototype) != nullptr;
    // The bound is inclusive, so TQup yields TQup, Qup, up, p and an empty text.
    for (qsizetype n = 0; n <= m_className.size(); ++n)
        m_elementNames.push_back(m_className.mid(n));
}

int ClassInfo::indexOf(QStringView name, int hint) const
{
    // A correct hint saves the lower-case copy and the hash lookup.
    if (hint >= 0 && hint < static_cast<int>(m_properties.size()) &&
        name.compare(m_properties[size_t(hint)].xmlName, Qt::CaseInsensitive) == 0)
        return hint;
    return m_byLowerName.value(lowerKey(name), -1);
}

QString ClassInfo::elementNameFor(int prefixLength) const
{
    if (prefixLength < 0)
        prefixLength = 0;
    if (prefixLength >= static_cast<int>(m_elementNames.size()))
        return QString();
    return m_elementNames[size_t(prefixLength)];
}

PropertyBase* ClassInfo::field(TBaseObj* node, int i) const
{
    // The index is not checked; it must come from this description.
    return reinterpret_cast<PropertyBase*>(reinterpret_cast<char*>(node) + m_properties[size_t(i)].offset);
}

const PropertyBase* ClassInfo::field(const TBaseObj* node, int i) const
{
    return reinterpret_cast<const PropertyBase*>(reinterpret_cast<const char*>(node) + m_properties[size_t(i)].offset);
}

} // namespace leafline
