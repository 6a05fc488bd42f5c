#pragma once
// Delphi's TCriticalSection: a re-entrant lock. The owning thread may enter again and must leave
// as often as it entered.

#include <QtGlobal>

#include <atomic>
#include <mutex>

namespace vt {

class TCriticalSection {
public:
    TCriticalSection() = default;
    TCriticalSection(const TCriticalSection&) = delete;
    TCriticalSection& operator=(const TCriticalSection&) = delete;

    // Enters the section, waiting while another thread holds it; re-entry by the owner is at once.
    void Enter();
    // Leaves one level of the section; EThread when the calling thread does not hold it.
    void Leave();
    // Enters when that is possible without waiting; true when entered.
    bool TryEnter();
    // Delphi's TSynchroObject names for Enter and Leave.
    void Acquire() { Enter(); }
    void Release() { Leave(); }

private:
    std::mutex FMutex;
    std::atomic<quint32> FOwner{0};
    int FDepth = 0;
};

// Holds a critical section for the lifetime of the guard.
class TCriticalSectionGuard {
public:
    // Enters cs; the destructor leaves it.
    explicit TCriticalSectionGuard(TCriticalSection& cs) : FSection(cs) { FSection.Enter(); }
    ~TCriticalSectionGuard() { FSection.Leave(); }
    TCriticalSectionGuard(const TCriticalSectionGuard&) = delete;
    TCriticalSectionGuard& operator=(const TCriticalSectionGuard&) = delete;

private:
    TCriticalSection& FSection;
};

}  // namespace vt
