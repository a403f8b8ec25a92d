// The generic mapping between document nodes and XML, shown on small probe classes.
#include "model/BaseProj.h"
#include "ModelTestSupport.h"
#include "foundation/Errors.h"
#include "model/ClassRegistry.h"
#include "model/ValueText.h"
#include "model/XmlCheck.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using namespace leafline;
using leafline::test::NoticeRecorder;

namespace {

// Items of this class fill the probe lists. A width of 0 is left out of the XML, and nodevalue
// becomes the text between the tags rather than an attribute.
class Tprobeitem : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(Tprobeitem, TBaseObjList)
public:
    Int width{this, "width", 0, OmitWhen("0")};
    Str nodevalue{this, "nodevalue"};
};

// A second item class, so that a list can be offered something its class restriction refuses.
class Tprobeother : public TBaseObjList {
    LEAFLINE_DOCUMENT_CLASS(Tprobeother, TBaseObjList)
public:
    Str name{this, "name"};
};

// Adds no property of its own: the nodevalue it inherits is written as a CDATA section, and an
// empty value still gives an empty section.
class Tprobetext : public TBaseCData {
    LEAFLINE_DOCUMENT_CLASS(Tprobetext, TBaseCData)
};

// Carries one property for each value type and omission rule under test. Attributes are written in
// the order of declaration, followed by font and text as child elements, so moving a member
// changes the XML these tests expect.
class Tprobe : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(Tprobe, TBaseProj)
public:
    static constexpr const char* RootElement = "probe";
    Int count{this, "count", 0, OmitWhen("0")};
    UInt flags{this, "flags", 0};
    // The starting value and the omitted text differ on purpose: a new object writes
    // big="13421772", while 4291611852 (0xFFCCCCCC) is the value that makes the attribute
    // disappear.
    Int64 big{this, "big", 13421772, OmitWhen("4291611852")};
    Bool on{this, "on", true, OmitWhen("true")};
    Bool hidden{this, "hidden", false, OmitAlways};
    // Without an omission rule the attribute is written even while it holds its starting value.
    Float ratio{this, "ratio", 0.5};
    Str title{this, "title", OmitWhenEmpty};
    // Blank is wider than empty: a value of three spaces is left out here too, where OmitWhenEmpty
    // looks for an empty string.
    Str anchors{this, "anchors", OmitWhenBlank};
    WStr wide{this, "wide"};
    // Written and read as "repeat", without the "value" ending; typevalue becomes "type" in the
    // same way.
    Str repeatvalue{this, "repeatvalue"};
    Str typevalue{this, "typevalue"};
    Obj<TFontObj> font{this, "font"};
    Obj<Tprobetext> text{this, "text"};
    // Notify makes the setter mark the document modified when the value changes; the other simple
    // properties here just store what they are given.
    Str PSW{this, "PSW", Notify};
};

// Accepts only Tprobeitem items.
class Tproberestricted : public TBaseProj {
    LEAFLINE_DOCUMENT_CLASS(Tproberestricted, TBaseProj)
public:
    // Child elements of another class are dropped on loading, AddItem refuses such an object and
    // AddNew raises an error.
    static constexpr const char* ItemClassRestriction = "Tprobeitem";
};

class BaseProjTest : public test::TempFolderTest {
protected:
    // Loading creates items by looking up their class from the element name, so the classes must
    // be registered before a test reads XML. This runs before each test, so registering the same
    // class again has to be harmless.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        RegisterClass<Tprobeitem>();
        RegisterClass<Tprobeother>();
        RegisterClass<Tprobe>();
        RegisterClass<Tproberestricted>();
    }

    // Writes xml to a file and loads it into doc.
    template <class T>
    void load(T& doc, const QString& xml)
    {
        // The fixed name matters: the test for broken files expects "in.xml" in the error message.
        // A second call in the same test overwrites the file.
        const QString path = root() + QStringLiteral("in.xml");
        test::writeText(path, xml);
        doc.LoadFromFile(path);
    }
    // Saves doc, loads the file into a fresh object and returns that object's XML, so a value lost
    // on either way shows up as a difference in text. T needs a default constructor.
    template <class T>
    QString roundTrip(const T& doc)
    {
        const QString path = root() + QStringLiteral("rt.xml");
        // Saving changes the document, since it clears Modified and IsNew, so a const document has
        // to be cast here.
        const_cast<T&>(doc).SaveToFile(path);
        T again;
        again.LoadFromFile(path);
        return again.ToXml();
    }
};

