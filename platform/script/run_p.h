#pragma once
// What the runner's sources share: reading and writing ordinals in their storage, the base of
// nodes that evaluate through an address, and the engine's error texts.

#include "platform/script/nodes.h"
#include "platform/script/runner.h"
#include "platform/script/values.h"

#include "platform/rtl/ansi.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"

#include <cstring>

namespace vt::script {

// A node whose value lies at an address; evaluation reads it from there.
class AddrNode : public Expr {
public:
    AddrNode(const Type* t, CodePos pos, bool lvalue) : Expr(t, pos), FLValue(lvalue) {}
    bool IsLValue() const override { return FLValue; }
    qint64 EvalInt(Ctx& c) const override { return ReadOrd(T, Address(c)); }
    double EvalFloat(Ctx& c) const override;
    QString EvalStr(Ctx& c) const override;
    void EvalInto(Ctx& c, void* dst) const override { CopyValue(T, dst, Address(c)); }

private:
    bool FLValue;
};

// What a reader of EvalInt alone may take in place of e: a retyped ordinal reads the same number
// as what it retypes, so the widening Integer -> Int64 around an index or an operand drops out.
ExprP PeelRetype(ExprP e);

// The engine's texts for its run-time errors.
QString TextIndexOutOfRange(qint64 index);
QString TextNilObject();
QString TextFreedObject();

// The object a reference holds; raises for nil and for freed objects.
void* LiveObject(Ctx& c, const void* refSlot, CodePos pos);

class TScriptRef;
// The class name of a live object as scripts see it.
QString DynamicClassName(const Runner& r, const TScriptRef& o);
// The live object is of the class or a descendant.
bool ObjectIsA(const Runner& r, const TScriptRef& o, const TPSCompileTimeClass* cls);

}  // namespace vt::script
