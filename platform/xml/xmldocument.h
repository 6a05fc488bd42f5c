#pragma once
// The XML document of the platform layer, in place of the class library's TXMLDocument: a text
// that is parsed into a tree of TXMLNode when the document is activated, and written anew from
// the tree once the tree has been changed.
//
// Parsing keeps what a DOM keeps: attributes in document order (namespace declarations among
// them), prefixes and local names, CDATA sections apart from text, comments and processing
// instructions. Text that holds only white space is dropped, as the class library's document
// does by default. Namespace prefixes must be declared; entities are expanded within Qt's limits
// and never fetched from outside.

#include "platform/xml/xmlnode.h"

#include <QString>

#include <memory>
#include <vector>

namespace vt {

class TXMLDocument {
public:
    TXMLDocument();
    ~TXMLDocument();
    TXMLDocument(const TXMLDocument&) = delete;
    TXMLDocument& operator=(const TXMLDocument&) = delete;

    // Whether the text has been parsed into the tree.
    bool Active() const { return FActive; }
    // Activating parses the text (EXMLDocError with line and column when it is not XML; the
    // document stays inactive); deactivating frees the tree and keeps the text.
    void SetActive(bool AValue);

    // The document's text: as it was set or loaded, or, after the tree has changed, the tree
    // written anew (UTF-8 declaration, elements indented by two blanks, LF line breaks).
    QString XML();
    // Replaces the text; an active document is deactivated first.
    void SetXML(const QString& AText);
    // Deactivates, takes the file's text (its byte-order mark or declared encoding decides how it
    // is read, UTF-8 otherwise) and activates. EFOpenError when the file cannot be read,
    // EXMLDocError when its bytes are not text of their encoding or not XML.
    void LoadFromFile(const QString& AFileName);
    // Writes XML() in the encoding its declaration names (UTF-8 without one). EXMLDocError
    // "No active document" before activation, EFCreateError/EWriteError when the file cannot be
    // written.
    void SaveToFile(const QString& AFileName);

    // The root element; EXMLDocError "No active document" while inactive.
    TXMLNode* DocumentElement() const;
    // The version and encoding of the declaration; empty without one (or while inactive).
    QString Version() const { return FVersion; }
    QString Encoding() const { return FEncoding; }
    // The tree has changed since the text was set, loaded or last written anew.
    bool Modified() const { return FModified; }

private:
    friend class TXMLNode;
    void CheckActive() const;
    void Parse();
    QString Write() const;

    bool FActive = false;
    bool FModified = false;
    QString FText;
    QString FVersion;
    QString FEncoding;
    // The document's own children: the root element and the comments, processing instructions
    // and document type around it, in order.
    std::vector<std::unique_ptr<TXMLNode>> FNodes;
    TXMLNode* FDocumentElement = nullptr;
};

}  // namespace vt