TEST_F(BaseProjTest, FontWithDefaultsWritesItsFourAttributesInOrder)
{
    TFontObj font;
    EXPECT_EQ(font.ToXml(QStringLiteral("font")),
              QStringLiteral("<font Name=\"Arial\" Color=\"0\" Size=\"8\" Style=\"0\"/>"));
}

TEST_F(BaseProjTest, OmissionRulesAndRenamesShapeTheWrittenElement)
{
    Tprobe doc;
    // A new object leaves out count, on, hidden, title and anchors by their rules. The empty wide,
    // repeat, type and PSW stay because no rule covers them.
    EXPECT_EQ(
        doc.ToXml(),
        QStringLiteral("<probe flags=\"0\" big=\"13421772\" ratio=\"0.5\" wide=\"\" repeat=\"\" type=\"\" PSW=\"\">"
                       "<font Name=\"Arial\" Color=\"0\" Size=\"8\" Style=\"0\"/>"
                       "<text><![CDATA[]]></text></probe>"));
    doc.count = 3;
    // This is 4291611852, the omitted text of big, so the attribute vanishes and "on" directly
    // follows flags in the expected start.
    doc.big = qint64(0xFFCCCCCC);
    doc.on = false;
    doc.anchors = QStringLiteral("   ");
    doc.repeatvalue = QStringLiteral("r");
    doc.typevalue = QStringLiteral("t");
    const QString xml = doc.ToXml();
    EXPECT_TRUE(xml.startsWith(
        QStringLiteral("<probe count=\"3\" flags=\"0\" on=\"false\" ratio=\"0.5\" wide=\"\" repeat=\"r\" type=\"t\"")))
        << xml.toStdString();
    // The name matches in any letter case, and the text is compared with the omission rule, not
    // with the starting value. That is why 0.5 is no default for ratio although a new object holds
    // it.
    EXPECT_TRUE(doc.IsDefaultValue(QStringLiteral("BIG"), QStringLiteral("4291611852")));
    EXPECT_FALSE(doc.IsDefaultValue(QStringLiteral("ratio"), QStringLiteral("0.5")));
}

TEST_F(BaseProjTest, FloatTextIsShortestWithDotWhateverTheLocale)
{
    // German uses a decimal comma, so text made with the locale's rules would read "0,1". Both
    // Qt's default locale and the C library's are switched, and both are set back at the end; the
    // checks are EXPECT ones so that a failure still reaches those lines.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    struct Case {
        double value;
        const char* text;
    };
    // The cases mark the limits of the format: 15 significant digits at most, and an exponent
    // where plain notation gets too long. 0.00001 stays plain but 0.000001 becomes 1E-6;
    // 123456789012345 has 15 digits and stays plain, while 1e15 would need 16.
    const Case cases[] = {
        {0.1, "0.1"},
        {0.5, "0.5"},
        {1.0, "1"},
        {-0.5, "-0.5"},
        {0.25, "0.25"},
        {0.000001, "1E-6"},
        {0.00001, "0.00001"},
        {0.0000025, "2.5E-6"},
        {1.0 / 3, "0.333333333333333"},
        {2000, "2000"},
        {1e15, "1E15"},
        {123456789012345.0, "123456789012345"},
        {0.0, "0"},
        {-1234.5678, "-1234.5678"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatToText(c.value), QString::fromLatin1(c.text)) << c.text;
        // The tolerance is relative because text of 15 digits can't hold every double exactly: 1/3
        // comes back about 3e-16 off, with 3e-15 allowed. For 0.0 the tolerance is zero, so the
        // match must be exact.
        EXPECT_NEAR(TextToFloat(QString::fromLatin1(c.text)), c.value, std::abs(c.value) * 1e-14) << c.text;
    }
    Tprobe doc;
    doc.ratio = 0.1;
    EXPECT_EQ(doc.PropertyText(QStringLiteral("ratio")), QStringLiteral("0.1"));
    Tprobe back;
    back.ReadFromXml(doc.ToXml());
    EXPECT_DOUBLE_EQ(back.ratio(), 0.1);
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(before);
}

