#include "platform/rtl/stringlist.h"

#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vt {

namespace {

const QString kListIndexError = QStringLiteral("List index out of bounds (%1)");
const QString kSortedListError = QStringLiteral("Operation not allowed on sorted list");
const QString kDuplicateString = QStringLiteral("String list does not allow duplicates");
const QString kListCapacityError = QStringLiteral("List capacity out of bounds (%1)");

// ---- encodings ----------------------------------------------------------------------------------

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LeBom("\xFF\xFE", 2);
const QByteArray kUtf16BeBom("\xFE\xFF", 2);

bool IsValidUtf8(const QByteArray& bytes, qsizetype from)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless
                                                       | QStringConverter::Flag::ConvertInitialBom);
    const QString ignored = decoder(QByteArrayView(bytes).sliced(from));
    return !decoder.hasError();
}

QString Utf16ToString(const QByteArray& bytes, bool bigEndian)
{
    QString out;
    const qsizetype n = bytes.size() / 2;  // an odd last byte is no character
    out.resize(n);
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const uchar a = p[2 * i];
        const uchar b = p[2 * i + 1];
        out[i] = QChar(bigEndian ? char16_t((a << 8) | b) : char16_t((b << 8) | a));
    }
    return out;
}

QByteArray StringToUtf16(const QString& text, bool bigEndian)
{
    QByteArray out;
    out.resize(text.size() * 2);
    char* p = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const char hi = char(c >> 8);
        const char lo = char(c & 0xFF);
        p[2 * i] = bigEndian ? hi : lo;
        p[2 * i + 1] = bigEndian ? lo : hi;
    }
    return out;
}

QString OsErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

// ---- TEncoding ------------------------------------------------------------------------------------

QByteArray TEncoding::GetPreamble() const
{
    switch (FKind) {
    case UTF8: return kUtf8Bom;
    case Unicode: return kUtf16LeBom;
    case BigEndianUnicode: return kUtf16BeBom;
    default: return QByteArray();
    }
}

QByteArray TEncoding::GetBytes(const QString& text) const
{
    switch (FKind) {
    case UTF8: return text.toUtf8();
    case Unicode: return StringToUtf16(text, false);
    case BigEndianUnicode: return StringToUtf16(text, true);
    default: return ToAnsi(text);
    }
}

QString TEncoding::GetString(const QByteArray& bytes) const
{
    switch (FKind) {
    case UTF8: {
        // A mark inside the data stays a character, as Delphi keeps it.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless
                                                           | QStringConverter::Flag::ConvertInitialBom);
        return decoder(bytes);
    }
    case Unicode: return Utf16ToString(bytes, false);
    case BigEndianUnicode: return Utf16ToString(bytes, true);
    default: return FromAnsi(bytes);
    }
}

QString TEncoding::EncodingName() const
{
    switch (FKind) {
    case ANSI: return QStringLiteral("ANSI");
    case UTF8: return QStringLiteral("UTF-8");
    case Unicode: return QStringLiteral("UTF-16LE");
    case BigEndianUnicode: return QStringLiteral("UTF-16BE");
    default: return QString();
    }
}

int TEncoding::Detect(const QByteArray& buffer, TEncoding& encoding, TEncoding defaultEncoding)
{
    if (buffer.startsWith(kUtf8Bom)) {
        encoding = UTF8;
    } else if (buffer.startsWith(kUtf16LeBom)) {
        encoding = Unicode;
    } else if (buffer.startsWith(kUtf16BeBom)) {
        encoding = BigEndianUnicode;
    } else {
        if (encoding.IsNil())
            encoding = defaultEncoding.IsNil() ? Default() : defaultEncoding;
        // Decoding such bytes as UTF-8 would turn every Turkish letter of an old ANSI file into
        // replacement characters, and a save would make the loss permanent.
        if (encoding == UTF8 && !IsValidUtf8(buffer, 0))
            encoding = ANSI;
        return 0;
    }
    const int preamble = int(encoding.GetPreamble().size());
    if (encoding == UTF8 && !IsValidUtf8(buffer, preamble))
        encoding = ANSI;
    return preamble;
}

// ---- TStringList ----------------------------------------------------------------------------------

TStringList::TStringList() = default;

TStringList::~TStringList() = default;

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
    if (FUpdateCount == 0)
        Changing();
    ++FUpdateCount;
}

