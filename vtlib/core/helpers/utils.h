#pragma once
// TUtils, the static helper class of unit HelperVt, is the namespace vt::TUtils, declared over
// several headers, one per theme. This one holds its general share: dates and SQL date literals,
// conversions between texts, bytes and numbers, line-break codes, text files, process flags,
// enumeration sets and object variants, JSON walks and ToJson. Beside it: the unit's text-format
// defaults (TVtFormat), the key-material record's join, GUIDs and the program's own version.
// The XML walks are in utils_xml.h, the tray notices and the control helpers in utils_ui.h.

#include "platform/json/json.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/variant.h"
#include "vtlib/core/base/versiyonrec.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QUuid>
#include <algorithm>
#include <functional>
#include <type_traits>

namespace vt {

// Text formats for writing values as text. The unit-wide instance (VtFormat) is empty until the
// unit's start-up stores Defaults() in it.
struct TVtFormat {
    QString vtTrue;
    QString vtFalse;
    QString vtNullString;
    QString vtFloatFormat;
    QString vtCurrencyFormat;
    QString vtIntegerFormat;
    QString vtTimeFormat;
    QString vtDateFormat;
    QString vtDateTimeFormat;
    QString vtNewLineFormat;
    QChar TextQuote;  // NUL: no quoting
    QChar vtDecimalSeparator;
    QChar vtThousandSeparator;
    QChar vtDateSeparator;
    QChar vtTimeSeparator;
    bool DateIsFloatingPoint = false;
    bool DateTimeIsISO8601 = false;
    bool DateInputIsUTC = false;
    bool EmptyStringAsNull = false;

