#include "platform/db/rowstore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace vt::db {

namespace {

constexpr int PageShift = 12;
constexpr quint32 PageCells = 1u << PageShift;
constexpr quint32 PageMask = PageCells - 1;
constexpr int MaskWords = PageCells / 64;
// The first page starts this small and doubles as records come, so that a data set of a few
// records holds a few cells per column rather than a whole page.
constexpr quint32 FirstPageCells = 16;

bool TestBit(const quint64* bits, quint32 i)
{
    return (bits[i >> 6] >> (i & 63)) & 1u;
}

void SetBit(quint64* bits, quint32 i, bool on)
{
    const quint64 mask = quint64(1) << (i & 63);
    if (on)
        bits[i >> 6] |= mask;
    else
        bits[i >> 6] &= ~mask;
}

// A text or byte string in a chunk: a 32-bit head, then the characters (one byte each when they
// all fit Latin-1, else UTF-8 when that is shorter and gives the same text back, else UTF-16) or
// the bytes. The head holds the length (in bytes for UTF-8, else in characters) and three flags.
constexpr quint32 HeadLatin1 = 0x1;  // texts: one byte per character
constexpr quint32 HeadNullForm = 0x2;  // a null QString/QByteArray rather than an empty one
constexpr quint32 HeadUtf8 = 0x4;  // texts: UTF-8
constexpr int HeadShift = 3;
constexpr qsizetype MaxLength = qsizetype(0xFFFFFFFFu >> HeadShift);

quint32 HeadOf(const char* entry)
{
    quint32 head;
    std::memcpy(&head, entry, sizeof head);
    return head;
}

// A text of up to seven Latin-1 characters (not a null QString) is kept in its cell itself, with
// no entry: the cell's lowest bit, which an entry's address never has, is set, the next three
// bits hold the length, the characters follow from the second byte of the value on.
constexpr qsizetype ShortText = 7;

bool IsShortText(quint64 cell)
{
    return cell & 1;
}

quint64 ShortTextCell(const unsigned char* latin1, qsizetype length)
{
    quint64 cell = 1 | quint64(length) << 1;
    for (qsizetype i = 0; i < length; ++i)
        cell |= quint64(latin1[i]) << (8 * (i + 1));
    return cell;
}

// The characters of a short text's cell into out; returns their count.
qsizetype ShortTextChars(quint64 cell, char* out)
{
    const qsizetype length = qsizetype((cell >> 1) & 7);
    for (qsizetype i = 0; i < length; ++i)
        out[i] = char(cell >> (8 * (i + 1)));
    return length;
}

size_t PayloadBytes(quint32 head, TStoreKind kind)
{
    const size_t length = head >> HeadShift;
    if (kind == skText && !(head & (HeadLatin1 | HeadUtf8)))
        return length * 2;
    return length;
}

size_t EntryBytes(quint32 head, TStoreKind kind)
{
    return (sizeof(quint32) + PayloadBytes(head, kind) + 3) & ~size_t(3);
}

// How a text is kept: in one byte per character when all fit Latin-1; else in UTF-8 when that is
// shorter than UTF-16 and gives the same text back (no surrogates), Utf8 then its bytes; else
// as UTF-16 (Utf8 -1). Four characters at a time while they are ASCII.
struct TTextForm {
    bool Latin1 = true;
    qsizetype Utf8 = -1;
};

constexpr quint64 NonAsciiBits = 0xFF80FF80FF80FF80ULL;

TTextForm TextForm(QStringView text)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype extra = 0;
    bool latin1 = true;
    bool surrogate = false;
    const auto unit = [&](char16_t u) {
        if (u < 0x80)
            return;
        if (u < 0x800) {
            extra += 1;
            latin1 = latin1 && u <= 0xFF;
            return;
        }
        latin1 = false;
        extra += 2;
        surrogate = surrogate || (u >= 0xD800 && u <= 0xDFFF);
    };
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        if ((word & NonAsciiBits) == 0)
            continue;
        unit(p[i]);
        unit(p[i + 1]);
        unit(p[i + 2]);
        unit(p[i + 3]);
    }
    for (; i < n; ++i)
        unit(p[i]);
    TTextForm form;
    form.Latin1 = latin1;
    if (!latin1 && !surrogate && n + extra < 2 * n)
        form.Utf8 = n + extra;
    return form;
}

