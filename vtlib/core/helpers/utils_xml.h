#pragma once
// TUtils' walks over XML documents (Qt's DOM), and the loader that keeps the white space between
// elements as text nodes, as the walks expect of the documents they are used on.

#include <QByteArray>
#include <QString>
#include <functional>

class QDomDocument;
class QDomNode;

namespace vt {

// Reads XML into ADoc keeping white-space-only text nodes (Qt's own parser drops them). On bad
// XML ADoc is left null, AError (when given) says what and where, and the result is false.
bool LoadXmlKeepingWhiteSpace(const QByteArray& AData, QDomDocument& ADoc,
                              QString* AError = nullptr);
// The same for a file; a file that cannot be read is reported the same way.
bool LoadXmlFileKeepingWhiteSpace(const QString& AFileName, QDomDocument& ADoc,
                                  QString* AError = nullptr);

namespace TUtils {

// Follows APath ("root\child\leaf", split at "\" with quoted parts allowed) from the document's
// own child nodes down by node name, and stores the node found in ANode (null when a part is
// missing). True for any path on a loaded document; false for an empty path or a null document.
bool XmlFindNode(const QDomDocument& XMLDoc, const QString& APath, QDomNode& ANode);
// Finds the node of APath. A node without children is passed to AProc once; otherwise AProc gets
// the node and then every second following sibling (the elements between white-space text
// nodes), until a sibling is missing. False when the path finds no node, true otherwise.
bool XmlForEach(const QDomDocument& XMLDoc, const QString& APath,
                const std::function<void(const QDomNode& ANode)>& AProc);
// Loads the file with its white space kept, then walks it as above; false when the file is
// missing or holds no readable XML.
bool XmlForEach(const QString& XmlFile, const QString& APath,
                const std::function<void(const QDomNode& ANode)>& AProc);

}  // namespace TUtils

}  // namespace vt
