#pragma once
// Window handles: the numbers by which scripts and window messages name this program's windows
// and hidden message windows (Windows' HWND). A handle is a number from a table of live
// receivers, never an address: it names its receiver until the receiver is released or
// destroyed, is never given to another one, and a number that names nothing finds nothing.

#include <QtGlobal>

class QObject;

namespace vt::vcl {

using HWND = quint32;

// The handle of AReceiver: the one it has, or a new one. 0 for nullptr. Any thread.
HWND AllocateHWnd(QObject* AReceiver);
// The live receiver of AHandle; nullptr for 0, for a number that was never given out, and for a
// receiver released or destroyed since. Any thread.
QObject* FindHWnd(HWND AHandle);
// Takes the handle out of the table: it finds nothing any more. Nothing for an unknown number.
void DeallocateHWnd(HWND AHandle);

}  // namespace vt::vcl