void EncodeLatin1(QStringView text, char* out)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        const quint32 packed = quint32((w & 0xFF) | ((w >> 8) & 0xFF00) | ((w >> 16) & 0xFF0000) |
                                       ((w >> 24) & 0xFF000000));
        std::memcpy(out + i, &packed, 4);
    }
    for (; i < n; ++i)
        out[i] = char(p[i]);
}

void EncodeUtf8(QStringView text, char* out)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    auto* o = reinterpret_cast<unsigned char*>(out);
    qsizetype i = 0;
    while (i < n) {
        if (i + 4 <= n) {
            quint64 w;
            std::memcpy(&w, p + i, 8);
            if ((w & NonAsciiBits) == 0) {
                const quint32 packed = quint32((w & 0xFF) | ((w >> 8) & 0xFF00) | ((w >> 16) & 0xFF0000) |
                                               ((w >> 24) & 0xFF000000));
                std::memcpy(o, &packed, 4);
                o += 4;
                i += 4;
                continue;
            }
        }
        const char16_t u = p[i++];
        if (u < 0x80) {
            *o++ = (unsigned char)u;
        } else if (u < 0x800) {
            *o++ = (unsigned char)(0xC0 | (u >> 6));
            *o++ = (unsigned char)(0x80 | (u & 0x3F));
        } else {
            *o++ = (unsigned char)(0xE0 | (u >> 12));
            *o++ = (unsigned char)(0x80 | ((u >> 6) & 0x3F));
            *o++ = (unsigned char)(0x80 | (u & 0x3F));
        }
    }
}

constexpr quint64 HighBits = 0x8080808080808080ULL;

bool Continuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Decodes UTF-8 that ScanUtf8 took into units of Unit (Latin-1 bytes or UTF-16).
template <typename Unit>
void DecodeUtf8(const unsigned char* p, qsizetype bytes, Unit* out)
{
    qsizetype i = 0;
    while (i < bytes) {
        if (i + 8 <= bytes) {
            quint64 w;
            std::memcpy(&w, p + i, 8);
            if ((w & HighBits) == 0) {
                for (int k = 0; k < 8; ++k)
                    out[k] = Unit(p[i + k]);
                out += 8;
                i += 8;
                continue;
            }
        }
        const unsigned char b = p[i];
        if (b < 0x80) {
            *out++ = Unit(b);
            i += 1;
        } else if (b < 0xE0) {
            *out++ = Unit((b & 0x1F) << 6 | (p[i + 1] & 0x3F));
            i += 2;
        } else {
            *out++ = Unit((b & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F));
            i += 3;
        }
    }
}

}  // namespace

bool ScanUtf8(const char* data, qsizetype bytes, TUtf8Form& form)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    qsizetype units = 0;
    bool latin1 = true;
    qsizetype i = 0;
    while (i < bytes) {
        if (i + 8 <= bytes) {
            quint64 w;
            std::memcpy(&w, p + i, 8);
            if ((w & HighBits) == 0) {
                i += 8;
                units += 8;
                continue;
            }
        }
        const unsigned char b = p[i];
        if (b < 0x80) {
            i += 1;
        } else if (b < 0xC2) {
            // A continuation byte out of place, or an overlong lead.
            return false;
        } else if (b < 0xE0) {
            if (i + 1 >= bytes || !Continuation(p[i + 1]))
                return false;
            latin1 = latin1 && b <= 0xC3;
            i += 2;
        } else if (b < 0xF0) {
            if (i + 2 >= bytes || !Continuation(p[i + 1]) || !Continuation(p[i + 2]))
                return false;
            const unsigned char b1 = p[i + 1];
            if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0) ||
                (b == 0xEF && b1 == 0xBF && p[i + 2] >= 0xBE))
                return false;
            latin1 = false;
            i += 3;
        } else {
            return false;
        }
        ++units;
    }
    form.Units = units;
    form.Latin1 = latin1;
    return true;
}

