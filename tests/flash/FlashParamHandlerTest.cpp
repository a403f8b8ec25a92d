/*
 * Checks both halves of the request format: building an invoke request from a function name and
 * arguments, and reading one back. The builder takes arguments in order and serialises them
 * without line breaks. The reader works in one of two variants that differ over unusual arguments
 * and errors: on a request it cannot read, the page editor variant raises an error while the
 * design window variant is left with an empty name and list. A separate text search decides which
 * design requests are ignored.
 */
#include "flash/FlashParamHandler.h"
#include "QtPrinting.h"
#include "foundation/UserNotice.h"

#include <gtest/gtest.h>

using namespace leafline;

namespace {

struct RecordingSink : NoticeSink {
    QStringList texts;
    void warning(const QString& text) override { texts.append(text); }
};

using Variant = TFlashParamParser::Variant;

} // namespace

TEST(TFlashParamMerger, SerialisesOnOneLineWithShortEmptyElements)
{
    TFlashParamMerger hardcover(QStringLiteral("as_bookprop"));
    hardcover.AddString(QStringLiteral("hardcover"));
    hardcover.AddBoolean(true);
    EXPECT_EQ(hardcover.GetInvokeXml(), QStringLiteral("<invoke name=\"as_bookprop\" returntype=\"xml\"><arguments>"
                                                       "<string>hardcover</string><true/></arguments></invoke>"));

    EXPECT_EQ(TFlashParamMerger(QStringLiteral("dispose")).GetInvokeXml(),
              QStringLiteral("<invoke name=\"dispose\" returntype=\"xml\"><arguments/></invoke>"));

    TFlashParamMerger mixed(QStringLiteral("f"));
    mixed.AddNumber(QStringLiteral("0.5"));
    mixed.AddBoolean(false);
    // An empty string still takes its place as an empty element, so it counts as an argument like
    // the others.
    mixed.AddString(QString());
    EXPECT_EQ(mixed.GetInvokeXml(),
              QStringLiteral("<invoke name=\"f\" returntype=\"xml\"><arguments><number>0.5</number>"
                             "<false/><string/></arguments></invoke>"));
}

TEST(TFlashParamMerger, EscapesTextAndAttributesAndReadsBackUnchanged)
{
    // Besides characters that matter to XML, the text has two outside ASCII. Reading it back
    // through both variants shows that the escaping is undone completely.
    const QString tricky = QStringLiteral("a<b & c>d \"q\" 'x' \u00e9\u4e2d");
    TFlashParamMerger merger(QStringLiteral("say\"it"));
    merger.AddString(tricky);
    const QString xml = merger.GetInvokeXml();
    EXPECT_TRUE(xml.contains(QStringLiteral("a&lt;b &amp; c&gt;d")));
    EXPECT_TRUE(xml.contains(QStringLiteral("name=\"say&quot;it\"")));

    for (Variant variant : {Variant::PageEditor, Variant::DesignWindow}) {
        const TFlashParamParser parser(xml, variant);
        EXPECT_EQ(parser.GetFunctionName(), QStringLiteral("say\"it"));
        EXPECT_EQ(parser.Params(), QStringList{tricky});
    }
}

TEST(TFlashParamMerger, EmptyFunctionNameWarnsAndBuildsNothing)
{
    RecordingSink sink;
    // The sink lives on this test's stack, so the previous one is put back before the checks and
    // before this one goes out of scope.
    NoticeSink* previous = setNoticeSink(&sink);
    // Braces matter here: with parentheses this line would declare a function. Construction warns
    // once, and AddString on the invalid object adds no second warning.
    TFlashParamMerger merger{QString()};
    merger.AddString(QStringLiteral("x"));
    setNoticeSink(previous);

    EXPECT_EQ(sink.texts, QStringList{QStringLiteral("No support space name function.")});
    EXPECT_FALSE(merger.IsValid());
    EXPECT_TRUE(merger.GetInvokeXml().isEmpty());
}

