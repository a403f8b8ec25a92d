/*
 * Drives a TFlashAdapter against a scripted movie host and compares the exact request text that
 * its operations produce. An operation turns its values into invoke requests, the host records
 * them in order, and bookpropArguments strips the common wrapper so that a test compares just the
 * arguments. Requests pile up in the host, so a case that needs a fresh list clears it first.
 * Other tests follow the opposite direction, where calls raised by the movie reach a design host,
 * and the effects on disk, where button settings, language texts and flags land in the working
 * folder.
 */
#include "flash/FlashAdapter.h"
#include "QtPrinting.h"
#include "flash/FlashParamHandler.h"
#include "flash/ScriptedMovieHost.h"
#include "foundation/PathGetter.h"
#include "model/ButtonConfig.h"
#include "model/MainProject.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <functional>
#include <gtest/gtest.h>

using namespace leafline;

namespace {

// The arguments of each as_bookprop request, as their XML text.
QStringList bookpropArguments(const QStringList& requests)
{
    QStringList out;
    const QString head = QStringLiteral("<invoke name=\"as_bookprop\" returntype=\"xml\"><arguments>");
    const QString tail = QStringLiteral("</arguments></invoke>");
    for (const QString& r : requests) {
        // A request without the expected wrapper is kept under a prefix and not dropped, so a call
        // to another function shows up as a mismatch.
        if (r.startsWith(head) && r.endsWith(tail))
            out << r.mid(head.size(), r.size() - head.size() - tail.size());
        else
            out << QStringLiteral("not as_bookprop: ") + r;
    }
    return out;
}

// The value goes in as it stands, so callers must pass text that is already escaped. An empty
// value needs the short element, since an open and close pair would not compare equal to the
// serialised request.
QString s(const char* name, const QString& value)
{
    if (value.isEmpty())
        return QStringLiteral("<string>%1</string><string/>").arg(QString::fromUtf8(name));
    return QStringLiteral("<string>%1</string><string>%2</string>").arg(QString::fromUtf8(name), value);
}
// The number is passed as text so that its exact spelling is compared: 3.0 has to arrive as 3, and
// the drag area case even expects the word auto inside a number element.
QString n(const char* name, const char* value)
{
    return QStringLiteral("<string>%1</string><number>%2</number>")
        .arg(QString::fromUtf8(name), QString::fromUtf8(value));
}
QString b(const char* name, bool value)
{
    return QStringLiteral("<string>%1</string><%2/>").arg(QString::fromUtf8(name), value ? "true" : "false");
}
QString bare(const char* name) { return QStringLiteral("<string>%1</string>").arg(QString::fromUtf8(name)); }

class RecordingDesignHost : public IDesignHost {
public:
    QStringList events;
    void DesignMovieCompleted() override { events << QStringLiteral("complete"); }
    void DesignMovieQuit() override { events << QStringLiteral("quit"); }
};

// host and design are declared before adapter, so they are destroyed after it and the addresses
// handed over in SetUp stay valid for its whole life.
class FlashAdapterTest : public test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        adapter.SetFlash(&host);
        adapter.SetDesignHost(&design);
    }
    void TearDown() override { paths::ClearWorkDir(); }

    ScriptedMovieHost host;
    RecordingDesignHost design;
    TFlashAdapter adapter;
};

} // namespace

