#pragma once
// Describing classes to the registry: registration blocks and the templates that turn a C++
// class's members into published properties, events, fields and methods. Include this header only
// in registration files; other code includes classregistry.h or typinfo.h.
//
//   VT_RTTI_REGISTRATION(db)
//   {
//       rtti::Class<TDataSet>(r, "TDataSet", "DB").Parent("TComponent")
//           .Property("Active", &TDataSet::Active, &TDataSet::SetActive)
//           .Property("RecordCount", &TDataSet::RecordCount).Public()
//           .Event("AfterOpen", &TDataSet::AfterOpen, "TDataSetNotifyEvent", "DataSet")
//           .Method("Locate", &TDataSet::Locate, "KeyFields, KeyValues, Options = []");
//   }
//
// Parameter lists name the C++ parameters in order, each "Name", "Name: TypeName" (a Delphi type
// that the C++ type does not tell, as TDateTime for a double) or "Name = default" (nil, [],
// numbers, True, False, 'text'). Flags follow the C++ parameter: T& of a non-object is var,
// const T& is const, an object (pointer or reference) is passed by address.
//
// An object parameter refuses nil unless the registration gives nil a meaning there: a parameter
// whose default is nil takes it, and .AcceptsNil("Name") names others (see AcceptsNil). Property
// setters likewise; public fields take nil.
//
// A static function is a class method; what the registry says of a method follows the class
// library, not the C++ form, so a method the library publishes on its objects whose C++ form is
// static is marked .OfInstance().

#include "platform/rtti/classregistry.h"
#include "platform/rtti/convert.h"

#include "platform/rtl/variant.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

// Defines a registration block. Id orders the blocks (a family of a class names itself after the
// class's block, "genel_mesaj" after "genel") and names the symbol "vt_rtti_link_<Id>" that a
// library whose block sits in a file of its own asks the linker to keep (vt_rtti_link in
// cmake/Vt.cmake). In the block, r is the registrar.
#define VT_RTTI_REGISTRATION(Id)                                                                   \
    static void VtRttiRegistration_##Id(::vt::rtti::TRegistrar& r);                               \
    static const ::vt::rtti::TRegistrationEntry VtRttiEntry_##Id(#Id, &VtRttiRegistration_##Id);  \
    extern "C" void vt_rtti_link_##Id() {}                                                         \
    static void VtRttiRegistration_##Id([[maybe_unused]] ::vt::rtti::TRegistrar& r)

