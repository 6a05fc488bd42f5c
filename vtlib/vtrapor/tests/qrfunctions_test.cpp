// Report expression functions: the environment, the library, the evaluator of call expressions,
// and the system's LineBreak and STRINGREPLACE through the evaluator and through Calculate.
#include "vtlib/vtrapor/qrevaluator.h"
#include "vtlib/vtrapor/qrevenvironment.h"
#include "vtlib/vtrapor/qrevreplacefunction.h"
#include "vtlib/vtrapor/qrevyaziilefunction.h"
#include "vtlib/vtrapor/qrfunctionlibrary.h"
#include "vtlib/vtrapor/qrfunctions.h"

#include "platform/rtl/exception.h"
#include "vtlib/genel/tests/genelfixture.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

// A result as text: kind and value.
QString Show(const TQREvResult& AResult)
{
    // Each kind is prefixed with its name, so one string comparison checks both kind and value.
    // For example, an int 12 gives "int 12" and a double 2.5 gives "double 2.5". The empty string
    // after the switch covers a kind outside these five cases.
    switch (AResult.Kind) {
    case resInt:
        return QStringLiteral("int ") + QString::number(AResult.intResult);
    case resDouble:
        return QStringLiteral("double ") + QString::number(AResult.dblResult);
    case resString:
        return QStringLiteral("string ") + AResult.strResult;
    case resBool:
        return AResult.booResult ? QStringLiteral("bool true") : QStringLiteral("bool false");
    case resError:
        return QStringLiteral("error ") + AResult.strResult;
    }
    return QString();
}

// Every failing evaluation is expected to show as an error result whose text is exactly "ERROR: ",
// so the rows compare against this one constant.
const QString Error = QStringLiteral("error ERROR: ");

// Gives its arguments back as one text, to show what the evaluator hands a function.
class TEchoFunction : public TQREvElementFunction {
public:
    // Each argument is rendered through Show and joined with '|'. A row's expected text therefore
    // reveals the kind and value of everything that reached the function; for example, arguments 1
    // and 'a' give "int 1|string a".
    TQREvResult Calculate(const QList<TQREvResult>& ArgList) override
    {
        QStringList parts;
        for (const TQREvResult& arg : ArgList)
            parts << Show(arg);
        return TQREvResult::String(parts.join(u'|'));
    }
};

class TThrowingFunction : public TQREvElementFunction {
public:
    // Throws instead of returning. This checks that a function's exception becomes an error result
    // rather than escaping Evaluate, as the FAILS rows expect.
    TQREvResult Calculate(const QList<TQREvResult>&) override { throw Exception(QStringLiteral("fails")); }
};

TEST(QREvEnvironment, NamesAreStoredInUpperCaseAndAddedOnce)
{
    TQREvEnvironment environment;
    environment.AddFunction("LineBreak", "'a'");
    environment.AddFunction("LINEBREAK", "'b'");
    environment.AddFunction("linebreak", "'c'");
    // Three spellings of one name leave a single entry, and the first expression added is the one
    // kept, as the Find below shows.
    ASSERT_EQ(environment.Items().size(), 1);
    EXPECT_EQ(environment.Items()[0].first, "LINEBREAK");
    QString expression;
    // Lookups ignore case too: "lineBreak" finds the entry stored as "LINEBREAK".
    EXPECT_TRUE(environment.Find("lineBreak", expression));
    EXPECT_EQ(expression, "'a'");
    EXPECT_FALSE(environment.Find("Other", expression));
}

TEST(QREvaluator, EvaluatesLiteralsNamesAndCalls)
{
    TQRFunctionLibrary library;
    // The arguments line up with the entry fields checked in the startup test: name, description,
    // vendor, argument code and a factory that makes a new function object.
    library.RegisterFunction("ECHO", "ECHO()|Echo", "TEST", "0", [] { return std::make_unique<TEchoFunction>(); });
    library.RegisterFunction("FAILS", "", "TEST", "0", [] { return std::make_unique<TThrowingFunction>(); });
    TQREvEnvironment environment;
    environment.AddFunction("Greeting", "'hi'");
    environment.AddFunction("Twice", "Echo(Greeting, Greeting)");
    // Loop refers to itself, so evaluating it must end in the error result instead of expanding
    // without bound.
    environment.AddFunction("Loop", "Echo(Loop)");
    // Names from the environment are expanded through the evaluator, so Twice yields ECHO over two
    // copies of 'hi'. A nested call reaches the outer function as a string argument. An inner
    // failure reaches ECHO as an error-kind argument, which is why ECHO(FAILS()) gives "string
    // error ERROR: ".
    const TQREvaluator evaluator(library, environment);
    struct Row {
        QString expression;
        QString result;
    } rows[] = {
        {"'text'", "string text"},
        {"  'it''s'  ", "string it's"},
        {"''", "string "},
        {"12", "int 12"},
        {"-3", "int -3"},
        {"2.5", "double 2.5"},
        {"-0.25", "double -0.25"},
        {"True", "bool true"},
        {"false", "bool false"},
        {"greeting", "string hi"},
        {"ECHO()", "string "},
        {"echo ( 1 , 'a' , true , 1.5 )", "string int 1|string a|bool true|double 1.5"},
        {"ECHO(ECHO('x'), Twice)", "string string string x|string string hi|string hi"},
        {"ECHO(FAILS())", "string " + Error},
        {"FAILS()", Error},
        {"Unknown", Error},
        {"UNKNOWN(1)", Error},
        {"Loop", Error},
        {"ECHO(1", Error},
        {"ECHO(1,)", Error},
        {"ECHO(1 2)", Error},
        {"'open", Error},
        {"1 2", Error},
        {"", Error},
        {"-", Error},
        {QString("ECHO(").repeated(1000) + QString(")").repeated(1000), Error},
    };
    // The failure message shows only the first 40 characters, because the last row nests ECHO a
    // thousand times.
    for (const Row& row : rows)
        EXPECT_EQ(Show(evaluator.Evaluate(row.expression)), row.result) << row.expression.left(40).toStdString();
}

