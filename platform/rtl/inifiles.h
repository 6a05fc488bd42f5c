#pragma once
// Delphi's INI files: TMemIniFile keeps the whole file in memory and writes it back on UpdateFile;
// TIniFile reads the file on every read and writes it on every write, as the Windows profile
// functions do. Section and key names match when their AnsiUpperCase forms are equal ("KPIP" finds
// "kpip", "ısim" finds "isim", "İsim" is another name); the order of sections and keys is kept.

#include "platform/rtl/datetime.h"
#include "platform/rtl/stringlist.h"

#include <QHash>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QIODevice;

namespace vt {

// Delphi's TCustomIniFile: the typed reads and writes over ReadString and WriteString.
class TCustomIniFile {
public:
    explicit TCustomIniFile(const QString& FileName);
    virtual ~TCustomIniFile();
    TCustomIniFile(const TCustomIniFile&) = delete;
    TCustomIniFile& operator=(const TCustomIniFile&) = delete;

    const QString& FileName() const { return FFileName; }

    // The form in which section and key names are matched: AnsiUpperCase, by which "ı", "i" and
    // "I" are one letter and "İ" another. Whatever else reads these files by name matches by it.
    static QString NameKey(const QString& Name);
    // NameKey(A) == NameKey(B).
    static bool SameName(const QString& A, const QString& B);

    // The value of Ident in Section, or Default when there is no such key.
    virtual QString ReadString(const QString& Section, const QString& Ident,
                               const QString& Default) const = 0;
    // Sets Ident in Section to Value, adding the section and key when missing.
    virtual void WriteString(const QString& Section, const QString& Ident, const QString& Value) = 0;
    // Replaces Strings with the key names of Section, in file order.
    virtual void ReadSection(const QString& Section, TStringList& Strings) const = 0;
    // Replaces Strings with the section names, in file order.
    virtual void ReadSections(TStringList& Strings) const = 0;
    // Replaces Strings with the name=value lines of Section.
    virtual void ReadSectionValues(const QString& Section, TStringList& Strings) const = 0;
    // Removes Section with all its keys.
    virtual void EraseSection(const QString& Section) = 0;
    // Removes the key Ident of Section.
    virtual void DeleteKey(const QString& Section, const QString& Ident) = 0;
    // Writes pending changes to the file.
    virtual void UpdateFile() = 0;

    // True when Section holds at least one key (an empty section counts as missing, as in Delphi).
    bool SectionExists(const QString& Section) const;
    // True when ReadSection lists Ident (by the string list's comparison); TMemIniFile and TIniFile
    // answer by the name rule their ReadString finds keys by.
    virtual bool ValueExists(const QString& Section, const QString& Ident) const;

    // Decimal, or hexadecimal after "$" or "0x"; Default when missing or not a 32-bit number.
    int ReadInteger(const QString& Section, const QString& Ident, int Default) const;
    void WriteInteger(const QString& Section, const QString& Ident, int Value);
    // ReadInteger(..., Default ? 1 : 0) != 0: "0" is false, other numbers true, text the default.
    bool ReadBool(const QString& Section, const QString& Ident, bool Default) const;
    // Writes "1" or "0".
    void WriteBool(const QString& Section, const QString& Ident, bool Value);
    // The value as a number with the process FormatSettings' decimal separator; Default when
    // missing or not a number.
    double ReadFloat(const QString& Section, const QString& Ident, double Default) const;
    // Writes Delphi's FloatToStr form (15 significant digits) with the process FormatSettings.
    void WriteFloat(const QString& Section, const QString& Ident, double Value);
    // The value through StrToDate, StrToDateTime or StrToTime with the process FormatSettings;
    // Default when missing or not valid.
    TDateTime ReadDate(const QString& Section, const QString& Ident, TDateTime Default) const;
    TDateTime ReadDateTime(const QString& Section, const QString& Ident, TDateTime Default) const;
    TDateTime ReadTime(const QString& Section, const QString& Ident, TDateTime Default) const;
    // Writes DateToStr, DateTimeToStr or TimeToStr of Value.
    void WriteDate(const QString& Section, const QString& Ident, TDateTime Value);
    void WriteDateTime(const QString& Section, const QString& Ident, TDateTime Value);
    void WriteTime(const QString& Section, const QString& Ident, TDateTime Value);

protected:
    QString FFileName;
};

// Delphi's TMemIniFile. Loading drops comments (";" lines), blank lines and lines before the first
// section, and trims blanks around names, "=" and values; UpdateFile writes every section
// followed by an empty line.
class TMemIniFile : public TCustomIniFile {
public:
    // Reads FileName when it exists (a missing file is an empty one; an unreadable one raises
    // EFOpenError). Encoding nil: a byte-order mark decides, else UTF-8, else ANSI when the bytes
    // are not UTF-8; UpdateFile then writes UTF-8 with a byte-order mark. A given Encoding is
    // used for bytes without a mark and for writing.
    explicit TMemIniFile(const QString& FileName, TEncoding Encoding = TEncoding());
    ~TMemIniFile() override;

