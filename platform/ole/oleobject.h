#pragma once
// Creating automation objects by class name (COM's ProgID, such as
// "com.sun.star.ServiceManager"). Each automation server registers a factory under the names it
// serves; tests put their fakes in place the same way.

#include "platform/ole/dispatch.h"

#include <QString>

#include <functional>

namespace vt::ole {

using TOleClassFactory = std::function<TDispatchPtr()>;

// A new object of the class AProgId (without regard to case); EOleSysError "Invalid class string"
// when no factory serves it. The factory's own failures pass unchanged.
TDispatchPtr CreateOleObject(const QString& AProgId);
// Puts AFactory under AProgId (an empty one removes the class) and returns the one it replaces.
TOleClassFactory SetOleClassFactory(const QString& AProgId, TOleClassFactory AFactory);
// Whether a factory serves AProgId.
bool HasOleClass(const QString& AProgId);

}  // namespace vt::ole
