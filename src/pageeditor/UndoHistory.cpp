/*
 * Records page states as XML text and walks back and forth through them. TCareTaker passes each
 * change to TOriginator, which writes the page as text and hands out a TMemento of it. A change to
 * one element is kept as a patch over a base text that successive records share, with spans
 * telling where each element lies in that base. Patches are merged into a new base once they grow
 * many or large. Chapter and page index of the originator's latest step decide whether a patch is
 * possible and whether a base snapshot is due.
 */
#include "pageeditor/UndoHistory.h"

#include "model/BookProj.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace leafline {

namespace {

// The number of bytes of text as UTF-8.
qsizetype utf8Length(QStringView text)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes += 1;
        } else if (c < 0x800) {
            // These counts have to agree with toUtf8, since the spans built from them cut the
            // converted bytes. A surrogate pair is two units of the string but four bytes, hence
            // the extra step of i.
            bytes += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

// A stand-alone element's text read into an element of its class.
std::unique_ptr<TBaseElem> readElement(QByteArrayView text)
{
    // The text is wrapped in a page so that the page's own reader chooses the element's class;
    // anything but exactly one item counts as failure.
    Tpage page;
    page.ReadFromXml(QStringLiteral("<page>") + QString::fromUtf8(text) + QStringLiteral("</page>"));
    if (page.Count() != 1)
        return nullptr;
    TBaseObj* item = page.ExtractItem(0);
    if (auto* element = dynamic_cast<TBaseElem*>(item))
        return std::unique_ptr<TBaseElem>(element);
    // The extracted item no longer belongs to the page, so it has to be deleted here.
    delete item;
    return nullptr;
}

// The page text with its patches written in.
QByteArray wholeText(const PageText& page)
{
    if (page.patches.empty() || !page.spans)
        return page.base;
    const std::vector<ElementSpan>& spans = *page.spans;
    qsizetype size = page.base.size();
    for (const ElementPatch& patch : page.patches) {
        // A patch replaces its span: with a base of 100 bytes, a span 20..50 and a patch of 40
        // bytes, the result has 110.
        const ElementSpan span = spans[size_t(patch.element)];
        size += patch.text.size() - (span.end - span.start);
    }
    QByteArray text;
    text.reserve(size);
    // Copies the base up to each span, then the patch, and goes on behind the span. This needs the
    // patches in ascending element order, which writeOneElement keeps, and spans that refer to the
    // unpatched base.
    qsizetype at = 0;
    for (const ElementPatch& patch : page.patches) {
        const ElementSpan span = spans[size_t(patch.element)];
        text.append(QByteArrayView(page.base).sliced(at, span.start - at));
        text.append(patch.text);
        at = span.end;
    }
    text.append(QByteArrayView(page.base).sliced(at));
    return text;
}

} // namespace

TMemento::TMemento(PageText page, const UndoStep& step)
    : m_page(std::move(page)), m_step(step), m_data(step.data.toUtf8()), m_dataBefore(step.dataBefore.toUtf8())
{
    // Both texts are held as UTF-8 from here on, which takes half the room of a QString for ASCII;
    // Step() converts them back.
    m_step.data.clear();
    m_step.dataBefore.clear();
}

UndoStep TMemento::Step() const
{
    UndoStep step = m_step;
    step.data = QString::fromUtf8(m_data);
    step.dataBefore = QString::fromUtf8(m_dataBefore);
    return step;
}

QByteArray TMemento::PageXml() const { return wholeText(m_page); }

void TMemento::CopyPageTo(Tpage& page) const
{
    page.ClearItems();
    page.ReadFromXml(QString::fromUtf8(PageXml()));
}

