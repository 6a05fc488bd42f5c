// Window handles name live receivers only, and are never handed to another one.
#include "platform/vcl/windowhandle.h"

#include <QObject>

#include <gtest/gtest.h>

namespace vt::vcl {
namespace {

TEST(WindowHandle, NamesItsReceiverUntilReleasedOrDestroyed)
{
    EXPECT_EQ(AllocateHWnd(nullptr), 0u);
    EXPECT_EQ(FindHWnd(0), nullptr);

    auto* first = new QObject;
    QObject second;
    const HWND h1 = AllocateHWnd(first);
    const HWND h2 = AllocateHWnd(&second);
    EXPECT_NE(h1, 0u);
    EXPECT_NE(h1, h2);
    EXPECT_EQ(AllocateHWnd(first), h1);  // one receiver, one handle
    EXPECT_EQ(FindHWnd(h1), first);
    EXPECT_EQ(FindHWnd(h2), &second);
    EXPECT_EQ(FindHWnd(h2 + 1000), nullptr);

    delete first;
    EXPECT_EQ(FindHWnd(h1), nullptr);
    DeallocateHWnd(h2);
    EXPECT_EQ(FindHWnd(h2), nullptr);
    DeallocateHWnd(h2);  // twice does nothing

    // A receiver released and asked again gets a new number; the old one stays dead.
    const HWND h3 = AllocateHWnd(&second);
    EXPECT_NE(h3, h2);
    EXPECT_NE(h3, h1);
    EXPECT_EQ(FindHWnd(h3), &second);
    EXPECT_EQ(FindHWnd(h2), nullptr);
}

}  // namespace
}  // namespace vt::vcl
