/*
 * Feeds input and movie paths to hosts derived from TShockwaveFlashEx and checks what comes out.
 * Input goes in through HandleInput; its return value tells whether the movie is denied the input,
 * while the On... callbacks show which events fired and in what order. A pressed state lives in
 * the host between calls, so the result of a release depends on the calls before it. Loading is
 * checked through the recorded list of loads, and a throwing call handler must not let its
 * exception out.
 */
#include "QtPrinting.h"
#include "flash/ScriptedMovieHost.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace leafline;

namespace {

// Replaces the two menu hooks, so a test can switch the popup on and read back each position it
// was asked to appear at.
class PopupHost : public ScriptedMovieHost {
public:
    bool popupAttached = false;
    QList<QPoint> shownAt;

protected:
    bool HasPopupMenu() const override { return popupAttached; }
    void ShowPopupMenu(QPoint position) override { shownAt.append(position); }
};

struct EventLog {
    QStringList events;
    // The lambdas capture this, so the log must stay alive and in place for as long as the host
    // may fire events.
    void attach(TShockwaveFlashEx& host)
    {
        host.OnMouseDown = [this](Qt::KeyboardModifiers, int x, int y) {
            events << QStringLiteral("down %1,%2").arg(x).arg(y);
        };
        host.OnMouseUp = [this](Qt::KeyboardModifiers, int, int) { events << QStringLiteral("up"); };
        // The modifiers are recorded for moves alone: with Shift held, a move to (3,4) gives "move
        // 3,4 shift", and without it "move 3,4".
        host.OnMouseMove = [this](Qt::KeyboardModifiers m, int x, int y) {
            events << QStringLiteral("move %1,%2%3").arg(x).arg(y).arg(m & Qt::ShiftModifier ? " shift" : "");
        };
        host.OnClick = [this] { events << QStringLiteral("click"); };
        host.OnMouseEnter = [this] { events << QStringLiteral("enter"); };
        host.OnMouseLeave = [this] { events << QStringLiteral("leave"); };
        host.OnKeyDown = [this](int key, Qt::KeyboardModifiers) { events << QStringLiteral("key %1").arg(key); };
    }
};

} // namespace

TEST(TShockwaveFlashEx, InputRulesFireEventsAndDecideWhatReachesTheMovie)
{
    using In = FlashInput;
    struct Step {
        In input;
        const char* event; // "" when no event fires
        // Expected return value of HandleInput: true when the input is kept from the movie.
        bool swallowed;
    };
    struct Case {
        const char* what;
        bool menu;
        bool lock;
        std::vector<Step> steps;
    };
    // The steps of one case run on the same host, so order matters: down followed by up gives
    // "up|click", while an up on its own gives just "up".
    const Case cases[] = {
        {"plain click",
         true,
         false,
         {{In::MouseMove, "move 3,4 shift", false},
          {In::LeftButtonDown, "down 3,4", false},
          {In::LeftButtonUp, "up|click", false}}},
        {"release without press is no click", true, false, {{In::LeftButtonUp, "up", false}}},
        {"right press marks pressed, so a following left release clicks",
         true,
         false,
         {{In::RightButtonDown, "", false}, {In::LeftButtonUp, "up|click", false}}},
        {"menu off swallows the right press only",
         false,
         false,
         {{In::RightButtonDown, "", true}, {In::RightButtonUp, "", false}, {In::RightButtonDoubleClick, "", false}}},
        {"locked clicks keep events but not the movie",
         true,
         true,
         {{In::LeftButtonDown, "down 3,4", true},
          {In::LeftButtonUp, "up|click", true},
          {In::LeftButtonDoubleClick, "", true},
          {In::RightButtonDown, "", false},
          {In::RightButtonUp, "", true},
          {In::MouseMove, "move 3,4 shift", false},
          {In::MouseWheel, "", false}}},
        {"keys, enter and leave pass",
         false,
         true,
         {{In::KeyDown, "key 65", false},
          {In::MouseEnter, "enter", false},
          {In::MouseLeave, "leave", false},
          {In::Other, "", false}}},
    };
    for (const Case& c : cases) {
        // A new host for each case, so that a press left over from one case cannot turn the first
        // release of the next into a click.
        ScriptedMovieHost host;
        EventLog log;
        log.attach(host);
        host.SetMenu(c.menu);
        host.SetLockMouseClick(c.lock);
        for (const Step& step : c.steps) {
            log.events.clear();
            // Every step uses Shift, the point (3,4) and key 65, which is where the numbers in the
            // expected event texts come from.
            const bool swallowed = host.HandleInput(step.input, Qt::ShiftModifier, QPoint(3, 4), 65);
            EXPECT_EQ(swallowed, step.swallowed) << c.what << " / input " << int(step.input);
            // Two events from one input are joined in firing order, as in "up|click". An empty log
            // joins to an empty string and so matches "".
            EXPECT_EQ(log.events.join(u'|'), QString::fromUtf8(step.event)) << c.what << " / input " << int(step.input);
        }
    }
}

TEST(TShockwaveFlashEx, RightReleaseShowsAttachedPopupOnlyAfterAPress)
{
    PopupHost host;
    host.popupAttached = true;
    host.HandleInput(FlashInput::RightButtonUp, {}, QPoint(1, 1));
    EXPECT_TRUE(host.shownAt.isEmpty());
    host.HandleInput(FlashInput::RightButtonDown, {}, QPoint(5, 6));
    host.HandleInput(FlashInput::RightButtonUp, {}, QPoint(7, 8));
    // The menu opens where the button was released, (7,8), and not where it went down, (5,6).
    EXPECT_EQ(host.shownAt, QList<QPoint>{QPoint(7, 8)});
    // The press was used up by the menu: no click on the next left release.
    bool clicked = false;
    host.OnClick = [&] { clicked = true; };
    host.HandleInput(FlashInput::LeftButtonUp);
    EXPECT_FALSE(clicked);
}

class MovieLoadTest : public test::TempFolderTest { };

TEST_F(MovieLoadTest, NoneUnloadsAndWritingAPathAgainReloads)
{
    const QString movie = tempDir() + QStringLiteral("book.swf");
    QFile file(movie);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Three bytes are enough, because the test looks at which loads are requested and never at a
    // played movie.
    file.write("FWS");
    file.close();

    ScriptedMovieHost host;
    EXPECT_FALSE(host.HasMovie());
    host.SetMovie(movie);
    host.SetMovie(TShockwaveFlashEx::NoMovie());
    host.SetMovie(movie);
    host.Reload();
    host.SetMovie(tempDir() + QStringLiteral("missing.swf"));
    // Entries in order: the first load, the unload by NoMovie, the second load, then an unload and
    // a load from Reload, and last the unload caused by the missing file. An empty string stands
    // for an unload.
    EXPECT_EQ(host.Loads(), (QStringList{movie, QString(), movie, QString(), movie, QString()}));
    EXPECT_FALSE(host.HasMovie());
    host.SetMovie(TShockwaveFlashEx::NoMovie());
    EXPECT_EQ(host.Movie(), QStringLiteral("None.swf"));
}

TEST(TShockwaveFlashEx, AThrowingCallHandlerIsContainedAtTheHost)
{
    ScriptedMovieHost host;
    int calls = 0;
    host.OnFlashCall = [&](const QString&) {
        // Counted before the throw, so a count of 1 proves that the handler really ran and that
        // the exception was stopped afterwards.
        ++calls;
        throw LeaflineError(QStringLiteral("bad request"));
    };
    EXPECT_NO_THROW(host.RaiseFlashCall(QStringLiteral("<invoke")));
    EXPECT_EQ(calls, 1);
}
