#pragma once
// Document nodes and their XML mapping.
//
// Every XML file of a book or a project is the image of a tree of nodes. A node class
// declares its persistent properties as fields (model/Property.h); one generic writer
// turns simple properties into attributes, object properties into child elements named
// like the property, and the items of a list into child elements named after the item's
// class less the list's class prefix. One generic reader does the reverse, creating items
// by looking their class up in the registry (model/ClassRegistry.h).
//
// A class is declared like this:
//
//     class Tchapter : public TBaseObjList {
//         LEAFLINE_DOCUMENT_CLASS(Tchapter, TBaseObjList)
//     public:
//         Int pagewidth{this, "pagewidth", 0, OmitWhen("0")};
//         ...
//     };
//
// The document families: BookProj.h (book.xml), MainProject.h (project.xml) with
// ProjectLayout.h (what the project gives layout.xml), LayoutProj.h (layout.xml),
// MobileProj.h (mobile\data\*.xml), Playlist.h, Bookmarks.h, Contents.h, BookcaseList.h,
// ButtonConfig.h, Gallery.h, PopupWindow.h, TextEffects.h, TemplateXml.h, RecentList.h and
// CatalogXml.h. Roots load and save with LoadFromFile/SaveToFile; lists have Count(),
// Items(i), typed accessors (Chapter(i), AddChapter() ...) and AddNew<T>().
//
// Optional class settings are static members that subclasses inherit:
//     static constexpr const char* ClassPrefix = "TQ";
//     static constexpr bool NoItems = true;
//     static constexpr const char* ItemClassRestriction = "Tchapter";
//     static constexpr const char* RootElement = "book";
#include "model/ClassInfo.h"
#include "model/Property.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QXmlStreamReader;
class QXmlStreamWriter;

