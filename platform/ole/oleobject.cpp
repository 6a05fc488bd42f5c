#include "platform/ole/oleobject.h"

#include <QHash>

#include <mutex>

namespace vt::ole {

namespace {

struct TRegistry {
    std::mutex Lock;
    QHash<QString, TOleClassFactory> Factories;  // by the case-folded class name
};

TRegistry& Registry()
{
    static TRegistry registry;
    return registry;
}

}  // namespace

TDispatchPtr CreateOleObject(const QString& AProgId)
{
    TOleClassFactory factory;
    {
        TRegistry& r = Registry();
        std::lock_guard guard(r.Lock);
        factory = r.Factories.value(AProgId.toCaseFolded());
    }
    if (!factory)
        throw EOleSysError(QStringLiteral("Invalid class string"));
    return factory();
}

TOleClassFactory SetOleClassFactory(const QString& AProgId, TOleClassFactory AFactory)
{
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    const QString key = AProgId.toCaseFolded();
    TOleClassFactory previous = r.Factories.take(key);
    if (AFactory)
        r.Factories.insert(key, std::move(AFactory));
    return previous;
}

bool HasOleClass(const QString& AProgId)
{
    TRegistry& r = Registry();
    std::lock_guard guard(r.Lock);
    return r.Factories.contains(AProgId.toCaseFolded());
}

}  // namespace vt::ole
