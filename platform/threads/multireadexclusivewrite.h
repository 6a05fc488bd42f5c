#pragma once
// The multi-reader, exclusive-writer lock with readers preferred: any number of readers or one
// writer; a new reader is admitted whenever no writer holds the lock, even while writers wait.
// Sections nest per thread: a thread that holds a read or write section enters again at once and
// must leave as often as it entered, and the writer may also take read sections.

#include <QtGlobal>

#include <condition_variable>
#include <mutex>
#include <unordered_map>

namespace vt {

class TMultiReadExclusiveWrite {
public:
    TMultiReadExclusiveWrite() = default;
    TMultiReadExclusiveWrite(const TMultiReadExclusiveWrite&) = delete;
    TMultiReadExclusiveWrite& operator=(const TMultiReadExclusiveWrite&) = delete;

    // Enters a read section; waits only while another thread holds the write section.
    void BeginRead();
    // Leaves one read section; EThread when the thread holds none.
    void EndRead();
    // Enters the write section once every other thread has left; EThread "Cannot upgrade a read
    // lock to a write lock" when the thread holds only read sections (waiting would deadlock).
    void BeginWrite();
    // Leaves one write section; EThread when the thread is not the writer. A writer that still
    // holds read sections stays a reader.
    void EndWrite();

    // Threads holding read sections, not counting a writer's own reads.
    int ActiveReaders() const;
    // Threads blocked in BeginWrite.
    int WaitingWriters() const;
    // Id of the thread holding the write section, 0 when none.
    quint32 WriterThreadID() const;

private:
    mutable std::mutex FLock;
    std::condition_variable FReadersCanEnter;
    std::condition_variable FWriterCanEnter;
    std::unordered_map<quint32, int> FReadDepth;  // per thread, readers and the writer alike
    int FActiveReaders = 0;
    int FWaitingWriters = 0;
    quint32 FWriter = 0;
    int FWriteDepth = 0;
};

}  // namespace vt