// Declares the class-identity members of a document class. Put it first in the class body.
#define LEAFLINE_DOCUMENT_CLASS(Class, Base)                                                                           \
public:                                                                                                                \
    using Base::Base;                                                                                                  \
    using Inherited = Base;                                                                                            \
    static constexpr const char* StaticClassName = #Class;                                                             \
    static const ::leafline::ClassInfo& staticClassInfo()                                                              \
    {                                                                                                                  \
        static const ::leafline::ClassInfo info =                                                                      \
            ::leafline::ClassInfo::describe<Class>(#Class, &Base::staticClassInfo);                                    \
        return info;                                                                                                   \
    }                                                                                                                  \
    const ::leafline::ClassInfo& classInfo() const override { return staticClassInfo(); }                              \
    const ::leafline::ClassTraits& traits() const override                                                             \
    {                                                                                                                  \
        static constexpr ::leafline::ClassTraits t = ::leafline::ClassTraits::of<Class>(#Class);                       \
        return t;                                                                                                      \
    }                                                                                                                  \
    const char* ClassName() const override { return #Class; }                                                          \
                                                                                                                       \
private:

namespace leafline {

class TBaseObjList;

// A node with declared properties, a parent and change notification.
class TBaseObj {
public:
    static constexpr const char* StaticClassName = "TBaseObj";
    static constexpr const char* ClassPrefix = "T";
    static constexpr const char* ItemClassRestriction = nullptr;
    static constexpr const char* RootElement = nullptr;
    static constexpr bool NoItems = false;

    explicit TBaseObj(TBaseObj* parent = nullptr);
    virtual ~TBaseObj();
    TBaseObj(const TBaseObj&) = delete;
    TBaseObj& operator=(const TBaseObj&) = delete;

    static const ClassInfo& staticClassInfo();
    virtual const ClassInfo& classInfo() const;
    virtual const ClassTraits& traits() const;
    virtual const char* ClassName() const { return StaticClassName; }

    TBaseObj* Parent() const { return m_parent; }
    void SetParent(TBaseObj* parent) { m_parent = parent; }
    bool Modified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    bool Loading() const { return m_loading; }

    // Fired by Changed (copied by Assign).
    std::function<void(TBaseObj*)> OnChange;

    // True when the writer leaves the attribute out: the declared omission rule of the
    // property named name applied to the value's text. False for unknown names.
    bool IsDefaultValue(const QString& name, const QString& text) const;

    // Writes the attributes and object-property children of this node into the element
    // the writer has just started.
    virtual void WriteToNode(QXmlStreamWriter& writer) const;
    // Reads the element at which the reader stands (a start element) up to its end: the
    // attributes, object properties and text content. Conversion errors are raised as
    // LeaflineError; what was read stays. (Lists read themselves and their items in one
    // pass in ReadListFromNode, which does not call this.)
    virtual void ReadFromNode(QXmlStreamReader& reader);
    virtual void Changed();
    // Copies every declared property of source (lists deep), then Changed.
    virtual void Assign(const TBaseObj& source);

    // The whole node: WriteToNode, for lists WriteListToNode.
    virtual void WriteContent(QXmlStreamWriter& writer) const { WriteToNode(writer); }
    virtual void ReadContent(QXmlStreamReader& reader) { ReadFromNode(reader); }
    // Copies the whole node: Assign, for lists AssignList.
    virtual void AssignContent(const TBaseObj& source) { Assign(source); }

    // The text form of a simple property ("" for unknown names) and setting one from a text
    // by the property's reading rule (throws LeaflineError for a text that does not convert).
    QString PropertyText(const QString& name) const;
    void SetPropertyText(const QString& name, const QString& text);

    // The XML text of this node alone as an element named name (empty: the class name less
    // its first character, "Timg" -> "img").
    QString ToXml(const QString& elementName = QString()) const;
    // Reads this node from the document element of an XML text (ReadContent). Throws
    // LeaflineError with line and column when the text is not well-formed.
    void ReadFromXml(const QString& xml);

protected:
    friend class PropertyBase;
    friend class NodeReader;
    // Called for fields whose rule has hooks; runs ItemsChanged for Notify rules.
    virtual void PropertyAssigned(PropertyBase& field, bool changed);
    // What a Notify rule runs: ItemsChanged for lists, Changed otherwise.
    virtual void NotifyItemsChanged() { Changed(); }

    void setLoading(bool loading) { m_loading = loading; }
    void assignProperties(const TBaseObj& source);

private:
    TBaseObj* m_parent;
    bool m_modified = false;
    bool m_loading = false;
};

// An ordered list of owned item pointers.
class TQList : public TBaseObj {
    LEAFLINE_DOCUMENT_CLASS(TQList, TBaseObj)
public:
    enum class Action {
        Added,
        Extracted,
        Deleted
    };
    static constexpr int MaxListSize = 0x7FFFFFF;

    ~TQList() override;

    int Count() const { return static_cast<int>(m_items.size()); }
    int Capacity() const { return m_capacity; }
    // "List capacity out of bounds (%d)" below the count or above MaxListSize.
    void SetCapacity(int capacity);
    // Shrinking frees the items past the new count. "List count out of bounds (%d)" for a
    // negative count or one above the current count (the list holds no empty slots).
    void SetCount(int count);

    // "List index out of bounds (%d)" outside 0 .. Count()-1.
    TBaseObj* Get(int index) const;
    int IndexOf(const TBaseObj* item) const;

protected:
    virtual void Grow();
    virtual void ListNotify(TBaseObj* item, Action action);
    virtual void Clear();

    int Add(TBaseObj* item);
    void Insert(int index, TBaseObj* item);
    void Delete(int index);
    TBaseObj* Extract(int index);
    void Put(int index, TBaseObj* item);
    void Exchange(int a, int b);
    void Move(int from, int to);
    void checkIndex(int index) const;

private:
    std::vector<TBaseObj*> m_items;
    int m_capacity = 0;
};

// A node with items: the base of every document node.
class TBaseObjList : public TQList {
    LEAFLINE_DOCUMENT_CLASS(TBaseObjList, TQList)
public:
    // The element name of this node when it is written as an item; empty: derived from
    // the class name.
    QString ElementName;

    bool ItemsModified() const { return m_itemsModified; }
    void SetItemsModified(bool modified) { m_itemsModified = modified; }
    bool ListLoading() const { return m_listLoading; }

    TBaseObj* Items(int index) const { return Get(index); }
    // The item at index as a T; raises LeaflineError when it is of another class.
    template <class T>
    T* ItemAs(int index) const
    {
        if (auto* item = dynamic_cast<T*>(Get(index)))
            return item;
        throwWrongClass(index, T::StaticClassName);
    }
    // The item at index as a T, or nullptr when it is of another class.
    template <class T>
    T* TryItemAs(int index) const
    {
        return dynamic_cast<T*>(Get(index));
    }
    // Creates an item of class T, appends it and returns it. A list restricted to another
    // class raises LeaflineError.
    template <class T>
    T* AddNew()
    {
        auto* item = new T(this);
        if (AddItem(item) < 0) {
            delete item;
            throwRefused(T::StaticClassName);
        }
        return item;
    }

    // Appends item and takes it over; -1 (the list unchanged, the caller keeps the item)
    // when ItemClassRestriction names another class.
    virtual int AddItem(TBaseObj* item);
    // Inserts at index (0 .. Count()); false (caller keeps the item) when refused.
    virtual bool InsertItem(int index, TBaseObj* item);
    // Frees the item at index and puts item there; false (caller keeps item) when refused.
    virtual bool ReplaceItem(int index, TBaseObj* item);
    virtual void DeleteItem(int index);
    // Removes the item without freeing it; the caller owns it.
    virtual TBaseObj* ExtractItem(int index);
    virtual void ClearItems();
    virtual void MoveItem(int from, int to);
    virtual void ExchangeItems(int a, int b);
    virtual void ItemsChanged();

    // Frees all items, copies the source's items (same classes, deep), then Assign.
    virtual void AssignList(const TBaseObjList& source);

    virtual void WriteListToNode(QXmlStreamWriter& writer) const;
    virtual void ReadListFromNode(QXmlStreamReader& reader);
    void WriteContent(QXmlStreamWriter& writer) const override { WriteListToNode(writer); }
    void ReadContent(QXmlStreamReader& reader) override { ReadListFromNode(reader); }
    void AssignContent(const TBaseObj& source) override;

    // The class of an item element (nullptr: not registered); by default the class
    // registered under ClassPrefix + name, letter case ignored.
    virtual const ClassInfo* ItemClassFor(QStringView elementName) const;
    // The element name of item when this list writes it.
    QString ItemElementName(const TBaseObj& item) const;

protected:
    void NotifyItemsChanged() override { ItemsChanged(); }
    void ListNotify(TBaseObj* item, Action action) override;
    bool accepts(const TBaseObj& item) const;
    [[noreturn]] void throwRefused(const char* className) const;
    [[noreturn]] void throwWrongClass(int index, const char* className) const;

private:
    friend class NodeReader;
    bool m_itemsModified = false;
    bool m_listLoading = false;
};

// The root node of one XML file.
class TBaseProj : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(TBaseProj, TBaseObjList)
public:
    // A root is new and modified from its creation until its first load or save.
    explicit TBaseProj(TBaseObj* parent = nullptr);

    const QString& FileName() const { return m_fileName; }
    bool IsNew() const { return m_new; }
    const QString& Version() const { return m_version; }
    QString RootElementName() const;

    // Writes the file (UTF-8, indented, the root element with the program version) through
    // a temporary file; creates missing folders. Throws LeaflineError when it cannot write.
    void SaveToFile(const QString& path);
    // Reads the file into this tree. A file that cannot be read or is not well-formed XML
    // raises LeaflineError (with line and column) before anything is read.
    void LoadFromFile(const QString& path);
    // SaveToFile to the known file name (nothing when there is none).
    void Save();

    void ItemsChanged() override;

protected:
    virtual void AfterSave() { }
    virtual void AfterLoad() { }

private:
    QString m_fileName;
    QString m_version;
    bool m_new = true;
};

// A node whose text content is written as a CDATA section.
class TBaseCData : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(TBaseCData, TBaseObjList)
public:
    static constexpr bool NoItems = true;
    Str nodevalue{this, "nodevalue"};
};

// A font description.
class TFontObj : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(TFontObj, TBaseObjList)
public:
    enum StyleBit : quint32 {
        BoldBit = 1u << 0,
        ItalicBit = 1u << 1,
        UnderlineBit = 1u << 4
    };

    WStr Name{this, "Name", QStringLiteral("Arial"), Notify};
    Colour Color{this, "Color", 0};
    Int Size{this, "Size", 8, Notify};
    UInt Style{this, "Style", 0, Notify};

    bool HasStyle(StyleBit bit) const { return (Style() & bit) != 0; }
    void SetStyle(StyleBit bit, bool on) { Style = on ? (Style() | bit) : (Style() & ~quint32(bit)); }
    bool Bold() const { return HasStyle(BoldBit); }
    bool Italic() const { return HasStyle(ItalicBit); }
    bool Underline() const { return HasStyle(UnderlineBit); }
    void SetBold(bool on) { SetStyle(BoldBit, on); }
    void SetItalic(bool on) { SetStyle(ItalicBit, on); }
    void SetUnderline(bool on) { SetStyle(UnderlineBit, on); }
};

} // namespace leafline
