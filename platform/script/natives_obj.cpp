// TObject and the exception classes: the classes every script has.
#include "platform/script/callcontext.h"
#include "platform/script/checker.h"
#include "platform/script/exceptionclasses.h"
#include "platform/script/run_p.h"
#include "platform/script/system_p.h"

#include "platform/rtl/destroyerrorscope.h"
#include "platform/rtl/format.h"

namespace vt::script {

namespace {

// Compares Self's recorded C++ type with typeid(Exception) exactly. An object with no recorded
// type, or with any other recorded type, is reported as an invalid cast before the static_cast
// below.
Exception* ExceptionOf(TPSCallContext& c)
{
    const TScriptRef& self = c.Self();
    if (!self.CppType() || *self.CppType() != typeid(Exception))
        RaiseScriptError(erInvalidCast, QStringLiteral("Cannot cast an object"), SrcPos());
    return static_cast<Exception*>(self.Get());
}

// Finds the registry entry whose Name matches the class being constructed, ignoring case, and
// builds the object through its Create. When no entry matches, the result is a plain Exception.
// release() passes ownership of the new object to TScriptRef::Adopt.
void MakeException(TPSCallContext& c, const QString& message)
{
    for (const TPSExceptionClass* e : ScriptExceptionClasses())
        if (e->Name.compare(c.ClassName(), Qt::CaseInsensitive) == 0) {
            c.Result().SetObject(TScriptRef::Adopt<Exception>(e->Create(message).release()));
            return;
        }
    c.Result().SetObject(TScriptRef::Adopt<Exception>(new Exception(message)));
}

}  // namespace

void DeclareObjectNatives(Checker& k)
{
    // TObject is added first with no parent, and its type is recorded in Types() because the
    // constructor results and exception classes below refer to it.
    TPSCompileTimeClass* obj = k.AddClass(QStringLiteral("TObject"), nullptr);
    k.Types().TObject = obj->ClassT;

    // Registers one native member and attaches it to cls as a method declaration. For a
    // constructor it copies the signature rather than editing the shared one, sets the result to
    // TObject's type, and recomputes the layout because the result changed.
    auto method = [&](TPSCompileTimeClass* cls, const QString& header, NativeFn fn, bool ctor = false) {
        RoutineInfo* r = k.AddNativeMember(header, fn);
        if (ctor) {
            // A constructor hands back the new object.
            auto sig = std::make_shared<Signature>(*r->Sig);
            sig->Result = obj->ClassT;
            r->Sig = sig;
            r->Layout = LayoutFor(*sig);
        }
        auto m = std::make_unique<TPSMethodDecl>();
        m->Name = r->Name;
        m->DeclText = header;
        m->Sig = r->Sig;
        m->IsConstructor = ctor;
        m->Owner = cls;
        m->Native = r;
        cls->Methods.push_back(std::move(m));
        return r;
    };
    // A nil Self returns quietly; NilSelfOk, set just below, lets the call reach this body with
    // nil. Freeing an already freed object raises a null-pointer error.
    RoutineInfo* free = method(obj, QStringLiteral("procedure Free;"), [](TPSCallContext& c) {
        if (c.Self().IsNil())
            return;
        if (c.Self().IsFreed())
            RaiseScriptError(erNullPointerException, TextFreedObject(), SrcPos());
        // What the object's destruction makes its events raise (OnDestroy) is the script's.
        TDestroyErrorScope errors;
        // Free() returns false for an object the script may not free, and that becomes a script
        // error.
        if (!c.Self().Free())
            RaiseScriptError(erCustomError, QStringLiteral("This object cannot be freed by a script"), SrcPos());
        errors.Rethrow();
    });
    free->NilSelfOk = true;
    method(obj, QStringLiteral("function ClassName: String;"),
           [](TPSCallContext& c) { c.Result().SetString(DynamicClassName(*c.GetRunner(), c.Self())); });

    // The exception classes, parents first, as the registry holds them.
    for (const TPSExceptionClass* e : ScriptExceptionClasses()) {
        // An empty Parent means the class derives from TObject. A parent that FindClass cannot
        // find also falls back to TObject on the next line.
        TPSCompileTimeClass* parent = e->Parent.isEmpty() ? obj : k.FindClass(e->Parent);
        TPSCompileTimeClass* cls = k.AddClass(e->Name, parent ? parent : obj);
        cls->ExceptionClass = e;
        // Only root exception classes get Create, CreateFmt and Message; descendants get no
        // members of their own.
        if (!e->Parent.isEmpty())
            continue;
        // MakeException builds the class named by c.ClassName(), so calling Create on a descendant
        // makes an object of that descendant's registered type.
        method(cls, QStringLiteral("constructor Create(const Msg: String);"), [](TPSCallContext& c) { MakeException(c, c.Str(0)); }, true);
        method(cls, QStringLiteral("constructor CreateFmt(const Msg: String; const Args: array of const);"),
               [](TPSCallContext& c) { MakeException(c, Format(c.Str(0), FormatArgs(c.Param(1)))); }, true);
        auto prop = std::make_unique<TPSPropertyDecl>();
        prop->Name = QStringLiteral("Message");
        prop->T = k.Types().TString;
        // Message is read-write: reads and writes both go through ExceptionOf, so either raises on
        // an object that is not an Exception.
        prop->Access = iptRW;
        prop->Owner = cls;
        prop->NativeRead = k.AddNativeMember(QStringLiteral("function Message: String;"),
                                             [](TPSCallContext& c) { c.Result().SetString(ExceptionOf(c)->Message()); });
        prop->NativeWrite = k.AddNativeMember(QStringLiteral("procedure Message(const Value: String);"),
                                              [](TPSCallContext& c) { ExceptionOf(c)->SetMessage(c.Str(0)); });
        cls->Properties.push_back(std::move(prop));
    }
}

}  // namespace vt::script
