#include "platform/vcl/windowhandle.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <mutex>

namespace vt::vcl {

namespace {

struct THandleTable {
    std::mutex Lock;
    QHash<HWND, QPointer<QObject>> Receivers;
    QHash<const QObject*, HWND> Handles;
    // Handles are never reused; the first is far from the small numbers scripts count with.
    HWND Next = 0x10000;
};

THandleTable& Table()
{
    static THandleTable table;
    return table;
}

}  // namespace

HWND AllocateHWnd(QObject* AReceiver)
{
    if (!AReceiver)
        return 0;
    THandleTable& t = Table();
    std::lock_guard lock(t.Lock);
    if (const HWND known = t.Handles.value(AReceiver); known && t.Receivers.value(known) == AReceiver)
        return known;
    // A receiver that went without being released may have left its address to a new object.
    t.Handles.remove(AReceiver);
    const HWND handle = t.Next++;
    t.Receivers.insert(handle, AReceiver);
    t.Handles.insert(AReceiver, handle);
    QObject::connect(AReceiver, &QObject::destroyed, [handle] { DeallocateHWnd(handle); });
    return handle;
}

QObject* FindHWnd(HWND AHandle)
{
    THandleTable& t = Table();
    std::lock_guard lock(t.Lock);
    return t.Receivers.value(AHandle).data();
}

void DeallocateHWnd(HWND AHandle)
{
    THandleTable& t = Table();
    std::lock_guard lock(t.Lock);
    const auto it = t.Receivers.find(AHandle);
    if (it == t.Receivers.end())
        return;
    for (auto h = t.Handles.begin(); h != t.Handles.end(); ++h) {
        if (h.value() == AHandle) {
            t.Handles.erase(h);
            break;
        }
    }
    t.Receivers.erase(it);
}

}  // namespace vt::vcl