TEST_F(FlashAdapterTest, EveryPropertySendsItsNameAndValueForm)
{
    TMyFont font;
    // The angle brackets check escaping in the plain booktitle value. The ampersand in Url is
    // escaped twice: once as an attribute of the title element and again when that element is
    // itself sent as text.
    font.Text = QStringLiteral("My <Book>");
    font.Name = QStringLiteral("Verdana");
    font.Size = 14;
    font.Style = 0x01 | 0x10; // bold, underline
    // Title colours are swapped before sending: 0x0000FF goes out as 0xFF0000, which is 16711680.
    font.Color = 0x0000FF;    // red on screen (blue-green-red)
    font.Url = QStringLiteral("http://a.example/?x=1&y=2");

    // Background colours are sent without that swap: 0xFF0000 arrives as 16711680 and 0x0000FF as
    // 255. TransParent counts tenths of opacity, so 5 becomes an alpha of 0.5 and 10 becomes 1.
    TBackgd background;
    background.ColorStyle = QStringLiteral("radial");
    background.BackColor1 = 0xFF0000;
    background.BackColor2 = 0x0000FF;
    background.ImageStyle = QStringLiteral("Tile");
    background.TransParent = 5;
    background.ImagePath = QStringLiteral("files\\bg.jpg");

    // These three cover the alpha byte above the page colour. PageTranColor runs the other way
    // from TransParent: 10 is fully clear, so white gives 0x00FFFFFF or 16777215, while 5 on black
    // gives 0x7F000000 or 2130706432, half of 255 being cut down to 127. With the field left
    // alone, white is opaque: 0xFFFFFFFF or 4294967295.
    TProject white;
    white.PageBackColor = 0xFFFFFF;
    TProject clear;
    clear.PageBackColor = 0xFFFFFF;
    clear.PageTranColor = 10;
    TProject half;
    half.PageBackColor = 0x000000;
    half.PageTranColor = 5;

    const QString sounds = paths::workPath(paths::WorkPath::SoundsXml, true);
    struct Case {
        const char* what;
        std::function<void(TFlashAdapter&)> operation;
        QStringList expected;
    };
    // Compound values travel as one string with ### between the parts. A password that is not in
    // use leaves its part empty but keeps the separator, giving ###3. Lambdas that capture by
    // reference read the values when the loop runs the row, not when the table is built.
    const Case cases[] = {
        {"title",
         [&](TFlashAdapter& a) { a.SetBookTitle(font); },
         {s("booktitle", QStringLiteral("My &lt;Book&gt;")),
          s("title",
            QStringLiteral("&lt;title color=\"16711680\" font=\"Verdana\" size=\"14\" bold=\"true\" "
                           "underline=\"true\" italic=\"false\" url=\"http://a.example/?x=1&amp;amp;y=2\"/&gt;"))}},
        {"gradient background",
         [&](TFlashAdapter& a) { a.SetBackground(background, BackgroundKind::Gradient); },
         {s("background", QStringLiteral("gradient(radial,16711680,255)")),
          s("backgroundfilltype", QStringLiteral("Tile")), n("backgroundalpha", "0.5")}},
        {"colour background",
         [&](TFlashAdapter& a) { a.SetBackground(background, BackgroundKind::Color); },
         {s("background", QStringLiteral("color(16711680)")), s("backgroundfilltype", QStringLiteral("Tile")),
          n("backgroundalpha", "0.5")}},
        {"picture background",
         [&](TFlashAdapter& a) {
             // The two rows before this one have already run with 5. Moving this row ahead of them
             // would turn their alpha of 0.5 into 1, and the check after the loop relies on Image
             // being the last kind set.
             background.TransParent = 10;
             a.SetBackground(background, BackgroundKind::Image);
         },
         {s("background", QStringLiteral("image(files\\bg.jpg)")), s("backgroundfilltype", QStringLiteral("Tile")),
          n("backgroundalpha", "1")}},
        {"hard cover", [](TFlashAdapter& a) { a.SetHardCover(true); }, {b("hardcover", true)}},
        {"hard page", [](TFlashAdapter& a) { a.SetHardPage(false); }, {b("hardpage", false)}},
        {"mini mode start",
         [](TFlashAdapter& a) { a.SetMiniMode(true, 400, 300); },
         {s("minimode", QStringLiteral("true###400###300"))}},
        {"mini mode stop",
         [](TFlashAdapter& a) { a.SetMiniMode(false, 400, 300); },
         {s("minimode", QStringLiteral("false###400###300"))}},
        {"password in use",
         [](TFlashAdapter& a) { a.SetPassword(true, QStringLiteral("  secret "), 3); },
         {s("password", QStringLiteral("secret###3"))}},
        {"password not in use",
         [](TFlashAdapter& a) { a.SetPassword(false, QStringLiteral("secret"), 3); },
         {s("password", QStringLiteral("###3"))}},
        {"opened book",
         [](TFlashAdapter& a) {
             // The flag is translated into a start page: true gives page 2 and false gives page 1.
             a.SetOpenBook(true);
             a.SetOpenBook(false);
         },
         {n("startpage", "2"), n("startpage", "1")}},
        {"center covers", [](TFlashAdapter& a) { a.SetCenterCovers(true); }, {b("centercovers", true)}},
        {"corner hint", [](TFlashAdapter& a) { a.SetCornerHint(false); }, {b("cornerhint", false)}},
        {"drag area as typed",
         [](TFlashAdapter& a) { a.SetDragArea(QStringLiteral("auto")); },
         {n("dragarea", "auto")}},
        {"spine curvature", [](TFlashAdapter& a) { a.SetSpineCurvature(-0.5); }, {n("spinecurvature", "-0.5")}},
        {"spine colour", [](TFlashAdapter& a) { a.SetSpineColor(13421772); }, {n("spinecolor", "13421772")}},
        {"page thickness", [](TFlashAdapter& a) { a.SetPageThickness(0.1); }, {n("pagethickness", "0.1")}},
        {"drag speed", [](TFlashAdapter& a) { a.SetDragSpeed(3.0); }, {n("dragspeed", "3")}},
        {"back sound on", [](TFlashAdapter& a) { a.SetBackSound(true, 4); }, {s("bgsound", sounds)}},
        {"back sound off", [](TFlashAdapter& a) { a.SetBackSound(false, 4); }, {s("bgsound", QString())}},
        {"back sound on without pages", [](TFlashAdapter& a) { a.SetBackSound(true, 0); }, {}},
        {"page sounds", [](TFlashAdapter& a) { a.SetPageSounds(true); }, {b("pagesounds", true)}},
        {"zoom steps",
         [](TFlashAdapter& a) { a.SetZoomSnap(QStringLiteral("0.5,1,2,3,5")); },
         {s("zoomsnap", QStringLiteral("0.5,1,2,3,5"))}},
        {"slide delay rounds halves to even",
         [](TFlashAdapter& a) {
             // The two halves together pin the rule: 3.5 giving 4 excludes truncation, and 2.5
             // giving 2 excludes rounding halves up.
             a.SetSlideDelay(2.5);
             a.SetSlideDelay(3.5);
             a.SetSlideDelay(4.4);
         },
         {n("slidedelay", "2"), n("slidedelay", "4"), n("slidedelay", "4")}},
        {"slide repeat and start",
         [](TFlashAdapter& a) {
             a.SetSlideRepeat(true);
             a.SetSlideStart(false);
         },
         {b("sliderepeat", true), b("slidestart", false)}},
        {"reflection", [](TFlashAdapter& a) { a.SetReflection(true); }, {b("reflection", true)}},
        {"reflection alpha",
         [](TFlashAdapter& a) {
             // The argument is a percentage of transparency, and the alpha sent is its complement:
             // 25 gives 1 - 0.25 = 0.75 and 100 gives 0.
             a.SetReflectionAlpha(25);
             a.SetReflectionAlpha(100);
         },
         {n("reflectionalpha", "0.75"), n("reflectionalpha", "0")}},
        {"reflection offset", [](TFlashAdapter& a) { a.SetReflectionOffset(0.6); }, {n("reflectionoffset", "0.6")}},
        {"languages", [](TFlashAdapter& a) { a.RefreshLang(); }, {bare("refreshLang")}},
        {"bookmarks",
         [](TFlashAdapter& a) {
             // Removal has a single value and sends it as a number, while the other three pack
             // their arguments into one string in the order given. The colour is not swapped, so
             // 0xFF0000 is 16711680.
             a.AddBookmark(4, QStringLiteral("Intro"), 0xFF0000);
             a.RemoveBookmark(2);
             a.UpdateBookmark(5, QStringLiteral("A&B"), 255, 1);
             a.InsertBookmark(0, QStringLiteral("Cover"), 0, 3);
         },
         {s("addBookmark", QStringLiteral("4###Intro###16711680")), n("removeBookmark", "2"),
          s("updateBookmark", QStringLiteral("5###A&amp;B###255###1")),
          s("insertBookmark", QStringLiteral("0###Cover###0###3"))}},
        {"contents", [](TFlashAdapter& a) { a.RefreshToc(); }, {bare("refreshTOC")}},
        {"page background",
         [&](TFlashAdapter& a) {
             a.SetPageBackground(white);
             a.SetPageBackground(clear);
             a.SetPageBackground(half);
         },
         {n("refreshpagebg", "4294967295"), n("refreshpagebg", "16777215"), n("refreshpagebg", "2130706432")}},
        {"fold line", [](TFlashAdapter& a) { a.SetFoldLine(0.5); }, {n("foldfx", "0.5")}},
        {"bookcase", [](TFlashAdapter& a) { a.RefreshBookcase(); }, {bare("bookcase")}},
        {"edge",
         [](TFlashAdapter& a) {
             a.SetEdgePerspective(1.0);
             // Three different bytes make a swap visible: 0x123456 must arrive as 1193046, whereas
             // red and blue exchanged would give 5649426.
             a.SetEdgeColor(0x123456);
         },
         {n("edgeperspective", "1"), n("edgecolor", "1193046")}},
        {"about", [](TFlashAdapter& a) { a.RefreshAbout(); }, {bare("about")}},
        {"download",
         [](TFlashAdapter& a) { a.SetDownload(QStringLiteral("http://x/y.pdf")); },
         {s("download", QStringLiteral("http://x/y.pdf"))}},
        {"gradient switch", [](TFlashAdapter& a) { a.SetBackgroundGradient(true); }, {b("bggradient", true)}},
        {"go to page",
         [](TFlashAdapter& a) {
             // Page 0 is sent but a negative page is dropped without an error, so three calls
             // leave two requests.
             a.GotoPage(0);
             a.GotoPage(-1);
             a.GotoPage(7);
         },
         {n("gotopage", "0"), n("gotopage", "7")}},
    };
    for (const Case& c : cases) {
        // Without this, a row would also see the requests of the rows before it. The adapter
        // itself is shared by the whole table.
        host.ClearRequests();
        c.operation(adapter);
        EXPECT_EQ(bookpropArguments(host.Requests()), c.expected) << c.what;
    }
    EXPECT_EQ(background.AType(), int(BackgroundKind::Image)); // the kind sent is the kind stored
}

