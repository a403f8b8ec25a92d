/*
 * Keeps a tree of objects whose property fields describe themselves, and moves that tree to and
 * from XML. Saving runs from TBaseProj::SaveToFile through WriteListToNode, which writes an
 * object's properties and then its items, each of which writes itself in the same way. Loading
 * checks the document first and then lets NodeReader descend through it, creating the items by
 * element name. Lists own their items, and the index-based list methods report to ListNotify,
 * where TBaseObjList deletes what was removed. A change climbs from an object to its parents
 * through Changed, and the loading flags stop it while a document is being read.
 */
#include "model/BaseProj.h"

#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/PathGetter.h"
#include "foundation/UserNotice.h"
#include "model/ClassRegistry.h"
#include "model/ValueText.h"
#include "model/XmlCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

namespace leafline {

// ---------------------------------------------------------------------------
// Property fields

PropertyBase::PropertyBase(TBaseObj* owner, const char* name, PropType type, PropRule rule)
    : m_owner(owner), m_hooks(rule.hooks)
{
    // Each field reports its name, type and rule while it is being constructed; only the hooks
    // stay in the field, for PropertyAssigned to test.
    DescribeScope::record(owner, this, name, type, rule);
}

// The field does not judge the assignment itself: the owner compares the hooks with changed.
void PropertyBase::assigned(bool changed) { m_owner->PropertyAssigned(*this, changed); }

ObjectPropertyBase::ObjectPropertyBase(TBaseObj* owner, const char* name, TBaseObj* object)
    : PropertyBase(owner, name, PropType::Object, PropRule{}), m_object(object)
{ }

// The object belongs to its property field and goes with it. Reading, writing and assigning use
// object() without a null test, so a field must have one throughout.
ObjectPropertyBase::~ObjectPropertyBase() { delete m_object; }

namespace {

// The cast is unchecked: F has to match the PropType recorded for the field, otherwise the
// behaviour is undefined. The switches below pair each type with its class.
template <class F>
const F& as(const PropertyBase* field)
{
    return *static_cast<const F*>(field);
}
template <class F>
F& as(PropertyBase* field)
{
    return *static_cast<F*>(field);
}

// The text form of a simple field, used for attributes, for the test against the omitted value and
// for copying between different types. An object property has none and gives an empty string.
QString fieldText(const PropertyBase* f, PropType type)
{
    switch (type) {
    case PropType::Integer:
        return QString::number(as<Int>(f)());
    case PropType::Unsigned:
        // Written as a signed number: 4294967295 becomes "-1". Colours follow the same way, so
        // 0xFF000000 becomes "-16777216".
        return QString::number(static_cast<qint32>(as<UInt>(f)()));
    case PropType::Colour:
        return QString::number(static_cast<qint32>(as<Colour>(f)()));
    case PropType::Int64:
        return QString::number(as<Int64>(f)());
    case PropType::Boolean:
        return BoolToText(as<Bool>(f)());
    case PropType::Float:
        return FloatToText(as<Float>(f)());
    case PropType::String:
        return as<Str>(f)();
    case PropType::WideString:
        return as<WStr>(f)();
    case PropType::Object:
        break;
    }
    return QString();
}

// The counterpart of fieldText; it assigns through the field's own operator. An object property is
// left alone, and the callers sort those out beforehand.
void setFieldFromText(PropertyBase* f, PropType type, QStringView text)
{
    switch (type) {
    case PropType::Integer:
        as<Int>(f) = TextToInt32(text);
        break;
    case PropType::Unsigned:
        as<UInt>(f) = TextToUInt32(text);
        break;
    case PropType::Colour:
        as<Colour>(f) = TextToUInt32(text);
        break;
    case PropType::Int64:
        as<Int64>(f) = TextToInt64(text);
        break;
    case PropType::Boolean:
        as<Bool>(f) = TextToBool(text);
        break;
    case PropType::Float:
        as<Float>(f) = TextToFloat(text);
        break;
    case PropType::String:
        as<Str>(f) = text.toString();
        break;
    case PropType::WideString:
        as<WStr>(f) = text.toString();
        break;
    case PropType::Object:
        break;
    }
}

// Both fields must have the given type, which assignProperties checks before the call. Fields of
// different types go through their text instead.
void copyField(PropertyBase* to, const PropertyBase* from, PropType type)
{
    switch (type) {
    case PropType::Integer:
        as<Int>(to) = as<Int>(from)();
        break;
    case PropType::Unsigned:
        as<UInt>(to) = as<UInt>(from)();
        break;
    case PropType::Colour:
        as<Colour>(to) = as<Colour>(from)();
        break;
    case PropType::Int64:
        as<Int64>(to) = as<Int64>(from)();
        break;
    case PropType::Boolean:
        as<Bool>(to) = as<Bool>(from)();
        break;
    case PropType::Float:
        as<Float>(to) = as<Float>(from)();
        break;
    case PropType::String:
        as<Str>(to) = as<Str>(from)();
        break;
    case PropType::WideString:
        as<WStr>(to) = as<WStr>(from)();
        break;
    case PropType::Object:
        break;
    }
}

// The character range of XML 1.0, tested on whole code points: surrogates, 0xFFFE and 0xFFFF fall
// outside.
bool xmlAllowed(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// The text without the characters XML 1.0 cannot carry (control characters, lone surrogates),
// so that a written file can always be read again.
QString xmlSafe(const QString& text)
{
    // A quick pass over the UTF-16 units returns ordinary text unchanged, without building a copy.
    bool clean = true;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // The surrogate and 0xFFFE tests together form the else branch of the ?: operator. Half of
        // a valid pair also counts as suspect here, since one unit alone cannot tell; the second
        // pass then decides.
        if (u < 0x20 ? (u != 0x9 && u != 0xA && u != 0xD) : (u >= 0xD800 && u <= 0xDFFF) || u >= 0xFFFE) {
            clean = false;
            break;
        }
    }
    if (clean)
        return text;
    QString out;
    out.reserve(text.size());
    // toUcs4 joins surrogate pairs, so U+1F600, stored as D83D DE00, is seen as one allowed
    // character and kept, while a 0x01 between two letters is dropped.
    for (char32_t c : text.toUcs4()) {
        if (xmlAllowed(c))
            out.append(QString::fromUcs4(&c, 1));
    }
    return out;
}

// Decides whether an attribute is left out. WhenText compares the exact text form: with omitText
// "0" an Integer 0 is omitted. A property with Always is not written as an attribute, yet
// NodeReader still takes it when a document has it.
bool omitted(const PropDesc& d, const QString& text)
{
    switch (d.omit) {
    case OmitMode::Never:
        return false;
    case OmitMode::WhenText:
        return text == d.omitText;
    case OmitMode::WhenBlank:
        return text.trimmed().isEmpty();
    case OmitMode::Always:
        return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// TBaseObj

TBaseObj::TBaseObj(TBaseObj* parent) : m_parent(parent) { }

TBaseObj::~TBaseObj() = default;

// Built on the first call and shared from then on. assignProperties compares the addresses of such
// descriptions to see whether two objects have the same class.
const ClassInfo& TBaseObj::staticClassInfo()
{
    static const ClassInfo info = ClassInfo::describe<TBaseObj>(StaticClassName, nullptr);
    return info;
}

const ClassInfo& TBaseObj::classInfo() const { return staticClassInfo(); }

const ClassTraits& TBaseObj::traits() const
{
    static constexpr ClassTraits t = ClassTraits::of<TBaseObj>(StaticClassName);
    return t;
}

// True when WriteToNode would leave out an attribute with this text; an unknown name gives false.
bool TBaseObj::IsDefaultValue(const QString& name, const QString& text) const
{
    const ClassInfo& info = classInfo();
    const int i = info.indexOf(name);
    return i >= 0 && omitted(info.properties()[size_t(i)], text);
}

// The caller has opened the element and closes it afterwards. Two passes are needed because
// QXmlStreamWriter takes attributes only before the element's first content, whatever the order of
// the properties.
void TBaseObj::WriteToNode(QXmlStreamWriter& writer) const
{
    const ClassInfo& info = classInfo();
    const auto& props = info.properties();
    bool hasContent = false;
    for (size_t i = 0; i < props.size(); ++i) {
        const PropDesc& d = props[i];
        // Content is put off to the second pass and is not put to the omission test, so an object
        // property is written even when it holds nothing.
        if (d.isObject() || d.isNodeValue) {
            hasContent = true;
            continue;
        }
        const QString text = fieldText(info.field(this, int(i)), d.type);
        if (!omitted(d, text))
            writer.writeAttribute(d.xmlName, xmlSafe(text));
    }
    if (!hasContent)
        return;
    for (size_t i = 0; i < props.size(); ++i) {
        const PropDesc& d = props[i];
        if (d.isObject()) {
            writer.writeStartElement(d.name);
            static_cast<const ObjectPropertyBase*>(info.field(this, int(i)))->object()->WriteContent(writer);
            writer.writeEndElement();
        } else if (d.isNodeValue) {
            const QString text = xmlSafe(fieldText(info.field(this, int(i)), d.type));
            // The reader takes CDATA even next to child elements, but plain text only where it is
            // the element's sole content.
            if (info.isCData())
                writer.writeCDATA(text);
            else
                writer.writeCharacters(text);
        }
    }
}

// Reads one element into a node: attributes, then the children in document order (object
// properties, simple properties given as elements, items of lists), then the text content.
class NodeReader {
public:
    // The reader must stand on the node's start element and is left on its end element. list is
    // null for a plain node and otherwise the same object as node.
    static void read(TBaseObj& node, QXmlStreamReader& reader, TBaseObjList* list);

private:
    // Sets the loading flags for the time of reading; on success the node counts as modified.
    struct LoadingGuard {
        TBaseObj& node;
        TBaseObjList* list;
        // Stays false when reading throws, so the destructor then lowers the flags without marking
        // anything as modified.
        bool done = false;
        LoadingGuard(TBaseObj& n, TBaseObjList* l) : node(n), list(l)
        {
            // While the flags are up, changes reported by children stop at this node, and
            // ItemsChanged returns at once.
            node.setLoading(true);
            if (list)
                list->m_listLoading = true;
        }
        ~LoadingGuard()
        {
            node.setLoading(false);
            if (list)
                list->m_listLoading = false;
            if (done) {
                node.SetModified(true);
                if (list)
                    list->m_itemsModified = true;
            }
        }
    };

    static void readItem(TBaseObjList& list, QXmlStreamReader& reader);
};

void NodeReader::read(TBaseObj& node, QXmlStreamReader& reader, TBaseObjList* list)
{
    const ClassInfo& info = node.classInfo();
    const auto& props = info.properties();
    LoadingGuard guard(node, list);

    // The place after the last match. WriteToNode writes attributes in property order, so the next
    // one is likely to be found there.
    int hint = 0;
    const QXmlStreamAttributes attributes = reader.attributes();
    for (const QXmlStreamAttribute& a : attributes) {
        const int i = info.indexOf(a.qualifiedName(), hint);
        // Unknown attributes are passed over, as are those that bear the name of an object
        // property.
        if (i < 0 || props[size_t(i)].isObject())
            continue;
        setFieldFromText(info.field(&node, i), props[size_t(i)].type, a.value());
        hint = i + 1;
    }
    // Reading replaces the items instead of adding to them. The guard is already up, so clearing
    // them notifies nobody.
    if (list)
        list->ClearItems();

    QString allText;   // every text and CDATA child, as it stands
    QString cdataText; // CDATA sections and text that is not only blanks
    bool sawCData = false;
    bool sawOtherNode = false; // an element, a comment or a processing instruction
    int textNodes = 0;
    bool lastWasText = false;
    bool atEnd = false;
    while (!atEnd && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::Characters:
            if (reader.isCDATA()) {
                sawCData = true;
                cdataText += reader.text();
                ++textNodes;
                lastWasText = false;
            } else {
                if (!reader.isWhitespace())
                    cdataText += reader.text();
                // The reader may deliver one run of text in several pieces; consecutive pieces
                // count as one text node.
                if (!lastWasText)
                    ++textNodes;
                lastWasText = true;
            }
            allText += reader.text();
            break;
        case QXmlStreamReader::StartElement: {
            sawOtherNode = true;
            lastWasText = false;
            // A property name goes before an item class: object property first, then simple
            // property, then list item. What fits none of them is skipped with its content.
            const int i = info.indexOf(reader.name());
            if (i >= 0 && props[size_t(i)].isObject()) {
                static_cast<ObjectPropertyBase*>(info.field(&node, i))->object()->ReadContent(reader);
            } else if (i >= 0 && props[size_t(i)].type != PropType::Int64) {
                // Text inside nested elements is gathered as well, where the default mode would
                // raise an error.
                const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                setFieldFromText(info.field(&node, i), props[size_t(i)].type, text);
            } else if (list) {
                readItem(*list, reader);
            } else {
                reader.skipCurrentElement();
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            // The branches for child elements consume the child's own end tag, so the first end
            // tag seen here is the node's.
            atEnd = true;
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            sawOtherNode = true;
            lastWasText = false;
            break;
        default:
            break;
        }
    }
    // Malformed input also ends the loop, through atEnd(), and must not pass for a complete
    // element.
    if (reader.hasError())
        throw LeaflineError(QStringLiteral("%1 (line %2, column %3)")
                                .arg(reader.errorString())
                                .arg(reader.lineNumber())
                                .arg(reader.columnNumber()));

    bool hasText = false;
    QString text;
    // With CDATA, blanks around the section are dropped: a line break, a section holding x and
    // another line break give "x". Without it, the text must be the only child and not blank, so
    // the indentation between child elements is never taken for a value.
    if (sawCData) {
        hasText = true;
        text = cdataText;
    } else if (!sawOtherNode && textNodes == 1 && !allText.trimmed().isEmpty()) {
        hasText = true;
        text = allText;
    }
    if (hasText) {
        // Text in an element whose class has no node value is an error, unlike unknown attributes
        // and elements.
        const int i = info.nodeValueIndex();
        if (i < 0)
            throw LeaflineError(QStringLiteral("Property %1 does not exist").arg(QStringLiteral("nodevalue")));
        setFieldFromText(info.field(&node, i), props[size_t(i)].type, text);
    }
    guard.done = true;
}

void NodeReader::readItem(TBaseObjList& list, QXmlStreamReader& reader)
{
    const ClassInfo* cls = list.ItemClassFor(reader.name());
    // An unregistered class costs just this element and its content; the warning names the class
    // and the reading goes on.
    if (!cls) {
        QString name = list.classInfo().classPrefix();
        name += reader.name();
        showWarning(QStringLiteral("Please Register Class [") + name + QStringLiteral("] on BookProj initialization "));
        reader.skipCurrentElement();
        return;
    }
    // The item is held here until the list accepts it, so it is destroyed if reading throws or
    // AddItem refuses it.
    std::unique_ptr<TBaseObj> item(cls->factory()(&list));
    item->ReadContent(reader);
    if (list.AddItem(item.get()) >= 0)
        (void)item.release(); // the list owns it now
}

void TBaseObj::ReadFromNode(QXmlStreamReader& reader) { NodeReader::read(*this, reader, nullptr); }

// Marks this object, calls its handler and climbs to the parents. The climb ends at the first
// object that is loading, and those above it hear nothing.
void TBaseObj::Changed()
{
    if (m_loading)
        return;
    m_modified = true;
    if (OnChange)
        OnChange(this);
    if (m_parent)
        m_parent->Changed();
}

// The hooks are bit flags: NotifyAlways reacts even when the same value is assigned again,
// NotifyOnChange only when the value differs.
void TBaseObj::PropertyAssigned(PropertyBase& field, bool changed)
{
    if ((field.hooks() & NotifyAlways) || ((field.hooks() & NotifyOnChange) && changed))
        NotifyItemsChanged();
}

// Copies by property name, so the two classes may differ: properties missing from the source keep
// their value, and an object property is not matched with a simple one.
void TBaseObj::assignProperties(const TBaseObj& source)
{
    const ClassInfo& mine = classInfo();
    const ClassInfo& theirs = source.classInfo();
    const auto& props = mine.properties();
    for (size_t i = 0; i < props.size(); ++i) {
        const PropDesc& d = props[i];
        // Objects of one class share their description, so the index serves for both and the
        // search by name is saved.
        const int j = &mine == &theirs ? int(i) : theirs.indexOf(d.name);
        if (j < 0)
            continue;
        const PropDesc& s = theirs.properties()[size_t(j)];
        if (d.isObject() != s.isObject())
            continue;
        PropertyBase* to = mine.field(this, int(i));
        const PropertyBase* from = theirs.field(&source, j);
        if (d.isObject()) {
            TBaseObj* target = static_cast<ObjectPropertyBase*>(to)->object();
            const TBaseObj* origin = static_cast<const ObjectPropertyBase*>(from)->object();
            // Copied into the object already there; the two trees share no objects afterwards.
            target->AssignContent(*origin);
        } else if (d.type == s.type) {
            copyField(to, from, d.type);
        } else {
            // Differing types are converted through text: an Integer 5 arrives in a String as "5",
            // an Unsigned 4294967295 as "-1".
            setFieldFromText(to, d.type, fieldText(from, s.type));
        }
    }
}

void TBaseObj::Assign(const TBaseObj& source)
{
    assignProperties(source);
    // The handler is copied too, before Changed, so this notification already goes to the source's
    // handler.
    OnChange = source.OnChange;
    Changed();
}

// Gives an empty string for an unknown name or an object property, which looks the same as an
// empty value. SetPropertyText throws in those cases.
QString TBaseObj::PropertyText(const QString& name) const
{
    const ClassInfo& info = classInfo();
    const int i = info.indexOf(name);
    if (i < 0 || info.properties()[size_t(i)].isObject())
        return QString();
    return fieldText(info.field(this, i), info.properties()[size_t(i)].type);
}

void TBaseObj::SetPropertyText(const QString& name, const QString& text)
{
    const ClassInfo& info = classInfo();
    const int i = info.indexOf(name);
    if (i < 0 || info.properties()[size_t(i)].isObject())
        throw LeaflineError(QStringLiteral("Property %1 does not exist").arg(name));
    setFieldFromText(info.field(this, i), info.properties()[size_t(i)].type, text);
}

QString TBaseObj::ToXml(const QString& elementName) const
{
    QString out;
    QXmlStreamWriter writer(&out);
    // Without a name the element is called after the class minus its first letter: TBaseObj gives
    // BaseObj.
    writer.writeStartElement(elementName.isEmpty() ? QString::fromLatin1(ClassName() + 1) : elementName);
    WriteContent(writer);
    writer.writeEndElement();
    return out;
}

void TBaseObj::ReadFromXml(const QString& xml)
{
    // The whole text is checked before the first property is touched, so malformed XML leaves the
    // object as it was.
    CheckWellFormed(xml, QString());
    QXmlStreamReader reader(xml);
    ToDocumentElement(reader);
    ReadContent(reader);
}

// ---------------------------------------------------------------------------
// TQList

TQList::~TQList()
{
    // Deleted directly, because the derived class is already gone at this point and TQList's own
    // ListNotify does nothing.
    for (TBaseObj* item : m_items)
        delete item;
}

void TQList::checkIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw LeaflineError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// m_capacity is the list's own figure, used by Add and Insert to decide when to grow. It cannot go
// below the number of items, and lowering it does not shrink the vector.
void TQList::SetCapacity(int capacity)
{
    if (capacity < Count() || capacity > MaxListSize)
        throw LeaflineError(QStringLiteral("List capacity out of bounds (%1)").arg(capacity));
    m_capacity = capacity;
    m_items.reserve(size_t(capacity));
}

// Can only shorten the list: the surplus items are deleted from the end, and a count above the
// present one throws.
void TQList::SetCount(int count)
{
    if (count < 0 || count > MaxListSize || count > Count())
        throw LeaflineError(QStringLiteral("List count out of bounds (%1)").arg(count));
    while (Count() > count)
        Delete(Count() - 1);
}

TBaseObj* TQList::Get(int index) const
{
    checkIndex(index);
    return m_items[size_t(index)];
}

int TQList::IndexOf(const TBaseObj* item) const
{
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i] == item)
            return int(i);
    }
    return -1;
}

void TQList::Grow()
{
    // Starting from 0 the capacity goes 4, 8, 12, 28, 44, 60, 76, 95: steps of 4 up to 8, of 16 up
    // to 64, then a quarter of the present size.
    const int delta = m_capacity > 64 ? m_capacity / 4 : m_capacity > 8 ? 16 : 4;
    SetCapacity(std::min(m_capacity + delta, MaxListSize));
}

void TQList::ListNotify(TBaseObj*, Action) { }

// Goes through Delete so that each item is reported, and from the end so that no other items have
// to move.
void TQList::Clear()
{
    while (Count() > 0)
        Delete(Count() - 1);
    m_capacity = 0;
}

// Takes the pointer as it is; the tests for null and for the item's class are in
// TBaseObjList::AddItem.
int TQList::Add(TBaseObj* item)
{
    if (Count() == m_capacity)
        Grow();
    m_items.push_back(item);
    ListNotify(item, Action::Added);
    return Count() - 1;
}

void TQList::Insert(int index, TBaseObj* item)
{
    // An index equal to Count() is allowed and appends.
    if (index < 0 || index > Count())
        throw LeaflineError(QStringLiteral("List index out of bounds (%1)").arg(index));
    if (Count() == m_capacity)
        Grow();
    m_items.insert(m_items.begin() + index, item);
    ListNotify(item, Action::Added);
}

void TQList::Delete(int index)
{
    checkIndex(index);
    TBaseObj* item = m_items[size_t(index)];
    // Taken out before the notification, which may delete the item, so the list never holds a dead
    // pointer.
    m_items.erase(m_items.begin() + index);
    ListNotify(item, Action::Deleted);
}

TBaseObj* TQList::Extract(int index)
{
    checkIndex(index);
    TBaseObj* item = m_items[size_t(index)];
    m_items.erase(m_items.begin() + index);
    // Reported as Extracted and not as Deleted, so the item stays alive and belongs to the caller.
    ListNotify(item, Action::Extracted);
    return item;
}

// item must be another object than the one at index, since the old one is reported as Deleted
// after the exchange.
void TQList::Put(int index, TBaseObj* item)
{
    checkIndex(index);
    TBaseObj* old = m_items[size_t(index)];
    m_items[size_t(index)] = item;
    ListNotify(old, Action::Deleted);
    ListNotify(item, Action::Added);
}

void TQList::Exchange(int a, int b)
{
    checkIndex(a);
    checkIndex(b);
    std::swap(m_items[size_t(a)], m_items[size_t(b)]);
}

void TQList::Move(int from, int to)
{
    if (from == to)
        return;
    // to is checked against the full list and means the final position: in A B C D, Move(0, 2)
    // first leaves B C D and then gives B C A D. Equal positions return before any check.
    checkIndex(to);
    TBaseObj* item = Get(from);
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + to, item);
}

// ---------------------------------------------------------------------------
// TBaseObjList

void TBaseObjList::ListNotify(TBaseObj* item, Action action)
{
    // Extracted items pass to the caller and Added ones need nothing, so only this action
    // destroys.
    if (action == Action::Deleted)
        delete item;
}

// Without a restriction each class is accepted. Otherwise the class name must match exactly, so a
// derived class is refused.
bool TBaseObjList::accepts(const TBaseObj& item) const
{
    const char* restriction = traits().itemClassRestriction;
    return !restriction || qstrcmp(restriction, item.ClassName()) == 0;
}

void TBaseObjList::throwRefused(const char* className) const
{
    throw LeaflineError(QStringLiteral("%1 takes no items of class %2")
                            .arg(QString::fromLatin1(ClassName()), QString::fromLatin1(className)));
}

void TBaseObjList::throwWrongClass(int index, const char* className) const
{
    throw LeaflineError(QStringLiteral("Item %1 of %2 is a %3, not a %4")
                            .arg(index)
                            .arg(QString::fromLatin1(ClassName()), QString::fromLatin1(Get(index)->ClassName()),
                                 QString::fromLatin1(className)));
}

// Returns -1 for a null or refused item, which then still belongs to the caller; readItem and
// AssignList rely on this. The parent is set before Changed so that the notice climbs through this
// list.
int TBaseObjList::AddItem(TBaseObj* item)
{
    if (!item || !accepts(*item))
        return -1;
    const int index = Add(item);
    item->SetParent(this);
    item->Changed();
    return index;
}

// On false, or when Insert throws for a bad index, the item remains the caller's.
bool TBaseObjList::InsertItem(int index, TBaseObj* item)
{
    if (!item || !accepts(*item))
        return false;
    Insert(index, item);
    item->SetParent(this);
    item->Changed();
    return true;
}

// On success the former item is deleted by Put, so pointers to it must not be used afterwards.
bool TBaseObjList::ReplaceItem(int index, TBaseObj* item)
{
    if (!item || !accepts(*item))
        return false;
    Put(index, item);
    item->SetParent(this);
    item->Changed();
    ItemsChanged();
    return true;
}

void TBaseObjList::DeleteItem(int index)
{
    Delete(index);
    ItemsChanged();
}

TBaseObj* TBaseObjList::ExtractItem(int index)
{
    TBaseObj* item = Extract(index);
    // Cuts the link so that later changes of the item no longer climb into this list.
    item->SetParent(nullptr);
    ItemsChanged();
    return item;
}

void TBaseObjList::ClearItems()
{
    Clear();
    ItemsChanged();
}

void TBaseObjList::MoveItem(int from, int to)
{
    Move(from, to);
    ItemsChanged();
}

void TBaseObjList::ExchangeItems(int a, int b)
{
    Exchange(a, b);
    ItemsChanged();
}

// Does nothing while the list is loading; LoadingGuard sets m_itemsModified once at the end.
void TBaseObjList::ItemsChanged()
{
    if (m_listLoading)
        return;
    m_itemsModified = true;
    if (Parent())
        Parent()->Changed();
}

// Makes deep copies. The list is emptied first, so source must be a different list; items of a
// class this list refuses are left out.
void TBaseObjList::AssignList(const TBaseObjList& source)
{
    ClearItems();
    for (int i = 0; i < source.Count(); ++i) {
        const TBaseObj* from = source.Get(i);
        std::unique_ptr<TBaseObj> item(from->classInfo().factory()(this));
        item->AssignContent(*from);
        if (AddItem(item.get()) >= 0)
            (void)item.release(); // the list owns it now
    }
    // Comes last and copies the list's own properties and its handler, then reports the change.
    Assign(source);
}

// The source's actual type decides: a list brings its items along, any other object just its
// properties.
void TBaseObjList::AssignContent(const TBaseObj& source)
{
    if (const auto* list = dynamic_cast<const TBaseObjList*>(&source))
        AssignList(*list);
    else
        Assign(source);
}

// Properties go first because their attributes must be written before the first item element
// opens.
void TBaseObjList::WriteListToNode(QXmlStreamWriter& writer) const
{
    WriteToNode(writer);
    if (traits().noItems)
        return;
    for (int i = 0; i < Count(); ++i) {
        const TBaseObj* item = Get(i);
        writer.writeStartElement(ItemElementName(*item));
        item->WriteContent(writer);
        writer.writeEndElement();
    }
}

// The list is passed twice, as the node that takes the properties and as the list that takes the
// items.
void TBaseObjList::ReadListFromNode(QXmlStreamReader& reader) { NodeReader::read(*this, reader, this); }

// Joins the class prefix and the element name: with a prefix TX, the element Page looks up TXPage.
// The result is null for an unregistered class, which readItem handles.
const ClassInfo* TBaseObjList::ItemClassFor(QStringView elementName) const
{
    QString name = classInfo().classPrefix();
    name += elementName;
    return FindClass(name);
}

QString TBaseObjList::ItemElementName(const TBaseObj& item) const
{
    // A list inside this list may carry its own element name, which goes before the one derived
    // from its class.
    if (const auto* list = dynamic_cast<const TBaseObjList*>(&item); list && !list->ElementName.isEmpty())
        return list->ElementName;
    return item.classInfo().elementNameFor(int(qstrlen(traits().classPrefix)));
}

// ---------------------------------------------------------------------------
// TBaseProj

TBaseProj::TBaseProj(TBaseObj* parent) : TBaseObjList(parent) { SetModified(true); }

QString TBaseProj::RootElementName() const { return classInfo().rootElementName(); }

// The base method marks the items and tells the parent; the project also has to mark itself, as it
// may have no parent.
void TBaseProj::ItemsChanged()
{
    TBaseObjList::ItemsChanged();
    if (!ListLoading())
        SetModified(true);
}

// The document is built in memory and then written in one go. If a step up to the write throws,
// file name, version and modified state stay as they were.
void TBaseProj::SaveToFile(const QString& path)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw LeaflineError(
            QStringLiteral("Cannot create folder \"%1\"").arg(QDir::toNativeSeparators(info.absolutePath())));

