#include "platform/rtti/method.h"

#include "platform/rtti/value.h"

namespace vt::rtti {

TMethod::TMethod(const void* ACode, const void* AData, TInvoker AInvoke)
    : FCode(ACode), FData(AData), FInvoke(std::move(AInvoke))
{
}

TMethod TMethod::FromNative(const void* ACode, const void* AData, TInvoker AInvoke,
                            std::shared_ptr<const void> ANative, const std::type_info& ANativeType)
{
    TMethod method(ACode, AData, std::move(AInvoke));
    method.FNative = std::move(ANative);
    method.FNativeType = &ANativeType;
    return method;
}

TValue TMethod::Invoke(QList<TValue>& AArgs) const
{
    if (!FCode || !FInvoke)
        throw EInvocationError(QStringLiteral("No handler is assigned"));
    return FInvoke(AArgs);
}

}  // namespace vt::rtti
