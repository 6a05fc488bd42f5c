#include "platform/rtl/inifiles.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"

#include <QFile>
#include <QFileInfo>

namespace vt {

namespace {

// Section and key names match as in a TStringList that ignores case.
bool SameName(const QString& a, const QString& b)
{
    return AnsiSameText(a, b);
}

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
            if (line.Kind == LineKind::Section && SameName(line.Name, section))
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
            if (line.Kind == LineKind::Key && line.HasValue && SameName(line.Name, ident))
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
    TStringList list;
    list.SetDefaultEncoding(FEncoding.IsNil() ? TEncoding(TEncoding::UTF8) : FEncoding);
    list.LoadFromFile(FFileName);
    SetStrings(list);
}

void TMemIniFile::Clear()
{
    FSections.Clear();
    FSectionLines.clear();
    FSectionIndexValid = false;
}

QString TMemIniFile::SectionKey(const QString& Section) const
{
    // AnsiCompareText finds two names equal exactly when AnsiLowerCase does.
    return FSections.CaseSensitive() ? Section : AnsiLowerCase(Section);
}

int TMemIniFile::SectionIndex(const QString& Section) const
{
    if (!FSectionIndexValid) {
        FSectionIndex.clear();
        for (int i = 0; i < FSections.Count(); ++i) {
            const QString key = SectionKey(FSections.Strings(i));
            if (!FSectionIndex.contains(key))
                FSectionIndex.insert(key, i);
        }
        FSectionIndexValid = true;
    }
    return FSectionIndex.value(SectionKey(Section), -1);
}

TStringList* TMemIniFile::FindSection(const QString& Section) const
{
    const int i = SectionIndex(Section);
    return i >= 0 ? static_cast<TStringList*>(FSections.Objects(i)) : nullptr;
}

TStringList* TMemIniFile::AddSection(const QString& Section)
{
    auto lines = std::make_unique<TStringList>();
    lines->SetCaseSensitive(FSections.CaseSensitive());
    TStringList* result = lines.get();
    FSectionLines.push_back(std::move(lines));
    FSections.AddObject(Section, result);
    if (FSectionIndexValid && !FSectionIndex.contains(SectionKey(Section)))
        FSectionIndex.insert(SectionKey(Section), FSections.Count() - 1);
    return result;
}

void TMemIniFile::SetCaseSensitive(bool Value)
{
    FSectionIndexValid = false;
    FSections.SetCaseSensitive(Value);
    for (const auto& lines : FSectionLines)
        lines->SetCaseSensitive(Value);
}

void TMemIniFile::SetStrings(const TStringList& List)
{
    Clear();
    TStringList* section = nullptr;
    for (int i = 0; i < List.Count(); ++i) {
        const IniLine line = ParseLine(List.Strings(i));
        switch (line.Kind) {
        case LineKind::Blank:
        case LineKind::Comment:
            break;
        case LineKind::Section:
            section = AddSection(line.Name);
            break;
        case LineKind::Key:
            if (section)
                section->Add(line.HasValue ? line.Name + u'=' + line.Value : line.Name);
            break;
        }
    }
}

void TMemIniFile::GetStrings(TStringList& List) const
{
    List.BeginUpdate();
    try {
        List.Clear();
        for (int i = 0; i < FSections.Count(); ++i) {
            List.Add(u'[' + FSections.Strings(i) + u']');
            List.AddStrings(*static_cast<TStringList*>(FSections.Objects(i)));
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

QString TMemIniFile::ReadString(const QString& Section, const QString& Ident,
                                const QString& Default) const
{
    if (const TStringList* lines = FindSection(Section)) {
        const int i = lines->IndexOfName(Ident);
        if (i >= 0)
            return lines->ValueFromIndex(i);
    }
    return Default;
}

void TMemIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    TStringList* lines = FindSection(Section);
    if (!lines)
        lines = AddSection(Section);
    const QString line = Ident + u'=' + Value;
    const int i = lines->IndexOfName(Ident);
    if (i >= 0)
        lines->SetStrings(i, line);
    else
        lines->Add(line);
    FModified = true;
}

void TMemIniFile::ReadSection(const QString& Section, TStringList& Strings) const
{
    Strings.BeginUpdate();
    try {
        Strings.Clear();
        if (const TStringList* lines = FindSection(Section))
            for (int i = 0; i < lines->Count(); ++i)
                Strings.Add(lines->KeyNames(i));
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
        for (int i = 0; i < FSections.Count(); ++i)
            Strings.Add(FSections.Strings(i));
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
        if (const TStringList* lines = FindSection(Section))
            Strings.AddStrings(*lines);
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
    const auto* lines = static_cast<TStringList*>(FSections.Objects(i));
    FSections.Delete(i);
    std::erase_if(FSectionLines, [lines](const auto& owned) { return owned.get() == lines; });
    FModified = true;
}

void TMemIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
    if (TStringList* lines = FindSection(Section)) {
        const int i = lines->IndexOfName(Ident);
        if (i >= 0) {
            lines->Delete(i);
            FModified = true;
        }
    }
}

void TMemIniFile::UpdateFile()
{
    TStringList list;
    GetStrings(list);
    try {
        list.SaveToFile(FFileName, FEncoding.IsNil() ? TEncoding(TEncoding::UTF8) : FEncoding);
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
