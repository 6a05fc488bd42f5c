/*
 * Runs scripts on a stack split into chunks: NextChunk moves to a later chunk that is big enough
 * for a request, or allocates one, and EnterChunk sets the base and limit that FTop counts from.
 * BeginRun and EndRun nest, and only the outermost BeginRun resets depth, position, poll counter
 * and clock. Poll then checks that clock and the stop flag.
 */
#include "platform/script/runner.h"

#include <cstring>

namespace vt::script {

Runner::Runner() = default;
Runner::~Runner() = default;

void Runner::NextChunk(qint64 need)
{
    // The next chunk that is large enough, or a new one.
    size_t next = FChunks.empty() ? 0 : FChunk + 1;
    while (next < FChunks.size() && FChunks[next].Size < need)
        ++next;
    // A request over kChunk gets a chunk of exactly that size, and total chunk memory past
    // kMaxFrames raises a stack overflow.
    if (next >= FChunks.size()) {
        const qint64 chunkSize = std::max(kChunk, need);
        if (FTotal + chunkSize > kMaxFrames)
            RaiseScriptError(erOutOfStackRange, QStringLiteral("Stack overflow"), Pos());
        FChunks.push_back(Chunk{std::make_unique<quint8[]>(size_t(chunkSize)), chunkSize});
        FTotal += chunkSize;
        next = FChunks.size() - 1;
    }
    EnterChunk(next);
    FTop = 0;
}

void Runner::EnterChunk(size_t chunk)
{
    FChunk = chunk;
    FBase = FChunks[chunk].Mem.get();
    FLimit = FChunks[chunk].Size;
}

// A runner without a program evaluates constants for a compile, whose map is current.
SrcPos Runner::Pos() const
{
    const SourceMap* map = Prog ? &Prog->Source : SourceMap::Reading();
    return map ? map->Unpack(*At) : SrcPos();
}

void Runner::Fail(TPSError code, const QString& text, CodePos pos)
{
    const SourceMap* map = Prog ? &Prog->Source : SourceMap::Reading();
    RaiseScriptError(code, text, map ? map->Unpack(pos) : SrcPos());
}

void Runner::BeginRun()
{
    if (RunNesting++ == 0) {
        char base;
        CStackBase = &base;
        Depth = 0;
        At = &kNowhere;
        FPoll = kPollEvery;
        FClock.start();
    }
}

void Runner::EndRun()
{
    --RunNesting;
}

void Runner::Poll()
{
    FPoll = kPollEvery;
    if (StopRequested.load(std::memory_order_relaxed))
        throw ScriptStopped{};
    // A TimeLimitMs of zero or less means no limit.
    if (TimeLimitMs > 0 && FClock.isValid() && FClock.elapsed() > TimeLimitMs)
        throw ScriptStopped{};
}

void Runner::StackOverflow(CodePos pos)
{
    --Depth;
    Fail(erOutOfStackRange, QStringLiteral("Stack overflow"), pos);
}

}  // namespace vt::script