TEST_F(FlashAdapterTest, LockedSendsNothingAtAll)
{
    adapter.SetLocked(true);
    TLogo logo;
    logo.UseLogo = true;
    // An unlocked SetLogo would resolve this relative path and write the result back, so finding
    // it unchanged below proves that the call stopped before that step.
    logo.ImagePath = QStringLiteral("logo.jpg");
    TBackgd background;
    adapter.SetDragArea(QString());
    adapter.SetBookTitle(TMyFont());
    adapter.SetBackground(background, BackgroundKind::Color);
    adapter.SetLogo(logo);
    adapter.RefreshFlags(QStringLiteral("en"));
    adapter.SetButtonVisible(QStringLiteral("btn_print"), false); // no file needed when locked
    adapter.SetRealFromText(TFlashAdapter::RealProperty::FoldLine, QStringLiteral("0.5"));
    adapter.GotoPage(1);
    EXPECT_TRUE(host.Requests().isEmpty());
    EXPECT_EQ(logo.ImagePath(), QStringLiteral("logo.jpg"));
    // Color was asked for above, so seeing Image here means that the kind the object started with
    // was not overwritten.
    EXPECT_EQ(background.AType(), int(TBackgd::Image));
    // RefreshFlags puts flags into this folder when unlocked, so its absence shows that no copying
    // began.
    EXPECT_FALSE(QDir(paths::workPath(paths::WorkPath::FilesFlags, true)).exists());

    // Calls made while locked are discarded, not queued: after unlocking, the one new call gives
    // exactly one request.
    adapter.SetLocked(false);
    adapter.SetHardCover(true);
    EXPECT_EQ(host.Requests().size(), 1);
}

