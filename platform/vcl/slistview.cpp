/*
 * Columns are children of the view's TListColumns and find their position by looking themselves up
 * in its list. Caption and Width therefore reach the header only while the column is listed. Every
 * change to the list goes through Apply, which resets the view's column count and rewrites all
 * header captions from the list. A column deleted on its own removes itself and reapplies.
 */
#include "platform/vcl/slistview.h"

#include <QHeaderView>

#include <utility>

namespace vt::vcl {

TListColumn::TListColumn(TsListView* AView) : QObject(AView->Columns()), FView(AView)
{
}

TListColumn::~TListColumn()
{
    // Once the columns are going they no longer answer as such, and keep no list to leave.
    if (auto* columns = qobject_cast<TListColumns*>(parent()); columns && columns->FItems.removeOne(this))
        columns->Apply();
}

void TListColumn::SetCaption(const QString& AValue)
{
    FCaption = AValue;
    // An unlisted column keeps the caption, and Apply writes it when the column is listed.
    if (const int i = Index(); i >= 0)
        FView->headerItem()->setText(i, AValue);
}

int TListColumn::Width() const
{
    const int i = Index();
    return i >= 0 ? FView->columnWidth(i) : 0;
}

void TListColumn::SetWidth(int AValue)
{
    if (const int i = Index(); i >= 0)
        FView->setColumnWidth(i, AValue);
}

int TListColumn::Index() const
{
    return int(FView->Columns()->FItems.indexOf(const_cast<TListColumn*>(this)));
}

TListColumns::TListColumns(TsListView* AView) : QObject(AView), FView(AView)
{
}

TListColumn* TListColumns::Add()
{
    auto* column = new TListColumn(FView);
    FItems.append(column);
    Apply();
    return column;
}

TListColumn* TListColumns::Items(int AIndex) const
{
    return AIndex >= 0 && AIndex < FItems.size() ? FItems[AIndex] : nullptr;
}

void TListColumns::Clear()
{
    // The list is emptied before the columns are deleted. Each destructor then finds itself
    // unlisted and skips Apply, which runs once afterwards.
    qDeleteAll(std::exchange(FItems, {}));
    Apply();
}

void TListColumns::Apply()
{
    // The view keeps at least one column even when the list is empty.
    FView->setColumnCount(std::max(int(FItems.size()), 1));
    QStringList captions;
    for (const TListColumn* column : FItems)
        captions.append(column->Caption());
    FView->setHeaderLabels(captions);
}

TsListView::TsListView(QWidget* AParent) : QTreeWidget(AParent)
{
    FColumns = new TListColumns(this);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    FColumns->Apply();
}

QTreeWidgetItem* TsListView::AddItem(const QString& ACaption, const QStringList& ASubItems)
{
    auto* item = new QTreeWidgetItem(QStringList{ACaption} + ASubItems);
    addTopLevelItem(item);
    return item;
}

}  // namespace vt::vcl
