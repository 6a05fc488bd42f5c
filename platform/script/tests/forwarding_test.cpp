// How errors cross between host and script: the prefix on host procedures' exceptions and the
// switch that drops them, the member record and argument list of property helper calls, casts to
// THelper, and the rules for script procedures that run as event handlers.
#include "scriptrun.h"

#include "platform/script/bind.h"
#include "platform/script/engineglobals.h"

#include "platform/rtl/stringlist.h"

#include <gtest/gtest.h>

using namespace vt;
using namespace vt::script;
using namespace vt::script::test;

namespace {

// Owned by the test's owner, so objects a script leaves behind go with it.
class TThing : public QObject {
public:
    using QObject::QObject;
    double Value = 0;
};

QObject& Owner()
{
    static QObject owner;
    return owner;
}

// A class whose Value setter behaves as the generic member writer does with a Double: it clears
// the forwarding switch, then fails.
void DeclareThing(TPSPascalCompiler& c)
{
    c.AddFunction(QStringLiteral("procedure HostFails(const AMessage: String);"));
    c.AddFunction(QStringLiteral("function HostFailsWithResult(const AMessage: String): Integer;"));
    TPSCompileTimeClass* k = c.AddClassN(nullptr, QStringLiteral("TThing"));
    k->RegisterMethod(QStringLiteral("constructor Create;"));
    k->RegisterProperty(QStringLiteral("Value"), QStringLiteral("Double"), iptRW);
    k->RegisterProperty(QStringLiteral("Cell"), QStringLiteral("String Integer String"), iptRW);
    c.AddClassN(nullptr, QStringLiteral("THelper"));
    c.AddClassN(nullptr, QStringLiteral("TOther"));
}

struct Seen {
    QString ProcName;
    QString ProcClass;
    QStringList Args;
    bool ArgsClearedAfter = false;
};

void BindThing(TPSExec& e, Seen& seen)
{
    e.RegisterFunctionName(QStringLiteral("HostFails"), Bind([](QString m) { throw EConvertError(m); }));
    e.RegisterFunctionName(QStringLiteral("HostFailsWithResult"), Bind([](QString m) -> int { throw EConvertError(m); }));
    TPSRuntimeClass* k = e.ClassImporter().Add<TThing>(QStringLiteral("TThing"));
    k->RegisterConstructor(QStringLiteral("Create"), Bind([] { return TScriptRef::Of(new TThing(&Owner())); }));
    k->RegisterPropertyHelper([](TPSCallContext& c) { c.Result().SetDouble(c.Self().As<TThing>()->Value); },
                              [&seen](TPSCallContext& c) {
                                  seen.ProcName = CurrentExternalProc ? CurrentExternalProc->Name : QString();
                                  seen.ProcClass = CurrentExternalProc && CurrentExternalProc->SoruceClass
                                                       ? CurrentExternalProc->SoruceClass->ClassName()
                                                       : QString();
                                  c.Self().As<TThing>()->Value = c.Float(0);
                                  ScriptErrorForwarding = false;
                                  throw EConvertError(QStringLiteral("dropped"));
                              },
                              QStringLiteral("Value"));
    k->RegisterPropertyHelper([](TPSCallContext& c) { c.Result().SetString(c.Str(0) + c.Str(1)); },
                              [&seen](TPSCallContext& c) {
                                  seen.Args.clear();
                                  for (const TPSValueRef& a : *CurrentArguments)
                                      seen.Args << a.ToString();
                                  throw EConvertError(QStringLiteral("cell"));
                              },
                              QStringLiteral("Cell"));
}

}  // namespace

TEST(ScriptForwarding, HostProcedureErrorsReachTheScriptPrefixed)
{
    const ScriptRun r = RunScriptText(QStringLiteral(
        "begin\n"
        "  try HostFails('X'); except on E: EConvertError do Print(E.ClassName + '|' + E.Message); end;\n"
        "  try HostFailsWithResult('Y'); except on E: EConvertError do Print(E.Message); end;\n"
        "end."),
                                      DeclareThing, [](TPSExec& e) {
                                          static Seen seen;
                                          BindThing(e, seen);
                                      });
    ASSERT_TRUE(r.Compiled) << r.CompileErrors.toStdString();
    EXPECT_TRUE(r.Ran) << r.Error.toStdString();
    ASSERT_EQ(r.Out.size(), 2);
    EXPECT_EQ(r.Out[0], QStringLiteral("EConvertError|Script Hatası :\r\nX"));
    EXPECT_EQ(r.Out[1], QStringLiteral("Y")) << "a host function's exception keeps its message";
}