// The memory texts and byte strings live in: chunks filled from the front (the first ones small,
// each twice the one before up to ChunkBytes), and an allocation of its own for each large entry.
// An entry that is replaced stays in its chunk as waste until the store compacts.
struct TRowStore::TArena {
    static constexpr size_t FirstChunkBytes = 1024;
    static constexpr size_t ChunkBytes = 64 * 1024;
    static constexpr size_t LargeEntry = ChunkBytes / 8;

    std::vector<std::unique_ptr<char[]>> Chunks;
    // The large entries, each an allocation of its own.
    std::unordered_set<char*> Large;
    size_t ChunkSize = 0;
    size_t Used = 0;
    qint64 ChunkTotal = 0;
    qint64 LiveBytes = 0;
    qint64 WasteBytes = 0;
    qint64 LargeBytes = 0;

    ~TArena()
    {
        for (char* entry : Large)
            std::free(entry);
    }

    char* Allocate(size_t bytes)
    {
        if (bytes > LargeEntry) {
            LargeBytes += qint64(bytes);
            auto* p = static_cast<char*>(std::malloc(bytes));
            if (!p)
                throw std::bad_alloc();
            Large.insert(p);
            return p;
        }
        if (Used + bytes > ChunkSize) {
            ChunkSize = std::max(bytes, ChunkSize == 0 ? FirstChunkBytes : std::min(ChunkBytes, 2 * ChunkSize));
            Chunks.push_back(std::make_unique_for_overwrite<char[]>(ChunkSize));
            ChunkTotal += qint64(ChunkSize);
            Used = 0;
        }
        char* p = Chunks.back().get() + Used;
        Used += bytes;
        LiveBytes += qint64(bytes);
        return p;
    }

    void Free(char* entry, size_t bytes)
    {
        if (bytes > LargeEntry) {
            LargeBytes -= qint64(bytes);
            Large.erase(entry);
            std::free(entry);
            return;
        }
        LiveBytes -= qint64(bytes);
        WasteBytes += qint64(bytes);
    }
};

struct TRowStore::TColumn {
    struct TPage {
        // The cells the page has room for: PageCells but while the first page grows.
        quint32 Capacity = PageCells;
        quint64 Nulls[MaskWords];
        // Cells whose value is kept as it is in Others (allocated at the first such cell).
        std::unique_ptr<quint64[]> OtherBits;
        std::unique_ptr<unsigned char[]> Cells;
        std::unique_ptr<QVariant[]> Variants;
    };

    TStoreKind Kind = skVariant;
    // An skInt column keeps 32-bit cells while every value fits them.
    bool Narrow = false;
    std::vector<std::unique_ptr<TPage>> Pages;
    std::unordered_map<quint32, QVariant> Others;

    int CellBytes() const
    {
        switch (Kind) {
        case skBool:
            return 1;
        case skVariant:
            return 0;
        case skInt:
            return Narrow ? 4 : 8;
        default:
            return 8;
        }
    }

    qint64 IntCell(quint32 slot) const
    {
        if (Narrow)
            return Cell<qint32>(slot);
        return Cell<qint64>(slot);
    }

