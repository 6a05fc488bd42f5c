// TUtils' XML walks over documents whose elements are separated by white space, and what they
// do with missing nodes and unreadable XML.
#include "vtlib/core/helpers/utils_xml.h"

#include "tests/support/tempdir.h"

#include <QDomDocument>

#include <gtest/gtest.h>

namespace vt {
namespace {

// Indented throughout, so every element has white-space text siblings; leaf has a text child,
// empty has none, and odd's attribute holds a backslash, the character paths use between steps.
const QByteArray Sample = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- products -->
<root>
  <items>
    <item id="1"><name>a</name></item>
    <item id="2"><name>b</name></item>
    <item id="3"><name>c</name></item>
  </items>
  <single>
    <only id="9"><v>1</v></only>
  </single>
  <leaf>text</leaf>
  <empty/>
  <odd name="x\y"/>
</root>
)";

// A parse failure marks the test failed with the loader's message but does not stop it; the
// document is returned either way.
QDomDocument Load(const QByteArray& data)
{
    QDomDocument doc;
    QString error;
    EXPECT_TRUE(LoadXmlKeepingWhiteSpace(data, doc, &error)) << error.toStdString();
    return doc;
}

// The "id" attributes of the nodes a walk visits, or their names when they have none.
QStringList Walk(const QDomDocument& doc, const QString& path, bool* result = nullptr)
{
    QStringList seen;
    // Elements without an id, such as leaf or empty, are recorded by their node name.
    const bool ok = TUtils::XmlForEach(doc, path, [&](const QDomNode& node) {
        const QString id = node.toElement().attribute("id");
        seen << (id.isEmpty() ? node.nodeName() : id);
    });
    // The walk's result is written only when the caller passes a pointer.
    if (result)
        *result = ok;
    return seen;
}

TEST(UtilsXml, LoaderKeepsWhiteSpaceNodes)
{
    const QDomDocument doc = Load(Sample);
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.nodeName(), "root");
    // Five elements and the six white-space runs around them.
    EXPECT_EQ(root.childNodes().count(), 11);
    EXPECT_TRUE(root.firstChild().isText());
    // The first child is the indentation between <root> and <items>, kept as a text node.
    EXPECT_EQ(root.firstChild().nodeValue(), "\n  ");
    // The document's own children: the declaration, the comment and the root.
    EXPECT_EQ(doc.childNodes().count(), 3);
    // Qt gives the XML declaration as a processing instruction named xml.
    EXPECT_EQ(doc.firstChild().nodeName(), "xml");
    EXPECT_EQ(root.firstChildElement("leaf").text(), "text");
}

