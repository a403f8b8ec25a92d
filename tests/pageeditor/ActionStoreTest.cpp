#include "pageeditor/ActionStore.h"
#include "model/BookProj.h"
#include "pageeditor/UndoHistory.h"

#include <gtest/gtest.h>

using namespace leafline;

// Undoing an action change looks for the side values the element had before it: they belong
// to that element only, never to another element whose action changed on the same page.
TEST(ActionStoreTest, SideValuesBeforeAnActionStepAreThoseOfTheSameElement)
{
    struct Step {
        UndoKind kind;
        int element;
        const char* data;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps; // recorded on page (0, 0); the last one is undone
        const char* expected;
    };
    const Case cases[] = {
        {"base taken for this element", {{UndoKind::Base, 0, "b*X"}, {UndoKind::Action, 2, "n*X"}}, "b*X"},
        {"earlier change of the element",
         {{UndoKind::Base, 0, "b*X"},
          {UndoKind::Action, 2, "one"},
          {UndoKind::Modify, 2, ""},
          {UndoKind::Action, 2, "two"}},
         "one"},
        {"another element's base and change",
         {{UndoKind::Base, 0, "other"}, {UndoKind::Action, 1, "other2"}, {UndoKind::Action, 2, "mine"}},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TOriginator originator;
        TCareTaker history(originator);
        Tpage page;
        page.AddNew<Timg>();
        for (const Step& s : c.steps) {
            if (s.kind == UndoKind::Base)
                history.EnsureBaseSnapshot(page, 0, 0, QString::fromLatin1(s.data));
            else
                history.RecordChange(page, s.kind, 0, QString::fromLatin1(s.data), 0, s.element, 0);
        }
        UndoStep undone;
        ASSERT_TRUE(history.StepBack(nullptr, undone));
        EXPECT_EQ(ActionSideTextBefore(history, undone), QLatin1String(c.expected));
    }
}