    void SetIntCell(quint32 slot, qint64 value)
    {
        if (Narrow) {
            if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()) {
                SetCell<qint32>(slot, qint32(value));
                return;
            }
            Widen();
        }
        SetCell<qint64>(slot, value);
    }

    // Gives every cell of a narrow column 64 bits.
    void Widen()
    {
        for (auto& page : Pages) {
            auto cells = std::make_unique_for_overwrite<unsigned char[]>(size_t(page->Capacity) * 8);
            for (quint32 i = 0; i < page->Capacity; ++i) {
                qint32 narrow;
                std::memcpy(&narrow, page->Cells.get() + size_t(i) * 4, 4);
                const qint64 wide = narrow;
                std::memcpy(cells.get() + size_t(i) * 8, &wide, 8);
            }
            page->Cells = std::move(cells);
        }
        Narrow = false;
    }

    void AddPage(quint32 capacity)
    {
        auto page = std::make_unique<TPage>();
        std::memset(page->Nulls, 0xFF, sizeof page->Nulls);
        page->Capacity = capacity;
        if (Kind == skVariant)
            page->Variants = std::make_unique<QVariant[]>(capacity);
        else
            page->Cells = std::make_unique_for_overwrite<unsigned char[]>(size_t(capacity) * CellBytes());
        Pages.push_back(std::move(page));
    }

    // Gives the first page room for capacity cells, keeping those it holds.
    void GrowFirstPage(quint32 capacity)
    {
        TPage& page = *Pages.front();
        if (Kind == skVariant) {
            auto variants = std::make_unique<QVariant[]>(capacity);
            for (quint32 i = 0; i < page.Capacity; ++i)
                variants[i].swap(page.Variants[i]);
            page.Variants = std::move(variants);
        } else {
            auto cells = std::make_unique_for_overwrite<unsigned char[]>(size_t(capacity) * CellBytes());
            std::memcpy(cells.get(), page.Cells.get(), size_t(page.Capacity) * CellBytes());
            page.Cells = std::move(cells);
        }
        page.Capacity = capacity;
    }

    TPage& PageOf(quint32 slot) const { return *Pages[slot >> PageShift]; }

    template <typename T>
    T Cell(quint32 slot) const
    {
        T value;
        std::memcpy(&value, PageOf(slot).Cells.get() + size_t(slot & PageMask) * sizeof(T), sizeof(T));
        return value;
    }

    template <typename T>
    void SetCell(quint32 slot, T value)
    {
        std::memcpy(PageOf(slot).Cells.get() + size_t(slot & PageMask) * sizeof(T), &value, sizeof(T));
    }

    bool IsOther(const TPage& page, quint32 slot) const
    {
        return page.OtherBits && TestBit(page.OtherBits.get(), slot & PageMask);
    }
};

TRowStore::TRowStore(std::vector<TStoreKind> kinds) : FArena(std::make_unique<TArena>())
{
    for (TStoreKind kind : kinds) {
        auto column = std::make_unique<TColumn>();
        column->Kind = kind;
        column->Narrow = kind == skInt;
        FColumns.push_back(std::move(column));
    }
}

TRowStore::~TRowStore() = default;

TStoreKind TRowStore::Kind(int column) const
{
    return FColumns[size_t(column)]->Kind;
}

TRowStore::TColumn& TRowStore::Column(int column)
{
    return *FColumns[size_t(column)];
}

const TRowStore::TColumn& TRowStore::Column(int column) const
{
    return *FColumns[size_t(column)];
}

quint32 TRowStore::AddSlot()
{
    if ((FSlots & PageMask) == 0) {
        for (auto& column : FColumns)
            column->AddPage(FSlots == 0 ? FirstPageCells : PageCells);
    } else if (FSlots < PageCells && (FSlots & (FSlots - 1)) == 0 && FSlots >= FirstPageCells) {
        // The first page is full at each power of two from FirstPageCells on.
        for (auto& column : FColumns)
            column->GrowFirstPage(2 * FSlots);
    }
    return FSlots++;
}

bool TRowStore::IsNull(quint32 slot, int column) const
{
    return TestBit(Column(column).PageOf(slot).Nulls, slot & PageMask);
}

