/*
 * Converts between a script value in memory, described by its Type, and a Variant, in both
 * directions. ValueToVariant reads the bytes at p according to the type's kind and integer width;
 * arrays of each kind become a Variant list built element by element. VariantToValue writes a
 * Variant into storage of the given type using the Variant's own conversions. Any kind with no
 * conversion, and a Class target whose Variant is neither empty, null nor by reference, throws
 * EVariantError.
 */
#include "platform/script/convert.h"

#include "platform/script/scriptref.h"
#include "platform/script/run_p.h"
#include "platform/script/types.h"
#include "platform/script/values.h"

#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"

namespace vt::script {

namespace {

// Marked noreturn so each switch can fall through to it after a break.
[[noreturn]] void Invalid()
{
    throw EVariantError(QStringLiteral("Invalid variant type conversion"));
}

// The text is passed through the ansi encoding and back, so an ansi string stores what that
// encoding gives back.
QString AnsiFit(const QString& s)
{
    return FromAnsi(ToAnsi(s));
}

}  // namespace

bool IsDateType(const Type* t)
{
    // Recognised only by name, so a float type under any other name is treated as a plain number.
    return t->Kind == TypeKind::Float &&
           (t->Name.compare(QLatin1StringView("TDateTime"), Qt::CaseInsensitive) == 0 ||
            t->Name.compare(QLatin1StringView("TDate"), Qt::CaseInsensitive) == 0 ||
            t->Name.compare(QLatin1StringView("TTime"), Qt::CaseInsensitive) == 0);
}

Variant ValueToVariant(const Type* t, const void* p)
{
    switch (t->Kind) {
    case TypeKind::Boolean: return Variant(*static_cast<const quint8*>(p) != 0);
    case TypeKind::Integer:
        switch (t->Int) {
        case IntKind::S8: return Variant(*static_cast<const qint8*>(p));
        case IntKind::U8: return Variant(*static_cast<const quint8*>(p));
        case IntKind::S16: return Variant(*static_cast<const qint16*>(p));
        case IntKind::U16: return Variant(*static_cast<const quint16*>(p));
        case IntKind::S32: return Variant(int(*static_cast<const qint32*>(p)));
        case IntKind::U32: return Variant(*static_cast<const quint32*>(p));
        case IntKind::S64: return Variant(static_cast<long long>(*static_cast<const qint64*>(p)));
        case IntKind::U64: return Variant(static_cast<unsigned long long>(*static_cast<const quint64*>(p)));
        }
        // An integer width outside the listed ones falls through to the conversion error.
        break;
    case TypeKind::Char: return Variant(QChar(*static_cast<const char16_t*>(p)));
    case TypeKind::AnsiChar:
        // The single stored byte is decoded from the ansi encoding into a one-character string.
        return Variant(FromAnsi(QByteArray(1, char(*static_cast<const quint8*>(p)))));
    case TypeKind::Enum: return Variant(int(ReadOrd(t, p)));
    case TypeKind::Float:
        if (IsDateType(t))
            return Variant::FromDate(*static_cast<const double*>(p));
        return t->Single ? Variant(*static_cast<const float*>(p)) : Variant(*static_cast<const double*>(p));
    case TypeKind::Currency: return Variant(Currency::FromScaled(*static_cast<const qint64*>(p)));
    case TypeKind::String: return Variant(*static_cast<const QString*>(p));
    case TypeKind::Variant: return *static_cast<const Variant*>(p);
    // Objects are stored as TScriptRef and leave as the raw object pointer; VariantToValue turns
    // it back with TScriptRef::Find.
    case TypeKind::Class: return Variant::FromPointer(static_cast<const TScriptRef*>(p)->Get());
    case TypeKind::Pointer:
    case TypeKind::Nil: return Variant::FromPointer(*static_cast<void* const*>(p));
    case TypeKind::DynArray:
    case TypeKind::StaticArray:
    case TypeKind::OpenArray: {
        // Dynamic arrays are stored as a pointer to their block, static arrays inline with a fixed
        // count, open arrays as data and count. Elements sit Elem->Size bytes apart, so three
        // Integers of size 4 are read at offsets 0, 4 and 8.
        const char* data;
        qint64 count;
        if (t->Kind == TypeKind::DynArray) {
            auto* a = *static_cast<DynArray* const*>(p);
            data = a ? static_cast<const char*>(a->Data()) : nullptr;
            count = DynLength(a);
        } else if (t->Kind == TypeKind::StaticArray) {
            data = static_cast<const char*>(p);
            count = t->Count();
        } else {
            auto* o = static_cast<const OpenArrayVal*>(p);
            data = static_cast<const char*>(o->Data);
            count = o->Count;
        }
        QList<Variant> items;
        items.reserve(count);
        for (qint64 i = 0; i < count; ++i)
            items.append(ValueToVariant(t->Elem, data + i * t->Elem->Size));
        return Variant(items);
    }
    default: break;
    }
    Invalid();
}

void VariantToValue(const Variant& v, const Type* t, void* p)
{
    switch (t->Kind) {
    case TypeKind::Boolean: *static_cast<quint8*>(p) = v.ToBoolean() ? 1 : 0; return;
    case TypeKind::Integer:
        // 64-bit values go through ToInt64, and U32 does too so values above the signed 32-bit
        // range, such as 4000000000, still fit before WriteOrd.
        if (t->Int == IntKind::S64 || t->Int == IntKind::U64)
            *static_cast<qint64*>(p) = v.ToInt64();
        else if (t->Int == IntKind::U32)
            WriteOrd(t, p, v.ToInt64());
        else
            WriteOrd(t, p, v.ToInteger());
        return;
    case TypeKind::Enum: WriteOrd(t, p, v.ToInteger()); return;
    case TypeKind::Char: {
        const QString s = v.ToString();
        *static_cast<char16_t*>(p) = s.isEmpty() ? 0 : s[0].unicode();
        return;
    }
    case TypeKind::AnsiChar: {
        const QByteArray b = ToAnsi(v.ToString());
        *static_cast<quint8*>(p) = b.isEmpty() ? 0 : quint8(b[0]);
        return;
    }
    case TypeKind::Float:
        WriteFloat(t, p, IsDateType(t) ? v.ToDateTime() : v.ToDouble());
        return;
    case TypeKind::Currency: *static_cast<qint64*>(p) = v.ToCurrency().Scaled(); return;
    case TypeKind::String:
        *static_cast<QString*>(p) = t->Str == StrKind::Ansi ? AnsiFit(v.ToString()) : v.ToString();
        return;
    case TypeKind::Variant: *static_cast<Variant*>(p) = v; return;
    case TypeKind::Class:
        // Empty or null clears the reference; a by-reference Variant is mapped back to the
        // object's reference.
        if (v.IsEmpty() || v.IsNull()) {
            *static_cast<TScriptRef*>(p) = TScriptRef();
            return;
        }
        if (v.IsByRef()) {
            *static_cast<TScriptRef*>(p) = TScriptRef::Find(v.ToPointer());
            return;
        }
        break;
    case TypeKind::Pointer:
        *static_cast<void**>(p) = v.IsEmpty() || v.IsNull() ? nullptr : v.ToPointer();
        return;
    case TypeKind::DynArray: {
        // Only an array Variant converts; any other value reaches the error.
        if (!v.IsArray())
            break;
        DynArray*& slot = *static_cast<DynArray**>(p);
        // The array is cut to zero length before being sized to the Variant's count, so each
        // element is written into freshly sized storage.
        DynSetLength(slot, t->Elem, 0);
        DynSetLength(slot, t->Elem, v.ArrayCount());
        for (int i = 0; i < v.ArrayCount(); ++i)
            VariantToValue(v.At(i), t->Elem, static_cast<char*>(slot->Data()) + qint64(i) * t->Elem->Size);
        return;
    }
    default: break;
    }
    Invalid();
}

}  // namespace vt::script