namespace vt::rtti {

namespace detail {

// One entry of a parameter list text.
struct TParamDecl {
    QString Name;
    QString TypeName;
    bool HasDefault = false;
    Variant Default;
    // The default is nil.
    bool NilDefault = false;
};
QList<TParamDecl> ParseParamList(const char* AText);

// Calls ACall with the arguments made from AArgs, writes var arguments back, gives the result.
template <class... A, class F, size_t... I>
TValue CallWithValues(F&& ACall, QList<TValue>& AArgs, std::index_sequence<I...>)
{
    if (AArgs.size() != qsizetype(sizeof...(A)))
        throw EInvocationError(QStringLiteral("Parameter count mismatch"));
    std::tuple<typename TArg<A>::THolder...> holders{typename TArg<A>::THolder(AArgs[I])...};
    using R = decltype(ACall(std::get<I>(holders).Get()...));
    TValue result;
    if constexpr (std::is_void_v<R>)
        ACall(std::get<I>(holders).Get()...);
    else
        result = ResultToValue<R>(ACall(std::get<I>(holders).Get()...));
    (std::get<I>(holders).WriteBack(AArgs[I]), ...);
    return result;
}

template <class... A, class F>
TValue CallWithValues(F&& ACall, QList<TValue>& AArgs)
{
    return CallWithValues<A...>(std::forward<F>(ACall), AArgs, std::index_sequence_for<A...>{});
}

// The type a parameter list names for a parameter of the C++ type D: the registry's type of that
// name; for a handler (a std::function) a method type made from its C++ signature when no event
// has made one of that name yet.
template <class D>
struct TNamedParamType {
    static const TTypeInfo* Get(const QString& AName) { return FindType(AName); }
};
template <class R, class... A>
struct TNamedParamType<std::function<R(A...)>> {
    static const TTypeInfo* Get(const QString& AName);
};
template <class D>
const TTypeInfo* NamedParamType(const QString& AName)
{
    return TNamedParamType<D>::Get(AName);
}

// The parameters of a C++ signature named by a parameter list text; a list that does not fit is
// noted as a problem of AWhat.
template <class... A>
QList<TRttiParameter> MakeParams(const QList<TParamDecl>& ADecls, const QString& AWhat)
{
    QList<TRttiParameter> params;
    const QList<TParamFlags> flags = {TArg<A>::Flags()...};
    const QList<const TTypeInfo*> types = {TArg<A>::Type()...};
    const QList<const TTypeInfo* (*)(const QString&)> named = {&NamedParamType<typename TArg<A>::D>...};
    if (ADecls.size() != flags.size()) {
        TRegistrar().Problem(QStringLiteral("%1: %2 parameter names for %3 parameters")
                                 .arg(AWhat).arg(ADecls.size()).arg(flags.size()));
    }
    for (int i = 0; i < flags.size(); ++i) {
        TRttiParameter p;
        p.Flags = flags[i];
        p.ParamType = types[i];
        if (i < ADecls.size()) {
            p.Name = ADecls[i].Name;
            if (!ADecls[i].TypeName.isEmpty())
                p.ParamType = named[i](ADecls[i].TypeName);
            p.HasDefault = ADecls[i].HasDefault;
            p.Default = ADecls[i].Default;
            // A caller that leaves the parameter out passes nil, so the method takes nil there.
            p.AcceptsNil = ADecls[i].NilDefault;
        } else {
            p.Name = QStringLiteral("A%1").arg(i + 1);
        }
        params.append(p);
    }
    return params;
}

// The call signatures a description accepts.
template <class F>
struct TFunction;
template <class R, class B, class... A>
struct TFunction<R (B::*)(A...)> {
    using Result = R;
    using Class = B;
    static constexpr bool IsMember = true;
    template <class C, class F>
    static TValue Call(F AFunction, C& ASelf, QList<TValue>& AArgs)
    {
        return CallWithValues<A...>([&](auto&&... args) -> R { return (ASelf.*AFunction)(std::forward<decltype(args)>(args)...); }, AArgs);
    }
    static QList<TRttiParameter> Params(const QList<TParamDecl>& ADecls, const QString& AWhat)
    {
        return MakeParams<A...>(ADecls, AWhat);
    }
};
template <class R, class B, class... A>
struct TFunction<R (B::*)(A...) const> : TFunction<R (B::*)(A...)> {
    template <class C, class F>
    static TValue Call(F AFunction, C& ASelf, QList<TValue>& AArgs)
    {
        return CallWithValues<A...>([&](auto&&... args) -> R { return (ASelf.*AFunction)(std::forward<decltype(args)>(args)...); }, AArgs);
    }
};
template <class R, class B, class... A>
struct TFunction<R (B::*)(A...) noexcept> : TFunction<R (B::*)(A...)> {};
template <class R, class B, class... A>
struct TFunction<R (B::*)(A...) const noexcept> : TFunction<R (B::*)(A...) const> {};
template <class R, class... A>
struct TFunction<R (*)(A...)> {
    using Result = R;
    static constexpr bool IsMember = false;
    template <class F>
    static TValue Call(F AFunction, QList<TValue>& AArgs)
    {
        return CallWithValues<A...>([&](auto&&... args) -> R { return AFunction(std::forward<decltype(args)>(args)...); }, AArgs);
    }
    static QList<TRttiParameter> Params(const QList<TParamDecl>& ADecls, const QString& AWhat)
    {
        return MakeParams<A...>(ADecls, AWhat);
    }
};
template <class R, class... A>
struct TFunction<R (*)(A...) noexcept> : TFunction<R (*)(A...)> {};

// A lambda whose first parameter is the object (C& or const C&) acts as a method of C.
template <class L>
struct TSelfLambda;
template <class R, class L, class S, class... A>
struct TSelfLambda<R (L::*)(S, A...) const> {
    using Result = R;
    using Self = std::remove_cvref_t<S>;
    template <class F>
    static TValue Call(const F& AFunction, Self& ASelf, QList<TValue>& AArgs)
    {
        return CallWithValues<A...>([&](auto&&... args) -> R { return AFunction(ASelf, std::forward<decltype(args)>(args)...); }, AArgs);
    }
    static QList<TRttiParameter> Params(const QList<TParamDecl>& ADecls, const QString& AWhat)
    {
        return MakeParams<A...>(ADecls, AWhat);
    }
};

// A handler kept in an event slot that runs a TMethod given from outside C++.
template <class Sig>
struct TEventThunk;
template <class R, class... A>
struct TEventThunk<R(A...)> {
    TMethod Method;
    const TTypeInfo* ResultType = nullptr;

