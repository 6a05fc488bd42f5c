/*
 * General helpers of the unit and of TUtils: text-format defaults, the program's version text,
 * GUIDs, accelerator stripping, date and time ranges and conversions, SQL date literals, hex and
 * digit conversions, file writing and in-use checks, process flags, and thin wrappers over
 * variants and JSON. Most functions keep no state. The shared state is the VtFormat instance,
 * filled by start-up code with Defaults, and the version provider, replaced under ProvidersLock
 * and read by ExeProductVersion. The in-use check reads the kernel's lock list instead of opening
 * the file.
 */
#include "vtlib/core/helpers/utils.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "vtlib/core/crypto/stringscipher.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <cmath>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vt {

namespace {

// ExeProductVersion copies the provider under this lock and calls it outside, so a provider that
// itself calls SetExeVersionProvider does not block.
std::mutex ProvidersLock;
std::function<QString(int)> ExeVersionProvider;

// Indexed by month minus one in SQLConvertDate; the names are fixed English whatever the locale.
const char* const MonthAbbreviations[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The whole days of a date-time, as the comparisons of whole days take them.
double WholeDays(TDateTime value)
{
    // Truncates toward zero: 46060.75 gives 46060.
    return std::trunc(value);
}

// Whether /proc/locks lists a lock (of any process, any kind) on the file with this device and
// inode. False when the list cannot be read.
bool LockListed(dev_t device, ino_t inode)
{
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // The kernel writes the file as major:minor:inode, the device numbers in hex.
    const QByteArray key = QByteArray::number(major(device), 16).rightJustified(2, '0') + ':'
                           + QByteArray::number(minor(device), 16).rightJustified(2, '0') + ':'
                           + QByteArray::number(quint64(inode));
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // "->" marks a request that waits for a lock, not one that is held.
        if (fields.size() < 2 || fields[1] == "->")
            continue;
        if (fields.contains(key))
            return true;
    }
    return false;
}

}  // namespace

// --- TVtFormat -----------------------------------------------------------------------------

TVtFormat TVtFormat::Defaults(const TFormatSettings& fs)
{
    TVtFormat f;
    f.vtTrue = QStringLiteral("true");
    f.vtFalse = QStringLiteral("false");
    f.vtNullString = QStringLiteral("null");
    f.vtFloatFormat = QStringLiteral("#,###,##0.00");
    const QString& symbol = fs.CurrencyString;
    // The currency position picks where the symbol goes: with "₺", 3 gives "#,###,##0.00 ₺"; any
    // other value leaves vtCurrencyFormat empty.
    switch (fs.CurrencyFormat) {
    case 0: f.vtCurrencyFormat = symbol + f.vtFloatFormat; break;
    case 1: f.vtCurrencyFormat = f.vtFloatFormat + symbol; break;
    case 2: f.vtCurrencyFormat = symbol + u' ' + f.vtFloatFormat; break;
    case 3: f.vtCurrencyFormat = f.vtFloatFormat + u' ' + symbol; break;
    default: break;
    }
    f.vtIntegerFormat = QStringLiteral("#,###,##0");
    f.vtTimeFormat = fs.ShortTimeFormat;
    f.vtDateFormat = fs.ShortDateFormat;
    f.vtDateTimeFormat = fs.ShortDateFormat + u' ' + fs.LongTimeFormat;
    f.vtNewLineFormat = QStringLiteral("\r\n");
    f.TextQuote = QChar(0);
    f.vtDecimalSeparator = fs.DecimalSeparator;
    f.vtThousandSeparator = fs.ThousandSeparator;
    f.vtDateSeparator = fs.DateSeparator;
    f.vtTimeSeparator = fs.TimeSeparator;
    f.DateIsFloatingPoint = false;
    f.DateTimeIsISO8601 = false;
    f.DateInputIsUTC = false;
    f.EmptyStringAsNull = true;
    return f;
}

TVtFormat& VtFormat()
{
    // A function-local static, built on the first call, with initialisation guarded by the
    // language; its fields stay empty until start-up assigns Defaults().
    static TVtFormat instance;
    return instance;
}

// --- key material, identity, GUIDs ---------------------------------------------------------

QByteArray CombineSig(const Rec_Sig& ASig)
{
    return TUtils::CombineBytes({ASig.A, ASig.B, ASig.C, ASig.D});
}

TVersiyonRec ExeVersionRec()
{
    return NewVersiyon(ExeProductVersion(0), QString());
}

QString ExeProductVersion(int AIndex)
{
    // Only index 0 is served; a set provider still receives the index.
    if (AIndex != 0)
        return QString();
    std::function<QString(int)> provider;
    {
        std::lock_guard guard(ProvidersLock);
        provider = ExeVersionProvider;
    }
    if (provider)
        return provider(AIndex);
    return QCoreApplication::applicationVersion();
}

