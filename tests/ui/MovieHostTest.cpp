// The web movie host against a small stand-in page for the runtime: requests both ways,
// re-entrant calls, failures and time limits, reloading, and the input rules.
#include "flash/FlashParamHandler.h"
#include "flash/ui/WebMovieHost.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMouseEvent>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace leafline;

namespace {

// Keeps the event loop turning while it waits, because the page's answers and events arrive
// through it; a plain sleep would never see them. The condition is tested once more at the end, so
// one met in the last pass still counts.
template <typename Predicate>
bool waitFor(Predicate done, int milliseconds = 20000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Builds the XML of a call with string arguments, the form in which CallFunction takes it.
QString request(const QString& name, const QStringList& strings = {})
{
    TFlashParamMerger merger(name);
    for (const QString& s : strings)
        merger.AddString(s);
    return merger.GetInvokeXml();
}

class MovieHostTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        // The space in the name matters: the page must receive it as %20, which the first test
        // checks against the encoded URL.
        movie = tempDir() + QStringLiteral("book one.swf");
        QFile file(movie);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("FWS");
        file.close();

        host = std::make_unique<WebMovieHost>();
        host->resize(400, 300);
        host->show();
        host->SetRuntimePage(sourceDir() + QStringLiteral("tests/flash/fixtures/movie_page.html"));
        // The name is recorded before onCall runs, so a handler finds its own event already
        // counted.
        host->OnFlashCall = [this](const QString& r) {
            const TFlashParamParser parser(r, TFlashParamParser::Variant::PageEditor);
            received.append(parser.GetFunctionName());
            if (onCall)
                onCall(parser);
        };
    }
    // Members are destroyed in reverse order, so received and onCall would go before host. Ending
    // the host here keeps a late event from reaching them.
    void TearDown() override { host.reset(); }

    // Loads the movie and waits for the page's "de_complete".
    void loadMovie()
    {
        // SetMovie returns before the page is ready. Counting from the earlier total makes a
        // second load wait for its own event and not be satisfied by the first one's.
        const qsizetype before = received.count(QStringLiteral("de_complete"));
        host->SetMovie(movie);
        ASSERT_TRUE(waitFor([&] { return received.count(QStringLiteral("de_complete")) > before; }));
    }

    QString movie;
    std::unique_ptr<WebMovieHost> host;
    QStringList received;
    // Empty unless a test sets it. Handlers capture locals of the test by reference, so they must
    // not be called after it ends.
    std::function<void(const TFlashParamParser&)> onCall;
};

} // namespace

TEST_F(MovieHostTest, StartsTheRuntimeForTheMovieAndCarriesRequestsBothWays)
{
    loadMovie();
    EXPECT_EQ(host->CallFunction(request(QStringLiteral("query"), {QStringLiteral("movie")})),
              QUrl::fromLocalFile(movie).toString(QUrl::FullyEncoded));
    EXPECT_EQ(host->CallFunction(request(QStringLiteral("query"), {QStringLiteral("host")})), QStringLiteral("qt"));

    // Mixes characters that are special in XML or in script strings with accented and Chinese ones
    // and a line break. They must come back unchanged, joined to the second argument by "|".
    const QString tricky = QStringLiteral("a<b & \"c\" \u00e9\u4e2d ]]> \\ '\n'");
    EXPECT_EQ(host->CallFunction(request(QStringLiteral("echo"), {tricky, QStringLiteral("x")})),
              tricky + QStringLiteral("|x"));
    // A function that gives no answer yields an empty string and does not raise.
    EXPECT_EQ(host->CallFunction(request(QStringLiteral("nothing"))), QString());
}

// Covers both directions of nesting: the program calls the page from inside an event, and the page
// raises an event while the program waits for an answer. With one event loop serving both, a wait
// that blocked it would never end.
TEST_F(MovieHostTest, CallsFromInsideAMovieEventAndEventsDuringACallDoNotDeadlock)
{
    QString answerInsideEvent;
    onCall = [&](const TFlashParamParser& parser) {
        if (parser.GetFunctionName() == QStringLiteral("de_complete"))
            try {
                // The error is caught here and kept as the answer, because the host contains what
                // a handler raises and the cause would otherwise be missing from the failed
                // comparison.
                answerInsideEvent = host->CallFunction(request(QStringLiteral("echo"), {QStringLiteral("inside")}));
            } catch (const LeaflineError& e) {
                answerInsideEvent = e.message();
            }
    };
    loadMovie();
    EXPECT_EQ(answerInsideEvent, QStringLiteral("inside"));

    // The page calls back while the program waits for its answer.
    QStringList pingArguments;
    onCall = [&](const TFlashParamParser& parser) {
        if (parser.GetFunctionName() == QStringLiteral("de_ping")) {
            // The event's own argument comes first and the nested echo is added behind it, which
            // gives "p1", "nested".
            pingArguments = parser.Params();
            // A call of our own from inside that event.
            pingArguments.append(host->CallFunction(request(QStringLiteral("echo"), {QStringLiteral("nested")})));
        }
    };
    EXPECT_EQ(host->CallFunction(request(QStringLiteral("ping"), {QStringLiteral("p1")})), QStringLiteral("pong"));
    // The answer "pong" may be back before the event has been delivered, so the test waits for it
    // separately.
    ASSERT_TRUE(waitFor([&] { return !pingArguments.isEmpty(); }));
    EXPECT_EQ(pingArguments, (QStringList{QStringLiteral("p1"), QStringLiteral("nested")}));
}

