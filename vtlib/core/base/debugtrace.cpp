/*
 * Carries debug trace text to a replaceable sink, or to syslog when none is set. A relaxed atomic
 * flag gates DebugTrace. SendDebugText splits long texts into tagged chunks sharing one identifier
 * and hands each to OutputDebugString, which calls the sink under one mutex. DebugTraceStartup
 * creates a single TVtApplicationEvents filter on the application, which flips the flag on window
 * messages 7573 and 7574 that SIGUSR1 and SIGUSR2 are turned into.
 */
#include "vtlib/core/base/debugtrace.h"

#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "platform/vcl/signalmessages.h"
#include "platform/vcl/windowmessage.h"
#include "vtlib/core/base/halt.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>

#include <atomic>
#include <csignal>
#include <mutex>
#include <syslog.h>

namespace vt {

namespace {

std::atomic<bool> TraceOn{false};

std::mutex& SinkLock()
{
    static std::mutex lock;
    return lock;
}

TDebugOutputSink& Sink()
{
    static TDebugOutputSink sink;
    return sink;
}

void WriteToSystemLog(const QString& S)
{
    // syslog keeps the ident pointer, so it must live as long as the process.
    static const QByteArray ident = [] {
        QString name = QCoreApplication::applicationName();
        if (name.isEmpty())
            name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        return name.toUtf8();
    }();
    // openlog runs once per process; an empty ident passes nullptr, so syslog uses its default
    // identifier.
    static std::once_flag opened;
    std::call_once(opened, [] { openlog(ident.isEmpty() ? nullptr : ident.constData(), 0, LOG_USER); });
    // The text goes through "%s", so a percent sign in it is printed rather than read as a format.
    syslog(LOG_DEBUG, "%s", S.toUtf8().constData());
}

QPointer<TVtApplicationEvents>& AppEvents()
{
    static QPointer<TVtApplicationEvents> instance;
    return instance;
}

}  // namespace

void SetDebugOutputSink(TDebugOutputSink NewSink)
{
    std::lock_guard guard(SinkLock());
    Sink() = std::move(NewSink);
}

void OutputDebugString(const QString& S)
{
    // One lock over the call, so that strings from several threads reach the sink whole.
    std::lock_guard guard(SinkLock());
    // The sink runs under SinkLock, a non-recursive mutex, so a sink that calls OutputDebugString
    // again would block on it.
    if (Sink())
        Sink()(S);
    else
        WriteToSystemLog(S);
}

bool DebugTraceEnabled()
{
    return TraceOn.load(std::memory_order_relaxed);
}

void SetDebugTraceEnabled(bool Value)
{
    TraceOn.store(Value, std::memory_order_relaxed);
}

void DebugTrace(const QString& AText, const QString& ASender)
{
    if (!TraceOn.load(std::memory_order_relaxed))
        return;
    QString s;
    // A blank sender such as "  " gives no prefix; a sender "Net" puts "Net:" before the text.
    if (!Trim(ASender).isEmpty())
        s = ASender + u':';
    SendDebugText(s + AText, DebugTraceChunkSize);
}

void SendDebugText(const QString& AText, int AChunkSize)
{
    const qsizetype length = AText.size();
    if (length == 0)
        return;
    if (AChunkSize < 1 || length <= AChunkSize) {
        OutputDebugString(AText);
        return;
    }
    // Ceiling division: 1200 units in chunks of 500 give 3 chunks, tagged STR, CON and END over
    // [0,500), [500,1000) and [1000,1200); 1000 units give 2, STR then END with no CON.
    const int chunks = int((length + AChunkSize - 1) / AChunkSize);
    const QString id = NewTraceId();
    for (int i = 1; i <= chunks; ++i) {
        const QString tag = i == 1        ? QStringLiteral("VTPARSESTR")
                            : i == chunks ? QStringLiteral("VTPARSEEND")
                                          : QStringLiteral("VTPARSECON");
        const QString chunk = AText.mid(qsizetype(i - 1) * AChunkSize, AChunkSize);
        OutputDebugString(Format(QStringLiteral("%s|*_*|%d|*_*|%s|*_*|%s"), {tag, i, id, chunk}));
    }
}

QString NewTraceId()
{
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

TVtApplicationEvents::TVtApplicationEvents(QObject* AOwner) : QObject(AOwner)
{
    // Without an application object nothing is installed, and the filter never sees an event.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

TVtApplicationEvents::~TVtApplicationEvents() = default;

bool TVtApplicationEvents::eventFilter(QObject* Watched, QEvent* Event)
{
    if (const vcl::TWindowMessageEvent* message = vcl::TWindowMessageEvent::From(Event)) {
        if (message->Msg() == WM_VTDEBUGTRACE_ON)
            SetDebugTraceEnabled(true);
        else if (message->Msg() == WM_VTDEBUGTRACE_OFF)
            SetDebugTraceEnabled(false);
    }
    return false;
}

void DebugTraceStartup()
{
    // A second call finds the live instance and returns, so at most one filter and one signal
    // translation exist.
    if (AppEvents())
        return;
    auto* events = new TVtApplicationEvents(QCoreApplication::instance());
    AppEvents() = events;
    // Where the Windows program is sent 7573 or 7574 by another program, this one is sent
    // SIGUSR1 or SIGUSR2; each becomes that message, posted to the application.
    new vcl::TSignalMessages({{SIGUSR1, WM_VTDEBUGTRACE_ON}, {SIGUSR2, WM_VTDEBUGTRACE_OFF}}, events);
    AddShutdownRoutine(&DebugTraceShutdown);
}

void DebugTraceShutdown()
{
    // The QPointer turns null once the application has deleted the filter as its child, and
    // deleting null does nothing, so the filter is never freed twice.
    delete AppEvents().data();
    AppEvents() = nullptr;
}

}  // namespace vt