    const QString version = paths::ProgramVersion();
    QByteArray data;
    {
        QXmlStreamWriter writer(&data);
        writer.setAutoFormatting(true);
        writer.setAutoFormattingIndent(2);
        writer.writeStartDocument();
        writer.writeStartElement(RootElementName());
        // Must stand before WriteListToNode, which may open child elements, after which no
        // attribute can be added to the root.
        writer.writeAttribute(QStringLiteral("version"), version);
        WriteListToNode(writer);
        writer.writeEndElement();
        writer.writeEndDocument();
    }
    if (!WriteFileAtomically(path, data))
        throw LeaflineError(QStringLiteral("Cannot create file \"%1\"").arg(QDir::toNativeSeparators(path)));

    m_version = version;
    m_fileName = path;
    m_new = false;
    SetModified(false);
    // Runs last, so it finds the new file name and an unmodified project.
    AfterSave();
}

// File access, size and XML form are checked before the project is touched. If the reading itself
// throws later, what was read so far stays in the project while the old file name remains.
void TBaseProj::LoadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LeaflineError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    // Tested before readAll, so an oversized file is not brought into memory. A file of exactly
    // MaxDocumentBytes is still accepted.
    if (file.size() > MaxDocumentBytes)
        throw LeaflineError(
            QStringLiteral("%1: the file is too large to be a document").arg(QDir::toNativeSeparators(path)));
    const QByteArray data = file.readAll();
    file.close();
    CheckWellFormed(data, QDir::toNativeSeparators(path));

    QXmlStreamReader reader(data);
    ToDocumentElement(reader);
    const QXmlStreamAttributes attributes = reader.attributes();
    // Without the attribute the previous m_version stays.
    if (attributes.hasAttribute(QStringLiteral("version")))
        m_version = attributes.value(QStringLiteral("version")).toString();
    ReadListFromNode(reader);

    m_fileName = path;
    m_new = false;
    // Needed after the reading, because LoadingGuard marks the project as modified when it
    // succeeds.
    SetModified(false);
    AfterLoad();
}

// Without a file name nothing is written and no error is raised; such a project needs SaveToFile
// with a path first.
void TBaseProj::Save()
{
    if (!m_fileName.isEmpty())
        SaveToFile(m_fileName);
}

} // namespace leafline
