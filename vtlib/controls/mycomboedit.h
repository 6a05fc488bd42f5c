#pragma once
// The smart tab strip's search box: the skin library's combo edit under a name of its own.

#include "platform/vcl/scomboedit.h"

namespace vt {

class TMyComboEdit : public vcl::TsComboEdit {
    Q_OBJECT

public:
    using vcl::TsComboEdit::TsComboEdit;
};

}  // namespace vt