TEST(QRFunctions, StartupRegistersTheSystemsFunctionsOnce)
{
    // Startup is called twice on purpose. The counts below require exactly one LINEBREAK
    // expression and one STRINGREPLACE entry afterwards.
    QRFunctionsStartup();
    QRFunctionsStartup();
    int lineBreaks = 0;
    for (const auto& [name, expression] : QRGlobalEnvironment().Items())
        if (name == u"LINEBREAK") {
            ++lineBreaks;
            EXPECT_EQ(expression, "'\r\n'");
        }
    EXPECT_EQ(lineBreaks, 1);

    int replaces = 0;
    for (const TQRLibraryEntry& entry : QRFunctionLibrary().Entries())
        if (entry.Name == u"STRINGREPLACE") {
            ++replaces;
            EXPECT_EQ(entry.Description, "STRINGREPLACE(<INPUTVAL>, <OLDVAL>, <NEWVAL>)|StringReplace Function");
            EXPECT_EQ(entry.Vendor, "VELTROSA");
            EXPECT_EQ(entry.ArgCode, "5ZVV");
            // The factory is called here and the new object is checked by its dynamic type. The
            // temporary unique_ptr frees it at the end of the expression.
            EXPECT_NE(dynamic_cast<TQREvReplaceFunction*>(entry.Factory().get()), nullptr);
        }
    EXPECT_EQ(replaces, 1);

    // Find ignores case: lower-case "yaziile" returns the entry named "YAZIILE".
    const TQRLibraryEntry* yazi = QRFunctionLibrary().Find("yaziile");
    ASSERT_NE(yazi, nullptr);
    EXPECT_EQ(yazi->Name, "YAZIILE");
    EXPECT_EQ(yazi->Description, "YAZIILE(<INPUTVAL>, <PARASIMGE>, <KURUSSIMGE>, <DIL>)|SayiyiYaziyaCevir Function");
    EXPECT_EQ(yazi->Vendor, "VELTROSA");
    EXPECT_EQ(yazi->ArgCode, "5ZVY");
    EXPECT_NE(dynamic_cast<TQREvYaziIleFunction*>(yazi->Factory().get()), nullptr);
}

TEST(QRFunctions, LineBreakAndStringReplaceThroughTheEvaluator)
{
    QRFunctionsStartup();
    // A default-constructed evaluator is expected to see the library and environment that
    // QRFunctionsStartup filled, since LineBreak and STRINGREPLACE are registered nowhere else in
    // this test.
    const TQREvaluator evaluator;
    struct Row {
        QString expression;
        QString result;
    } rows[] = {
        {"LineBreak", "string \r\n"},
        {"linebreak", "string \r\n"},
        {"STRINGREPLACE('a-b-c', '-', '+')", "string a+b+c"},
        {"StringReplace('Aa', 'A', 'x')", "string xa"},
        {"STRINGREPLACE('a|b', '|', LineBreak)", "string a\r\nb"},
        {"STRINGREPLACE(STRINGREPLACE('abc', 'a', 'x'), 'x', 'y')", "string ybc"},
        {"STRINGREPLACE('abc', '', 'x')", "string abc"},
        {"STRINGREPLACE('abc', 'b')", Error},
        {"STRINGREPLACE('abc', 'b', 'c', 'd')", Error},
        {"STRINGREPLACE(12, '1', '2')", Error},
        {"STRINGREPLACE('abc', True, 'x')", Error},
        {"STRINGREPLACE('abc', 'b', 1.5)", Error},
        {"STRINGREPLACE(STRINGREPLACE('a'), 'a', 'b')", Error},
    };
    // The rows show that an empty search text leaves the input unchanged. Wrong argument counts,
    // non-string arguments and an inner error each give the error result.
    for (const Row& row : rows)
        EXPECT_EQ(Show(evaluator.Evaluate(row.expression)), row.result) << row.expression.toStdString();
}

