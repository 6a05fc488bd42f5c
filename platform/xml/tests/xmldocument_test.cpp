// The XML document model: what a parse keeps and drops, its errors, values of elements, the
// text written anew after a change, and files in their encodings.
#include "platform/xml/xmlchars.h"
#include "platform/xml/xmldocument.h"

#include "tests/support/raised.h"
#include "tests/support/tempdir.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace vt {
namespace {

// One line per node: depth, kind, name and value.
void Dump(const TXMLNode& ANode, int ADepth, QStringList& AOut)
{
    QString line = QString(ADepth * 2, u' ') + QString::number(ANode.NodeType()) + u' ' + ANode.NodeName();
    if (ANode.NodeType() != ntElement)
        line += u'=' + ANode.NodeValue();
    for (int i = 0; i < ANode.AttributeCount(); ++i)
        line += u' ' + ANode.Attribute(i)->NodeName() + u'=' + ANode.Attribute(i)->NodeValue();
    AOut << line;
    for (int i = 0; i < ANode.ChildCount(); ++i)
        Dump(*ANode.Child(i), ADepth + 1, AOut);
}

QStringList Dump(const QString& AText)
{
    TXMLDocument doc;
    doc.SetXML(AText);
    doc.SetActive(true);
    QStringList out;
    Dump(*doc.DocumentElement(), 0, out);
    return out;
}

TEST(XmlDocument, ParseKeepsWhatADomKeeps)
{
    const QString text = QStringLiteral(
        "<?xml version=\"1.0\"?>\n"
        "<r z=\"1\" xmlns:p=\"urn:p\" a=\"&amp;&lt;\">\n"
        "  <p:item p:id=\"5\">t&amp;u&#65;<![CDATA[ <cd> ]]>v</p:item>\n"
        "  <!-- note -->\n"
        "  <empty>   </empty>\n"
        "  <?target some data?>\n"
        "  <mixed>one <b>two</b> three</mixed>\n"
        "</r>\n");
    EXPECT_EQ(Dump(text), QStringList({
                              "1 r z=1 xmlns:p=urn:p a=&<",
                              "  1 p:item p:id=5",
                              "    3 #text=t&uA",
                              "    4 #cdata-section= <cd> ",
                              "    3 #text=v",
                              "  8 #comment= note ",
                              "  1 empty",
                              "  7 target=some data",
                              "  1 mixed",
                              "    3 #text=one ",
                              "    1 b",
                              "      3 #text=two",
                              "    3 #text= three",
                          }));
    TXMLDocument doc;
    doc.SetXML(text);
    doc.SetActive(true);
    const TXMLNode* item = doc.DocumentElement()->Child(0);
    EXPECT_EQ(item->Prefix(), "p");
    EXPECT_EQ(item->LocalName(), "item");
    EXPECT_EQ(item->Attribute(0)->Prefix(), "p");
    EXPECT_EQ(item->Attribute(0)->NodeType(), ntAttribute);
    EXPECT_EQ(doc.Version(), "1.0");
    EXPECT_EQ(doc.Encoding(), "");
    EXPECT_FALSE(doc.Modified());
}

TEST(XmlDocument, ParseErrorsGiveLineAndColumn)
{
    struct Row {
        const char* name;
        QString text;
        QString error;
    } rows[] = {
        {"mismatched tag", "<a>\n  <b></a>", "EXMLDocError: Opening and ending tag mismatch. (line 2, column 9)"},
        {"empty text", "", "EXMLDocError: Premature end of document. (line 1, column 0)"},
        {"two roots", "<a/><b/>", "EXMLDocError: Extra content at end of document. (line 1, column 8)"},
        {"undeclared prefix", "<a>\n<q:x/></a>", "EXMLDocError: Namespace prefix 'q' not declared (line 2, column 6)"},
        {"undeclared entity", "<a>&nbsp;</a>", "EXMLDocError: Entity 'nbsp' not declared. (line 1, column 9)"},
    };
    for (const Row& row : rows) {
        TXMLDocument doc;
        doc.SetXML(row.text);
        EXPECT_EQ(test::Raised([&] { doc.SetActive(true); }), row.error) << row.name;
        EXPECT_FALSE(doc.Active()) << row.name;
    }
}

// Which attribute names a document may use, as expat (a namespace-aware parser) decides.
TEST(XmlDocument, AttributeNamesAreXmlNames)
{
    struct Row {
        const char* name;
        QString text;
    } refused[] = {
        {"form feed after a prefix", QStringLiteral("<a xmlns:\f=\"0\"/>")},
        {"form feed ending a name", QStringLiteral("<a b\f=\"0\"/>")},
        {"control character inside a name", QStringLiteral("<a x\x01y=\"1\"/>")},
        {"vertical tab in a local name", QStringLiteral("<a xmlns:p=\"u\" p:i\vd=\"1\"/>")},
        {"delete as a local name", QStringLiteral("<a xmlns:p=\"u\" p:\x7f=\"1\"/>")},
        {"local name starting with a hyphen", QStringLiteral("<a xmlns:-=\"0\"/>")},
    };
    for (const Row& row : refused) {
        TXMLDocument doc;
        doc.SetXML(row.text);
        EXPECT_TRUE(test::Raised([&] { doc.SetActive(true); }).startsWith(u"EXMLDocError: Invalid XML name.")) << row.name;
        EXPECT_FALSE(doc.Active()) << row.name;
    }
    EXPECT_EQ(Dump(QStringLiteral("<a xmlns:p=\"u\" p:id=\"5\" xml:lang=\"tr\" şehir=\"1\" a.b-c_1=\"2\" xmlns=\"v\"/>")),
              QStringList({"1 a xmlns:p=u p:id=5 xml:lang=tr şehir=1 a.b-c_1=2 xmlns=v"}));
}

// Which document type names a document may declare, as expat (a namespace-aware parser) decides;
// the names that load are written back and load again.
TEST(XmlDocument, DocumentTypeNamesAreXmlNames)
{
    const QString invalidName = QStringLiteral("EXMLDocError: Invalid XML name.");
    // Qt's reader refuses these itself, where the name stops being one.
    const QString colon = QStringLiteral("EXMLDocError: Expected ' ', '>', or '[', but got ':'.");
    struct Row {
        const char* name;
        QString text;
        QString error;  // how the message starts
    } refused[] = {
        {"control character after a prefix", QStringLiteral("<!DOCTYPE r:\x19[<!ENTITY e \"text\">]><r>&e;<x>&e;</x></r>"), invalidName},
        {"control character ending a name", QStringLiteral("<!DOCTYPE r\x19[<!ENTITY e \"t\">]><r/>"), invalidName},
        {"control character inside a name", QStringLiteral("<!DOCTYPE r\x01x><r/>"), invalidName},
        {"empty local name", QStringLiteral("<!DOCTYPE r: [<!ENTITY e \"t\">]><r/>"), colon},
        {"two colons", QStringLiteral("<!DOCTYPE a:b:c><r/>"), colon},
    };
    for (const Row& row : refused) {
        TXMLDocument doc;
        doc.SetXML(row.text);
        const QString error = test::Raised([&] { doc.SetActive(true); });
        EXPECT_TRUE(error.startsWith(row.error)) << row.name << ": " << error.toStdString();
        EXPECT_FALSE(doc.Active()) << row.name;
    }
    const QString loaded[] = {
        QStringLiteral("<!DOCTYPE r [<!ENTITY e \"text\">]><r>&e;</r>"),
        QStringLiteral("<!DOCTYPE a:b [<!ENTITY e \"t\">]><a:b xmlns:a=\"u\"/>"),
        QStringLiteral("<!DOCTYPE şehir><şehir/>"),
        QStringLiteral("<!DOCTYPE\tr\n[<!ENTITY e \"t\">]><r/>"),
        QStringLiteral("<!DOCTYPE r SYSTEM \"r.dtd\"><r/>"),
    };
    for (const QString& text : loaded) {
        TXMLDocument doc;
        doc.SetXML(text);
        ASSERT_NO_THROW(doc.SetActive(true)) << text.toStdString();
        doc.DocumentElement()->AppendChild(std::make_unique<TXMLNode>(ntElement, QString(), QStringLiteral("k")));
        ASSERT_TRUE(doc.Modified());
        TXMLDocument again;
        again.SetXML(doc.XML());
        EXPECT_NO_THROW(again.SetActive(true)) << doc.XML().toStdString();
    }
}

TEST(XmlDocument, NestingIsBounded)
{
    const auto nested = [](int depth) { return QString("<a>").repeated(depth) + QString("</a>").repeated(depth); };
    EXPECT_EQ(Dump(nested(256)).size(), 256);
    EXPECT_TRUE(test::Raised([&] { Dump(nested(257)); }).startsWith(u"EXMLDocError: Elements are nested deeper than 256 levels"));
    EXPECT_TRUE(test::Raised([&] { Dump(nested(100000)); }).startsWith(u"EXMLDocError: "));
}

TEST(XmlDocument, InactiveDocumentRefusesItsTree)
{
    TXMLDocument doc;
    EXPECT_EQ(test::Raised([&] { doc.DocumentElement(); }), "EXMLDocError: No active document");
    EXPECT_EQ(test::Raised([&] { doc.SaveToFile("x.xml"); }), "EXMLDocError: No active document");
    EXPECT_EQ(doc.XML(), "");
}

TEST(XmlDocument, ElementValues)
{
    TXMLDocument doc;
    doc.SetXML("<r><t>x</t><c><![CDATA[y]]></c><e/><m><a/></m><n><!--c--></n></r>");
    doc.SetActive(true);
    const TXMLNode* r = doc.DocumentElement();
    EXPECT_EQ(r->FindChild("T")->NodeValue(), "x");
    EXPECT_EQ(r->FindChild("c")->NodeValue(), "y");
    EXPECT_EQ(r->FindChild("e")->NodeValue(), "");
    EXPECT_EQ(test::Raised([&] { r->FindChild("m")->NodeValue(); }),
              "EXMLDocError: Element \"m\" does not contain a single text node");
    EXPECT_EQ(test::Raised([&] { r->FindChild("n")->NodeValue(); }),
              "EXMLDocError: Element \"n\" does not contain a single text node");
    EXPECT_EQ(test::Raised([&] { r->FindChild("m")->SetNodeValue("z"); }),
              "EXMLDocError: Element \"m\" does not contain a single text node");
    EXPECT_FALSE(doc.Modified());

    r->FindChild("c")->SetNodeValue("cd2");
    r->FindChild("e")->SetNodeValue("new");
    EXPECT_TRUE(doc.Modified());
    EXPECT_EQ(r->FindChild("c")->Child(0)->NodeType(), ntCData);
    EXPECT_EQ(r->FindChild("e")->NodeValue(), "new");
}

TEST(XmlDocument, AChangedTreeIsWrittenAnew)
{
    TXMLDocument doc;
    const QString original = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"windows-1254\"?>\r\n<r b=\"2\" a=\"1\"><x>1</x><!--c--><y/></r>\r\n");
    doc.SetXML(original);
    doc.SetActive(true);
    EXPECT_EQ(doc.XML(), original);  // as set while unchanged
    doc.DocumentElement()->FindChild("x")->SetNodeValue("a<b&\"c\"");
    doc.DocumentElement()->AppendChild(std::make_unique<TXMLNode>(ntElement, "", "z"))->SetNodeValue("new");
    EXPECT_EQ(doc.XML(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<r b=\"2\" a=\"1\">\n"
                         "  <x>a&lt;b&amp;&quot;c&quot;</x>\n"
                         "  <!--c-->\n"
                         "  <y/>\n"
                         "  <z>new</z>\n"
                         "</r>\n");
    EXPECT_EQ(doc.Encoding(), "UTF-8");
    EXPECT_FALSE(doc.Modified());
}

TEST(XmlChars, OnlyWhatXml10AllowsIsKept)
{
    const auto u16 = [](const char16_t* AText, qsizetype ASize) { return QString::fromUtf16(AText, ASize); };
    struct Row {
        const char* name;
        QString text;
        QString kept;
    } rows[] = {
        {"Plain", "abc şğ", "abc şğ"},
        {"Whitespace", "a\tb\nc\rd", "a\tb\nc\rd"},
        {"Controls", u16(u"\0a\u0001b\u0008\u000B\u000C\u001F", 8), "ab"},
        {"DeleteAndC1AreAllowed", u16(u"\u007F\u0085\u009F", 3), u16(u"\u007F\u0085\u009F", 3)},
        {"Noncharacters", u16(u"x\uFFFEy\uFFFFz\uFFFD", 6), u16(u"xyz\uFFFD", 4)},
        {"EdgesOfTheRanges", u16(u"\uD7FF\uE000", 2), u16(u"\uD7FF\uE000", 2)},
        {"SurrogatePair", u16(u"\U0001F600\U0010FFFF", 4), u16(u"\U0001F600\U0010FFFF", 4)},
        {"LoneHighAtTheEnd", u16(u"a\xD83D", 2), "a"},
        {"LoneLow", u16(u"\xDE00" u"b", 2), "b"},
        {"TwoHighsThenALow", u16(u"\xD83D\xD83D\xDE00", 3), u16(u"\U0001F600", 2)},
        {"Empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(XmlAllowedText(row.text), row.kept);
        // A parser takes the kept text as an element's content.
        QXmlStreamReader reader(QStringLiteral("<a>") + row.kept.toHtmlEscaped() + QStringLiteral("</a>"));
        while (!reader.atEnd())
            reader.readNext();
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    }
    EXPECT_TRUE(IsXmlChar(0x10FFFF));
    EXPECT_FALSE(IsXmlChar(0x110000));
    EXPECT_FALSE(IsXmlChar(0xD800));
}

TEST(XmlChars, NamesAreEncodedAsXmlToolsEncodeThem)
{
    struct Row {
        const char* name;
        QString field;
        QString encoded;
    } rows[] = {
        {"XmlName", "TUTAR", "TUTAR"},
        {"TurkishLetters", "MÜŞTERİ_ADI ığüşöç", "MÜŞTERİ_ADI_x0020_ığüşöç"},
        {"InnerDigitsDotAndDash", "K1.2-3·x", "K1.2-3·x"},
        {"Blank", "Order Details", "Order_x0020_Details"},
        {"Markup", "A&B<C>", "A_x0026_B_x003C_C_x003E_"},
        {"LeadingDigit", "1KOD", "_x0031_KOD"},
        {"LeadingDashAndDot", "-.A", "_x002D_.A"},
        {"ColonOfANamespacePrefix", "a:b", "a_x003A_b"},
        {"UnderscoreThatReadsAsAnEscape", "Order_x0020_", "Order_x005F_x0020_"},
        {"EscapesOneAfterAnother", "_x0041_x0042_", "_x005F_x0041_x005F_x0042_"},
        {"LongEscape", "_x00000041_", "_x005F_x00000041_"},
        {"UnderscoresThatAreNone", "a_b_x_x12_", "a_b_x_x12_"},
        {"BeyondLatin", QString::fromUtf16(u"\u03A9\u0416"), "_x03A9__x0416_"},
        {"BeyondTheBasicPlane", QString::fromUtf16(u"x\U0001F600"), "x_x0001F600_"},
        {"Empty", "", "_"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(XmlEncodeName(row.field), row.encoded);
        // A namespace-aware reader takes it as an element's name.
        QXmlStreamReader reader(u'<' + row.encoded + QStringLiteral("/>"));
        while (!reader.atEnd())
            reader.readNext();
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    }
}

TEST(XmlDocument, AChangedTreeLeavesOutWhatXmlDoesNotAllow)
{
    TXMLDocument doc;
    doc.SetXML("<r a=\"1\"><t>x</t><c><![CDATA[y]]></c><!--n--></r>");
    doc.SetActive(true);
    TXMLNode* r = doc.DocumentElement();
    r->Attribute(0)->SetNodeValue(QString::fromUtf16(u"1\u0001\uFFFF2"));
    r->FindChild("t")->SetNodeValue(QString::fromUtf16(u"a\u0002b\uFFFEc"));
    r->FindChild("c")->SetNodeValue(QString::fromUtf16(u"d\u0003e"));
    r->Child(2)->SetNodeValue(QString::fromUtf16(u"n\u0004o"));
    const QString text = doc.XML();

    TXMLDocument back;
    back.SetXML(text);
    back.SetActive(true);
    QStringList out;
    Dump(*back.DocumentElement(), 0, out);
    EXPECT_EQ(out, QStringList({"1 r a=12", "  1 t", "    3 #text=abc", "  1 c", "    4 #cdata-section=de",
                                "  8 #comment=no"}))
        << text.toStdString();
}

TEST(XmlNames, ValidNames)
{
    for (const char* name : {"a", "_x", "p:item", "şehir", "a.b-c_1"})
        EXPECT_TRUE(IsValidXmlName(QString::fromUtf8(name))) << name;
    for (const char* name : {"", "1a", "a b", "a:b:c", ":a", "a:", "a<b", "-a", "a&"})
        EXPECT_FALSE(IsValidXmlName(QString::fromUtf8(name))) << name;
}

class XmlFile : public test::TempDirTest {};

TEST_F(XmlFile, TheDeclaredEncodingOrAMarkDecides)
{
    TXMLDocument doc;
    // windows-1254 bytes of "Şığ".
    doc.LoadFromFile(WriteFile("tr.xml", "<?xml version=\"1.0\" encoding=\"windows-1254\"?><a>\xDE\xFD\xF0</a>"));
    EXPECT_EQ(doc.DocumentElement()->NodeValue(), QStringLiteral("Şığ"));
    EXPECT_EQ(doc.Encoding(), "windows-1254");
    // Unchanged, it is saved in its own encoding, byte for byte.
    doc.SaveToFile(Path("tr2.xml"));
    EXPECT_EQ(ReadFile(Path("tr2.xml")), ReadFile(Path("tr.xml")));

    QByteArray utf16("\xFF\xFE");
    for (char c : QByteArray("<a>x</a>"))
        utf16 += QByteArray(1, c) + '\0';
    doc.LoadFromFile(WriteFile("u16.xml", utf16));
    EXPECT_EQ(doc.DocumentElement()->NodeValue(), "x");

    doc.LoadFromFile(WriteFile("bom.xml", "\xEF\xBB\xBF<a>\xC3\xA7</a>"));
    EXPECT_EQ(doc.DocumentElement()->NodeValue(), QStringLiteral("ç"));
    EXPECT_EQ(doc.XML(), QStringLiteral("<a>ç</a>"));

    // Changed, it is saved as UTF-8.
    doc.DocumentElement()->SetNodeValue(QStringLiteral("ğ"));
    doc.SaveToFile(Path("out.xml"));
    EXPECT_EQ(ReadFile(Path("out.xml")), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\xC4\x9F</a>\n");
}

TEST_F(XmlFile, BadFilesAreRefused)
{
    TXMLDocument doc;
    EXPECT_EQ(test::Raised([&] { doc.LoadFromFile(WriteFile("bad.xml", "<a>\xFF</a>")); }),
              "EXMLDocError: The text is not valid UTF-8");
    EXPECT_EQ(test::Raised([&] { doc.LoadFromFile(WriteFile("enc.xml", "<?xml version='1.0' encoding='x-none'?><a/>")); }),
              "EXMLDocError: Unsupported encoding \"x-none\"");
    EXPECT_TRUE(test::Raised([&] { doc.LoadFromFile(Path("missing.xml")); }).startsWith(u"EFOpenError: Cannot open file"));
    EXPECT_TRUE(test::Raised([&] { doc.LoadFromFile(Path()); }).startsWith(u"EFOpenError: Cannot open file"));
    doc.SetXML("<a/>");
    doc.SetActive(true);
    EXPECT_TRUE(test::Raised([&] { doc.SaveToFile(Path("no/such/folder.xml")); }).startsWith(u"EFCreateError: Cannot create file"));
}

}  // namespace
}  // namespace vt