void SetExeVersionProvider(std::function<QString(int)> AProvider)
{
    std::lock_guard guard(ProvidersLock);
    ExeVersionProvider = std::move(AProvider);
}

QUuid NewGuid()
{
    return QUuid::createUuid();
}

QString GuidToText(const QUuid& AGuid)
{
    // Qt writes the hexadecimal in lower case; toUpper turns it into the registry form.
    return AGuid.toString(QUuid::WithBraces).toUpper();
}

// --- hot keys ------------------------------------------------------------------------------

QString StripHotkey(const QString& AText, bool AFarEast)
{
    QString result;
    result.reserve(AText.size());
    const qsizetype n = AText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = AText[i];
        if (c != u'&') {
            result += c;
            continue;
        }
        // With AFarEast, "Save (&S)" reaches the mark with result "Save (", chops "(" and skips
        // "S)", giving "Save " with its trailing blank.
        if (AFarEast && result.endsWith(u'(') && i + 2 < n && AText[i + 2] == u')') {
            result.chop(1);
            i += 2;
            continue;
        }
        // The mark goes; the character after it stays as it is, so "&&" leaves one "&".
        if (i + 1 < n)
            result += AText[++i];
    }
    return result;
}

bool SysLocaleFarEast()
{
    // The system's language is fixed for the life of the process.
    static const bool farEast = [] {
        switch (QLocale::system().language()) {
        case QLocale::Chinese:
        case QLocale::Japanese:
        case QLocale::Korean: return true;
        default: return false;
        }
    }();
    return farEast;
}

namespace TUtils {

// --- dates and times -----------------------------------------------------------------------

bool DateInRange(TDateTime ADate, TDateTime AStartDate, TDateTime AEndDate, bool AInclusive)
{
    const double d = WholeDays(ADate), s = WholeDays(AStartDate), e = WholeDays(AEndDate);
    // Inclusive, a start of 10.9, an end of 12.1 and a date of 12.8 become 10, 12 and 12, so the
    // date counts as in range.
    return AInclusive ? s <= d && d <= e : s < d && d < e;
}

bool DateTimeInRange(TDateTime ADateTime, TDateTime AStartDateTime, TDateTime AEndDateTime,
                     bool AInclusive)
{
    // Compared as whole milliseconds, so equal instants compare equal.
    const qint64 d = DateTimeToMilliseconds(ADateTime);
    const qint64 s = DateTimeToMilliseconds(AStartDateTime);
    const qint64 e = DateTimeToMilliseconds(AEndDateTime);
    return AInclusive ? s <= d && d <= e : s < d && d < e;
}

bool TimeInRange(TDateTime ATime, TDateTime AStartTime, TDateTime AEndTime, bool AInclusive)
{
    const int t = TimeToMilliSeconds(ATime);
    const int s = TimeToMilliSeconds(AStartTime);
    const int e = TimeToMilliSeconds(AEndTime);
    // A start of 22:00 and an end of 02:00 run over midnight: 23:30 passes t >= s and 01:00 passes
    // t <= e.
    if (e < s)  // over midnight
        return AInclusive ? t >= s || t <= e : t > s || t < e;
    return AInclusive ? s <= t && t <= e : s < t && t < e;
}

qint64 DateTimeToMilliseconds(TDateTime ADateTime)
{
    const TTimeStamp ts = DateTimeToTimeStamp(ADateTime);
    // The 64-bit cast comes before the multiplication because a day number times 86,400,000 does
    // not fit 32 bits; 1.5 gives day 693595 and 43,200,000 ms.
    return qint64(ts.Date) * MSecsPerDay + ts.Time;
}

int TimeToMilliSeconds(TDateTime ATime)
{
    // The absolute value keeps the time of day positive for negative date-times: -1.25 gives 0.25,
    // that is 21,600,000 ms.
    const double fraction = std::fabs(ATime - std::trunc(ATime));
    return int(std::nearbyint(fraction * MSecsPerDay));
}

QString DateTimeToStr(TDateTime ADateTime)
{
    // FloatToStr writes the locale's separator; turning it into "." makes the text readable by
    // StrToDateTime under any locale.
    QString text = FloatToStr(ADateTime);
    const qsizetype at = text.indexOf(FormatSettings().DecimalSeparator);
    if (at >= 0)
        text[at] = u'.';
    return text;
}

TDateTime StrToDateTime(const QString& AStr)
{
    QString text = AStr;
    const qsizetype at = text.indexOf(u'.');
    if (at >= 0)
        text[at] = FormatSettings().DecimalSeparator;
    double value = 0;
    // Text that is no number gives 0.
    return TryStrToFloat(text, value) ? value : 0;
}

QString StrToDateTimeFormat(const QString& AStr, const QString& AFormat)
{
    return FormatDateTime(AFormat, StrToDateTime(AStr));
}

int DateToInt(TDateTime ADate)
{
    const double days = std::trunc(ADate);
    // TDateTime spans about ±3.7 million days; anything beyond is no date at all.
    if (!(days >= -2147483648.0 && days <= 2147483647.0))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(FloatToStr(ADate)));
    return int(days);
}

