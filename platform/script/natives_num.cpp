// The System unit's number, Format and Variant routines.
#include "platform/script/callcontext.h"
#include "platform/script/checker.h"
#include "platform/script/fpchecks.h"
#include "platform/script/scripterror.h"
#include "platform/script/system_p.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/format.h"
#include "platform/rtl/random.h"
#include "platform/rtl/sysutils.h"

#include <cmath>

namespace vt::script {

namespace {

// Turns a NaN result into EInvalidOp and passes any other value through unchanged, infinities
// included. For example, std::sqrt(-1) is NaN and raises, while std::sqrt(4) returns 2.
double Checked(double v)
{
    if (std::isnan(v))
        throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
    return v;
}

}  // namespace

// Each item as the argument kind the Variant that carries it holds. A Boolean keeps its own kind,
// which no specifier accepts: Delphi's Format refuses a Boolean under %s as under %d.
QList<FormatArg> FormatArgs(const TPSValueRef& args)
{
    QList<FormatArg> out;
    // One FormatArg per item of the open array, in order, so the n-th format specifier meets the
    // n-th script argument.
    for (qint64 i = 0; i < args.Length(); ++i) {
        const Variant v = args.Item(i).ToVariant();
        switch (v.VarType()) {
        case varSmallint:
        case varInteger:
        case varShortInt:
        case varByte:
        case varWord: out.append(FormatArg(v.ToInteger())); break;
        // LongWord joins Int64 because values above 2147483647 need the 64-bit signed form to keep
        // their full unsigned range.
        case varLongWord:
        case varInt64: out.append(FormatArg(static_cast<long long>(v.ToInt64()))); break;
        // UInt64 is read through ToInt64 and cast back to unsigned, which keeps the bit pattern: a
        // value whose signed reading is -1 formats as 18446744073709551615.
        case varUInt64: out.append(FormatArg(static_cast<unsigned long long>(v.ToInt64()))); break;
        case varSingle:
        case varDouble:
        // A varDate is formatted as its double, so a date under %f prints its day number with the
        // fraction for the time of day.
        case varDate: out.append(FormatArg(v.ToDouble())); break;
        case varCurrency: out.append(FormatArg(v.ToCurrency())); break;
        case varBoolean: out.append(FormatArg::OfBoolean(v.ToBoolean())); break;
        // Every other kind, strings among them, is handed to the formatter as its text.
        default: out.append(FormatArg(v.ToString())); break;
        }
    }
    return out;
}

void DeclareNumberNatives(Checker& k)
{
    k.AddNative(QStringLiteral("function Sin(const X: Extended): Extended;"), [](TPSCallContext& c) {
        const double x = c.Float(0);
        c.Result().SetDouble(CheckedFloat(std::sin(x), x));
    });
    k.AddNative(QStringLiteral("function Cos(const X: Extended): Extended;"), [](TPSCallContext& c) {
        const double x = c.Float(0);
        c.Result().SetDouble(CheckedFloat(std::cos(x), x));
    });
    // No check here: atan of any finite or infinite input lies within plus or minus pi/2.
    k.AddNative(QStringLiteral("function ArcTan(const X: Extended): Extended;"), [](TPSCallContext& c) { c.Result().SetDouble(std::atan(c.Float(0))); });
    k.AddNative(QStringLiteral("function Ln(const X: Extended): Extended;"), [](TPSCallContext& c) {
        const double x = c.Float(0);
        // Zero and negatives raise before std::log runs, so log's -infinity for 0 and NaN for
        // negatives never reach the script.
        if (x <= 0)
            throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
        c.Result().SetDouble(std::log(x));
    });
    k.AddNative(QStringLiteral("function Exp(const X: Extended): Extended;"), [](TPSCallContext& c) {
        const double x = c.Float(0);
        c.Result().SetDouble(CheckedFloat(std::exp(x), x));
    });
    // A negative argument makes std::sqrt return NaN, which Checked turns into EInvalidOp.
    k.AddNative(QStringLiteral("function Sqrt(const X: Extended): Extended;"), [](TPSCallContext& c) { c.Result().SetDouble(Checked(std::sqrt(c.Float(0)))); });
    // Truncates toward zero: Int(-2.7) is -2.0, not -3.0.
    k.AddNative(QStringLiteral("function Int(const X: Extended): Extended;"), [](TPSCallContext& c) { c.Result().SetDouble(std::trunc(c.Float(0))); });
    k.AddNative(QStringLiteral("function Frac(const X: Extended): Extended;"), [](TPSCallContext& c) {
        const double x = c.Float(0);
        // The fraction keeps the sign of x: Frac(-2.75) is -2.75 - (-2.0) = -0.75.
        c.Result().SetDouble(CheckedFloat(x - std::trunc(x), x));
    });
    k.AddNative(QStringLiteral("function Pi: Extended;"), [](TPSCallContext& c) { c.Result().SetDouble(M_PI); });
    k.AddNative(QStringLiteral("function Power(const Base, Exponent: Extended): Extended;"),
                [](TPSCallContext& c) {
                    const double base = c.Float(0), exponent = c.Float(1);
                    const double r = std::pow(base, exponent);
                    // A negative power of zero is an infinity of the zero's sign, not an overflow.
                    c.Result().SetDouble(base == 0 && exponent < 0 ? r : CheckedFloat(r, base, exponent));
                });
    // Rounds in floating point first, then converts to qint64: Ceil(-1.5) is -1 and Floor(-1.5) is
    // -2.
    k.AddNative(QStringLiteral("function Ceil(const X: Extended): Integer;"), [](TPSCallContext& c) { c.Result().SetInt64(qint64(std::ceil(c.Float(0)))); });
    k.AddNative(QStringLiteral("function Floor(const X: Extended): Integer;"), [](TPSCallContext& c) { c.Result().SetInt64(qint64(std::floor(c.Float(0)))); });
    // Each overload is a separate native; the checker picks one by its declared parameter types.
    k.AddNative(QStringLiteral("function Min(A, B: Integer): Integer; overload;"),
                [](TPSCallContext& c) { c.Result().SetInt64(std::min(c.Int(0), c.Int(1))); });
    k.AddNative(QStringLiteral("function Min(A, B: Extended): Extended; overload;"),
                [](TPSCallContext& c) { c.Result().SetDouble(std::min(c.Float(0), c.Float(1))); });
    k.AddNative(QStringLiteral("function Max(A, B: Integer): Integer; overload;"),
                [](TPSCallContext& c) { c.Result().SetInt64(std::max(c.Int(0), c.Int(1))); });
    k.AddNative(QStringLiteral("function Max(A, B: Extended): Extended; overload;"),
                [](TPSCallContext& c) { c.Result().SetDouble(std::max(c.Float(0), c.Float(1))); });
    k.AddNative(QStringLiteral("function Random(const ARange: Integer): Integer; overload;"), [](TPSCallContext& c) {
        // A zero or negative range returns 0 without calling the generator, so the library's
        // Random only ever gets a positive range.
        const qint64 range = c.Int(0);
        c.Result().SetInt64(range <= 0 ? 0 : Random(range));
    });
    k.AddNative(QStringLiteral("function Random: Extended; overload;"),
                [](TPSCallContext& c) { c.Result().SetDouble(Random()); });
    k.AddNative(QStringLiteral("procedure Randomize;"),
                [](TPSCallContext&) { Randomize(); });
    // The arguments go through FormatArgs above, so a Boolean reaches the formatter as a Boolean
    // kind that no specifier accepts.
    k.AddNative(QStringLiteral("function Format(const Fmt: String; const Args: array of const): String;"),
                [](TPSCallContext& c) { c.Result().SetString(Format(c.Str(0), FormatArgs(c.Param(1)))); });

    k.AddNative(QStringLiteral("function VarToStr(const V: Variant): String;"), [](TPSCallContext& c) { c.Result().SetString(VarToStr(c.Var(0))); });
    k.AddNative(QStringLiteral("function VarIsNull(const V: Variant): Boolean;"), [](TPSCallContext& c) { c.Result().SetBool(c.Var(0).IsNull()); });
    k.AddNative(QStringLiteral("function VarIsEmpty(const V: Variant): Boolean;"), [](TPSCallContext& c) { c.Result().SetBool(c.Var(0).IsEmpty()); });
    k.AddNative(QStringLiteral("function VarType(const V: Variant): Integer;"), [](TPSCallContext& c) { c.Result().SetInt64(c.Var(0).VarType()); });
    // Null returns the library's Null value, while Unassigned returns a default-constructed
    // Variant; VarIsNull and VarIsEmpty tell the two apart.
    k.AddNative(QStringLiteral("function Null: Variant;"), [](TPSCallContext& c) { c.Result().SetVariant(vt::Null()); });
    k.AddNative(QStringLiteral("function Unassigned: Variant;"), [](TPSCallContext& c) { c.Result().SetVariant(Variant()); });
    // The open array of Variants is collected into a list and made into a single Variant array.
    k.AddNative(QStringLiteral("function VarArrayOf(const Values: array of Variant): Variant;"),
                [](TPSCallContext& c) { c.Result().SetVariant(vt::VarArrayOf(c.Param(0).ToVariantList())); });

    // Automation objects need the platform's object broker, which this one does not have.
    k.AddNative(QStringLiteral("function CreateOleObject(const ClassName: String): Variant;"), [](TPSCallContext& c) {
        // Raises erCouldNotCallProc with the requested class name in the message instead of
        // producing a Variant.
        RaiseScriptError(erCouldNotCallProc,
                         QStringLiteral("Cannot create the automation object '%1': automation objects are not available on this platform").arg(c.Str(0)),
                         SrcPos());
    });
    k.AddNative(QStringLiteral("function GetActiveOleObject(const ClassName: String): Variant;"), [](TPSCallContext& c) {
        RaiseScriptError(erCouldNotCallProc,
                         QStringLiteral("Cannot reach the automation object '%1': automation objects are not available on this platform").arg(c.Str(0)),
                         SrcPos());
    });
}

}  // namespace vt::script