// SetLogo works on the caller's object: it replaces ImagePath with the resolved path and sends
// that same path in the brand element, so both are checked.
TEST_F(FlashAdapterTest, LogoResolvesItsPathAndSendsTheBrand)
{
    struct Case {
        QString path;
        QString resolved;
    };
    // Relative paths gain the working folder and have backslashes turned into slashes. Rooted
    // paths, drive letter paths and web addresses pass through untouched, which is why the
    // backslashes of the C: row survive.
    const Case cases[] = {
        {QStringLiteral("files/elements/logo.jpg"), paths::WorkDir() + QStringLiteral("files/elements/logo.jpg")},
        {QStringLiteral("files\\elements\\logo.jpg"), paths::WorkDir() + QStringLiteral("files/elements/logo.jpg")},
        {QStringLiteral("/srv/pics/logo.png"), QStringLiteral("/srv/pics/logo.png")},
        {QStringLiteral("C:\\pics\\logo.png"), QStringLiteral("C:\\pics\\logo.png")},
        {QStringLiteral("https://cdn.example/logo.png"), QStringLiteral("https://cdn.example/logo.png")},
    };
    for (const Case& c : cases) {
        host.ClearRequests();
        TLogo logo;
        logo.UseLogo = true;
        logo.ImagePath = c.path;
        logo.Url = QStringLiteral("http://site");
        logo.Target = QStringLiteral("_blank");
        logo.Width = 120;
        logo.Height = 40;
        logo.ImageTrans = 5;
        adapter.SetLogo(logo);
        EXPECT_EQ(logo.ImagePath(), c.resolved) << c.path.toStdString();
        EXPECT_EQ(bookpropArguments(host.Requests()),
                  QStringList{s("logo", QStringLiteral("&lt;brand alpha=\"0.5\" background=\"image(%1)\" "
                                                       "anchors=\"pw-20-w, ph-20-h, pw-20, ph-20\" url=\"http://site\" "
                                                       "target=\"_blank\" width=\"120\" height=\"40\"/&gt;")
                                            .arg(c.resolved))})
            << c.path.toStdString();
    }

    // A logo that is not in use still sends a brand, with an empty image, and its stored path
    // stays as it was. If no request was made, value(0) yields an empty string and the check fails
    // instead of reading out of range.
    host.ClearRequests();
    TLogo none;
    none.ImagePath = QStringLiteral("kept.jpg");
    adapter.SetLogo(none);
    EXPECT_EQ(none.ImagePath(), QStringLiteral("kept.jpg"));
    EXPECT_TRUE(host.Requests().value(0).contains(QStringLiteral("alpha=\"1\" background=\"image()\"")));
}

