// The design preview end to end: the adapter sends through the web movie host to a page
// that runs in the web engine, and the page is asked afterwards what it now shows.
#include "flash/FlashAdapter.h"
#include "flash/FlashParamHandler.h"
#include "flash/ui/WebMovieHost.h"
#include "foundation/PathGetter.h"
#include "model/MainProject.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

using namespace leafline;
using test::writeFile;

namespace {

// Drives a TFlashAdapter against a WebMovieHost whose page runs in the web engine, and reads every
// setting back from that page instead of trusting the send. In both tests the host goes from no
// movie to the book, and the IDesignHost counter is polled until the page has reported completion.
// After that, values from a TProject are sent and the answers to as_getbookprop are compared.
// Properties are sent after the completion report, and the adapter is disposed as the last step
// with the book still loaded.
class CountingDesignHost : public IDesignHost {
public:
    int completed = 0;
    void DesignMovieCompleted() override { ++completed; }
};

class FlashDesignPreviewTest : public test::TempFolderTest {
protected:
    void TearDown() override { paths::ClearWorkDir(); }

    // What the page reports for a property, in the answer form of the movie.
    QString shown(WebMovieHost& host, const QString& property)
    {
        // The question is itself an invoke document with the property name as its one string
        // argument. The answer comes back as a bare value element, such as <true/> or
        // <string>...</string>, with its XML escapes still in place.
        TFlashParamMerger merger(QStringLiteral("as_getbookprop"));
        merger.AddString(property);
        return host.CallFunction(merger.GetInvokeXml());
    }
    // The same answer as plain text.
    QString shownText(WebMovieHost& host, const QString& property)
    {
        const QString answer = shown(host, property);
        // The parser reads whole invoke documents, so the bare answer is wrapped in one first.
        // <string>false</string> thereby becomes the single argument, and parameter 0 is the text
        // false with the escapes undone.
        const TFlashParamParser parser(QStringLiteral("<invoke name=\"answer\"><arguments>") + answer +
                                           QStringLiteral("</arguments></invoke>"),
                                       TFlashParamParser::Variant::DesignWindow);
        return parser.Params().value(0);
    }
    // Runs the event loop while it polls, because the page can only report back when events are
    // processed; a plain sleep would block the very report it waits for. The condition is asked
    // once more at the end, so one that turned true in the last round counts even if the deadline
    // has passed.
    static bool waitFor(const std::function<bool()>& done, int milliseconds)
    {
        QDeadlineTimer deadline(milliseconds);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
};

} // namespace

TEST_F(FlashDesignPreviewTest, PropertiesSentToTheRunningBookTakeEffect)
{
    writeFile(paths::workPath(paths::WorkPath::BookSwf, true), "FWS");
    // Both buttons start visible. Hiding btn_print later must change that entry alone, and
    // btn_share shows that the rest of the list is kept.
    writeFile(paths::workPath(paths::WorkPath::ButtonCfgXml, true),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tbuttoncfgs version=\"4.0.0\">\n"
              "  <buttoncfg name=\"btn_print\" visible=\"true\"/>\n"
              "  <buttoncfg name=\"btn_share\" visible=\"true\"/>\n</Tbuttoncfgs>\n");

    WebMovieHost host;
    host.resize(640, 480);
    host.show();
    host.SetRuntimePage(sourceDir() + QStringLiteral("tests/flash/fixtures/movie_page.html"));
    CountingDesignHost design;
    TFlashAdapter adapter;
    // Both ends are connected before a movie is set, so the completion report cannot arrive while
    // nobody is counting.
    adapter.SetFlash(&host);
    adapter.SetDesignHost(&design);

    host.SetMovie(TShockwaveFlashEx::NoMovie());
    host.SetMovie(paths::workPath(paths::WorkPath::BookSwf, true));
    ASSERT_TRUE(waitFor([&] { return design.completed > 0; }, 20000)) << "the page never reported de_complete";

    adapter.SetHardCover(true);
    TProject project;
    project.Backgd->ColorStyle = QStringLiteral("radial");
    // The two colours differ so that a swap would show: 0xFF0000 is 16711680 and 0x0000FF is 255,
    // expected below in this order.
    project.Backgd->BackColor1 = 0xFF0000;
    project.Backgd->BackColor2 = 0x0000FF;
    adapter.SetBackground(*project.Backgd, BackgroundKind::Gradient);
    // An accented letter, angle brackets and an ampersand must all survive the trip through the
    // XML call.
    project.MyFont->Text = QStringLiteral("Caf\u00e9 <Stories> & more");
    project.MyFont->Color = 0x0000FF; // red on screen
    adapter.SetBookTitle(*project.MyFont);
    adapter.SetButtonVisible(QStringLiteral("btn_print"), false);

    EXPECT_EQ(shown(host, QStringLiteral("hardcover")), QStringLiteral("<true/>"));
    EXPECT_EQ(shown(host, QStringLiteral("background")),
              QStringLiteral("<string>gradient(radial,16711680,255)</string>"));
    EXPECT_EQ(shown(host, QStringLiteral("booktitle")),
              QStringLiteral("<string>Caf\u00e9 &lt;Stories&gt; &amp; more</string>"));
    // The font colour keeps red in its low byte, unlike the background colours: 0x0000FF goes out
    // as 0xFF0000, which is 16711680. The title is markup inside a string, hence the escaped
    // quotes.
    EXPECT_TRUE(shown(host, QStringLiteral("title")).contains(QStringLiteral("color=&quot;16711680&quot;")));
    const QString buttons = shown(host, QStringLiteral("refreshbuttonxml"));
    EXPECT_TRUE(buttons.contains(QStringLiteral("name=&quot;btn_print&quot; visible=&quot;false&quot;")));
    EXPECT_TRUE(buttons.contains(QStringLiteral("name=&quot;btn_share&quot; visible=&quot;true&quot;")));

    // Before the editor takes over the preview, the movie is told to let go.
    adapter.Dispose();
    host.SetMovie(TShockwaveFlashEx::NoMovie());
    // With the adapter disposed and no movie loaded, a late send must raise an error and not
    // vanish silently.
    EXPECT_THROW(adapter.SetHardCover(false), FlashCallError);
}

// The same with the program's own runtime on a real book in the working folder.
TEST_F(FlashDesignPreviewTest, TheRuntimeAppliesPropertiesToALoadedBook)
{
    const QString app = paths::AppDir();
    const QString work = paths::WorkDir();
    // No page is set on the host in this test, so it depends on the default runtime page being
    // present.
    ASSERT_TRUE(QFileInfo::exists(WebMovieHost::DefaultRuntimePage()))
        << "the runtime is not in the installation folder";
    // A real book in the working folder: the bundled sample, published by the program.
    QProcess publish;
    publish.start(binDir() + QStringLiteral("leafline-cli"),
                  {QStringLiteral("publish"), sourceDir() + QStringLiteral("appdata/data/samples/sample.pdf"),
                   QStringLiteral("-o"), work});
    // waitForFinished also returns false if the program could not be started, so this covers a
    // missing binary as well as a timeout.
    ASSERT_TRUE(publish.waitForFinished(180000));
    ASSERT_EQ(publish.exitCode(), 0) << publish.readAllStandardError().toStdString();
    ASSERT_TRUE(QFileInfo::exists(paths::workPath(paths::WorkPath::BookXml, true)));
    // The design preview plays the book with a preloader of the installation folder.
    QFile::remove(paths::workPath(paths::WorkPath::BookSwf, true));
    // QFile::copy refuses to overwrite an existing file, which is why the old one is removed
    // first.
    ASSERT_TRUE(
        QFile::copy(app + QStringLiteral("preloader/bar.swf"), paths::workPath(paths::WorkPath::BookSwf, true)));

    WebMovieHost host;
    host.resize(1000, 700);
    host.show();
    CountingDesignHost design;
    // Declared after the host and the design counter, so it is destroyed before the two objects it
    // was given pointers to.
    TFlashAdapter adapter;
    adapter.SetFlash(&host);
    adapter.SetDesignHost(&design);
    host.SetMovie(TShockwaveFlashEx::NoMovie());
    host.SetMovie(paths::workPath(paths::WorkPath::BookSwf, true));
    ASSERT_TRUE(waitFor([&] { return design.completed > 0; }, 60000)) << "the book never reported de_complete";

    // The starting state is checked first: without it, the later checks on the cover and the print
    // button could pass although nothing was applied.
    EXPECT_EQ(shownText(host, QStringLiteral("hardcover")), QStringLiteral("false"));
    ASSERT_TRUE(shownText(host, QStringLiteral("buttons")).split(u',').contains(QStringLiteral("btn_print")));

    TProject project;
    adapter.SetHardCover(true);
    project.Backgd->ColorStyle = QStringLiteral("radial");
    project.Backgd->BackColor1 = 0xFF0000;
    project.Backgd->BackColor2 = 0x0000FF;
    adapter.SetBackground(*project.Backgd, BackgroundKind::Gradient);
    project.MyFont->Text = QStringLiteral("Caf\u00e9 <Stories> & more");
    project.MyFont->Color = 0x0000FF; // red on screen
    adapter.SetBookTitle(*project.MyFont);
    adapter.SetButtonVisible(QStringLiteral("btn_print"), false);

    EXPECT_EQ(shownText(host, QStringLiteral("hardcover")), QStringLiteral("true"));
    const QString background = shownText(host, QStringLiteral("background"));
    // The runtime answers with the style in effect, so 0xFF0000 is looked for as rgb(255, 0, 0)
    // and not as a number.
    EXPECT_TRUE(background.contains(QStringLiteral("radial-gradient"))) << background.toStdString();
    EXPECT_TRUE(background.contains(QStringLiteral("rgb(255, 0, 0)"))) << background.toStdString();
    EXPECT_TRUE(background.contains(QStringLiteral("rgb(0, 0, 255)"))) << background.toStdString();
    EXPECT_EQ(shownText(host, QStringLiteral("booktitle")), QStringLiteral("Caf\u00e9 <Stories> & more"));
    EXPECT_TRUE(shownText(host, QStringLiteral("title")).contains(QStringLiteral("rgb(255, 0, 0)")));
    // Splitting at the commas compares whole button names; a search in the joined text would also
    // hit a longer name that contains this one.
    const QStringList buttons = shownText(host, QStringLiteral("buttons")).split(u',');
    EXPECT_FALSE(buttons.contains(QStringLiteral("btn_print")));
    EXPECT_TRUE(buttons.contains(QStringLiteral("btn_share")));

    adapter.Dispose();
}
