#pragma once
// TStr: one text with a cursor, and chainable operations on it. A mutating operation replaces the
// held text through SetValue (so the cursor stands on the first character again) and returns the
// object; its twin whose name ends in Str returns the resulting text and leaves the object as it
// is. TStr::New hands out a shared reference, so a chain can run on a temporary.
//
// "Digit" is what QChar::isDigit() says (any Unicode decimal digit); "whitespace" is the
// characters 9 to 13 and the blank.

#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace vt {

// The string library's error ("Search string cannot be blank").
VT_DECLARE_EXCEPTION(EJclStringError, Exception);

// A list of single characters (separators, characters to remove, keep or replace).
using TCharArray = QList<QChar>;

class TStr {
public:
    // Called with each 1-based index of a range.
    using TIndexProc = std::function<void(int Index)>;
    // Called with each index and its character; true stops the walk.
    using TCharFunc = std::function<bool(int Index, QChar C)>;
    // Called with each piece of a split.
    using TPieceProc = std::function<void(const QString& S)>;

    // A text of its own on S.
    explicit TStr(const QString& S = QString());

    // A new object on S behind a shared reference; it is freed with the last reference.
    static std::shared_ptr<TStr> New(const QString& S = QString());

    // The held text.
    const QString& Value() const { return FValue; }
    // Stores S, clears the error and puts the cursor on the first character (position 0 and NUL
    // for an empty text).
    void SetValue(const QString& S);
    // The character at the cursor, NUL outside the text.
    QChar C() const { return FChar; }
    // The 1-based cursor: 0 before the text, Size() + 1 past it.
    int Position() const { return FPosition; }
    // The length in UTF-16 code units.
    int Size() const { return FSize; }

    // --- cursor ---------------------------------------------------------------------------
    // Cursor to position 1; returns the object.
    TStr& First();
    // Cursor to position Size(); returns the object.
    TStr& Last();
    // Cursor one forward; the new current character (NUL outside the text).
    QChar Next();
    // Cursor one back; the new current character (NUL outside the text).
    QChar Prior();
    // True for an empty text or a cursor past the end.
    bool Eof() const;
    // True for an empty text or a cursor before the start.
    bool Bof() const;
    // Calls AProc with every index from Start to Stop, both first clamped into 0..Size().
    TStr& EofRange(int Start, int Stop, const TIndexProc& AProc);
    // Walks the cursor over the text, calling AFunc with each index and character until it
    // returns true.
    TStr& Eof(const TCharFunc& AFunc);
    // Calls AProc with every piece between Sep characters, empty ones included; the text after
    // the last Sep only when it is not empty. The walk leaves the cursor past the end.
    TStr& Eof(QChar Sep, const TPieceProc& AProc);
    // The same on a temporary object for AText; returns 1.
    static int Eof(const QString& AText, QChar Sep, const TPieceProc& AProc);

    // --- transformations (the indexed properties) -----------------------------------------
    // A double quote before and after, always.
    TStr& DoubleQuote();
    // Lower case (every letter, AnsiLowerCase).
    TStr& Lower();
    // Escape sequences resolved: \" \' \? \\ \a \b \f \n \r \t \v, octal \ooo and \xhh.
    TStr& EscapedToString();
    // The code units in reverse order.
    TStr& Reverse();
    // A single quote before and after, always.
    TStr& SingleQuote();
    // Each code unit as upper-case hexadecimal with at least two digits.
    TStr& ToHex();
    // One pair of matching enclosing quotes (' or ") removed.
    TStr& TrimQuotes();
    // Upper case (every letter, AnsiUpperCase).
    TStr& Upper();
    // Leading whitespace removed.
    TStr& TrimLeft();
    // Trailing whitespace removed.
    TStr& TrimRight();
    // Leading and trailing whitespace removed.
    TStr& Trim();
    // Every digit removed.
    TStr& RemoveNumbers();
    // Every character but the digits removed.
    TStr& RemoveNonNumbers();
    // Every character removed but digits, "+", "-" and the locale's decimal separator.
    TStr& RemoveNonNumbersMath();

