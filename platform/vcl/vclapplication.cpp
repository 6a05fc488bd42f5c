#include "platform/vcl/vclapplication.h"

#include "platform/vcl/handleexception.h"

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
    CallEventHandler([&] { handled = QApplication::notify(AReceiver, AEvent); });
    return handled;
}

}  // namespace vt::vcl