    R operator()(A... args) const
    {
        QList<TValue> values{TArg<A>::ToValue(args)...};
        TValue result = Method.Invoke(values);
        if (values.size() == qsizetype(sizeof...(A)))
            WriteBack(values, std::forward_as_tuple(args...), std::index_sequence_for<A...>{});
        if constexpr (!std::is_void_v<R>)
            return TConvert<std::remove_cvref_t<R>>::FromValue(result);
    }

private:
    template <class Tuple, size_t... I>
    static void WriteBack(const QList<TValue>& AValues, Tuple&& AArgs, std::index_sequence<I...>)
    {
        (TArg<A>::Assign(std::get<I>(AArgs), AValues[I]), ...);
    }
};

// Reads and writes one event slot (a std::function member) as a TMethod.
template <class Sig>
struct TEventSlot;
template <class R, class... A>
struct TEventSlot<R(A...)> {
    using Function = std::function<R(A...)>;

    static TValue Read(const Function& ASlot, const TTypeInfo* AType)
    {
        if (!ASlot)
            return TValue::FromMethod(TMethod(), AType);
        if (const auto* thunk = ASlot.template target<TEventThunk<R(A...)>>())
            return TValue::FromMethod(thunk->Method, AType);
        // A handler set in C++: its callable's type is its code, the slot its data, and the handler
        // itself travels along so that writing the value back restores exactly it.
        auto native = std::make_shared<const Function>(ASlot);
        TMethod::TInvoker invoke = [native](QList<TValue>& AArgs) {
            return CallWithValues<A...>([&](auto&&... args) -> R { return (*native)(std::forward<decltype(args)>(args)...); }, AArgs);
        };
        return TValue::FromMethod(
            TMethod::FromNative(&ASlot.target_type(), &ASlot, std::move(invoke), native, typeid(Function)), AType);
    }

    static void Write(Function& ASlot, const TValue& AValue)
    {
        const TMethod method = AValue.AsMethod();
        if (!method.Assigned())
            ASlot = nullptr;
        else if (method.NativeType() && *method.NativeType() == typeid(Function))
            ASlot = *static_cast<const Function*>(method.Native().get());
        else
            ASlot = TEventThunk<R(A...)>{method};
    }

    static QList<TRttiParameter> Params(const QList<TParamDecl>& ADecls, const QString& AWhat)
    {
        return MakeParams<A...>(ADecls, AWhat);
    }
    static const TTypeInfo* Result() { return ResultType<R>(); }
};

template <class R, class... A>
const TTypeInfo* TNamedParamType<std::function<R(A...)>>::Get(const QString& AName)
{
    if (const TTypeInfo* known = FindType(AName); known && known->Kind() == tkMethod)
        return known;
    QList<TParamDecl> decls;
    for (size_t i = 0; i < sizeof...(A); ++i) {
        TParamDecl decl;
        decl.Name = i == 0 ? QStringLiteral("Sender") : QStringLiteral("A%1").arg(i + 1);
        decls.append(decl);
    }
    return TRegistrar().MethodType(AName, MakeParams<A...>(decls, AName), ResultType<R>());
}

template <class T>
struct TIsFunction : std::false_type {};
template <class Sig>
struct TIsFunction<std::function<Sig>> : std::true_type {
    using Signature = Sig;
};

// The object a member is called on; raises EInvalidCast when it is not a C.
template <class C>
C& SelfOf(const TObjectRef& AObject)
{
    C* self = AObject.As<C>();
    if (!self)
        ThrowInvalidCast();
    return *self;
}

}  // namespace detail

// An event handler passed as a parameter (a std::function): a handler given from outside C++ runs
// through its TMethod, one read from C++ travels whole. The parameter list names its method type
// ("KeyPress: TKeyPressEvent").
template <class R, class... A>
struct TConvert<std::function<R(A...)>> {
    using Slot = detail::TEventSlot<R(A...)>;
    static constexpr bool IsArray = false;
    static const TTypeInfo* TypeInfo() { return nullptr; }
    static TValue ToValue(const std::function<R(A...)>& AValue) { return Slot::Read(AValue, TypeInfo()); }
    static std::function<R(A...)> FromValue(const TValue& AValue)
    {
        std::function<R(A...)> handler;
        Slot::Write(handler, AValue);
        return handler;
    }
};

// --- describing a class ---------------------------------------------------------------------------

template <class C>
class TClassBuilder {
public:
    TClassBuilder(TRegistrar& ARegistrar, TRttiClass& AClass) : FRegistrar(ARegistrar), FClass(AClass) {}