// A setter that clears the switch has its exception dropped; the next host procedure forwards
// again, and the setter saw its member's record.
TEST(ScriptForwarding, ClearedSwitchDropsOneException)
{
    Seen seen;
    const ScriptRun r = RunScriptText(QStringLiteral(
        "var t: TThing;\n"
        "begin\n"
        "  t := TThing.Create;\n"
        "  t.Value := 2.5;\n"
        "  Print(FloatToStr(t.Value));\n"
        "  try HostFails('again'); except on E: Exception do Print('forwarded'); end;\n"
        "  t.Free;\n"
        "end."),
                                      DeclareThing, [&seen](TPSExec& e) { BindThing(e, seen); });
    ASSERT_TRUE(r.Compiled) << r.CompileErrors.toStdString();
    EXPECT_TRUE(r.Ran) << r.Error.toStdString();
    EXPECT_EQ(r.Printed(), QStringLiteral("2,5|forwarded"));
    EXPECT_TRUE(ScriptErrorForwarding);
    EXPECT_EQ(seen.ProcName, QStringLiteral("Value"));
    EXPECT_EQ(seen.ProcClass, QStringLiteral("TThing"));
}

// A property write's arguments: the value first, then the index; none once the call is over,
// also when the helper raised.
TEST(ScriptForwarding, WriteArgumentsValueFirstThenIndex)
{
    Seen seen;
    const ScriptRun r = RunScriptText(QStringLiteral(
        "var t: TThing;\n"
        "begin\n"
        "  t := TThing.Create;\n"
        "  Print(t.Cell[1, 'b']);\n"
        "  try t.Cell[7, 'k'] := 'v'; except on E: EConvertError do Print(E.Message); end;\n"
        "end."),
                                      DeclareThing, [&seen](TPSExec& e) { BindThing(e, seen); });
    ASSERT_TRUE(r.Compiled) << r.CompileErrors.toStdString();
    EXPECT_TRUE(r.Ran) << r.Error.toStdString();
    EXPECT_EQ(r.Printed(), QStringLiteral("1b|Script Hatası :\r\ncell"));
    EXPECT_EQ(seen.Args, (QStringList{QStringLiteral("v"), QStringLiteral("7"), QStringLiteral("k")}));
    EXPECT_EQ(CurrentArguments, nullptr);
}

TEST(ScriptForwarding, HelperCastAlwaysSucceedsOtherCastsAreChecked)
{
    const ScriptRun r = RunScriptText(QStringLiteral(
        "var t: TThing; h: THelper; o: TOther;\n"
        "begin\n"
        "  t := TThing.Create;\n"
        "  h := THelper(t);\n"
        "  Print(TObject(h) = TObject(t));\n"
        "  o := TOther(t);\n"
        "end."),
                                      DeclareThing, [](TPSExec& e) {
                                          static Seen seen;
                                          BindThing(e, seen);
                                      });
    ASSERT_TRUE(r.Compiled) << r.CompileErrors.toStdString();
    EXPECT_FALSE(r.Ran);
    EXPECT_EQ(r.Printed(), QStringLiteral("True"));
    EXPECT_EQ(r.Code, erInvalidCast);
    EXPECT_TRUE(r.Error.endsWith(QStringLiteral("Cannot cast an object"))) << r.Error.toStdString();
    EXPECT_EQ(r.Row, 6u);
}

namespace {

// A compiled script whose procedures serve as event handlers.
struct EventScript {
    TPSPascalCompiler C;
    TPSExec E;
    QStringList Out;
    explicit EventScript(const QString& text)
    {
        C.OnUses = [](TPSPascalCompiler& comp, const QString&) {
            DeclareThing(comp);
            comp.AddFunction(QStringLiteral("procedure Print(const V: Variant);"));
            return true;
        };
        EXPECT_TRUE(C.Compile(text)) << (C.MsgCount() ? C.Msg(0).MessageToString().toStdString() : "");
        static Seen seen;
        BindThing(E, seen);
        E.RegisterFunctionName(QStringLiteral("Print"), [this](TPSCallContext& c) { Out << c.Str(0); });
        EXPECT_TRUE(E.LoadData(C.GetOutput()));
        EXPECT_TRUE(E.RunScript());
    }
};

}  // namespace

