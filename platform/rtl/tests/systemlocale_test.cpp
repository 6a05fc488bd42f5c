// The system default locale setting: Turkish until changed, settable from any thread.
#include "platform/rtl/systemlocale.h"

#include <gtest/gtest.h>

#include <thread>

namespace vt {
namespace {

// The default starts as Turkish, and locale id 0 maps to Turkish as well. A change made on another
// thread is seen here after join, and upper-casing 'i' follows whichever locale is current.
TEST(SystemLocale, TurkishUntilChangedAndByLocaleId)
{
    EXPECT_EQ(SystemDefaultLocale().language(), QLocale::Turkish);
    EXPECT_EQ(LocaleOfId(1033), QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(LocaleOfId(1055), QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(LocaleOfId(0), QLocale(QLocale::Turkish, QLocale::Turkey));

    std::thread([] { SetSystemDefaultLocale(LocaleOfId(1033)); }).join();
    EXPECT_EQ(SystemDefaultLocale().language(), QLocale::English);
    EXPECT_EQ(SystemDefaultLocale().toUpper(QStringLiteral("i")), QStringLiteral("I"));
    SetSystemDefaultLocale(LocaleOfId(1055));
    EXPECT_EQ(SystemDefaultLocale().toUpper(QStringLiteral("i")), QStringLiteral("İ"));
}

}  // namespace
}  // namespace vt
