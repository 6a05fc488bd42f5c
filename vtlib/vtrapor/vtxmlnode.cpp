/*
 * Keeps the node tree of a TVtXMLClass. Each node owns its list of children and its list of
 * attributes. Append creates a node and numbers it by its position. The destructor frees a node's
 * subtree and takes the node out of its owner's list, renumbering the nodes after it. FindNode,
 * FindNodeAll and FindNodeParent compare names with SameText. GetChildNode and GetAttribute check
 * indexes through At.
 */
#include "vtlib/vtrapor/vtxmlnode.h"

#include "vtlib/vtrapor/vtxmlclass.h"
#include "platform/rtl/ownerkept.h"
#include "platform/rtl/sysutils.h"

#include <utility>

namespace vt {

namespace {

// The search is linear in list order, so of several nodes with the same name only the first is
// found.
TVtXMLNode* Find(const QList<TVtXMLNode*>& AList, const QString& ANodeName)
{
    for (TVtXMLNode* node : AList)
        if (SameText(node->NodeName(), ANodeName))
            return node;
    return nullptr;
}

TVtXMLNode* At(const QList<TVtXMLNode*>& AList, int AIndex)
{
    // A bad index raises EListError instead of reaching QList's unchecked operator[].
    if (AIndex < 0 || AIndex >= AList.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    return AList[AIndex];
}

}  // namespace

TVtXMLNode::TVtXMLNode(TVtXMLNode* AOwner, TVtXMLClass* AVtXMLClass)
    : FOwnerNode(AOwner), FVtXMLClass(AVtXMLClass)
{
    // The root is the document's part; any other node may be freed, and leaves its owner's list.
    if (!AOwner)
        KeepForOwner(this);
}

TVtXMLNode::~TVtXMLNode()
{
    // The lists are emptied first, so the nodes going with this one find nothing to leave.
    qDeleteAll(std::exchange(FChildNodes, {}));
    qDeleteAll(std::exchange(FAttributes, {}));
    // The node is in only one of the two lists; RemoveFrom returns at once for the other.
    if (FOwnerNode) {
        RemoveFrom(FOwnerNode->FChildNodes);
        RemoveFrom(FOwnerNode->FAttributes);
    }
}

void TVtXMLNode::RemoveFrom(QList<TVtXMLNode*>& AList)
{
    const qsizetype at = AList.indexOf(this);
    if (at < 0)
        return;
    AList.removeAt(at);
    // The nodes behind move up one place, and their Index with them.
    for (qsizetype i = at; i < AList.size(); ++i)
        AList[i]->FIndex = int(i);
}

TVtXMLNode* TVtXMLNode::Append(QList<TVtXMLNode*>& AList, const QString& ANodeName, const QString& ANodeValue,
                               const QString& ANodePrefix, TNodeType ANodeType)
{
    auto* node = new TVtXMLNode(this, FVtXMLClass);
    node->FNodeName = ANodeName;
    node->FNodeValue = ANodeValue;
    node->FNodePrefix = ANodePrefix;
    node->FNodeType = ANodeType;
    // The Index is the list size before the append, so a third child gets 2.
    node->FIndex = int(AList.size());
    AList.append(node);
    return node;
}

TVtXMLNode* TVtXMLNode::AddChild(const QString& ANodeName, const QString& ANodeValue, const QString& ANodePrefix,
                                 TNodeType ANodeType)
{
    return Append(FChildNodes, ANodeName, ANodeValue, ANodePrefix, ANodeType);
}

TVtXMLNode* TVtXMLNode::AddChild1(const QString& ANodeName, const QString& ANodeValue)
{
    // A node without a class gets an empty prefix and the type ntElement.
    const bool cdata = FVtXMLClass && FVtXMLClass->CData();
    return AddChild(ANodeName, ANodeValue, FVtXMLClass ? FVtXMLClass->Prefix() : QString(),
                    cdata ? ntCData : ntElement);
}

TVtXMLNode* TVtXMLNode::AddAttributes(const QString& ANodeName, const QString& ANodeValue)
{
    // The type stays ntElement here; Fill changes it to ntAttribute for attributes it reads from a
    // document.
    return Append(FAttributes, ANodeName, ANodeValue, QString(), ntElement);
}

TVtXMLNode* TVtXMLNode::ParentNode()
{
    // Because the root returns itself and never nullptr, a loop walking upward has to stop on
    // RootNode.
    return FOwnerNode ? FOwnerNode : this;
}

TVtXMLNode* TVtXMLNode::FindNode(const QString& ANodeName) const
{
    return Find(FChildNodes, ANodeName);
}

TVtXMLNode* TVtXMLNode::FindNodeAttributes(const QString& ANodeName) const
{
    return Find(FAttributes, ANodeName);
}

TVtXMLNode* TVtXMLNode::FindNodeAll(const QString& ANodeName)
{
    // This node is checked before its children, so a name that matches the root returns the root.
    if (SameText(FNodeName, ANodeName))
        return this;
    for (TVtXMLNode* child : std::as_const(FChildNodes))
        if (TVtXMLNode* found = child->FindNodeAll(ANodeName))
            return found;
    return nullptr;
}

TVtXMLNode* TVtXMLNode::FindNodeParent(const QStringList& ANodeName)
{
    // An empty list returns this node.
    TVtXMLNode* node = this;
    for (const QString& name : ANodeName) {
        node = node->FindNode(name);
        if (!node)
            return nullptr;
    }
    return node;
}

TVtXMLNode* TVtXMLNode::GetChildNode(int AIndex) const
{
    return At(FChildNodes, AIndex);
}

TVtXMLNode* TVtXMLNode::GetAttribute(int AIndex) const
{
    return At(FAttributes, AIndex);
}

}  // namespace vt
