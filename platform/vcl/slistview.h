#pragma once
// The skin library's list view in report style over QTreeWidget: Columns give the header (a
// column's Caption is its title), each item is a row of its caption and sub-items.

#include <QList>
#include <QObject>
#include <QTreeWidget>

namespace vt::vcl {

class TsListView;

// One column of a list view.
class TListColumn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCollectionItem TPersistent")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)

public:
    // A column freed on its own leaves its list view.
    ~TListColumn() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& AValue);
    int Width() const;
    void SetWidth(int AValue);
    int Index() const;

private:
    friend class TListColumns;
    explicit TListColumn(TsListView* AView);
    TsListView* FView;
    QString FCaption;
};

// The columns of a list view, in order.
class TListColumns : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TCollection TPersistent")

public:
    TListColumn* Add();
    int Count() const { return int(FItems.size()); }
    TListColumn* Items(int AIndex) const;
    void Clear();

private:
    friend class TsListView;
    friend class TListColumn;
    explicit TListColumns(TsListView* AView);
    void Apply();
    TsListView* FView;
    QList<TListColumn*> FItems;
};

class TsListView : public QTreeWidget {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors",
                "TListView TCustomListView TCustomMultiSelectListControl TCustomListControl TWinControl TControl")

public:
    explicit TsListView(QWidget* AParent = nullptr);

    TListColumns* Columns() const { return FColumns; }
    // A row with ACaption in the first column and ASubItems in the next ones.
    QTreeWidgetItem* AddItem(const QString& ACaption, const QStringList& ASubItems = {});
    int ItemCount() const { return topLevelItemCount(); }
    QTreeWidgetItem* Item(int AIndex) const { return topLevelItem(AIndex); }

private:
    friend class TListColumn;
    friend class TListColumns;
    TListColumns* FColumns;
};

}  // namespace vt::vcl
