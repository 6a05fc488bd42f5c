#pragma once
// The automation references of a connected TVtExcel, empty while not connected.

#include "platform/ole/dispatch.h"
#include "platform/ole/olevariant.h"

namespace vt {

class TVtExcelPrivate {
public:
    ole::TDispatchPtr ServiceManager;
    ole::TDispatchPtr Desktop;
    ole::TDispatchPtr Document;
    ole::TDispatchPtr WorkBook;   // the document's sheet collection
    ole::TDispatchPtr WorkSheet;  // the current sheet
    ole::TDispatchPtr PropValue;  // the property value of the load and save arguments
    ole::OleVariant LoadArgs;
    ole::OleVariant SaveArgs;

    bool Connected() const { return Document != nullptr; }
    void Clear() { *this = TVtExcelPrivate(); }
};

}  // namespace vt
