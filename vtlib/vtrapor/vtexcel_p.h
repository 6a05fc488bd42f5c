#pragma once
// The automation references of a connected TVtExcel, empty while not connected.

#include "platform/ole/dispatch.h"
#include "platform/ole/olevariant.h"

#include <QHash>

#include <optional>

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
    // What GetValue learnt of the document: the kinds of its number formats by key, and the day
    // its cell values count from, in days since 30 December 1899.
    QHash<qint32, int> FormatKinds;
    std::optional<double> NullDate;

    bool Connected() const { return Document != nullptr; }
    void Clear() { *this = TVtExcelPrivate(); }
};

}  // namespace vt
