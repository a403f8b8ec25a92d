/*
 * Drives an undo history of book pages and compares what it hands out with what was put in. The
 * table tests write a history as a short script: runScript turns the words into calls, gives the
 * page a width that names its version, and collects the answers as text to compare with the
 * expected line. The tests after the table call the history directly, for its size limit, the
 * exact XML of its records and the memory they share. Where changes are recorded, a base of the
 * page comes first.
 */
#include "pageeditor/UndoHistory.h"
#include "model/BookProj.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace leafline;

namespace {

// A page whose width tells its version, so that a handed-out copy names the state it holds.
void setVersion(Tpage& page, int version)
{
    // Version 6 gives width 6 and three elements: the picture and 6 % 4 = 2 texts. Both can be
    // read back from a copy, so a record that kept a wrong page shows up in the width or in the
    // element count.
    page.width = version;
    page.ClearItems();
    page.AddNew<Timg>()->AddSrc()->nodevalue = QStringLiteral("files/page.jpg");
    for (int i = 0; i < version % 4; ++i)
        page.AddNew<Ttxt>()->content = QStringLiteral("text %1").arg(i);
}

// The letters stand in the order of the enum values, so a change to the order of UndoKind must be
// followed here. The expected texts of the table rely on Modify being 1, Delete 3 and Add 4.
QString kindLetter(UndoKind kind)
{
    static const char* const letters = "BMVDAXYP";
    return QString(QChar::fromLatin1(letters[int(kind)]));
}

// Runs a script of history operations; each undo, redo and peek writes what it handed out.
//   B<page>:<v>  base snapshot of page (1, page) at version v
//   M|A|D<page>:<v>  a change of that kind on the page, element v, page at version v
//   U  undo    R  redo    P  peek at the present record    C  clear
struct ScriptRun {
    QStringList out;
    // Counts the OnRecorded calls. Changes raise it and base snapshots do not: B1:0 A1:1 M1:2
    // leaves three records and two notices.
    int notices = 0;
};

ScriptRun runScript(TCareTaker& history, const QString& script)
{
    ScriptRun run;
    history.OnRecorded = [&run] { ++run.notices; };
    Tpage page;
    for (const QString& op : script.split(u' ', Qt::SkipEmptyParts)) {
        const QChar c = op.at(0);
        if (op.size() > 1) {
            const int pageIndex = op.mid(1, op.indexOf(u':') - 1).toInt();
            const int version = op.mid(op.indexOf(u':') + 1).toInt();
            // The page must carry its new version before the history sees it, because the record
            // holds the state after the change. The version is also passed as the element number,
            // which ties a step to its page.
            setVersion(page, version);
            if (c == u'B')
                history.EnsureBaseSnapshot(page, 1, pageIndex);
            else
                history.RecordChange(page,
                                     c == u'M'   ? UndoKind::Modify
                                     : c == u'A' ? UndoKind::Add
                                                 : UndoKind::Delete,
                                     1, QString(), 0, version, pageIndex);
            continue;
        }
        Tpage scratch;
        UndoStep step;
        if (c == u'U' || c == u'R') {
            // Both directions hand out the page stored with the step that is undone or redone, not
            // the page an undo arrives at. Undoing M1:2 gives width 2, while a peek after it gives
            // v1.
            const bool done = c == u'U' ? history.StepBack(scratch, step) : history.StepForward(scratch, step);
            if (!done) {
                run.out << QStringLiteral("-");
                continue;
            }
            EXPECT_EQ(scratch.width(), step.element) << op.toStdString();
            EXPECT_EQ(scratch.Count(), 1 + step.element % 4);
            run.out << QStringLiteral("%1%2:%3").arg(kindLetter(step.kind)).arg(step.pageIndex).arg(step.element);
        } else if (c == u'P') {
            QString data;
            run.out << (history.PeekCurrent(scratch, data) ? QStringLiteral("v%1").arg(scratch.width())
                                                           : QStringLiteral("-"));
        } else if (c == u'C') {
            history.ClearHistory();
        }
    }
    // The callback refers to a local of this function while the history belongs to the caller, so
    // it has to be taken off before the return.
    history.OnRecorded = nullptr;
    return run;
}

// The answers in handedOut are parted by blanks, with - for a refused call. The last four fields
// are checked after the script has ended, and count includes the bases.
struct HistoryCase {
    const char* name;
    const char* script;
    const char* handedOut;
    bool canUndo;
    bool canRedo;
    int count;
    int notices;
};

// In NewChangeCutsTheRedoBranch the undo goes back to M1:1 and M1:9 takes the place of M1:2, so
// count stays at three while notices reaches three, and the redo is refused. With two pages, B1:0
// M1:1 B2:0 M2:1, the first undo stops at the base of page 2; the next one passes over that base
// and hands out M1:1.
const HistoryCase kHistoryCases[] = {
    // Add a text, drag it, recolour it, undo four times: the base is never undone.
    {"AddMoveColourThenUndoAll", "B1:0 A1:1 M1:2 M1:3 U U U U", "M1:3 M1:2 A1:1 -", false, true, 4, 3},
    {"UndoRestoresThePreviousRecord", "B1:0 A1:1 M1:2 U P U P", "M1:2 v1 A1:1 v0", false, true, 3, 2},
    {"NewChangeCutsTheRedoBranch", "B1:0 M1:1 M1:2 U M1:9 R U U", "M1:2 - M1:9 M1:1", false, true, 3, 3},
    {"ChangesOnTwoPagesUndoBoth", "B1:0 M1:1 B2:0 M2:1 U U R R", "M2:1 M1:1 M1:1 M2:1", true, false, 4, 3},
    {"RedoStepsOverTheBaseOfTheNextPage", "B1:0 M1:1 B2:5 M2:6 U U R P", "M2:6 M1:1 M1:1 v1", true, true, 4, 3},
    {"OneBasePerRunOfChangesOnAPage", "B1:0 M1:1 B1:7 M1:2 U P", "M1:2 v1", true, true, 3, 2},
    {"NothingToUndoOrRedo", "U R P", "- - -", false, false, 0, 0},
    {"ClearedHistoryTakesANewBaseOnTheSamePage", "B1:0 M1:1 C B1:1 M1:2 U U", "M1:2 -", false, true, 2, 2},
    // Undo back to a base, then change another page: the old base describes no step.
    {"BaseLeftWithoutChangesIsReplaced", "B1:0 M1:1 U B2:0 M2:1 U U", "M1:1 M2:1 -", false, true, 2, 2},
    // The undone change of page 2 leaves page 2 as the page of the present state.
    {"ChangeAfterUndoOnThePageOfThePresentState", "B1:0 M1:1 B2:0 M2:1 U M2:3 U U", "M2:1 M2:3 M1:1", false, true, 4,
     4},
    {"DeleteAndAddKindsAreHandedOut", "B3:0 D3:1 A3:2 U U", "A3:2 D3:1", false, true, 3, 2},
};

class UndoHistoryTable : public ::testing::TestWithParam<HistoryCase> { };

TEST_P(UndoHistoryTable, Script)
{
    const HistoryCase& c = GetParam();
    TOriginator originator;
    TCareTaker history(originator);
    const ScriptRun run = runScript(history, QString::fromLatin1(c.script));
    EXPECT_EQ(run.out.join(u' '), QString::fromLatin1(c.handedOut));
    EXPECT_EQ(history.CanUndo(), c.canUndo);
    EXPECT_EQ(history.CanRedo(), c.canRedo);
    EXPECT_EQ(history.Count(), c.count);
    EXPECT_EQ(run.notices, c.notices);
}

INSTANTIATE_TEST_SUITE_P(UndoHistory, UndoHistoryTable, ::testing::ValuesIn(kHistoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UndoHistory, KeepsAtMost301RecordsDroppingTheOldest)
{
    TOriginator originator;
    TCareTaker history(originator);
    Tpage page;
    setVersion(page, 0);
    history.EnsureBaseSnapshot(page, 1, 0);
    // The base and 400 changes make 401 records. The limit of 301 pushes out the first hundred,
    // the base and changes 1 to 99, so change 100 becomes the oldest and takes the part of the
    // base.
    for (int i = 1; i <= 400; ++i) {
        setVersion(page, i);
        history.RecordChange(page, UndoKind::Modify, 1, QString(), 0, i, 0);
        ASSERT_LE(history.Count(), TCareTaker::MaxRecords);
    }
    EXPECT_EQ(history.Count(), 301);
    EXPECT_EQ(history.Record(0).Step().element, 100);
    EXPECT_EQ(history.Record(300).Step().element, 400);
    Tpage scratch;
    UndoStep step;
    int undone = 0;
    // Undoes 400 down to 101, which is 300 steps. The call that ends the loop returns false and
    // has to leave step untouched, or the check for 101 below would fail.
    while (history.StepBack(scratch, step))
        ++undone;
    EXPECT_EQ(undone, 300);
    EXPECT_EQ(step.element, 101);
    QString data;
    ASSERT_TRUE(history.PeekCurrent(scratch, data));
    EXPECT_EQ(scratch.width(), 100);
}

TEST(UndoHistory, RecordsCarryEveryPropertyChildAndTheDataText)
{
    TOriginator originator;
    TCareTaker history(originator);
    Tpage page;
    page.landscape = true;
    page.bgcolor = 0x123456;
    page.AddNew<Timg>()->AddSrc()->nodevalue = QStringLiteral("files/page.jpg");
    auto* text = page.AddNew<Tdytxt>();
    text->content = QStringLiteral("Grüße <b>&amp;</b>\n\"quoted\"");
    text->src = QStringLiteral("elements/dytext/Introduction.swf");
    text->action->actionid = 2;
    text->action->url = QStringLiteral("https://example.org/?a=1&b=2");
    text->effenter->funname = QStringLiteral("fadeIn");
    auto* shape = page.AddNew<Tarea>();
    shape->color = 0x4F81BD;
    shape->rotation = -45;
    const QString before = page.ToXml();

    history.EnsureBaseSnapshot(page, 0, 2);
    // The record is taken while the element is still on the page, so the undone step hands out the
    // page with it. The delete that follows changes the live page and shows that the record keeps
    // its own state.
    history.RecordChange(page, UndoKind::Delete, 0, QStringLiteral("seite|größe|"), 0, 1, 2);
    page.DeleteItem(1);

    Tpage restored;
    UndoStep step;
    ASSERT_TRUE(history.StepBack(restored, step));
    EXPECT_EQ(restored.ToXml(), before);
    EXPECT_EQ(step.kind, UndoKind::Delete);
    EXPECT_EQ(step.chapter, 0);
    EXPECT_EQ(step.pageIndex, 2);
    EXPECT_EQ(step.data, QStringLiteral("seite|größe|"));
    EXPECT_TRUE(restored.landscape());
    EXPECT_EQ(restored.Element(1)->ClassName(), std::string("Tdytxt"));

    // One element alone, read from the record, is the element as it was.
    const TMemento& record = history.Record(1);
    for (int i = 0; i < restored.Count(); ++i) {
        const std::unique_ptr<TBaseElem> element = record.CopyElement(i);
        ASSERT_TRUE(element) << i;
        EXPECT_STREQ(element->ClassName(), restored.Element(i)->ClassName());
        EXPECT_EQ(element->ToXml(), restored.Element(i)->ToXml());
    }
    EXPECT_EQ(record.CopyElement(3), nullptr);
    EXPECT_EQ(record.CopyElement(-1), nullptr);
}

TEST(UndoHistory, ARecordOfOneElementsChangeHoldsThePageAsAWholeCopyWould)
{
    TOriginator originator;
    TCareTaker history(originator);
    Tpage page;
    page.bgcolor = 0x123456;
    page.AddNew<Timg>()->AddSrc()->nodevalue = QStringLiteral("files/page.jpg");
    for (int i = 0; i < 3; ++i) {
        auto* text = page.AddNew<Tdytxt>();
        text->content = QStringLiteral("text %1").arg(i);
        text->action->actionid = 2;
        text->action->url = QStringLiteral("https://example.org/?a=%1&b=2").arg(i);
    }
    page.AddNew<Tarea>()->color = 0x4F81BD;
    Tpage other;
    // Copied before the first step, so it lacks what the steps do to page. Recording it later
    // under the same chapter and page index gives the history an object that the previous record
    // does not match.
    other.AssignContent(page);
    auto text = [&page](int i) { return static_cast<Tdytxt*>(page.Element(i)); };

    // Each step changes the page, then records; the record must hold the page as it is.
    const struct {
        const char* what;
        std::function<void()> change;
        bool oneElement;
        int element;
    } steps[] = {
        {"base", [] {}, false, 0},
        {"longer text with markup", [&] { text(2)->content = QStringLiteral("Grüße <b>&amp;</b>\n\"quoted\" 'x'"); },
         true, 2},
        {"shorter text", [&] { text(2)->content = QStringLiteral("x"); }, true, 2},
        {"first element moved", [&] { text(1)->left = 417; }, true, 1},
        {"last element resized", [&] { page.Element(4)->width = 3; }, true, 4},
        {"the page picture", [&] { static_cast<Timg*>(page.Element(0))->Src(0)->nodevalue = QStringLiteral("b.png"); },
         true, 0},
        {"an element added", [&] { page.AddNew<Ttxt>()->content = QStringLiteral("new"); }, false, 5},
        {"the new element", [&] { page.Element(5)->top = 9; }, true, 5},
        {"an element deleted", [&] { page.DeleteItem(1); }, false, 1},
        {"after the delete", [&] { text(2)->caption = QStringLiteral("renamed & <so>"); }, true, 2},
        {"layers swapped", [&] { page.MoveItem(1, 2); }, false, 1},
        {"after the move", [&] { page.Element(1)->left = 1; }, true, 1},
    };
    // The steps build on each other and indexes move with them: after DeleteItem(1), text(2) is
    // the text that stood at 3. Reordering the steps could make the cast in text() hit another
    // type.
    for (const auto& s : steps) {
        s.change();
        if (s.oneElement)
            history.RecordElementChange(page, UndoKind::Modify, 1, QString(), s.element, 0);
        else
            history.RecordChange(page, s.what == std::string("base") ? UndoKind::Base : UndoKind::Add, 1, QString(), 0,
                                 s.element, 0);
        const TMemento& record = history.Record(history.Count() - 1);
        EXPECT_EQ(QString::fromUtf8(record.PageXml()), page.ToXml(QStringLiteral("page"))) << s.what;
        // Each element read back alone is the element as it is.
        for (int i = 0; i < page.Count(); ++i) {
            const std::unique_ptr<TBaseElem> element = record.CopyElement(i);
            ASSERT_TRUE(element) << s.what << ' ' << i;
            EXPECT_EQ(element->ToXml(), page.Element(i)->ToXml()) << s.what << ' ' << i;
        }
        EXPECT_EQ(record.CopyElement(page.Count()), nullptr);
    }

    // A copy of the page (another object at the same place in the book), and the page after an
    // undo: both written whole.
    other.Element(2)->left = 77;
    // Element 1 is named here although element 2 was changed, and this page differs from the last
    // record in more places. Taking over the rest of the last record would give wrong text.
    history.RecordElementChange(other, UndoKind::Modify, 1, QString(), 1, 0);
    EXPECT_EQ(QString::fromUtf8(history.Record(history.Count() - 1).PageXml()), other.ToXml(QStringLiteral("page")));
    UndoStep step;
    // A null page asks for the step alone. The next change takes the place of the undone one, so
    // the last index is again the record just made.
    ASSERT_TRUE(history.StepBack(nullptr, step));
    page.Element(1)->left = 2;
    history.RecordElementChange(page, UndoKind::Modify, 1, QString(), 1, 0);
    EXPECT_EQ(QString::fromUtf8(history.Record(history.Count() - 1).PageXml()), page.ToXml(QStringLiteral("page")));
}

} // namespace

TEST(UndoHistory, RecordsOfOneElementChangesStayExactAndShareThePageText)
{
    TOriginator originator;
    TCareTaker history(originator);
    Tpage page;
    page.AddNew<Timg>()->AddSrc()->nodevalue = QStringLiteral("files/page.jpg");
    for (int i = 1; i <= 40; ++i)
        page.AddNew<Ttxt>()->content = QStringLiteral("Größe %1 – text").arg(i);
    history.EnsureBaseSnapshot(page, 0, 3);
    // Holds the page text for the record of the same index: the base, then two rounds of 40
    // changes, 81 in total. That is below the limit of 301, so no record is dropped and the
    // indexes keep matching.
    std::vector<QString> expected{page.ToXml(QStringLiteral("page"))};
    // Every element changes twice, the second time with a text much longer than before: the
    // changes pile up beyond what a record keeps apart from its page text.
    for (int round = 0; round < 2; ++round) {
        // Element 0 is the picture, which must not be cast to Ttxt.
        for (int i = 1; i < page.Count(); ++i) {
            auto* text = static_cast<Ttxt*>(page.Element(i));
            text->left = round * 100 + i;
            if (round == 1)
                text->content = QString(300, QChar(u'ü'));
            history.RecordElementChange(page, UndoKind::Modify, 0, QString(), i, 3);
            expected.push_back(page.ToXml(QStringLiteral("page")));
        }
    }
    ASSERT_EQ(history.Count(), int(expected.size()));
    for (int r = 0; r < history.Count(); ++r) {
        const TMemento& record = history.Record(r);
        ASSERT_EQ(QString::fromUtf8(record.PageXml()), expected[size_t(r)]) << r;
        Tpage copy;
        record.CopyPageTo(copy);
        ASSERT_EQ(copy.Count(), page.Count()) << r;
        const int element = record.Step().element;
        if (element > 0)
            EXPECT_EQ(record.CopyElement(element)->ToXml(), copy.Element(element)->ToXml()) << r;
    }
    // Undone to the start and redone to the end, element by element, the page comes back.
    UndoStep step;
    while (history.CanUndo())
        history.StepBack(nullptr, step);
    while (history.CanRedo())
        history.StepForward(nullptr, step);
    EXPECT_EQ(QString::fromUtf8(history.Record(history.HistoryPosition()).PageXml()), expected.back());

    // The records share the text of the unchanged elements: far less than a copy each.
    const qsizetype pageBytes = page.ToXml(QStringLiteral("page")).toUtf8().size();
    // With 81 records the limit is about twenty full pages, measured at the final and longest
    // text.
    EXPECT_LT(history.MemoryUse(), pageBytes * history.Count() / 4);
}