    // --- cutting --------------------------------------------------------------------------
    // The first Count characters.
    TStr& Left(int Count);
    QString LeftStr(int Count) const;
    // The last Count characters (all when Count reaches the length).
    TStr& Right(int Count);
    QString RightStr(int Count) const;
    // Count characters from the 1-based Start.
    TStr& Mid(int Start, int Count);
    QString MidStr(int Start, int Count) const;
    // The characters from AStart to AStop inclusive.
    QString CopyIndex(int AStart, int AStop) const;
    // The text from position N on.
    TStr& After(int N);
    QString AfterStr(int N) const;
    // The text after the first S (found without case); empty when S does not occur.
    TStr& After(const QString& S);
    QString AfterStr(const QString& S) const;
    // The text before the first S (found without case); all of it when S does not occur.
    TStr& Before(const QString& S);
    QString BeforeStr(const QString& S) const;
    // From the character after the first Start up to the first Stop searched from one character
    // past Start's second position; empty when either is missing.
    TStr& Between(const QString& Start, const QString& Stop);
    TStr& Between(QChar Start, QChar Stop);
    QString BetweenStr(const QString& Start, const QString& Stop) const;
    QString BetweenStr(QChar Start, QChar Stop) const;
    // The first N characters removed.
    TStr& RemoveLeft(int N);
    // The last N characters removed.
    TStr& RemoveRight(int N);

    // --- filling, quoting and case --------------------------------------------------------
    // Filled with C on the left up to Len characters; a longer text stays.
    TStr& PadLeft(int Len, QChar C);
    // Filled with C on the right up to Len characters; a longer text stays.
    TStr& PadRight(int Len, QChar C);
    // Centred in ALength characters of C (the odd one goes to the right).
    TStr& StrCenter(int ALength, QChar C);
    // The text Count times.
    TStr& StrRepeat(int Count);
    // The text repeated to exactly L characters; an empty text stays empty.
    TStr& RepeatLength(int L);
    // C added in front and at the end of a non-empty text where it is not there already.
    TStr& Quote(QChar C);
    // Prefix added unless the text begins with it (case-sensitive).
    TStr& PrefixAdd(const QString& Prefix);
    // Prefix removed when the text begins with it (case-sensitive).
    TStr& PrefixRemove(const QString& Prefix);
    // Suffix added unless the text ends with it (case-sensitive).
    TStr& SuffixAdd(const QString& Suffix);
    // Suffix removed when the text ends with it (case-sensitive).
    TStr& SuffixRemove(const QString& Suffix);
    // The character at the 1-based CharPos in lower case, when it lies within the text.
    TStr& LowerChar(int CharPos);
    // The character at the 1-based CharPos in upper case, when it lies within the text.
    TStr& UpperChar(int CharPos);
    // All lower case, then the first character upper case.
    TStr& Proper();
    QString ProperStr() const;
    // The first character and every non-delimiter right after a delimiter in upper case.
    TStr& Proper(const TCharArray& Delimiters);
    QString ProperStr(const TCharArray& Delimiters) const;
    // The same rule as Proper with delimiters.
    TStr& CaseSmart(const TCharArray& Delimiters);

    // --- removing, keeping, replacing -----------------------------------------------------
    // Every ARemoveStr removed, found without case.
    TStr& Remove(const QString& ARemoveStr);
    // The same for each text of the list, in order.
    TStr& Remove(const QStringList& ARemoveStrs);
    // Every character of the list removed.
    TStr& RemoveChars(const TCharArray& Chars);
    // Only the characters of the list kept.
    TStr& KeepChars(const TCharArray& Chars);
    // Characters of the list removed from the start up to the first other one.
    TStr& RemoveLeadingChars(const TCharArray& Chars);
    // Characters of the list removed from the end back to the first other one.
    TStr& RemoveEndChars(const TCharArray& Chars);
    // Every leading C removed.
    TStr& TrimCharLeft(QChar C);
    // Every trailing C removed.
    TStr& TrimCharRight(QChar C);
    // Every leading character of the list removed.
    TStr& TrimCharsLeft(const TCharArray& Chars);
    // Every trailing character of the list removed.
    TStr& TrimCharsRight(const TCharArray& Chars);
    // The first (rfReplaceAll: every) Search replaced (rfIgnoreCase: found without case).
    // EJclStringError "Search string cannot be blank" for an empty Search on a non-empty text.
    TStr& Replace(const QString& Search, const QString& Replace, TReplaceFlags Flags);
    // Every Search replaced, again and again while the text holds Search; "aaaa" with "aa" by
    // "a" gives "a". An empty Search changes nothing; a Replace that holds Search itself is
    // replaced in one pass, as repeating would never end.
    TStr& ReplaceFull(const QString& Search, const QString& Replace);
    // Every character of Chars replaced by Replace.
    TStr& Replace(const TCharArray& Chars, const QString& Replace);
    // Every character of Chars replaced by the text at its index in Replaces; a replacement of
    // exactly one NUL removes the character; characters beyond Replaces stay.
    TStr& Replace(const TCharArray& Chars, const QStringList& Replaces);
    // Every Source character replaced by Replace.
    TStr& ReplaceChar(QChar Source, QChar Replace);
    // Every character in the list replaced by Replace.
    TStr& ReplaceChars(const TCharArray& Chars, QChar Replace);
    // Every character not in the list replaced by Replace.
    TStr& ReplaceButChars(const TCharArray& Chars, QChar Replace);

