#include "platform/db/locateindex.h"

#include "platform/db/rowstore.h"
#include "platform/rtl/sysutils.h"

#include <QHashFunctions>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>

namespace vt::db {

namespace {

constexpr quint64 NullTag = 0x9AE16A3B2F90404FULL;
// Indexes made on first use that are kept at once; a further one replaces the oldest.
constexpr size_t KeptIndexes = 4;

quint64 Mix(quint64 h, quint64 v)
{
    h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDULL;
    h ^= h >> 33;
    return h;
}

bool HasSurrogates(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

// The text as a search without case compares it: AnsiSameText holds two texts equal exactly when
// their AnsiLowerCase forms are equal. For prefixes the folding must also keep every character
// in its place; false when it does not.
bool Fold(const QString& text, QString& folded)
{
    folded = AnsiLowerCase(text);
    return folded.size() == text.size() && !HasSurrogates(text);
}

quint64 TextHash(const QString& text, bool caseInsensitive)
{
    return HashText(caseInsensitive ? AnsiLowerCase(text) : text);
}

}  // namespace

// Which fields an index covers: their columns in ascending order, and how texts compare.
struct TLocateIndexes::TSpec {
    QList<int> Columns;
    QList<bool> Text;
    bool CaseInsensitive = false;

    friend bool operator==(const TSpec&, const TSpec&) = default;

    // The hash of a record's key; false when a value is not in the form an index reads.
    bool RowHash(const TRowStore& store, quint32 slot, quint64& hash) const
    {
        quint64 h = 0;
        for (int i = 0; i < Columns.size(); ++i) {
            const int column = Columns[i];
            if (store.IsNull(slot, column)) {
                h = Mix(h, NullTag);
            } else if (Text[i] && !CaseInsensitive) {
                quint64 textHash = 0;
                if (!store.TextHashAt(slot, column, textHash))
                    return false;
                h = Mix(h, textHash);
            } else if (Text[i]) {
                QString text;
                if (!store.TextAt(slot, column, text))
                    return false;
                h = Mix(h, TextHash(text, CaseInsensitive));
            } else {
                qint64 value = 0;
                if (!store.IntAt(slot, column, value))
                    return false;
                h = Mix(h, quint64(value));
            }
        }
        hash = h;
        return true;
    }
};

// Chains of slots by key hash: a table of chain heads by the hash's low bits, and for each slot
// the next in its chain and 32 bits of its hash, which a search compares before it asks for the
// full comparison. Built once, each chain holds its slots in the records' order; a maintained
// index also moves a slot when its key changes. Four bytes per slot and per head keep the memory
// a large index first writes small.
class TLocateIndexes::THashIndex {
public:
    explicit THashIndex(TSpec spec) : Spec(std::move(spec)) {}

    TSpec Spec;
    bool Usable = true;
    // Every chain lists its slots in the records' order, so the first that matches is the one.
    bool Ordered = true;

    // Makes room for about count keys and for the slots below slotCount.
    void Reserve(size_t count, quint32 slotCount)
    {
        size_t size = 64;
        while (size < count)
            size *= 2;
        FHeads.assign(size, -1);
        FMask = quint32(size - 1);
        if (slotCount > 0)
            Grow(slotCount - 1);
    }

    // Notes the hash of a slot while the index is built; Link then makes the chains.
    void Put(quint32 slot, quint64 hash)
    {
        Grow(slot);
        FTag[slot] = quint32(hash);
        FHeld[slot] = 1;
        ++FCount;
    }

    // The chains of the slots Put, in the order given.
    void Link(const std::vector<quint32>& order)
    {
        if (FCount > FHeads.size())
            Resize(FCount);
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const quint32 slot = *it;
            qint32& head = FHeads[FTag[slot] & FMask];
            FNext[slot] = head;
            head = qint32(slot);
        }
    }

    // Puts the slot in the chain of hash, at its end (a maintained index).
    void Set(quint32 slot, quint64 hash)
    {
        Grow(slot);
        if (FHeld[slot]) {
            if (FTag[slot] == quint32(hash))
                return;
            Unlink(slot);
        }
        Ordered = false;
        FTag[slot] = quint32(hash);
        FHeld[slot] = 1;
        ++FCount;
        if (FCount > 2 * FHeads.size())
            Resize(FCount);
        Append(slot);
    }

    // Calls visit with each slot of the chain of hash until it returns true.
    template <typename F>
    void Visit(quint64 hash, F&& visit) const
    {
        if (FHeads.empty())
            return;
        const quint32 tag = quint32(hash);
        for (qint32 slot = FHeads[tag & FMask]; slot >= 0; slot = FNext[size_t(slot)]) {
            if (FTag[size_t(slot)] == tag && visit(quint32(slot)))
                return;
        }
    }

private:
    void Grow(quint32 slot)
    {
        if (slot < FNext.size())
            return;
        const size_t size = std::max<size_t>(size_t(slot) + 1, FNext.size() * 2);
        FNext.resize(size, -1);
        FTag.resize(size, 0);
        FHeld.resize(size, 0);
    }

