/*
 * Builds the script hosts for the host tests. TTestHost takes an existing TVtPascalScript owner or
 * owns the host itself, and turns on registration of all classes. When the compiler imports, it
 * declares each test routine's header; when the executor imports, it binds that routine's name to
 * its procedure, so Print appends to Out. HostTest clears the global store before and after each
 * test.
 */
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
    // Built once and shared by every host; Print writes its first argument as a string into the
    // host's Out.
    static const QList<TTestRoutine> routines = {
        {"procedure Print(const V: Variant);", [](TVtPascalScript&, QStringList& out, TPSCallContext& c) { out << c.Str(0); }},
    };
    return routines;
}

}  // namespace

TTestHost::TTestHost(TVtGenelCmp* AVtGenel, QObject* AOwner)
{
    // With an owner, the owner holds the host and Owned stays empty; otherwise Owned deletes it
    // along with this TTestHost.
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
    // The import lambda captures the raw pointer as well as this; Out is reached through this, so
    // the TTestHost must outlive any run.
    TVtPascalScript* host = Host;
    Host->OnScriptExecImport = [this, host](script::TPSScript&, script::TPSExec& se, script::TPSRuntimeClassImporter&) {
        for (const TTestRoutine& r : TestRoutines()) {
            const QString header = QString::fromLatin1(r.Header);
            // The routine name is cut from its header: "procedure Print(const V: Variant);"
            // becomes "Print(const" after the first space, then "Print" before the parenthesis;
            // the colon and semicolon cuts cover headers without parameters.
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
    // Cleared through a temporary instance, so whatever one test stored globally is gone before
    // the next begins.
    TVtPascalScript().GlobalStoreClear();
}

void HostTest::TearDown()
{
    TVtPascalScript().GlobalStoreClear();
    GenelTest::TearDown();
}

}  // namespace vt::test