TEST(UtilsXml, FindNodeFollowsThePath)
{
    const QDomDocument doc = Load(Sample);
    struct Row {
        const char* path;
        bool result;
        const char* found;  // node name, "" for a null node
    };
    // A path that leads nowhere still returns true with a null node, even when only the first step
    // is wrong or the path ends in a separator; only the empty path returns false.
    const Row rows[] = {
        {"root", true, "root"},
        {"root\\items", true, "items"},
        {"root\\items\\item", true, "item"},
        {"root\\single\\only\\v", true, "v"},
        {"\"root\"\\items", true, "items"},  // quoted parts
        {"root\\missing", true, ""},
        {"root\\missing\\deeper", true, ""},
        {"missing\\items", true, ""},
        {"root\\", true, ""},
        {"", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        QDomNode node = doc.documentElement();  // must be replaced either way
        EXPECT_EQ(TUtils::XmlFindNode(doc, row.path, node), row.result);
        EXPECT_EQ(node.isNull() ? QString() : node.nodeName(), row.found);
    }
    QDomNode node;
    // Among several matching elements the first, with id 1, is the one found.
    EXPECT_EQ(TUtils::XmlFindNode(doc, "root\\items\\item", node), true);
    EXPECT_EQ(node.toElement().attribute("id"), "1");
    // An empty document gives false and also leaves the output node null.
    EXPECT_FALSE(TUtils::XmlFindNode(QDomDocument(), "root", node));
    EXPECT_TRUE(node.isNull());
}

TEST(UtilsXml, ForEachVisitsElementsOfOneLevel)
{
    const QDomDocument doc = Load(Sample);
    struct Row {
        const char* path;
        bool result;
        QStringList seen;
    };
    // Unlike XmlFindNode, a path that finds nothing returns false here. If the found node has no
    // children it alone is visited; otherwise the walk takes it and every second following
    // sibling, which in the indented sample steps over the text between elements, so leaf leads on
    // to empty and odd.
    const Row rows[] = {
        {"root\\items\\item", true, {"1", "2", "3"}},
        {"root\\single\\only", true, {"9"}},  // the only element below its parent
        {"root\\leaf", true, {"leaf", "empty", "odd"}},  // a text child counts as a child
        {"root\\empty", true, {"empty"}},                  // no children: once
        {"root\\items\\item\\name", true, {"name"}},
        {"root\\missing", false, {}},
        {"missing\\item", false, {}},
        {"", false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // Preset to the opposite of the expected value, so the check proves Walk wrote it.
        bool result = !row.result;
        EXPECT_EQ(Walk(doc, row.path, &result), row.seen);
        EXPECT_EQ(result, row.result);
    }
}

TEST(UtilsXml, ForEachWithoutWhiteSpaceSkipsEverySecondAndEnds)
{
    const QDomDocument doc = Load("<r><i id=\"1\"/><i id=\"2\"/><i id=\"3\"><x/></i><i id=\"4\"/></r>");
    // The first node has no children, so it is visited alone.
    EXPECT_EQ(Walk(doc, "r\\i"), QStringList({"1"}));
    const QDomDocument withChildren =
        Load("<r><i id=\"1\"><x/></i><i id=\"2\"/><i id=\"3\"/><i id=\"4\"/></r>");
    // Here steps of two fall on i 1 and 3, and i 2 and 4 are skipped, because no text lies between
    // the elements.
    EXPECT_EQ(Walk(withChildren, "r\\i"), QStringList({"1", "3"}));
}

// Temporary folder fixture; WriteFile puts the bytes there and returns the file's path.
class UtilsXmlFile : public test::TempDirTest {};

TEST_F(UtilsXmlFile, ForEachOnAFile)
{
    const QString file = WriteFile("products.xml", Sample);
    QStringList seen;
    // The file overload reads the sample from disk and walks it like the document overload.
    EXPECT_TRUE(TUtils::XmlForEach(file, "root\\items\\item", [&](const QDomNode& node) {
        seen << node.firstChildElement("name").text();
    }));
    EXPECT_EQ(seen, QStringList({"a", "b", "c"}));
}

TEST_F(UtilsXmlFile, UnreadableXmlGivesFalseAndNoCalls)
{
    struct Row {
        const char* name;
        QByteArray data;  // nothing is written for "missing file"
        const char* errorPart;
    };
    const Row rows[] = {
        {"missing file", QByteArray(), "Cannot open file"},
        {"empty file", "", "Premature end of document"},
        {"unclosed element", "<root><a></root>", "line 1"},
        {"not XML", "{\"json\":true}", "line 1"},
        {"two roots", "<a/><b/>", "line 1"},
        {"undeclared entity", "<a>&nope;</a>", "line 1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = QString(row.name) == "missing file"
                                 ? Path("missing.xml")
                                 : WriteFile(QString(row.name) + ".xml", row.data);
        int calls = 0;
        // A load that fails must stop the walk before any callback.
        EXPECT_FALSE(TUtils::XmlForEach(file, "root", [&](const QDomNode&) { ++calls; }));
        EXPECT_EQ(calls, 0);
        // doc starts out holding a document, so the null check below shows a failed load clears
        // it.
        QDomDocument doc = Load("<old/>");
        QString error;
        EXPECT_FALSE(LoadXmlFileKeepingWhiteSpace(file, doc, &error));
        EXPECT_TRUE(doc.isNull());
        EXPECT_TRUE(error.contains(QLatin1String(row.errorPart))) << error.toStdString();
    }
}

}  // namespace
}  // namespace vt
