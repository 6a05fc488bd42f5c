/*
 * Builds a tree of TVtXMLNode from a parsed TXMLDocument and writes that tree back as XML text.
 * NewXML, LoadFromFile and LoadFromText first set the document and then call Rebuild. Rebuild
 * clears the tree, copies the document element into the root with Fill, and takes the document's
 * version and encoding. XMLText walks the tree from FRootNode with WriteNode, escaping leaf values
 * or wrapping them in CDATA sections as FCData says. The document changes only through NewXML and
 * the loads, so SaveToFile writes that text and none of the tree's later changes.
 */
#include "vtlib/vtrapor/vtxmlclass.h"

#include "vtlib/vtrapor/vtxmlnode.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/component.h"
#include "platform/xml/xmlchars.h"
#include "platform/xml/xmldocument.h"

#include <QStringList>

namespace vt {

namespace {

// CR LF joins the lines that NewXML and XMLText build, and it also ends their last line.
const QString LineBreak = QStringLiteral("\r\n");

QString Declaration(const QString& AVersion, const QString& AEncoding)
{
    return QStringLiteral("<?xml version=\"%1\" encoding=\"%2\"?>").arg(AVersion, AEncoding);
}

// A value that Trim reduces to nothing counts as blank. Fill then takes a lone text child's value,
// and WriteNode writes an empty-element tag.
bool IsBlank(const QString& AText)
{
    return Trim(AText).isEmpty();
}

// The "&" is replaced first, so that the "&" of the "&lt;" and "&gt;" added after it is not
// escaped a second time.
QString EscapeText(QString AText)
{
    return AText.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
}

// Attribute values are written between double quotes, so '"' is escaped here while ">" is left as
// it is.
QString EscapeAttribute(QString AText)
{
    return AText.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'"', QStringLiteral("&quot;"));
}

// A CDATA section; a "]]>" in the text is split over two sections, as it cannot stand in one.
QString CDataSection(QString AText)
{
    // For example, "a]]>b" becomes "<![CDATA[a]]]]><![CDATA[>b]]>".
    return QStringLiteral("<![CDATA[") + AText.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>")) +
           QStringLiteral("]]>");
}

QString TagName(const TVtXMLNode& ANode)
{
    return IsBlank(ANode.NodePrefix()) ? ANode.NodeName() : ANode.NodePrefix() + u':' + ANode.NodeName();
}

// Fills ANode from the document node ADomNode, its attributes and children.
void Fill(TVtXMLNode& ANode, const TXMLNode& ADomNode)
{
    // An element whose only child is text or CDATA takes that child's value as its own, and that
    // child gets no node (see the early return below). "<a>x</a>" gives node a with value "x" and
    // no children, while "<a>x<b/></a>" gives a with a text child and b.
    ANode.SetNodeName(ADomNode.LocalName());
    ANode.SetNodePrefix(ADomNode.Prefix());
    ANode.SetNodeType(ADomNode.NodeType());
    if (ADomNode.NodeType() != ntElement)
        ANode.SetNodeValue(ADomNode.NodeValue());
    const TXMLNode* single = ADomNode.ChildCount() == 1 ? ADomNode.Child(0) : nullptr;
    if (single && IsBlank(ANode.NodeValue())) {
        if (single->NodeType() == ntText) {
            ANode.SetNodeValue(single->NodeValue());
        } else if (single->NodeType() == ntCData) {
            ANode.SetNodeValue(single->NodeValue());
            ANode.SetNodeType(ntCData);
        }
    }
    // AddAttributes creates the node as ntElement, so the prefix and the ntAttribute type are set
    // on the node it has just appended, which is last().
    for (int i = 0; i < ADomNode.AttributeCount(); ++i) {
        const TXMLNode& attribute = *ADomNode.Attribute(i);
        ANode.AddAttributes(attribute.LocalName(), attribute.NodeValue());
        TVtXMLNode* added = ANode.Attributes().last();
        added->SetNodePrefix(attribute.Prefix());
        added->SetNodeType(ntAttribute);
    }
    if (single && (single->NodeType() == ntText || single->NodeType() == ntCData))
        return;
    // The AddChild arguments are placeholders: the recursive Fill overwrites the child's name,
    // prefix, type and value.
    for (int i = 0; i < ADomNode.ChildCount(); ++i)
        Fill(*ANode.AddChild(QString(), QString(), QString(), ntElement), *ADomNode.Child(i));
}

void WriteNode(const TVtXMLNode& ANode, bool ACData, QStringList& ALines)
{
    // An invisible node is skipped, and its whole subtree goes with it.
    if (!ANode.Visible())
        return;
    // Character data, comments and instructions among elements are written as what they are.
    switch (ANode.NodeType()) {
    case ntText:
        ALines << EscapeText(ANode.NodeValue());
        return;
    case ntComment:
        ALines << QStringLiteral("<!--%1-->").arg(ANode.NodeValue());
        return;
    case ntProcessingInstr:
        ALines << (ANode.NodeValue().isEmpty() ? QStringLiteral("<?%1?>").arg(ANode.NodeName())
                                               : QStringLiteral("<?%1 %2?>").arg(ANode.NodeName(), ANode.NodeValue()));
        return;
    case ntEntityRef:
        ALines << QStringLiteral("&%1;").arg(ANode.NodeName());
        return;
    case ntCData:
        // A CDATA node without a name is written as a bare section. One with a name is an element
        // and is written by the element code below.
        if (ANode.NodeName().isEmpty()) {
            ALines << CDataSection(ANode.NodeValue());
            return;
        }
        break;
    default:
        break;
    }

    const QString tag = TagName(ANode);
    QString attributes;
    for (const TVtXMLNode* attribute : ANode.Attributes())
        attributes += QStringLiteral(" %1=\"%2\"").arg(TagName(*attribute), EscapeAttribute(attribute->NodeValue()));
    const QString value = ANode.NodeValue();
    const bool hasChildren = !ANode.ChildNodes().isEmpty();
    // With ACData on, every leaf is written with a section, blank ones too, since the empty-tag
    // form below is only used without ACData. For example, an empty value gives
    // "<a><![CDATA[]]></a>".
    const QString content = ACData ? CDataSection(value) : EscapeText(value);

    if (!hasChildren) {
        if (!ACData && IsBlank(value))
            ALines << QStringLiteral("<%1%2/>").arg(tag, attributes);
        else
            ALines << QStringLiteral("<%1%2>%3</%1>").arg(tag, attributes, content);
        return;
    }
    // A value beside children opens the element, so that the closing line ends it once.
    ALines << QStringLiteral("<%1%2>").arg(tag, attributes) + (IsBlank(value) ? QString() : content);
    for (const TVtXMLNode* child : ANode.ChildNodes())
        WriteNode(*child, ACData, ALines);
    ALines << QStringLiteral("</%1>").arg(tag);
}

}  // namespace

