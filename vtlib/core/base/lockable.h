#pragma once
// The reference-counted base of every object that several threads share: one multi-reader,
// single-writer lock (readers preferred, sections nest per thread) and a switch that turns
// locking off. Instances are handed out as std::shared_ptr (std::make_shared).

#include "platform/threads/multireadexclusivewrite.h"

#include <memory>

namespace vt {

// The four lock operations of a shared object.
class ILockable {
public:
    virtual ~ILockable() = default;
    virtual void BeginRead() = 0;
    virtual void EndRead() = 0;
    virtual void BeginWrite() = 0;
    virtual void EndWrite() = 0;
};

class TAbstractLockable : public ILockable, public std::enable_shared_from_this<TAbstractLockable> {
public:
    // Thread-safe, with a readers-preferred lock.
    TAbstractLockable();
    ~TAbstractLockable() override;
    TAbstractLockable(const TAbstractLockable&) = delete;
    TAbstractLockable& operator=(const TAbstractLockable&) = delete;

    // Enter or leave a read or the write section; nothing while ThreadSafe() is false.
    void BeginRead() override;
    void EndRead() override;
    void BeginWrite() override;
    void EndWrite() override;

    // The lock itself, for callers that hold it around several operations.
    TMultiReadExclusiveWrite* Safe() const { return FSyncReaderWriter.get(); }
    bool ThreadSafe() const { return FThreadSafe; }

protected:
    // True after construction; a subclass clears it to make the four operations no-ops.
    bool FThreadSafe = true;
    std::unique_ptr<TMultiReadExclusiveWrite> FSyncReaderWriter;
};

// Holds a read section of a lockable for the lifetime of the guard.
class TReadGuard {
public:
    explicit TReadGuard(ILockable& lockable) : FLockable(lockable) { FLockable.BeginRead(); }
    ~TReadGuard() { FLockable.EndRead(); }
    TReadGuard(const TReadGuard&) = delete;
    TReadGuard& operator=(const TReadGuard&) = delete;

private:
    ILockable& FLockable;
};

// Holds the write section of a lockable for the lifetime of the guard.
class TWriteGuard {
public:
    explicit TWriteGuard(ILockable& lockable) : FLockable(lockable) { FLockable.BeginWrite(); }
    ~TWriteGuard() { FLockable.EndWrite(); }
    TWriteGuard(const TWriteGuard&) = delete;
    TWriteGuard& operator=(const TWriteGuard&) = delete;

private:
    ILockable& FLockable;
};

}  // namespace vt