    void Append(quint32 slot)
    {
        FNext[slot] = -1;
        qint32* link = &FHeads[FTag[slot] & FMask];
        while (*link >= 0)
            link = &FNext[size_t(*link)];
        *link = qint32(slot);
    }

    void Unlink(quint32 slot)
    {
        qint32* link = &FHeads[FTag[slot] & FMask];
        while (*link >= 0 && *link != qint32(slot))
            link = &FNext[size_t(*link)];
        if (*link == qint32(slot))
            *link = FNext[slot];
        FHeld[slot] = 0;
        --FCount;
    }

    // A table of at least count heads; the chains keep their order.
    void Resize(size_t count)
    {
        size_t size = std::max<size_t>(64, FHeads.size());
        while (size < count)
            size *= 2;
        std::vector<qint32> old = std::move(FHeads);
        FHeads.assign(size, -1);
        FMask = quint32(size - 1);
        std::vector<qint32> tails(size, -1);
        for (qint32 head : old) {
            for (qint32 slot = head; slot >= 0;) {
                const qint32 next = FNext[size_t(slot)];
                const quint32 bucket = FTag[size_t(slot)] & FMask;
                FNext[size_t(slot)] = -1;
                if (tails[bucket] >= 0)
                    FNext[size_t(tails[bucket])] = slot;
                else
                    FHeads[bucket] = slot;
                tails[bucket] = slot;
                slot = next;
            }
        }
    }

    std::vector<qint32> FHeads;
    quint32 FMask = 0;
    size_t FCount = 0;
    std::vector<qint32> FNext;
    std::vector<quint32> FTag;
    std::vector<quint8> FHeld;
};

// The non-null texts of one column in sorted order (records in their order among equal texts),
// for keys that a text must start with.
class TLocateIndexes::TPrefixIndex {
public:
    TPrefixIndex(int column, bool caseInsensitive) : Column(column), CaseInsensitive(caseInsensitive) {}

    int Column;
    bool CaseInsensitive;
    bool Usable = true;
    std::vector<std::pair<QString, quint32>> Entries;