    TRttiClass& Class() const { return FClass; }

    TClassBuilder& Unit(const char* AUnit)
    {
        FRegistrar.SetUnit(FClass, QString::fromLatin1(AUnit));
        return *this;
    }
    TClassBuilder& Parent(const char* AParent)
    {
        FRegistrar.SetParent(FClass, QString::fromLatin1(AParent));
        return *this;
    }
    // No objects are made of the class by name.
    TClassBuilder& Abstract()
    {
        FRegistrar.SetFactory(FClass, nullptr);
        return *this;
    }
    // Objects of the class are made so (the family gives them their owner).
    template <class F>
    TClassBuilder& Factory(F AMake)
    {
        FRegistrar.SetFactory(FClass, [AMake](const TObjectRef& AOwner) {
            TObjectRef made = TObjectRef::Of(AMake());
            if (!AOwner.IsNil()) {
                const auto setOwner = TRegistrar().Family(*made.RootType()).SetOwner;
                if (setOwner)
                    setOwner(made.Root(), AOwner);
            }
            return made;
        });
        return *this;
    }

    // A read-only property: a const member function, or a lambda taking the object.
    template <class G>
    TClassBuilder& Property(const char* AName, G AGetter)
    {
        return Property(AName, AGetter, nullptr);
    }
    // A property with a getter and a setter (member functions or lambdas; nullptr: none).
    template <class G, class S>
    TClassBuilder& Property(const char* AName, G AGetter, S ASetter)
    {
        using R = decltype(Get(std::declval<C&>(), AGetter));
        TRttiProperty::TGetter getter = [AGetter](const TObjectRef& o) {
            return ResultToValue<R>(Get(detail::SelfOf<C>(o), AGetter));
        };
        TRttiProperty::TSetter setter;
        if constexpr (!std::is_null_pointer_v<S>)
            setter = [ASetter](const TObjectRef& o, const TValue& v) { Set(detail::SelfOf<C>(o), ASetter, v); };
        FLastProperty = &FRegistrar.AddProperty(FClass, QString::fromLatin1(AName), std::move(getter), std::move(setter),
                                                &ResultType<R>, mvPublished, false);
        FLastMethod = nullptr;
        return *this;
    }

    // A public field; a std::function member is a field of a method type (an event), of the type
    // ATypeName whose parameters AParams names.
    template <class M, class B>
    TClassBuilder& Field(const char* AName, M B::*AMember, const char* ATypeName = "", const char* AParams = "")
    {
        static_assert(std::is_base_of_v<B, C>);
        if constexpr (detail::TIsFunction<M>::value) {
            AddEvent<typename detail::TIsFunction<M>::Signature>(AName, AMember, ATypeName, AParams, true);
        } else {
            using Conv = TConvert<M>;
            FLastProperty = &FRegistrar.AddProperty(
                FClass, QString::fromLatin1(AName),
                [AMember](const TObjectRef& o) { return Conv::ToValue(detail::SelfOf<C>(o).*AMember); },
                [AMember](const TObjectRef& o, const TValue& v) { detail::SelfOf<C>(o).*AMember = Conv::FromValue(v); },
                &Conv::TypeInfo, mvPublic, true);
            // Writing a field runs no code of the class library, so an object field takes nil as
            // any other value: it is a reference the object's own code checks where it reads it.
            TRegistrar::SetPropertyAcceptsNil(*FLastProperty);
        }
        FLastMethod = nullptr;
        return *this;
    }