std::unique_ptr<TBaseElem> TMemento::CopyElement(int index) const
{
    // With spans the element is cut straight out of the text; the token walk below serves pages
    // for which writeWholePage could not establish spans.
    if (m_page.spans) {
        const std::vector<ElementSpan>& spans = *m_page.spans;
        if (index < 0 || size_t(index) >= spans.size())
            return nullptr;
        // The patches come first because the base still holds the element's older text.
        for (const ElementPatch& patch : m_page.patches)
            if (patch.element == index)
                return readElement(patch.text);
        const ElementSpan span = spans[size_t(index)];
        return readElement(QByteArrayView(m_page.base).sliced(span.start, span.end - span.start));
    }
    // The child element at index is copied token by token into a text of its own.
    QXmlStreamReader reader(m_page.base);
    if (!reader.readNextStartElement())
        return nullptr;
    QString single;
    QXmlStreamWriter writer(&single);
    int child = -1;
    bool copied = false;
    while (!copied && reader.readNextStartElement()) {
        if (++child != index) {
            // Skipping leaves the reader at the child's end, so the next loop step finds its
            // sibling and not a grandchild.
            reader.skipCurrentElement();
            continue;
        }
        // The token is written before the depth is tested, so the element's own end tag is
        // included when the depth returns to 0.
        int depth = 0;
        for (;;) {
            writer.writeCurrentToken(reader);
            if (reader.isStartElement())
                ++depth;
            else if (reader.isEndElement() && --depth == 0)
                break;
            if (reader.atEnd())
                break;
            reader.readNext();
        }
        copied = true;
    }
    if (!copied || reader.hasError())
        return nullptr;
    return readElement(single.toUtf8());
}

qsizetype TMemento::Size() const
{
    // The base is counted in full although other records may share it; MemoryUse takes the
    // repeated share off again.
    qsizetype size = m_page.base.size() + m_data.size() + m_dataBefore.size() + qsizetype(sizeof(TMemento)) +
                     qsizetype(m_page.patches.capacity() * sizeof(ElementPatch));
    for (const ElementPatch& patch : m_page.patches)
        size += patch.text.size();
    return size;
}

void TOriginator::SetState(const Tpage& page, const UndoStep& step)
{
    writeWholePage(page);
    m_step = step;
}

void TOriginator::SetElementState(const Tpage& page, const UndoStep& step)
{
    // A patch fits only onto the text of the same page. The caller must have changed nothing but
    // the named element since the last state, because the other elements are compared by address
    // and not by content.
    if (step.chapter != m_step.chapter || step.pageIndex != m_step.pageIndex || !writeOneElement(page, step.element))
        writeWholePage(page);
    m_step = step;
}

void TOriginator::writeWholePage(const Tpage& page)
{
    // Everything is reset first, so each early return below leaves a complete base text without
    // spans, which readers can still use.
    m_written = WrittenPage();
    m_text = PageText();
    const QString text = page.ToXml(QStringLiteral("page"));
    m_text.base = text.toUtf8();
    // Where the page's children (its elements, in order) begin and end in the text.
    QXmlStreamReader reader(text);
    if (!reader.readNextStartElement())
        return;
    struct CharSpan {
        qsizetype start = 0;
        qsizetype end = 0;
    };
    std::vector<CharSpan> found;
    std::vector<QString> tags;
    // The offset behind one token is where the next begins, so the value kept from the previous
    // round marks the start of a child's tag.
    qsizetype before = reader.characterOffset();
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Only children directly below the page get a span; deeper elements merely move the
            // depth.
            if (depth++ == 0) {
                found.push_back({before, before});
                tags.push_back(reader.name().toString());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 0)
                break; // the page's end
            if (--depth == 0)
                found.back().end = reader.characterOffset();
        }
        before = reader.characterOffset();
    }
    const int count = page.Count();
    // Spans are given up when the children found do not match the page's elements one to one, or
    // when byte positions would not fit into an int.
    if (reader.hasError() || int(found.size()) != count || m_text.base.size() > std::numeric_limits<int>::max())
        return;
    // Character positions to byte positions: the UTF-8 length of the text between them.
    auto spans = std::make_shared<std::vector<ElementSpan>>();
    spans->reserve(found.size());
    qsizetype chars = 0;
    qsizetype bytes = 0;
    // Counts on from the last position instead of from the start, so the whole conversion passes
    // over the text once. The positions must therefore come in ascending order. With one two-byte
    // letter before it, character 10 becomes byte 11.
    auto toBytes = [&](qsizetype position) {
        bytes += utf8Length(QStringView(text).sliced(chars, position - chars));
        chars = position;
        return int(bytes);
    };
    for (const CharSpan& span : found) {
        // Taken before the end is converted, as toBytes cannot go backwards.
        const int start = toBytes(span.start);
        spans->push_back({start, toBytes(span.end)});
    }
    m_text.spans = std::move(spans);
    m_written.page = &page;
    m_written.tags = std::move(tags);
    m_written.elements.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        m_written.elements.push_back(page.Element(i));
}

