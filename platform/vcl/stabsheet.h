#pragma once
// The skin library's tab sheet: a page of a skinned page control.

#include "platform/vcl/tabsheet.h"

namespace vt::vcl {

class TsTabSheet : public TTabSheet {
    Q_OBJECT

public:
    using TTabSheet::TTabSheet;
};

}  // namespace vt::vcl
