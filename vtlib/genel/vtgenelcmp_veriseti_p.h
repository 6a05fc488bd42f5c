#pragma once
// What the data-set families of TVtGenelCmp and the temporary data set share in their sources.

#include "platform/db/dataset.h"

namespace vt::genel {

// Keeps a data set's controls disabled while it lives; they come back however the scope is left.
class TKontrolKilidi {
public:
    explicit TKontrolKilidi(db::TDataSet* ADs) : FDs(ADs) { FDs->DisableControls(); }
    ~TKontrolKilidi() { FDs->EnableControls(); }
    TKontrolKilidi(const TKontrolKilidi&) = delete;
    TKontrolKilidi& operator=(const TKontrolKilidi&) = delete;

private:
    db::TDataSet* FDs;
};

}  // namespace vt::genel