QString DateToStr(TDateTime ADate)
{
    return IntToStr(DateToInt(ADate));
}

TDateTime StrToDateLocale(const QString& AStr)
{
    int parts[3] = {0, 0, 0};
    int count = 0;
    QString group;
    // The appended "." closes the last group of digits. "07.02.2026" gives 7, 2 and 2026, read as
    // day, month, year; "2026-02-07" gives the same date the other way round; "7.2.26" gives 0.
    const QString text = AStr + u'.';
    for (qsizetype i = 0; i < text.size() && count < 3; ++i) {
        if (IsAsciiDigit(text[i])) {
            group += text[i];
            continue;
        }
        // Two separators in a row leave an empty group, read as 0, so "7..2026" gives 0.
        parts[count++] = group.isEmpty() ? 0 : StrToInt(group);
        group.clear();
    }
    const int first = parts[0], month = parts[1], third = parts[2];
    if (first == 0 || month == 0 || third == 0)
        return 0;
    if (third >= 32)
        return EncodeDate(third, month, first);
    if (first >= 32)
        return EncodeDate(first, month, third);
    return 0;  // two-digit years are not read
}

// --- SQL literals --------------------------------------------------------------------------

QString SQLConvertDate(TDateTime Tarih, const QString& NullValue)
{
    // A Tarih of 0 or less counts as no date. Example: 46060 gives "7.Feb.2026".
    if (Tarih <= 0)
        return NullValue;
    int year = 0, month = 0, day = 0;
    DecodeDate(Tarih, year, month, day);
    return QStringLiteral("%1.%2.%3")
        .arg(day)
        .arg(QLatin1String(MonthAbbreviations[month - 1]))
        .arg(year);
}

QString SQLConvertTime(TDateTime Tarih, const QString& NullValue, const QString& ASperator)
{
    if (Tarih <= 0)
        return NullValue;
    int hour = 0, minute = 0, second = 0, msec = 0;
    DecodeTime(Tarih, hour, minute, second, msec);
    // The values are placed around "|" first and the separator only afterwards, so a separator
    // holding "%" is never taken by arg; 14:03:05.120 gives "14:3:5:120".
    return QStringLiteral("%1|%2|%3|%4")
        .arg(hour)
        .arg(minute)
        .arg(second)
        .arg(msec)
        .replace(u'|', ASperator);
}

QString SQLConvertDateTime(TDateTime Tarih, const QString& NullValue, const QString& ASperator)
{
    if (Tarih <= 0)
        return NullValue;
    return SQLConvertDate(Tarih, NullValue) + u' ' + SQLConvertTime(Tarih, NullValue, ASperator);
}

QString SQLTarihCevir(TDateTime Tarih, const QString& NullValue, const QString& ASperator,
                      bool ATimeStamp)
{
    QString result = SQLConvertDate(Tarih, NullValue);
    // Tarih is positive here, so the time equals NullValue only when their texts coincide, as a
    // NullValue of "0:0:0:0" does at midnight, and then the time is left off.
    if (Tarih <= 0 || !ATimeStamp)
        return result;
    const QString time = SQLConvertTime(Tarih, NullValue, ASperator);
    if (time != NullValue)
        result += u' ' + time;
    return result;
}

// --- texts, bytes and numbers --------------------------------------------------------------

QString BoolToStr(bool Bool, const QString& TrueStr, const QString& FalseStr)
{
    return Bool ? TrueStr : FalseStr;
}

QString BytesToHexStr(const QByteArray& AByteArray, const QString& ABefore, const QString& ASep)
{
    QString result;
    for (const char byte : AByteArray)
        result += ASep + ABefore + IntToHex(quint8(byte), 2);
    // Every byte is preceded by ASep, so the first one is cut: bytes 0A and FF with "0x" and ","
    // give "0x0A,0xFF".
    return result.mid(ASep.size());
}

QByteArray CombineBytes(const QList<QByteArray>& AArrays)
{
    QByteArray result;
    qsizetype size = 0;
    for (const QByteArray& a : AArrays)
        size += a.size();
    // The total is reserved first so the join allocates once.
    result.reserve(size);
    for (const QByteArray& a : AArrays)
        result += a;
    return result;
}

