#include "platform/vcl/signalmessages.h"

#include "platform/vcl/windowmessage.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vt::vcl {

namespace {

// The write end of the pipe that takes each signal, plus one: static storage starts at zero, and
// zero must mean "none", not standard input. Lock-free, so the handler may read it.
std::atomic<int> WriteEndOf[NSIG];
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnSignal(int ASignal)
{
    const int savedErrno = errno;
    const int end = ASignal > 0 && ASignal < NSIG ? WriteEndOf[ASignal].load() - 1 : -1;
    if (end >= 0) {
        const unsigned char number = static_cast<unsigned char>(ASignal);
        // A full pipe drops the signal: the messages already waiting there are not read yet.
        if (::write(end, &number, 1) < 0) {
        }
    }
    errno = savedErrno;
}

}  // namespace

struct TSignalMessages::TCaught {
    int Signal = 0;
    struct sigaction Old {};
    int OldWriteEnd = 0;  // the slot's value before, plus one
};

TSignalMessages::TSignalMessages(const QList<QPair<int, quint32>>& ASignals, QObject* AParent)
    : QObject(AParent), FSignals(ASignals)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        qWarning("TSignalMessages: no pipe for the signals: %s", std::strerror(errno));
        return;
    }
    FReadEnd = ends[0];
    FWriteEnd = ends[1];
    auto* notifier = new QSocketNotifier(FReadEnd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TSignalMessages::ReadSignals);

    for (const auto& entry : FSignals) {
        const int signal = entry.first;
        if (signal <= 0 || signal >= NSIG || signal > 255)
            continue;
        TCaught caught;
        caught.Signal = signal;
        caught.OldWriteEnd = WriteEndOf[signal].exchange(FWriteEnd + 1);
        struct sigaction action {};
        action.sa_handler = &OnSignal;
        sigemptyset(&action.sa_mask);
        // Calls the handler interrupted are taken up again, as if no signal had come.
        action.sa_flags = SA_RESTART;
        if (::sigaction(signal, &action, &caught.Old) != 0) {
            WriteEndOf[signal].store(caught.OldWriteEnd);
            qWarning("TSignalMessages: signal %d cannot be caught: %s", signal, std::strerror(errno));
            continue;
        }
        FCaught.push_back(caught);
    }
}

TSignalMessages::~TSignalMessages()
{
    // Newest first, so that a signal caught twice here gets its first action back.
    for (auto it = FCaught.rbegin(); it != FCaught.rend(); ++it) {
        ::sigaction(it->Signal, &it->Old, nullptr);
        WriteEndOf[it->Signal].store(it->OldWriteEnd);
    }
    if (FWriteEnd >= 0)
        ::close(FWriteEnd);
    if (FReadEnd >= 0)
        ::close(FReadEnd);
}

void TSignalMessages::ReadSignals()
{
    unsigned char numbers[64];
    for (;;) {
        const ssize_t count = ::read(FReadEnd, numbers, sizeof numbers);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        for (ssize_t i = 0; i < count; ++i)
            for (const auto& [signal, message] : FSignals)
                if (signal == numbers[i])
                    PostWindowMessage(nullptr, message);
    }
}

}  // namespace vt::vcl
