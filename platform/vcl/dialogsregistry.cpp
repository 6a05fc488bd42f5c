// The common dialogs and the canvas in the class registry: the file, print, printer setup, find
// and replace dialogs, the option sets of every common dialog (TOpenOptions, TFindOptions, ...,
// the colour and font dialogs' too), and the canvas with its pen and brush, reached as a bitmap's
// Canvas.

#include "platform/rtti/classbuilder.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/colordialog.h"
#include "platform/vcl/finddialog.h"
#include "platform/vcl/font.h"
#include "platform/vcl/fontdialog.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/opendialog.h"
#include "platform/vcl/printdialog.h"

namespace vt::vcl {

namespace {

using rtti::Class;

// Registers each option enumeration by name, most followed by a set over it. DescribeDialogs later
// retypes dialog properties by these set names, and the registration block runs this first.
// TPrintRange is an enumeration with no set.
void DescribeOptionTypes(rtti::TRegistrar& r)
{
    r.Enumeration(nullptr, QStringLiteral("TOpenOption"),
                  {"ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp", "ofNoValidate",
                   "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist", "ofCreatePrompt",
                   "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate", "ofNoNetworkButton", "ofNoLongNames",
                   "ofOldStyleDialog", "ofNoDereferenceLinks", "ofEnableIncludeNotify", "ofEnableSizing",
                   "ofDontAddToRecent", "ofForceShowHidden"});
    r.Set(nullptr, QStringLiteral("TOpenOptions"), QStringLiteral("TOpenOption"));
    r.Enumeration(nullptr, QStringLiteral("TPrintDialogOption"),
                  {"poPrintToFile", "poPageNums", "poSelection", "poWarning", "poHelp", "poDisablePrintToFile"});
    r.Set(nullptr, QStringLiteral("TPrintDialogOptions"), QStringLiteral("TPrintDialogOption"));
    r.Enumeration(nullptr, QStringLiteral("TPrintRange"), {"prAllPages", "prSelection", "prPageNums"});
    r.Enumeration(nullptr, QStringLiteral("TFindOption"),
                  {"frDown", "frFindNext", "frHideMatchCase", "frHideWholeWord", "frHideUpDown", "frMatchCase",
                   "frDisableMatchCase", "frDisableUpDown", "frDisableWholeWord", "frReplace", "frReplaceAll",
                   "frWholeWord", "frShowHelp"});
    r.Set(nullptr, QStringLiteral("TFindOptions"), QStringLiteral("TFindOption"));
    r.Enumeration(nullptr, QStringLiteral("TColorDialogOption"),
                  {"cdFullOpen", "cdPreventFullOpen", "cdShowHelp", "cdSolidColor", "cdAnyColor"});
    r.Set(nullptr, QStringLiteral("TColorDialogOptions"), QStringLiteral("TColorDialogOption"));
    r.Enumeration(nullptr, QStringLiteral("TFontDialogOption"),
                  {"fdAnsiOnly", "fdTrueTypeOnly", "fdEffects", "fdFixedPitchOnly", "fdForceFontExist", "fdNoFaceSel",
                   "fdNoOEMFonts", "fdNoSimulations", "fdNoSizeSel", "fdNoStyleSel", "fdNoVectorFonts", "fdShowHelp",
                   "fdWysiwyg", "fdLimitSize", "fdScalableOnly", "fdApplyButton"});
    r.Set(nullptr, QStringLiteral("TFontDialogOptions"), QStringLiteral("TFontDialogOption"));
}

// Registers each dialog class under the Dialogs unit. Retype gives the Options property its set
// type, and Files is made public on the open dialog. The save dialog is added with nothing more,
// and the replace dialog adds only OnReplace. The colour and font dialogs are only extended here,
// not registered anew.
void DescribeDialogs(rtti::TRegistrar& r)
{
    Class<TOpenDialog>(r, "TOpenDialog", "Dialogs")
        .Retype("Options", "TOpenOptions")
        .Property("Files", &TOpenDialog::Files).Public()
        .Method("Execute", &TOpenDialog::Execute);
    Class<TSaveDialog>(r, "TSaveDialog", "Dialogs");
    Class<TPrintDialog>(r, "TPrintDialog", "Dialogs")
        .Retype("Options", "TPrintDialogOptions")
        .Retype("PrintRange", "TPrintRange")
        .Method("Execute", &TPrintDialog::Execute);
    Class<TPrinterSetupDialog>(r, "TPrinterSetupDialog", "Dialogs").Method("Execute", &TPrinterSetupDialog::Execute);
    Class<TFindDialog>(r, "TFindDialog", "Dialogs")
        .Retype("Options", "TFindOptions")
        .Event("OnFind", &TFindDialog::OnFind, "TNotifyEvent", "Sender")
        .Method("Execute", &TFindDialog::Execute)
        .Method("CloseDialog", &TFindDialog::CloseDialog);
    Class<TReplaceDialog>(r, "TReplaceDialog", "Dialogs")
        .Event("OnReplace", &TReplaceDialog::OnReplace, "TNotifyEvent", "Sender");
    // The colour and font dialogs are described with the forms' parts; their options are sets.
    rtti::Extend<TColorDialog>(r).Retype("Options", "TColorDialogOptions");
    rtti::Extend<TFontDialog>(r).Retype("Options", "TFontDialogOptions");

    // Looks up each class description just built by name and registers it, so this loop must
    // follow the Class calls above.
    for (const char* name : {"TOpenDialog", "TSaveDialog", "TPrintDialog", "TPrinterSetupDialog", "TFindDialog",
                             "TReplaceDialog"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}

// Registers the pen, brush and canvas types for the graphics unit. Pen and brush colours are
// retyped as TColor, and Draw accepts nil for its Graphic argument.
void DescribeCanvas(rtti::TRegistrar& r)
{
    rtti::Enum<TPenStyle>(r, "TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot", "psDashDotDot", "psClear", "psInsideFrame"});
    rtti::Enum<TPenMode>(r, "TPenMode",
                         {"pmBlack", "pmWhite", "pmNop", "pmNot", "pmCopy", "pmNotCopy", "pmMergePenNot", "pmMaskPenNot",
                          "pmMergeNotPen", "pmMaskNotPen", "pmMerge", "pmNotMerge", "pmMask", "pmNotMask", "pmXor",
                          "pmNotXor"});
    rtti::Enum<TBrushStyle>(r, "TBrushStyle",
                            {"bsSolid", "bsClear", "bsHorizontal", "bsVertical", "bsFDiagonal", "bsBDiagonal", "bsCross",
                             "bsDiagCross"});
    Class<TPen>(r, "TPen", "Graphics")
        .Retype("Color", "TColor")
        .Property("Style", &TPen::Style, &TPen::SetStyle)
        .Property("Mode", &TPen::Mode, &TPen::SetMode)
        .Method("Assign", &TPen::Assign, "Source");
    Class<TBrush>(r, "TBrush", "Graphics")
        .Retype("Color", "TColor")
        .Property("Style", &TBrush::Style, &TBrush::SetStyle)
        .Method("Assign", &TBrush::Assign, "Source");
    Class<TCanvas>(r, "TCanvas", "Graphics")
        .Property("Pen", &TCanvas::Pen)
        .Property("Brush", &TCanvas::Brush)
        .Property("Font", &TCanvas::Font)
        .Property("PenPos", &TCanvas::PenPos, &TCanvas::SetPenPos).Public()
        .Method("MoveTo", &TCanvas::MoveTo, "X, Y")
        .Method("LineTo", &TCanvas::LineTo, "X, Y")
        .Method("Rectangle", &TCanvas::Rectangle, "X1, Y1, X2, Y2")
        .Method("Ellipse", &TCanvas::Ellipse, "X1, Y1, X2, Y2")
        .Method("RoundRect", &TCanvas::RoundRect, "X1, Y1, X2, Y2, X3, Y3")
        .Method("TextOut", &TCanvas::TextOut, "X, Y, Text")
        .Method("TextWidth", &TCanvas::TextWidth, "Text")
        .Method("TextHeight", &TCanvas::TextHeight, "Text")
        .Method("Draw", &TCanvas::Draw, "X, Y, Graphic").AcceptsNil("Graphic");
    // Gives bitmaps Canvas, Width and Height through free functions. Setting Width keeps the
    // current height, and setting Height keeps the current width.
    rtti::Extend<TBitmap>(r)
        .Property("Canvas", [](TBitmap& b) { return BitmapCanvas(&b); }).Public()
        .Property("Width", [](TBitmap& b) { return BitmapSize(&b).width(); },
                  [](TBitmap& b, int v) { SetBitmapSize(&b, v, BitmapSize(&b).height()); }).Public()
        .Property("Height", [](TBitmap& b) { return BitmapSize(&b).height(); },
                  [](TBitmap& b, int v) { SetBitmapSize(&b, BitmapSize(&b).width(), v); }).Public();
}

}  // namespace

}  // namespace vt::vcl

// The option types go first because the dialog descriptions retype properties by their names.
VT_RTTI_REGISTRATION(vcl_dialogs)
{
    vt::vcl::DescribeOptionTypes(r);
    vt::vcl::DescribeDialogs(r);
    vt::vcl::DescribeCanvas(r);
}
