/*
 * Wraps one XML document for scripts. NewXML and LoadFromText set its text and make it active,
 * LoadFromFile and SaveToFile pass straight to the document, and the path methods use Resolve to
 * walk from the document element down a list of child names before reading, changing or adding a
 * named child.
 */
#include "vtlib/vtrapor/vtxml.h"

#include "platform/vcl/component.h"
#include "platform/xml/xmldocument.h"

namespace vt {

TVtXML::TVtXML(QObject* AOwner)
    : FXMLDocument(std::make_unique<TXMLDocument>())
{
    if (AOwner)
        vcl::SetOwner(this, AOwner);
}

TVtXML::~TVtXML() = default;

void TVtXML::NewXML(const QString& AXmlName)
{
    // The root element takes AXmlName without a check, unlike the name given to AddNode.
    FXMLDocument->SetXML(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<%1>\r\n</%1>\r\n").arg(AXmlName));
    FXMLDocument->SetActive(true);
}

void TVtXML::LoadFromFile(const QString& AFileName)
{
    FXMLDocument->LoadFromFile(AFileName);
}

void TVtXML::LoadFromText(const QString& AText)
{
    FXMLDocument->SetXML(AText);
    FXMLDocument->SetActive(true);
}

void TVtXML::SaveToFile(const QString& AFileName)
{
    FXMLDocument->SaveToFile(AFileName);
}

QString TVtXML::XMLText()
{
    return FXMLDocument->XML();
}

// Follows the first ACount names, one child level each; for example, {"a","b"} gives root/a/b. An
// empty list gives the document element, and a missing step or a missing document element gives
// nullptr.
TXMLNode* TVtXML::Resolve(const QStringList& ANodes, qsizetype ACount) const
{
    TXMLNode* node = FXMLDocument->DocumentElement();
    for (qsizetype i = 0; node && i < ACount; ++i)
        node = node->FindChild(ANodes[i]);
    return node;
}

bool TVtXML::NodeExists(const QStringList& ANodes)
{
    return Resolve(ANodes, ANodes.size()) != nullptr;
}

QString TVtXML::GetValue(const QStringList& ANodes, const QString& ANodeName)
{
    const TXMLNode* list = Resolve(ANodes, ANodes.size());
    const TXMLNode* node = list ? list->FindChild(ANodeName) : nullptr;
    return node ? node->NodeValue() : QString();
}

bool TVtXML::SetValue(const QStringList& ANodes, const QString& ANodeName, const QString& ANodeValue)
{
    TXMLNode* list = Resolve(ANodes, ANodes.size());
    TXMLNode* node = list ? list->FindChild(ANodeName) : nullptr;
    if (!node)
        return false;
    node->SetNodeValue(ANodeValue);
    return true;
}

bool TVtXML::AddNode(const QStringList& ANodes, const QString& ANodeName, const QString& ANodeValue)
{
    TXMLNode* parent = Resolve(ANodes, ANodes.size());
    if (!parent)
        return false;
    // The name is checked only after the path is found, so a missing parent returns false while a
    // bad name throws.
    if (!IsValidXmlName(ANodeName))
        throw EXMLDocError(QStringLiteral("\"%1\" is not a valid element name").arg(ANodeName));
    QString prefix, localName;
    SplitQualifiedName(ANodeName, prefix, localName);
    parent->AppendChild(std::make_unique<TXMLNode>(ntElement, prefix, localName))->SetNodeValue(ANodeValue);
    return true;
}

}  // namespace vt
