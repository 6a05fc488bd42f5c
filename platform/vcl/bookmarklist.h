#pragma once
// Delphi's TBookmarkList: the rows a multi-select grid has selected, as bookmarks of its data set,
// in the order they were selected (the order the walks over them go). A row stays selected when
// other records come and go; a bookmark whose record was deleted stays in the list until Refresh,
// and is never a row of the grid. The list empties when the data set closes or changes.

#include "platform/db/dataset.h"

#include <QList>
#include <QObject>
#include <QSet>

#include <functional>

namespace vt::vcl {

class TDBGrid;

class TBookmarkList : public QObject {
    Q_OBJECT

public:
    explicit TBookmarkList(TDBGrid* AGrid);

    int Count() const { return int(FItems.size()); }
    bool IsEmpty() const { return FItems.isEmpty(); }
    // The bookmark selected AIndex-th (empty outside the list).
    db::TBookmark Items(int AIndex) const;
    // Whether the data set's current record is selected; setting it adds the record at the end or
    // takes it out. Nothing while the data set is closed or empty.
    bool CurrentRowSelected() const;
    void SetCurrentRowSelected(bool AValue);
    // Whether ABookmark is selected.
    bool Contains(const db::TBookmark& ABookmark) const { return FSet.contains(ABookmark); }
    // Adds ABookmark at the end (nothing when it is empty or already there); true when added.
    bool Add(const db::TBookmark& ABookmark);
    // Takes ABookmark out; true when it was there.
    bool Remove(const db::TBookmark& ABookmark);
    // The position of ABookmark in the list, or -1.
    int IndexOf(const db::TBookmark& ABookmark) const { return int(FItems.indexOf(ABookmark)); }
    void Clear();
    // Deletes every selected record from the data set (through its Delete, so its events run), then
    // empties the list; the cursor goes back to where it was when that record is left.
    void Delete();
    // Drops the bookmarks whose records are gone; true when any was dropped.
    bool Refresh();

    // Tells the grid that the selection changed (the grid repaints).
    std::function<void()> OnChange;

private:
    db::TDataSet* DataSet() const;
    void Changed();

    TDBGrid* FGrid;
    QList<db::TBookmark> FItems;
    QSet<db::TBookmark> FSet;
};

}  // namespace vt::vcl
