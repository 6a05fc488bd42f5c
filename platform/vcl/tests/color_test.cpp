// TColor: names and numbers both ways, system colours as palette roles, a control's Color.
#include "platform/rtl/exception.h"
#include "platform/vcl/color.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace vt::vcl {
namespace {

TEST(Color, NameOrNumberBothWays)
{
    struct TCase {
        TColor Color;
        const char* Text;
    };
    // Each case is checked both ways: the colour prints as its text, and the text parses back to
    // the colour. Named values print as names, others as $ followed by eight hex digits, top byte
    // included.
    const TCase cases[] = {
        {clBlack, "clBlack"},
        {clRed, "clRed"},
        {clSilver, "clSilver"},  // clLtGray has the same value: the first name wins
        {clGray, "clGray"},
        {clMoneyGreen, "clMoneyGreen"},
        {clBtnFace, "clBtnFace"},
        {clWindow, "clWindow"},
        {cl3DDkShadow, "cl3DDkShadow"},
        {clNone, "clNone"},
        {clDefault, "clDefault"},
        {0x00FF8040, "$00FF8040"},
        {0x00000001, "$00000001"},
        {TColor(0xFF000019), "$FF000019"},  // a system colour index Windows does not name
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ColorToString(c.Color), QString::fromLatin1(c.Text)) << c.Text;
        EXPECT_EQ(StringToColor(QString::fromLatin1(c.Text)), c.Color) << c.Text;
    }
    // Names without regard to case, numbers in any form StrToInt takes.
    EXPECT_EQ(StringToColor(QStringLiteral("CLBTNFACE")), clBtnFace);
    // 255 is red because a TColor holds red in its low byte.
    EXPECT_EQ(StringToColor(QStringLiteral("255")), clRed);
    // -16777201 is 0xFF00000F read as a signed 32-bit value, so the decimal form of a system
    // colour parses as well.
    EXPECT_EQ(StringToColor(QStringLiteral("-16777201")), clBtnFace);
    // The 0x prefix is accepted; 0xFF0000 sets the third byte, which is blue.
    EXPECT_EQ(StringToColor(QStringLiteral("0xFF0000")), clBlue);
    EXPECT_EQ(clBtnFace, -16777201);

    TColor color = clBlack;
    // A failed lookup returns false and leaves color as it was, which is checked once both calls
    // have run.
    EXPECT_FALSE(IdentToColor(QStringLiteral("clMauve"), color));
    // The second names of a value are constants only, as in the class library's colour map.
    EXPECT_FALSE(IdentToColor(QStringLiteral("clLtGray"), color));
    EXPECT_EQ(color, clBlack);
    QString name;
    EXPECT_FALSE(ColorToIdent(0x123456, name));
    // A text that is neither a known name nor a number raises EConvertError with the integer
    // conversion's message.
    try {
        StringToColor(QStringLiteral("kırmızı"));
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'kırmızı' is not a valid integer value"));
    }
}