TEST_F(BaseProjTest, AttributeTextsConvertByTheirType)
{
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // These types don't raise on bad numbers: "abc" gives 0, and "x" puts 0 in place of ratio's
    // starting 0.5 instead of leaving it alone. Blanks around a number are ignored and $ starts a
    // hexadecimal one ($1F is 31). The unsigned flags are printed as a signed 32-bit number, so
    // 4294967295 comes out as -1.
    const Case cases[] = {
        {"on", "TRUE", "true"},       {"on", "True", "true"},
        {"on", "fAlSe", "false"},     {"count", "abc", "0"},
        {"count", " 42 ", "42"},      {"count", "$1F", "31"},
        {"count", "4294967296", "0"}, {"flags", "4294967295", "-1"},
        {"flags", "-1", "-1"},        {"big", "4291611852", "4291611852"},
        {"big", "-7", "-7"},          {"ratio", "x", "0"},
        {"ratio", "0,5", "0"},        {"ratio", "1E-6", "1E-6"},
    };
    for (const Case& c : cases) {
        // A fresh object for each case keeps one conversion from hiding the result of the next.
        Tprobe doc;
        doc.SetPropertyText(QString::fromLatin1(c.name), QString::fromLatin1(c.text));
        EXPECT_EQ(doc.PropertyText(QString::fromLatin1(c.name)), QString::fromLatin1(c.expected))
            << c.name << "=" << c.text;
    }
}

