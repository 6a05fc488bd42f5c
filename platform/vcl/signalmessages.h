#pragma once
// Window messages from other programs. On Windows another program posts a message to this one's
// queue; here it sends a signal (kill -USR1 <pid>). TSignalMessages catches the signals it is
// given and turns each into its window message, posted to the application object, so that the
// message's one handler acts on it on the main thread, whichever way it came.
//
// The signal handler only writes the signal's number into a pipe; the pipe's reader, a socket
// notifier on the thread of the TSignalMessages, posts the messages in the order the signals
// came. Nothing but that write happens inside the handler.

#include <QList>
#include <QObject>
#include <QPair>

#include <vector>

namespace vt::vcl {

class TSignalMessages : public QObject {
    Q_OBJECT
public:
    // Catches each signal of ASignals (signal number, message number) from now on; a signal
    // another TSignalMessages catches is taken over. When the pipe cannot be made the signals
    // keep their actions and a warning says so.
    explicit TSignalMessages(const QList<QPair<int, quint32>>& ASignals, QObject* AParent = nullptr);
    // Gives the signals the actions they had before.
    ~TSignalMessages() override;

private:
    struct TCaught;
    // Takes the signal numbers waiting in the pipe and posts their messages.
    void ReadSignals();

    QList<QPair<int, quint32>> FSignals;
    std::vector<TCaught> FCaught;
    int FReadEnd = -1;
    int FWriteEnd = -1;
};

}  // namespace vt::vcl
