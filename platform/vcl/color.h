#pragma once
// Delphi's TColor: a 32-bit number holding 0x00BBGGRR for a plain colour, or, with the top byte
// 0xFF (a negative number), one of the Windows system colours by its index in the low byte
// (clBtnFace is 0xFF00000F). System colours have no fixed value here: each stands for a role of
// Qt's palette (clBtnFace the button face, clWindow the base of edits, clHighlight the
// selection...), so a control coloured clBtnFace follows the desktop theme as it does on
// Windows. clNone and clDefault are the two special values.
//
// The text form is Delphi's: a colour with a name gives its name ("clRed", "clBtnFace"), any other
// the hexadecimal "$00FF8040"; reading takes a name (without regard to case) or any integer text.

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStringList>

class QWidget;

namespace vt::vcl {

using TColor = qint32;

// The plain colours Delphi names.
enum : TColor {
    clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080, clNavy = 0x800000,
    clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080, clSilver = 0xC0C0C0, clRed = 0x0000FF,
    clLime = 0x00FF00, clYellow = 0x00FFFF, clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00,
    clLtGray = 0xC0C0C0, clDkGray = 0x808080, clWhite = 0xFFFFFF, clMoneyGreen = 0xC0DCC0,
    clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF, clMedGray = 0xA4A0A0,
    clNone = 0x1FFFFFFF, clDefault = 0x20000000
};

// The system colours: clSystemColor with the Windows colour index.
enum : TColor {
    clSystemColor = TColor(0xFF000000),
    clScrollBar = clSystemColor | 0, clBackground = clSystemColor | 1, clActiveCaption = clSystemColor | 2,
    clInactiveCaption = clSystemColor | 3, clMenu = clSystemColor | 4, clWindow = clSystemColor | 5,
    clWindowFrame = clSystemColor | 6, clMenuText = clSystemColor | 7, clWindowText = clSystemColor | 8,
    clCaptionText = clSystemColor | 9, clActiveBorder = clSystemColor | 10,
    clInactiveBorder = clSystemColor | 11, clAppWorkSpace = clSystemColor | 12,
    clHighlight = clSystemColor | 13, clHighlightText = clSystemColor | 14, clBtnFace = clSystemColor | 15,
    clBtnShadow = clSystemColor | 16, clGrayText = clSystemColor | 17, clBtnText = clSystemColor | 18,
    clInactiveCaptionText = clSystemColor | 19, clBtnHighlight = clSystemColor | 20,
    cl3DDkShadow = clSystemColor | 21, cl3DLight = clSystemColor | 22, clInfoText = clSystemColor | 23,
    clInfoBk = clSystemColor | 24, clHotLight = clSystemColor | 26,
    clGradientActiveCaption = clSystemColor | 27, clGradientInactiveCaption = clSystemColor | 28,
    clMenuHighlight = clSystemColor | 29, clMenuBar = clSystemColor | 30
};

// Whether AColor is a system colour (its top byte is 0xFF).
bool IsSystemColor(TColor AColor);
// The palette role (and the group it is read in) a system colour stands for; false for any other
// colour and for an index Windows does not define.
bool SystemColorRole(TColor AColor, QPalette::ColorGroup& AGroup, QPalette::ColorRole& ARole);
// Delphi's ColorToRGB: a system colour becomes the 0x00BBGGRR value of its role in APalette (the
// application's palette when none is given); any other colour is returned as it is.
TColor ColorToRGB(TColor AColor, const QPalette* APalette = nullptr);
// ColorToRGB with Windows' own default for a system colour (what a Windows 10 desktop with the
// default theme answers), whatever this desktop's theme: for what the program writes into files,
// which must not depend on the machine's look. 0 for an index Windows does not define.
TColor ColorToDefaultRGB(TColor AColor);
// The colour to paint with: a system colour's role in APalette (the application's when none is
// given), clNone transparent, clDefault an invalid QColor (the control keeps its own), any other
// its red, green and blue bytes.
QColor ColorToQColor(TColor AColor, const QPalette* APalette = nullptr);
// The TColor of a painted colour: clDefault for an invalid one, clNone for a fully transparent
// one, else its 0x00BBGGRR value.
TColor QColorToColor(const QColor& AColor);

// Delphi's ColorToIdent: the name of a colour that has one ("clRed", "clBtnFace").
bool ColorToIdent(TColor AColor, QString& AIdent);
// Delphi's GetColorValues: the names of the colour map, in its order.
QStringList ColorIdents();
// Delphi's IdentToColor: the colour a name stands for, compared without regard to case.
bool IdentToColor(const QString& AIdent, TColor& AColor);
// Delphi's ColorToString: the name, or "$" and eight upper-case hexadecimal digits.
QString ColorToString(TColor AColor);
// Delphi's StringToColor: a name, or an integer text as StrToInt reads it ("$FF8040", "-16777201");
// raises EConvertError "'x' is not a valid integer value" for anything else.
TColor StringToColor(const QString& AText);

// A control's Color. A system colour makes the control's background follow that palette role; any
// other fills the background with that colour; clDefault gives the control its own background
// back. The control paints its background from then on.
void SetControlColor(QWidget* AControl, TColor AColor);
// The Color last given to the control, or the TColor of its background when none was.
TColor ControlColor(const QWidget* AControl);
// A control's Font.Color: the colour its text is drawn in. A system colour follows that palette
// role; clDefault gives the control its own text colour back.
void SetControlFontColor(QWidget* AControl, TColor AColor);
// The Font.Color last given to the control, or the TColor of its text colour when none was.
TColor ControlFontColor(const QWidget* AControl);

}  // namespace vt::vcl