    // --- searching and joining ------------------------------------------------------------
    // True when AText holds one of the non-empty texts of List, compared in lower case.
    static bool ContainsStr(const QString& AText, const QStringList& List);
    // ContainsStr on the held text.
    bool ContainsStrs(const QStringList& List) const;
    // The texts from AFirst to ALast joined with Sep; ALast below 0 or past the list means the
    // last one; leading empty texts leave no separator.
    static QString Join(const QStringList& List, const QString& Sep, int AFirst = 0,
                        int ALast = -1);

    // --- splitting ------------------------------------------------------------------------
    // Calls AProc with each piece between characters of Seps; pieces trimmed of codes up to 32
    // when ATrim, empty ones passed only when AKeepEmpty; a last Sep adds no empty piece.
    TStr& Split(const TPieceProc& AProc, const TCharArray& Seps, bool ATrim, bool AKeepEmpty);
    // The same pieces stored in Arr from index 0; Arr keeps its old content when there is none.
    TStr& Split(QStringList& Arr, const TCharArray& Seps, bool ATrim, bool AKeepEmpty);
    // Replaces List with the pieces between occurrences of the text Sep (case-sensitive);
    // AllowTrim trims them, AllowEmptyString keeps empty ones; an empty rest adds nothing.
    TStr& ToStrings(const QString& Sep, TStringList& List, bool AllowEmptyString, bool AllowTrim);
    // ToStrings into a list, then every piece trimmed (ATrim only decides which are empty).
    QStringList Split(const QString& Sep, bool AKeepEmpty, bool ATrim) const;
    // The same for AText.
    static QStringList Split(const QString& AText, const QString& Sep, bool AKeepEmpty,
                             bool ATrim);

    // --- conversions ----------------------------------------------------------------------
    // The ToHex form of v.
    static QString ToHexStr(const QString& v);
    // Reads the digits from the right, the rightmost ADecmial as decimal point and a "-" before a
    // digit, the decimal character or whitespace as the sign; stores the locale's text of the
    // number, or of ADefault when it is 0. AFix first turns ".", "," and the locale's decimal
    // separator into ADecmial.
    TStr& FixNumber(QChar ADecmial, bool AFix, double ADefault);
    TStr& FixNumber(QChar ADecmial, double ADefault);
    // The text as a number of the locale; when unreadable, FixNumber rewrites the text (NUL
    // ADecmial: the locale's separator) and its number, or ADefault, is returned.
    double ToFloat(double ADefault = 0, QChar ADecmial = QChar(), bool AFix = false);
    // ToFloat truncated toward zero; ADefault when that does not fit 64 bits.
    qint64 ToInt(qint64 ADefault = 0, QChar ADecmial = QChar(), bool AFix = false);
    // RemoveNonNumbers, then the digits as a number, or ADefault.
    qint64 ToIntMax(qint64 ADefault = 0);
    // Reads a date, a time or both from groups of digits (the text is trimmed first); 0 when
    // nothing valid is read.
    TDateTime ToDateTime();
    // The whole days of ToDateTime.
    TDateTime ToDate();
    // The time-of-day fraction of ToDateTime.
    TDateTime ToTime();
    // ToDateTime through FormatDateTime with AFormat.
    QString ToDateTimeStr(const QString& AFormat);
    // The fields as a compact JSON object: FValue, FSize, FChar, FPosition, FError.
    QString ToJson() const;

    // --- line-break codes ------------------------------------------------------------------
    // CR LF, then CR, then LF replaced by Seperator; then every "&" removed.
    static QString VtEncodeLineBreak(const QString& v, const QString& Seperator);
    // Every Seperator replaced by CR LF.
    static QString VtDecodeLineBreak(const QString& v, const QString& Seperator);
    // VtEncodeLineBreak with "^M", then "'" as "^T".
    static QString VtLangStrEncode(const QString& v);
    // VtDecodeLineBreak with "^M", then "^T" as "'".
    static QString VtLangStrDecode(const QString& v);

private:
    void MoveTo(int Index);
    TStr& Store(const QString& S);

    QString FValue;
    int FSize = 0;
    QChar FChar;
    int FPosition = 0;
    QString FError;
};

// One element per line of List, each trimmed of leading and trailing codes up to 32.
QStringList StringsToArray(const TStringList& List);

}  // namespace vt