    QString ReadString(const QString& Section, const QString& Ident,
                       const QString& Default) const override;
    // True when ReadString finds Ident in Section (a line without "=" is no key).
    bool ValueExists(const QString& Section, const QString& Ident) const override;
    void WriteString(const QString& Section, const QString& Ident, const QString& Value) override;
    void ReadSection(const QString& Section, TStringList& Strings) const override;
    void ReadSections(TStringList& Strings) const override;
    // The section's lines as held, lines without "=" included.
    void ReadSectionValues(const QString& Section, TStringList& Strings) const override;
    void EraseSection(const QString& Section) override;
    void DeleteKey(const QString& Section, const QString& Ident) override;
    // Writes the whole file; raises EIniFileException "Unable to write to <file>" on failure.
    void UpdateFile() override;

    // Forgets every section.
    void Clear();
    // Replaces List with the file's lines as UpdateFile would write them.
    void GetStrings(TStringList& List) const;
    // Replaces the content with List read as the lines of an INI file.
    void SetStrings(const TStringList& List);
    // Points the object at another file; with Reload its content replaces the memory.
    void Rename(const QString& FileName, bool Reload);

    TEncoding Encoding() const { return FEncoding; }
    void SetEncoding(TEncoding Value) { FEncoding = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);
    // True after a change that UpdateFile has not written yet.
    bool Modified() const { return FModified; }

private:
    // A line or a name: where its UTF-8 bytes stand. The top bit of Start chooses the buffer: the
    // file's text as loaded, or the text added since.
    struct TSpan {
        quint32 Start = 0;
        quint32 Length = 0;
    };
    struct TSection {
        TSpan Name;
        std::vector<TSpan> Lines;  // "name=value", or a line without "="
    };

    void LoadValues();
    // Takes the file's bytes as the content: decoded as the constructor says, then parsed in place.
    void SetBytes(QByteArray Bytes);
    void ParseInPlace(qsizetype From);
    const char* Data(TSpan Span) const;
    QString Text(TSpan Span) const;
    TSpan Add(const QString& Text);
    void Drop(TSpan Span);
    // The position of the line whose name is Ident, or -1.
    int IndexOfName(const TSection& Section, const QString& Ident) const;
    // The position of the first section of that name, or -1.
    int SectionIndex(const QString& Section) const;
    TSection* FindSection(const QString& Section) const;
    TSection& AddSection(const QString& Section);
    // The name as the section index keys it: folded unless the file is case-sensitive.
    QString SectionKey(const QString& Section) const;
    size_t SectionHash(const TSection& Section) const;
    // Writes the content as UpdateFile does, in Encoding.
    void WriteTo(QIODevice& Device, TEncoding Encoding) const;

    // The text is held as UTF-8 in two buffers and every line as a span of it, so that a file takes
    // little more memory than its own size: the file's text, normalised where it lies, and the text
    // of later writes, which is compacted when most of it has been replaced.
    QByteArray FText;
    QByteArray FAdded;
    qsizetype FAddedDead = 0;
    std::vector<TSection> FSections;
    // The hash of each section's key with the section's position, in that order, so that a file of
    // many sections is not searched line by line for each of them (Delphi hashes its section list
    // for the same reason); rebuilt after a change other than an added section.
    mutable std::vector<std::pair<size_t, int>> FSectionIndex;
    mutable bool FSectionIndexValid = false;
    TEncoding FEncoding;
    bool FCaseSensitive = false;
    bool FModified = false;
};

// Delphi's TIniFile (the Windows profile functions): the file is the only state. Reads give the
// defaults when the file is missing or unreadable; values are trimmed and one pair of enclosing
// quotes (' or ") is removed. Writes keep every other line of the file (comments and blank lines
// too) and keep the file's byte-order-marked encoding, else write UTF-8 with a byte-order mark;
// a failed write raises EIniFileException "Unable to write to <file>".
class TIniFile : public TCustomIniFile {
public:
    explicit TIniFile(const QString& FileName);
    ~TIniFile() override;

    QString ReadString(const QString& Section, const QString& Ident,
                       const QString& Default) const override;
    // True when ReadString finds Ident in Section (a line without "=" is no key).
    bool ValueExists(const QString& Section, const QString& Ident) const override;
    void WriteString(const QString& Section, const QString& Ident, const QString& Value) override;
    void ReadSection(const QString& Section, TStringList& Strings) const override;
    void ReadSections(TStringList& Strings) const override;
    // One "name=value" line per key, with the value as ReadString gives it.
    void ReadSectionValues(const QString& Section, TStringList& Strings) const override;
    void EraseSection(const QString& Section) override;
    void DeleteKey(const QString& Section, const QString& Ident) override;
    // Nothing to do: every write is already on disk.
    void UpdateFile() override;
};

}  // namespace vt