TEST_F(FlashAdapterTest, ButtonVisibilityChangesTheFirstMatchSavesAndSendsTheDocument)
{
    const QString file = paths::workPath(paths::WorkPath::ButtonCfgXml, true);
    QDir().mkpath(QFileInfo(file).path());
    // The sample holds a name that occurs twice and an entry with no visible attribute. All three
    // entries start out visible, which is 111 in the notation used below.
    const QByteArray original = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tbuttoncfgs version=\"4.0.0\">\n"
                                "  <!-- toolbar -->\n"
                                "  <buttoncfg name=\"btn_print\" visible=\"true\"/>\n"
                                "  <buttoncfg name=\"btn_first\"/>\n"
                                "  <buttoncfg name=\"btn_print\" visible=\"true\"/>\n"
                                "</Tbuttoncfgs>\n";
    // An ASSERT returns only from the function it stands in, here the lambda, so the test body
    // carries on after a failed open. The lambda must return void for ASSERT to compile.
    auto writeOriginal = [&] {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(original);
    };
    // Gives the raw text, since the request carries the whole document as one escaped string and
    // has to agree with the file to the last character.
    auto readBack = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };

    // Loads the file afresh, so the digits reflect what was saved and not an object in memory.
    auto visibility = [&] {
        Tbuttoncfgs config;
        config.LoadFromFile(file);
        QString out;
        for (int i = 0; i < config.Count(); ++i)
            out += config.Button(i)->visible() ? u'1' : u'0';
        return out;
    };
    struct Case {
        const char* id;
        bool visible;
        const char* expected; // visibility of the three entries afterwards
    };
    // Hiding btn_print turns 111 into 011 and leaves the third entry alone. The last two ids match
    // no entry, which is not an error: visibility stays 111 and the document is still sent.
    const Case cases[] = {
        {"btn_print", false, "011"}, // only the first of two entries of that name
        {"btn_first", false, "101"}, // an entry without the attribute counts as visible
        {"BTN_PRINT", false, "111"}, // names match exactly
        {"btn_unknown", false, "111"},
    };
    for (const Case& c : cases) {
        // Starting from the original keeps the cases independent; otherwise the entry hidden by
        // the first case would still be hidden in the second.
        writeOriginal();
        host.ClearRequests();
        adapter.SetButtonVisible(QString::fromUtf8(c.id), c.visible);
        EXPECT_EQ(visibility(), QString::fromUtf8(c.expected)) << c.id;
        // What the player gets is the document as saved.
        EXPECT_EQ(bookpropArguments(host.Requests()), QStringList{s("refreshbuttonxml", EscapeXmlText(readBack()))})
            << c.id;
    }

    // With no configuration file an unlocked adapter throws, whereas the locked one accepts the
    // same kind of call.
    QFile::remove(file);
    EXPECT_THROW(adapter.SetButtonVisible(QStringLiteral("btn_print"), true), LeaflineError);
}

