#pragma once
// TVtCalcHelperEvent: an event handler or a bound method held as an object, so that a script can
// keep it, pass it on, put it back into an event or call it later.

#include "platform/rtl/trackedobject.h"
#include "vtlib/script/helpervalue.h"

#include "platform/rtti/method.h"
#include "platform/rtti/objectref.h"

#include <QString>

namespace vt::rtti {
class TTypeInfo;
}

namespace vt {

// The class registry reaches these objects as themselves.
class TVtCalcHelperEvent;
TVtCalcHelperEvent* RttiRootOf(const TVtCalcHelperEvent*);

class TVtCalcHelperEvent : public TTrackedObject {
public:
    TVtCalcHelperEvent() = default;
    // Tells scripts that still hold the object that it is gone.
    ~TVtCalcHelperEvent();
    TVtCalcHelperEvent(const TVtCalcHelperEvent&) = delete;
    TVtCalcHelperEvent& operator=(const TVtCalcHelperEvent&) = delete;

    // The handler or the bound method.
    rtti::TMethod Method;
    // The result type of a method; nullptr for a procedure and for an event's handler.
    const rtti::TTypeInfo* Handle = nullptr;
    // The object the member belongs to.
    rtti::TObjectRef Obj;
    TValType HType = vtEvent;
    QString MName;
};

}  // namespace vt