    // An event: a std::function member, published under AName with the method type ATypeName
    // ("TNotifyEvent") whose parameters AParams names.
    template <class Sig, class B>
    TClassBuilder& Event(const char* AName, std::function<Sig> B::*ASlot, const char* ATypeName, const char* AParams)
    {
        static_assert(std::is_base_of_v<B, C>);
        AddEvent<Sig>(AName, ASlot, ATypeName, AParams, false);
        return *this;
    }

    // A method: a member function, a static function (a class method, unless OfInstance follows)
    // or a lambda taking the object first.
    template <class M>
    TClassBuilder& Method(const char* AName, M AMethod, const char* AParams = "")
    {
        const QString name = QString::fromLatin1(AName);
        const QList<detail::TParamDecl> decls = detail::ParseParamList(AParams);
        const QString what = FClass.Name() + QLatin1Char('.') + name;
        TRttiMethod::TInvoker invoke;
        std::function<QList<TRttiParameter>()> params;
        const TTypeInfo* (*result)() = nullptr;
        bool isClassMethod = false;
        if constexpr (std::is_member_function_pointer_v<M>) {
            using T = detail::TFunction<M>;
            static_assert(std::is_base_of_v<typename T::Class, C>);
            invoke = [AMethod](const TObjectRef& self, QList<TValue>& args) {
                return T::template Call<C>(AMethod, detail::SelfOf<C>(self), args);
            };
            params = [decls, what] { return T::Params(decls, what); };
            result = &ResultType<typename T::Result>;
        } else if constexpr (std::is_pointer_v<M> && std::is_function_v<std::remove_pointer_t<M>>) {
            using T = detail::TFunction<M>;
            invoke = [AMethod](const TObjectRef&, QList<TValue>& args) { return T::Call(AMethod, args); };
            params = [decls, what] { return T::Params(decls, what); };
            result = &ResultType<typename T::Result>;
            isClassMethod = true;
        } else {
            using T = detail::TSelfLambda<decltype(&M::operator())>;
            static_assert(std::is_base_of_v<typename T::Self, C>);
            invoke = [AMethod](const TObjectRef& self, QList<TValue>& args) {
                return T::Call(AMethod, detail::SelfOf<C>(self), args);
            };
            params = [decls, what] { return T::Params(decls, what); };
            result = &ResultType<typename T::Result>;
        }
        const TTypeInfo* (*resultOf)() = result;
        // The kind says class method or not from the start (OfInstance may change that before the
        // signature is resolved); resolving adds function or procedure.
        FLastMethod = &FRegistrar.AddMethod(FClass, name, isClassMethod ? mkClassProcedure : mkProcedure, std::move(invoke),
                                            [params, resultOf](TRttiMethod& m) {
                                                const TTypeInfo* r = resultOf();
                                                TRegistrar::SetMethodSignature(m, params(), r);
                                                TRegistrar::SetMethodKind(m, m.IsClassMethod() ? (r ? mkClassFunction : mkClassProcedure)
                                                                                               : (r ? mkFunction : mkProcedure));
                                            });
        FLastProperty = nullptr;
        return *this;
    }

    // The last method, a static function, is a method of the object rather than a class method:
    // one that the class library publishes on its objects but whose C++ form needs no object
    // (TVtGenelCmp's helpers). Scripts then call it on an object, as for a member function; the
    // function itself is still called without the object, which must not be nil.
    //   .Method("SQLInOlustur", &TVtGenelCmp::SQLInOlustur, "AValue, ASeperator").OfInstance()
    TClassBuilder& OfInstance()
    {
        if (FLastMethod) {
            const TMethodKind kind = FLastMethod->MethodKind();
            if (kind == mkClassFunction)
                TRegistrar::SetMethodKind(*FLastMethod, mkFunction);
            else if (kind == mkClassProcedure)
                TRegistrar::SetMethodKind(*FLastMethod, mkProcedure);
        }
        return *this;
    }

