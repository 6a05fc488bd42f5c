/*
 * Wraps one TStringList, created in the constructor and owned through a unique pointer. Every
 * forwarded operation runs inside Locked, which holds FLock through a guard for the length of one
 * call and returns what the lambda returns. LockList enters the lock without a guard and hands out
 * the raw list; it stays locked until a matching UnlockList. The destructor takes the lock before
 * freeing the list, so it waits for any thread that holds it.
 */
#include "vtlib/core/base/threadstringlist.h"

namespace vt {

TThreadStringList::TThreadStringList() : FStringList(std::make_unique<TStringList>())
{
    // The constructor runs before any other thread can reach the object, so this call takes no
    // lock.
    FStringList->SetDuplicates(dupIgnore);
}

TThreadStringList::~TThreadStringList()
{
    TCriticalSectionGuard guard(FLock);
    // Freed under the guard, so a thread inside a locked call finishes before the list goes.
    FStringList.reset();
}

TStringList* TThreadStringList::LockList()
{
    // No guard here, so the lock stays held after the return; the pointer may be used only until
    // UnlockList.
    FLock.Enter();
    return FStringList.get();
}

void TThreadStringList::UnlockList()
{
    FLock.Leave();
}

int TThreadStringList::Add(const QString& S)
{
    // Capturing by reference is enough, because Locked calls the lambda before it returns.
    return Locked([&](TStringList& l) { return l.Add(S); });
}

void TThreadStringList::AddStrings(const TStringList& Strings)
{
    Locked([&](TStringList& l) { l.AddStrings(Strings); });
}

void TThreadStringList::Delete(int Index)
{
    Locked([&](TStringList& l) { l.Delete(Index); });
}

void TThreadStringList::Clear()
{
    Locked([&](TStringList& l) { l.Clear(); });
}

void TThreadStringList::Exchange(int Index1, int Index2)
{
    Locked([&](TStringList& l) { l.Exchange(Index1, Index2); });
}

bool TThreadStringList::Find(const QString& S, int& Index)
{
    // Index is written while the lock is held.
    return Locked([&](TStringList& l) { return l.Find(S, Index); });
}

void TThreadStringList::Insert(int Index, const QString& S)
{
    Locked([&](TStringList& l) { l.Insert(Index, S); });
}

int TThreadStringList::IndexOf(const QString& S)
{
    return Locked([&](TStringList& l) { return l.IndexOf(S); });
}

int TThreadStringList::IndexOfName(const QString& Name)
{
    return Locked([&](TStringList& l) { return l.IndexOfName(Name); });
}

void TThreadStringList::Sort()
{
    Locked([&](TStringList& l) { l.Sort(); });
}

void TThreadStringList::LoadFromFile(const QString& FileName, TEncoding Encoding)
{
    Locked([&](TStringList& l) { l.LoadFromFile(FileName, Encoding); });
}

void TThreadStringList::LoadFromStream(QIODevice& Stream, TEncoding Encoding)
{
    Locked([&](TStringList& l) { l.LoadFromStream(Stream, Encoding); });
}

void TThreadStringList::SaveToFile(const QString& FileName, TEncoding Encoding)
{
    Locked([&](TStringList& l) { l.SaveToFile(FileName, Encoding); });
}

void TThreadStringList::SaveToStream(QIODevice& Stream, TEncoding Encoding)
{
    Locked([&](TStringList& l) { l.SaveToStream(Stream, Encoding); });
}

TDuplicates TThreadStringList::Duplicates()
{
    return Locked([](TStringList& l) { return l.Duplicates(); });
}

void TThreadStringList::SetDuplicates(TDuplicates Value)
{
    Locked([&](TStringList& l) { l.SetDuplicates(Value); });
}

int TThreadStringList::Capacity()
{
    return Locked([](TStringList& l) { return l.Capacity(); });
}

void TThreadStringList::SetCapacity(int Value)
{
    Locked([&](TStringList& l) { l.SetCapacity(Value); });
}

QString TThreadStringList::CommaText()
{
    return Locked([](TStringList& l) { return l.CommaText(); });
}

void TThreadStringList::SetCommaText(const QString& Value)
{
    Locked([&](TStringList& l) { l.SetCommaText(Value); });
}

int TThreadStringList::Count()
{
    return Locked([](TStringList& l) { return l.Count(); });
}

QChar TThreadStringList::Delimiter()
{
    return Locked([](TStringList& l) { return l.Delimiter(); });
}

void TThreadStringList::SetDelimiter(QChar Value)
{
    Locked([&](TStringList& l) { l.SetDelimiter(Value); });
}

QString TThreadStringList::DelimitedText()
{
    return Locked([](TStringList& l) { return l.DelimitedText(); });
}

void TThreadStringList::SetDelimitedText(const QString& Value)
{
    Locked([&](TStringList& l) { l.SetDelimitedText(Value); });
}

QString TThreadStringList::Text()
{
    return Locked([](TStringList& l) { return l.Text(); });
}

void TThreadStringList::SetText(const QString& Value)
{
    Locked([&](TStringList& l) { l.SetText(Value); });
}

QString TThreadStringList::Values(const QString& Name)
{
    return Locked([&](TStringList& l) { return l.Values(Name); });
}

}  // namespace vt