void TStringList::EndUpdate()
{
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
    // Copy first: Strings may be this very list.
    const std::vector<Item> source = Strings.FList;
    BeginUpdate();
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
    BeginUpdate();
    try {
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
    BeginUpdate();
    try {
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
    if (FList.empty())
        return;
    Changing();
    FList.clear();
    FList.shrink_to_fit();
    Changed();
}

void TStringList::Delete(int Index)
{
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
    if (FSorted)
        throw EStringListError(kSortedListError);
    if (Index < 0 || Index > Count())
        throw EStringListError(kListIndexError.arg(Index));
    InsertItem(Index, S, AObject);
}

void TStringList::Exchange(int Index1, int Index2)
{
    CheckIndex(Index1);
    CheckIndex(Index2);
    Changing();
    std::swap(FList[size_t(Index1)], FList[size_t(Index2)]);
    Changed();
}

void TStringList::Move(int CurIndex, int NewIndex)
{
    if (CurIndex == NewIndex)
        return;
    // Delphi deletes the line before it finds out that it cannot insert it again; check first so
    // that a refused move loses nothing.
    CheckIndex(CurIndex);
    if (FSorted)
        throw EStringListError(kSortedListError);
    if (NewIndex < 0 || NewIndex >= Count())
        throw EStringListError(kListIndexError.arg(NewIndex));
    BeginUpdate();
    const Item item = FList[size_t(CurIndex)];
    FList.erase(FList.begin() + CurIndex);
    FList.insert(FList.begin() + NewIndex, item);
    EndUpdate();
}

bool TStringList::Equals(const TStringList& Strings) const
{
    if (Count() != Strings.Count())
        return false;
    for (int i = 0; i < Count(); ++i)
        if (FList[size_t(i)].S != Strings.FList[size_t(i)].S)
            return false;
    return true;
}

bool TStringList::Find(const QString& S, int& Index) const
{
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
    return int(S.indexOf(FNameValueSeparator));
}

int TStringList::IndexOfName(const QString& Name) const
{
    for (int i = 0; i < Count(); ++i) {
        const QString& s = FList[size_t(i)].S;
        const int p = NameEnd(s);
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
        if (L < j)
            QuickSort(L, j, Compare);
        L = i;
    } while (i < R);
}

void TStringList::SetCapacity(int NewCapacity)
{
    if (NewCapacity < Count())
        throw EStringListError(kListCapacityError.arg(NewCapacity));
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
    CheckIndex(Index);
    Changing();
    FList[size_t(Index)].Object = AObject;
    Changed();
}

QString TStringList::Names(int Index) const
{
    const QString s = Strings(Index);
    const int p = NameEnd(s);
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
    const int i = IndexOfName(Name);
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
    SetStrings(i >= 0 ? i : Add(QString()), line);
}

QString TStringList::ValueFromIndex(int Index) const
{
    if (Index < 0)
        return QString();
    const QString s = Strings(Index);
    const int p = NameEnd(s);
    return p >= 0 ? s.mid(p + 1) : QString();
}

void TStringList::SetValueFromIndex(int Index, const QString& Value)
{
    if (Value.isEmpty()) {
        if (Index >= 0)
            Delete(Index);
        return;
    }
    if (Index < 0)
        Index = Add(QString());
    SetStrings(Index, Names(Index) + FNameValueSeparator + Value);
}

QString TStringList::Text() const
{
    QString result;
    for (const Item& item : FList) {
        result += item.S;
        result += FLineBreak;
    }
    if (!FTrailingLineBreak && !FList.empty())
        result.chop(FLineBreak.size());
    return result;
}

void TStringList::SetText(const QString& Value)
{
    BeginUpdate();
    try {
        Clear();
        const qsizetype n = Value.size();
        qsizetype p = 0;
        if (FLineBreak == QLatin1String("\r\n")) {
            while (p < n) {
                const qsizetype start = p;
                while (p < n && Value[p] != u'\r' && Value[p] != u'\n')
                    ++p;
                Add(Value.mid(start, p - start));
                if (p < n && Value[p] == u'\r')
                    ++p;
                if (p < n && Value[p] == u'\n')
                    ++p;
            }
        } else if (FLineBreak.isEmpty()) {
            if (n > 0)
                Add(Value);
        } else {
            while (p < n) {
                qsizetype lb = Value.indexOf(FLineBreak, p);
                if (lb < 0)
                    lb = n;
                Add(Value.mid(p, lb - p));
                p = lb < n ? lb + FLineBreak.size() : n;
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

QString TStringList::CommaText() const
{
    return DelimitedTextWith(u',', u'"');
}

void TStringList::SetCommaText(const QString& Value)
{
    SetDelimitedTextWith(Value, u',', u'"');
}

QString TStringList::DelimitedText() const
{
    return DelimitedTextWith(FDelimiter, FQuoteChar);
}

void TStringList::SetDelimitedText(const QString& Value)
{
    SetDelimitedTextWith(Value, FDelimiter, FQuoteChar);
}

QString TStringList::DelimitedTextWith(QChar delimiter, QChar quoteChar) const
{
    if (Count() == 1 && FList[0].S.isEmpty())
        return QString(2, quoteChar);
    QString result;
    for (const Item& item : FList) {
        const QString& s = item.S;
        const bool quote = std::any_of(s.begin(), s.end(), [&](QChar c) {
            return c == quoteChar || c == delimiter
                   || (!FStrictDelimiter && c.unicode() >= 1 && c.unicode() <= u' ');
        });
        if (quote) {
            QString doubled = s;
            doubled.replace(quoteChar, QString(2, quoteChar));
            result += quoteChar + doubled + quoteChar;
        } else {
            result += s;
        }
        result += delimiter;
    }
    result.chop(1);
    return result;
}

void TStringList::SetDelimitedTextWith(const QString& Value, QChar delimiter, QChar quoteChar)
{
    // Delphi walks the text as a null-terminated string: a NUL ends it.
    qsizetype n = Value.indexOf(QChar(0));
    if (n < 0)
        n = Value.size();
    auto isBlank = [&](qsizetype p) {
        return p < n && Value[p].unicode() >= 1 && Value[p].unicode() <= u' ';
    };
    BeginUpdate();
    try {
        Clear();
        qsizetype p = 0;
        if (!FStrictDelimiter)
            while (isBlank(p))
                ++p;
        while (p < n) {
            QString s;
            if (Value[p] == quoteChar) {
                // Delphi's AnsiExtractQuotedStr: up to the first lone quote, pairs become one quote;
                // without a closing quote the rest of the text is the item.
                ++p;
                while (p < n) {
                    if (Value[p] == quoteChar) {
                        if (p + 1 < n && Value[p + 1] == quoteChar) {
                            s += quoteChar;
                            p += 2;
                            continue;
                        }
                        ++p;
                        break;
                    }
                    s += Value[p++];
                }
            } else {
                const qsizetype start = p;
                while (p < n && Value[p] != delimiter && (FStrictDelimiter || Value[p] > u' '))
                    ++p;
                s = Value.mid(start, p - start);
            }
            Add(s);
            if (!FStrictDelimiter)
                while (isBlank(p))
                    ++p;
            if (p < n && Value[p] == delimiter) {
                if (p + 1 == n)
                    Add(QString());
                do
                    ++p;
                while (!FStrictDelimiter && isBlank(p));
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TStringList::SetSorted(bool Value)
{
    if (FSorted == Value)
        return;
    if (Value)
        Sort();
    FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value)
{
    if (FCaseSensitive == Value)
        return;
    FCaseSensitive = Value;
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
    return CaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

void TStringList::LoadFromBytes(const QByteArray& Bytes, TEncoding Encoding)
{
    const int preamble = TEncoding::Detect(Bytes, Encoding, FDefaultEncoding);
    const QString text = Encoding.GetString(Bytes.sliced(preamble));
    BeginUpdate();
    try {
        FWriteBOM = preamble > 0;
        FEncoding = Encoding;
        SetText(text);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

QByteArray TStringList::SaveToBytes(TEncoding Encoding) const
{
    if (Encoding.IsNil())
        Encoding = FEncoding.IsNil() ? FDefaultEncoding : FEncoding;
    if (Encoding.IsNil())
        Encoding = TEncoding::Default();
    QByteArray out = FWriteBOM ? Encoding.GetPreamble() : QByteArray();
    out += Encoding.GetBytes(Text());
    return out;
}

void TStringList::LoadFromStream(QIODevice& Stream, TEncoding Encoding)
{
    LoadFromBytes(Stream.readAll(), Encoding);
}

void TStringList::SaveToStream(QIODevice& Stream, TEncoding Encoding) const
{
    const QByteArray bytes = SaveToBytes(Encoding);
    if (Stream.write(bytes) != bytes.size())
        throw EWriteError(QStringLiteral("Stream write error"));
}

void TStringList::LoadFromFile(const QString& FileName, TEncoding Encoding)
{
    QFile file(FileName);
    if (QFileInfo(FileName).isDir())
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, OsErrorText(EISDIR)));
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EReadError(QStringLiteral("Stream read error"));
    LoadFromBytes(bytes, Encoding);
}

void TStringList::SaveToFile(const QString& FileName, TEncoding Encoding) const
{
    const QByteArray bytes = SaveToBytes(Encoding);
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw EWriteError(QStringLiteral("Stream write error"));
    file.close();
    if (file.error() != QFileDevice::NoError)
        throw EWriteError(QStringLiteral("Stream write error"));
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
