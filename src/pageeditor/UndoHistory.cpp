#include "pageeditor/UndoHistory.h"

#include "model/BookProj.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <limits>

namespace leafline {

TMemento::TMemento(QByteArray pageXml, const UndoStep& step, std::vector<ElementSpan> spans)
    : m_pageXml(std::move(pageXml)), m_spans(std::move(spans)), m_step(step), m_data(step.data.toUtf8()),
      m_dataBefore(step.dataBefore.toUtf8())
{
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

void TMemento::CopyPageTo(Tpage& page) const
{
    page.ClearItems();
    page.ReadFromXml(QString::fromUtf8(m_pageXml));
}

std::unique_ptr<TBaseElem> TMemento::CopyElement(int index) const
{
    if (index >= 0 && size_t(index) < m_spans.size()) {
        const ElementSpan span = m_spans[size_t(index)];
        Tpage page;
        page.ReadFromXml(QStringLiteral("<page>") +
                         QString::fromUtf8(m_pageXml.mid(span.start, span.end - span.start)) +
                         QStringLiteral("</page>"));
        if (page.Count() != 1)
            return nullptr;
        TBaseObj* item = page.ExtractItem(0);
        if (auto* element = dynamic_cast<TBaseElem*>(item))
            return std::unique_ptr<TBaseElem>(element);
        delete item;
        return nullptr;
    }
    // The child element at index is copied token by token into a page of its own.
    QXmlStreamReader reader(m_pageXml);
    if (!reader.readNextStartElement())
        return nullptr;
    const QString root = reader.name().toString();
    QString single;
    QXmlStreamWriter writer(&single);
    writer.writeStartElement(root);
    int child = -1;
    bool copied = false;
    while (!copied && reader.readNextStartElement()) {
        if (++child != index) {
            reader.skipCurrentElement();
            continue;
        }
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
    writer.writeEndElement();
    Tpage page;
    page.ReadFromXml(single);
    if (page.Count() != 1)
        return nullptr;
    TBaseObj* item = page.ExtractItem(0);
    if (auto* element = dynamic_cast<TBaseElem*>(item))
        return std::unique_ptr<TBaseElem>(element);
    delete item;
    return nullptr;
}

qsizetype TMemento::Size() const
{
    return m_pageXml.size() + m_data.size() + m_dataBefore.size() +
           qsizetype(m_spans.capacity() * sizeof(ElementSpan)) + qsizetype(sizeof(TMemento));
}

void TOriginator::SetState(const Tpage& page, const UndoStep& step)
{
    writeWholePage(page);
    takeWritten(step);
}

void TOriginator::SetElementState(const Tpage& page, const UndoStep& step)
{
    if (step.chapter != m_step.chapter || step.pageIndex != m_step.pageIndex || !writeOneElement(page, step.element))
        writeWholePage(page);
    takeWritten(step);
}

void TOriginator::takeWritten(const UndoStep& step)
{
    m_pageXml = m_written.text.toUtf8();
    m_step = step;
    m_spans.clear();
    // Character and byte positions agree in a text of ASCII alone (every other character takes
    // more bytes than characters).
    if (!m_written.page || m_pageXml.size() != m_written.text.size() ||
        m_pageXml.size() > std::numeric_limits<int>::max())
        return;
    m_spans.reserve(m_written.spans.size());
    for (const Span& span : m_written.spans)
        m_spans.push_back({int(span.start), int(span.end)});
}

void TOriginator::writeWholePage(const Tpage& page)
{
    m_written = WrittenPage();
    m_written.text = page.ToXml(QStringLiteral("page"));
    // Where the page's children (its elements, in order) begin and end in the text.
    QXmlStreamReader reader(m_written.text);
    if (!reader.readNextStartElement())
        return;
    std::vector<Span> spans;
    std::vector<QString> tags;
    qsizetype before = reader.characterOffset();
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (depth++ == 0) {
                spans.push_back({before, before});
                tags.push_back(reader.name().toString());
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 0)
                break; // the page's end
            if (--depth == 0)
                spans.back().end = reader.characterOffset();
        }
        before = reader.characterOffset();
    }
    const int count = page.Count();
    if (reader.hasError() || int(spans.size()) != count)
        return;
    m_written.page = &page;
    m_written.spans = std::move(spans);
    m_written.tags = std::move(tags);
    m_written.elements.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        m_written.elements.push_back(page.Element(i));
}

bool TOriginator::writeOneElement(const Tpage& page, int index)
{
    WrittenPage& w = m_written;
    if (w.page != &page || index < 0 || index >= page.Count() || int(w.elements.size()) != page.Count())
        return false;
    for (int i = 0; i < page.Count(); ++i)
        if (w.elements[size_t(i)] != page.Element(i))
            return false;
    const size_t at = size_t(index);
    const QString element = page.Element(index)->ToXml(w.tags[at]);
    const qsizetype length = w.spans[at].end - w.spans[at].start;
    w.text.replace(w.spans[at].start, length, element);
    const qsizetype shift = element.size() - length;
    w.spans[at].end += shift;
    for (size_t i = at + 1; i < w.spans.size(); ++i) {
        w.spans[i].start += shift;
        w.spans[i].end += shift;
    }
    return true;
}

std::unique_ptr<TMemento> TOriginator::CreateMemento() const
{
    return std::make_unique<TMemento>(m_pageXml, m_step, m_spans);
}

void TOriginator::SetMemento(const TMemento& memento)
{
    m_pageXml = memento.PageXml();
    m_step = memento.Step();
    m_spans.clear();
    m_written = WrittenPage();
}

void TOriginator::Forget()
{
    m_step.chapter = -1;
    m_step.pageIndex = -1;
    m_written = WrittenPage();
}

void TCareTaker::EnsureBaseSnapshot(const Tpage& page, int chapter, int pageIndex, const QString& data)
{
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
    if (Count() >= MaxRecords)
        m_records.erase(m_records.begin());
    m_records.push_back(std::move(memento));
    m_position = Count() - 1;
    if (Count() > 1 && OnRecorded)
        OnRecorded();
}

bool TCareTaker::StepBack(Tpage* page, UndoStep& step)
{
    if (!CanUndo())
        return false;
    if (m_records[size_t(m_position)]->Kind() == UndoKind::Base)
        --m_position;
    const TMemento& memento = *m_records[size_t(m_position)];
    --m_position;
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
    m_originator.Forget();
}

qsizetype TCareTaker::MemoryUse() const
{
    qsizetype total = 0;
    for (const auto& record : m_records)
        total += record->Size();
    return total;
}

TCareTaker& UndoHistory()
{
    static TOriginator originator;
    static TCareTaker history(originator);
    return history;
}

} // namespace leafline
