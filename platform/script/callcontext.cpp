/*
 * Reads and writes script values in place through TPSValueRef, which pairs a type with the address
 * of the value. Each reader takes a direct path when the stored kind matches and otherwise
 * converts through ValueToVariant and the Variant rules. Each writer stores directly for a
 * matching kind and otherwise converts through VariantToValue. Most accessors throw EVariantError
 * on an invalid view, while Length and FieldByName return 0 or an invalid view instead.
 * TPSCallContext builds these views over a call block from per-parameter offsets.
 */
#include "platform/script/callcontext.h"

#include "platform/script/convert.h"
#include "platform/script/run_p.h"

namespace vt::script {

namespace {

// The shared failure path; being noreturn lets Item's default case end without a return value.
[[noreturn]] void NotThere()
{
    throw EVariantError(QStringLiteral("Invalid variant type conversion"));
}

}  // namespace

qint64 TPSValueRef::ToInt64() const
{
    if (!IsValid())
        NotThere();
    // Ordinal kinds are read as a plain integer without building a Variant.
    if (FType->IsOrdinal())
        return ReadOrd(FType, FData);
    return ValueToVariant(FType, FData).ToInt64();
}

double TPSValueRef::ToDouble() const
{
    if (!IsValid())
        NotThere();
    if (FType->Kind == TypeKind::Float)
        return ReadFloat(FType, FData);
    if (FType->IsInteger())
        return FType->Int == IntKind::U64 ? double(quint64(ReadOrd(FType, FData))) : double(ReadOrd(FType, FData));
    return ValueToVariant(FType, FData).ToDouble();
}

bool TPSValueRef::ToBool() const
{
    if (!IsValid())
        NotThere();
    if (FType->IsOrdinal())
        return ReadOrd(FType, FData) != 0;
    return ValueToVariant(FType, FData).ToBoolean();
}

QString TPSValueRef::ToString() const
{
    if (!IsValid())
        NotThere();
    if (FType->Kind == TypeKind::String)
        return *static_cast<const QString*>(FData);
    return ValueToVariant(FType, FData).ToString();
}

Currency TPSValueRef::ToCurrency() const
{
    if (!IsValid())
        NotThere();
    // Currency is stored as its scaled 64-bit integer, so FromScaled rebuilds it with no rounding.
    if (FType->Kind == TypeKind::Currency)
        return Currency::FromScaled(*static_cast<const qint64*>(FData));
    return ValueToVariant(FType, FData).ToCurrency();
}

Variant TPSValueRef::ToVariant() const
{
    if (!IsValid())
        NotThere();
    return ValueToVariant(FType, FData);
}

TScriptRef TPSValueRef::ToObject() const
{
    if (!IsValid())
        NotThere();
    // A class slot holds the reference itself; otherwise only a Variant carrying a pointer is
    // looked up, and anything else gives a nil reference.
    if (FType->Kind == TypeKind::Class)
        return *static_cast<const TScriptRef*>(FData);
    const Variant v = ValueToVariant(FType, FData);
    return v.IsByRef() ? TScriptRef::Find(v.ToPointer()) : TScriptRef();
}

SetVal TPSValueRef::ToSet() const
{
    // Sets have no Variant fallback: any other kind throws.
    if (!IsValid() || FType->Kind != TypeKind::Set)
        NotThere();
    return *static_cast<const SetVal*>(FData);
}

qint64 TPSValueRef::Length() const
{
    // Returning 0 for an invalid view or an itemless kind makes loops over Length run zero times.
    if (!IsValid())
        return 0;
    switch (FType->Kind) {
    case TypeKind::String: return static_cast<const QString*>(FData)->size();
    case TypeKind::DynArray: return DynLength(*static_cast<DynArray* const*>(FData));
    case TypeKind::StaticArray: return FType->Count();
    case TypeKind::OpenArray: return static_cast<const OpenArrayVal*>(FData)->Count;
    case TypeKind::Variant: {
        const Variant& v = *static_cast<const Variant*>(FData);
        return v.IsArray() ? v.ArrayCount() : 0;
    }
    default: return 0;
    }
}

TPSValueRef TPSValueRef::Item(qint64 i) const
{
    // An invalid view has length 0, so every index raises out-of-range here. Only the three array
    // kinds produce item views; any other kind reaches NotThere.
    if (i < 0 || i >= Length())
        RaiseScriptError(ErOutOfRange, TextIndexOutOfRange(i), SrcPos());
    switch (FType->Kind) {
    case TypeKind::DynArray: {
        DynArray* a = *static_cast<DynArray* const*>(FData);
        // An item is found by byte offset: with 8-byte elements, item 3 starts 24 bytes past the
        // array's data.
        return TPSValueRef(FType->Elem, static_cast<char*>(a->Data()) + i * FType->Elem->Size);
    }
    case TypeKind::StaticArray: return TPSValueRef(FType->Elem, static_cast<char*>(FData) + i * FType->Elem->Size);
    case TypeKind::OpenArray: {
        auto* o = static_cast<const OpenArrayVal*>(FData);
        return TPSValueRef(FType->Elem, static_cast<char*>(o->Data) + i * FType->Elem->Size);
    }
    default: NotThere();
    }
}

QStringList TPSValueRef::ToStringList() const
{
    QStringList out;
    const qint64 n = Length();
    for (qint64 i = 0; i < n; ++i)
        out << Item(i).ToString();
    return out;
}

QList<Variant> TPSValueRef::ToVariantList() const
{
    QList<Variant> out;
    // A Variant that holds an array hands back its own items rather than being walked through
    // Item.
    if (Kind() == TypeKind::Variant)
        return static_cast<const Variant*>(FData)->Items();
    const qint64 n = Length();
    for (qint64 i = 0; i < n; ++i)
        out << Item(i).ToVariant();
    return out;
}

TPSValueRef TPSValueRef::FieldByName(const QString& name) const
{
    // Anything but a record, or an unknown field name, gives an invalid view rather than an error.
    if (!IsValid() || FType->Kind != TypeKind::Record)
        return {};
    const Field* f = FType->FindField(name);
    return f ? TPSValueRef(f->T, static_cast<char*>(FData) + f->Offset) : TPSValueRef();
}

void TPSValueRef::SetInt64(qint64 v) const
{
    if (!IsValid())
        NotThere();
    // Non-ordinal targets get the value as a Variant so VariantToValue applies the same
    // conversions as a script assignment.
    if (FType->IsOrdinal())
        WriteOrd(FType, FData, v);
    else
        VariantToValue(Variant(static_cast<long long>(v)), FType, FData);
}

void TPSValueRef::SetDouble(double v) const
{
    if (!IsValid())
        NotThere();
    if (FType->Kind == TypeKind::Float)
        WriteFloat(FType, FData, v);
    else
        VariantToValue(Variant(v), FType, FData);
}

void TPSValueRef::SetBool(bool v) const
{
    if (!IsValid())
        NotThere();
    // A Boolean occupies one byte holding 0 or 1.
    if (FType->Kind == TypeKind::Boolean)
        *static_cast<quint8*>(FData) = v ? 1 : 0;
    else
        VariantToValue(Variant(v), FType, FData);
}

void TPSValueRef::SetString(const QString& v) const
{
    if (!IsValid())
        NotThere();
    // Ansi strings take the Variant path so their conversion is applied; other strings are
    // assigned directly.
    if (FType->Kind == TypeKind::String && FType->Str != StrKind::Ansi)
        *static_cast<QString*>(FData) = v;
    else
        VariantToValue(Variant(v), FType, FData);
}

void TPSValueRef::SetCurrency(Currency v) const
{
    if (!IsValid())
        NotThere();
    if (FType->Kind == TypeKind::Currency)
        *static_cast<qint64*>(FData) = v.Scaled();
    else
        VariantToValue(Variant(v), FType, FData);
}

void TPSValueRef::SetVariant(const Variant& v) const
{
    if (!IsValid())
        NotThere();
    VariantToValue(v, FType, FData);
}

void TPSValueRef::SetObject(const TScriptRef& v) const
{
    if (!IsValid())
        NotThere();
    if (FType->Kind == TypeKind::Class)
        *static_cast<TScriptRef*>(FData) = v;
    else
        VariantToValue(Variant::FromPointer(v.Get()), FType, FData);
}

void TPSValueRef::SetSet(const SetVal& v) const
{
    if (!IsValid() || FType->Kind != TypeKind::Set)
        NotThere();
    *static_cast<SetVal*>(FData) = v;
}

void TPSValueRef::SetLength(qint64 n) const
{
    if (!IsValid() || FType->Kind != TypeKind::DynArray)
        NotThere();
    // The array pointer is passed by reference so DynSetLength can replace the array the slot
    // points to.
    DynSetLength(*static_cast<DynArray**>(FData), FType->Elem, n);
}

void TPSValueRef::Assign(const TPSValueRef& other) const
{
    if (!IsValid() || !other.IsValid())
        NotThere();
    // Matching types are copied with CopyValue; differing types are converted by a round trip
    // through a Variant.
    if (SameType(FType, other.FType)) {
        CopyValue(FType, FData, other.FData);
        return;
    }
    VariantToValue(ValueToVariant(other.FType, other.FData), FType, FData);
}

TPSValueRef TPSCallContext::Param(int i) const
{
    // An index outside the signature gives an invalid view, not an exception.
    if (i < 0 || i >= Count())
        return {};
    const ParamInfo& p = FSig.Params[size_t(i)];
    quint8* slot = FBlock + FOffsets[i];
    // A parameter passed by pointer has the caller's variable's address in its slot, so the view
    // is taken through that address.
    if (PassKindOf(p) == PassKind::Pointer)
        return TPSValueRef(p.T, *reinterpret_cast<void**>(slot));
    return TPSValueRef(p.T, slot);
}

TPSValueRef TPSCallContext::Result() const
{
    // A negative result offset or a signature without a result type gives an invalid view.
    if (FResultOffset < 0 || !FSig.Result)
        return {};
    return TPSValueRef(FSig.Result, FBlock + FResultOffset);
}

}  // namespace vt::script
