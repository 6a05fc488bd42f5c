#pragma once
// The debug trace channel: trace lines go to the system's debug output while tracing is on.
// Tracing is off at start; another program switches it by posting window message 7573 (on) or
// 7574 (off) to the application, here by sending the signal SIGUSR1 (on) or SIGUSR2 (off), which
// the program posts to itself as those messages. Texts longer than one chunk go out as numbered
// chunks that carry one identifier, so that a viewer can join them again.
//
// The debug output is a replaceable sink; the default one writes each string to the system log
// (syslog, LOG_DEBUG, identified by the program name).

#include <QObject>
#include <QString>
#include <functional>

namespace vt {

// The window message that switches tracing on.
constexpr quint32 WM_VTDEBUGTRACE_ON = 7573;
// The window message that switches tracing off.
constexpr quint32 WM_VTDEBUGTRACE_OFF = 7574;
// The length of one chunk, in UTF-16 code units.
constexpr int DebugTraceChunkSize = 500;

// Takes one whole debug string. It must not trace itself.
using TDebugOutputSink = std::function<void(const QString& S)>;

// Replaces the debug output; an empty sink restores the system log.
void SetDebugOutputSink(TDebugOutputSink Sink);
// Hands one string to the debug output.
void OutputDebugString(const QString& S);

// The trace switch.
bool DebugTraceEnabled();
void SetDebugTraceEnabled(bool Value);

// While tracing is on, sends ASender + ":" (only when ASender is not blank) + AText in chunks of
// 500; otherwise does nothing. Any thread may call it.
void DebugTrace(const QString& AText, const QString& ASender);
// Sends AText as one untagged string when it fits one chunk, else as tagged chunks
// "VTPARSESTR|*_*|1|*_*|<id>|*_*|<text>", ..., "VTPARSECON", ..., "VTPARSEEND"; an empty text
// sends nothing, and a chunk size below 1 sends the whole text as one string.
void SendDebugText(const QString& AText, int AChunkSize);
// A new GUID as 32 upper-case hexadecimal digits, without braces and dashes.
QString NewTraceId();

// Watches every event the application delivers and switches tracing on the two window messages,
// leaving them to go on to their receivers.
class TVtApplicationEvents : public QObject {
    Q_OBJECT
public:
    // Installs itself as an event filter on the application object.
    explicit TVtApplicationEvents(QObject* AOwner = nullptr);
    ~TVtApplicationEvents() override;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

// Creates the one TVtApplicationEvents, owned by the application object (which must exist),
// catches SIGUSR1 and SIGUSR2 as messages 7573 and 7574 to the application, and adds
// DebugTraceShutdown to the shutdown routines. Nothing when the instance exists.
void DebugTraceStartup();
// Frees that instance unless the application has destroyed it already; the two signals get their
// former actions back.
void DebugTraceShutdown();

}  // namespace vt