    // Where the class library gives nil a meaning. After a method: its object parameters of these
    // names (a comma-separated list) take nil (no owner, no control, no list); a parameter whose
    // default is nil takes it anyway. After a property of a class type: it may be set to nil (a
    // reference to another object). Every other object parameter and property refuses nil when
    // it is called or set through the registry (a script's call), before the C++ function runs.
    //   .Method("MesajBilgiB", &TVtGenelCmp::MesajBilgiB, "Mesaj, Control").AcceptsNil("Control")
    //   .Property("DataSource", &TDBGrid::DataSource, &TDBGrid::SetDataSource).AcceptsNil()
    TClassBuilder& AcceptsNil(const char* AParams = "")
    {
        const QString names = QString::fromLatin1(AParams);
        if (FLastMethod && !names.isEmpty())
            FRegistrar.SetParamsAcceptNil(*FLastMethod, names.split(QLatin1Char(','), Qt::SkipEmptyParts));
        else if (FLastProperty && names.isEmpty())
            TRegistrar::SetPropertyAcceptsNil(*FLastProperty);
        else
            FRegistrar.Problem(FClass.Name() + QStringLiteral(": AcceptsNil(%1) does not fit the member before it").arg(names));
        return *this;
    }

    // After a method: its object parameters of these names (a comma-separated list) are only
    // compared by address, as a list's IndexOf and Remove compare pointers, so that a script may
    // pass an object it has freed (TRttiParameter::ByAddress).
    //   .Method("Remove", &TList::Remove, "Item").AcceptsNil("Item").ByAddress("Item")
    TClassBuilder& ByAddress(const char* AParams)
    {
        const QString names = QString::fromLatin1(AParams);
        if (FLastMethod && !names.isEmpty())
            FRegistrar.SetParamsByAddress(*FLastMethod, names.split(QLatin1Char(','), Qt::SkipEmptyParts));
        else
            FRegistrar.Problem(FClass.Name() + QStringLiteral(": ByAddress(%1) does not fit the member before it").arg(names));
        return *this;
    }