TEST(Color, SystemColoursAreRolesOfThePalette)
{
    // Only the roles the cases read are set; clGrayText reads the Disabled group, the others the
    // Active one.
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Button, QColor(10, 20, 30));
    palette.setColor(QPalette::Active, QPalette::Base, QColor(250, 251, 252));
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(1, 2, 3));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(99, 98, 97));
    // Button is (10, 20, 30), packed with red in the low byte: 0x1E140A is blue 30, green 20, red
    // 10.
    EXPECT_EQ(ColorToRGB(clBtnFace, &palette), 0x1E140A);
    EXPECT_EQ(ColorToQColor(clWindow, &palette), QColor(250, 251, 252));
    EXPECT_EQ(ColorToQColor(clHighlight, &palette), QColor(1, 2, 3));
    EXPECT_EQ(ColorToQColor(clGrayText, &palette), QColor(99, 98, 97));
    // Plain colours are the bytes they hold: red in the low byte.
    EXPECT_EQ(ColorToRGB(0x00FF8040, &palette), 0x00FF8040);
    EXPECT_EQ(ColorToQColor(0x00FF8040), QColor(0x40, 0x80, 0xFF));
    EXPECT_EQ(QColorToColor(QColor(0x40, 0x80, 0xFF)), 0x00FF8040);
    // clNone maps to a fully transparent colour and clDefault to an invalid QColor; QColorToColor
    // maps both back.
    EXPECT_EQ(ColorToQColor(clNone).alpha(), 0);
    EXPECT_FALSE(ColorToQColor(clDefault).isValid());
    EXPECT_EQ(QColorToColor(QColor()), clDefault);
    EXPECT_EQ(QColorToColor(QColor(Qt::transparent)), clNone);
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    EXPECT_TRUE(SystemColorRole(clAppWorkSpace, group, role));
    EXPECT_EQ(role, QPalette::Dark);
    // A system index with no palette role has no group or role, and ColorToRGB gives black for it.
    EXPECT_FALSE(SystemColorRole(TColor(0xFF000019), group, role));
    EXPECT_EQ(ColorToRGB(TColor(0xFF000019), &palette), clBlack);
    EXPECT_FALSE(SystemColorRole(clRed, group, role));
}

TEST(Color, WindowsDefaultsWhateverTheTheme)
{
    // The application's palette must not matter.
    QPalette dark;
    dark.setColor(QPalette::Button, QColor(10, 20, 30));
    dark.setColor(QPalette::Base, QColor(0, 0, 0));
    // The dark palette is put in place only to show that ColorToDefaultRGB ignores it.
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(dark);
    EXPECT_EQ(ColorToDefaultRGB(clBtnFace), 0xF0F0F0);
    EXPECT_EQ(ColorToDefaultRGB(clWindow), 0xFFFFFF);
    EXPECT_EQ(ColorToDefaultRGB(clHighlight), 0xD77800);  // red 0, green 120, blue 215
    EXPECT_EQ(ColorToDefaultRGB(clInfoBk), 0xE1FFFF);
    EXPECT_EQ(ColorToDefaultRGB(clMenuBar), 0xF0F0F0);
    EXPECT_EQ(ColorToDefaultRGB(TColor(0xFF000040)), clBlack);  // no such index
    EXPECT_EQ(ColorToDefaultRGB(0x00FF8040), 0x00FF8040);
    EXPECT_EQ(ColorToDefaultRGB(clNone), clNone);
    // The checks above are EXPECTs, which do not return early, so the saved palette is put back
    // even when one fails and later tests see the original.
    QApplication::setPalette(saved);
}

TEST(Color, AControlColouredBySystemColourFollowsThePalette)
{
    QWidget parent;
    auto* edit = new QWidget(&parent);
    // A system colour is kept as a background role (Base for clWindow) with autofill, not as a
    // fixed colour, so a palette change on the parent reaches the edit.
    SetControlColor(edit, clWindow);
    EXPECT_EQ(ControlColor(edit), clWindow);
    EXPECT_EQ(edit->backgroundRole(), QPalette::Base);
    EXPECT_TRUE(edit->autoFillBackground());
    QPalette theme = parent.palette();
    theme.setColor(QPalette::Base, QColor(1, 100, 200));
    parent.setPalette(theme);
    EXPECT_EQ(edit->palette().color(edit->backgroundRole()), QColor(1, 100, 200));

    // A plain colour is fixed in the edit's own palette, so it shows exactly yellow.
    SetControlColor(edit, clYellow);
    EXPECT_EQ(ControlColor(edit), clYellow);
    EXPECT_EQ(edit->palette().color(edit->backgroundRole()), QColor(255, 255, 0));

    // clDefault drops the edit's own colour so the parent's shows through, and ControlColor then
    // reports that colour as a plain TColor.
    SetControlColor(edit, clDefault);
    EXPECT_EQ(edit->palette().color(edit->backgroundRole()), parent.palette().color(edit->backgroundRole()));
    EXPECT_EQ(ControlColor(edit), QColorToColor(parent.palette().color(edit->backgroundRole())));
}

}  // namespace
}  // namespace vt::vcl
