#pragma once
// Delphi's TTreeView over QTreeWidget, with its nodes: Items.Item(i) goes through every node
// depth first, parents before their children, as Items[i] does.

#include <QTreeWidget>
#include <QVariant>

namespace vt::vcl {

class TTreeView;

// A node: its text, its children, a user value and an image index.
class TTreeNode : public QTreeWidgetItem {
public:
    explicit TTreeNode(const QString& AText);

    QString Text() const { return text(0); }
    void SetText(const QString& AValue) { setText(0, AValue); }
    TTreeNode* Parent() const { return dynamic_cast<TTreeNode*>(parent()); }
    int Count() const { return childCount(); }
    TTreeNode* Item(int AIndex) const { return dynamic_cast<TTreeNode*>(child(AIndex)); }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int AValue) { FImageIndex = AValue; }
    // The image shown while the node is selected.
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int AValue) { FSelectedIndex = AValue; }
    QVariant Data;

private:
    int FImageIndex = -1;
    int FSelectedIndex = -1;
};

// The nodes of a tree view.
class TTreeNodes {
public:
    explicit TTreeNodes(TTreeView* AOwner) : FOwner(AOwner) {}

    // A node after the last one on ASibling's level (the top level for nullptr).
    TTreeNode* Add(TTreeNode* ASibling, const QString& AText);
    // A node after the last child of AParent (the top level for nullptr).
    TTreeNode* AddChild(TTreeNode* AParent, const QString& AText);
    void Delete(TTreeNode* ANode);
    void Clear();
    // Every node, depth first.
    int Count() const;
    TTreeNode* Item(int AIndex) const;

private:
    TTreeView* FOwner;
};

class TTreeView : public QTreeWidget {
    Q_OBJECT

public:
    explicit TTreeView(QWidget* AParent = nullptr);

    TTreeNodes& Items() { return FItems; }
    TTreeNode* Selected() const { return dynamic_cast<TTreeNode*>(currentItem()); }
    void SetSelected(TTreeNode* ANode) { setCurrentItem(ANode); }

private:
    TTreeNodes FItems;
};

}  // namespace vt::vcl
