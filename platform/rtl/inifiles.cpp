#include "platform/rtl/inifiles.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace vt {

namespace {

[[noreturn]] void RaiseWriteError(const QString& fileName)
{
    throw EIniFileException(QStringLiteral("Unable to write to %1").arg(fileName));
}

// ---- the file as lines --------------------------------------------------------------------------

enum class LineKind { Blank, Comment, Section, Key };

struct IniLine {
    LineKind Kind = LineKind::Blank;
    QString Name;     // section name, or key name (the whole line when it has no "=")
    QString Value;    // trimmed text after "="
    bool HasValue = false;
};

IniLine ParseLine(const QString& raw)
{
    IniLine line;
    const QString s = Trim(raw);
    if (s.isEmpty())
        return line;
    if (s.startsWith(u';')) {
        line.Kind = LineKind::Comment;
    } else if (s.size() >= 2 && s.startsWith(u'[') && s.endsWith(u']')) {
        line.Kind = LineKind::Section;
        line.Name = Trim(s.mid(1, s.size() - 2));
    } else {
        line.Kind = LineKind::Key;
        const qsizetype eq = s.indexOf(u'=');
        line.HasValue = eq >= 0;
        line.Name = line.HasValue ? Trim(s.left(eq)) : s;
        line.Value = line.HasValue ? Trim(s.mid(eq + 1)) : QString();
    }
    return line;
}

enum class FileState { Missing, Read, Unreadable };

// An INI file as raw lines, for the edit-in-place writes of TIniFile.
struct IniDocument {
    FileState State = FileState::Missing;
    QStringList Lines;
    TEncoding WriteEncoding = TEncoding::UTF8;

    explicit IniDocument(const QString& fileName)
    {
        const QFileInfo info(fileName);
        if (!info.exists())
            return;
        QFile file(fileName);
        if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
            State = FileState::Unreadable;
            return;
        }
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            State = FileState::Unreadable;
            return;
        }
        TStringList list;
        list.SetDefaultEncoding(TEncoding::UTF8);
        list.LoadFromBytes(bytes);
        Lines = list.ToStringList();
        // A file with a byte-order mark keeps its encoding; any other is rewritten as UTF-8 with
        // a mark, which every reader of the system recognises.
        if (list.WriteBOM() && list.Encoding() != TEncoding::ANSI)
            WriteEncoding = list.Encoding();
        State = FileState::Read;
    }

    int FindSection(const QString& section) const
    {
        for (int i = 0; i < Lines.size(); ++i) {
            const IniLine line = ParseLine(Lines[i]);
            if (line.Kind == LineKind::Section && TCustomIniFile::SameName(line.Name, section))
                return i;
        }
        return -1;
    }

    // The index after the last line of the section whose header is at header.
    int SectionEnd(int header) const
    {
        int i = header + 1;
        while (i < Lines.size() && ParseLine(Lines[i]).Kind != LineKind::Section)
            ++i;
        return i;
    }

    int FindKey(int header, const QString& ident) const
    {
        const int end = SectionEnd(header);
        for (int i = header + 1; i < end; ++i) {
            const IniLine line = ParseLine(Lines[i]);
            if (line.Kind == LineKind::Key && line.HasValue && TCustomIniFile::SameName(line.Name, ident))
                return i;
        }
        return -1;
    }

    void Save(const QString& fileName) const
    {
        TStringList list;
        list.AddStrings(Lines);
        try {
            list.SaveToFile(fileName, WriteEncoding);
        } catch (const EStreamError&) {
            RaiseWriteError(fileName);
        }
    }
};

// The value as the Windows profile functions return it: one pair of enclosing quotes removed.
QString Unquoted(const QString& value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'')
        && value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

}  // namespace

// ---- TCustomIniFile -------------------------------------------------------------------------------

TCustomIniFile::TCustomIniFile(const QString& FileName) : FFileName(FileName) {}

TCustomIniFile::~TCustomIniFile() = default;