QString StringToHex(const QString& Value)
{
    QString result;
    for (const QChar c : Value)
        result += IntToHex(c.unicode(), 2);
    return result;
}

QString HexToString(const QString& Value)
{
    QString result;
    for (qsizetype i = 0; i < Value.size(); i += 2)
        result += QChar(char16_t(StrToInt(u'$' + Value.mid(i, 2))));
    return result;
}

QString StrRemoveNonNumber(const QString& AStr)
{
    QString result;
    for (const QChar c : AStr)
        if (IsAsciiDigit(c))
            result += c;
    return result;
}

QString StrRemoveNumber(const QString& AStr)
{
    QString result;
    for (const QChar c : AStr)
        if (!IsAsciiDigit(c))
            result += c;
    return result;
}

qint64 StrToNumber(const QString& AStr, qint64 ADefault)
{
    return StrToInt64Def(StrRemoveNonNumber(AStr), ADefault);
}

double IntToFloat(qint64 Ondalik, int ABasamakSayisi, qint64 TamSayi)
{
    return double(Ondalik) / std::pow(10.0, ABasamakSayisi) + double(TamSayi);
}

double SafeDivide(double aValue, double aBolen)
{
    return aBolen == 0 ? 0 : aValue / aBolen;
}

qint64 ProgresCalc(qint64 ASize, qint64 APosition)
{
    // The two exceptions follow the floating-point cases 0/0 and x/0.
    if (ASize == 0) {
        if (APosition == 0)
            throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
        throw EZeroDivide(QStringLiteral("Floating point division by zero"));
    }
    // Extended precision, as the run-time library divided.
    return qint64(std::nearbyint(static_cast<long double>(APosition) / ASize * 100));
}

QString EncodeLineBreak(const QString& AStr, const QString& Seperator)
{
    QString text = AStr;
    // CR LF goes first so it becomes one separator: "a\r\nb" with "|" gives "a|b".
    text.replace(QStringLiteral("\r\n"), Seperator);
    text.replace(u'\r', Seperator);
    text.replace(u'\n', Seperator);
    // Ampersands in the text itself are treated as marks too: a lone one goes and "&&" becomes
    // "&".
    return StripHotkey(text, SysLocaleFarEast());
}

QString DecodeLineBreak(const QString& AStr, const QString& Seperator)
{
    if (Seperator.isEmpty())
        return AStr;
    return QString(AStr).replace(Seperator, QStringLiteral("\r\n"));
}

// --- files ---------------------------------------------------------------------------------

void StrToFile(const QString& AFileName, const QString& AValue, bool ACipper)
{
    ForceDirectories(ExtractFilePath(AFileName));
    TStringsCipher list;
    list.SetCipher(ACipper);
    list.SetText(AValue);
    list.SetWriteBOM(true);
    list.SaveToFile(AFileName, TEncoding::UTF8);
}

bool IsFileInUse(const QString& AFileName)
{
    if (AFileName.isEmpty())
        return false;
    // The path in the file system's encoding, as the POSIX calls take it.
    const QByteArray path = QFile::encodeName(AFileName);
    struct stat st {};
    // A missing file, one stat cannot reach, and anything but a regular file (a folder, a device)
    // count as not in use.
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Linux has no share modes. The file counts as held when we may not read it, or when any
    // open file holds a lock on it. The lock list is read instead of opening the file: closing
    // a descriptor would drop every fcntl lock this process holds on it.
    if (::faccessat(AT_FDCWD, path.constData(), R_OK, AT_EACCESS) != 0)
        return true;
    return LockListed(st.st_dev, st.st_ino);
}

// --- process flags -------------------------------------------------------------------------

bool IsConsole()
{
    return false;
}

bool IsDebug()
{
    return true;
}

bool HasConsoleOutput()
{
    // F_GETFD fails only when descriptor 1 is not open, so a closed standard output counts as
    // none.
    return ::fcntl(STDOUT_FILENO, F_GETFD) != -1;
}

bool IsService()
{
    return IsConsole() && !HasConsoleOutput();
}

// --- object variants -----------------------------------------------------------------------

Variant ObjectToVariant(void* v)
{
    return Variant::FromPointer(v);
}

void* ObjectAsVariant(const Variant& v)
{
    return v.ToPointer();
}

// --- JSON ----------------------------------------------------------------------------------

void SuperObjFor(const json::TJson& AObj,
                 const std::function<void(const QString& AKey, const json::TJson& AValue)>& AProc)
{
    AObj.ForEach(AProc);
}

QList<json::TJsonMember> SuperObjArg(const json::TJson& AObj)
{
    return AObj.Members();
}

json::TJson ToJson()
{
    return json::TJson::Object();
}

}  // namespace TUtils

}  // namespace vt
