#include "platform/win/tickcount.h"

#include <QFile>

#include <gtest/gtest.h>

namespace vt::win {
namespace {

TEST(TickCount, CountsMillisecondsSinceTheSystemStarted)
{
    QFile uptime(QStringLiteral("/proc/uptime"));
    ASSERT_TRUE(uptime.open(QIODevice::ReadOnly));
    const double seconds = uptime.readAll().split(' ').value(0).toDouble();
    const quint32 tick = GetTickCount();
    // The same clock, cut to 32 bits: within a few seconds of the uptime.
    const quint32 expected = quint32(quint64(seconds * 1000));
    EXPECT_LT(quint32(tick - expected), 5000u) << tick << " " << expected;
    EXPECT_LE(quint32(GetTickCount() - tick), 5000u) << "it does not go back";
}

}  // namespace
}  // namespace vt::win