TEST(ScriptForwarding, EventHandlerErrors)
{
    EventScript s(QStringLiteral(
        "procedure Aborts(Sender: TObject); begin raise EAbort.Create('quiet'); end;\n"
        "procedure Raises(Sender: TObject); begin raise EConvertError.Create('loud'); end;\n"
        "procedure HostRaises(Sender: TObject); begin HostFails('twice'); end;\n"
        "procedure OutOfRange(Sender: TObject); var a: array of Integer; begin a[3] := 1; end;\n"
        "procedure NilObject(Sender: TObject); var t: TThing; begin t := TThing.Create; t.Value := 1; t := nil; Print(FloatToStr(t.Value)); end;\n"
        "begin end."));
    EXPECT_NO_THROW(TPSExec::CallMethod(s.E.GetProcAsMethod(QStringLiteral("Aborts")), {Variant()}));
    try {
        TPSExec::CallMethod(s.E.GetProcAsMethod(QStringLiteral("Raises")), {Variant()});
        ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Script Hatası :\r\nloud"));
    }
    try {
        TPSExec::CallMethod(s.E.GetProcAsMethod(QStringLiteral("HostRaises")), {Variant()});
        ADD_FAILURE() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Script Hatası :\r\nScript Hatası :\r\ntwice")) << "host and event prefixes both";
    }
    EXPECT_NO_THROW(TPSExec::CallMethod(s.E.GetProcAsMethod(QStringLiteral("OutOfRange")), {Variant()}));
    // Without OnExceptionAs an error with no exception object is the engine's own exception.
    EXPECT_THROW(TPSExec::CallMethod(s.E.GetProcAsMethod(QStringLiteral("NilObject")), {Variant()}), EScriptError);
    // With it, the handler gets "Class.Member: text" of the latest property access, and nothing
    // is raised.
    QStringList got;
    s.E.OnExceptionAs = [&got](const QString& text) { got << text; };
    EXPECT_NO_THROW(TPSExec::CallMethod(s.E.GetProcAsMethod(QStringLiteral("NilObject")), {Variant()}));
    EXPECT_EQ(got, QStringList{QStringLiteral("TThing.Value: Object reference is nil")});
}

// The latest member record belongs to its executor: once that is gone or loads another program,
// the engine-wide value no longer names it (an event handler's error text reads it).
TEST(ScriptForwarding, TheLatestMemberRecordGoesWithItsExecutor)
{
    {
        EventScript s(QStringLiteral("procedure Touch; var t: TThing; begin t := TThing.Create; Print(FloatToStr(t.Value)); end; begin end."));
        TPSExec::CallMethod(s.E.GetProcAsMethod(QStringLiteral("Touch")), {});
        ASSERT_NE(CurrentExternalProc, nullptr);
        ASSERT_TRUE(s.E.LoadData(s.C.GetOutput()));
        EXPECT_EQ(CurrentExternalProc, nullptr);
        TPSExec::CallMethod(s.E.GetProcAsMethod(QStringLiteral("Touch")), {});
        ASSERT_NE(CurrentExternalProc, nullptr);
    }
    EXPECT_EQ(CurrentExternalProc, nullptr);
}

TEST(ScriptForwarding, MethodValueOfAGoneExecutorDoesNothing)
{
    TPSMethod m;
    {
        EventScript s(QStringLiteral("procedure P; begin Print('never'); end; begin end."));
        m = s.E.GetProcAsMethod(QStringLiteral("P"));
        ASSERT_TRUE(m.IsAssigned());
    }
    EXPECT_NO_THROW(TPSExec::CallMethod(m, {}));
}

// In debug mode the compiler collects the types a script uses, once each, ignoring case.
TEST(ScriptForwarding, DebugModeCollectsUsedClasses)
{
    TStringList used;
    TPSPascalCompiler c;
    c.OnUses = [](TPSPascalCompiler& comp, const QString&) {
        comp.AddClassN(nullptr, QStringLiteral("TDataSet"));
        comp.AddClassN(nullptr, QStringLiteral("TStringList"));
        comp.AddFunction(QStringLiteral("procedure Open(Ds: TDataSet);"));
        // A class's method texts name types too; those count only when the script uses them.
        comp.AddClassN(nullptr, QStringLiteral("TOther"));
        comp.FindClass(QStringLiteral("TStringList"))->RegisterMethod(QStringLiteral("procedure Assign(Source: TOther);"));
        return true;
    };
    ASSERT_TRUE(c.Compile(QStringLiteral("var L: TStringList; l2: tstringlist; begin L := nil; end."), true, &used));
    EXPECT_EQ(used.IndexOf(QStringLiteral("TStringList")) >= 0, true);
    EXPECT_EQ(used.IndexOf(QStringLiteral("TDataSet")) >= 0, true);
    int stringLists = 0;
    for (int i = 0; i < used.Count(); ++i)
        stringLists += used[i].compare(QLatin1StringView("TStringList"), Qt::CaseInsensitive) == 0;
    EXPECT_EQ(stringLists, 1);
    EXPECT_LT(used.IndexOf(QStringLiteral("TOther")), 0);
    EXPECT_TRUE(c.DebugMode);
    EXPECT_EQ(c.UsedClassListHash, &used);

    TStringList none;
    ASSERT_TRUE(c.Compile(QStringLiteral("var L: TStringList; begin end."), false, &none));
    EXPECT_EQ(none.Count(), 0) << "nothing is collected outside debug mode";
}
