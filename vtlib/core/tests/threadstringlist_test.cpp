// The locked string list: forwarding, re-entrant locking and consistency under eight threads.
#include "tests/support/tempdir.h"
#include "vtlib/core/base/threadstringlist.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

namespace vt {
namespace {

TEST(ThreadStringList, ForwardsWithTheListRules)
{
    TThreadStringList list;
    EXPECT_EQ(list.Duplicates(), dupIgnore);
    list.Add("b=2");
    list.Add("b=2");
    EXPECT_EQ(list.Count(), 2) << "an unsorted list appends duplicates";
    list.Insert(0, "a=1");
    EXPECT_EQ(list.Values("a"), "1");
    EXPECT_EQ(list.Values("yok"), "");
    EXPECT_EQ(list.IndexOfName("B"), 1);
    list.Exchange(0, 2);
    list.Sort();
    int index = -1;
    EXPECT_TRUE(list.Find("b=2", index));
    EXPECT_EQ(index, 1);
    list.Delete(0);
    EXPECT_EQ(list.CommaText(), "b=2,b=2");
    list.SetDelimiter(u';');
    list.SetDelimitedText("x;y");
    EXPECT_EQ(list.Text(), "x\r\ny\r\n");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(ThreadStringList, LockIsReentrantOnItsThread)
{
    TThreadStringList list;
    TStringList* inner = list.LockList();
    list.Add("a");  // the same thread may call the list's operations inside the pair
    inner->Add("b");
    EXPECT_EQ(list.Count(), 2);
    list.UnlockList();

    std::thread other([&] { list.Add("c"); });
    other.join();
    EXPECT_EQ(list.Count(), 3);
}

class ThreadStringListFiles : public test::TempDirTest {};

TEST_F(ThreadStringListFiles, SavesAndLoads)
{
    TThreadStringList list;
    list.SetText("bir\r\nİki\r\n");
    list.SaveToFile(Path("l.txt"), TEncoding::UTF8);
    TThreadStringList again;
    again.LoadFromFile(Path("l.txt"));
    EXPECT_EQ(again.Text(), "bir\r\nİki\r\n");
}

TEST(ThreadStringList, StaysConsistentUnderEightThreads)
{
    constexpr int Writers = 4;
    constexpr int Readers = 4;
    constexpr int LinesEach = 1500;
    const QString payload(40, u'x');
    const QRegularExpression whole(QStringLiteral("^w\\d-\\d+-x{40}$"));

    TThreadStringList list;
    std::latch start(Writers + Readers);
    std::atomic<int> writersDone{0};
    std::atomic<int> badLines{0};
    std::atomic<int> badCounts{0};
    std::vector<std::thread> threads;

    for (int w = 0; w < Writers; ++w) {
        threads.emplace_back([&, w] {
            start.arrive_and_wait();
            for (int i = 0; i < LinesEach; ++i)
                list.Add(QStringLiteral("w%1-%2-").arg(w).arg(i) + payload);
            ++writersDone;
        });
    }
    for (int r = 0; r < Readers; ++r) {
        threads.emplace_back([&, r] {
            start.arrive_and_wait();
            int lastCount = 0;
            while (writersDone.load() < Writers) {
                if (r % 2 == 0) {
                    const QStringList lines = list.Text().split(QStringLiteral("\r\n"),
                                                                Qt::SkipEmptyParts);
                    for (const QString& line : lines)
                        if (!whole.match(line).hasMatch())
                            ++badLines;
                } else {
                    // Count and the last line read as one step.
                    TStringList* inner = list.LockList();
                    const int count = inner->Count();
                    if (count > 0 && !whole.match(inner->Strings(count - 1)).hasMatch())
                        ++badLines;
                    list.UnlockList();
                    if (count < lastCount)
                        ++badCounts;
                    lastCount = count;
                }
            }
        });
    }
    for (std::thread& t : threads)
        t.join();

    EXPECT_EQ(badLines.load(), 0);
    EXPECT_EQ(badCounts.load(), 0);
    ASSERT_EQ(list.Count(), Writers * LinesEach);
    TStringList* inner = list.LockList();
    QSet<QString> seen;
    for (int i = 0; i < inner->Count(); ++i)
        seen.insert(inner->Strings(i));
    list.UnlockList();
    EXPECT_EQ(seen.size(), Writers * LinesEach) << "every line arrived once";
}

}  // namespace
}  // namespace vt
