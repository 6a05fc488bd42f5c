/*
 * Delphi's TStringList over a vector of string and object pairs, with optional sorted order,
 * duplicate rules, name=value access and change events. Each change calls Changing before it and
 * Changed after it; both are muted while BeginUpdate calls are open, so batched work such as
 * AddStrings, Assign or Move fires one pair. Each changing method holds a TInUse mark on the list
 * while it runs, so a handler that frees the list from an event has the destruction deferred until
 * the method returns. Sorted lists keep their order by inserting where Find points, and every
 * comparison goes through CompareStrings, which follows CaseSensitive.
 */
#include "platform/rtl/stringlist.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist_p.h"
#include "platform/rtl/sysutils.h"

#include <algorithm>

namespace vt {

namespace {

// The %1 in these messages takes the offending index or capacity.
const QString kListIndexError = QStringLiteral("List index out of bounds (%1)");
const QString kSortedListError = QStringLiteral("Operation not allowed on sorted list");
const QString kDuplicateString = QStringLiteral("String list does not allow duplicates");
const QString kListCapacityError = QStringLiteral("List capacity out of bounds (%1)");

}  // namespace

TStringList::TStringList() = default;

TStringList::~TStringList() = default;

// OnChanging and OnChange fire only while no update is open; BeginUpdate sends one OnChanging
// before raising the count and EndUpdate one OnChange once the count is back to zero, standing for
// every change made between.
void TStringList::Changing()
{
    if (FUpdateCount == 0 && OnChanging)
        OnChanging(this);
}

void TStringList::Changed()
{
    if (FUpdateCount == 0 && OnChange)
        OnChange(this);
}

void TStringList::BeginUpdate()
{
    // The mark keeps the list alive while OnChanging runs: a handler that frees it has the
    // destruction deferred until the mark ends.
    const TInUse inUse(this, ChangeMark(*this));
    // Changing runs before the count is raised, since it fires only at zero; only the outermost
    // BeginUpdate notifies.
    if (FUpdateCount == 0)
        Changing();
    ++FUpdateCount;
}

void TStringList::EndUpdate()
{
    const TInUse inUse(this, ChangeMark(*this));
    // An EndUpdate without a matching BeginUpdate does nothing, so the count never goes below
    // zero.
    if (FUpdateCount <= 0)
        return;
    --FUpdateCount;
    if (FUpdateCount == 0)
        Changed();
}

void TStringList::CheckIndex(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EStringListError(kListIndexError.arg(Index));
}

// No checks here: callers have already checked Index (0 to Count) and the sorted rule.
void TStringList::InsertItem(int Index, const QString& S, void* AObject)
{
    Changing();
    FList.insert(FList.begin() + Index, Item{S, AObject});
    Changed();
}

int TStringList::Add(const QString& S)
{
    return AddObject(S, nullptr);
}

int TStringList::AddObject(const QString& S, void* AObject)
{
    const TInUse inUse(this, ChangeMark(*this));
    // An unsorted list appends; for a sorted one Find replaces result with the sorted position,
    // e.g. "b" into ("a","c") gives 1. A line found equal is dropped with its index under
    // dupIgnore, refused under dupError, and inserted at the found position under dupAccept.
    int result = Count();
    if (FSorted && Find(S, result)) {
        if (FDuplicates == dupIgnore)
            return result;
        if (FDuplicates == dupError)
            throw EStringListError(kDuplicateString);
    }
    InsertItem(result, S, AObject);
    return result;
}

int TStringList::AddPair(const QString& Name, const QString& Value)
{
    return Add(Name + FNameValueSeparator + Value);
}

void TStringList::AddStrings(const TStringList& Strings)
{
    const TInUse inUse(this, ChangeMark(*this));
    // Copy first: Strings may be this very list.
    const std::vector<Item> source = Strings.FList;
    BeginUpdate();
    // The catch closes the update before the error leaves; otherwise the count would stay raised
    // and silence every later event.
    try {
        for (const Item& item : source)
            AddObject(item.S, item.Object);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStringList::AddStrings(const QStringList& Strings)
{
    const TInUse inUse(this, ChangeMark(*this));
    BeginUpdate();
    try {
        // Each line goes through Add, so this list's Sorted and Duplicates rules apply.
        for (const QString& s : Strings)
            Add(s);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStringList::Assign(const TStringList& Source)
{
    const TInUse inUse(this, ChangeMark(*this));
    if (&Source == this)
        return;
    // Delphi adds the lines under this list's old Sorted and Duplicates settings, which can drop
    // or reorder them; an assignment here is an exact copy.
    BeginUpdate();
    FList = Source.FList;
    FDelimiter = Source.FDelimiter;
    FQuoteChar = Source.FQuoteChar;
    FNameValueSeparator = Source.FNameValueSeparator;
    FStrictDelimiter = Source.FStrictDelimiter;
    FLineBreak = Source.FLineBreak;
    FTrailingLineBreak = Source.FTrailingLineBreak;
    FCaseSensitive = Source.FCaseSensitive;
    FDuplicates = Source.FDuplicates;
    FSorted = Source.FSorted;
    EndUpdate();
}

void TStringList::Assign(const QStringList& Strings)
{
    const TInUse inUse(this, ChangeMark(*this));
    BeginUpdate();
    try {
        // Unlike Assign from a TStringList, these lines pass through Add, so the current Sorted
        // and Duplicates settings may drop or reorder them.
        Clear();
        AddStrings(Strings);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStringList::Clear()
{
    const TInUse inUse(this, ChangeMark(*this));
    // Clearing an empty list fires no events.
    if (FList.empty())
        return;
    Changing();
    FList.clear();
    FList.shrink_to_fit();
    Changed();
}

void TStringList::Delete(int Index)
{
    const TInUse inUse(this, ChangeMark(*this));
    // The index is checked before Changing, so a bad index raises without OnChanging.
    CheckIndex(Index);
    Changing();
    FList.erase(FList.begin() + Index);
    Changed();
}

void TStringList::Insert(int Index, const QString& S)
{
    InsertObject(Index, S, nullptr);
}

void TStringList::InsertObject(int Index, const QString& S, void* AObject)
{
    const TInUse inUse(this, ChangeMark(*this));
    // A sorted list takes lines only where Find places them; Index may equal Count to append.
    if (FSorted)
        throw EStringListError(kSortedListError);
    if (Index < 0 || Index > Count())
        throw EStringListError(kListIndexError.arg(Index));
    InsertItem(Index, S, AObject);
}

void TStringList::Exchange(int Index1, int Index2)
{
    const TInUse inUse(this, ChangeMark(*this));
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
    Changed();
}

void TStringList::Move(int CurIndex, int NewIndex)
{
    const TInUse inUse(this, ChangeMark(*this));
    if (CurIndex == NewIndex)
        return;
    // Delphi deletes the line before it finds out that it cannot insert it again; check first so
    // that a refused move loses nothing.
    CheckIndex(CurIndex);
    if (FSorted)
        throw EStringListError(kSortedListError);
    if (NewIndex < 0 || NewIndex >= Count())
        throw EStringListError(kListIndexError.arg(NewIndex));
    // The update gives erase and insert one event pair; NewIndex counts in the list after removal,
    // so Move(0, 2) on three lines puts the first line last.
    BeginUpdate();
    const Item item = FList[size_t(CurIndex)];
    FList.erase(FList.begin() + CurIndex);
    FList.insert(FList.begin() + NewIndex, item);
    EndUpdate();
}

bool TStringList::Equals(const TStringList& Strings) const
{
    // Only the strings are compared, exactly and in order; objects and CaseSensitive play no part.
    if (Count() != Strings.Count())
        return false;
    for (int i = 0; i < Count(); ++i)
        if (FList[size_t(i)].S != Strings.FList[size_t(i)].S)
            return false;
    return true;
}

bool TStringList::Find(const QString& S, int& Index) const
{
    // Binary search by CompareStrings. On a hit without dupAccept, l = i ends the loop at once;
    // with dupAccept it goes on left to the first equal line. On a miss l is the insertion point:
    // "b" in ("a","c") tries i=0 (l becomes 1), then i=1 (h becomes 0), giving Index 1.
    bool result = false;
    int l = 0;
    int h = Count() - 1;
    while (l <= h) {
        const int i = (l + h) >> 1;
        const int c = CompareStrings(FList[size_t(i)].S, S);
        if (c < 0) {
            l = i + 1;
        } else {
            h = i - 1;
            if (c == 0) {
                result = true;
                if (FDuplicates != dupAccept)
                    l = i;
            }
        }
    }
    Index = l;
    return result;
}

int TStringList::IndexOf(const QString& S) const
{
    // A sorted list is searched by Find; an unsorted one gives its first line that compares equal.
    if (FSorted) {
        int index = -1;
        return Find(S, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(FList[size_t(i)].S, S) == 0)
            return i;
    return -1;
}

int TStringList::NameEnd(const QString& S) const
{
    // The first separator ends the name, so "a=b=c" has name "a" and value "b=c"; -1 when there is
    // none.
    return int(S.indexOf(FNameValueSeparator));
}

int TStringList::IndexOfName(const QString& Name) const
{
    for (int i = 0; i < Count(); ++i) {
        const QString& s = FList[size_t(i)].S;
        const int p = NameEnd(s);
        // A line without a separator has no name and never matches; the comparison follows
        // CaseSensitive, and the search is linear even in a sorted list.
        if (p >= 0 && CompareStrings(s.left(p), Name) == 0)
            return i;
    }
    return -1;
}

int TStringList::IndexOfObject(const void* AObject) const
{
    for (int i = 0; i < Count(); ++i)
        if (FList[size_t(i)].Object == AObject)
            return i;
    return -1;
}

void TStringList::Sort()
{
    CustomSort([](TStringList* list, int a, int b) {
        return list->CompareStrings(list->FList[size_t(a)].S, list->FList[size_t(b)].S);
    });
}

void TStringList::CustomSort(const TStringListSortCompare& Compare)
{
    const TInUse inUse(this, ChangeMark(*this));
    // A sorted list, or one of at most one line, is left as it is with no events; SetSorted relies
    // on this by sorting before it sets FSorted.
    if (FSorted || Count() <= 1)
        return;
    Changing();
    QuickSort(0, Count() - 1, Compare);
    Changed();
}

// Delphi's own quicksort, step for step, so that equal lines end in the same order as there.
// The scans are bounded so that a compare function that is not a true order cannot run them off
// the list.
void TStringList::QuickSort(int L, int R, const TStringListSortCompare& Compare)
{
    int i;
    do {
        i = L;
        int j = R;
        // p follows the pivot line: when a swap moves it, p takes its new index, so later
        // comparisons still test against that same line.
        int p = (L + R) >> 1;
        do {
            while (i < R && Compare(this, i, p) < 0)
                ++i;
            while (j > L && Compare(this, j, p) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(FList[size_t(i)], FList[size_t(j)]);
                if (p == i)
                    p = j;
                else if (p == j)
                    p = i;
                ++i;
                --j;
            }
        } while (i <= j);
        // The left part is sorted by recursion and the right part by the next pass of the outer
        // loop.
        if (L < j)
            QuickSort(L, j, Compare);
        L = i;
    } while (i < R);
}

void TStringList::SetCapacity(int NewCapacity)
{
    if (NewCapacity < Count())
        throw EStringListError(kListCapacityError.arg(NewCapacity));
    // Shrinking copies into a vector reserved to the new size, since reserve never lowers
    // capacity; a capacity below Count raises.
    if (size_t(NewCapacity) > FList.capacity()) {
        FList.reserve(size_t(NewCapacity));
    } else if (size_t(NewCapacity) < FList.capacity()) {
        std::vector<Item> smaller;
        smaller.reserve(size_t(NewCapacity));
        smaller.insert(smaller.end(), FList.begin(), FList.end());
        FList.swap(smaller);
    }
}

QString TStringList::Strings(int Index) const
{
    CheckIndex(Index);
    return FList[size_t(Index)].S;
}

void TStringList::SetStrings(int Index, const QString& S)
{
    const TInUse inUse(this, ChangeMark(*this));
    if (FSorted)
        throw EStringListError(kSortedListError);
    CheckIndex(Index);
    Changing();
    FList[size_t(Index)].S = S;
    Changed();
}

void* TStringList::Objects(int Index) const
{
    CheckIndex(Index);
    return FList[size_t(Index)].Object;
}

void TStringList::SetObjects(int Index, void* AObject)
{
    const TInUse inUse(this, ChangeMark(*this));
    CheckIndex(Index);
    Changing();
    FList[size_t(Index)].Object = AObject;
    Changed();
}

QString TStringList::Names(int Index) const
{
    const QString s = Strings(Index);
    const int p = NameEnd(s);
    // A line without a separator has an empty name here, while KeyNames gives the whole line.
    return p >= 0 ? s.left(p) : QString();
}

QString TStringList::KeyNames(int Index) const
{
    const QString s = Strings(Index);
    const int p = NameEnd(s);
    return p >= 0 ? s.left(p) : s;
}

QString TStringList::Values(const QString& Name) const
{
    const int i = IndexOfName(Name);
    return i >= 0 ? ValueFromIndex(i) : QString();
}

void TStringList::SetValues(const QString& Name, const QString& Value)
{
    const TInUse inUse(this, ChangeMark(*this));
    const int i = IndexOfName(Name);
    // An empty value removes the pair, and does nothing when the name is missing.
    if (Value.isEmpty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    const QString line = Name + FNameValueSeparator + Value;
    if (FSorted) {
        // Delphi adds an empty line and then fails to overwrite it in a sorted list; the sound
        // form takes the old line out and adds the new one in its sorted place.
        BeginUpdate();
        try {
            if (i >= 0)
                Delete(i);
            Add(line);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        return;
    }
    // An unsorted list overwrites the line in place, or appends an empty line and then fills it,
    // which fires two event pairs.
    SetStrings(i >= 0 ? i : Add(QString()), line);
}

QString TStringList::ValueFromIndex(int Index) const
{
    // A negative index gives an empty value without raising; an index past the end raises through
    // Strings.
    if (Index < 0)
        return QString();
    const QString s = Strings(Index);
    const int p = NameEnd(s);
    return p >= 0 ? s.mid(p + 1) : QString();
}

void TStringList::SetValueFromIndex(int Index, const QString& Value)
{
    const TInUse inUse(this, ChangeMark(*this));
    if (Value.isEmpty()) {
        if (Index >= 0)
            Delete(Index);
        return;
    }
    // A negative index appends a line; an empty line has no name, so the new line is the separator
    // followed by Value.
    if (Index < 0)
        Index = Add(QString());
    SetStrings(Index, Names(Index) + FNameValueSeparator + Value);
}

void TStringList::SetSorted(bool Value)
{
    const TInUse inUse(this, ChangeMark(*this));
    if (FSorted == Value)
        return;
    // Sort runs while FSorted is still false, since CustomSort leaves a sorted list alone.
    if (Value)
        Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    const TInUse inUse(this, ChangeMark(*this));
    if (FCaseSensitive == Value)
        return;
    FCaseSensitive = Value;
    // Clearing FSorted first makes SetSorted sort again under the new comparison; an unsorted list
    // keeps its order.
    if (FSorted) {
        FSorted = false;
        SetSorted(true);
    }
}

int TStringList::CompareStrings(const QString& S1, const QString& S2) const
{
    return CompareStrings(S1, S2, FCaseSensitive);
}

int TStringList::CompareStrings(const QString& S1, const QString& S2, bool CaseSensitive)
{
    // AnsiCompareStr when case matters, AnsiCompareText otherwise; the sign of the result gives
    // the order.
    return CaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

QStringList TStringList::ToStringList() const
{
    QStringList out;
    out.reserve(Count());
    for (const Item& item : FList)
        out.append(item.S);
    return out;
}

}  // namespace vt
