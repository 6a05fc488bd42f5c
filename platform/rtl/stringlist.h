#pragma once
// Delphi's TStringList (with the TStrings interface folded in); its files are read and written in
// a TEncoding. Comparisons follow a Turkish Windows: AnsiCompareText when the list is not
// case-sensitive, AnsiCompareStr when it is.

#include "platform/rtl/trackedobject.h"
#include "platform/rtl/encoding.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QIODevice;

namespace vt {

// What a sorted list does when a string it already holds is added again.
enum TDuplicates { dupIgnore, dupAccept, dupError };

// Delphi's TStringList. Each line carries an object pointer (Delphi's Objects[]): an opaque,
// non-owning void*; code that stores numbers there casts through quintptr, as Delphi casts
// through TObject. Errors raise EStringListError with Delphi's texts.
class TStringList : public TTrackedObject {
public:
    // Compares the lines at two indexes of the list: < 0, 0 or > 0 (Delphi's TStringListSortCompare).
    using TStringListSortCompare = std::function<int(TStringList* List, int Index1, int Index2)>;
    // Delphi's TNotifyEvent with the list as sender.
    using TNotifyEvent = std::function<void(TStringList* Sender)>;

    TStringList();
    virtual ~TStringList();
    TStringList(const TStringList&) = delete;
    TStringList& operator=(const TStringList&) = delete;

    // Appends S (or, when sorted, inserts it in order, honouring Duplicates); returns its index.
    int Add(const QString& S);
    int AddObject(const QString& S, void* AObject);
    // Adds Name, the separator and Value as one line.
    int AddPair(const QString& Name, const QString& Value);
    void Append(const QString& S) { Add(S); }
    // Adds every line (with its object) of Strings.
    void AddStrings(const TStringList& Strings);
    void AddStrings(const QStringList& Strings);
    // Replaces the lines with those of Source and takes its delimiters, separator, line break,
    // CaseSensitive, Duplicates and Sorted settings; events stay.
    void Assign(const TStringList& Source);
    // Replaces the lines with Strings.
    void Assign(const QStringList& Strings);
    // Removes every line (events fire only when there was one).
    void Clear();
    // Raises "List index out of bounds (%d)" for a bad index.
    void Delete(int Index);
    // Inserts at Index (0..Count); raises on a sorted list or a bad index.
    void Insert(int Index, const QString& S);
    void InsertObject(int Index, const QString& S, void* AObject);
    void Exchange(int Index1, int Index2);
    // Moves a line and its object; on a sorted list or a bad index raises before changing anything.
    void Move(int CurIndex, int NewIndex);
    // True when both lists hold the same lines in the same order (case matters).
    bool Equals(const TStringList& Strings) const;

    // Binary search of a sorted list: true when found; Index is the match or the insertion point
    // (the first of equal lines when Duplicates is dupAccept).
    bool Find(const QString& S, int& Index) const;
    // Index of the first line equal to S under CompareStrings, or -1.
    int IndexOf(const QString& S) const;
    // Index of the first "name=value" line whose name equals Name under CompareStrings, or -1.
    int IndexOfName(const QString& Name) const;
    int IndexOfObject(const void* AObject) const;

    // Sorts with CompareStrings unless the list is already marked sorted (Delphi's rule).
    void Sort();
    // Sorts with Compare by Delphi's quicksort, so lines that compare equal end where Delphi puts them.
    void CustomSort(const TStringListSortCompare& Compare);

    int Count() const { return int(FList.size()); }
    int Capacity() const { return int(FList.capacity()); }
    // Raises "List capacity out of bounds (%d)" below Count.
    void SetCapacity(int NewCapacity);

    // The line at Index; raises for a bad index.
    QString Strings(int Index) const;
    QString operator[](int Index) const { return Strings(Index); }
    // Replaces the line at Index; raises on a sorted list or a bad index.
    void SetStrings(int Index, const QString& S);
    void* Objects(int Index) const;
    void SetObjects(int Index, void* AObject);

    // The part of line Index before the first separator; "" when the line has none.
    QString Names(int Index) const;
    // Like Names, but the whole line when it has no separator.
    QString KeyNames(int Index) const;
    // The part after the separator of the first line named Name; "" when there is none.
    QString Values(const QString& Name) const;
    // Sets the line named Name to Name=Value (added when missing); an empty Value removes the line.
    void SetValues(const QString& Name, const QString& Value);
    // The part after the separator of line Index; "" when it has none or Index < 0.
    QString ValueFromIndex(int Index) const;
    // Sets the value of line Index (a new line when Index < 0); an empty Value removes the line.
    void SetValueFromIndex(int Index, const QString& Value);