QString TCustomIniFile::NameKey(const QString& Name)
{
    // Delphi hashes the names of its INI lists by AnsiUpperCase and the Windows profile functions
    // fold by the same capitals, so "isim" and "İsim" are two keys and writing one never replaces
    // the other.
    return AnsiUpperCase(Name);
}

bool TCustomIniFile::SameName(const QString& A, const QString& B)
{
    return A.size() == B.size() && NameKey(A) == NameKey(B);
}

bool TCustomIniFile::SectionExists(const QString& Section) const
{
    TStringList keys;
    ReadSection(Section, keys);
    return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const QString& Section, const QString& Ident) const
{
    TStringList keys;
    ReadSection(Section, keys);
    return keys.IndexOf(Ident) > -1;
}

int TCustomIniFile::ReadInteger(const QString& Section, const QString& Ident, int Default) const
{
    int value = 0;
    return TryStrToInt(ReadString(Section, Ident, QString()), value) ? value : Default;
}

void TCustomIniFile::WriteInteger(const QString& Section, const QString& Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

bool TCustomIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) const
{
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

double TCustomIniFile::ReadFloat(const QString& Section, const QString& Ident, double Default) const
{
    double value = 0;
    const QString s = ReadString(Section, Ident, QString());
    return !s.isEmpty() && TryStrToFloat(s, value) ? value : Default;
}

void TCustomIniFile::WriteFloat(const QString& Section, const QString& Ident, double Value)
{
    WriteString(Section, Ident, FloatToStr(Value));
}

TDateTime TCustomIniFile::ReadDate(const QString& Section, const QString& Ident, TDateTime Default) const
{
    TDateTime value = 0;
    const QString s = ReadString(Section, Ident, QString());
    return !s.isEmpty() && TryStrToDate(s, value) ? value : Default;
}

TDateTime TCustomIniFile::ReadDateTime(const QString& Section, const QString& Ident,
                                       TDateTime Default) const
{
    TDateTime value = 0;
    const QString s = ReadString(Section, Ident, QString());
    return !s.isEmpty() && TryStrToDateTime(s, value) ? value : Default;
}

TDateTime TCustomIniFile::ReadTime(const QString& Section, const QString& Ident, TDateTime Default) const
{
    TDateTime value = 0;
    const QString s = ReadString(Section, Ident, QString());
    return !s.isEmpty() && TryStrToTime(s, value) ? value : Default;
}

void TCustomIniFile::WriteDate(const QString& Section, const QString& Ident, TDateTime Value)
{
    WriteString(Section, Ident, DateToStr(Value));
}

void TCustomIniFile::WriteDateTime(const QString& Section, const QString& Ident, TDateTime Value)
{
    WriteString(Section, Ident, DateTimeToStr(Value));
}

void TCustomIniFile::WriteTime(const QString& Section, const QString& Ident, TDateTime Value)
{
    WriteString(Section, Ident, TimeToStr(Value));
}

// ---- TMemIniFile ----------------------------------------------------------------------------------

namespace {

constexpr quint32 kAddedBit = 0x80000000u;
constexpr qsizetype kMaxBuffer = qsizetype(kAddedBit) - 1;
const QByteArray kUtf8Mark("\xEF\xBB\xBF", 3);

bool IsBlank(char c)
{
    return uchar(c) <= ' ';
}

bool IsAscii(const char* p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (uchar(p[i]) >= 0x80)
            return false;
    return true;
}

char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

// Well-formed UTF-8 as the standard defines it: no overlong forms, no surrogates, nothing past
// U+10FFFF. Checked byte by byte, so that a large file is not decoded twice.
bool IsWellFormedUtf8(const char* data, qsizetype size)
{
    const auto* p = reinterpret_cast<const uchar*>(data);
    qsizetype i = 0;
    while (i < size) {
        const uchar c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        uchar lo = 0x80;
        uchar hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        if (size - i <= more || p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (int k = 2; k <= more; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        i += more + 1;
    }
    return true;
}

[[noreturn]] void RaiseTooLarge(const QString& fileName)
{
    throw EIniFileException(QStringLiteral("%1 is too large for an INI file").arg(fileName));
}

}  // namespace

TMemIniFile::TMemIniFile(const QString& FileName, TEncoding Encoding)
    : TCustomIniFile(FileName), FEncoding(Encoding)
{
    LoadValues();
}

TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::LoadValues()
{
    const QFileInfo info(FFileName);
    if (FFileName.isEmpty() || !info.isFile()) {
        Clear();
        return;
    }
    QFile file(FFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FFileName, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EReadError(QStringLiteral("Stream read error"));
    file.close();
    SetBytes(std::move(bytes));
}

void TMemIniFile::SetBytes(QByteArray Bytes)
{
    Clear();
    // The rules of TStringList's load: a byte-order mark decides; without one the chosen encoding,
    // else UTF-8, and bytes that are no UTF-8 are ANSI.
    TEncoding encoding;
    qsizetype from = 0;
    if (Bytes.startsWith(kUtf8Mark)) {
        encoding = TEncoding::UTF8;
        from = kUtf8Mark.size();
    } else if (Bytes.startsWith(TEncoding(TEncoding::Unicode).GetPreamble())) {
        encoding = TEncoding::Unicode;
        from = 2;
    } else if (Bytes.startsWith(TEncoding(TEncoding::BigEndianUnicode).GetPreamble())) {
        encoding = TEncoding::BigEndianUnicode;
        from = 2;
    } else {
        encoding = FEncoding.IsNil() ? TEncoding(TEncoding::UTF8) : FEncoding;
        if (encoding == TEncoding::UTF8 && !IsWellFormedUtf8(Bytes.constData(), Bytes.size()))
            encoding = TEncoding::ANSI;
    }
    // UTF-8 is parsed where it lies; anything else, and UTF-8 with a damaged sequence (each of
    // which becomes one replacement character), is turned into well-formed UTF-8 first.
    if (encoding != TEncoding::UTF8 || !IsWellFormedUtf8(Bytes.constData() + from, Bytes.size() - from)) {
        QByteArray text = encoding.GetString(Bytes.sliced(from)).toUtf8();
        Bytes = QByteArray();
        Bytes.swap(text);
        from = 0;
    }
    if (Bytes.size() > kMaxBuffer)
        RaiseTooLarge(FFileName);
    FText = std::move(Bytes);
    ParseInPlace(from);
}

void TMemIniFile::ParseInPlace(qsizetype From)
{
    // Every line is written back over the text it came from, trimmed, so that the text never
    // needs a second buffer: what is written never runs ahead of what is read.
    char* d = FText.data();
    const qsizetype n = FText.size();
    qsizetype w = 0;
    qsizetype p = From;
    std::vector<TSpan> lines;
    const auto closeSection = [&] {
        if (!FSections.empty())
            FSections.back().Lines.assign(lines.begin(), lines.end());
        lines.clear();
    };
    const auto put = [&](qsizetype at, qsizetype length) {
        std::memmove(d + w, d + at, size_t(length));
        w += length;
    };
    while (p < n) {
        qsizetype b = p;
        while (p < n && d[p] != '\r' && d[p] != '\n')
            ++p;
        qsizetype e = p;
        if (p < n && d[p] == '\r')
            ++p;
        if (p < n && d[p] == '\n')
            ++p;
        while (b < e && IsBlank(d[b]))
            ++b;
        while (e > b && IsBlank(d[e - 1]))
            --e;
        if (b == e || d[b] == ';')
            continue;
        if (e - b >= 2 && d[b] == '[' && d[e - 1] == ']') {
            qsizetype nb = b + 1;
            qsizetype ne = e - 1;
            while (nb < ne && IsBlank(d[nb]))
                ++nb;
            while (ne > nb && IsBlank(d[ne - 1]))
                --ne;
            closeSection();
            const TSpan name{quint32(w), quint32(ne - nb)};
            put(nb, ne - nb);
            FSections.push_back(TSection{name, {}});
            continue;
        }
        if (FSections.empty())
            continue;
        const qsizetype start = w;
        const auto* eq = static_cast<const char*>(std::memchr(d + b, '=', size_t(e - b)));
        if (!eq) {
            put(b, e - b);
        } else {
            qsizetype ne = eq - d;
            while (ne > b && IsBlank(d[ne - 1]))
                --ne;
            qsizetype vb = eq - d + 1;
            while (vb < e && IsBlank(d[vb]))
                ++vb;
            put(b, ne - b);
            d[w++] = '=';
            put(vb, e - vb);
        }
        lines.push_back(TSpan{quint32(start), quint32(w - start)});
    }
    closeSection();
    FText.truncate(w);
    FText.squeeze();
    FSections.shrink_to_fit();
}

const char* TMemIniFile::Data(TSpan Span) const
{
    return Span.Start & kAddedBit ? FAdded.constData() + (Span.Start & ~kAddedBit) : FText.constData() + Span.Start;
}

QString TMemIniFile::Text(TSpan Span) const
{
    return QString::fromUtf8(Data(Span), Span.Length);
}

TMemIniFile::TSpan TMemIniFile::Add(const QString& Text)
{
    const QByteArray bytes = Text.toUtf8();
    // Text that later writes replaced is dropped once it is most of what was added.
    if (FAddedDead > 4096 && FAddedDead > FAdded.size() / 2) {
        QByteArray live;
        live.reserve(FAdded.size() - FAddedDead + bytes.size());
        const auto move = [&](TSpan& span) {
            if (!(span.Start & kAddedBit))
                return;
            const qsizetype at = live.size();
            live.append(Data(span), span.Length);
            span.Start = quint32(at) | kAddedBit;
        };
        for (TSection& section : FSections) {
            move(section.Name);
            for (TSpan& line : section.Lines)
                move(line);
        }
        FAdded.swap(live);
        FAddedDead = 0;
    }
    if (FAdded.size() + bytes.size() > kMaxBuffer)
        RaiseTooLarge(FFileName);
    const TSpan span{quint32(FAdded.size()) | kAddedBit, quint32(bytes.size())};
    FAdded.append(bytes);
    return span;
}

void TMemIniFile::Drop(TSpan Span)
{
    if (Span.Start & kAddedBit)
        FAddedDead += Span.Length;
}

void TMemIniFile::Clear()
{
    FText.clear();
    FAdded.clear();
    FAddedDead = 0;
    FSections.clear();
    FSectionIndex.clear();
    FSectionIndexValid = false;
}

QString TMemIniFile::SectionKey(const QString& Section) const
{
    return FCaseSensitive ? Section : NameKey(Section);
}

size_t TMemIniFile::SectionHash(const TSection& Section) const
{
    return qHash(SectionKey(Text(Section.Name)));
}

int TMemIniFile::SectionIndex(const QString& Section) const
{
    if (!FSectionIndexValid) {
        FSectionIndex.clear();
        FSectionIndex.reserve(FSections.size());
        for (size_t i = 0; i < FSections.size(); ++i)
            FSectionIndex.emplace_back(SectionHash(FSections[i]), int(i));
        std::sort(FSectionIndex.begin(), FSectionIndex.end());
        FSectionIndexValid = true;
    }
    const QString key = SectionKey(Section);
    const size_t hash = qHash(key);
    auto it = std::lower_bound(FSectionIndex.begin(), FSectionIndex.end(), std::pair<size_t, int>(hash, -1));
    for (; it != FSectionIndex.end() && it->first == hash; ++it)
        if (SectionKey(Text(FSections[size_t(it->second)].Name)) == key)
            return it->second;
    return -1;
}

TMemIniFile::TSection* TMemIniFile::FindSection(const QString& Section) const
{
    const int i = SectionIndex(Section);
    return i >= 0 ? const_cast<TSection*>(&FSections[size_t(i)]) : nullptr;
}

TMemIniFile::TSection& TMemIniFile::AddSection(const QString& Section)
{
    FSections.push_back(TSection{Add(Section), {}});
    if (FSectionIndexValid) {
        const std::pair<size_t, int> entry(SectionHash(FSections.back()), int(FSections.size()) - 1);
        FSectionIndex.insert(std::upper_bound(FSectionIndex.begin(), FSectionIndex.end(), entry), entry);
    }
    return FSections.back();
}

int TMemIniFile::IndexOfName(const TSection& Section, const QString& Ident) const
{
    const QByteArray ident = Ident.toUtf8();
    const bool identAscii = IsAscii(ident.constData(), ident.size());
    QString identKey;
    for (size_t i = 0; i < Section.Lines.size(); ++i) {
        const TSpan line = Section.Lines[i];
        const char* p = Data(line);
        const auto* eq = static_cast<const char*>(std::memchr(p, '=', line.Length));
        if (!eq)
            continue;
        const qsizetype length = eq - p;
        if (identAscii && IsAscii(p, length)) {
            if (length != ident.size())
                continue;
            bool same = true;
            for (qsizetype k = 0; same && k < length; ++k)
                same = FCaseSensitive ? p[k] == ident[k] : AsciiLower(p[k]) == AsciiLower(ident[k]);
            if (same)
                return int(i);
            continue;
        }
        if (identKey.isNull())
            identKey = SectionKey(Ident);
        if (SectionKey(QString::fromUtf8(p, length)) == identKey)
            return int(i);
    }
    return -1;
}

void TMemIniFile::SetCaseSensitive(bool Value)
{
    FSectionIndexValid = false;
    FCaseSensitive = Value;
}

void TMemIniFile::SetStrings(const TStringList& List)
{
    Clear();
    TSection* section = nullptr;
    for (int i = 0; i < List.Count(); ++i) {
        const IniLine line = ParseLine(List.Strings(i));
        switch (line.Kind) {
        case LineKind::Blank:
        case LineKind::Comment:
            break;
        case LineKind::Section:
            section = &AddSection(line.Name);
            break;
        case LineKind::Key:
            if (section)
                section->Lines.push_back(Add(line.HasValue ? line.Name + u'=' + line.Value : line.Name));
            break;
        }
    }
}

void TMemIniFile::GetStrings(TStringList& List) const
{
    List.BeginUpdate();
    try {
        List.Clear();
        for (const TSection& section : FSections) {
            List.Add(u'[' + Text(section.Name) + u']');
            for (const TSpan line : section.Lines)
                List.Add(Text(line));
            List.Add(QString());
        }
    } catch (...) {
        List.EndUpdate();
        throw;
    }
    List.EndUpdate();
}

void TMemIniFile::Rename(const QString& FileName, bool Reload)
{
    FFileName = FileName;
    if (Reload)
        LoadValues();
}

bool TMemIniFile::ValueExists(const QString& Section, const QString& Ident) const
{
    const TSection* section = FindSection(Section);
    return section && IndexOfName(*section, Ident) >= 0;
}

QString TMemIniFile::ReadString(const QString& Section, const QString& Ident,
                                const QString& Default) const
{
    if (const TSection* section = FindSection(Section)) {
        const int i = IndexOfName(*section, Ident);
        if (i >= 0) {
            const TSpan line = section->Lines[size_t(i)];
            const char* p = Data(line);
            const qsizetype value = static_cast<const char*>(std::memchr(p, '=', line.Length)) - p + 1;
            return QString::fromUtf8(p + value, line.Length - value);
        }
    }
    return Default;
}

void TMemIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    TSection* section = FindSection(Section);
    if (!section)
        section = &AddSection(Section);
    const TSpan line = Add(Ident + u'=' + Value);
    const int i = IndexOfName(*section, Ident);
    if (i >= 0) {
        Drop(section->Lines[size_t(i)]);
        section->Lines[size_t(i)] = line;
    } else {
        section->Lines.push_back(line);
    }
    FModified = true;
}

void TMemIniFile::ReadSection(const QString& Section, TStringList& Strings) const
{
    Strings.BeginUpdate();
    try {
        Strings.Clear();
        if (const TSection* section = FindSection(Section)) {
            for (const TSpan line : section->Lines) {
                // As KeyNames gives it: the name, or the whole line when it has no "=".
                const char* p = Data(line);
                const auto* eq = static_cast<const char*>(std::memchr(p, '=', line.Length));
                Strings.Add(QString::fromUtf8(p, eq ? eq - p : qsizetype(line.Length)));
            }
        }
    } catch (...) {
        Strings.EndUpdate();
        throw;
    }
    Strings.EndUpdate();
}

void TMemIniFile::ReadSections(TStringList& Strings) const
{
    Strings.BeginUpdate();
    try {
        Strings.Clear();
        for (const TSection& section : FSections)
            Strings.Add(Text(section.Name));
    } catch (...) {
        Strings.EndUpdate();
        throw;
    }
    Strings.EndUpdate();
}

void TMemIniFile::ReadSectionValues(const QString& Section, TStringList& Strings) const
{
    Strings.BeginUpdate();
    try {
        Strings.Clear();
        if (const TSection* section = FindSection(Section))
            for (const TSpan line : section->Lines)
                Strings.Add(Text(line));
    } catch (...) {
        Strings.EndUpdate();
        throw;
    }
    Strings.EndUpdate();
}

void TMemIniFile::EraseSection(const QString& Section)
{
    const int i = SectionIndex(Section);
    if (i < 0)
        return;
    FSectionIndexValid = false;
    TSection& section = FSections[size_t(i)];
    Drop(section.Name);
    for (const TSpan line : section.Lines)
        Drop(line);
    FSections.erase(FSections.begin() + i);
    FModified = true;
}

void TMemIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
    if (TSection* section = FindSection(Section)) {
        const int i = IndexOfName(*section, Ident);
        if (i >= 0) {
            Drop(section->Lines[size_t(i)]);
            section->Lines.erase(section->Lines.begin() + i);
            FModified = true;
        }
    }
}

void TMemIniFile::WriteTo(QIODevice& Device, TEncoding Encoding) const
{
    const auto write = [&](const QByteArray& bytes) {
        if (Device.write(bytes) != bytes.size())
            throw EWriteError(QStringLiteral("Stream write error"));
    };
    // The file is written a piece at a time, so that a large one is never held twice.
    QByteArray piece;
    const auto flush = [&] {
        write(Encoding == TEncoding::UTF8 ? piece : Encoding.GetBytes(QString::fromUtf8(piece)));
        piece.clear();
    };
    write(Encoding.GetPreamble());
    for (const TSection& section : FSections) {
        piece += '[';
        piece.append(Data(section.Name), section.Name.Length);
        piece += "]\r\n";
        for (const TSpan line : section.Lines) {
            piece.append(Data(line), line.Length);
            piece += "\r\n";
        }
        piece += "\r\n";
        if (piece.size() >= 64 * 1024)
            flush();
    }
    flush();
}

void TMemIniFile::UpdateFile()
{
    const TEncoding encoding = FEncoding.IsNil() ? TEncoding(TEncoding::UTF8) : FEncoding;
    try {
        SaveFileReplacing(FFileName, [&](QIODevice& file) { WriteTo(file, encoding); });
    } catch (const EStreamError&) {
        RaiseWriteError(FFileName);
    }
    FModified = false;
}

// ---- TIniFile -------------------------------------------------------------------------------------

TIniFile::TIniFile(const QString& FileName) : TCustomIniFile(FileName) {}

TIniFile::~TIniFile() = default;

QString TIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    const IniDocument doc(FFileName);
    const int header = doc.FindSection(Section);
    const int key = header >= 0 ? doc.FindKey(header, Ident) : -1;
    return key >= 0 ? Unquoted(ParseLine(doc.Lines[key]).Value) : Default;
}

bool TIniFile::ValueExists(const QString& Section, const QString& Ident) const
{
    const IniDocument doc(FFileName);
    const int header = doc.FindSection(Section);
    return header >= 0 && doc.FindKey(header, Ident) >= 0;
}

void TIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    IniDocument doc(FFileName);
    // Writing over a file we could not read would throw its other settings away.
    if (doc.State == FileState::Unreadable)
        RaiseWriteError(FFileName);
    const int header = doc.FindSection(Section);
    if (header < 0) {
        doc.Lines << u'[' + Section + u']' << Ident + u'=' + Value;
    } else if (const int key = doc.FindKey(header, Ident); key >= 0) {
        doc.Lines[key] = ParseLine(doc.Lines[key]).Name + u'=' + Value;
    } else {
        // After the section's last line that is not blank, so that the blank lines that part it
        // from the next section stay in place.
        int at = doc.SectionEnd(header);
        while (at > header + 1 && ParseLine(doc.Lines[at - 1]).Kind == LineKind::Blank)
            --at;
        doc.Lines.insert(at, Ident + u'=' + Value);
    }
    doc.Save(FFileName);
}