    void Build(const TLocateRecords& records)
    {
        Entries.reserve(records.Order.size());
        for (quint32 slot : records.Order) {
            if (records.Store.IsNull(slot, Column))
                continue;
            QString text;
            if (!records.Store.TextAt(slot, Column, text)) {
                Usable = false;
                break;
            }
            if (CaseInsensitive) {
                QString folded;
                if (!Fold(text, folded)) {
                    Usable = false;
                    break;
                }
                text = std::move(folded);
            }
            Entries.emplace_back(std::move(text), slot);
        }
        if (!Usable) {
            Entries = {};
            return;
        }
        std::stable_sort(Entries.begin(), Entries.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
};

namespace {

// About how many different keys the records hold: all of them when a sample of the records has
// hardly a repeated key (a key column, the common case), else a few times the sample's, and the
// table grows as it needs. Sizing the table once spares moving every key as it doubles.
size_t ExpectedKeysOf(const std::vector<quint64>& sample, size_t records)
{
    std::vector<quint64> sorted = sample;
    std::sort(sorted.begin(), sorted.end());
    const size_t distinct = size_t(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
    if (distinct * 10 >= sorted.size() * 9)
        return records;
    return std::min(records, 4 * distinct);
}

}  // namespace

size_t TLocateIndexes::ExpectedKeys(const TSpec& spec, const TLocateRecords& records)
{
    constexpr size_t SampleSize = 1024;
    const size_t count = records.Order.size();
    if (count <= SampleSize)
        return count;
    std::vector<quint64> sample;
    sample.reserve(SampleSize);
    for (size_t i = 0; i < SampleSize; ++i) {
        quint64 hash = 0;
        if (spec.RowHash(records.Store, records.Order[i * count / SampleSize], hash))
            sample.push_back(hash);
    }
    return sample.empty() ? 0 : ExpectedKeysOf(sample, count);
}

TLocateIndexes::TLocateIndexes() = default;
TLocateIndexes::~TLocateIndexes() = default;

void TLocateIndexes::Clear()
{
    FKeyIndex.reset();
    RowsChanged(true);
}

void TLocateIndexes::RowsChanged(bool orderChanged)
{
    FHashes.clear();
    FPrefixes.clear();
    if (FKeyIndex && orderChanged)
        FKeyIndex->Ordered = false;
}

void TLocateIndexes::SetKeyColumns(const QList<int>& columns, const QList<bool>& text)
{
    QList<int> order(columns.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return columns[a] < columns[b]; });
    QList<int> sortedColumns;
    QList<bool> sortedText;
    for (int i : order) {
        sortedColumns.append(columns[i]);
        sortedText.append(text[i]);
    }
    if (sortedColumns == FKeyColumns && sortedText == FKeyText)
        return;
    FKeyColumns = sortedColumns;
    FKeyText = sortedText;
    FKeyIndex.reset();
}

void TLocateIndexes::RecordWritten(quint32 slot, const TRowStore& store)
{
    if (!FKeyIndex)
        return;
    quint64 hash = 0;
    if (FKeyIndex->Spec.RowHash(store, slot, hash))
        FKeyIndex->Set(slot, hash);
    else
        FKeyIndex.reset();  // a value the index cannot read: searches scan until it is built again
}

TLocateIndexes::THashIndex* TLocateIndexes::HashIndex(const TSpec& spec, const TLocateRecords& records)
{
    const bool isKey = !FKeyColumns.isEmpty() && !spec.CaseInsensitive && spec.Columns == FKeyColumns &&
                       spec.Text == FKeyText;
    if (isKey && FKeyIndex)
        return FKeyIndex.get();
    for (const auto& index : FHashes) {
        if (index->Spec == spec)
            return index.get();
    }
    auto index = std::make_unique<THashIndex>(spec);
    index->Reserve(ExpectedKeys(spec, records), records.Store.SlotCount());
    for (quint32 slot : records.Order) {
        quint64 hash = 0;
        if (!spec.RowHash(records.Store, slot, hash)) {
            index->Usable = false;
            break;
        }
        index->Put(slot, hash);
    }
    if (index->Usable)
        index->Link(records.Order);
    THashIndex* raw = index.get();
    if (isKey && index->Usable) {
        FKeyIndex = std::move(index);
        return raw;
    }
    // Kept until the records change, so that an index no search can use is not built again.
    if (FHashes.size() >= KeptIndexes)
        FHashes.erase(FHashes.begin());
    FHashes.push_back(std::move(index));
    return raw;
}

TLocateIndexes::TPrefixIndex* TLocateIndexes::PrefixIndex(int column, bool caseInsensitive,
                                                          const TLocateRecords& records)
{
    for (const auto& index : FPrefixes) {
        if (index->Column == column && index->CaseInsensitive == caseInsensitive)
            return index.get();
    }
    auto index = std::make_unique<TPrefixIndex>(column, caseInsensitive);
    index->Build(records);
    if (FPrefixes.size() >= KeptIndexes)
        FPrefixes.erase(FPrefixes.begin());
    FPrefixes.push_back(std::move(index));
    return FPrefixes.back().get();
}

bool TLocateIndexes::Find(const TLocateKey& key, const TLocateRecords& records, int& position)
{
    if (key.Parts.isEmpty())
        return false;
    const bool anyText = std::any_of(key.Parts.begin(), key.Parts.end(), [](const TLocatePart& p) { return p.Text; });
    const bool caseInsensitive = key.CaseInsensitive && anyText;
    position = -1;

    // A partial key only narrows texts: the records whose text starts with one key text are few
    // enough to check each, or so many that a scan meets the first of them early.
    const auto partial = std::find_if(key.Parts.begin(), key.Parts.end(),
                                      [](const TLocatePart& p) { return p.Text && !p.Null; });
    if (key.Partial && partial != key.Parts.end()) {
        QString prefix = partial->TextValue;
        if (caseInsensitive) {
            QString folded;
            if (!Fold(prefix, folded))
                return false;
            prefix = std::move(folded);
        }
        TPrefixIndex* index = PrefixIndex(partial->Column, caseInsensitive, records);
        if (!index->Usable)
            return false;
        const auto& entries = index->Entries;
        const auto lo = std::lower_bound(entries.begin(), entries.end(), prefix,
                                         [](const auto& e, const QString& p) { return e.first < p; });
        const auto hi = std::partition_point(lo, entries.end(),
                                             [&](const auto& e) { return e.first.startsWith(prefix); });
        const double limit = std::max(64.0, std::sqrt(double(records.Order.size())));
        if (double(hi - lo) > limit)
            return false;
        for (auto it = lo; it != hi; ++it) {
            const int at = records.PositionOf(it->second);
            if (at >= 0 && (position < 0 || at < position) && records.Matches(at))
                position = at;
        }
        return true;
    }

    TSpec spec;
    spec.CaseInsensitive = caseInsensitive;
    QList<const TLocatePart*> parts;
    for (const TLocatePart& part : key.Parts)
        parts.append(&part);
    std::stable_sort(parts.begin(), parts.end(),
                     [](const TLocatePart* a, const TLocatePart* b) { return a->Column < b->Column; });
    quint64 hash = 0;
    for (const TLocatePart* part : parts) {
        spec.Columns.append(part->Column);
        spec.Text.append(part->Text);
        if (part->Null)
            hash = Mix(hash, NullTag);
        else if (part->Text)
            hash = Mix(hash, TextHash(part->TextValue, caseInsensitive));
        else
            hash = Mix(hash, quint64(part->IntValue));
    }
    THashIndex* index = HashIndex(spec, records);
    if (!index || !index->Usable)
        return false;
    const bool ordered = index->Ordered;
    index->Visit(hash, [&](quint32 slot) {
        const int at = records.PositionOf(slot);
        if (at < 0 || (position >= 0 && at >= position) || !records.Matches(at))
            return false;
        position = at;
        return ordered;
    });
    return true;
}

}  // namespace vt::db
