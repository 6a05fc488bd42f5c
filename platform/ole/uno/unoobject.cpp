/*
 * Wraps one UNO value of the office, an interface reference or a struct, so that it can be read,
 * written and called by name. Construction builds an Invocation adapter around the value, and each
 * get, set or call first maps the caller's spelling to the member's exact name through that
 * adapter. Results pass through FromAny, which wraps interfaces and structs in new TUnoObjects
 * that share the same office, and arguments pass through ToAny. UNO exceptions from any step come
 * out as automation errors through Guarded. Each wrapper holds the office, so the office runs
 * while any wrapper lives.
 */
#include "platform/ole/uno/unoobject.h"

#include "platform/ole/uno/unooffice.h"
#include "platform/ole/uno/unotext.h"

#include <com/sun/star/beans/XMaterialHolder.hpp>
#include <com/sun/star/reflection/XIdlClass.hpp>
#include <cppuhelper/exc_hlp.hxx>

#include <limits>

namespace vt::ole::uno {

using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::TypeClass;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

namespace {

// Runs a UNO call, turning its exceptions into automation errors.
template <typename F>
auto Guarded(F&& ACall) -> decltype(ACall())
{
    // Returns whatever the lambda returns, so callers with nothing to give back return 0.
    // EOleError raised inside the lambda is not a UNO exception and passes through as it is.
    // CaughtUnoException reads the exception being handled, so it must run inside this catch.
    try {
        return ACall();
    } catch (const css::uno::Exception&) {
        throw CaughtUnoException();
    }
}

}  // namespace

TUnoObject::TUnoObject(std::shared_ptr<TUnoOffice> AOffice, const Any& AValue, QString AName, bool AServiceManager)
    : FOffice(std::move(AOffice)), FValue(AValue), FName(std::move(AName)), FServiceManager(AServiceManager)
{
    // The Invocation factory takes the value as its single argument. A missing XInvocation2 or
    // XExactName makes UNO_QUERY_THROW raise, which Guarded turns into EOleException, so a
    // constructed object always has both.
    Guarded([&] {
        Sequence<Any> args(&FValue, 1);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        FInvocation.set(FOffice->Invocation()->createInstanceWithArguments(args), UNO_QUERY_THROW);
#pragma GCC diagnostic pop
        FExact.set(FInvocation, UNO_QUERY_THROW);
        return 0;
    });
}

// Sets go through FInvocation and not FValue, so the current contents of a struct are read back
// from the adapter through XMaterialHolder. An interface, or a struct whose adapter holds no
// material, is returned as first wrapped.
Any TUnoObject::Value() const
{
    const TypeClass kind = FValue.getValueTypeClass();
    if (kind == css::uno::TypeClass_STRUCT || kind == css::uno::TypeClass_EXCEPTION) {
        Reference<css::beans::XMaterialHolder> holder(FInvocation, UNO_QUERY);
        if (holder.is())
            return Guarded([&] { return holder->getMaterial(); });
    }
    return FValue;
}

// An empty exact name means no member matches in any case, and this is reported before anything
// reaches the office. For example, "setstring" resolves to "setString", and "noSuchMethod" raises
// the "not supported" error.
QString TUnoObject::ExactName(const QString& AName) const
{
    const rtl::OUString exact = Guarded([&] { return FExact->getExactName(ToOUString(AName)); });
    if (exact.isEmpty())
        throw EOleError(QStringLiteral("Method '%1' not supported by automation object").arg(AName));
    return ToQString(exact);
}

// With arguments, a read is a call. The arguments are copied because Invoke may write out
// parameters back into them.
OleVariant TUnoObject::GetProp(const QString& AName, const QList<OleVariant>& AArgs)
{
    if (!AArgs.isEmpty()) {
        QList<OleVariant> args = AArgs;
        return Invoke(AName, args);
    }
    const QString exact = ExactName(AName);
    const rtl::OUString name = ToOUString(exact);
    // Without arguments, a property is read when one exists; otherwise the member is called with
    // no arguments, so Get("getWidth") works too.
    const Any value = Guarded([&] {
        if (FInvocation->hasProperty(name))
            return FInvocation->getValue(name);
        Sequence<sal_Int16> outIndex;
        Sequence<Any> outValues;
        return FInvocation->invoke(name, Sequence<Any>(), outIndex, outValues);
    });
    return FromAny(value, exact);
}

void TUnoObject::SetProp(const QString& AName, const OleVariant& AValue)
{
    // The name is resolved and the value converted before the call, so a name or conversion error
    // keeps its own message and is not wrapped as a UNO failure.
    const rtl::OUString name = ToOUString(ExactName(AName));
    const Any value = ToAny(AValue);
    Guarded([&] {
        FInvocation->setValue(name, value);
        return 0;
    });
}

OleVariant TUnoObject::Invoke(const QString& AName, QList<OleVariant>& AArgs)
{
    // Only the object marked as the service manager answers this name, matched in any case.
    if (FServiceManager && AName.compare(QStringLiteral("Bridge_GetStruct"), Qt::CaseInsensitive) == 0) {
        // The Windows bridge's own method: a new struct of the named type, to be filled in.
        if (AArgs.size() != 1)
            throw EOleError(QStringLiteral("Bridge_GetStruct takes the struct's type name"));
        const QString type = AArgs.first().ToString();
        const Any value = Guarded([&] {
            // An unknown type name gives an empty class reference and fails the same way as an
            // interface name such as XDesktop does.
            Reference<css::reflection::XIdlClass> cls = FOffice->Reflection()->forName(ToOUString(type));
            if (!cls.is() || cls->getTypeClass() != css::uno::TypeClass_STRUCT)
                throw EOleError(QStringLiteral("%1 is not a UNO struct").arg(type));
            Any made;
            cls->createObject(made);
            return made;
        });
        return FromAny(value, type);
    }

    const QString exact = ExactName(AName);
    const rtl::OUString name = ToOUString(exact);
    // Arguments are converted in order. One that cannot be converted raises before the office is
    // called.
    Sequence<Any> args(sal_Int32(AArgs.size()));
    Any* items = args.getArray();
    for (qsizetype i = 0; i < AArgs.size(); ++i)
        items[i] = ToAny(AArgs[i]);
    Sequence<sal_Int16> outIndex;
    Sequence<Any> outValues;
    const Any result = Guarded([&] {
        // A name that is only a property and is called with no arguments is read instead of
        // invoked, so Call("Sheets") behaves like Get("Sheets").
        if (!FInvocation->hasMethod(name) && FInvocation->hasProperty(name) && args.getLength() == 0)
            return FInvocation->getValue(name);
        return FInvocation->invoke(name, args, outIndex, outValues);
    });
    // outIndex gives the argument positions of the out parameters, and outValues holds their
    // values in the same order. Positions outside the caller's list are skipped. Each value is
    // named after the method and its position, for example "createObject#0".
    for (sal_Int32 i = 0; i < outIndex.getLength(); ++i) {
        const sal_Int16 index = outIndex[i];
        if (index >= 0 && index < AArgs.size())
            AArgs[index] = FromAny(outValues[i], exact + u'#' + QString::number(index));
    }
    return FromAny(result, exact);
}

// AName becomes the name of any wrapper made here. Array items extend it as name[0], name[1] and
// so on.
OleVariant TUnoObject::FromAny(const Any& AValue, const QString& AName) const
{
    switch (AValue.getValueTypeClass()) {
    case css::uno::TypeClass_VOID:
        return OleVariant();
    case css::uno::TypeClass_BOOLEAN:
        return OleVariant(*static_cast<const sal_Bool*>(AValue.getValue()) != 0);
    case css::uno::TypeClass_BYTE:
    case css::uno::TypeClass_SHORT:
    case css::uno::TypeClass_UNSIGNED_SHORT:
    case css::uno::TypeClass_LONG:
    case css::uno::TypeClass_UNSIGNED_LONG:
    // Every signed integer type, and the smaller unsigned ones, widen losslessly into sal_Int64
    // through >>=.
    case css::uno::TypeClass_HYPER: {
        sal_Int64 v = 0;
        AValue >>= v;
        return OleVariant(qint64(v));
    }
    case css::uno::TypeClass_UNSIGNED_HYPER: {
        sal_uInt64 v = 0;
        AValue >>= v;
        return OleVariant(qint64(v));
    }
    case css::uno::TypeClass_FLOAT:
    case css::uno::TypeClass_DOUBLE: {
        double v = 0;
        AValue >>= v;
        return OleVariant(v);
    }
    case css::uno::TypeClass_CHAR:
        // A single UTF-16 unit becomes a one-character text.
        return OleVariant(QString(QChar(*static_cast<const sal_Unicode*>(AValue.getValue()))));
    case css::uno::TypeClass_STRING: {
        rtl::OUString v;
        AValue >>= v;
        return OleVariant(ToQString(v));
    }
    case css::uno::TypeClass_TYPE: {
        css::uno::Type v;
        AValue >>= v;
        return OleVariant(ToQString(v.getTypeName()));
    }
    case css::uno::TypeClass_ENUM:
        // An enumeration arrives as its 32-bit value. For example, FontSlant ITALIC reads as 2.
        return OleVariant(qint64(*static_cast<const sal_Int32*>(AValue.getValue())));
    case css::uno::TypeClass_SEQUENCE: {
        // The Converter turns a sequence of any element type, such as strings, into a sequence of
        // Any, so one loop handles them all. Each item is converted recursively.
        const Any items = Guarded([&] {
            return FOffice->Converter()->convertTo(AValue, cppu::UnoType<Sequence<Any>>::get());
        });
        Sequence<Any> seq;
        items >>= seq;
        QList<OleVariant> list;
        list.reserve(seq.getLength());
        for (sal_Int32 i = 0; i < seq.getLength(); ++i)
            list.append(FromAny(seq[i], AName + u'[' + QString::number(i) + u']'));
        return OleVariant(list);
    }
    case css::uno::TypeClass_INTERFACE: {
        Reference<css::uno::XInterface> ref;
        AValue >>= ref;
        // A null reference is returned as an empty value rather than as an object.
        if (!ref.is())
            return OleVariant();
        return OleVariant(TDispatchPtr(std::make_shared<TUnoObject>(FOffice, AValue, AName)));
    }
    case css::uno::TypeClass_STRUCT:
    case css::uno::TypeClass_EXCEPTION:
        // Structs and exceptions are wrapped as objects so that their fields can be reached by
        // name.
        return OleVariant(TDispatchPtr(std::make_shared<TUnoObject>(FOffice, AValue, AName)));
    default:
        throw EOleError(QStringLiteral("%1 gives a value of the UNO type %2, which automation does not carry")
                            .arg(AName, ToQString(AValue.getValueTypeName())));
    }
}

Any TUnoObject::ToAny(const OleVariant& AValue) const
{
    switch (AValue.Kind()) {
    case OleVariant::okEmpty:
        return Any();
    case OleVariant::okBool:
        return Any(AValue.ToBool());
    case OleVariant::okInt: {
        const qint64 v = AValue.ToInt64();
        // The smallest type that holds the value is chosen. For example, 14 goes as sal_Int8, 300
        // as sal_Int16, 0xFF8000 (16744448) as sal_Int32 and 2^40 as sal_Int64.
        if (v >= std::numeric_limits<sal_Int8>::min() && v <= std::numeric_limits<sal_Int8>::max())
            return Any(sal_Int8(v));
        if (v >= std::numeric_limits<sal_Int16>::min() && v <= std::numeric_limits<sal_Int16>::max())
            return Any(sal_Int16(v));
        if (v >= std::numeric_limits<sal_Int32>::min() && v <= std::numeric_limits<sal_Int32>::max())
            return Any(sal_Int32(v));
        return Any(sal_Int64(v));
    }
    case OleVariant::okDouble:
        return Any(AValue.ToDouble());
    case OleVariant::okString:
        return Any(ToOUString(AValue.ToString()));
    case OleVariant::okDispatch: {
        // Only objects made by this code can be passed back to the office. Their Value gives the
        // UNO value, including a struct's changed fields.
        const auto object = std::dynamic_pointer_cast<TUnoObject>(AValue.ToDispatch());
        if (!object)
            throw EOleError(QStringLiteral("%1 is not an object of this office").arg(AValue.DebugText()));
        return object->Value();
    }
    case OleVariant::okArray: {
        // An array becomes a Sequence<Any>, with each item converted recursively, so structs
        // inside arrays keep their changes.
        Sequence<Any> seq(sal_Int32(AValue.Items().size()));
        Any* items = seq.getArray();
        for (qsizetype i = 0; i < AValue.Items().size(); ++i)
            items[i] = ToAny(AValue.Items()[i]);
        return Any(seq);
    }
    }
    // Reached only for a Kind outside the enumeration.
    return Any();
}

}  // namespace vt::ole::uno
