#pragma once
// TVtXML: reads, writes and appends element values addressed by a path of element names, right
// on the XML document. A path names elements below the document element, each looked up among
// the children reached so far by its qualified name (ASCII letters without case).

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace vt {

class TXMLDocument;
class TXMLNode;

class TVtXML : public QObject {
    Q_OBJECT

public:
    // An inactive document, owned by AOwner when one is given.
    explicit TVtXML(QObject* AOwner = nullptr);
    ~TVtXML() override;

    // Makes the document a declaration and an empty element of that name; EXMLDocError when the
    // name makes no XML.
    void NewXML(const QString& AXmlName);
    // Loads the file (EFOpenError, EXMLDocError).
    void LoadFromFile(const QString& AFileName);
    // Loads the text (EXMLDocError).
    void LoadFromText(const QString& AText);
    // Writes XMLText to the file (EXMLDocError "No active document" before a load).
    void SaveToFile(const QString& AFileName);
    // The document's text; written anew once SetValue or AddNode has changed it.
    QString XMLText();

    // The path operations raise EXMLDocError "No active document" before NewXML or a load.
    // True when the path resolves; an empty path always does.
    bool NodeExists(const QStringList& ANodes);
    // The value of the first node named ANodeName in the list the path resolves to (an element's
    // text); empty when there is none. EXMLDocError when that element holds more than one text.
    QString GetValue(const QStringList& ANodes, const QString& ANodeName);
    // Sets the value GetValue reads; false when the path or the node is missing.
    bool SetValue(const QStringList& ANodes, const QString& ANodeName, const QString& ANodeValue);
    // Appends an element ANodeName with the value ANodeValue to the element the whole path names
    // (the document element for an empty path); false when that element is missing. EXMLDocError
    // for a name that is not an XML name.
    bool AddNode(const QStringList& ANodes, const QString& ANodeName, const QString& ANodeValue);

private:
    // The node whose children the first ACount names of ANodes lead to; nullptr when one is
    // missing.
    TXMLNode* Resolve(const QStringList& ANodes, qsizetype ACount) const;

    std::unique_ptr<TXMLDocument> FXMLDocument;
};

}  // namespace vt
