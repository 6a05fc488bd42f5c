#pragma once
// The expression family of TVtGenelCmp: ExecuteMathScript evaluates an arithmetic expression a
// user typed ("7/2", "Sqrt(16)+Frac(2,5)") by running it as a three-line script on the script
// engine, with a handful of math routines declared to it.
//
// Like every family of the component, this is a base class of TVtGenelCmp with no life of its
// own (see vtgenelcmp_mesaj.h).

#include <QString>

namespace vt {

class TVtGenelCmp;
namespace script {
class TPSExec;
class TPSPascalCompiler;
}  // namespace script

class TVtGenelCmpMathScript {
public:
    // The value of the expression; ADefault when it cannot be compiled (after the information
    // message "Hatalı işlem girişi.") or when its run stops before it hands a value over. A text
    // that is already a number (by the locale's rules) is that number. Texts longer than a few
    // thousand characters count as not compilable, and a run is cut off after a second, so no
    // input holds up the caller.
    long double ExecuteMathScript(const QString& AScript, long double ADefault);
    // Keeps AValue as the result of the expression being evaluated (called by the script).
    void MathScriptSonuc(long double AValue);
    // Declares the expression's routines to the compiler; binds them in the executor.
    void PSScriptCompImport(script::TPSPascalCompiler& x);
    void PSScriptExecImport(script::TPSExec& se);

protected:
    TVtGenelCmpMathScript() = default;
    ~TVtGenelCmpMathScript() = default;
    TVtGenelCmpMathScript(const TVtGenelCmpMathScript&) = delete;
    TVtGenelCmpMathScript& operator=(const TVtGenelCmpMathScript&) = delete;

private:
    TVtGenelCmp& Cmp();

    // The value the last evaluation delivered (Extended, as the rest of the component keeps it).
    long double MathScriptDeger = 0;
};

// The expression as the script's text sees it: blanks removed, "," turned into the locale's
// thousand separator, and a fractional part given to every number ("7/2" becomes "7.0/2.0").
QString MathScriptExpression(const QString& AScript);

}  // namespace vt