TEST_F(BaseProjTest, ValuesThatMustConvertRaiseTheirErrors)
{
    struct Case {
        const char* xml;
        const char* message;
    };
    // Bool and Int64 are strict where Int and Float are not: "1" is no boolean, and an empty or
    // non-numeric big raises. Loose text in an element is stored in its nodevalue property, which
    // the font doesn't have, hence the last message.
    const Case cases[] = {
        {"<probe on=\"1\"/>", "Invalid property element: 1"},
        {"<probe big=\"abc\"/>", "'abc' is not a valid integer value"},
        {"<probe big=\"\"/>", "'' is not a valid integer value"},
        {"<probe><font>loose text</font></probe>", "Property nodevalue does not exist"},
    };
    for (const Case& c : cases) {
        Tprobe doc;
        try {
            load(doc, QString::fromLatin1(c.xml));
            ADD_FAILURE() << "no error for " << c.xml;
        } catch (const LeaflineError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
        EXPECT_TRUE(doc.IsNew()) << "a failed load must not count as loaded";
        EXPECT_TRUE(doc.FileName().isEmpty());
    }
}

TEST_F(BaseProjTest, ConversionErrorKeepsWhatWasReadBefore)
{
    Tprobe doc;
    // Attributes are applied in document order and nothing is rolled back, so count already holds
    // 7 when "yes" fails to convert.
    EXPECT_THROW(load(doc, QStringLiteral("<probe count=\"7\" on=\"yes\"/>")), LeaflineError);
    EXPECT_EQ(doc.count(), 7);
    // The loading state must end even when an exception leaves the load; otherwise later changes
    // would stay silenced.
    EXPECT_FALSE(doc.Loading());
}

TEST_F(BaseProjTest, NamesFromTheDocumentMatchIgnoringCase)
{
    Tprobe doc;
    // Three lookups ignore letter case here: attribute names, the element of an object property
    // (FONT) and the class behind an item element (ProbeItem).
    load(doc, QStringLiteral("<probe COUNT=\"5\" Repeat=\"r\" TYPE=\"t\"><FONT name=\"Tahoma\"/>"
                             "<ProbeItem Width=\"9\"/><probeitem width=\"8\"/></probe>"));
    EXPECT_EQ(doc.count(), 5);
    EXPECT_EQ(doc.repeatvalue(), QStringLiteral("r"));
    EXPECT_EQ(doc.typevalue(), QStringLiteral("t"));
    EXPECT_EQ(doc.font->Name(), QStringLiteral("Tahoma"));
    ASSERT_EQ(doc.Count(), 2);
    EXPECT_EQ(doc.ItemAs<Tprobeitem>(0)->width(), 9);
    EXPECT_EQ(doc.ItemAs<Tprobeitem>(1)->width(), 8);
}

TEST_F(BaseProjTest, ObjectPropertyElementsAreReadIntoThePropertyNotAsItems)
{
    Tprobe doc;
    doc.font->Name = QStringLiteral("Verdana");
    doc.text->nodevalue = QStringLiteral("a < b");
    doc.AddNew<Tprobeitem>()->width = 4;
    // The text goes through a file first and is then read again from the string, so both ways of
    // reading have to give the same document.
    const QString once = roundTrip(doc);
    Tprobe again;
    again.ReadFromXml(once);
    // The font and text elements fill their properties and don't count as items; the probeitem is
    // the single one.
    EXPECT_EQ(again.Count(), 1);
    EXPECT_EQ(again.font->Name(), QStringLiteral("Verdana"));
    EXPECT_EQ(again.ToXml(), once);
    EXPECT_EQ(once, doc.ToXml());
}

TEST_F(BaseProjTest, SimplePropertiesGivenAsElementsAreReadAndNotTakenForItems)
{
    NoticeRecorder notices;
    Tprobe doc;
    // A child element is matched against the properties before it is taken for an item. Without
    // that order, title and count would be reported as unregistered classes, which the empty
    // notice list rules out.
    load(doc, QStringLiteral("<probe><title>From element</title><count>12</count></probe>"));
    EXPECT_EQ(doc.title(), QStringLiteral("From element"));
    EXPECT_EQ(doc.count(), 12);
    EXPECT_EQ(doc.Count(), 0);
    EXPECT_TRUE(notices.texts.isEmpty());
}

TEST_F(BaseProjTest, TextContentAndCDataAreTheNodeValue)
{
    struct Case {
        const char* xml;
        const char* value;
    };
    // Text with visible characters keeps its outer blanks, while an element holding nothing but
    // blanks has an empty value. Line breaks and indentation around a CDATA section are not part
    // of the value, so an indented file still yields just "x".
    const Case cases[] = {
        {"<probeitem>  C:\\pages\\a b.swf </probeitem>", "  C:\\pages\\a b.swf "},
        {"<probeitem><![CDATA[<b>bold</b> & ]]></probeitem>", "<b>bold</b> & "},
        {"<probeitem>\n  <![CDATA[x]]>\n</probeitem>", "x"},
        {"<probeitem>   </probeitem>", ""},
        {"<probeitem>&lt;&amp;&#x4e2d;</probeitem>", "<&\u4e2d"},
    };
    for (const Case& c : cases) {
        Tprobeitem item;
        item.ReadFromXml(QString::fromUtf8(c.xml));
        EXPECT_EQ(item.nodevalue(), QString::fromUtf8(c.value)) << c.xml;
    }
}

TEST_F(BaseProjTest, CDataWithMarkupAndTextBeyondLatin1SurviveAFile)
{
    Tprobe doc;
    // The value contains "]]>", which ends a CDATA section in XML, so the writer has to divide it
    // over more than one section and the reader has to join the parts again.
    const QString markup = QStringLiteral("<p class=\"x\">Tom & Jerry ]]> end</p>");
    // The last character lies beyond U+FFFF: four bytes in UTF-8 and two code units in a QString.
    const QString wide = QStringLiteral("Gr\u00fc\u00dfe \u4e2d\u6587 \u0645\u0631\u062d\u0628\u0627 ") +
                         QString::fromUtf8("\xF0\x9F\x98\x80");
    doc.text->nodevalue = markup;
    doc.wide = wide;
    doc.title = wide;
    // The folders sub and dir don't exist yet; saving has to create them.
    const QString path = root() + QStringLiteral("sub/dir/probe.xml");
    doc.SaveToFile(path);
    const QString file = test::readText(path);
    EXPECT_TRUE(file.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<probe version=\"")))
        << file.toStdString();
    // The raw file is checked just up to "]]", where the section has to be divided; the comparison
    // after loading shows that the rest survives.
    EXPECT_TRUE(file.contains(QStringLiteral("<![CDATA[<p class=\"x\">Tom & Jerry ]]")));
    Tprobe back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.text->nodevalue(), markup);
    EXPECT_EQ(back.wide(), wide);
    EXPECT_EQ(back.title(), wide);
    EXPECT_EQ(back.Version(), paths::ProgramVersion());
}

