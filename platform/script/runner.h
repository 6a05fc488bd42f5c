#pragma once
// The state of one run: the global area, the stack of frames, the host bindings, the position of
// what runs now (for error reports), and the checks that keep a script from taking the program
// down: recursion depth against the machine stack, and the host's stop request and time limit,
// looked at on every loop turn and call.

#include "platform/script/callcontext.h"
#include "platform/script/program.h"
#include "platform/script/scripterror.h"

#include <QElapsedTimer>

#include <atomic>
#include <functional>
#include <vector>

namespace vt::script {

class TPSExec;
class TObjectRef;
struct TPSExternalProcRec;

// One host binding of the program's imports.
struct ImportBinding {
    TPSNativeProc Fn;
    const TPSExternalProcRec* Rec = nullptr;
};

class Runner {
public:
    Runner();
    ~Runner();

    const Program* Prog = nullptr;
    TPSExec* Exec = nullptr;
    // The class name of a host object that is not a QObject; empty when unknown.
    std::function<QString(const TObjectRef&)> ClassNameOf;
    quint8* Globals = nullptr;
    std::vector<ImportBinding> Imports;
    std::vector<void*> PointerVars;
    SrcPos Pos;  // what runs now

    // Frame memory: zeroed, valid until the matching PopFrame.
    quint8* PushFrame(int size);
    void PopFrame(quint8* frame);

    // Counts a call; raises a stack overflow when too deep for the machine stack.
    void EnterCall(const SrcPos& pos)
    {
        char probe;
        if (++Depth > kMaxDepth || CStackBase - &probe > kMaxCStack)
            StackOverflow(pos);
        if (--FPoll <= 0)
            Poll();
    }
    void LeaveCall() { --Depth; }
    // Called on every loop turn.
    void Tick()
    {
        if (--FPoll <= 0)
            Poll();
    }
    [[noreturn]] void Fail(TPSError code, const QString& text, const SrcPos& pos);

    // Marks the machine stack's start for the outermost run.
    void BeginRun();
    void EndRun();
    std::atomic<bool> StopRequested{false};
    qint64 TimeLimitMs = 0;  // 0: none
    int Depth = 0;
    int RunNesting = 0;

private:
    static constexpr int kMaxDepth = 5000;
    static constexpr qint64 kMaxCStack = 3 * 1024 * 1024;
    static constexpr int kPollEvery = 4096;
    static constexpr qint64 kChunk = 256 * 1024;
    static constexpr qint64 kMaxFrames = 128LL * 1024 * 1024;

    struct Chunk {
        std::unique_ptr<quint8[]> Mem;
        qint64 Size;
    };
    std::vector<Chunk> FChunks;
    size_t FChunk = 0;
    qint64 FTop = 0;
    qint64 FTotal = 0;
    std::vector<std::pair<size_t, qint64>> FMarks;
    int FPoll = kPollEvery;
    QElapsedTimer FClock;
    const char* CStackBase = nullptr;

    void Poll();
    [[noreturn]] void StackOverflow(const SrcPos& pos);
};

// Frees a routine's frame however the call ends: finalises its managed values and pops it.
struct FrameGuard {
    FrameGuard(Runner& r, const FrameLayout& layout, int size) : R(r), Layout(layout)
    {
        F = R.PushFrame(size);
        for (const auto& [off, t] : Layout.Managed)
            InitValue(t, F + off);
    }
    ~FrameGuard()
    {
        for (const auto& [off, t] : Layout.Managed)
            FinalizeValue(t, F + off);
        R.PopFrame(F);
    }
    Runner& R;
    const FrameLayout& Layout;
    quint8* F;
};

}  // namespace vt::script
