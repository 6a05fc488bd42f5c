/*
 * Keeps tree nodes as QTreeWidgetItems of the owning view. TTreeNodes adds and deletes them
 * through that view. Count and Item each walk every node with QTreeWidgetItemIterator, depth
 * first, so every call costs a full walk.
 */
#include "platform/vcl/treeview.h"

#include <QTreeWidgetItemIterator>

namespace vt::vcl {

TTreeNode::TTreeNode(const QString& AText) : QTreeWidgetItem(QStringList{AText})
{
}

TTreeNode* TTreeNodes::Add(TTreeNode* ASibling, const QString& AText)
{
    // The new node goes under the sibling's parent; a top-level sibling, or none at all, puts it
    // at the top level.
    return AddChild(ASibling ? ASibling->Parent() : nullptr, AText);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* AParent, const QString& AText)
{
    auto* node = new TTreeNode(AText);
    if (AParent)
        AParent->addChild(node);
    else
        FOwner->addTopLevelItem(node);
    return node;
}

void TTreeNodes::Delete(TTreeNode* ANode)
{
    delete ANode;
}

void TTreeNodes::Clear()
{
    FOwner->clear();
}

int TTreeNodes::Count() const
{
    int n = 0;
    for (QTreeWidgetItemIterator it(FOwner); *it; ++it)
        ++n;
    return n;
}

TTreeNode* TTreeNodes::Item(int AIndex) const
{
    int n = 0;
    for (QTreeWidgetItemIterator it(FOwner); *it; ++it)
        if (n++ == AIndex)
            return dynamic_cast<TTreeNode*>(*it);
    return nullptr;
}

TTreeView::TTreeView(QWidget* AParent) : QTreeWidget(AParent), FItems(this)
{
    setHeaderHidden(true);
    setColumnCount(1);
}

}  // namespace vt::vcl
