#pragma once
// What a host routine sees of a call from a script: its arguments, its result, the object of a
// method or property call, and the executor. Each value is reached through a TPSValueRef, a typed
// view of script memory that reads and writes with conversions (a var parameter's view is the
// caller's own variable).

#include "platform/script/scriptref.h"
#include "platform/script/types.h"
#include "platform/script/values.h"

#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vt::script {

class TPSExec;
class Runner;
class TPSRuntimeClass;
struct TPSExternalProcRec;

class TPSValueRef {
public:
    TPSValueRef() = default;
    TPSValueRef(const Type* t, void* p) : FType(t), FData(p) {}

    bool IsValid() const { return FType && FData; }
    const Type* GetType() const { return FType; }
    void* Data() const { return FData; }
    TPSBaseType BaseType() const { return FType ? FType->Base : btVoid; }
    TypeKind Kind() const { return FType ? FType->Kind : TypeKind::Void; }

    // Reading, converted by the Variant rules where the kinds differ.
    qint64 ToInt64() const;
    double ToDouble() const;
    bool ToBool() const;
    QString ToString() const;
    Currency ToCurrency() const;
    Variant ToVariant() const;
    TScriptRef ToObject() const;
    // A set's elements as a bit mask (element ordinal i is bit i).
    SetVal ToSet() const;
    // The items of a string, dynamic, static or open array (strings: characters).
    qint64 Length() const;
    TPSValueRef Item(qint64 i) const;
    QStringList ToStringList() const;
    QList<Variant> ToVariantList() const;
    // A record's field; invalid when there is none.
    TPSValueRef FieldByName(const QString& name) const;

    // Writing, converted to this value's type.
    void SetInt64(qint64 v) const;
    void SetDouble(double v) const;
    void SetBool(bool v) const;
    void SetString(const QString& v) const;
    void SetCurrency(Currency v) const;
    void SetVariant(const Variant& v) const;
    void SetObject(const TScriptRef& v) const;
    void SetSet(const SetVal& v) const;
    // A dynamic array's length (new items empty).
    void SetLength(qint64 n) const;
    // Copies other's value into this one, converting as an assignment would.
    void Assign(const TPSValueRef& other) const;

private:
    const Type* FType = nullptr;
    void* FData = nullptr;
};

class TPSCallContext;
// A host routine, method or property helper as the executor calls it.
using TPSNativeProc = std::function<void(TPSCallContext&)>;

// The argument list of the property write in progress: the value first, then the index
// arguments.
using TPSArgumentList = QList<TPSValueRef>;

class TPSCallContext {
public:
    TPSCallContext(const Signature& sig, quint8* block, const int* offsets, int resultOffset)
        : FSig(sig), FBlock(block), FOffsets(offsets), FResultOffset(resultOffset)
    {
    }

    int Count() const { return int(FSig.Params.size()); }
    // Parameter i (a var parameter's view is the caller's variable).
    TPSValueRef Param(int i) const;
    // The result; invalid for a procedure.
    TPSValueRef Result() const;
    // The object of a method call or property access; nil otherwise.
    const TScriptRef& Self() const { return FSelf; }
    // The class a constructor call names (TButton in TButton.Create); empty otherwise.
    const QString& ClassName() const { return FClassName; }
    TPSExec* Exec() const { return FExec; }
    const TPSExternalProcRec* Record() const { return FRec; }
    const Signature& Sig() const { return FSig; }

    qint64 Int(int i) const { return Param(i).ToInt64(); }
    double Float(int i) const { return Param(i).ToDouble(); }
    bool Bool(int i) const { return Param(i).ToBool(); }
    QString Str(int i) const { return Param(i).ToString(); }
    Variant Var(int i) const { return Param(i).ToVariant(); }
    TScriptRef Obj(int i) const { return Param(i).ToObject(); }

    void SetSelf(const TScriptRef& s) { FSelf = s; }
    void SetClassName(const QString& n) { FClassName = n; }
    void SetExec(TPSExec* e) { FExec = e; }
    void SetRecord(const TPSExternalProcRec* r) { FRec = r; }
    // The run in progress (the engine's own routines use it).
    Runner* GetRunner() const { return FRunner; }
    void SetRunner(Runner* r) { FRunner = r; }

private:
    const Signature& FSig;
    quint8* FBlock;
    const int* FOffsets;  // of each parameter in the block
    int FResultOffset;
    TScriptRef FSelf;
    QString FClassName;
    TPSExec* FExec = nullptr;
    const TPSExternalProcRec* FRec = nullptr;
    Runner* FRunner = nullptr;
};

}  // namespace vt::script
