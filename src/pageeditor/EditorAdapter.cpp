/*
 * Keeps three things in step while a page is edited: the book document, the movie that shows it
 * and the undo history. The page is looked up anew from the book and the stored chapter and page
 * numbers on each use, so no page pointer is held between calls. An edit turns the element into
 * XML, sends it through CallMovie and passes a page copy to the history through record. Where
 * record stands in a method matters, because it copies the page as it is at that moment. Page
 * loads can be held back until the runtime is ready; the other requests go out at once.
 */
#include "pageeditor/EditorAdapter.h"

#include "model/BookProj.h"
#include "model/ClassRegistry.h"

#include <memory>

namespace leafline {

namespace {

// The numbers become arguments in list order, so {2, 5} for a move sends 2 first and then 5.
TFlashParamMerger request(const QString& name, std::initializer_list<qint64> numbers = {})
{
    TFlashParamMerger merger(name);
    for (qint64 n : numbers)
        merger.AddNumber(QString::number(n));
    return merger;
}

// A fresh node of element's class with every property, child, effect and action copied.
std::unique_ptr<TBaseElem> freshCopy(const TBaseElem& element)
{
    // A null result and an object that is not an element both fail the cast and end in the same
    // error, with the object freed. After that the pointer changes hands without a gap in
    // ownership.
    std::unique_ptr<TBaseObj> node(CreateObject(QString::fromLatin1(element.ClassName()), nullptr));
    if (!dynamic_cast<TBaseElem*>(node.get()))
        throw LeaflineError(QStringLiteral("Unknown element class %1").arg(QString::fromLatin1(element.ClassName())));
    std::unique_ptr<TBaseElem> copy(static_cast<TBaseElem*>(node.release()));
    copy->AssignContent(element);
    return copy;
}

} // namespace

QString TEditorAdapter::ElementXml(const TBaseElem& element) { return element.ToXml(); }

QString TEditorAdapter::PageXml(const Tpage& page) { return page.ToXml(QStringLiteral("page")); }

QString TEditorAdapter::AddFunctionOf(const TBaseElem& element)
{
    // Subclasses before their bases.
    if (dynamic_cast<const Tbutxt*>(&element))
        return QStringLiteral("as_addbutxt");
    if (dynamic_cast<const Tdytxt*>(&element))
        return QStringLiteral("as_adddytxt");
    if (dynamic_cast<const Ttxt*>(&element))
        return QStringLiteral("as_addtxt");
    if (dynamic_cast<const Timg*>(&element))
        return QStringLiteral("as_addimage");
    if (dynamic_cast<const Tsnds*>(&element))
        return QStringLiteral("as_addsnds");
    if (dynamic_cast<const Tvim*>(&element))
        return QStringLiteral("as_addvimeo");
    if (dynamic_cast<const Tvid*>(&element))
        return QStringLiteral("as_addvid");
    if (dynamic_cast<const Tgal*>(&element))
        return QStringLiteral("as_addgal");
    if (dynamic_cast<const Tarea*>(&element))
        return QStringLiteral("as_addshape");
    throw LeaflineError(
        QStringLiteral("Elements of class %1 cannot be added").arg(QString::fromLatin1(element.ClassName())));
}

Tpage* TEditorAdapter::LoadedPage() const
{
    // Both numbers start at -1, so this gives null until a page has been loaded. The ranges are
    // tested again on each call because chapters or pages may have been removed since.
    if (!m_book || m_chapter < 0 || m_chapter >= m_book->Count())
        return nullptr;
    Tchapter* chapter = m_book->Chapter(m_chapter);
    if (m_page < 0 || m_page >= chapter->Count())
        return nullptr;
    return chapter->Page(m_page);
}

Tpage& TEditorAdapter::loadedPage() const
{
    Tpage* page = LoadedPage();
    if (!page)
        throw LeaflineError(QStringLiteral("No page is loaded in the page editor"));
    return *page;
}

QString TEditorAdapter::CallMovie(const TFlashParamMerger& merger)
{
    if (!m_flash)
        throw FlashCallError(QStringLiteral("The page editor has no movie"));
    return m_flash->CallFunction(merger.GetInvokeXml());
}

void TEditorAdapter::LoadPageMovie(const QString& path, int chapter, int page, int canvasWidth, int canvasHeight)
{
    // These are set first because loadedPage() below reads them. If the address does not exist, it
    // throws before the movie is touched, but the adapter already points to the new address.
    // SetFlash must have been called before this.
    m_chapter = chapter;
    m_page = page;
    TFlashParamMerger load(QStringLiteral("as_loadxml"));
    load.AddString(PageXml(loadedPage()));
    load.AddNumber(QString::number(canvasWidth));
    load.AddNumber(QString::number(canvasHeight));
    // One runtime page stays loaded while the movie file stays the same: the page and the
    // canvas size travel with the call.
    if (!m_flash->HasMovie() || m_flash->Movie() != path) {
        // Cleared before SetMovie, so that a ready report arriving during that call is not
        // overwritten afterwards.
        m_ready = false;
        m_flash->SetMovie(path);
    }
    if (m_ready) {
        // A request still waiting from an earlier load is out of date now and must not be sent
        // later.
        m_pendingLoad.clear();
        CallMovie(load);
    } else {
        // There is room for one waiting load. A second one before the runtime is ready replaces
        // the first, so the page asked for last is shown.
        m_pendingLoad = load.GetInvokeXml();
    }
}

void TEditorAdapter::MovieReady()
{
    m_ready = true;
    if (m_pendingLoad.isEmpty() || !m_flash)
        return;
    // The text is taken out before the call, so a second ready report during it finds nothing to
    // send. A call that fails is not tried again.
    const QString pending = std::exchange(m_pendingLoad, QString());
    m_flash->CallFunction(pending);
}

void TEditorAdapter::EnsureBaseSnapshot(const QString& data) { EnsureBaseSnapshot(loadedPage(), data); }

void TEditorAdapter::EnsureBaseSnapshot(const Tpage& copy, const QString& data)
{
    // The snapshot is filed under the loaded chapter and page, even when the copy was handed in by
    // the caller.
    if (RecordHistory)
        m_history.EnsureBaseSnapshot(copy, m_chapter, m_page, data);
}

void TEditorAdapter::record(UndoKind kind, int element, int extra, const QString& data, const QString& dataBefore)
{
    if (!RecordHistory)
        return;
    // A change of one element rewrites that element alone in the record's page copy.
    if (kind == UndoKind::Modify || kind == UndoKind::ModifyData)
        m_history.RecordElementChange(loadedPage(), kind, m_chapter, data, element, m_page, dataBefore);
    else
        m_history.RecordChange(loadedPage(), kind, m_chapter, data, extra, element, m_page, dataBefore);
}

int TEditorAdapter::AddElement(TBaseElem* element, const QString& data)
{
    // Ownership is taken at once, so the element is freed if no page is loaded or its class has no
    // add function. Both are checked before the page or the history changes.
    std::unique_ptr<TBaseElem> owned(element);
    Tpage& page = loadedPage();
    const QString function = AddFunctionOf(*owned);
    EnsureBaseSnapshot();
    const int index = page.AddElement(owned.release());
    TFlashParamMerger add(function);
    add.AddString(ElementXml(*page.Element(index)));
    CallMovie(add);
    // Recorded after the insertion, so the page copy of this step contains the new element.
    // DeleteElement does it the other way round.
    record(UndoKind::Add, index, 0, data);
    return index;
}

int TEditorAdapter::ReinsertElementQuiet(Tpage& page, const TBaseElem& element, int index)
{
    std::unique_ptr<TBaseElem> copy = freshCopy(element);
    // Valid places are 1 to count - 1; anything else appends. With a count of 4, index 2 stays 2,
    // while 0 and 9 both become 4.
    const int at = index >= 1 && index < page.Count() ? index : page.Count();
    page.InsertElement(at, copy.release());
    return at;
}

int TEditorAdapter::ReinsertElement(const TBaseElem& element, int index)
{
    Tpage& page = loadedPage();
    const int at = ReinsertElementQuiet(page, element, index);
    TFlashParamMerger add(AddFunctionOf(element));
    add.AddString(ElementXml(*page.Element(at)));
    // The position is sent unless the element ended up last. If a count of 4 grew to 5, place 2
    // passes the test (2 <= 3) and is sent; place 4 does not, and the call looks like the one
    // AddElement makes.
    if (at <= page.Count() - 2)
        add.AddNumber(QString::number(at));
    CallMovie(add);
    return at;
}

bool TEditorAdapter::DeleteElement(int index)
{
    Tpage& page = loadedPage();
    if (index < 1 || index >= page.Count())
        return false;
    EnsureBaseSnapshot();
    // The record keeps the page still holding the element.
    record(UndoKind::Delete, index);
    page.DeleteItem(index);
    try {
        CallMovie(request(QStringLiteral("as_delete"), {index}));
    } catch (const LeaflineError&) {
        // The document change stands; the movie shows it with the next load.
    }
    return true;
}

void TEditorAdapter::ModifyElement(int index, bool reload, const QString& data, const QString& dataBefore)
{
    // No base snapshot is taken here, since the page already holds the change. The caller has to
    // call EnsureBaseSnapshot before editing, and index must name an existing element.
    Tpage& page = loadedPage();
    TFlashParamMerger modify(QStringLiteral("as_modify"));
    modify.AddString(ElementXml(*page.Element(index)));
    modify.AddNumber(QString::number(index));
    if (reload)
        modify.AddBoolean(true);
    // The presence of data decides the kind. Both kinds lead record to store a change of this one
    // element.
    record(data.isEmpty() ? UndoKind::Modify : UndoKind::ModifyData, index, 0, data, dataBefore);
    try {
        CallMovie(modify);
    } catch (const LeaflineError&) {
        // The document holds the change; the movie shows it with the next load.
    }
}

void TEditorAdapter::ModifyElementAs(int index, UndoKind kind, const QString& data, const QString& dataBefore)
{
    Tpage& page = loadedPage();
    TFlashParamMerger modify(QStringLiteral("as_modify"));
    modify.AddString(ElementXml(*page.Element(index)));
    modify.AddNumber(QString::number(index));
    // With a kind other than Modify or ModifyData, such as Action, record takes the branch for a
    // full page change.
    record(kind, index, 0, data, dataBefore);
    try {
        CallMovie(modify);
    } catch (const LeaflineError&) {
        // The document holds the change; the movie shows it with the next load.
    }
}

void TEditorAdapter::MoveElement(int from, int to)
{
    Tpage& page = loadedPage();
    // Element 0 can be neither moved nor displaced. A bad or pointless move returns before a
    // snapshot or step is made.
    if (from < 1 || to < 1 || from >= page.Count() || to >= page.Count() || from == to)
        return;
    EnsureBaseSnapshot();
    page.MoveItem(from, to);
    CallMovie(request(QStringLiteral("as_move"), {from, to}));
    // The step keeps the old place as its element and the new place as its extra number. A movie
    // error in the line above reaches the caller, and no step is recorded then.
    record(UndoKind::Move, from, to);
}

void TEditorAdapter::SelectElement(int index) { CallMovie(request(QStringLiteral("as_select"), {index})); }

void TEditorAdapter::UnselectAll() { CallMovie(request(QStringLiteral("as_unselect"))); }

void TEditorAdapter::StartEffect(int index)
{
    try {
        CallMovie(request(QStringLiteral("as_starteffect"), {index}));
    } catch (const LeaflineError&) {
        // An effect that does not start changes nothing.
    }
}

void TEditorAdapter::MouseDownAt(int x, int y) { CallMovie(request(QStringLiteral("as_mousedown"), {x, y})); }

} // namespace leafline
