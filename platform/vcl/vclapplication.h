#pragma once
// The QApplication a program of the framework runs on. What escapes an event that the main
// thread delivers (a click, a key, a timer, a queued call, a posted message) goes to the
// application's error box and the program goes on, as the class library's window procedure hands
// what escapes a message to Application.HandleException. Qt must never see an exception: left to
// Qt, it stops the event loop and ends the program.

#include <QApplication>

namespace vt::vcl {

class TVclApplication : public QApplication {
public:
    // argc must outlive the application, as for QApplication.
    TVclApplication(int& argc, char** argv);
    ~TVclApplication() override;

    // Delivers AEvent to AReceiver; in the main thread what the delivery raises, and what events
    // raise while objects are destroyed during it, is handled (HandleException) and the event
    // counts as not handled. AReceiver is kept from destruction until the delivery is over.
    bool notify(QObject* AReceiver, QEvent* AEvent) override;
};

}  // namespace vt::vcl
