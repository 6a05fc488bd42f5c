// The types and constants every script of a host that declares all classes gets.

#include "vtlib/script/declareclass.h"

#include "platform/script/compiler.h"

namespace vt {

namespace {

struct TNamedType {
    const char* Name;
    const char* Declaration;
};

struct TIntConstant {
    const char* Name;
    int Value;
};

// AType is the script type name each constant is declared with. When AddConstant returns null,
// that value is skipped and the rest are still added.
void AddIntConstants(script::TPSPascalCompiler& AComp, const char* AType, std::initializer_list<TIntConstant> AConstants)
{
    for (const TIntConstant& c : AConstants)
        if (script::TPSConstant* k = AComp.AddConstant(QString::fromLatin1(c.Name), QString::fromLatin1(AType)))
            k->SetInt(c.Value);
}

}  // namespace

// Order matters here: each set type is declared after its element enumeration, and the button set
// constants come after TMsgDlgButtons exists.
void AddStandardScriptTypes(script::TPSPascalCompiler& AComp)
{
    // One kind more than the run-time type kinds: tkBoolean, which the host's calls use to ask
    // for a Boolean result.
    const QString typeKinds = QStringLiteral(
        "(tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat,tkString, tkSet, tkClass, tkMethod, tkWChar, "
        "tkLString, tkWString,tkVariant, tkArray, tkRecord, tkInterface, tkInt64, tkDynArray, tkUString,tkClassRef, "
        "tkPointer, tkProcedure, tkBoolean);");
    // The compiler reads a type, not a declaration: the closing semicolon is not part of it.
    AComp.AddTypeS(QStringLiteral("TTypeKind"), typeKinds.chopped(1));

    if (script::TPSConstant* c = AComp.AddConstant(QStringLiteral("sLineBreak"), QStringLiteral("String")))
        c->SetString(QStringLiteral("\r\n"));
    // MaxInt is the largest 32-bit signed value.
    AddIntConstants(AComp, "Integer", {{"MaxInt", 2147483647}});

    // Both names are aliases of the script's string type.
    AComp.AddType(QStringLiteral("ustring"), script::btString);
    AComp.AddType(QStringLiteral("TCaption"), script::btString);

    // The cursor constants are declared as SmallInt, so each value must fit in 16 bits.
    AddIntConstants(AComp, "SmallInt",
                    {{"crDefault", 0},    {"crNone", -1},      {"crArrow", -2},      {"crCross", -3},
                     {"crIBeam", -4},     {"crSize", -22},     {"crSizeNESW", -6},   {"crSizeNS", -7},
                     {"crSizeNWSE", -8},  {"crSizeWE", -9},    {"crUpArrow", -10},   {"crHourGlass", -11},
                     {"crDrag", -12},     {"crNoDrop", -13},   {"crHSplit", -14},    {"crVSplit", -15},
                     {"crMultiDrag", -16}, {"crSQLWait", -17}, {"crNo", -18},        {"crAppStart", -19},
                     {"crHelp", -20},     {"crHandPoint", -21}, {"crSizeAll", -22}});
    // MaxCustomColors is declared as LongInt, not Integer.
    AddIntConstants(AComp, "LongInt", {{"MaxCustomColors", 16}});

    // Each enumeration's values follow the order written, so reordering a list changes the
    // ordinals scripts pass to the host.
    static const TNamedType dialogTypes[] = {
        {"TOpenOption",
         "( ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate, "
         "ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware, "
         "ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog, "
         "ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden )"},
        {"TOpenOptions", "set of TOpenOption"},
        {"TOpenOptionEx", "( ofExNoPlacesBar )"},
        {"TOpenOptionsEx", "set of TOpenOptionEx"},
        {"TFileEditStyle", "( fsEdit, fsComboBox )"},
        {"TColorDialogOption", "( cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor )"},
        {"TColorDialogOptions", "set of TColorDialogOption"},
        {"TFontDialogOption",
         "( fdAnsiOnly, fdTrueTypeOnly, fdEffects, fdFixedPitchOnly, fdForceFontExist, fdNoFaceSel, fdNoOEMFonts, "
         "fdNoSimulations, fdNoSizeSel, fdNoStyleSel, fdNoVectorFonts, fdShowHelp, fdWysiwyg, fdLimitSize, "
         "fdScalableOnly, fdApplyButton )"},
        {"TFontDialogOptions", "set of TFontDialogOption"},
        {"TFontDialogDevice", "( fdScreen, fdPrinter, fdBoth )"},
        {"TPrintRange", "( prAllPages, prSelection, prPageNums )"},
        {"TPrintDialogOption",
         "( poPrintToFile, poPageNums, poSelection, poWarning, poHelp, poDisablePrintToFile )"},
        {"TPrintDialogOptions", "set of TPrintDialogOption"},
        {"TPageSetupDialogOption",
         "( psoDefaultMinMargins, psoDisableMargins, psoDisableOrientation, psoDisablePagePainting, psoDisablePaper, "
         "psoDisablePrinter, psoMargins, psoMinMargins, psoShowHelp, psoWarning, psoNoNetworkButton )"},
        {"TPageSetupDialogOptions", "set of TPageSetupDialogOption"},
        {"TPrinterKind", "( pkDotMatrix, pkHPPCL )"},
        {"TPageType", "( ptEnvelope, ptPaper )"},
        {"TPageMeasureUnits", "( pmDefault, pmMillimeters, pmInches )"},
        {"TFindOption",
         "( frDown, frFindNext, frHideMatchCase, frHideWholeWord, frHideUpDown, frMatchCase, frDisableMatchCase, "
         "frDisableUpDown, frDisableWholeWord, frReplace, frReplaceAll, frWholeWord, frShowHelp )"},
        {"TFindOptions", "set of TFindOption"},
        {"TMsgDlgType", "( mtWarning, mtError, mtInformation, mtConfirmation, mtCustom )"},
        {"TMsgDlgBtn",
         "( mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp )"},
        {"TMsgDlgButtons", "set of TMsgDlgBtn"},
    };
    for (const TNamedType& t : dialogTypes)
        AComp.AddTypeS(QString::fromLatin1(t.Name), QString::fromLatin1(t.Declaration));

    // Each button set is written as the list of its element names. SetSet reads them against
    // TMsgDlgButtons.
    static const std::pair<const char*, QStringList> buttonSets[] = {
        {"mbYesNoCancel", {"mbYes", "mbNo", "mbCancel"}},
        {"mbYesAllNoAllCancel", {"mbYes", "mbNo", "mbCancel", "mbNoToAll", "mbYesToAll"}},
        {"mbOKCancel", {"mbOK", "mbCancel"}},
        {"mbAbortRetryIgnore", {"mbAbort", "mbRetry", "mbIgnore"}},
        {"mbAbortIgnore", {"mbAbort", "mbIgnore"}},
    };
    for (const auto& [name, buttons] : buttonSets)
        if (script::TPSConstant* c = AComp.AddConstant(QString::fromLatin1(name), QStringLiteral("TMsgDlgButtons")))
            c->SetSet(buttons);

    // Each dialog result is given under both spellings (IDOK and ID_OK, IDCANCEL and ID_CANCEL,
    // and so on). Some icon names share a value: MB_ICONWARNING equals MB_ICONEXCLAMATION (48),
    // and MB_ICONERROR and MB_ICONSTOP equal MB_ICONHAND (16). The default-button flags step by
    // 256.
    AddIntConstants(AComp, "Integer",
                    {{"IDOK", 1},         {"ID_OK", 1},          {"IDCANCEL", 2},       {"ID_CANCEL", 2},
                     {"IDABORT", 3},      {"ID_ABORT", 3},       {"IDRETRY", 4},        {"ID_RETRY", 4},
                     {"IDIGNORE", 5},     {"ID_IGNORE", 5},      {"IDYES", 6},          {"ID_YES", 6},
                     {"IDNO", 7},         {"ID_NO", 7},          {"IDCLOSE", 8},        {"ID_CLOSE", 8},
                     {"IDHELP", 9},       {"ID_HELP", 9},        {"IDTRYAGAIN", 10},    {"IDCONTINUE", 11},
                     {"MB_ICONHAND", 16}, {"MB_ICONQUESTION", 32}, {"MB_ICONEXCLAMATION", 48},
                     {"MB_ICONASTERISK", 64}, {"MB_USERICON", 128}, {"MB_ICONWARNING", 48}, {"MB_ICONERROR", 16},
                     {"MB_ICONINFORMATION", 64}, {"MB_ICONSTOP", 16}, {"MB_OK", 0}, {"MB_OKCANCEL", 1},
                     {"MB_ABORTRETRYIGNORE", 2}, {"MB_YESNOCANCEL", 3}, {"MB_YESNO", 4}, {"MB_RETRYCANCEL", 5},
                     {"MB_DEFBUTTON1", 0}, {"MB_DEFBUTTON2", 256}, {"MB_DEFBUTTON3", 512}, {"MB_DEFBUTTON4", 768}});
}

}  // namespace vt