    // The last member is public rather than published.
    TClassBuilder& Public()
    {
        if (FLastProperty)
            TRegistrar::SetPropertyVisibility(*FLastProperty, mvPublic);
        if (FLastMethod)
            TRegistrar::SetMethodVisibility(*FLastMethod, mvPublic);
        return *this;
    }
    // The last method's result has the Delphi type of that name (TDateTime for a double).
    TClassBuilder& Returns(const char* ATypeName)
    {
        if (FLastMethod)
            FRegistrar.SetMethodResultType(*FLastMethod, QString::fromLatin1(ATypeName));
        return *this;
    }
    // The last property has the Delphi type of that name (TDateTime for a double, TAlign for an int).
    TClassBuilder& Type(const char* ATypeName)
    {
        if (FLastProperty) {
            const QString name = QString::fromLatin1(ATypeName);
            TRegistrar::SetPropertyType(*FLastProperty, [name] { return FindType(name); });
        }
        return *this;
    }
    // A property this class declares (one its meta object gave) has the Delphi type of that name:
    // an int Q_PROPERTY that is an enumeration or a set in the class library.
    TClassBuilder& Retype(const char* AProperty, const char* ATypeName)
    {
        if (TRttiProperty* p = FRegistrar.DeclaredProperty(FClass, QString::fromLatin1(AProperty))) {
            const QString name = QString::fromLatin1(ATypeName);
            TRegistrar::SetPropertyType(*p, [name] { return FindType(name); });
        } else {
            FRegistrar.Problem(FClass.Name() + QStringLiteral(".%1: no such property to retype").arg(AProperty));
        }
        return *this;
    }
    // Takes a member this class declares out (a Q_PROPERTY that is no published property).
    TClassBuilder& Remove(const char* AName)
    {
        FRegistrar.RemoveProperty(FClass, QString::fromLatin1(AName));
        return *this;
    }

private:
    template <class G>
    static decltype(auto) Get(C& ASelf, G AGetter)
    {
        if constexpr (std::is_member_function_pointer_v<G>)
            return (ASelf.*AGetter)();
        else
            return AGetter(ASelf);
    }
    template <class S>
    static void Set(C& ASelf, S ASetter, const TValue& AValue)
    {
        if constexpr (std::is_member_function_pointer_v<S>) {
            using T = detail::TFunction<S>;
            QList<TValue> args{AValue};
            T::template Call<C>(ASetter, ASelf, args);
        } else {
            using T = detail::TSelfLambda<decltype(&S::operator())>;
            QList<TValue> args{AValue};
            T::Call(ASetter, ASelf, args);
        }
    }
    template <class Sig, class M>
    void AddEvent(const char* AName, M ASlot, const char* ATypeName, const char* AParams, bool AField)
    {
        using Slot = detail::TEventSlot<Sig>;
        const QString typeName = QString::fromLatin1(ATypeName);
        const QList<detail::TParamDecl> decls = detail::ParseParamList(AParams);
        const QString what = FClass.Name() + QLatin1Char('.') + QString::fromLatin1(AName);
        // The method type is made when the registry resolves member types, once its parameters'
        // types are known; the holder keeps it for the accessors.
        auto type = std::make_shared<const TTypeInfo*>(nullptr);
        TRttiProperty::TGetter getter = [ASlot, type](const TObjectRef& o) {
            return Slot::Read(detail::SelfOf<C>(o).*ASlot, *type);
        };
        TRttiProperty::TSetter setter = [ASlot](const TObjectRef& o, const TValue& v) {
            Slot::Write(detail::SelfOf<C>(o).*ASlot, v);
        };
        FLastProperty = &FRegistrar.AddProperty(
            FClass, QString::fromLatin1(AName), std::move(getter), std::move(setter),
            [type, typeName, decls, what] {
                *type = TRegistrar().MethodType(typeName, Slot::Params(decls, what), Slot::Result());
                return *type;
            },
            AField ? mvPublic : mvPublished, AField);
        FLastMethod = nullptr;
    }
    TRegistrar& FRegistrar;
    TRttiClass& FClass;
    TRttiProperty* FLastProperty = nullptr;
    TRttiMethod* FLastMethod = nullptr;
};

// Describes the C++ class C under its Delphi name. A class that can be made without arguments (or
// with a parent QObject) gets a factory; Abstract() takes it away.
template <class C>
TClassBuilder<C> Class(TRegistrar& ARegistrar, const char* AName, const char* AUnit = "")
{
    const QMetaObject* meta = nullptr;
    if constexpr (std::is_base_of_v<QObject, C>)
        meta = &C::staticMetaObject;
    TRttiClass& cls = ARegistrar.Describe(&typeid(C), typeid(TRootOf<C>), QString::fromLatin1(AName), meta);
    TClassBuilder<C> builder(ARegistrar, cls);
    if (AUnit[0])
        builder.Unit(AUnit);
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
        builder.Factory([] { return new C(); });
    return builder;
}

// Adds to a class another block described (a family of methods of the helper component).
template <class C>
TClassBuilder<C> Extend(TRegistrar& ARegistrar)
{
    TRttiClass* cls = const_cast<TRttiClass*>(ClassOfType(typeid(C)));
    if (!cls) {
        const QMetaObject* meta = nullptr;
        if constexpr (std::is_base_of_v<QObject, C>)
            meta = &C::staticMetaObject;
        const QString name = meta ? QString::fromLatin1(meta->className()).section(QStringLiteral("::"), -1) : QString();
        cls = &ARegistrar.Describe(&typeid(C), typeid(TRootOf<C>), name, meta);
    }
    return TClassBuilder<C>(ARegistrar, *cls);
}

// A class that exists only by name; its members reach objects as R (QObject by default).
template <class R = QObject>
TClassBuilder<R> Named(TRegistrar& ARegistrar, const char* AName, const char* AUnit = "")
{
    TRttiClass& cls = ARegistrar.DescribeNamed(QString::fromLatin1(AName), typeid(R));
    TClassBuilder<R> builder(ARegistrar, cls);
    if (AUnit[0])
        builder.Unit(AUnit);
    return builder;
}

// An enumeration for the C++ enum E, its value names lowest first.
template <class E>
const TTypeInfo* Enum(TRegistrar& ARegistrar, const char* AName, const QStringList& ANames)
{
    return ARegistrar.Enumeration(&typeid(E), QString::fromLatin1(AName), ANames);
}

// A set of the enumeration AElement for the QFlags type F.
template <class F>
const TTypeInfo* SetOf(TRegistrar& ARegistrar, const char* AName, const char* AElement)
{
    return ARegistrar.Set(&typeid(F), QString::fromLatin1(AName), QString::fromLatin1(AElement));
}

}  // namespace vt::rtti