TVtXMLClass::TVtXMLClass(QObject* AOwner)
    : FXMLDocument(std::make_unique<TXMLDocument>())
{
    if (AOwner)
        vcl::SetOwner(this, AOwner);
    // The root exists from the start, so RootNode never returns nullptr.
    Clear();
}

TVtXMLClass::~TVtXMLClass() = default;

void TVtXMLClass::NewXML(const QString& AMainRootName)
{
    // The declaration takes the current FVersion and FEncoding, and Rebuild reads them back from
    // the document right after.
    FXMLDocument->SetXML(Declaration(FVersion, FEncoding) + LineBreak + QStringLiteral("<%1>").arg(AMainRootName) +
                         LineBreak + QStringLiteral("</%1>").arg(AMainRootName) + LineBreak);
    FXMLDocument->SetActive(true);
    Rebuild();
}

void TVtXMLClass::LoadFromFile(const QString& AFileName)
{
    // Rebuild runs only when the load returns, so a load that throws leaves the tree, FVersion and
    // FEncoding unchanged.
    FXMLDocument->LoadFromFile(AFileName);
    Rebuild();
}

void TVtXMLClass::LoadFromText(const QString& AText)
{
    FXMLDocument->SetXML(AText);
    FXMLDocument->SetActive(true);
    Rebuild();
}

void TVtXMLClass::SaveToFile(const QString& AFileName)
{
    FXMLDocument->SaveToFile(AFileName);
}

QString TVtXMLClass::XMLText() const
{
    QStringList lines{Declaration(FVersion, FEncoding)};
    // FCData applies to every leaf of the tree, whatever each node's own type is.
    WriteNode(*FRootNode, FCData, lines);
    // Scripts may give names and values characters that XML does not allow (a control character
    // read from a file, say); they are left out, or no parser would take the text.
    return XmlAllowedText(lines.join(LineBreak) + LineBreak);
}

void TVtXMLClass::Clear()
{
    // Replacing the root frees the old one, and its destructor frees every node below it.
    FRootNode = std::make_unique<TVtXMLNode>(nullptr, this);
    // This is the only place where the flag becomes true; the class sets it as the node's friend.
    FRootNode->FRootNode = true;
}

void TVtXMLClass::Rebuild()
{
    Clear();
    // The root stands for the document element itself, so it takes that element's name, attributes
    // and children.
    Fill(*FRootNode, *FXMLDocument->DocumentElement());
    // A document without a declaration is XML 1.0 in UTF-8; the declaration XMLText writes must
    // still be one.
    FVersion = FXMLDocument->Version().isEmpty() ? QStringLiteral("1.0") : FXMLDocument->Version();
    FEncoding = FXMLDocument->Encoding().isEmpty() ? QStringLiteral("UTF-8") : FXMLDocument->Encoding();
}

}  // namespace vt