TEST_F(FlashAdapterTest, BookLanguagesBringFoldersAndFlagsThenAnnounce)
{
    // An installation folder of our own: two languages, a flag for one of them.
    const QString app = root() + QStringLiteral("app/");
    QDir().mkpath(app + QStringLiteral("langs/en"));
    QDir().mkpath(app + QStringLiteral("langs/fr"));
    QDir().mkpath(app + QStringLiteral("flags"));
    auto write = [](const QString& path, const QByteArray& data) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    };
    write(app + QStringLiteral("langs/en/navigationbar.xml"), "<en/>");
    write(app + QStringLiteral("langs/fr/navigationbar.xml"), "<fr/>");
    write(app + QStringLiteral("flags/en.png"), "EN");
    // This is the fallback for a language without a flag of its own. There is no fr.png here, so
    // the working folder is expected to get this content under the name fr.png.
    write(app + QStringLiteral("flags/none.png"), "NONE");
    // The variable is set before paths::initialize so that it is in place when the folders are
    // worked out.
    qputenv("LEAFLINE_APPDIR", app.toUtf8());
    paths::initialize(binDir());

    // The working folder already has its own French texts: they are kept.
    const QString langs = paths::workPath(paths::WorkPath::FilesLangs, true);
    QDir().mkpath(langs + QStringLiteral("fr"));
    write(langs + QStringLiteral("fr/navigationbar.xml"), "<edited/>");

    adapter.RefreshFlags(QStringLiteral("en,fr"));

    // The word missing tells a file that was never copied apart from one that was copied empty.
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
    };
    const QString flags = paths::workPath(paths::WorkPath::FilesFlags, true);
    EXPECT_EQ(read(langs + QStringLiteral("en/navigationbar.xml")), QByteArray("<en/>"));
    EXPECT_EQ(read(langs + QStringLiteral("fr/navigationbar.xml")), QByteArray("<edited/>"));
    EXPECT_EQ(read(flags + QStringLiteral("en.png")), QByteArray("EN"));
    EXPECT_EQ(read(flags + QStringLiteral("fr.png")), QByteArray("NONE"));
    // The comparison fixes the order too: refreshFlag with the list first, then refreshLang.
    EXPECT_EQ(bookpropArguments(host.Requests()),
              (QStringList{s("refreshFlag", QStringLiteral("en,fr")), bare("refreshLang")}));
}

TEST_F(FlashAdapterTest, RealSpinTextSendsOnlyNumbersAndSwallowsErrors)
{
    using R = TFlashAdapter::RealProperty;
    struct Case {
        R property;
        const char* text;
        QStringList expected;
    };
    // Surrounding blanks are dropped, so a padded 1 is sent as 1. Text that is no number, the
    // empty string included, sends nothing and raises nothing.
    const Case cases[] = {
        {R::SpineCurvature, "-0.5", {n("spinecurvature", "-0.5")}},
        {R::PageThickness, "0.1", {n("pagethickness", "0.1")}},
        {R::DragSpeed, " 1 ", {n("dragspeed", "1")}},
        {R::ReflectionOffset, "abc", {}},
        {R::FoldLine, "", {}},
        {R::EdgePerspective, "0.3", {n("edgeperspective", "0.3")}},
    };
    for (const Case& c : cases) {
        host.ClearRequests();
        adapter.SetRealFromText(c.property, QString::fromUtf8(c.text));
        EXPECT_EQ(bookpropArguments(host.Requests()), c.expected) << c.text;
    }

    // The locale's own separator is understood too, and "." is still sent.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German));
    host.ClearRequests();
    adapter.SetRealFromText(R::FoldLine, QStringLiteral("0,7"));
    QLocale::setDefault(previous);
    EXPECT_EQ(bookpropArguments(host.Requests()), QStringList{n("foldfx", "0.7")});

    // The same host failure is treated in two ways: SetRealFromText absorbs it, while a direct
    // setter passes FlashCallError on to its caller.
    host.SetFailing(true);
    EXPECT_NO_THROW(adapter.SetRealFromText(R::FoldLine, QStringLiteral("0.5")));
    EXPECT_THROW(adapter.SetHardCover(true), FlashCallError); // other operations let it through
}

