#pragma once
// TVtXMLClass: an XML document loaded into a tree of TVtXMLNode that scripts walk, search and
// extend, and written back from that tree line by line by XMLText.

#include <QObject>
#include <QString>

#include <memory>

namespace vt {

class TVtXMLNode;
class TXMLDocument;

class TVtXMLClass : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Prefix READ Prefix WRITE SetPrefix)
    Q_PROPERTY(bool CData READ CData WRITE SetCData)
    Q_PROPERTY(QString Version READ Version WRITE SetVersion)
    Q_PROPERTY(QString Encoding READ Encoding WRITE SetEncoding)

public:
    // An empty tree, owned by AOwner when one is given.
    explicit TVtXMLClass(QObject* AOwner = nullptr);
    ~TVtXMLClass() override;

    // The prefix AddChild1 gives new nodes.
    QString Prefix() const { return FPrefix; }
    void SetPrefix(const QString& AValue) { FPrefix = AValue; }
    // New nodes of AddChild1 are CDATA, and XMLText writes leaf values as CDATA sections.
    bool CData() const { return FCData; }
    void SetCData(bool AValue) { FCData = AValue; }
    // The declaration's values for NewXML and XMLText; a load takes the document's own.
    QString Version() const { return FVersion; }
    void SetVersion(const QString& AValue) { FVersion = AValue; }
    QString Encoding() const { return FEncoding; }
    void SetEncoding(const QString& AValue) { FEncoding = AValue; }
    // The root node, standing for the document element; never nullptr.
    TVtXMLNode* RootNode() const { return FRootNode.get(); }

    // Makes the document a declaration and an empty root element of that name, and rebuilds the
    // tree; EXMLDocError when the name makes no XML.
    void NewXML(const QString& AMainRootName);
    // Loads the file into the document and rebuilds the tree; the tree is kept when the file
    // cannot be read (EFOpenError) or is not XML (EXMLDocError).
    void LoadFromFile(const QString& AFileName);
    // The same for a text.
    void LoadFromText(const QString& AText);
    // Writes the document's text as the last NewXML or load set it (changes to the tree are not
    // in it); EXMLDocError "No active document" before any.
    void SaveToFile(const QString& AFileName);
    // The tree as text: the declaration, then the visible nodes one per line, each line ended by
    // CR LF. Characters XML 1.0 does not allow are left out.
    QString XMLText() const;
    // Frees the tree and starts a new empty root; the document stays as it is.
    void Clear();

private:
    void Rebuild();

    QString FPrefix;
    bool FCData = false;
    QString FVersion = QStringLiteral("1.0");
    QString FEncoding = QStringLiteral("UTF-8");
    std::unique_ptr<TXMLDocument> FXMLDocument;
    std::unique_ptr<TVtXMLNode> FRootNode;
};

}  // namespace vt
