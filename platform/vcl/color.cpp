#include "platform/vcl/color.h"

#include "platform/rtl/sysutils.h"

#include <QApplication>
#include <QVariant>
#include <QWidget>

#include <array>
#include <iterator>
#include <optional>

namespace vt::vcl {

namespace {

const char kColorProperty[] = "_vt_vcl_color";
const char kFontColorProperty[] = "_vt_vcl_fontcolor";

struct TColorName {
    TColor Value;
    const char* Name;
};

// In the order Delphi's colour map has them: a value with two names is known by the first.
constexpr std::array<TColorName, 52> kColorNames{{
    {clBlack, "clBlack"}, {clMaroon, "clMaroon"}, {clGreen, "clGreen"}, {clOlive, "clOlive"},
    {clNavy, "clNavy"}, {clPurple, "clPurple"}, {clTeal, "clTeal"}, {clGray, "clGray"},
    {clSilver, "clSilver"}, {clRed, "clRed"}, {clLime, "clLime"}, {clYellow, "clYellow"},
    {clBlue, "clBlue"}, {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"}, {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"},
    {clMedGray, "clMedGray"}, {clActiveBorder, "clActiveBorder"}, {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"}, {clBackground, "clBackground"}, {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"}, {clBtnShadow, "clBtnShadow"}, {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"}, {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"}, {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"}, {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"}, {clInfoBk, "clInfoBk"}, {clInfoText, "clInfoText"},
    {clMenu, "clMenu"}, {clMenuBar, "clMenuBar"}, {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"}, {clNone, "clNone"}, {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"}, {cl3DLight, "cl3DLight"}, {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"}, {clWindowText, "clWindowText"},
}};

struct TRole {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
};

// The palette role of each Windows system colour index; index 25 is not defined.
std::optional<TRole> RoleOf(int index)
{
    using P = QPalette;
    static const std::array<std::optional<TRole>, 31> roles{{
        TRole{P::Active, P::Button},             // scroll bar
        TRole{P::Active, P::Window},             // desktop
        TRole{P::Active, P::Highlight},          // active caption
        TRole{P::Inactive, P::Highlight},        // inactive caption
        TRole{P::Active, P::Window},             // menu
        TRole{P::Active, P::Base},               // window (edit background)
        TRole{P::Active, P::Shadow},             // window frame
        TRole{P::Active, P::WindowText},         // menu text
        TRole{P::Active, P::Text},               // window text
        TRole{P::Active, P::HighlightedText},    // caption text
        TRole{P::Active, P::Window},             // active border
        TRole{P::Inactive, P::Window},           // inactive border
        TRole{P::Active, P::Dark},               // MDI client background
        TRole{P::Active, P::Highlight},          // highlight
        TRole{P::Active, P::HighlightedText},    // highlight text
        TRole{P::Active, P::Button},             // button face
        TRole{P::Active, P::Dark},               // button shadow
        TRole{P::Disabled, P::Text},             // grey text
        TRole{P::Active, P::ButtonText},         // button text
        TRole{P::Inactive, P::HighlightedText},  // inactive caption text
        TRole{P::Active, P::Light},              // button highlight
        TRole{P::Active, P::Shadow},             // 3D dark shadow
        TRole{P::Active, P::Midlight},           // 3D light
        TRole{P::Active, P::ToolTipText},        // info text
        TRole{P::Active, P::ToolTipBase},        // info background
        std::nullopt,
        TRole{P::Active, P::Link},               // hot light
        TRole{P::Active, P::Highlight},          // gradient of the active caption
        TRole{P::Inactive, P::Highlight},        // gradient of the inactive caption
        TRole{P::Active, P::Highlight},          // menu highlight
        TRole{P::Active, P::Window},             // menu bar
    }};
    return index >= 0 && index < int(roles.size()) ? roles[index] : std::nullopt;
}

TColor RGBOf(const QColor& color)
{
    return TColor(color.red() | (color.green() << 8) | (color.blue() << 16));
}

// By value: the application's palette is a copy, which a reference would outlive.
QPalette PaletteOr(const QPalette* palette)
{
    if (palette)
        return *palette;
    return qApp ? QApplication::palette() : QPalette();
}

constexpr TColor Rgb(int r, int g, int b)
{
    return TColor(r | (g << 8) | (b << 16));
}

// What GetSysColor answers on a Windows 10 desktop with the default theme, by colour index.
constexpr TColor WindowsDefaultColors[] = {
    Rgb(200, 200, 200),  // 0 scroll bar
    Rgb(0, 0, 0),        // 1 desktop
    Rgb(153, 180, 209),  // 2 active caption
    Rgb(191, 205, 219),  // 3 inactive caption
    Rgb(240, 240, 240),  // 4 menu
    Rgb(255, 255, 255),  // 5 window
    Rgb(100, 100, 100),  // 6 window frame
    Rgb(0, 0, 0),        // 7 menu text
    Rgb(0, 0, 0),        // 8 window text
    Rgb(0, 0, 0),        // 9 caption text
    Rgb(180, 180, 180),  // 10 active border
    Rgb(244, 247, 252),  // 11 inactive border
    Rgb(171, 171, 171),  // 12 application work space
    Rgb(0, 120, 215),    // 13 highlight
    Rgb(255, 255, 255),  // 14 highlight text
    Rgb(240, 240, 240),  // 15 button face
    Rgb(160, 160, 160),  // 16 button shadow
    Rgb(109, 109, 109),  // 17 grey text
    Rgb(0, 0, 0),        // 18 button text
    Rgb(0, 0, 0),        // 19 inactive caption text
    Rgb(255, 255, 255),  // 20 button highlight
    Rgb(105, 105, 105),  // 21 3D dark shadow
    Rgb(227, 227, 227),  // 22 3D light
    Rgb(0, 0, 0),        // 23 tooltip text
    Rgb(255, 255, 225),  // 24 tooltip background
    Rgb(0, 0, 0),        // 25 not defined
    Rgb(0, 102, 204),    // 26 hot-tracked item
    Rgb(185, 209, 234),  // 27 active caption gradient
    Rgb(215, 228, 242),  // 28 inactive caption gradient
    Rgb(0, 120, 215),    // 29 menu highlight
    Rgb(240, 240, 240),  // 30 menu bar
};

}  // namespace

bool IsSystemColor(TColor AColor)
{
    return (quint32(AColor) & 0xFF000000u) == 0xFF000000u;
}

bool SystemColorRole(TColor AColor, QPalette::ColorGroup& AGroup, QPalette::ColorRole& ARole)
{
    if (!IsSystemColor(AColor) || (quint32(AColor) & 0x00FFFF00u) != 0)
        return false;
    const auto role = RoleOf(AColor & 0xFF);
    if (!role)
        return false;
    AGroup = role->Group;
    ARole = role->Role;
    return true;
}

TColor ColorToRGB(TColor AColor, const QPalette* APalette)
{
    if (AColor >= 0)
        return AColor;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    // Windows answers an index it does not know with black.
    if (!SystemColorRole(AColor, group, role))
        return clBlack;
    return RGBOf(PaletteOr(APalette).color(group, role));
}

QColor ColorToQColor(TColor AColor, const QPalette* APalette)
{
    if (AColor == clNone)
        return QColor(Qt::transparent);
    if (AColor == clDefault)
        return QColor();
    const TColor rgb = ColorToRGB(AColor, APalette);
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor QColorToColor(const QColor& AColor)
{
    if (!AColor.isValid())
        return clDefault;
    if (AColor.alpha() == 0)
        return clNone;
    return RGBOf(AColor);
}

QStringList ColorIdents()
{
    QStringList names;
    for (const TColorName& c : kColorNames)
        names.append(QString::fromLatin1(c.Name));
    return names;
}

bool ColorToIdent(TColor AColor, QString& AIdent)
{
    for (const TColorName& entry : kColorNames)
        if (entry.Value == AColor) {
            AIdent = QString::fromLatin1(entry.Name);
            return true;
        }
    return false;
}

bool IdentToColor(const QString& AIdent, TColor& AColor)
{
    for (const TColorName& entry : kColorNames)
        if (AIdent.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0) {
            AColor = entry.Value;
            return true;
        }
    return false;
}

QString ColorToString(TColor AColor)
{
    QString ident;
    if (ColorToIdent(AColor, ident))
        return ident;
    return QLatin1Char('$') + QStringLiteral("%1").arg(quint32(AColor), 8, 16, QLatin1Char('0')).toUpper();
}

TColor StringToColor(const QString& AText)
{
    TColor color;
    if (IdentToColor(AText, color))
        return color;
    return StrToInt(AText);
}

void SetControlColor(QWidget* AControl, TColor AColor)
{
    if (!AControl)
        return;
    if (AColor == clDefault) {
        AControl->setProperty(kColorProperty, QVariant());
        AControl->setBackgroundRole(QPalette::NoRole);
        AControl->setPalette(QPalette());  // nothing of its own: the inherited palette again
        return;
    }
    AControl->setProperty(kColorProperty, AColor);
    QPalette palette = AControl->palette();
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    AControl->setAutoFillBackground(true);
    if (SystemColorRole(AColor, group, role) && group != QPalette::Disabled) {
        // The role itself, not its colour now: the control follows the desktop's palette.
        AControl->setBackgroundRole(role);
        return;
    }
    palette.setColor(AControl->backgroundRole(), ColorToQColor(AColor, &palette));
    AControl->setPalette(palette);
}

TColor ControlColor(const QWidget* AControl)
{
    if (!AControl)
        return clDefault;
    const QVariant own = AControl->property(kColorProperty);
    if (own.isValid())
        return own.toInt();
    return QColorToColor(AControl->palette().color(AControl->backgroundRole()));
}

void SetControlFontColor(QWidget* AControl, TColor AColor)
{
    if (!AControl)
        return;
    QPalette palette = AControl->palette();
    const QPalette inherited = AControl->parentWidget() ? AControl->parentWidget()->palette() : QApplication::palette();
    const QPalette::ColorRole text = AControl->foregroundRole();
    if (AColor == clDefault) {
        AControl->setProperty(kFontColorProperty, QVariant());
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, text, inherited.color(group, text));
        AControl->setPalette(palette);
        return;
    }
    AControl->setProperty(kFontColorProperty, AColor);
    // Disabled text keeps the desktop's grey, as on Windows.
    const QColor color = ColorToQColor(AColor, &inherited);
    palette.setColor(QPalette::Active, text, color);
    palette.setColor(QPalette::Inactive, text, color);
    AControl->setPalette(palette);
}

TColor ControlFontColor(const QWidget* AControl)
{
    if (!AControl)
        return clDefault;
    const QVariant own = AControl->property(kFontColorProperty);
    if (own.isValid())
        return own.toInt();
    return QColorToColor(AControl->palette().color(AControl->foregroundRole()));
}

TColor ColorToDefaultRGB(TColor AColor)
{
    if (!IsSystemColor(AColor))
        return AColor;
    const int index = AColor & 0xFF;
    return index < int(std::size(WindowsDefaultColors)) ? WindowsDefaultColors[index] : 0;
}

}  // namespace vt::vcl
