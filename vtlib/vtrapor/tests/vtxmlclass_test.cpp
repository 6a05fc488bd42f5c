// The XML tree of scripts: loading into nodes, walking and finding, adding, and the tree's own
// line writer (with values escaped and mixed content written as it is).
#include "vtlib/vtrapor/vtxmlclass.h"
#include "vtlib/vtrapor/vtxmlnode.h"

#include "platform/vcl/component.h"
#include "platform/xml/xmlnode.h"
#include "tests/fuzz/xml_fuzz_input.h"
#include "tests/support/fuzzreplay.h"
#include "tests/support/raised.h"
#include "tests/support/tempdir.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace vt {
namespace {

// This is the declaration the tree writer puts first when version and encoding are left at their
// defaults, ended by CRLF like every line it writes.
const QString XmlClassDecl = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");

// The tree as lines: kind, prefix:name, value, attributes; children indented.
void Dump(const TVtXMLNode& ANode, int ADepth, QStringList& AOut)
{
    QString line = QString(ADepth * 2, u' ') + QString::number(ANode.NodeType()) + u' ' +
                   (ANode.NodePrefix().isEmpty() ? QString() : ANode.NodePrefix() + u':') + ANode.NodeName() + u'=' +
                   ANode.NodeValue();
    for (const TVtXMLNode* a : ANode.Attributes())
        line += QStringLiteral(" [%1 %2%3=%4]")
                    .arg(a->NodeType())
                    .arg(a->NodePrefix().isEmpty() ? QString() : a->NodePrefix() + u':', a->NodeName(), a->NodeValue());
    AOut << line;
    for (const TVtXMLNode* child : ANode.ChildNodes())
        Dump(*child, ADepth + 1, AOut);
}

QStringList Dump(const TVtXMLClass& AXml)
{
    QStringList out;
    // The dump starts from the tree's root at depth zero.
    Dump(*AXml.RootNode(), 0, out);
    return out;
}

TEST(VtXMLClass, LoadBuildsTheTree)
{
    TVtXMLClass xml;
    xml.LoadFromText(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1254\"?>\n"
                                    "<r xmlns:p=\"urn:p\" b=\"2\" a=\"1\">\n"
                                    "  <name>Ali</name>\n"
                                    "  <code><![CDATA[<x>]]></code>\n"
                                    "  <item id=\"5\"/>\n"
                                    "  <p:list><p:e>1</p:e><!--c--></p:list>\n"
                                    "  <mixed>one <b>two</b></mixed>\n"
                                    "</r>"));
    // Several rules show here. Namespace declarations load as attributes, in document order. A
    // CDATA child becomes the element's value with type 4. Whitespace between elements leaves no
    // text nodes. Mixed content keeps its text as a separate child, while the element's own value
    // stays empty.
    EXPECT_EQ(Dump(xml), QStringList({
                             "1 r= [2 xmlns:p=urn:p] [2 b=2] [2 a=1]",
                             "  1 name=Ali",
                             "  4 code=<x>",
                             "  1 item= [2 id=5]",
                             "  1 p:list=",
                             "    1 p:e=1",
                             "    8 =c",
                             "  1 mixed=",
                             "    3 =one ",
                             "    1 b=two",
                         }));
    EXPECT_EQ(xml.Encoding(), "windows-1254");
    EXPECT_EQ(xml.Version(), "1.0");
    const TVtXMLNode* root = xml.RootNode();
    // RootNode on a node tells whether it is the tree's root. Index is its place in the parent's
    // child list or, for an attribute, in the attribute list.
    EXPECT_TRUE(root->RootNode());
    EXPECT_FALSE(root->ChildNodes()[0]->RootNode());
    EXPECT_EQ(root->ChildNodes()[2]->Index(), 2);
    EXPECT_EQ(root->Attributes()[2]->Index(), 2);
    EXPECT_EQ(root->ChildNodes()[0]->VtXMLClass(), &xml);
}

