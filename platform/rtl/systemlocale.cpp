/*
 * Holds one process-wide QLocale behind a mutex, Turkish (Turkey) until it is replaced. It also
 * maps Windows locale id 1033 to US English and every other id to Turkish.
 */
#include "platform/rtl/systemlocale.h"

#include <mutex>

namespace vt {

namespace {

std::mutex gLock;

QLocale& Current()
{
    static QLocale locale(QLocale::Turkish, QLocale::Turkey);
    return locale;
}

}  // namespace

QLocale SystemDefaultLocale()
{
    std::lock_guard lock(gLock);
    return Current();
}

void SetSystemDefaultLocale(const QLocale& ALocale)
{
    std::lock_guard lock(gLock);
    Current() = ALocale;
}

QLocale LocaleOfId(int ALocaleId)
{
    return ALocaleId == 1033 ? QLocale(QLocale::English, QLocale::UnitedStates)
                             : QLocale(QLocale::Turkish, QLocale::Turkey);
}

}  // namespace vt