TEST_F(FlashAdapterTest, DisposeOnlyForAnExistingMovieAndNeverThrows)
{
    adapter.Dispose(); // no movie
    EXPECT_TRUE(host.Requests().isEmpty());

    const QString movie = tempDir() + QStringLiteral("book.swf");
    QFile f(movie);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("FWS");
    f.close();
    host.SetMovie(movie);
    adapter.Dispose();
    // dispose is a function in its own right, not a book property, so the whole request is
    // compared; bookpropArguments would only label it as foreign.
    EXPECT_EQ(host.Requests(),
              QStringList{QStringLiteral("<invoke name=\"dispose\" returntype=\"xml\"><arguments/></invoke>")});

    host.SetFailing(true);
    EXPECT_NO_THROW(adapter.Dispose());
}

TEST_F(FlashAdapterTest, MovieCallsReachTheDesignHost)
{
    const QString complete = QStringLiteral("<invoke name=\"de_complete\" returntype=\"xml\"><arguments/></invoke>");
    // None of these may raise an event. The first does name de_complete, but its argument text
    // contains function( and so it is dropped as a whole; the others are an unknown name, a
    // request that breaks off and an empty string.
    const char* ignored[] = {
        "<invoke name=\"de_complete\" returntype=\"xml\"><arguments><string>function(){}</string></arguments></invoke>",
        "<invoke name=\"de_select\" returntype=\"xml\"><arguments/></invoke>",
        "<invoke name=\"de_complete\"",
        "",
    };
    for (const char* request : ignored)
        host.RaiseFlashCall(QString::fromUtf8(request));
    EXPECT_TRUE(design.events.isEmpty());

    host.RaiseFlashCall(complete);
    host.RaiseFlashCall(QStringLiteral("<invoke name=\"de_quit\" returntype=\"xml\"><arguments/></invoke>"));
    EXPECT_EQ(design.events, (QStringList{QStringLiteral("complete"), QStringLiteral("quit")}));

    adapter.SetLocked(true); // events still arrive while the panels are being filled
    host.RaiseFlashCall(complete);
    // Two events were there already, so a count of 3 shows that this one got through the lock.
    EXPECT_EQ(design.events.size(), 3);
}

TEST(TFlashAdapterValues, FormatsRealsAndDecidesTheBackgroundKind)
{
    // As a double, 0.1 + 0.2 is 0.30000000000000004 and must still read 0.3, so the output stops
    // short of full precision. The last row needs nine digits and no exponent, and negative zero
    // loses its sign.
    const std::pair<double, const char*> reals[] = {
        {1.0, "1"},
        {0.5, "0.5"},
        {-0.5, "-0.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {-0.0, "0"},
        {1234567.25, "1234567.25"},
    };
    for (const auto& [value, text] : reals)
        EXPECT_EQ(TFlashAdapter::FormatReal(value), QString::fromUtf8(text)) << value;

    // The first flag wins over the other two. Without it a gradient needs both the second and the
    // third, and the remaining combinations tried here fall back to a plain colour.
    EXPECT_EQ(TFlashAdapter::DecideBackgroundKind(true, true, true), BackgroundKind::Image);
    EXPECT_EQ(TFlashAdapter::DecideBackgroundKind(false, true, true), BackgroundKind::Gradient);
    EXPECT_EQ(TFlashAdapter::DecideBackgroundKind(false, true, false), BackgroundKind::Color);
    EXPECT_EQ(TFlashAdapter::DecideBackgroundKind(false, false, true), BackgroundKind::Color);
}
