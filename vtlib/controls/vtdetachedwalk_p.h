#pragma once
// A walk over a data set's records (the grid's exports, its find) with the data set's after-scroll
// handler detached and its controls disabled. Finish gives both back and calls the handler once;
// a walk that ends in a failure, or whose data set went meanwhile, gives back what is left
// without the call.

#include "platform/db/dataset.h"

#include <QPointer>

namespace vt {

class TDetachedWalk {
public:
    explicit TDetachedWalk(db::TDataSet& ADataSet) : FDataSet(&ADataSet)
    {
        FAfterScroll = std::move(ADataSet.AfterScroll);
        ADataSet.AfterScroll = nullptr;
        ADataSet.DisableControls();
    }
    ~TDetachedWalk()
    {
        if (FDataSet)
            GiveBack();
    }
    TDetachedWalk(const TDetachedWalk&) = delete;
    TDetachedWalk& operator=(const TDetachedWalk&) = delete;

    void Finish()
    {
        db::TDataSet* dataSet = FDataSet;
        GiveBack();
        if (dataSet && dataSet->AfterScroll)
            dataSet->AfterScroll(*dataSet);
    }

private:
    void GiveBack()
    {
        db::TDataSet* dataSet = FDataSet;
        FDataSet = nullptr;
        if (!dataSet)
            return;
        dataSet->EnableControls();
        dataSet->AfterScroll = std::move(FAfterScroll);
    }

    QPointer<db::TDataSet> FDataSet;
    db::TDataSetNotifyEvent FAfterScroll;
};

}  // namespace vt
