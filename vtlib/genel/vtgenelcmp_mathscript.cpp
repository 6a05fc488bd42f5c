// The expression family of TVtGenelCmp: arithmetic expressions evaluated on the script engine.
#include "vtlib/genel/vtgenelcmp_mathscript.h"

#include "vtlib/genel/vtgenelcmp.h"

#include "platform/rtl/formatsettings.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtti/classbuilder.h"
#include "platform/script/bind.h"
#include "platform/script/compiler.h"
#include "platform/script/exec.h"

#include <cmath>

namespace vt {

namespace {

// Longer texts are no expression a user typed; refusing them keeps the compile short.
constexpr int kMaxExpressionLength = 4096;
// The run time limit handed to the executor by SetTimeLimit, so a running script is stopped.
constexpr qint64 kMaxRunMs = 1000;

}  // namespace

TVtGenelCmp& TVtGenelCmpMathScript::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

// Rewrites a typed expression for the script. Spaces are removed, each comma becomes the locale's
// thousand separator, and every run of digits and dots without a dot gets ".0". Example: " 10 / 4"
// becomes "10/4" and then "10.0/4.0"; where the separator is ".", "1,5" becomes "1.5".
QString MathScriptExpression(const QString& AScript)
{
    QString s = AScript;
    s.remove(u' ');
    s.replace(u',', FormatSettings().ThousandSeparator);
    QString out;
    QString run;
    // Closes the current number run. "12" gains ".0", while "1.5" and "3.2.1" stay as they are.
    auto flush = [&]() {
        if (run.isEmpty())
            return;
        out += run;
        if (!run.contains(u'.'))
            out += QStringLiteral(".0");
        run.clear();
    };
    for (QChar c : s) {
        if ((c >= u'0' && c <= u'9') || c == u'.') {
            run += c;
            continue;
        }
        flush();
        out += c;
    }
    flush();
    return out;
}

// The script's only way to hand its result back. The value is kept in MathScriptDeger for
// ExecuteMathScript to return.
void TVtGenelCmpMathScript::MathScriptSonuc(long double AValue)
{
    MathScriptDeger = AValue;
}

void TVtGenelCmpMathScript::PSScriptCompImport(script::TPSPascalCompiler& x)
{
    // Declarations only; each needs the matching binding in PSScriptExecImport by the same name.
    x.AddFunction(QStringLiteral("procedure MathScriptSonuc(AValue: Extended)"));
    x.AddFunction(QStringLiteral("function Ceil(const X: Extended): Integer;"));
    x.AddFunction(QStringLiteral("function Floor(const X: Extended): Integer;"));
    x.AddFunction(QStringLiteral("function Frac(const X: Extended): Extended;"));
    x.AddFunction(QStringLiteral("function Exp(const X: Extended): Extended;"));
    x.AddFunction(QStringLiteral("function Int(const X: Extended): Extended;"));
    x.AddFunction(QStringLiteral("function Power(const Base, Exponent: Extended): Extended; overload;"));
    x.AddFunction(QStringLiteral("function Sqrt(const X: Extended): Extended;"));
}

void TVtGenelCmpMathScript::PSScriptExecImport(script::TPSExec& se)
{
    using script::Bind;
    se.RegisterFunctionName(QStringLiteral("MathScriptSonuc"), Bind([this](double v) { MathScriptSonuc(v); }));
    // Ceil and Floor return 64-bit integers.
    se.RegisterFunctionName(QStringLiteral("Ceil"), Bind([](double x) { return qint64(std::ceil(x)); }));
    se.RegisterFunctionName(QStringLiteral("Floor"), Bind([](double x) { return qint64(std::floor(x)); }));
    // Keeps the sign: -2.5 gives -0.5.
    se.RegisterFunctionName(QStringLiteral("Frac"), Bind([](double x) { return x - std::trunc(x); }));
    se.RegisterFunctionName(QStringLiteral("Exp"), Bind([](double x) { return std::exp(x); }));
    se.RegisterFunctionName(QStringLiteral("Int"), Bind([](double x) { return std::trunc(x); }));
    se.RegisterFunctionName(QStringLiteral("Power"), Bind([](double b, double e) {
        const double r = std::pow(b, e);
        // A NaN result raises EInvalidOp, for example Power(-8, 0.5).
        if (std::isnan(r))
            throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
        return r;
    }));
    se.RegisterFunctionName(QStringLiteral("Sqrt"), Bind([](double x) {
        if (x < 0)
            throw EInvalidOp(QStringLiteral("Invalid floating point operation"));
        return std::sqrt(x);
    }));
}

long double TVtGenelCmpMathScript::ExecuteMathScript(const QString& AScript, long double ADefault)
{
    // Preset so that a run which never reaches MathScriptSonuc returns ADefault.
    MathScriptDeger = ADefault;
    double number = 0;
    // Plain number text returns at once, with no compile; "12" gives 12.
    if (TryStrToFloat(AScript, number))
        return number;
    // For "10/4" the script is "BEGIN MathScriptSonuc(10.0/4.0); END.", which stores 2.5.
    const QString script = QStringLiteral("BEGIN\r\nMathScriptSonuc(%1);\r\nEND.").arg(MathScriptExpression(AScript));

    script::TPSPascalCompiler compiler;
    // Only the SYSTEM unit is accepted, and it brings in the declared functions; any other unit is
    // refused.
    compiler.OnUses = [this](script::TPSPascalCompiler& x, const QString& unit) {
        if (unit != QLatin1StringView("SYSTEM"))
            return false;
        PSScriptCompImport(x);
        return true;
    };
    script::TPSExec exec;
    PSScriptExecImport(exec);
    exec.SetTimeLimit(kMaxRunMs);
    // The length test comes first, so a long text is never compiled. Any failure shows "Hatalı
    // işlem girişi." and returns ADefault.
    if (AScript.size() > kMaxExpressionLength || !compiler.Compile(script) || !exec.LoadData(compiler.GetOutput())) {
        Cmp().MesajBilgi(Cmp()._(QStringLiteral("Hatalı işlem girişi.")), 1, nullptr);
        return ADefault;
    }
    // The run's outcome is not read; the result is whatever MathScriptSonuc last stored.
    exec.RunScript();
    return MathScriptDeger;
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_mathscript)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("ExecuteMathScript", &TVtGenelCmp::ExecuteMathScript, "AScript, ADefault")
        .Method("MathScriptSonuc", &TVtGenelCmp::MathScriptSonuc, "AValue");
}