QVariant TRowStore::Value(quint32 slot, int column) const
{
    const TColumn& c = Column(column);
    const TColumn::TPage& page = c.PageOf(slot);
    const quint32 cell = slot & PageMask;
    if (TestBit(page.Nulls, cell))
        return QVariant();
    if (c.IsOther(page, slot))
        return c.Others.at(slot);
    switch (c.Kind) {
    case skVariant:
        return page.Variants[cell];
    case skInt:
        return QVariant(qlonglong(c.IntCell(slot)));
    case skDouble:
        return QVariant(c.Cell<double>(slot));
    case skBool:
        return QVariant(page.Cells[cell] != 0);
    case skText: {
        if (const quint64 bits = c.Cell<quint64>(slot); IsShortText(bits)) {
            char chars[ShortText];
            return QVariant(QString::fromLatin1(chars, ShortTextChars(bits, chars)));
        }
        const char* entry = c.Cell<const char*>(slot);
        const quint32 head = HeadOf(entry);
        const qsizetype length = head >> HeadShift;
        if (head & HeadNullForm)
            return QVariant(QString());
        if (head & HeadLatin1)
            return QVariant(QString::fromLatin1(entry + sizeof head, length));
        if (head & HeadUtf8)
            return QVariant(QString::fromUtf8(entry + sizeof head, length));
        return QVariant(QString(reinterpret_cast<const QChar*>(entry + sizeof head), length));
    }
    case skBytes: {
        const char* entry = c.Cell<const char*>(slot);
        const quint32 head = HeadOf(entry);
        if (head & HeadNullForm)
            return QVariant(QByteArray());
        return QVariant(QByteArray(entry + sizeof head, qsizetype(head >> HeadShift)));
    }
    }
    return QVariant();
}

bool TRowStore::IntAt(quint32 slot, int column, qint64& value) const
{
    const TColumn& c = Column(column);
    const TColumn::TPage& page = c.PageOf(slot);
    if (c.Kind != skInt || TestBit(page.Nulls, slot & PageMask) || c.IsOther(page, slot))
        return false;
    value = c.IntCell(slot);
    return true;
}

bool TRowStore::TextAt(quint32 slot, int column, QString& value) const
{
    const TColumn& c = Column(column);
    const TColumn::TPage& page = c.PageOf(slot);
    if (c.Kind != skText || TestBit(page.Nulls, slot & PageMask) || c.IsOther(page, slot))
        return false;
    value = Value(slot, column).toString();
    return true;
}

namespace {

// FNV-1a over 16-bit units.
constexpr quint64 HashStart = 0xCBF29CE484222325ULL;
constexpr quint64 HashPrime = 0x100000001B3ULL;

inline quint64 HashUnit(quint64 h, char16_t u)
{
    return (h ^ u) * HashPrime;
}

}  // namespace

quint64 HashText(QStringView text)
{
    quint64 h = HashStart;
    for (const QChar c : text)
        h = HashUnit(h, c.unicode());
    return h;
}

bool TRowStore::TextHashAt(quint32 slot, int column, quint64& hash) const
{
    const TColumn& c = Column(column);
    const TColumn::TPage& page = c.PageOf(slot);
    if (c.Kind != skText || TestBit(page.Nulls, slot & PageMask) || c.IsOther(page, slot))
        return false;
    quint64 h = HashStart;
    if (const quint64 bits = c.Cell<quint64>(slot); IsShortText(bits)) {
        char chars[ShortText];
        const qsizetype length = ShortTextChars(bits, chars);
        for (qsizetype i = 0; i < length; ++i)
            h = HashUnit(h, static_cast<unsigned char>(chars[i]));
        hash = h;
        return true;
    }
    const char* entry = c.Cell<const char*>(slot);
    const quint32 head = HeadOf(entry);
    const qsizetype length = head >> HeadShift;
    const auto* p = reinterpret_cast<const unsigned char*>(entry + sizeof head);
    if (head & HeadLatin1) {
        for (qsizetype i = 0; i < length; ++i)
            h = HashUnit(h, p[i]);
    } else if (head & HeadUtf8) {
        // The store's own UTF-8: characters of one to three bytes, no surrogates.
        for (qsizetype i = 0; i < length;) {
            const unsigned char b = p[i];
            if (b < 0x80) {
                h = HashUnit(h, b);
                i += 1;
            } else if (b < 0xE0) {
                h = HashUnit(h, char16_t((b & 0x1F) << 6 | (p[i + 1] & 0x3F)));
                i += 2;
            } else {
                h = HashUnit(h, char16_t((b & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F)));
                i += 3;
            }
        }
    } else {
        for (qsizetype i = 0; i < length; ++i) {
            char16_t u;
            std::memcpy(&u, p + 2 * i, 2);
            h = HashUnit(h, u);
        }
    }
    hash = h;
    return true;
}