TEST_F(BaseProjTest, CharactersXmlCannotCarryAreDroppedSoTheFileStaysReadable)
{
    Tprobe doc;
    // The literal is split because b and c are hexadecimal digits and would be read as part of the
    // escape before them. XML 1.0 can't hold U+0001, U+001F or U+FFFF, not even as character
    // references, but a tab is allowed and must stay.
    doc.title = QStringLiteral("a\x01"
                               "b\x1F"
                               "c\td\xFFFF");
    doc.text->nodevalue = QStringLiteral("x\x02"
                                         "y");
    const QString path = root() + QStringLiteral("control.xml");
    doc.SaveToFile(path);
    Tprobe back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.title(), QStringLiteral("abc\td"));
    EXPECT_EQ(back.text->nodevalue(), QStringLiteral("xy"));
}

TEST_F(BaseProjTest, RestrictedListKeepsOnlyItsClass)
{
    NoticeRecorder notices;
    Tproberestricted doc;
    // The root element is called x, so loading doesn't depend on its name. The probeother class is
    // registered but not accepted, and it is dropped without a notice.
    load(doc, QStringLiteral("<x><probeitem width=\"1\"/><probeother name=\"n\"/><probeitem width=\"2\"/></x>"));
    ASSERT_EQ(doc.Count(), 2);
    EXPECT_EQ(doc.ItemAs<Tprobeitem>(1)->width(), 2);
    EXPECT_TRUE(notices.texts.isEmpty());

    auto* other = new Tprobeother;
    // A refused object gets index -1 and stays with the caller, which is why the test deletes it.
    EXPECT_EQ(doc.AddItem(other), -1);
    EXPECT_EQ(doc.Count(), 2);
    delete other;
    EXPECT_THROW(doc.AddNew<Tprobeother>(), LeaflineError);
}

TEST_F(BaseProjTest, UnregisteredElementsAreReportedOnceEachAndSkipped)
{
    NoticeRecorder notices;
    Tprobe doc;
    load(doc, QStringLiteral("<probe count=\"1\"><snd a=\"1\"><deep/></snd><probeitem width=\"3\"/><Snd/></probe>"));
    // The class name in the notice is T plus the element name as written, so snd and Snd give two
    // messages. The deep element gives none because the whole subtree of snd is skipped.
    EXPECT_EQ(notices.texts, (QStringList{QStringLiteral("Please Register Class [Tsnd] on BookProj initialization "),
                                          QStringLiteral("Please Register Class [TSnd] on BookProj initialization ")}));
    ASSERT_EQ(doc.Count(), 1);
    EXPECT_EQ(doc.ItemAs<Tprobeitem>(0)->width(), 3);
}

