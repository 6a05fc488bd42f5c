// The path component: paths below the document element, values read, set and appended, and the
// document written anew after a change.
#include "vtlib/vtrapor/vtxml.h"

#include "platform/xml/xmlnode.h"
#include "tests/support/raised.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// As long as nothing has changed, XMLText must give back exactly this text, CRLF line ends and
// layout included. The cbc prefix is declared so that the prefixed name is valid.
const QString Sample = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<Fatura xmlns:cbc=\"urn:cbc\">\r\n"
    "  <Baslik><No>42</No><cbc:Tarih>2024-01-02</cbc:Tarih><Bos/></Baslik>\r\n"
    "  <Satirlar><Satir>a</Satir><Satir>b</Satir></Satirlar>\r\n"
    "  <Not>ilk</Not>\r\n"
    "</Fatura>\r\n");

TEST(VtXML, PathOperationsNeedADocument)
{
    TVtXML xml;
    const QString inactive = QStringLiteral("EXMLDocError: No active document");
    // An empty path stands for the document element. With no document, each operation raises and
    // XMLText gives an empty string.
    EXPECT_EQ(test::Raised([&] { xml.NodeExists({}); }), inactive);
    EXPECT_EQ(test::Raised([&] { xml.GetValue({}, "a"); }), inactive);
    EXPECT_EQ(test::Raised([&] { xml.SetValue({}, "a", "v"); }), inactive);
    EXPECT_EQ(test::Raised([&] { xml.AddNode({}, "a", "v"); }), inactive);
    EXPECT_EQ(xml.XMLText(), "");
}