void TRowStore::Release(TColumn& column, quint32 slot)
{
    TColumn::TPage& page = column.PageOf(slot);
    const quint32 cell = slot & PageMask;
    if (TestBit(page.Nulls, cell))
        return;
    if (column.IsOther(page, slot)) {
        column.Others.erase(slot);
        SetBit(page.OtherBits.get(), cell, false);
    } else if (column.Kind == skText || column.Kind == skBytes) {
        if (column.Kind == skBytes || !IsShortText(column.Cell<quint64>(slot))) {
            char* entry = column.Cell<char*>(slot);
            FArena->Free(entry, EntryBytes(HeadOf(entry), column.Kind));
        }
    } else if (column.Kind == skVariant) {
        page.Variants[cell] = QVariant();
    }
    SetBit(page.Nulls, cell, true);
}

void TRowStore::ReleaseIfSet(TColumn& column, quint32 slot)
{
    if (!TestBit(column.PageOf(slot).Nulls, slot & PageMask))
        Release(column, slot);
}

void TRowStore::MarkSet(TColumn& column, quint32 slot)
{
    SetBit(column.PageOf(slot).Nulls, slot & PageMask, false);
    if (FArena->WasteBytes >= qint64(1) << 20)
        CompactIfWasteful();
}

bool TRowStore::StoreText(TColumn& column, quint32 slot, QStringView text, bool nullForm)
{
    if (text.size() > MaxLength)
        return false;
    const TTextForm form = TextForm(text);
    if (form.Latin1 && !nullForm && text.size() <= ShortText) {
        unsigned char chars[ShortText];
        for (qsizetype i = 0; i < text.size(); ++i)
            chars[i] = static_cast<unsigned char>(text[i].unicode());
        column.SetCell<quint64>(slot, ShortTextCell(chars, text.size()));
        return true;
    }
    const qsizetype utf8 = form.Utf8;
    const quint32 head = quint32(utf8 >= 0 ? utf8 : text.size()) << HeadShift | (form.Latin1 ? HeadLatin1 : 0) |
                         (utf8 >= 0 ? HeadUtf8 : 0) | (nullForm ? HeadNullForm : 0);
    char* entry = FArena->Allocate(EntryBytes(head, skText));
    std::memcpy(entry, &head, sizeof head);
    char* out = entry + sizeof head;
    if (form.Latin1)
        EncodeLatin1(text, out);
    else if (utf8 >= 0)
        EncodeUtf8(text, out);
    else
        std::memcpy(out, text.constData(), size_t(text.size()) * 2);
    column.SetCell<char*>(slot, entry);
    return true;
}

bool TRowStore::StoreUtf8(TColumn& column, quint32 slot, const char* data, qsizetype bytes, const TUtf8Form& form)
{
    // The form StoreText gives the same text: Latin-1 when every character fits it, else the
    // UTF-8 as it is when shorter than UTF-16 (it holds no surrogates), else UTF-16.
    const qsizetype units = form.Units;
    if (units > MaxLength || bytes > MaxLength)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    if (form.Latin1 && units <= ShortText) {
        unsigned char chars[ShortText];
        DecodeUtf8(p, bytes, chars);
        column.SetCell<quint64>(slot, ShortTextCell(chars, units));
        return true;
    }
    const bool utf8 = !form.Latin1 && bytes < 2 * units;
    const quint32 head = quint32(utf8 ? bytes : units) << HeadShift | (form.Latin1 ? HeadLatin1 : 0) |
                         (utf8 ? HeadUtf8 : 0);
    char* entry = FArena->Allocate(EntryBytes(head, skText));
    std::memcpy(entry, &head, sizeof head);
    char* out = entry + sizeof head;
    if (utf8 || (form.Latin1 && bytes == units))
        std::memcpy(out, data, size_t(bytes));
    else if (form.Latin1)
        DecodeUtf8(p, bytes, reinterpret_cast<unsigned char*>(out));
    else
        DecodeUtf8(p, bytes, reinterpret_cast<char16_t*>(out));
    column.SetCell<char*>(slot, entry);
    return true;
}

