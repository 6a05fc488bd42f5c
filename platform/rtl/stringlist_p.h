#pragma once
// TStringList's private parts shared by its source files.

#include "platform/rtl/inuse.h"
#include "platform/rtl/stringlist.h"

namespace vt {

// How a change of AList marks it in use: a change that fires events (OnChanging, OnChange) keeps
// the list until the change is over, whatever a handler frees; one that fires none marks nothing.
inline TInUse::TKind ChangeMark(const TStringList& AList)
{
    return AList.OnChange || AList.OnChanging ? TInUse::ikRunning : TInUse::ikNone;
}

}  // namespace vt
