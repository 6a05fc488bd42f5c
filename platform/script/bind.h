#pragma once
// Typed C++ callables as host routines: Bind reads each argument from the call as the C++
// parameter's type and stores the return value as the script's result, so a host writes
// RegisterFunctionName("Ceil", Bind(&MyCeil)) instead of reading the call context by hand.
// A reference parameter (int&, QString&...) is a var parameter: its new value goes back to the
// script's variable. BindSelf does the same for a class member: the first C++ parameter receives
// the object the script called it on.

#include "platform/script/callcontext.h"

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace vt::script {

namespace detail {

template <typename T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

template <typename T>
Bare<T> Read(const TPSValueRef& v)
{
    using U = Bare<T>;
    if constexpr (std::is_same_v<U, bool>)
        return v.ToBool();
    else if constexpr (std::is_integral_v<U>)
        return static_cast<U>(v.ToInt64());
    else if constexpr (std::is_floating_point_v<U>)
        return static_cast<U>(v.ToDouble());
    else if constexpr (std::is_same_v<U, QString>)
        return v.ToString();
    else if constexpr (std::is_same_v<U, QChar>) {
        if (v.Kind() == TypeKind::Char || v.Kind() == TypeKind::AnsiChar)
            return QChar(char16_t(v.ToInt64()));
        const QString s = v.ToString();
        return s.isEmpty() ? QChar() : s[0];
    } else if constexpr (std::is_same_v<U, Variant>)
        return v.ToVariant();
    else if constexpr (std::is_same_v<U, Currency>)
        return v.ToCurrency();
    else if constexpr (std::is_same_v<U, TScriptRef>)
        return v.ToObject();
    else if constexpr (std::is_same_v<U, QStringList>)
        return v.ToStringList();
    else if constexpr (std::is_same_v<U, QList<Variant>>)
        return v.ToVariantList();
    else if constexpr (std::is_pointer_v<U>)
        return v.ToObject().template As<std::remove_pointer_t<U>>();
    else
        static_assert(sizeof(U) == 0, "no script conversion for this parameter type");
}

template <typename T>
void Write(const TPSValueRef& v, const T& value)
{
    using U = Bare<T>;
    if constexpr (std::is_same_v<U, bool>)
        v.SetBool(value);
    else if constexpr (std::is_integral_v<U>)
        v.SetInt64(static_cast<qint64>(value));
    else if constexpr (std::is_floating_point_v<U>)
        v.SetDouble(static_cast<double>(value));
    else if constexpr (std::is_same_v<U, QString>)
        v.SetString(value);
    else if constexpr (std::is_same_v<U, QChar>)
        v.Kind() == TypeKind::String ? v.SetString(QString(value)) : v.SetInt64(value.unicode());
    else if constexpr (std::is_same_v<U, Variant>)
        v.SetVariant(value);
    else if constexpr (std::is_same_v<U, Currency>)
        v.SetCurrency(value);
    else if constexpr (std::is_same_v<U, TScriptRef>)
        v.SetObject(value);
    else if constexpr (std::is_pointer_v<U>)
        v.SetObject(TScriptRef::Of(value));
    else
        static_assert(sizeof(U) == 0, "no script conversion for this result type");
}

template <typename T>
struct IsOutRef : std::bool_constant<std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>> {};

template <typename R, typename... A, size_t... I>
void Call(TPSCallContext& c, const std::function<R(A...)>& f, int first, std::index_sequence<I...>)
{
    std::tuple<Bare<A>...> args{Read<A>(c.Param(first + int(I)))...};
    if constexpr (std::is_void_v<R>)
        f(std::get<I>(args)...);
    else
        Write(c.Result(), f(std::get<I>(args)...));
    // Only var parameters are written back, so that in-only kinds (open arrays) need no writer.
    const auto writeBack = [&](auto AIndex) {
        constexpr size_t index = decltype(AIndex)::value;
        if constexpr (IsOutRef<std::tuple_element_t<index, std::tuple<A...>>>::value)
            Write(c.Param(first + int(index)), std::get<index>(args));
    };
    (writeBack(std::integral_constant<size_t, I>{}), ...);
    (void)writeBack;
}

}  // namespace detail

// A host routine from a typed callable.
template <typename R, typename... A>
TPSNativeProc Bind(std::function<R(A...)> f)
{
    return [f = std::move(f)](TPSCallContext& c) { detail::Call(c, f, 0, std::index_sequence_for<A...>{}); };
}

template <typename F>
TPSNativeProc Bind(F f)
{
    return Bind(std::function(std::move(f)));
}

// A class member from a typed callable whose first parameter is the object (C*).
template <typename C, typename R, typename... A>
TPSNativeProc BindSelf(std::function<R(C*, A...)> f)
{
    return [f = std::move(f)](TPSCallContext& c) {
        C* self = c.Self().template As<C>();
        std::function<R(A...)> bound = [&](A... a) -> R { return f(self, std::forward<A>(a)...); };
        detail::Call(c, bound, 0, std::index_sequence_for<A...>{});
    };
}

template <typename F>
TPSNativeProc BindSelf(F f)
{
    return BindSelf(std::function(std::move(f)));
}

}  // namespace vt::script