template <typename T>
bool TRowStore::SetCompact(quint32 slot, int column, TStoreKind kind, T value)
{
    TColumn& c = Column(column);
    if (c.Kind != kind)
        return false;
    TColumn::TPage& page = c.PageOf(slot);
    const quint32 cell = slot & PageMask;
    if (!TestBit(page.Nulls, cell))
        Release(c, slot);
    std::memcpy(page.Cells.get() + size_t(cell) * sizeof(T), &value, sizeof(T));
    SetBit(page.Nulls, cell, false);
    return true;
}

void TRowStore::SetInt(quint32 slot, int column, qint64 value)
{
    TColumn& c = Column(column);
    if (c.Kind != skInt) {
        SetValue(slot, column, QVariant(qlonglong(value)));
        return;
    }
    TColumn::TPage& page = c.PageOf(slot);
    const quint32 cell = slot & PageMask;
    if (!TestBit(page.Nulls, cell))
        Release(c, slot);
    c.SetIntCell(slot, value);
    SetBit(page.Nulls, cell, false);
}

void TRowStore::SetDouble(quint32 slot, int column, double value)
{
    if (!SetCompact(slot, column, skDouble, value))
        SetValue(slot, column, QVariant(value));
}

void TRowStore::SetText(quint32 slot, int column, const QString& text)
{
    if (!SetTextCompact(slot, column, [&](TColumn& c) { return StoreText(c, slot, text, text.isNull()); }))
        SetValue(slot, column, QVariant(text));
}

void TRowStore::SetText(quint32 slot, int column, QStringView text)
{
    if (!SetTextCompact(slot, column, [&](TColumn& c) { return StoreText(c, slot, text, false); }))
        SetValue(slot, column, QVariant(text.toString()));
}

void TRowStore::SetTextUtf8(quint32 slot, int column, const char* data, qsizetype bytes, const TUtf8Form& form)
{
    if (!SetTextCompact(slot, column, [&](TColumn& c) { return StoreUtf8(c, slot, data, bytes, form); }))
        SetValue(slot, column, QVariant(QString::fromUtf8(data, bytes)));
}

template <typename F>
bool TRowStore::SetTextCompact(quint32 slot, int column, F&& store)
{
    TColumn& c = Column(column);
    if (c.Kind != skText)
        return false;
    TColumn::TPage& page = c.PageOf(slot);
    const quint32 cell = slot & PageMask;
    const bool wasSet = !TestBit(page.Nulls, cell);
    if (wasSet)
        Release(c, slot);
    if (!store(c))
        return false;
    SetBit(page.Nulls, cell, false);
    if (wasSet)
        CompactIfWasteful();
    return true;
}

