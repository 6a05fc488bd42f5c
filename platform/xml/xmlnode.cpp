/*
 * Implements the node tree, in which each node owns its children and attributes through unique_ptr
 * and appending one sets its parent pointer. Every change walks the parent pointers to the topmost
 * node and, when that node carries a document pointer, marks the document modified. An element's
 * value is read and written through its single text or CDATA child. Name checks split a qualified
 * name at the first colon and test each half.
 */
#include "platform/xml/xmlnode.h"

#include "platform/xml/xmldocument.h"
#include "platform/rtl/sysutils.h"

namespace vt {

namespace {

bool IsCharacterData(TNodeType AType)
{
    return AType == ntText || AType == ntCData;
}

// A name without a colon: a letter or "_", then letters, digits, marks, ".", "-" and "_".
bool IsValidNCName(QStringView AName)
{
    if (AName.isEmpty())
        return false;
    const QChar first = AName.front();
    // QChar::isLetter tests a single UTF-16 unit, so a character beyond U+FFFF, stored as a
    // surrogate pair, fails here.
    if (!first.isLetter() && first != u'_')
        return false;
    // For a one-character name mid(1) is empty, so "a" passes.
    for (QChar c : AName.mid(1))
        if (!c.isLetterOrNumber() && !c.isMark() && c != u'.' && c != u'-' && c != u'_')
            return false;
    return true;
}

}  // namespace

TXMLNode::TXMLNode(TNodeType AType, const QString& APrefix, const QString& ALocalName,
                   const QString& AValue)
    : FNodeType(AType), FPrefix(APrefix), FLocalName(ALocalName), FValue(AValue)
{
}

TXMLNode::~TXMLNode() = default;

QString TXMLNode::NodeName() const
{
    switch (FNodeType) {
    case ntText:
        return QStringLiteral("#text");
    case ntCData:
        return QStringLiteral("#cdata-section");
    case ntComment:
        return QStringLiteral("#comment");
    default:
        return FPrefix.isEmpty() ? FLocalName : FPrefix + u':' + FLocalName;
    }
}

bool TXMLNode::IsTextElement() const
{
    return FNodeType == ntElement && FChildren.size() == 1 && IsCharacterData(FChildren[0]->FNodeType);
}

QString TXMLNode::NodeValue() const
{
    if (FNodeType != ntElement)
        return FValue;
    if (FChildren.empty())
        return QString();
    // An element holding a text child and a comment child has two children and raises here.
    if (!IsTextElement())
        throw EXMLDocError(QStringLiteral("Element \"%1\" does not contain a single text node").arg(NodeName()));
    return FChildren[0]->FValue;
}

void TXMLNode::SetNodeValue(const QString& AValue)
{
    if (FNodeType != ntElement) {
        FValue = AValue;
    } else if (FChildren.empty()) {
        // An empty value adds no child, yet Changed below still marks the document modified.
        if (!AValue.isEmpty())
            AppendChild(std::make_unique<TXMLNode>(ntText, QString(), QString(), AValue));
    } else if (IsTextElement()) {
        FChildren[0]->FValue = AValue;
    } else {
        throw EXMLDocError(QStringLiteral("Element \"%1\" does not contain a single text node").arg(NodeName()));
    }
    Changed();
}

TXMLNode* TXMLNode::AppendChild(std::unique_ptr<TXMLNode> ANode)
{
    // The parent is set before the move, since ANode is empty afterwards.
    ANode->FParent = this;
    FChildren.push_back(std::move(ANode));
    Changed();
    return FChildren.back().get();
}

TXMLNode* TXMLNode::AppendAttribute(std::unique_ptr<TXMLNode> ANode)
{
    ANode->FParent = this;
    FAttributes.push_back(std::move(ANode));
    Changed();
    return FAttributes.back().get();
}

TXMLNode* TXMLNode::FindChild(const QString& AName) const
{
    for (const auto& child : FChildren)
        if (SameText(child->NodeName(), AName))
            return child.get();
    return nullptr;
}

void TXMLNode::Changed()
{
    // Only top-level nodes get FDocument, and Parse sets it after building the tree, so appends
    // made while parsing leave FModified untouched.
    const TXMLNode* top = this;
    while (top->FParent)
        top = top->FParent;
    if (top->FDocument)
        top->FDocument->FModified = true;
}

void SplitQualifiedName(const QString& AName, QString& APrefix, QString& ALocalName)
{
    // Only the first colon splits: "a:b:c" gives prefix "a" and local name "b:c".
    const qsizetype colon = AName.indexOf(u':');
    if (colon < 0) {
        APrefix.clear();
        ALocalName = AName;
    } else {
        APrefix = AName.left(colon);
        ALocalName = AName.mid(colon + 1);
    }
}

bool IsValidXmlName(const QString& AName)
{
    const qsizetype colon = AName.indexOf(u':');
    if (colon < 0)
        return IsValidNCName(AName);
    // "a:b:c" fails because "b:c" holds a colon, and ":a" or "a:" fails because one half is empty.
    return IsValidNCName(QStringView(AName).left(colon)) && IsValidNCName(QStringView(AName).mid(colon + 1));
}

}  // namespace vt
