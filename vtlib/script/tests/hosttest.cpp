#include "hosttest.h"

#include "probe.h"

#include "vtlib/script/scriptobject.h"

#include "platform/script/callcontext.h"
#include "platform/script/compiler.h"
#include "platform/script/exec.h"

#include <gtest/gtest.h>

namespace vt::test {

namespace {

using script::TPSCallContext;

struct TTestRoutine {
    const char* Header;
    std::function<void(TVtPascalScript& AHost, QStringList& AOut, TPSCallContext& c)> Proc;
};

const QList<TTestRoutine>& TestRoutines()
{
    static const QList<TTestRoutine> routines = {
        {"procedure Print(const V: Variant);", [](TVtPascalScript&, QStringList& out, TPSCallContext& c) { out << c.Str(0); }},
        {"function SendScriptMessage(AReceiverClassName: String; AMessage: String; AParam:Integer; AObject: TObject): Integer;",
         [](TVtPascalScript& h, QStringList&, TPSCallContext& c) {
             c.Result().SetInt64(h.SendScriptMessage(c.Str(0), c.Str(1), int(c.Int(2)), ObjectRefOf(c.Obj(3))));
         }},
        {"function GlobalStoreAdd(AKey: Variant; AValue: Variant; AObject: TObject): Integer;",
         [](TVtPascalScript& h, QStringList&, TPSCallContext& c) {
             c.Result().SetInt64(h.GlobalStoreAdd(c.Var(0), c.Var(1), ObjectRefOf(c.Obj(2))));
         }},
        {"function GlobalStoreGetValue(AKey: Variant): Variant;",
         [](TVtPascalScript& h, QStringList&, TPSCallContext& c) { c.Result().SetVariant(h.GlobalStoreGetValue(c.Var(0))); }},
        {"procedure ExecTimerEvent(AInterval: Integer; AEventName: String);",
         [](TVtPascalScript& h, QStringList&, TPSCallContext& c) { h.ExecTimerEvent(int(c.Int(0)), c.Str(1)); }},
        {"procedure PostMessageCalcEvent(AEventName: String; ASender: TObject);",
         [](TVtPascalScript& h, QStringList&, TPSCallContext& c) { h.PostMessageCalcEvent(c.Str(0), ObjectRefOf(c.Obj(1))); }},
        {"function ComponentToGlobalVariable(AComponent: TComponent; ACompName: String): TComponent;",
         [](TVtPascalScript& h, QStringList&, TPSCallContext& c) {
             c.Result().SetObject(ScriptRefOf(rtti::TObjectRef::Of(h.ComponentToGlobalVariable(c.Obj(0).GetQObject(), c.Str(1)))));
         }},
    };
    return routines;
}

}  // namespace

TTestHost::TTestHost(TVtGenelCmp* AVtGenel, QObject* AOwner)
{
    if (AOwner) {
        Host = new TVtPascalScript(AOwner);
    } else {
        Owned = std::make_unique<TVtPascalScript>();
        Host = Owned.get();
    }
    Host->SetComponent(AVtGenel, nullptr);
    Host->SetRegisterAllClass(true);
    Host->OnScriptCompImport = [](script::TPSScript&, script::TPSPascalCompiler& x) {
        for (const TTestRoutine& r : TestRoutines())
            x.AddFunction(QString::fromLatin1(r.Header));
    };
    TVtPascalScript* host = Host;
    Host->OnScriptExecImport = [this, host](script::TPSScript&, script::TPSExec& se, script::TPSRuntimeClassImporter&) {
        for (const TTestRoutine& r : TestRoutines()) {
            const QString header = QString::fromLatin1(r.Header);
            const QString name = header.section(u' ', 1).section(u'(', 0, 0).section(u':', 0, 0).section(u';', 0, 0);
            se.RegisterFunctionName(name, [this, host, proc = r.Proc](TPSCallContext& c) { proc(*host, Out, c); });
        }
    };
}

void TTestHost::Compile(const QString& AScript)
{
    const TCompileResult result = Host->Compile(AScript);
    ASSERT_TRUE(result.Compile) << result.HataMsg.toStdString();
}

void TTestHost::Run(const QString& AProcedure)
{
    Host->ExecEvent(rtti::TObjectRef(), AProcedure, {});
}

void HostTest::SetUp()
{
    GenelTest::SetUp();
    EnsureProbeClasses();
    TVtPascalScript().GlobalStoreClear();
}

void HostTest::TearDown()
{
    TVtPascalScript().GlobalStoreClear();
    GenelTest::TearDown();
}

}  // namespace vt::test