bool TOriginator::writeOneElement(const Tpage& page, int index)
{
    WrittenPage& w = m_written;
    // The spans describe one page object with a fixed sequence of elements. An element added,
    // removed, replaced or moved makes them useless, and the caller then writes the whole page.
    if (!m_text.spans || w.page != &page || index < 0 || index >= page.Count() ||
        int(w.elements.size()) != page.Count())
        return false;
    for (int i = 0; i < page.Count(); ++i)
        if (w.elements[size_t(i)] != page.Element(i))
            return false;
    QByteArray text = page.Element(index)->ToXml(w.tags[size_t(index)]).toUtf8();
    // The patches are copied into each record: only the changed one is new text.
    std::vector<ElementPatch>& patches = m_text.patches;
    // Keeps the patches sorted with at most one per element, on which wholeText and rebase depend.
    auto at = std::lower_bound(patches.begin(), patches.end(), index,
                               [](const ElementPatch& patch, int element) { return patch.element < element; });
    if (at != patches.end() && at->element == index)
        at->text = std::move(text);
    else
        patches.insert(at, ElementPatch{index, std::move(text)});
    // Many patches make every record's list long; patches as large as the page are a page.
    qsizetype patched = 0;
    for (const ElementPatch& patch : patches)
        patched += patch.text.size();
    // The 33rd patch triggers the merge, and so do 5001 patched bytes over a base of 10000.
    if (patches.size() > 32 || patched > m_text.base.size() / 2)
        rebase();
    return true;
}

void TOriginator::rebase()
{
    const std::vector<ElementSpan>& old = *m_text.spans;
    // A new vector is built because earlier records still hold the old spans together with the old
    // base.
    auto spans = std::make_shared<std::vector<ElementSpan>>();
    spans->reserve(old.size());
    int shift = 0;
    auto patch = m_text.patches.cbegin();
    for (size_t i = 0; i < old.size(); ++i) {
        // shift is the sum of the size changes so far. Spans 20..50 and 60..80 with a 40-byte
        // patch for the first become 20..60 and 70..90.
        const int start = old[i].start + shift;
        if (patch != m_text.patches.cend() && size_t(patch->element) == i) {
            shift += int(patch->text.size()) - (old[i].end - old[i].start);
            ++patch;
        }
        spans->push_back({start, old[i].end + shift});
    }
    // The merge reads the old spans and the patches, so it must come before both are replaced.
    m_text.base = wholeText(m_text);
    m_text.patches.clear();
    m_text.spans = std::move(spans);
}

std::unique_ptr<TMemento> TOriginator::CreateMemento() const { return std::make_unique<TMemento>(m_text, m_step); }

void TOriginator::SetMemento(const TMemento& memento)
{
    m_text = memento.Text();
    m_step = memento.Step();
    // What is known of the page's elements no longer holds after a restore, so the next element
    // change writes the whole page.
    m_written = WrittenPage();
}

void TOriginator::Forget()
{
    // With -1 no real page matches, so EnsureBaseSnapshot takes a fresh base.
    m_step.chapter = -1;
    m_step.pageIndex = -1;
    m_written = WrittenPage();
}

void TCareTaker::EnsureBaseSnapshot(const Tpage& page, int chapter, int pageIndex, const QString& data)
{
    // A base is taken when the page differs from that of the originator's latest step; further
    // calls for the same page do nothing.
    if (chapter == m_originator.Chapter() && pageIndex == m_originator.PageIndex())
        return;
    record(page, UndoStep{UndoKind::Base, chapter, pageIndex, 0, 0, data});
}

