// The re-entrant critical section and the readers-preferred multi-reader lock under several threads.
#include "platform/rtl/exception.h"
#include "platform/threads/criticalsection.h"
#include "platform/threads/event.h"
#include "platform/threads/multireadexclusivewrite.h"
#include "platform/threads/synchronize.h"
#include "platform/threads/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vt {
namespace {

QString EThreadMessage(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EThread& e) {
        return e.Message();
    }
    return QStringLiteral("<no EThread>");
}

TEST(CriticalSection, ReentersForOwnerAndExcludesOthers)
{
    TCriticalSection cs;
    cs.Enter();
    cs.Enter();
    cs.Leave();
    bool otherGotIn = true;
    std::thread([&] { otherGotIn = cs.TryEnter(); }).join();
    EXPECT_FALSE(otherGotIn) << "one Leave of two Enters must keep the section held";
    cs.Leave();
    std::thread([&] {
        otherGotIn = cs.TryEnter();
        if (otherGotIn)
            cs.Leave();
    }).join();
    EXPECT_TRUE(otherGotIn);
    EXPECT_EQ(EThreadMessage([&] { cs.Leave(); }),
              QStringLiteral("Leave without a matching Enter on a critical section"));
}

TEST(CriticalSection, GuardKeepsCounterExact)
{
    TCriticalSection cs;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                TCriticalSectionGuard guard(cs);
                ++counter;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 80000);
}

TEST(MultiReadExclusiveWrite, ReadersHoldItTogether)
{
    TMultiReadExclusiveWrite lock;
    constexpr int Readers = 4;
    std::atomic<int> inside{0};
    std::atomic<int> sawAll{0};
    TEvent allIn;
    std::vector<std::thread> threads;
    for (int t = 0; t < Readers; ++t)
        threads.emplace_back([&] {
            lock.BeginRead();
            if (++inside == Readers)
                allIn.SetEvent();
            if (allIn.WaitFor(5000) == wrSignaled)
                ++sawAll;
            lock.EndRead();
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(sawAll, Readers);
    EXPECT_EQ(lock.ActiveReaders(), 0);
}

TEST(MultiReadExclusiveWrite, WriterIsAloneUnderLoad)
{
    TMultiReadExclusiveWrite lock;
    std::atomic<int> readers{0};
    std::atomic<int> writers{0};
    std::atomic<int> violations{0};
    long first = 0;
    long second = 0;  // the writer keeps both equal; a reader seeing them differ saw a torn write
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 3000; ++i) {
                if ((i + t) % 4 == 0) {
                    lock.BeginWrite();
                    if (++writers != 1 || readers != 0)
                        ++violations;
                    ++first;
                    std::this_thread::yield();
                    ++second;
                    --writers;
                    lock.EndWrite();
                } else {
                    lock.BeginRead();
                    ++readers;
                    if (writers != 0 || first != second)
                        ++violations;
                    --readers;
                    lock.EndRead();
                }
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(violations, 0);
    EXPECT_EQ(first, 3000);
    EXPECT_EQ(second, 3000);
}

TEST(MultiReadExclusiveWrite, AdmitsReaderWhileWriterWaits)
{
    TMultiReadExclusiveWrite lock;
    TEvent firstReaderIn;
    TEvent releaseFirstReader;
    std::thread firstReader([&] {
        lock.BeginRead();
        firstReaderIn.SetEvent();
        releaseFirstReader.WaitFor(10000);
        lock.EndRead();
    });
    ASSERT_EQ(firstReaderIn.WaitFor(5000), wrSignaled);

    std::atomic<bool> writerIn{false};
    std::thread writer([&] {
        lock.BeginWrite();
        writerIn = true;
        lock.EndWrite();
    });
    const bool writerWaits = WaitPumping([&] { return lock.WaitingWriters() == 1; }, 5000, 1);

    TEvent secondReaderIn;
    std::thread secondReader([&] {
        lock.BeginRead();
        secondReaderIn.SetEvent();
        lock.EndRead();
    });
    const TWaitResult admitted = secondReaderIn.WaitFor(5000);
    const bool writerWasIn = writerIn;
    releaseFirstReader.SetEvent();
    firstReader.join();
    secondReader.join();
    writer.join();

    EXPECT_TRUE(writerWaits);
    EXPECT_EQ(admitted, wrSignaled) << "a waiting writer must not hold back a new reader";
    EXPECT_FALSE(writerWasIn);
    EXPECT_TRUE(writerIn);
}

TEST(MultiReadExclusiveWrite, SectionsNestPerThread)
{
    TMultiReadExclusiveWrite lock;
    const quint32 me = GetCurrentThreadId();

    lock.BeginRead();
    lock.BeginRead();
    lock.EndRead();
    EXPECT_EQ(lock.ActiveReaders(), 1);
    lock.EndRead();
    EXPECT_EQ(lock.ActiveReaders(), 0);

    lock.BeginWrite();
    lock.BeginWrite();
    lock.BeginRead();  // the writer may read
    lock.EndRead();
    lock.EndWrite();
    EXPECT_EQ(lock.WriterThreadID(), me) << "an inner EndWrite must not release the lock";
    lock.EndWrite();
    EXPECT_EQ(lock.WriterThreadID(), 0u);

    // Leaving the write section while still reading leaves a plain reader: others read, nobody writes.
    lock.BeginWrite();
    lock.BeginRead();
    lock.EndWrite();
    EXPECT_EQ(lock.WriterThreadID(), 0u);
    EXPECT_EQ(lock.ActiveReaders(), 1);
    bool otherRead = false;
    std::thread([&] {
        lock.BeginRead();
        otherRead = true;
        lock.EndRead();
    }).join();
    EXPECT_TRUE(otherRead);
    lock.EndRead();
    EXPECT_EQ(lock.ActiveReaders(), 0);
}

TEST(MultiReadExclusiveWrite, RefusesUpgradeAndUnmatchedLeave)
{
    TMultiReadExclusiveWrite lock;
    lock.BeginRead();
    lock.BeginRead();
    EXPECT_EQ(EThreadMessage([&] { lock.BeginWrite(); }),
              QStringLiteral("Cannot upgrade a read lock to a write lock"));
    lock.EndRead();
    lock.EndRead();
    lock.BeginWrite();  // the refused upgrade left no trace
    lock.EndWrite();

    EXPECT_EQ(EThreadMessage([&] { lock.EndRead(); }),
              QStringLiteral("EndRead without a matching BeginRead"));
    EXPECT_EQ(EThreadMessage([&] { lock.EndWrite(); }),
              QStringLiteral("EndWrite without a matching BeginWrite"));

    TEvent writerIn;
    TEvent releaseWriter;
    std::thread writer([&] {
        lock.BeginWrite();
        writerIn.SetEvent();
        releaseWriter.WaitFor(10000);
        lock.EndWrite();
    });
    ASSERT_EQ(writerIn.WaitFor(5000), wrSignaled);
    const QString foreignLeave = EThreadMessage([&] { lock.EndWrite(); });
    releaseWriter.SetEvent();
    writer.join();
    EXPECT_EQ(foreignLeave, QStringLiteral("EndWrite without a matching BeginWrite"));
    EXPECT_EQ(lock.WriterThreadID(), 0u);
}

}  // namespace
}  // namespace vt
