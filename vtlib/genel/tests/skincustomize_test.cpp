// Message 5144 of the helper component's window opens the settings dialog of the skin manager it
// names, and of no other.
#include "vtlib/genel/tests/genelfixture.h"

#include "platform/vcl/windowmessage.h"
#include "tests/support/modaldriver.h"
#include "vtlib/controls/sskinmanagervt.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using test::GenelTest;
using test::TModalDriver;

TEST_F(GenelTest, SkinMessageOpensTheNamedManagersSettings)
{
    TsSkinManagerVT manager;
    TModalDriver driver;
    driver.Handle([](QWidget* window) {
        EXPECT_EQ(window->objectName(), "VtSkinSettingF");
        window->close();
    });
    vcl::SendWindowMessage(Genel->Handle, TVtGenelCmp::WM_VT_SKINCUSTOMIZE, quintptr(&manager));
    EXPECT_EQ(driver.Pending(), 0);

    // An address that names no live manager is not followed.
    vcl::SendWindowMessage(Genel->Handle, TVtGenelCmp::WM_VT_SKINCUSTOMIZE, quintptr(&manager) + 8);
    EXPECT_EQ(driver.Seen().size(), 1);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

}  // namespace
}  // namespace vt
