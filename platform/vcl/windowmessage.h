#pragma once
// The window messages of the Windows program (7573, 5144, ...) as one Qt event type: each event
// carries the message number and its two parameters, and a result for messages that are sent.
// Controls and components post them to the application object, to a widget or to a component's
// hidden window, and receive them in their event handler (TWindowMessageEvent::From).

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QtGlobal>

namespace vt::vcl {

// Message numbers of Windows and of the class library that the framework's controls answer.
enum : quint32 {
    WM_SETREDRAW = 11,            // WParam 0: stop drawing, 1: draw again (see LockRedraw)
    CM_EXIT = 0xB000 + 27,        // a control writes what it holds, as when the focus leaves it
    CM_GETDATALINK = 0xB000 + 45  // a data-aware control answers with its field data link
};

class TWindowMessageEvent : public QEvent {
public:
    // A message Msg with its parameters.
    explicit TWindowMessageEvent(quint32 Msg, quintptr WParam = 0, qintptr LParam = 0)
        : QEvent(EventType()), FMsg(Msg), FWParam(WParam), FLParam(LParam)
    {
    }

    // The one event type of every window message, registered with Qt on first use.
    static QEvent::Type EventType()
    {
        static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    // The message number.
    quint32 Msg() const { return FMsg; }
    quintptr WParam() const { return FWParam; }
    qintptr LParam() const { return FLParam; }
    // The handler's answer to a sent message; 0 until one sets it.
    qintptr Result() const { return FResult; }
    void SetResult(qintptr Value) { FResult = Value; }

    // The event as a window message, or nullptr when it is another kind of event.
    static TWindowMessageEvent* From(QEvent* Event)
    {
        return Event && Event->type() == EventType() ? static_cast<TWindowMessageEvent*>(Event)
                                                     : nullptr;
    }

private:
    quint32 FMsg;
    quintptr FWParam;
    qintptr FLParam;
    qintptr FResult = 0;
};

// Queues message Msg for Receiver (the application object when nullptr), as Windows' PostMessage
// does; it is delivered by the receiver thread's event loop.
inline void PostWindowMessage(QObject* Receiver, quint32 Msg, quintptr WParam = 0,
                              qintptr LParam = 0)
{
    QObject* target = Receiver ? Receiver : QCoreApplication::instance();
    if (target)
        QCoreApplication::postEvent(target, new TWindowMessageEvent(Msg, WParam, LParam));
}

// Delivers message Msg to Receiver at once on the calling thread, as SendMessage does; returns
// the handler's result (0 when no handler set one).
inline qintptr SendWindowMessage(QObject* Receiver, quint32 Msg, quintptr WParam = 0,
                                 qintptr LParam = 0)
{
    QObject* target = Receiver ? Receiver : QCoreApplication::instance();
    if (!target)
        return 0;
    TWindowMessageEvent event(Msg, WParam, LParam);
    QCoreApplication::sendEvent(target, &event);
    return event.Result();
}

}  // namespace vt::vcl