TEST(QRFunctions, StringReplaceCalculate)
{
    TQREvReplaceFunction function;
    const auto s = TQREvResult::String;
    // Every occurrence is replaced and matching is case-sensitive: "xAxa" with "x" replaced by
    // "--" gives "--A--a".
    EXPECT_EQ(Show(function.Calculate({s("xAxa"), s("x"), s("--")})), "string --A--a");
    // Fewer than three arguments, no arguments, a non-string argument or an error-kind argument
    // each give the error result.
    EXPECT_EQ(Show(function.Calculate({s("a"), s("b")})), Error);
    EXPECT_EQ(Show(function.Calculate({})), Error);
    EXPECT_EQ(Show(function.Calculate({TQREvResult::Int(1), s("1"), s("2")})), Error);
    EXPECT_EQ(Show(function.Calculate({s("a"), TQREvResult::Error(), s("2")})), Error);
    EXPECT_EQ(Show(function.Calculate({s("a"), s("a"), TQREvResult::Bool(true)})), Error);
}

// YAZIILE with the process-wide helper component the fixture creates.
class YaziIle : public test::GenelTest {};

TEST_F(YaziIle, ThroughTheEvaluator)
{
    // YAZIILE needs the process default helper component, so this checks that the fixture's
    // component is the default. The test without the fixture below expects the error result when
    // there is none.
    ASSERT_EQ(DefaultGenelCmp(), Genel.get());
    QRFunctionsStartup();
    const TQREvaluator evaluator;
    struct Row {
        QString expression;
        QString result;
    } rows[] = {
        {"YAZIILE(12.5)", "string Oniki . TL Elli . Kr "},
        {"YAZIILE(12)", "string Oniki . TL "},
        {"YAZIILE('12,50')", "string Oniki . TL Elli . Kr "},
        {"YAZIILE('1.050')", "string BinElli . TL "},
        {"YAZIILE('1.050,5', 'dollar', 'cent', 'EN')", "string one thousand, fifty dollars and fifty cents."},
        {"YAZIILE(123.45, 'manat', 'qəpik', 'AZR')", "string yüz iyirmi üç manat qırx beş qəpik"},
        {"YAZIILE(5, 'dollar', 'cent', 'tr')", "string five dollars."},
        {"YAZIILE(5, 'dollar', 'cent', 'EN')", "string five dollars."},
        {"YAZIILE(5, 7, 'x')", "string Beş . TL "},
        {"YAZIILE(0.5, 7, 'x')", "string Elli . x "},
        {"YAZIILE(5, 'Lira', 1, 2)", "string Beş . Lira "},
        {"YAZIILE(5, 'Lira', 'Kuruş', 'TR', 'extra')", "string Beş . Lira "},
        {"YAZIILE()", Error},
        {"YAZIILE('')", Error},
        {"YAZIILE('12 TL')", Error},
        {"YAZIILE(True)", Error},
        {"YAZIILE(YAZIILE())", Error},
        {"YAZIILE(1000000000000000)", Error},  // beyond the Turkish words
        {"YAZIILE(STRINGREPLACE('1x5', 'x', ','))", "string Bir . TL Elli . Kr "},
    };
    // The rows show several behaviours. Texts are read in Turkish notation, so '1.050,5' is
    // 1050.5. A non-text currency falls back to TL, extra arguments are ignored, and lower-case
    // 'tr' gives English words while 'TR' gives Turkish. A value beyond the Turkish words gives
    // the error result.
    for (const Row& row : rows)
        EXPECT_EQ(Show(evaluator.Evaluate(row.expression)), row.result) << row.expression.toStdString();
}

TEST_F(YaziIle, Calculate)
{
    TQREvYaziIleFunction function;
    const auto s = TQREvResult::String;
    EXPECT_EQ(Show(function.Calculate({TQREvResult::Double(2.5), s("manat"), s("qəpik"), s("AZR")})),
              "string iki manat əlli qəpik");
    // A lone integer gives Turkish words with the TL unit and no kuruş part.
    EXPECT_EQ(Show(function.Calculate({TQREvResult::Int(7)})), "string Yedi . TL ");
    EXPECT_EQ(Show(function.Calculate({})), Error);
    EXPECT_EQ(Show(function.Calculate({TQREvResult::Bool(true)})), Error);
    EXPECT_EQ(Show(function.Calculate({TQREvResult::Error()})), Error);
    // An empty number text is rejected even when a currency is given.
    EXPECT_EQ(Show(function.Calculate({s(""), s("TL")})), Error);
}

TEST(YaziIleWithoutHelper, GivesTheErrorResult)
{
    // Outside the fixture no helper component exists. The function then gives the error result
    // instead of throwing.
    ASSERT_EQ(DefaultGenelCmp(), nullptr);
    TQREvYaziIleFunction function;
    EXPECT_EQ(Show(function.Calculate({TQREvResult::Int(5)})), Error);
}

}  // namespace
}  // namespace vt