TEST_F(BaseProjTest, RegisteringAClassRegistersItsAncestors)
{
    for (const char* name : {"Tprobe", "TBASEPROJ", "TBaseObjList", "TQList", "TBaseObj", "TFontObj"})
        EXPECT_NE(FindClass(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(FindClass(QStringLiteral("Tnothing")), nullptr);
    // The caller owns the created object. Its ClassName has the spelling of the declaration, not
    // the one used for the lookup.
    std::unique_ptr<TBaseObj> made(CreateObject(QStringLiteral("tprobeitem"), nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->ClassName(), "Tprobeitem");
}

TEST_F(BaseProjTest, BrokenFilesRaiseTheParserErrorAndLeaveTheTree)
{
    // 5000 open elements without end tags: the depth limit has to stop the parser before it
    // reaches the missing end, or the message would be a different one.
    QString deep;
    for (int i = 0; i < 5000; ++i)
        deep += QStringLiteral("<probeitem>");
    struct Case {
        QString xml;
        const char* fragment;
    };
    const Case cases[] = {
        {QStringLiteral("<probe count=\"2\"><probeitem></probe>"), "line 1, column"},
        {QStringLiteral("<probe count=\"2\">\n<unclosed"), "line 2"},
        {QString(), "line 1"},
        {QStringLiteral("<probe/><probe/>"), "line 1"},
        {QStringLiteral("<probe>") + deep, "nested too deeply"},
    };
    for (const Case& c : cases) {
        Tprobe doc;
        doc.count = 9;
        doc.AddNew<Tprobeitem>();
        // The document starts with a count of 9 and one item, so a broken file that was partly
        // applied, such as its count="2", would show in the comparison below. Unlike a value that
        // fails to convert, a syntax error must change nothing.
        const QString before = doc.ToXml();
        try {
            load(doc, c.xml);
            ADD_FAILURE() << "no error for " << c.xml.left(60).toStdString();
        } catch (const LeaflineError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.fragment))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("in.xml"))) << e.message().toStdString();
        }
        EXPECT_EQ(doc.ToXml(), before);
    }
    Tprobe doc;
    EXPECT_THROW(doc.LoadFromFile(root() + QStringLiteral("missing.xml")), LeaflineError);

    // A file beyond any document's size is refused before it is read (a sparse file here).
    QFile huge(root() + QStringLiteral("huge.xml"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte over the limit is the smallest size that must be refused. Growing the file by
    // resize avoids writing its content.
    ASSERT_TRUE(huge.resize(MaxDocumentBytes + 1));
    huge.close();
    try {
        doc.LoadFromFile(huge.fileName());
        ADD_FAILURE() << "a huge file was read";
    } catch (const LeaflineError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("too large"))) << e.message().toStdString();
    }
}

TEST_F(BaseProjTest, ExternalEntitiesAreNeverResolved)
{
    const QString secret = root() + QStringLiteral("secret.txt");
    test::writeText(secret, QStringLiteral("SECRET"));
    Tprobe doc;
    load(doc, QStringLiteral("<!DOCTYPE probe [<!ENTITY e SYSTEM \"file://%1\">]><probe "
                             "title=\"a\"><probeitem>x&e;y</probeitem></probe>")
                  .arg(secret));
    ASSERT_EQ(doc.Count(), 1);
    // The load itself must succeed and keep the item. What stands in place of the entity is left
    // open, as long as it isn't the content of the file.
    EXPECT_FALSE(doc.ItemAs<Tprobeitem>(0)->nodevalue().contains(QStringLiteral("SECRET")));
}

