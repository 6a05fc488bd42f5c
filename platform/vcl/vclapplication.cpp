#include "platform/vcl/vclapplication.h"

#include "platform/vcl/handleexception.h"

#include "platform/rtl/destroyerrorscope.h"
#include "platform/rtl/inuse.h"

#include <QThread>

namespace vt::vcl {

TVclApplication::TVclApplication(int& argc, char** argv) : QApplication(argc, argv) {}

TVclApplication::~TVclApplication() = default;

bool TVclApplication::notify(QObject* AReceiver, QEvent* AEvent)
{
    // Another thread's loop is that thread's business: the error box belongs to this one.
    if (QThread::currentThread() != thread())
        return QApplication::notify(AReceiver, AEvent);
    bool handled = false;
    // The receiver outlives its event, whatever a handler frees (a form freed from its button's
    // click goes once the click is over); what events raise while objects are destroyed, here
    // or once the event is over, goes to the error box like the rest.
    TDestroyErrorScope destroyErrors;
    {
        const TInUse receiving(AReceiver);
        CallEventHandler([&] { handled = QApplication::notify(AReceiver, AEvent); });
    }
    CallEventHandler([&] { destroyErrors.Rethrow(); });
    return handled;
}

}  // namespace vt::vcl