TEST(VtXMLClass, FindOperations)
{
    TVtXMLClass xml;
    xml.LoadFromText("<r><a id=\"1\"><item>x</item><b><item>deep</item></b></a><item>second</item><ı/><i/></r>");
    TVtXMLNode* root = xml.RootNode();
    struct Row {
        const char* name;
        TVtXMLNode* found;
        QString path;  // names from the root, "" for none
    };
    // Turns a node into its chain of names with indexes, counted from the root: an empty string
    // for the root itself and "none" for null.
    const auto path = [&](TVtXMLNode* node) {
        QStringList names;
        // The loop stops on the root check, since the root's ParentNode is the root itself.
        for (; node && !node->RootNode(); node = node->ParentNode())
            names.prepend(node->NodeName() + QString::number(node->Index()));
        return node ? names.join(u'/') : QStringLiteral("none");
    };
    // FindNode looks at direct children only and folds ASCII case only, so the Turkish dotted and
    // dotless letters stay apart. FindNodeAll searches depth first, starting with the node itself.
    // FindNodeParent takes one name per level and gives null at the first name not found.
    Row rows[] = {
        {"FindNode ignores ASCII case", root->FindNode("ITEM"), "item1"},
        {"FindNode looks at children only", root->FindNode("b"), "none"},
        {"the dotless i is not I", root->FindNode(QStringLiteral("I")), "i3"},
        {"I is no dotless i", root->FindNode(QStringLiteral("ı")), QStringLiteral("ı2")},
        {"the dotted capital is no i", root->FindNode(QStringLiteral("İ")), "none"},
        {"FindNodeAll goes depth first", root->FindNodeAll("item"), "a0/item0"},
        {"FindNodeAll starts with the node", root->FindNodeAll("R"), ""},
        {"FindNodeAll without a match", root->FindNodeAll("zz"), "none"},
        {"FindNodeParent follows the names", root->FindNodeParent({"a", "B", "item"}), "a0/b1/item0"},
        {"FindNodeParent stops at a gap", root->FindNodeParent({"a", "x", "item"}), "none"},
        {"FindNodeParent of no names", root->FindNodeParent({}), ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(path(row.found), row.path) << row.name;
    TVtXMLNode* a = root->FindNode("a");
    // Attribute names also match without regard to case.
    EXPECT_EQ(a->FindNodeAttributes("ID")->NodeValue(), "1");
    EXPECT_EQ(a->FindNodeAttributes("x"), nullptr);
    EXPECT_EQ(root->ParentNode(), root);
    EXPECT_EQ(a->GetAttribute(0)->ParentNode(), a);
    EXPECT_EQ(root->GetChildNode(1)->NodeValue(), "second");
    // An out-of-range index, a negative one included, raises a list error that names the index.
    EXPECT_EQ(test::Raised([&] { root->GetChildNode(4); }), "EListError: List index out of bounds (4)");
    EXPECT_EQ(test::Raised([&] { a->GetAttribute(-1); }), "EListError: List index out of bounds (-1)");
}

TEST(VtXMLClass, XMLTextWritesTheTreeLineByLine)
{
    TVtXMLClass xml;
    xml.LoadFromText("<r><name>Ali</name><item id=\"5\" k=\"v\"/><list><e>1</e><e/></list></r>");
    // Lines carry no indentation, attributes keep their order, and a node with no value and no
    // children closes itself.
    EXPECT_EQ(xml.XMLText(), XmlClassDecl + "<r>\r\n"
                                    "<name>Ali</name>\r\n"
                                    "<item id=\"5\" k=\"v\"/>\r\n"
                                    "<list>\r\n"
                                    "<e>1</e>\r\n"
                                    "<e/>\r\n"
                                    "</list>\r\n"
                                    "</r>\r\n");
    // With CData on, every leaf element's value goes into a CDATA section, empty ones too, so none
    // of them closes itself.
    xml.SetCData(true);
    EXPECT_EQ(xml.XMLText(), XmlClassDecl + "<r>\r\n"
                                    "<name><![CDATA[Ali]]></name>\r\n"
                                    "<item id=\"5\" k=\"v\"><![CDATA[]]></item>\r\n"
                                    "<list>\r\n"
                                    "<e><![CDATA[1]]></e>\r\n"
                                    "<e><![CDATA[]]></e>\r\n"
                                    "</list>\r\n"
                                    "</r>\r\n");
}

TEST(VtXMLClass, XMLTextEscapesAndWritesMixedContentAsItIs)
{
    TVtXMLClass xml;
    xml.LoadFromText("<r a=\"&lt;&amp;&quot;'&gt;\"><t>a&lt;b&amp;c&gt;d \"q\"</t><m>x<!--c--><b/><?pi d?></m></r>");
    xml.RootNode()->FindNode("m")->AddChild("", "x]]>y", "", ntCData);
    // In attribute values, <, & and " are escaped but ' and > are not. In text, <, & and > are
    // escaped and quotes are left. Children of mixed content go on their own lines as they are. A
    // CDATA value holding ]]> is split across two sections.
    EXPECT_EQ(xml.XMLText(), XmlClassDecl + "<r a=\"&lt;&amp;&quot;'>\">\r\n"
                                    "<t>a&lt;b&amp;c&gt;d \"q\"</t>\r\n"
                                    "<m>\r\n"
                                    "x\r\n"
                                    "<!--c-->\r\n"
                                    "<b/>\r\n"
                                    "<?pi d?>\r\n"
                                    "<![CDATA[x]]]]><![CDATA[>y]]>\r\n"
                                    "</m>\r\n"
                                    "</r>\r\n");
    // Texts without those characters come out as they are, also in CDATA sections.
    xml.LoadFromText("<r><t>plain 'text'</t></r>");
    // CDATA sections take the text as it is, with no escaping.
    xml.SetCData(true);
    EXPECT_EQ(xml.XMLText(), XmlClassDecl + "<r>\r\n<t><![CDATA[plain 'text']]></t>\r\n</r>\r\n");
}

TEST(VtXMLClass, ANodeWithValueAndChildrenOpensWithItsValue)
{
    TVtXMLClass xml;
    xml.NewXML("r");
    TVtXMLNode* root = xml.RootNode();
    root->SetNodeValue("v<");
    root->AddChild1("c", "1");
    // A node with both a value and children writes the value right after its opening tag and the
    // children on the lines below.
    EXPECT_EQ(xml.XMLText(), XmlClassDecl + "<r>v&lt;\r\n<c>1</c>\r\n</r>\r\n");
    xml.SetCData(true);
    EXPECT_EQ(xml.XMLText(), XmlClassDecl + "<r><![CDATA[v<]]>\r\n<c><![CDATA[1]]></c>\r\n</r>\r\n");
}

TEST(VtXMLClass, ATreeWithSpecialCharactersLoadsBackTheSame)
{
    TVtXMLClass xml;
    xml.NewXML("root");
    TVtXMLNode* root = xml.RootNode();
    // Quotes, angle brackets, ampersands, non-ASCII text and ]]> all have to survive a write and a
    // fresh load.
    TVtXMLNode* a = root->AddChild("a", "x < y & \"z\" > 'w'", "", ntElement);
    a->AddAttributes("z", "\"quoted\" & <tag>");
    a->AddAttributes("b", "2");
    a->AddAttributes("a", "1");
    TVtXMLNode* list = root->AddChild("list", "", "", ntElement);
    list->AddChild("e", "ş&ğ", "", ntElement);
    list->AddChild("e", "]]>", "", ntElement)->AddAttributes("k", "<>");
    list->AddChild("empty", "", "", ntElement);

    const QString text = xml.XMLText();
    TVtXMLClass loaded;
    loaded.LoadFromText(text);
    QStringList expected = Dump(xml);
    // Attributes added by AddAttributes are elements by kind until they are read back.
    expected.replaceInStrings("[1 ", "[2 ");
    EXPECT_EQ(Dump(loaded), expected) << text.toStdString();
    // Writing the reloaded tree must give the same text again.
    EXPECT_EQ(loaded.XMLText(), text);
}

TEST(VtXMLClass, CharactersXmlDoesNotAllowAreLeftOutAndTheTextLoads)
{
    // Unit by unit: QString::fromUtf16 would take a leading U+FFFE for a byte-order mark.
    const auto u16 = [](const char16_t* AText) { return QStringView(AText).toString(); };
    // Both writing modes must drop the same characters.
    for (const bool cdata : {false, true}) {
        SCOPED_TRACE(cdata ? "CDATA" : "escaped");
        TVtXMLClass xml;
        xml.NewXML("r");
        TVtXMLNode* root = xml.RootNode();
        // Control characters, the two noncharacters and an unpaired surrogate are not allowed in
        // XML. They must vanish from element values, attribute values and comments alike.
        root->AddChild("v", u16(u"a\u0001b\uFFFEc\uFFFFd\xD800" u"e"), "", ntElement)->AddAttributes("k", u16(u"x\u0001y\uFFFF"));
        root->AddChild("", u16(u"not\u0002e"), "", ntComment);
        // These characters are allowed and must come back unchanged.
        root->AddChild("ok", u16(u"\uFFFD\U0001F600\u0085"), "", ntElement);
        xml.SetCData(cdata);
        const QString text = xml.XMLText();

        TVtXMLClass loaded;
        loaded.LoadFromText(text);
        // Values written as CDATA load back as CDATA nodes of type 4 instead of elements.
        const QString leaf = cdata ? QStringLiteral("4 ") : QStringLiteral("1 ");
        EXPECT_EQ(Dump(loaded), QStringList({"1 r=", "  " + leaf + "v=abcde [2 k=xy]", "  8 =note",
                                             "  " + leaf + "ok=" + u16(u"\uFFFD\U0001F600\u0085")}))
            << text.toStdString();
    }
}

TEST(VtXMLClass, AddingNodes)
{
    TVtXMLClass xml;
    xml.SetPrefix("p");
    xml.NewXML("r");
    TVtXMLNode* root = xml.RootNode();
    // AddChild1 gives the node the tree's prefix and takes its type from the CData setting at the
    // moment of the call. So first is an element and second a CDATA node.
    TVtXMLNode* first = root->AddChild1("a", "1");
    xml.SetCData(true);
    TVtXMLNode* second = root->AddChild1("b", "2");
    TVtXMLNode* attribute = second->AddAttributes("id", "7");
    // AddChild uses the type given, and a text node is written as its bare value on its own line.
    TVtXMLNode* plain = root->AddChild("c", "3", "", ntText);
    EXPECT_EQ(first->NodePrefix(), "p");
    EXPECT_EQ(first->NodeType(), ntElement);
    EXPECT_EQ(second->NodeType(), ntCData);
    EXPECT_EQ(second->Index(), 1);
    EXPECT_EQ(plain->Index(), 2);
    // An attribute gets the element type and no prefix, and its index is counted in a list of its
    // own, starting at zero.
    EXPECT_EQ(attribute->NodeType(), ntElement);
    EXPECT_EQ(attribute->NodePrefix(), "");
    EXPECT_EQ(attribute->Index(), 0);
    EXPECT_EQ(attribute->ParentNode(), second);
    xml.SetCData(false);
    // With CData off again, the CDATA-typed node is written as plain text, so the setting at write
    // time decides the form.
    EXPECT_EQ(xml.XMLText(), XmlClassDecl + "<r>\r\n<p:a>1</p:a>\r\n<p:b id=\"7\">2</p:b>\r\n3\r\n</r>\r\n");

    // A node freed on its own leaves its owner's list.
    delete first;
    EXPECT_EQ(root->ChildNodes().size(), 2);
    delete attribute;
    EXPECT_TRUE(second->Attributes().isEmpty());
}

TEST(VtXMLClass, AfterADeleteEveryNodeKnowsItsPlace)
{
    struct Row {
        const char* name;
        int deleted;
        QStringList left;
    } rows[] = {
        {"First", 0, {"b", "c", "d"}},
        {"Middle", 2, {"a", "b", "d"}},
        {"Last", 3, {"a", "b", "c"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TVtXMLClass xml;
        xml.LoadFromText("<r a=\"1\" b=\"2\" c=\"3\" d=\"4\"><a/><b/><c/><d/></r>");
        TVtXMLNode* root = xml.RootNode();
        // The child and the attribute at the same index are deleted. The remaining entries must be
        // renumbered without gaps.
        delete root->GetChildNode(row.deleted);
        delete root->GetAttribute(row.deleted);
        for (const QList<TVtXMLNode*>& list : {root->ChildNodes(), root->Attributes()}) {
            QStringList names;
            for (int i = 0; i < list.size(); ++i) {
                names << list[i]->NodeName();
                EXPECT_EQ(list[i]->Index(), i) << list[i]->NodeName().toStdString();
            }
            EXPECT_EQ(names, row.left);
        }
        // A node added afterwards takes the next place.
        EXPECT_EQ(root->AddChild("e", "", "", ntElement)->Index(), 3);
        // The attribute list counts on its own, so its new entry also gets index 3.
        EXPECT_EQ(root->AddAttributes("e", "5")->Index(), 3);
    }
}

TEST(VtXMLClass, InvisibleNodesAreLeftOut)
{
    TVtXMLClass xml;
    xml.LoadFromText("<r><a><b>1</b></a><c>2</c></r>");
    xml.RootNode()->FindNode("a")->SetVisible(false);
    // An invisible node is skipped together with its whole subtree.
    EXPECT_EQ(xml.XMLText(), XmlClassDecl + "<r>\r\n<c>2</c>\r\n</r>\r\n");
    // Visible can also be read as a Qt property.
    EXPECT_FALSE(xml.RootNode()->FindNode("a")->property("Visible").toBool());
}

TEST(VtXMLClass, NewXMLUsesVersionAndEncoding)
{
    TVtXMLClass xml;
    xml.SetEncoding("windows-1254");
    xml.NewXML("Fatura");
    // A new tree holds only the root element. It is written self-closed, under a declaration with
    // the set encoding.
    EXPECT_EQ(Dump(xml), QStringList({"1 Fatura="}));
    EXPECT_EQ(xml.XMLText(), "<?xml version=\"1.0\" encoding=\"windows-1254\"?>\r\n<Fatura/>\r\n");
    // A name containing a space is rejected.
    EXPECT_TRUE(test::Raised([&] { xml.NewXML("bad name"); }).startsWith(u"EXMLDocError: "));
    EXPECT_EQ(Dump(xml), QStringList({"1 Fatura="}));  // the tree is kept
}

TEST(VtXMLClass, ADocumentWithoutDeclarationWritesTheDefaultOne)
{
    TVtXMLClass xml;
    xml.SetVersion("");
    xml.SetEncoding("");
    xml.LoadFromText("<a/>");
    // With no declaration in the text and with version and encoding emptied, the writer still puts
    // out the default declaration.
    EXPECT_EQ(xml.XMLText(), XmlClassDecl + "<a/>\r\n");
}

TEST(VtXMLClass, AFailedLoadKeepsTheTreeAndClearKeepsTheDocument)
{
    TVtXMLClass xml;
    xml.LoadFromText("<r><a>1</a></r>");
    // Mismatched tags raise with the parser's message.
    EXPECT_TRUE(test::Raised([&] { xml.LoadFromText("<r><a>1</r>"); }).startsWith(u"EXMLDocError: Opening and ending tag mismatch."));
    EXPECT_EQ(Dump(xml), QStringList({"1 r=", "  1 a=1"}));
    xml.Clear();
    // Clear leaves a single root node with no name, still marked as the root.
    EXPECT_EQ(Dump(xml), QStringList({"1 ="}));
    EXPECT_TRUE(xml.RootNode()->RootNode());
}

class VtXMLClassFile : public test::TempDirTest {};

TEST_F(VtXMLClassFile, SaveToFileWritesTheTextAsLastSet)
{
    TVtXMLClass xml;
    // Nothing has been loaded yet, so there is no document to save.
    EXPECT_EQ(test::Raised([&] { xml.SaveToFile(Path("none.xml")); }), "EXMLDocError: No active document");
    const QByteArray original = "<?xml version=\"1.0\" encoding=\"windows-1254\"?>\r\n<r>\r\n  <a>\xDE</a>\r\n</r>\r\n";
    xml.LoadFromFile(WriteFile("in.xml", original));
    EXPECT_EQ(xml.RootNode()->FindNode("a")->NodeValue(), QStringLiteral("Ş"));
    xml.RootNode()->AddChild1("new", "x");
    xml.RootNode()->FindNode("a")->SetNodeValue("changed");
    xml.SaveToFile(Path("out.xml"));
    // SaveToFile writes the document text as last loaded or created, so the tree edits and the
    // Clear that follows leave the saved bytes unchanged.
    EXPECT_EQ(ReadFile(Path("out.xml")), original);
    xml.Clear();
    xml.SaveToFile(Path("out2.xml"));
    EXPECT_EQ(ReadFile(Path("out2.xml")), original);

    // NewXML replaces that text, and the file is written with the encoding still set from the
    // load.
    xml.NewXML("yeni");
    xml.SaveToFile(Path("new.xml"));
    EXPECT_EQ(ReadFile(Path("new.xml")), "<?xml version=\"1.0\" encoding=\"windows-1254\"?>\r\n<yeni>\r\n</yeni>\r\n");
    // A missing file raises the file-open error.
    EXPECT_TRUE(test::Raised([&] { xml.LoadFromFile(Path("missing.xml")); }).startsWith(u"EFOpenError: "));
}

TEST(VtXMLClass, AnOwnerFreesIt)
{
    // QPointer turns null when the object it watches is destroyed.
    QPointer<TVtXMLClass> xml;
    {
        QObject owner;
        // The owner passed to the constructor becomes the component's owner.
        xml = new TVtXMLClass(&owner);
        EXPECT_EQ(vcl::Owner(xml), &owner);
    }
    // Destroying the owner destroyed the tree along with it.
    EXPECT_TRUE(xml.isNull());
}

// The fuzzer's seeds, whole and cut at every length, through the fuzzer's own checks.
TEST(VtXMLClass, FuzzSeedsReplay)
{
    // Seeds are read from the xml folder of the test data directory.
    test::ReplayFuzzSeeds(QStringLiteral(VT_TEST_DATA_DIR "/xml"), fuzz::FuzzXmlInput);
}

}  // namespace
}  // namespace vt