TEST_F(BaseProjTest, WritingToAnUnwritablePlaceRaises)
{
    // A plain file stands where the folder would have to be, so creating the path fails whatever
    // rights the user has.
    test::writeText(root() + QStringLiteral("blocker"), QStringLiteral("x"));
    Tprobe doc;
    EXPECT_THROW(doc.SaveToFile(root() + QStringLiteral("blocker/doc.xml")), LeaflineError);
    // A failed save must not count as one: the document is still new.
    EXPECT_TRUE(doc.IsNew());
}

TEST_F(BaseProjTest, ChangesClimbToTheRootAndLoadingSilencesThem)
{
    Tprobe doc;
    EXPECT_TRUE(doc.IsNew());
    EXPECT_TRUE(doc.Modified());
    int events = 0;
    // The handler sits on the root, so it also counts changes that climb up from an item.
    doc.OnChange = [&](TBaseObj*) { ++events; };
    doc.SaveToFile(root() + QStringLiteral("p.xml"));
    EXPECT_FALSE(doc.Modified());
    EXPECT_FALSE(doc.IsNew());

    auto* item = doc.AddNew<Tprobeitem>();
    EXPECT_TRUE(item->Modified());
    EXPECT_TRUE(doc.Modified());
    // The counter is cumulative, so this also shows that the save before it fired no event.
    EXPECT_EQ(events, 1);

    // The file was saved before the item was added, so loading it discards the item along with the
    // modified state.
    doc.LoadFromFile(root() + QStringLiteral("p.xml"));
    EXPECT_FALSE(doc.Modified());
    EXPECT_EQ(events, 1) << "reading fires no change events";

    // Notify: the setter marks the root modified only when the value changes.
    doc.PSW = QStringLiteral("secret");
    EXPECT_TRUE(doc.Modified());
    EXPECT_TRUE(doc.ItemsModified());
    doc.SaveToFile(root() + QStringLiteral("p.xml"));
    // Setting the value it already has right after a save must leave the document unmodified.
    doc.PSW = QStringLiteral("secret");
    EXPECT_FALSE(doc.Modified());
    // Plain properties only store the value.
    doc.count = 99;
    EXPECT_FALSE(doc.Modified());
    // A font setter reaches the root through its parent.
    doc.font->Size = 20;
    EXPECT_TRUE(doc.Modified());
}

TEST_F(BaseProjTest, AssignListMakesAnIndependentDeepCopy)
{
    Tprobe source;
    source.count = 4;
    source.font->Name = QStringLiteral("Courier");
    source.text->nodevalue = QStringLiteral("cdata");
    auto* a = source.AddNew<Tprobeitem>();
    a->width = 10;
    a->nodevalue = QStringLiteral("path");
    source.AddNew<Tprobeother>()->name = QStringLiteral("o");
    int events = 0;
    source.OnChange = [&](TBaseObj*) { ++events; };

    Tprobe copy;
    // Three items are in the copy beforehand; AssignList must replace them instead of adding to
    // them, which leaves the two of the source.
    copy.AddNew<Tprobeitem>();
    copy.AddNew<Tprobeitem>();
    copy.AddNew<Tprobeitem>();
    copy.AssignList(source);
    EXPECT_EQ(copy.ToXml(), source.ToXml());
    EXPECT_EQ(copy.Count(), 2);
    // The copied items must point to their new list, since changes climb through the parent.
    EXPECT_EQ(copy.Items(0)->Parent(), &copy);
    // Changing the source afterwards shows that neither items nor object properties are shared
    // with the copy.
    a->width = 11;
    source.font->Name = QStringLiteral("Arial");
    EXPECT_EQ(copy.ItemAs<Tprobeitem>(0)->width(), 10);
    EXPECT_EQ(copy.font->Name(), QStringLiteral("Courier"));
    EXPECT_TRUE(static_cast<bool>(copy.OnChange)) << "the change event is copied";
}

