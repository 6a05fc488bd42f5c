#pragma once
// TVtXMLNode: one node of a TVtXMLClass tree, which scripts walk, search and extend. A node owns
// its child nodes and its attribute nodes; it knows the TVtXMLClass it belongs to.

#include "platform/xml/xmlnode.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace vt {

class TVtXMLClass;

class TVtXMLNode : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)

public:
    // A node of AVtXMLClass owned by AOwner (nullptr for a root node, which only its tree frees).
    TVtXMLNode(TVtXMLNode* AOwner, TVtXMLClass* AVtXMLClass);
    // Frees the child and attribute nodes; a node freed on its own leaves its owner's list, and
    // the nodes after it in that list move up (their Index too).
    ~TVtXMLNode() override;

    // An invisible node is left out of TVtXMLClass::XMLText with its whole subtree.
    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue) { FVisible = AValue; }
    // The position in the owner's list of children or attributes; -1 until added to one.
    int Index() const { return FIndex; }
    // The local name, without prefix.
    QString NodeName() const { return FNodeName; }
    void SetNodeName(const QString& AValue) { FNodeName = AValue; }
    QString NodeValue() const { return FNodeValue; }
    void SetNodeValue(const QString& AValue) { FNodeValue = AValue; }
    QString NodePrefix() const { return FNodePrefix; }
    void SetNodePrefix(const QString& AValue) { FNodePrefix = AValue; }
    TNodeType NodeType() const { return FNodeType; }
    void SetNodeType(TNodeType AValue) { FNodeType = AValue; }
    // True only for the root node of a TVtXMLClass.
    bool RootNode() const { return FRootNode; }
    TVtXMLClass* VtXMLClass() const { return FVtXMLClass; }
    // The child nodes and the attribute nodes, in order; owned by this node.
    const QList<TVtXMLNode*>& ChildNodes() const { return FChildNodes; }
    const QList<TVtXMLNode*>& Attributes() const { return FAttributes; }

    // Appends a new child node with the given name, value, prefix and type; returns it.
    TVtXMLNode* AddChild(const QString& ANodeName, const QString& ANodeValue, const QString& ANodePrefix,
                         TNodeType ANodeType);
    // AddChild with the class's Prefix, as CDATA when the class's CData is on, else as element.
    TVtXMLNode* AddChild1(const QString& ANodeName, const QString& ANodeValue);
    // Appends a new attribute node (no prefix, type ntElement); returns it.
    TVtXMLNode* AddAttributes(const QString& ANodeName, const QString& ANodeValue);
    // The owning node; the root gives itself.
    TVtXMLNode* ParentNode();
    // The first child whose NodeName equals ANodeName, ASCII letters compared without case;
    // nullptr when there is none.
    TVtXMLNode* FindNode(const QString& ANodeName) const;
    // The same among the attributes.
    TVtXMLNode* FindNodeAttributes(const QString& ANodeName) const;
    // Depth first in document order, this node first: the first node of that name, or nullptr.
    TVtXMLNode* FindNodeAll(const QString& ANodeName);
    // FindNode for each name in turn, starting here; nullptr as soon as one step finds nothing.
    TVtXMLNode* FindNodeParent(const QStringList& ANodeName);
    // The child at AIndex; EListError "List index out of bounds (n)" outside the list.
    TVtXMLNode* GetChildNode(int AIndex) const;
    // The attribute at AIndex; EListError "List index out of bounds (n)" outside the list.
    TVtXMLNode* GetAttribute(int AIndex) const;

private:
    friend class TVtXMLClass;
    TVtXMLNode* Append(QList<TVtXMLNode*>& AList, const QString& ANodeName, const QString& ANodeValue,
                       const QString& ANodePrefix, TNodeType ANodeType);
    // Takes this node out of AList (when it is there) and renumbers the nodes after it.
    void RemoveFrom(QList<TVtXMLNode*>& AList);

    TVtXMLNode* FOwnerNode;
    TVtXMLClass* FVtXMLClass;
    bool FVisible = true;
    bool FRootNode = false;
    int FIndex = -1;
    QString FNodeName;
    QString FNodeValue;
    QString FNodePrefix;
    TNodeType FNodeType = ntElement;
    QList<TVtXMLNode*> FChildNodes;
    QList<TVtXMLNode*> FAttributes;
};

}  // namespace vt
