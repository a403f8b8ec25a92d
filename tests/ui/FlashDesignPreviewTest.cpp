// The design preview end to end: the adapter sends through the web movie host to a page
// that runs in the web engine, and the page is asked afterwards what it now shows.
#include "flash/FlashAdapter.h"
#include "flash/FlashParamHandler.h"
#include "flash/ui/WebMovieHost.h"
#include "foundation/PathGetter.h"
#include "model/MainProject.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace leafline;

namespace {

class CountingDesignHost : public IDesignHost {
public:
    int completed = 0;
    void DesignMovieCompleted() override { ++completed; }
};

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

class FlashDesignPreviewTest : public test::TempFolderTest {
protected:
    void TearDown() override { paths::ClearWorkDir(); }

    // What the page reports for a property, in the answer form of the movie.
    QString shown(WebMovieHost& host, const QString& property)
    {
        TFlashParamMerger merger(QStringLiteral("as_getbookprop"));
        merger.AddString(property);
        return host.CallFunction(merger.GetInvokeXml());
    }
};

} // namespace

TEST_F(FlashDesignPreviewTest, PropertiesSentToTheRunningBookTakeEffect)
{
    writeFile(paths::workPath(paths::WorkPath::BookSwf, true), "FWS");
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
    adapter.SetFlash(&host);
    adapter.SetDesignHost(&design);

    host.SetMovie(TShockwaveFlashEx::NoMovie());
    host.SetMovie(paths::workPath(paths::WorkPath::BookSwf, true));
    QDeadlineTimer deadline(20000);
    while (design.completed == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(design.completed, 1) << "the page never reported de_complete";

    adapter.SetHardCover(true);
    TProject project;
    project.Backgd->ColorStyle = QStringLiteral("radial");
    project.Backgd->BackColor1 = 0xFF0000;
    project.Backgd->BackColor2 = 0x0000FF;
    adapter.SetBackground(*project.Backgd, BackgroundKind::Gradient);
    project.MyFont->Text = QStringLiteral("Caf\u00e9 <Stories> & more");
    project.MyFont->Color = 0x0000FF; // red on screen
    adapter.SetBookTitle(*project.MyFont);
    adapter.SetButtonVisible(QStringLiteral("btn_print"), false);

    EXPECT_EQ(shown(host, QStringLiteral("hardcover")), QStringLiteral("<true/>"));
    EXPECT_EQ(shown(host, QStringLiteral("background")), QStringLiteral("<string>gradient(radial,16711680,255)</string>"));
    EXPECT_EQ(shown(host, QStringLiteral("booktitle")),
              QStringLiteral("<string>Caf\u00e9 &lt;Stories&gt; &amp; more</string>"));
    EXPECT_TRUE(shown(host, QStringLiteral("title")).contains(QStringLiteral("color=&quot;16711680&quot;")));
    const QString buttons = shown(host, QStringLiteral("refreshbuttonxml"));
    EXPECT_TRUE(buttons.contains(QStringLiteral("name=&quot;btn_print&quot; visible=&quot;false&quot;")));
    EXPECT_TRUE(buttons.contains(QStringLiteral("name=&quot;btn_share&quot; visible=&quot;true&quot;")));

    // Before the editor takes over the preview, the movie is told to let go.
    adapter.Dispose();
    host.SetMovie(TShockwaveFlashEx::NoMovie());
    EXPECT_THROW(adapter.SetHardCover(false), FlashCallError);
}