TEST_F(BaseProjTest, ListOperationsKeepOrderAndReportBadIndexes)
{
    Tprobe doc;
    for (int i = 0; i < 4; ++i)
        doc.AddNew<Tprobeitem>()->width = i;
    auto widths = [&] {
        QList<int> w;
        for (int i = 0; i < doc.Count(); ++i)
            w << doc.ItemAs<Tprobeitem>(i)->width();
        return w;
    };
    // The target is the index the item has afterwards: 0 1 2 3 becomes 1 2 3 0.
    doc.MoveItem(0, 3);
    EXPECT_EQ(widths(), (QList<int>{1, 2, 3, 0}));
    doc.ExchangeItems(0, 1);
    EXPECT_EQ(widths(), (QList<int>{2, 1, 3, 0}));
    // Extracting hands the item to the caller, so a smart pointer takes it, whereas DeleteItem
    // just removes its item. From 2 1 3 0 the two calls take the 3 and then the 2.
    std::unique_ptr<TBaseObj> extracted(doc.ExtractItem(2));
    doc.DeleteItem(0);
    EXPECT_EQ(widths(), (QList<int>{1, 0}));
    auto* inserted = new Tprobeitem;
    inserted->width = 7;
    // Two items are left, so index 2 equals Count and appends; inserting at the end is allowed.
    EXPECT_TRUE(doc.InsertItem(2, inserted));
    EXPECT_EQ(widths(), (QList<int>{1, 0, 7}));
    EXPECT_EQ(doc.IndexOf(inserted), 2);

    struct Case {
        std::function<void()> call;
        const char* message;
    };
    // The list holds three items here, so 3 is the first bad index and a capacity of 1 is too
    // small for the content. The largest allowed capacity is 134217727.
    const Case cases[] = {
        {[&] { doc.Items(3); }, "List index out of bounds (3)"},
        {[&] { doc.DeleteItem(-1); }, "List index out of bounds (-1)"},
        {[&] { doc.SetCapacity(1); }, "List capacity out of bounds (1)"},
        {[&] { doc.SetCapacity(TQList::MaxListSize + 1); }, "List capacity out of bounds (134217728)"},
        {[&] { doc.SetCount(-2); }, "List count out of bounds (-2)"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error: " << c.message;
        } catch (const LeaflineError& e) {
            EXPECT_EQ(e.message(), QString::fromLatin1(c.message));
        }
    }
    // Lowering the count drops the items at the end and keeps the first one, of width 1.
    doc.SetCount(1);
    EXPECT_EQ(widths(), (QList<int>{1}));
}

TEST_F(BaseProjTest, CapacityGrowsByTheListRule)
{
    Tprobe doc;
    QList<int> capacities;
    for (int i = 0; i < 100; ++i) {
        // Each capacity is noted when the list is full, just before the next item makes it grow.
        // The steps are 4 up to 12, then 16 up to 76, then a quarter: 76 + 19 = 95.
        if (doc.Count() == doc.Capacity())
            capacities << doc.Capacity();
        doc.AddNew<Tprobeitem>();
    }
    EXPECT_EQ(capacities, (QList<int>{0, 4, 8, 12, 28, 44, 60, 76, 95}));
}

TEST_F(BaseProjTest, ToXmlNamesTheElementAfterTheClass)
{
    Tprobeitem item;
    item.width = 3;
    item.nodevalue = QStringLiteral("a&b");
    // The element name is the class name without its leading T. A name passed to ToXml replaces
    // it, as object properties such as src need.
    EXPECT_EQ(item.ToXml(), QStringLiteral("<probeitem width=\"3\">a&amp;b</probeitem>"));
    EXPECT_EQ(item.ToXml(QStringLiteral("src")), QStringLiteral("<src width=\"3\">a&amp;b</src>"));
}

} // namespace
