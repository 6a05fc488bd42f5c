#pragma once
// A walk of the grid over its data set's records (footer sums, width fitting): the data set's
// controls stay disabled and its position is remembered, with its scroll events detached when
// asked, and all of it is given back when the walk ends, also by an exception.

#include "platform/db/dataset.h"

namespace vt {

class TGridDataSetWalk {
public:
    TGridDataSetWalk(db::TDataSet& ADataSet, bool ADetachScroll) : FDataSet(ADataSet), FDetached(ADetachScroll)
    {
        FDataSet.DisableControls();
        FBookmark = FDataSet.GetBookmark();
        if (FDetached) {
            FBeforeScroll = std::exchange(FDataSet.BeforeScroll, nullptr);
            FAfterScroll = std::exchange(FDataSet.AfterScroll, nullptr);
        }
    }
    ~TGridDataSetWalk()
    {
        try {
            if (FDataSet.BookmarkValid(FBookmark))
                FDataSet.GotoBookmark(FBookmark);
        } catch (const std::exception&) {
            // The record is gone: the cursor stays where the walk left it.
        }
        if (FDetached) {
            FDataSet.BeforeScroll = std::move(FBeforeScroll);
            FDataSet.AfterScroll = std::move(FAfterScroll);
        }
        FDataSet.EnableControls();
    }
    TGridDataSetWalk(const TGridDataSetWalk&) = delete;
    TGridDataSetWalk& operator=(const TGridDataSetWalk&) = delete;

private:
    db::TDataSet& FDataSet;
    bool FDetached;
    db::TBookmark FBookmark;
    db::TDataSetNotifyEvent FBeforeScroll;
    db::TDataSetNotifyEvent FAfterScroll;
};

}  // namespace vt