    // The lines, each followed by LineBreak (the last only when TrailingLineBreak).
    QString Text() const;
    // Replaces the lines: with the CR LF line break, splits on CR LF, LF or CR; with another, on it.
    void SetText(const QString& Value);
    // DelimitedText with "," as delimiter and '"' as quote; StrictDelimiter still applies.
    QString CommaText() const;
    void SetCommaText(const QString& Value);
    // Lines joined with Delimiter; a line holding the quote, the delimiter or (unless
    // StrictDelimiter) a blank or control character is quoted, its quotes doubled.
    QString DelimitedText() const;
    // Replaces the lines with the items of Value; unless StrictDelimiter, blanks also split.
    void SetDelimitedText(const QString& Value);

    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar Value) { FDelimiter = Value; }
    QChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(QChar Value) { FQuoteChar = Value; }
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool Value) { FStrictDelimiter = Value; }
    QChar NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(QChar Value) { FNameValueSeparator = Value; }
    QString LineBreak() const { return FLineBreak; }
    void SetLineBreak(const QString& Value) { FLineBreak = Value; }
    bool TrailingLineBreak() const { return FTrailingLineBreak; }
    void SetTrailingLineBreak(bool Value) { FTrailingLineBreak = Value; }

    bool Sorted() const { return FSorted; }
    // Turning it on sorts the list; existing duplicates stay.
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    // A sorted list is sorted again under the new rule.
    void SetCaseSensitive(bool Value);

    // Compares two strings by this list's rule: AnsiCompareStr or AnsiCompareText; -1, 0 or 1.
    int CompareStrings(const QString& S1, const QString& S2) const;
    // The same rule without a list: AnsiCompareStr when CaseSensitive, else AnsiCompareText.
    static int CompareStrings(const QString& S1, const QString& S2, bool CaseSensitive);

    // The encoding found by the last load (nil before any); a save without encoding uses it.
    TEncoding Encoding() const { return FEncoding; }
    // The encoding taken when a file has no byte-order mark and none is given (ANSI at start).
    TEncoding DefaultEncoding() const { return FDefaultEncoding; }
    void SetDefaultEncoding(TEncoding Value) { FDefaultEncoding = Value; }
    // Whether a save writes the encoding's byte-order mark; a load sets it to whether the data had one.
    bool WriteBOM() const { return FWriteBOM; }
    void SetWriteBOM(bool Value) { FWriteBOM = Value; }

    // Replaces the lines with the file's text (see TEncoding::Detect); raises EFOpenError
    // "Cannot open file \"%s\". %s" when the file cannot be read.
    void LoadFromFile(const QString& FileName, TEncoding Encoding = TEncoding());
    // Writes Text to the file, creating or truncating it; raises EFCreateError
    // "Cannot create file \"%s\". %s", or EWriteError when the data cannot be written.
    void SaveToFile(const QString& FileName, TEncoding Encoding = TEncoding()) const;
    // Reads the device from its position to the end.
    void LoadFromStream(QIODevice& Stream, TEncoding Encoding = TEncoding());
    // Raises EWriteError "Stream write error" when the device takes less than all.
    void SaveToStream(QIODevice& Stream, TEncoding Encoding = TEncoding()) const;
    void LoadFromBytes(const QByteArray& Bytes, TEncoding Encoding = TEncoding());
    // Text in the encoding (nil: the loaded one, else DefaultEncoding), with its mark when WriteBOM.
    QByteArray SaveToBytes(TEncoding Encoding = TEncoding()) const;

    QStringList ToStringList() const;

    // Nesting: OnChanging fires when the outermost BeginUpdate starts, OnChange when it ends;
    // inside, changes fire neither.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

private:
    struct Item {
        QString S;
        void* Object = nullptr;
    };

    void Changing();
    void Changed();
    void InsertItem(int Index, const QString& S, void* AObject);
    void CheckIndex(int Index) const;
    void QuickSort(int L, int R, const TStringListSortCompare& Compare);
    int NameEnd(const QString& S) const;
    QString DelimitedTextWith(QChar delimiter, QChar quoteChar) const;
    void SetDelimitedTextWith(const QString& Value, QChar delimiter, QChar quoteChar);

    std::vector<Item> FList;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
    QChar FDelimiter = u',';
    QChar FQuoteChar = u'"';
    QChar FNameValueSeparator = u'=';
    bool FStrictDelimiter = false;
    QString FLineBreak = QStringLiteral("\r\n");
    bool FTrailingLineBreak = true;
    TEncoding FEncoding;
    TEncoding FDefaultEncoding = TEncoding::Default();
    bool FWriteBOM = true;
    int FUpdateCount = 0;
};

// Delphi's abstract TStrings parameter type; here the one list class serves for it.
using TStrings = TStringList;

}  // namespace vt