    // The start-up defaults: fixed texts, and the formats and separators of the given locale
    // settings; the currency format places the locale's symbol by its currency position.
    static TVtFormat Defaults(const TFormatSettings& fs = FormatSettings());
};

// The unit-wide text formats.
TVtFormat& VtFormat();

// The key material's first part: four byte arrays.
struct Rec_Sig {
    QByteArray A;
    QByteArray B;
    QByteArray C;
    QByteArray D;
};

// A, B, C and D joined in that order.
QByteArray CombineSig(const Rec_Sig& ASig);

// The running program's own version text of index 0 ("ProductVersion"); "" for any other index.
QString ExeProductVersion(int AIndex = 0);
// Replaces the reader of the program's own version texts (called with the index). Until the
// version-resource reader is plugged in, and after a call with an empty function, index 0 reads
// QCoreApplication::applicationVersion().
void SetExeVersionProvider(std::function<QString(int)> AProvider);
// The running program's own "ProductVersion" parsed into a version record (no download address).
TVersiyonRec ExeVersionRec();

// A new random GUID.
QUuid NewGuid();
// The GUID in registry form: braces, upper-case hexadecimal, dashes.
QString GuidToText(const QUuid& AGuid);

namespace TUtils {

// --- dates and times (TDateTime: days since 1899-12-30, the time as the fraction) ---------

// Compares whole days only: inclusive start <= date <= end, else start < date < end.
bool DateInRange(TDateTime ADate, TDateTime AStartDate, TDateTime AEndDate, bool AInclusive = true);
// The same on DateTimeToMilliseconds of the three values.
bool DateTimeInRange(TDateTime ADateTime, TDateTime AStartDateTime, TDateTime AEndDateTime,
                     bool AInclusive = true);
// On the times of day; when the end lies before the start the range runs over midnight.
bool TimeInRange(TDateTime ATime, TDateTime AStartTime, TDateTime AEndTime, bool AInclusive = true);
// The time-stamp day number (1 January 0001 is day 1) times 86,400,000 plus the day's milliseconds.
qint64 DateTimeToMilliseconds(TDateTime ADateTime);
// The absolute fraction times 86,400,000, rounded half to even.
int TimeToMilliSeconds(TDateTime ATime);
// The value in general floating-point form with "." as the decimal separator ("46060.5").
QString DateTimeToStr(TDateTime ADateTime);
// The first "." read as the locale's decimal separator, then the number; 0 when it is none.
TDateTime StrToDateTime(const QString& AStr);
// StrToDateTime, written with the FormatDateTime format AFormat.
QString StrToDateTimeFormat(const QString& AStr, const QString& AFormat);
// The whole day number (truncated toward zero).
int DateToInt(TDateTime ADate);
// DateToInt as decimal text.
QString DateToStr(TDateTime ADate);
// Reads "dd.mm.yyyy" or "yyyy-mm-dd" with any non-digit separators; 0 when a part is 0 or
// missing, or when neither the first nor the third number is a four-figure year (32 or more).
// Raises EConvertError for a day, month or year that makes no date.
TDateTime StrToDateLocale(const QString& AStr);

// --- date and time literals for SQL text (no quotes; a Tarih of 0 or less gives NullValue) -

// "7.Feb.2026": day, English month abbreviation and year, no leading zeros.
QString SQLConvertDate(TDateTime Tarih, const QString& NullValue);
// "14:3:5:120": hour, minute, second and millisecond joined by ASperator.
QString SQLConvertTime(TDateTime Tarih, const QString& NullValue, const QString& ASperator = ":");
// SQLConvertDate, a blank, SQLConvertTime.
QString SQLConvertDateTime(TDateTime Tarih, const QString& NullValue,
                           const QString& ASperator = ":");
// SQLConvertDate; with ATimeStamp a blank and SQLConvertTime follow unless that equals NullValue.
QString SQLTarihCevir(TDateTime Tarih, const QString& NullValue, const QString& ASperator,
                      bool ATimeStamp);

// --- texts, bytes and numbers --------------------------------------------------------------

// TrueStr when Bool is set, else FalseStr.
QString BoolToStr(bool Bool, const QString& TrueStr, const QString& FalseStr);
// Each byte as ASep + ABefore + two upper-case hex digits, without the first ASep.
QString BytesToHexStr(const QByteArray& AByteArray, const QString& ABefore, const QString& ASep);
// The arrays joined in order.
QByteArray CombineBytes(const QList<QByteArray>& AArrays);
// Each UTF-16 code unit as upper-case hex of at least two digits ("AB" gives "4142").
QString StringToHex(const QString& Value);
// Each pair of hex digits as one character; an odd last digit is read alone. Raises
// EConvertError for a pair that is not hexadecimal.
QString HexToString(const QString& Value);
// Only the digits 0-9.
QString StrRemoveNonNumber(const QString& AStr);
// Every digit 0-9 removed.
QString StrRemoveNumber(const QString& AStr);
// The digits of AStr as a 64-bit number (signs and other characters dropped); ADefault when
// none are left or they do not fit.
qint64 StrToNumber(const QString& AStr, qint64 ADefault = 0);
// Ondalik / 10^ABasamakSayisi + TamSayi (5, 2 and 3 give 3.05).
double IntToFloat(qint64 Ondalik, int ABasamakSayisi, qint64 TamSayi);
// aValue / aBolen, or 0 when aBolen is 0.
double SafeDivide(double aValue, double aBolen);
// APosition / ASize * 100, rounded half to even. Raises EZeroDivide for an ASize of 0 (and
// EInvalidOp when APosition is 0 as well).
qint64 ProgresCalc(qint64 ASize, qint64 APosition);
// Every CR LF, then CR, then LF replaced by Seperator; then menu accelerator marks stripped
// (StripHotkey with the system's East Asian setting).
QString EncodeLineBreak(const QString& AStr, const QString& Seperator);
// Every Seperator replaced by CR LF; an empty Seperator changes nothing.
QString DecodeLineBreak(const QString& AStr, const QString& Seperator);

// --- files ---------------------------------------------------------------------------------

// Creates the file's folder with its parents, then saves AValue through TStringsCipher in UTF-8:
// a byte-order mark and the lines ended by CR LF, the whole enciphered with the byte cipher and
// key 3 when ACipper is set. A name without a folder part raises EInOutError "Unable to create
// directory"; a file that cannot be written raises EFCreateError.
void StrToFile(const QString& AFileName, const QString& AValue, bool ACipper);
// True when the file exists and is held by someone else: another open file holds a lock on it
// (flock or fcntl, shared or exclusive), or it cannot be opened for reading. False for a file
// that is free and for a missing one.
bool IsFileInUse(const QString& AFileName);

// --- process flags -------------------------------------------------------------------------

// Always false: the program is a windowed one.
bool IsConsole();
// Always true.
bool IsDebug();
// The process has a valid standard output.
bool HasConsoleOutput();
// IsConsole and not HasConsoleOutput: always false here.
bool IsService();

// --- enumeration sets and object variants --------------------------------------------------

// Copies the low Size bytes of AValue into ASet (a QFlags, std::bitset or other plain set
// type), lowest byte first; Size is capped at the set's size and at 8.
template <typename TSet>
void EnumSetFromInt(qint64 AValue, TSet& ASet, int Size = int(sizeof(TSet)))
{
    static_assert(std::is_trivially_copyable_v<TSet>, "a set is a plain bit pattern");
    const int n = std::clamp(Size, 0, int(std::min<std::size_t>(sizeof(TSet), 8)));
    auto* bytes = reinterpret_cast<unsigned char*>(&ASet);
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(quint64(AValue) >> (8 * i));
}

// The first Size bytes of ASet as the low bytes of a 64-bit number whose other bytes are 0;
// Size is capped as in EnumSetFromInt.
template <typename TSet>
qint64 EnumSetToInt(const TSet& ASet, int Size = int(sizeof(TSet)))
{
    static_assert(std::is_trivially_copyable_v<TSet>, "a set is a plain bit pattern");
    const int n = std::clamp(Size, 0, int(std::min<std::size_t>(sizeof(TSet), 8)));
    const auto* bytes = reinterpret_cast<const unsigned char*>(&ASet);
    quint64 value = 0;
    for (int i = 0; i < n; ++i)
        value |= quint64(bytes[i]) << (8 * i);
    return qint64(value);
}

// A by-reference variant (type code 16384) holding the object; the variant does not own it.
Variant ObjectToVariant(void* v);
// The object of a variant made by ObjectToVariant; raises EVariantError for any other kind.
void* ObjectAsVariant(const Variant& v);

// --- JSON ----------------------------------------------------------------------------------

// Calls AProc for each member of the object AObj in its order; nothing for nil or a non-object.
void SuperObjFor(const json::TJson& AObj,
                 const std::function<void(const QString& AKey, const json::TJson& AValue)>& AProc);
// The members of AObj in the same order.
QList<json::TJsonMember> SuperObjArg(const json::TJson& AObj);
// The helper class serialised: it has no instance fields, so an empty object.
json::TJson ToJson();

}  // namespace TUtils

// Delphi's StripHotkey: a single "&" is removed and "&&" becomes "&"; with AFarEast a group
// "(&X)" is removed whole, as East Asian menus write their accelerators.
QString StripHotkey(const QString& AText, bool AFarEast);
// Whether the system's language writes accelerators the East Asian way (Chinese, Japanese, Korean).
bool SysLocaleFarEast();

}  // namespace vt