TEST(TFlashParamParser, VariantsReadArgumentsDifferently)
{
    struct Case {
        const char* what;
        QString request;
        QStringList pageEditor;
        QStringList designWindow;
    };
    const QString head = QStringLiteral("<invoke name=\"de_select\" returntype=\"xml\"><arguments>");
    const QString tail = QStringLiteral("</arguments></invoke>");
    // The page editor keeps elements with plain, non-empty text and skips the rest, CDATA
    // included. The design window takes elements in turn, empty ones as empty strings, so the
    // first row gives five entries against two. It stops for good at the first argument that
    // contains another element, which loses the b that follows in the nested and mixed rows.
    const Case cases[] = {
        {"booleans and empty strings",
         head + "<string>a</string><true/><string></string><false/><string>b</string>" + tail,
         {"a", "b"},
         {"a", "", "", "", "b"}},
        {"numbers are text", head + "<number>-12.5</number>" + tail, {"-12.5"}, {"-12.5"}},
        {"CDATA argument",
         head + "<string><![CDATA[<p>x</p>]]></string><string>n</string>" + tail,
         {"n"},
         {"<p>x</p>", "n"}},
        {"nested element ends the design walk",
         head +
             "<string>a</string><object><property id=\"k\"><string>v</string></property></object>"
             "<string>b</string>" +
             tail,
         {"a", "b"},
         {"a"}},
        {"mixed content ends the design walk",
         head + "<string>a</string><string>x<b/>y</string><string>b</string>" + tail,
         {"a", "b"},
         {"a"}},
        {"no arguments",
         QStringLiteral("<invoke name=\"de_complete\" returntype=\"xml\"><arguments/></invoke>"),
         {},
         {}},
        {"whitespace between elements",
         QStringLiteral("<invoke name=\"f\">\n  <arguments>\n    <string>a</string>\n"
                        "  </arguments>\n</invoke>"),
         {"a"},
         {"a"}},
    };
    for (const Case& c : cases) {
        const TFlashParamParser pageEditor(c.request, Variant::PageEditor);
        const TFlashParamParser design(c.request, Variant::DesignWindow);
        EXPECT_EQ(pageEditor.Params(), c.pageEditor) << c.what;
        EXPECT_EQ(design.Params(), c.designWindow) << c.what;
        EXPECT_FALSE(design.GetFunctionName().isEmpty()) << c.what;
        EXPECT_EQ(pageEditor.GetFunctionName(), design.GetFunctionName()) << c.what;
    }
}

TEST(TFlashParamParser, MalformedRequestsEmptyForDesignAndRaiseForPageEditor)
{
    // Blank text, broken nesting and a wrong root element are handled alike. The design window
    // must not keep a partial result: even the a read before the broken tag is gone.
    const char* requests[] = {
        "",
        "   ",
        "<invoke name=\"f\"><arguments><string>a</arguments></invoke>",
        "not xml at all",
        "<call name=\"f\"><arguments/></call>",
        "<?xml version=\"1.0\"?><invoke name=\"f\"><arguments/></invoke>", // a second declaration
    };
    for (const char* request : requests) {
        const TFlashParamParser design(QString::fromUtf8(request), Variant::DesignWindow);
        EXPECT_TRUE(design.GetFunctionName().isEmpty()) << request;
        EXPECT_TRUE(design.Params().isEmpty()) << request;
        EXPECT_THROW(TFlashParamParser(QString::fromUtf8(request), Variant::PageEditor), FlashRequestError) << request;
    }
}

TEST(TFlashParamParser, InvokeWithoutArgumentsKeepsTheNameForTheDesignWindow)
{
    // This is well-formed but has no arguments element, which is not the same as an empty one. The
    // design window still takes the name from it, while the page editor treats it as an error.
    const QString request = QStringLiteral("<invoke name=\"de_quit\" returntype=\"xml\"/>");
    const TFlashParamParser design(request, Variant::DesignWindow);
    EXPECT_EQ(design.GetFunctionName(), QStringLiteral("de_quit"));
    EXPECT_TRUE(design.Params().isEmpty());
    EXPECT_THROW(TFlashParamParser(request, Variant::PageEditor), FlashRequestError);
}

TEST(IsIgnoredDesignRequest, MatchesFunctionCallTextAnywhere)
{
    EXPECT_TRUE(IsIgnoredDesignRequest(
        QStringLiteral("<invoke name=\"x\"><arguments><string>function(a){}</string></arguments></invoke>")));
    // The check is a plain search for the word directly followed by an opening bracket, so it
    // needs no valid XML. A quote or a space after the word prevents the match.
    EXPECT_TRUE(IsIgnoredDesignRequest(QStringLiteral("function(")));
    EXPECT_FALSE(IsIgnoredDesignRequest(QStringLiteral("<invoke name=\"function\"><arguments/></invoke>")));
    EXPECT_FALSE(IsIgnoredDesignRequest(QStringLiteral("function (")));
}
