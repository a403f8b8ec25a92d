#pragma once
// The page editor's undo history: one linear list of page snapshots (the memento pattern).
//
// TMemento is one record: a full copy of the page concerned (kept as its XML text, which is
// what the movie receives anyway; records of one-element changes share the text of the rest
// of the page with the record they follow), the kind of the
// change, the page's address and the element indexes the change concerns. TOriginator holds
// the state about to be recorded and remembers the page of the last record, so that a
// series of changes on one page costs a single base snapshot. TCareTaker owns the list and
// the position of the present state in it.
//
// A base snapshot is the page before its first change; stepping back never stops on one, so
// the oldest change of a page is undone by restoring from the base behind it.
#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace leafline {

class TBaseElem;
class Tpage;

enum class UndoKind {
    Base = 0,       // the page before the first change on it
    Modify = 1,     // an element's properties changed (page after the change)
    Move = 2,       // an element changed its layer: element = old index, extra = new index
    Delete = 3,     // an element is about to be removed (page still holding it)
    Add = 4,        // an element was added (page with the new element)
    Action = 5,     // an element's click action changed
    ModifyData = 6, // an element changed together with its data file (photo list, playlist)
    PageProps = 7,  // the page's own properties changed
};

// The fields of one record besides its page copy.
struct UndoStep {
    UndoKind kind = UndoKind::Base;
    int chapter = -1;
    int pageIndex = -1;
    int element = 0;
    int extra = 0;
    QString data;
    // For a change that rewrites a data file (a photo list, a playlist, action side values):
    // that text before the change, which undo writes back (empty: not known to the change).
    QString dataBefore;
};

// Where one element of a page lies in the page's XML text, in bytes.
struct ElementSpan {
    int start = 0;
    int end = 0;
};

// One element's text that differs from the text a record's page copy is based on.
struct ElementPatch {
    int element = 0;
    QByteArray text;
};

// A page copy as XML text: a text written whole once (shared by the records that are based on
// it) with the elements changed since then. Consecutive changes of single elements of one page
// then cost the changed elements' text only, not a new copy of the whole page.
struct PageText {
    QByteArray base;
    // Where each element lies in base (null when not known: then there are no patches).
    std::shared_ptr<const std::vector<ElementSpan>> spans;
    std::vector<ElementPatch> patches; // by element index, ascending
};

class TMemento {
public:
    TMemento(PageText page, const UndoStep& step);

    // The record's fields with its data text.
    UndoStep Step() const;
    UndoKind Kind() const { return m_step.kind; }
    // Rebuilds the recorded page into page (all its attributes and elements are replaced).
    void CopyPageTo(Tpage& page) const;
    // A copy of one element of the recorded page (nullptr when the page has no such
    // element): only that element is read, which is what undoing a change of it needs.
    std::unique_ptr<TBaseElem> CopyElement(int index) const;
    // The recorded page's XML text.
    QByteArray PageXml() const;
    const PageText& Text() const { return m_page; }
    // Bytes held by this record (page text, counted whole also where it is shared, and data).
    qsizetype Size() const;
    // Bytes of the page text this record may share with others.
    qsizetype SharedSize() const { return m_page.base.size(); }

private:
    PageText m_page;
    UndoStep m_step;         // without the data texts, which are kept once, below
    QByteArray m_data;       // the data text as 8-bit (UTF-8) text
    QByteArray m_dataBefore; // the same of the text before the change
};

class TOriginator {
public:
    // Takes a copy of page and the step's fields as the state to record next.
    void SetState(const Tpage& page, const UndoStep& step);
    // The same when, since the last state taken, only the step's element of that same page
    // changed: then only that element is written anew (the rest of the copy is shared with
    // the last state when it was taken of this page object with the same elements).
    void SetElementState(const Tpage& page, const UndoStep& step);
    std::unique_ptr<TMemento> CreateMemento() const;
    // Takes every field back from a record (undo and redo do, so that the next change
    // knows which page the present state belongs to).
    void SetMemento(const TMemento& memento);
    // The page of the last state taken; (-1, -1) at first and after Forget.
    int Chapter() const { return m_step.chapter; }
    int PageIndex() const { return m_step.pageIndex; }
    void Forget();

private:
    // The page object last written whole, with its elements and their tags: a change of one
    // element of that same page (same elements in the same order) then writes that element
    // alone.
    struct WrittenPage {
        const Tpage* page = nullptr;
        std::vector<const TBaseElem*> elements;
        std::vector<QString> tags;
    };
    void writeWholePage(const Tpage& page);
    bool writeOneElement(const Tpage& page, int index);
    // Writes the patches into a new base text (when they have grown large against it).
    void rebase();

    PageText m_text;
    UndoStep m_step;
    WrittenPage m_written;
};

class TCareTaker {
public:
    // The list never holds more than this many records.
    static constexpr int MaxRecords = 301;

    explicit TCareTaker(TOriginator& originator) : m_originator(originator) { }

    // Records a base snapshot of page when (chapter, pageIndex) is not the page of the
    // last record; otherwise does nothing. A base snapshot that no change followed is
    // replaced by the next one: it describes no step.
    void EnsureBaseSnapshot(const Tpage& page, int chapter, int pageIndex, const QString& data = QString());
    void RecordChange(const Tpage& page, UndoKind kind, int chapter, const QString& data, int extra, int element,
                      int pageIndex, const QString& dataBefore = QString());
    // RecordChange of a change of one element alone since the last record (a move, resize, a
    // property or text of it): the record's copy of the page is made without writing the
    // other elements again.
    void RecordElementChange(const Tpage& page, UndoKind kind, int chapter, const QString& data, int element,
                             int pageIndex, const QString& dataBefore = QString());

    bool CanUndo() const { return m_position >= 1; }
    bool CanRedo() const { return m_position < Count() - 1; }
    // Undo: hands out the record describing the present state (the record before it when
    // that is a base snapshot) and moves the position back behind it. False when there is
    // nothing to undo.
    bool StepBack(Tpage& page, UndoStep& step) { return StepBack(&page, step); }
    // The same without reading the page copy (nullptr); the record handed out is then
    // Record(HistoryPosition() + 1).
    bool StepBack(Tpage* page, UndoStep& step);
    // The page copy and the data of the record at the position (the state an undo returns
    // to). False when the list is empty.
    bool PeekCurrent(Tpage& page, QString& data) const;
    // Redo: moves forward to the next record (past a base snapshot) and hands it out.
    bool StepForward(Tpage& page, UndoStep& step) { return StepForward(&page, step); }
    // Without reading the page copy (nullptr); the record handed out is Record(HistoryPosition()).
    bool StepForward(Tpage* page, UndoStep& step);
    void ClearHistory();

    int Count() const { return static_cast<int>(m_records.size()); }
    int HistoryPosition() const { return m_position; }
    const TMemento& Record(int index) const { return *m_records.at(static_cast<size_t>(index)); }
    // Bytes held by all records (a page text shared by several records counted once).
    qsizetype MemoryUse() const;

    // Runs after a record was added while the list holds more than one record (the editor
    // then enables Undo and disables Redo).
    std::function<void()> OnRecorded;

private:
    void record(const Tpage& page, const UndoStep& step, bool oneElement = false);

    TOriginator& m_originator;
    std::vector<std::unique_ptr<TMemento>> m_records;
    int m_position = -1;
};

// The history of the process: one originator and one care-taker.
TCareTaker& UndoHistory();

} // namespace leafline