// Each failure is followed by a call that must work, to show that an error, a time limit or bad
// input leaves no lasting state in the host.
TEST_F(MovieHostTest, FailedCallsRaiseAndLeaveTheHostUsable)
{
    EXPECT_THROW(host->CallFunction(request(QStringLiteral("echo"))), FlashCallError); // no movie yet
    loadMovie();
    EXPECT_THROW(host->CallFunction(request(QStringLiteral("no_such_function"))), FlashCallError);

    // A page that does not answer in time.
    host->SetCallTimeout(200);
    EXPECT_THROW(host->CallFunction(request(QStringLiteral("hang"), {QStringLiteral("1500")})), FlashCallError);
    // A wider limit, as the page may still be busy with the hang. The answer "after" also shows
    // that a late reply to the earlier call is not taken for this one's.
    host->SetCallTimeout(10000);
    EXPECT_EQ(host->CallFunction(request(QStringLiteral("echo"), {QStringLiteral("after")})), QStringLiteral("after"));

    // A malformed request from the page: the handler raises, the host contains it.
    const QString garbage = QStringLiteral("<invoke name=\"x\"><arguments><string>a</arguments>");
    // The page sends the text back as a request of its own. Its string element is never closed, so
    // parsing fails in the handler, and that failure must not surface in this call.
    EXPECT_NO_THROW(host->CallFunction(request(QStringLiteral("raw"), {garbage})));
    // The same route with a well-formed request, to show that events still get through.
    EXPECT_NO_THROW(host->CallFunction(request(QStringLiteral("raw"), {request(QStringLiteral("de_after"))})));
    ASSERT_TRUE(waitFor([&] { return received.contains(QStringLiteral("de_after")); }));
}

TEST_F(MovieHostTest, AStoppedPageFailsCallsAtOnceUntilTheMovieIsLoadedAgain)
{
    loadMovie();
    host->SetCallTimeout(60000); // a wait for the time limit would show as a hanging test
    // Emits the signal by hand, so the host takes the page for dead while the real process still
    // runs. Calls must then fail at once until a new load.
    emit host->view()->page()->renderProcessTerminated(QWebEnginePage::CrashedTerminationStatus, 11);
    EXPECT_THROW(host->CallFunction(request(QStringLiteral("echo"), {QStringLiteral("x")})), FlashCallError);
    loadMovie();
    EXPECT_EQ(host->CallFunction(request(QStringLiteral("echo"), {QStringLiteral("x")})), QStringLiteral("x"));
}

TEST_F(MovieHostTest, NoneUnloadsAndTheSamePathLoadsAgain)
{
    loadMovie();
    EXPECT_EQ(host->CallFunction(request(QStringLiteral("as_bookprop"), {QStringLiteral("k"), QStringLiteral("v")})),
              QString());
    // Unloading must make calls fail as they do before the first load, and must also let the same
    // path be loaded again without being taken for unchanged.
    host->SetMovie(TShockwaveFlashEx::NoMovie());
    EXPECT_EQ(host->Movie(), QStringLiteral("None.swf"));
    EXPECT_THROW(host->CallFunction(request(QStringLiteral("echo"))), FlashCallError);
    loadMovie();
    // A fresh page: the value sent to the first one is gone.
    EXPECT_EQ(host->CallFunction(request(QStringLiteral("getprop"), {QStringLiteral("k")})), QString());
    // One event for each of the two loads; unloading sends none.
    EXPECT_EQ(received.count(QStringLiteral("de_complete")), 2);
}

TEST_F(MovieHostTest, LockedClicksDoNotReachThePage)
{
    loadMovie();
    // QWebEngineView hands its input to an inner widget, its focus proxy. Events sent to the view
    // itself would not reach the page.
    QWidget* target = host->view()->focusProxy();
    ASSERT_NE(target, nullptr);
    int clicks = 0;
    host->OnClick = [&] { ++clicks; };
    auto click = [&] {
        const QPointF at(50, 50);
        QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // On release the left button is the one that changed, but none is held any longer, hence
        // NoButton as the state.
        QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    };
    auto pageClicks = [&] { return host->CallFunction(request(QStringLiteral("clicks"))).toInt(); };

    click();
    // The page handles input in its own process, so its count is asked for repeatedly until it
    // catches up.
    ASSERT_TRUE(waitFor([&] { return pageClicks() == 1; }));
    host->SetLockMouseClick(true);
    click();
    click();
    host->SetLockMouseClick(false);
    click();
    // One click before the lock and one after it reach the page, the two in between do not: 2 for
    // the page, 4 for the program.
    ASSERT_TRUE(waitFor([&] { return pageClicks() == 2; }));
    EXPECT_EQ(clicks, 4); // the program hears every click, locked or not
}