void TIniFile::ReadSection(const QString& Section, TStringList& Strings) const
{
    const IniDocument doc(FFileName);
    Strings.BeginUpdate();
    try {
        Strings.Clear();
        if (const int header = doc.FindSection(Section); header >= 0) {
            const int end = doc.SectionEnd(header);
            for (int i = header + 1; i < end; ++i) {
                const IniLine line = ParseLine(doc.Lines[i]);
                if (line.Kind == LineKind::Key)
                    Strings.Add(line.Name);
            }
        }
    } catch (...) {
        Strings.EndUpdate();
        throw;
    }
    Strings.EndUpdate();
}

void TIniFile::ReadSections(TStringList& Strings) const
{
    const IniDocument doc(FFileName);
    Strings.BeginUpdate();
    try {
        Strings.Clear();
        for (const QString& raw : doc.Lines) {
            const IniLine line = ParseLine(raw);
            if (line.Kind == LineKind::Section)
                Strings.Add(line.Name);
        }
    } catch (...) {
        Strings.EndUpdate();
        throw;
    }
    Strings.EndUpdate();
}

void TIniFile::ReadSectionValues(const QString& Section, TStringList& Strings) const
{
    const IniDocument doc(FFileName);
    Strings.BeginUpdate();
    try {
        Strings.Clear();
        if (const int header = doc.FindSection(Section); header >= 0) {
            const int end = doc.SectionEnd(header);
            for (int i = header + 1; i < end; ++i) {
                const IniLine line = ParseLine(doc.Lines[i]);
                if (line.Kind != LineKind::Key)
                    continue;
                // As Delphi builds it: each key with what ReadString gives for it.
                const int key = doc.FindKey(header, line.Name);
                const QString value = key >= 0 ? Unquoted(ParseLine(doc.Lines[key]).Value) : QString();
                Strings.Add(line.Name + u'=' + value);
            }
        }
    } catch (...) {
        Strings.EndUpdate();
        throw;
    }
    Strings.EndUpdate();
}

void TIniFile::EraseSection(const QString& Section)
{
    IniDocument doc(FFileName);
    if (doc.State == FileState::Unreadable)
        RaiseWriteError(FFileName);
    const int header = doc.FindSection(Section);
    if (header < 0)
        return;
    doc.Lines.remove(header, doc.SectionEnd(header) - header);
    doc.Save(FFileName);
}

void TIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
    IniDocument doc(FFileName);
    // Delphi ignores the result here; a delete that did not happen is reported like any other
    // failed write.
    if (doc.State == FileState::Unreadable)
        RaiseWriteError(FFileName);
    const int header = doc.FindSection(Section);
    const int key = header >= 0 ? doc.FindKey(header, Ident) : -1;
    if (key < 0)
        return;
    doc.Lines.removeAt(key);
    doc.Save(FFileName);
}

void TIniFile::UpdateFile() {}

}  // namespace vt