void TCareTaker::RecordChange(const Tpage& page, UndoKind kind, int chapter, const QString& data, int extra,
                              int element, int pageIndex, const QString& dataBefore)
{
    record(page, UndoStep{kind, chapter, pageIndex, element, extra, data, dataBefore});
}

void TCareTaker::RecordElementChange(const Tpage& page, UndoKind kind, int chapter, const QString& data, int element,
                                     int pageIndex, const QString& dataBefore)
{
    record(page, UndoStep{kind, chapter, pageIndex, element, 0, data, dataBefore}, true);
}

void TCareTaker::record(const Tpage& page, const UndoStep& step, bool oneElement)
{
    if (oneElement)
        m_originator.SetElementState(page, step);
    else
        m_originator.SetState(page, step);
    std::unique_ptr<TMemento> memento = m_originator.CreateMemento();
    // A new change after an undo cuts off what could have been redone.
    if (Count() > 1 && m_position < Count() - 1)
        m_records.erase(m_records.begin() + (m_position + 1), m_records.end());
    // Two base snapshots in a row: the first describes no change.
    if (step.kind == UndoKind::Base && !m_records.empty() && m_records.back()->Kind() == UndoKind::Base &&
        m_position == Count() - 1)
        m_records.pop_back();
    // At the limit the oldest record gives way; the position is set anew after the append, so the
    // shift does not matter.
    if (Count() >= MaxRecords)
        m_records.erase(m_records.begin());
    m_records.push_back(std::move(memento));
    m_position = Count() - 1;
    // The first record alone is no change and is not announced. The callback runs after the
    // position is set and so sees the finished history.
    if (Count() > 1 && OnRecorded)
        OnRecorded();
}

bool TCareTaker::StepBack(Tpage* page, UndoStep& step)
{
    if (!CanUndo())
        return false;
    // A base describes no change and is passed over. With base, change, base, change and position
    // 3, the first call hands out record 3 and the second record 1.
    if (m_records[size_t(m_position)]->Kind() == UndoKind::Base)
        --m_position;
    const TMemento& memento = *m_records[size_t(m_position)];
    --m_position;
    // The originator follows the step, so a later EnsureBaseSnapshot compares with the page just
    // returned to.
    m_originator.SetMemento(memento);
    if (page)
        memento.CopyPageTo(*page);
    step = memento.Step();
    return true;
}

bool TCareTaker::PeekCurrent(Tpage& page, QString& data) const
{
    if (m_position < 0 || m_position >= Count())
        return false;
    // Neither the position nor the originator moves, so looking does not disturb a following undo
    // or redo.
    const TMemento& memento = *m_records[size_t(m_position)];
    memento.CopyPageTo(page);
    data = memento.Step().data;
    return true;
}

bool TCareTaker::StepForward(Tpage* page, UndoStep& step)
{
    if (!CanRedo())
        return false;
    ++m_position;
    // Mirrors StepBack: from position 1 in base, change, base, change the base at 2 is passed over
    // and record 3 handed out. A base at the very end is handed out itself.
    if (m_records[size_t(m_position)]->Kind() == UndoKind::Base && m_position < Count() - 1)
        ++m_position;
    const TMemento& memento = *m_records[size_t(m_position)];
    m_originator.SetMemento(memento);
    if (page)
        memento.CopyPageTo(*page);
    step = memento.Step();
    return true;
}

void TCareTaker::ClearHistory()
{
    m_records.clear();
    m_position = -1;
    // Without this, EnsureBaseSnapshot would take the current page as already recorded, and the
    // emptied history would start without a base.
    m_originator.Forget();
}

qsizetype TCareTaker::MemoryUse() const
{
    qsizetype total = 0;
    std::unordered_set<const char*> shared;
    for (const auto& record : m_records) {
        total += record->Size();
        // Copies of a QByteArray share their buffer until one is changed, so an address seen
        // before means a base already counted.
        if (!shared.insert(record->Text().base.constData()).second)
            total -= record->SharedSize();
    }
    return total;
}

TCareTaker& UndoHistory()
{
    // Declared first because the history refers to it; statics are destroyed in reverse order, so
    // it also outlives the history.
    static TOriginator originator;
    static TCareTaker history(originator);
    return history;
}

} // namespace leafline