// Paths name the children below the document element one level at a time, matching names without
// regard to case.
TEST(VtXML, PathsResolveBelowTheDocumentElement)
{
    TVtXML xml;
    xml.LoadFromText(Sample);
    struct Row {
        QStringList path;
        bool exists;
    } rows[] = {
        {{}, true},
        {{"Baslik"}, true},
        {{"BASLIK", "no"}, true},
        {{"Baslik", "CBC:TARIH"}, true},
        {{"Baslik", "Tarih"}, false},  // the prefix is part of the name
        {{"Fatura"}, false},           // the document element is not part of a path
        {{"Baslik", "No", "x"}, false},
        {{"Yok"}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(xml.NodeExists(row.path), row.exists) << row.path.join(u'/').toStdString();

    // GetValue reads the text of the first child of that name under the path. A missing path, a
    // missing name or an empty element gives an empty string.
    struct ValueRow {
        QStringList path;
        QString name;
        QString value;
    } values[] = {
        {{}, "Not", "ilk"},
        {{}, "not", "ilk"},
        {{"Baslik"}, "No", "42"},
        {{"Baslik"}, "cbc:Tarih", "2024-01-02"},
        {{"Baslik"}, "Bos", ""},
        {{"Satirlar"}, "Satir", "a"},  // the first of that name
        {{"Baslik"}, "Yok", ""},
        {{"Yok"}, "No", ""},
    };
    for (const ValueRow& row : values)
        EXPECT_EQ(xml.GetValue(row.path, row.name), row.value) << row.name.toStdString();
    // A child holding elements rather than a single text node is an error, not an empty value.
    EXPECT_EQ(test::Raised([&] { xml.GetValue({}, "Baslik"); }),
              "EXMLDocError: Element \"Baslik\" does not contain a single text node");
    EXPECT_EQ(xml.XMLText(), Sample);  // reading changes nothing
}

TEST(VtXML, SetValueAndAddNodeChangeTheDocument)
{
    TVtXML xml;
    xml.LoadFromText(Sample);
    // A missing path or name makes SetValue and AddNode return false and leaves the text exactly
    // as loaded.
    EXPECT_FALSE(xml.SetValue({"Yok"}, "No", "1"));
    EXPECT_FALSE(xml.SetValue({"Baslik"}, "Yok", "1"));
    EXPECT_FALSE(xml.AddNode({"Yok"}, "x", "1"));
    EXPECT_EQ(xml.XMLText(), Sample);  // nothing changed

    // The value is kept as text, and its special characters are escaped only when the document is
    // written.
    EXPECT_TRUE(xml.SetValue({"Baslik"}, "No", "43 & <44>"));
    // Names match without regard to case here too, so bos finds Bos.
    EXPECT_TRUE(xml.SetValue({"Baslik"}, "bos", "dolu"));
    EXPECT_TRUE(xml.AddNode({}, "Ek", "son"));
    EXPECT_TRUE(xml.AddNode({"Satirlar"}, "Satir", "c"));
    EXPECT_EQ(xml.GetValue({"Baslik"}, "No"), "43 & <44>");
    // Adding under an element that holds text gives it mixed content. It is written with the text
    // and the child right after the opening tag, and the closing tag on the next line.
    EXPECT_TRUE(xml.AddNode({"Baslik", "No"}, "Alt", ""));
    // Once changed, the document is written anew with LF line ends and two-space indentation. New
    // nodes follow their siblings, and the declaration is kept.
    EXPECT_EQ(xml.XMLText(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<Fatura xmlns:cbc=\"urn:cbc\">\n"
                             "  <Baslik>\n"
                             "    <No>43 &amp; &lt;44&gt;<Alt/>\n"
                             "    </No>\n"
                             "    <cbc:Tarih>2024-01-02</cbc:Tarih>\n"
                             "    <Bos>dolu</Bos>\n"
                             "  </Baslik>\n"
                             "  <Satirlar>\n"
                             "    <Satir>a</Satir>\n"
                             "    <Satir>b</Satir>\n"
                             "    <Satir>c</Satir>\n"
                             "  </Satirlar>\n"
                             "  <Not>ilk</Not>\n"
                             "  <Ek>son</Ek>\n"
                             "</Fatura>\n");
    EXPECT_EQ(test::Raised([&] { xml.SetValue({}, "Baslik", "x"); }),
              "EXMLDocError: Element \"Baslik\" does not contain a single text node");
    // An element name containing a space is rejected.
    EXPECT_EQ(test::Raised([&] { xml.AddNode({}, "bad name", "x"); }), "EXMLDocError: \"bad name\" is not a valid element name");
}

TEST(VtXML, NewXML)
{
    TVtXML xml;
    xml.NewXML("Kok");
    // A new document is written with CRLF and with the root opened and closed on separate lines.
    // After any change it switches to the indented LF form.
    EXPECT_EQ(xml.XMLText(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Kok>\r\n</Kok>\r\n");
    EXPECT_TRUE(xml.NodeExists({}));
    EXPECT_EQ(xml.GetValue({}, "x"), "");
    EXPECT_TRUE(xml.AddNode({}, "x", "1"));
    EXPECT_EQ(xml.XMLText(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Kok>\n  <x>1</x>\n</Kok>\n");
    // A root name that is not a valid element name raises.
    EXPECT_TRUE(test::Raised([&] { xml.NewXML("a><b"); }).startsWith(u"EXMLDocError: "));
}

class VtXMLFile : public test::TempDirTest {};

TEST_F(VtXMLFile, LoadAndSave)
{
    TVtXML xml;
    // The single byte is read in the encoding the declaration names.
    xml.LoadFromFile(WriteFile("in.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?><r><a>\xDE</a></r>"));
    EXPECT_EQ(xml.GetValue({}, "a"), QStringLiteral("Ş"));
    xml.SaveToFile(Path("same.xml"));
    // Saving without a change writes back the loaded bytes unchanged.
    EXPECT_EQ(ReadFile(Path("same.xml")), ReadFile(Path("in.xml")));
    xml.SetValue({}, "a", QStringLiteral("ə"));
    xml.SaveToFile(Path("changed.xml"));
    // After a change the file is written as UTF-8 with a matching declaration, whatever encoding
    // it was loaded from.
    EXPECT_EQ(ReadFile(Path("changed.xml")), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>\n  <a>\xC9\x99</a>\n</r>\n");
    // A missing file raises the file-open error rather than an XML one.
    EXPECT_TRUE(test::Raised([&] { xml.LoadFromFile(Path("missing.xml")); }).startsWith(u"EFOpenError: "));
}

}  // namespace
}  // namespace vt
