/*
 * A recursive-descent parser that computes each value as it reads the text. Evaluate starts a
 * TParser at depth 0, and Whole reads one expression and then requires nothing but blanks to
 * follow. Expression picks quoted text, a number or a name by its first character; a name becomes
 * a call, a Boolean, or an environment entry whose text a fresh TParser reads at one depth deeper.
 * A TSyntaxError from any depth is caught only in Evaluate, so the whole expression becomes the
 * error result. A function's std::exception affects only that call, whose error result can then be
 * passed on as an argument.
 */
#include "vtlib/vtrapor/qrevaluator.h"

#include "vtlib/vtrapor/qrevenvironment.h"
#include "vtlib/vtrapor/qrfunctionlibrary.h"
#include "platform/rtl/sysutils.h"

#include <QList>

#include <exception>

namespace vt {

namespace {

// Named expressions may refer to one another; a cycle ends here.
constexpr int MaxDepth = 32;
// Calls nested deeper than this are refused rather than run the stack out.
constexpr int MaxNesting = 256;

// A syntax error or a name that means nothing: the whole expression is the error result.
struct TSyntaxError {};

class TParser {
public:
    TParser(const QString& AText, const TQRFunctionLibrary& ALibrary, const TQREvEnvironment& AEnvironment, int ADepth)
        : S(AText), FLibrary(ALibrary), FEnvironment(AEnvironment), FDepth(ADepth)
    {
    }

    TQREvResult Whole()
    {
        TQREvResult result = Expression();
        SkipBlanks();
        if (P < S.size())
            throw TSyntaxError();
        return result;
    }

private:
    // Past the end this gives a null QChar, which matches none of the tests below, so every
    // scanning loop stops at the end of the text.
    QChar Cur() const { return P < S.size() ? S[P] : QChar(); }
    void SkipBlanks()
    {
        while (P < S.size() && S[P].isSpace())
            ++P;
    }
    // ASCII letters and underscore only; Name also lets digits follow, so "Sum2" is one name but
    // "2Sum" starts a number.
    static bool IsIdentStart(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
    static bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

    TQREvResult Expression()
    {
        SkipBlanks();
        const QChar c = Cur();
        if (c == u'\'')
            return TQREvResult::String(QuotedText());
        if (IsDigit(c) || c == u'-' || c == u'+' || c == u'.')
            return Number();
        if (IsIdentStart(c))
            return Name();
        throw TSyntaxError();
    }

    // Entered with P on the opening quote and leaves P just past the closing one; a doubled quote
    // inside gives one quote, so 'it''s' yields it's, and text with no closing quote is a syntax
    // error.
    QString QuotedText()
    {
        QString text;
        for (++P;; ++P) {
            if (P >= S.size())
                throw TSyntaxError();
            if (S[P] == u'\'') {
                // Skips the first of the two quotes; the second is appended below as an ordinary
                // character.
                if (P + 1 < S.size() && S[P + 1] == u'\'') {
                    ++P;
                } else {
                    ++P;
                    return text;
                }
            }
            text += S[P];
        }
    }

    // Reads an optional sign, digits, then an optional '.' and digits, with no exponent: "12"
    // gives Int 12, "-3.5" and "12." give doubles. The '.' separator is forced whatever the
    // locale's setting, and whole-number text that TryStrToInt64 does not accept is tried as a
    // double.
    TQREvResult Number()
    {
        const qsizetype start = P;
        if (Cur() == u'-' || Cur() == u'+')
            ++P;
        while (IsDigit(Cur()))
            ++P;
        bool fraction = false;
        if (Cur() == u'.') {
            fraction = true;
            ++P;
            while (IsDigit(Cur()))
                ++P;
        }
        const QString text = S.mid(start, P - start);
        qint64 whole = 0;
        if (!fraction && TryStrToInt64(text, whole))
            return TQREvResult::Int(whole);
        TFormatSettings fs = FormatSettings();
        fs.DecimalSeparator = u'.';
        double value = 0;
        if (!TryStrToFloat(text, value, fs))
            throw TSyntaxError();
        return TQREvResult::Double(value);
    }

    // A name followed by "(" is always a call, even True. Otherwise True and False are matched in
    // any case, and any other name must be in the environment. If A stands for "B" and B for "A",
    // the chain reaches MaxDepth and becomes the error result.
    TQREvResult Name()
    {
        const qsizetype start = P;
        while (IsIdentStart(Cur()) || IsDigit(Cur()))
            ++P;
        const QString name = S.mid(start, P - start);
        SkipBlanks();
        if (Cur() == u'(')
            return Call(name);
        if (SameText(name, QStringLiteral("True")))
            return TQREvResult::Bool(true);
        if (SameText(name, QStringLiteral("False")))
            return TQREvResult::Bool(false);
        QString expression;
        if (!FEnvironment.Find(name, expression) || FDepth >= MaxDepth)
            throw TSyntaxError();
        // The referenced text must be parsed whole on its own, and the nested parser's call count
        // starts again at 0.
        return TParser(expression, FLibrary, FEnvironment, FDepth + 1).Whole();
    }

    // Entered with P on "(". An unknown name or more than MaxNesting calls open at once is a
    // syntax error. "F()" passes an empty list, and each argument is a full Expression separated
    // by ','.
    TQREvResult Call(const QString& AName)
    {
        const TQRLibraryEntry* entry = FLibrary.Find(AName);
        if (!entry || FNesting >= MaxNesting)
            throw TSyntaxError();
        // Counts the calls open in this parser and is lowered once the arguments are read, so it
        // measures nesting, not the total number of calls.
        ++FNesting;
        ++P;  // "("
        QList<TQREvResult> args;
        SkipBlanks();
        if (Cur() == u')') {
            ++P;
        } else {
            for (;;) {
                args << Expression();
                SkipBlanks();
                if (Cur() == u')') {
                    ++P;
                    break;
                }
                if (Cur() != u',')
                    throw TSyntaxError();
                ++P;
            }
        }
        --FNesting;
        try {
            // Only std::exception is turned into the error result; the arguments are evaluated
            // before this point and in order.
            return entry->Factory()->Calculate(args);
        } catch (const std::exception&) {
            return TQREvResult::Error();
        }
    }

    // A reference, so the text must outlive the parser; Name's local expression lives until its
    // nested Whole returns.
    const QString& S;
    const TQRFunctionLibrary& FLibrary;
    const TQREvEnvironment& FEnvironment;
    const int FDepth;
    int FNesting = 0;
    // Index of the next unread character in S; every reader leaves it just past what it consumed.
    qsizetype P = 0;
};

}  // namespace

// Only references are held, so the library and environment must outlive the evaluator.
TQREvaluator::TQREvaluator()
    : TQREvaluator(QRFunctionLibrary(), QRGlobalEnvironment())
{
}

TQREvaluator::TQREvaluator(const TQRFunctionLibrary& ALibrary, const TQREvEnvironment& AEnvironment)
    : FLibrary(ALibrary), FEnvironment(AEnvironment)
{
}

// Syntax errors from nested named expressions arrive here as well and make the whole result the
// error one.
TQREvResult TQREvaluator::Evaluate(const QString& AExpression) const
{
    try {
        return TParser(AExpression, FLibrary, FEnvironment, 0).Whole();
    } catch (const TSyntaxError&) {
        return TQREvResult::Error();
    }
}

}  // namespace vt
