#pragma once
// One node of the XML document model (platform/xml): an element, an attribute, or a character
// data, comment, processing-instruction, entity-reference or document-type node. An element keeps
// its attributes in document order and its children in order; nodes own what they hold.

#include "platform/rtl/exception.h"

#include <QString>

#include <memory>
#include <vector>

namespace vt {

// The node kinds of the DOM, in the DOM's numbering.
enum TNodeType {
    ntReserved, ntElement, ntAttribute, ntText, ntCData, ntEntityRef, ntEntity, ntProcessingInstr,
    ntComment, ntDocument, ntDocType, ntDocFragment, ntNotation
};

// Errors of the XML document: parse errors (with line and column), an inactive document, a value
// asked of an element that holds more than a single text.
VT_DECLARE_EXCEPTION(EXMLDocError, Exception);

class TXMLDocument;

class TXMLNode {
public:
    // A node of AType; ALocalName is the local name of an element or attribute, the target of a
    // processing instruction, the name of an entity reference or of a document type.
    TXMLNode(TNodeType AType, const QString& APrefix, const QString& ALocalName,
             const QString& AValue = QString());
    ~TXMLNode();
    TXMLNode(const TXMLNode&) = delete;
    TXMLNode& operator=(const TXMLNode&) = delete;

    TNodeType NodeType() const { return FNodeType; }
    QString Prefix() const { return FPrefix; }
    // Empty for text, CDATA and comment nodes.
    QString LocalName() const { return FLocalName; }
    // The DOM's node name: "prefix:local" (or the local name), "#text", "#cdata-section",
    // "#comment".
    QString NodeName() const;

    // For an element, its text: empty without children, the text of a single text or CDATA
    // child, else EXMLDocError 'Element "<name>" does not contain a single text node'. For any
    // other node its own value (an attribute's value, a comment's text, ...).
    QString NodeValue() const;
    // Sets what NodeValue reads. An element without children gets one text child (none for an
    // empty value), a single text or CDATA child takes the value; an element with other children
    // raises the same error as NodeValue.
    void SetNodeValue(const QString& AValue);
    // An element whose only child is text or CDATA.
    bool IsTextElement() const;

    TXMLNode* ParentNode() const { return FParent; }
    int ChildCount() const { return int(FChildren.size()); }
    // The child at AIndex (0-based, within ChildCount).
    TXMLNode* Child(int AIndex) const { return FChildren[size_t(AIndex)].get(); }
    int AttributeCount() const { return int(FAttributes.size()); }
    // The attribute at AIndex (0-based, within AttributeCount).
    TXMLNode* Attribute(int AIndex) const { return FAttributes[size_t(AIndex)].get(); }
    // Appends ANode as the last child and returns it.
    TXMLNode* AppendChild(std::unique_ptr<TXMLNode> ANode);
    // Appends ANode (an attribute) after the other attributes and returns it.
    TXMLNode* AppendAttribute(std::unique_ptr<TXMLNode> ANode);
    // The first child whose NodeName equals AName without regard to ASCII case; nullptr when there
    // is none.
    TXMLNode* FindChild(const QString& AName) const;

private:
    friend class TXMLDocument;
    // Tells the document that holds the node that its tree has changed.
    void Changed();

    TNodeType FNodeType;
    QString FPrefix;
    QString FLocalName;
    QString FValue;
    TXMLNode* FParent = nullptr;
    TXMLDocument* FDocument = nullptr;
    std::vector<std::unique_ptr<TXMLNode>> FChildren;
    std::vector<std::unique_ptr<TXMLNode>> FAttributes;
};

// The qualified name of an element or attribute split into prefix and local name.
void SplitQualifiedName(const QString& AName, QString& APrefix, QString& ALocalName);
// True when AName is an XML name that may name an element or attribute ("a", "p:item", "_x.1").
bool IsValidXmlName(const QString& AName);

}  // namespace vt
