#pragma once
// A string list that several threads share: every operation runs under the list's own
// re-entrant critical section. A sequence of operations is atomic only between LockList and
// UnlockList, inside which the operations below may be called again on the same thread.

#include "platform/rtl/stringlist.h"
#include "platform/threads/criticalsection.h"

#include <QChar>
#include <QString>
#include <memory>

class QIODevice;

namespace vt {

class TThreadStringList {
public:
    // An empty, unsorted list whose Duplicates is dupIgnore.
    TThreadStringList();
    // Frees the inner list while holding the lock.
    ~TThreadStringList();
    TThreadStringList(const TThreadStringList&) = delete;
    TThreadStringList& operator=(const TThreadStringList&) = delete;

    // Enters the lock and returns the inner list; pair every call with UnlockList.
    TStringList* LockList();
    // Leaves the lock once.
    void UnlockList();

    // The inner list's operations of the same names, each under the lock. The list is never
    // marked sorted, so Add appends duplicates and Find is meaningful only right after Sort.
    int Add(const QString& S);
    void AddStrings(const TStringList& Strings);
    void Delete(int Index);
    void Clear();
    void Exchange(int Index1, int Index2);
    bool Find(const QString& S, int& Index);
    void Insert(int Index, const QString& S);
    int IndexOf(const QString& S);
    int IndexOfName(const QString& Name);
    void Sort();
    void LoadFromFile(const QString& FileName, TEncoding Encoding = TEncoding());
    void LoadFromStream(QIODevice& Stream, TEncoding Encoding = TEncoding());
    void SaveToFile(const QString& FileName, TEncoding Encoding = TEncoding());
    void SaveToStream(QIODevice& Stream, TEncoding Encoding = TEncoding());

    // The inner list's properties, each read or written under the lock.
    TDuplicates Duplicates();
    void SetDuplicates(TDuplicates Value);
    int Capacity();
    void SetCapacity(int Value);
    QString CommaText();
    void SetCommaText(const QString& Value);
    int Count();
    QChar Delimiter();
    void SetDelimiter(QChar Value);
    QString DelimitedText();
    void SetDelimitedText(const QString& Value);
    QString Text();
    void SetText(const QString& Value);
    // The value of the first name=value line named Name; "" when there is none.
    QString Values(const QString& Name);

private:
    // Runs F on the inner list under the lock.
    template <typename F>
    auto Locked(F&& f)
    {
        TCriticalSectionGuard guard(FLock);
        return f(*FStringList);
    }

    TCriticalSection FLock;
    std::unique_ptr<TStringList> FStringList;
};

}  // namespace vt