void TRowStore::SetValue(quint32 slot, int column, const QVariant& value)
{
    TColumn& c = Column(column);
    ReleaseIfSet(c, slot);
    if (value.isNull())
        return;
    TColumn::TPage& page = c.PageOf(slot);
    const quint32 cell = slot & PageMask;
    const int type = value.typeId();
    bool compact = false;
    switch (c.Kind) {
    case skVariant:
        page.Variants[cell] = value;
        compact = true;
        break;
    case skInt:
        if (type == QMetaType::LongLong) {
            c.SetIntCell(slot, *static_cast<const qlonglong*>(value.constData()));
            compact = true;
        }
        break;
    case skDouble:
        if (type == QMetaType::Double) {
            c.SetCell<double>(slot, *static_cast<const double*>(value.constData()));
            compact = true;
        }
        break;
    case skBool:
        if (type == QMetaType::Bool) {
            page.Cells[cell] = *static_cast<const bool*>(value.constData()) ? 1 : 0;
            compact = true;
        }
        break;
    case skText:
        if (type == QMetaType::QString) {
            const QString& text = *static_cast<const QString*>(value.constData());
            compact = StoreText(c, slot, text, text.isNull());
        }
        break;
    case skBytes:
        if (type == QMetaType::QByteArray) {
            const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
            if (bytes.size() > MaxLength)
                break;
            const quint32 head = quint32(bytes.size()) << HeadShift | (bytes.isNull() ? HeadNullForm : 0);
            char* entry = FArena->Allocate(EntryBytes(head, skBytes));
            std::memcpy(entry, &head, sizeof head);
            if (!bytes.isEmpty())
                std::memcpy(entry + sizeof head, bytes.constData(), size_t(bytes.size()));
            c.SetCell<char*>(slot, entry);
            compact = true;
        }
        break;
    }
    if (!compact) {
        if (!page.OtherBits) {
            page.OtherBits = std::make_unique<quint64[]>(MaskWords);
            std::memset(page.OtherBits.get(), 0, MaskWords * sizeof(quint64));
        }
        SetBit(page.OtherBits.get(), cell, true);
        c.Others[slot] = value;
    }
    MarkSet(c, slot);
}

QVariantList TRowStore::Values(quint32 slot) const
{
    QVariantList values;
    values.reserve(qsizetype(FColumns.size()));
    for (int column = 0; column < ColumnCount(); ++column)
        values.append(Value(slot, column));
    return values;
}

void TRowStore::SetValues(quint32 slot, const QVariantList& values)
{
    for (int column = 0; column < ColumnCount(); ++column)
        SetValue(slot, column, column < values.size() ? values[column] : QVariant());
}

void TRowStore::ClearSlot(quint32 slot)
{
    for (auto& column : FColumns)
        Release(*column, slot);
}

void TRowStore::CompactIfWasteful()
{
    // Edits leave replaced texts behind; once they outweigh the live ones the live ones move to
    // fresh chunks. Each move is paid for by as many bytes of edits, so edits stay cheap.
    if (FArena->WasteBytes < qint64(1) << 20 || FArena->WasteBytes < FArena->LiveBytes)
        return;
    auto fresh = std::make_unique<TArena>();
    fresh->LargeBytes = FArena->LargeBytes;
    fresh->Large = std::move(FArena->Large);
    FArena->Large.clear();
    for (auto& column : FColumns) {
        if (column->Kind != skText && column->Kind != skBytes)
            continue;
        for (quint32 slot = 0; slot < FSlots; ++slot) {
            const TColumn::TPage& page = column->PageOf(slot);
            if (TestBit(page.Nulls, slot & PageMask) || column->IsOther(page, slot))
                continue;
            if (column->Kind == skText && IsShortText(column->Cell<quint64>(slot)))
                continue;
            char* entry = column->Cell<char*>(slot);
            const size_t bytes = EntryBytes(HeadOf(entry), column->Kind);
            if (bytes > TArena::LargeEntry)
                continue;
            char* moved = fresh->Allocate(bytes);
            std::memcpy(moved, entry, bytes);
            column->SetCell<char*>(slot, moved);
        }
    }
    FArena = std::move(fresh);
}

qint64 TRowStore::AllocatedBytes() const
{
    qint64 bytes = FArena->ChunkTotal + FArena->LargeBytes;
    for (const auto& column : FColumns) {
        const qint64 cells = column->Kind == skVariant ? qint64(sizeof(QVariant)) : column->CellBytes();
        for (const auto& page : column->Pages)
            bytes += qint64(sizeof(TColumn::TPage)) + cells * page->Capacity;
        bytes += qint64(column->Others.size()) * qint64(sizeof(QVariant) + 32);
    }
    return bytes;
}

}  // namespace vt::db
