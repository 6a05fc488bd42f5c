#include "platform/script/runner.h"

#include <cstring>

namespace vt::script {

Runner::Runner() = default;
Runner::~Runner() = default;

quint8* Runner::PushFrame(int size)
{
    const qint64 need = (qint64(size) + 15) / 16 * 16;
    if (FChunks.empty() || FTop + need > FChunks[FChunk].Size) {
        // The next chunk that is large enough, or a new one.
        size_t next = FChunks.empty() ? 0 : FChunk + 1;
        while (next < FChunks.size() && FChunks[next].Size < need)
            ++next;
        if (next >= FChunks.size()) {
            const qint64 chunkSize = std::max(kChunk, need);
            if (FTotal + chunkSize > kMaxFrames)
                RaiseScriptError(erOutOfStackRange, QStringLiteral("Stack overflow"), Pos);
            FChunks.push_back(Chunk{std::make_unique<quint8[]>(size_t(chunkSize)), chunkSize});
            FTotal += chunkSize;
            next = FChunks.size() - 1;
        }
        FMarks.emplace_back(FChunk, FTop);
        FChunk = next;
        FTop = 0;
    } else {
        FMarks.emplace_back(FChunk, FTop);
    }
    quint8* f = FChunks[FChunk].Mem.get() + FTop;
    FTop += need;
    std::memset(f, 0, size_t(need));
    return f;
}

void Runner::PopFrame(quint8*)
{
    FChunk = FMarks.back().first;
    FTop = FMarks.back().second;
    FMarks.pop_back();
}

void Runner::Fail(TPSError code, const QString& text, const SrcPos& pos)
{
    RaiseScriptError(code, text, pos);
}

void Runner::BeginRun()
{
    if (RunNesting++ == 0) {
        char base;
        CStackBase = &base;
        Depth = 0;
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
    if (TimeLimitMs > 0 && FClock.isValid() && FClock.elapsed() > TimeLimitMs)
        throw ScriptStopped{};
}

void Runner::StackOverflow(const SrcPos& pos)
{
    --Depth;
    RaiseScriptError(erOutOfStackRange, QStringLiteral("Stack overflow"), pos);
}

}  // namespace vt::script
