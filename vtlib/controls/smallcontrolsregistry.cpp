// The filter edits, progress bar, splitter, base form, two-list chooser, skin settings and the
// WebP picture in the class registry.

#include "platform/rtti/classbuilder.h"
#include "vtlib/controls/sskinmanagervt.h"
#include "vtlib/controls/vtduallistboxf.h"
#include "vtlib/controls/vtduallistdialog.h"
#include "vtlib/controls/vtfiltrecalcedit.h"
#include "vtlib/controls/vtfiltrecombobox.h"
#include "vtlib/controls/vtfiltrecustom.h"
#include "vtlib/controls/vtfiltredateedit.h"
#include "vtlib/controls/vtfiltreedit.h"
#include "vtlib/controls/vtfiltretimeedit.h"
#include "vtlib/controls/vtformbasef.h"
#include "vtlib/controls/vtlangcombobox.h"
#include "vtlib/controls/vtprogress.h"
#include "vtlib/controls/vtskinsettingf.h"
#include "vtlib/controls/vtsplitter.h"
#include "vtlib/controls/webpimage.h"

// Records the enums first, then each control class's published members, and last registers every
// class it described, by name. The registry object r used throughout comes from the macro.
VT_RTTI_REGISTRATION(controls_small)
{
    using namespace vt;
    // The names come as a bare list with no values, so their order alone pairs each name with one
    // of the enum's values, and the list has to follow the enum's declaration order.
    rtti::Enum<TFilterType>(r, "TFilterType",
                            {"ftEsit", "ftKucuk", "ftBuyuk", "ftEsitDegil", "ftKucukEsit", "ftBuyukEsit", "ftLike1",
                             "ftNotLike1", "ftLike2", "ftNotLike2", "ftIsNull", "ftIsNotNull", "ftEmpty", "ftSQLCode"});
    rtti::Enum<TDateFilterType>(r, "TDateFilterType",
                                {"dftEsit", "dftKucuk", "dftBuyuk", "dftEsitDegil", "dftKucukEsit", "dftBuyukEsit",
                                 "dftIsNull", "dftIsNotNull", "dftEmpty"});
    rtti::Enum<TVTFSQLUpperType>(r, "TVTFSQLUpperType", {"sutYok", "sutVT", "sutSART", "sutVTSART"});
    rtti::Enum<TVtFilterServiceCompOperator>(
        r, "TVtFilterServiceCompOperator",
        {"afcoEqual", "afcoGreater", "afcoLess", "afcoGreaterAndEqual", "afcoLessAndEqual", "afcoNotEqual", "afcoLike1",
         "afcoNotLike1", "afcoLike2", "afcoNotLike2", "afcoIsNull", "afcoIsNotNull", "afcoEmpty", "afcoSQLCode"});
    // TOreiention is spelled as the type itself is named; Retype below refers to this registered
    // name.
    rtti::Enum<TOreiention>(r, "TOreiention", {"vtHorizontal", "vtVertical"});
    rtti::Enum<WEBP_CSP_MODE>(r, "WEBP_CSP_MODE", {"MODE_RGB", "MODE_RGBA", "MODE_BGR", "MODE_BGRA", "MODE_YUV"});

    // Retype gives a member its registered type by name. TFilterType and TVTFSQLUpperType are
    // enums registered above; TVtFFieldType is not registered in this block. The last argument of
    // Method lists the parameter names as one comma-separated string.
    rtti::Class<TVtFiltreEdit>(r, "TVtFiltreEdit", "VtFiltreEdit")
        .Retype("F_FieldType", "TVtFFieldType")
        .Retype("F_FilterType", "TFilterType")
        .Retype("F_UpperType", "TVTFSQLUpperType")
        .Field("DatabaseType", &TVtFiltreEdit::DatabaseType)
        .Method("GetFilterCode", &TVtFiltreEdit::GetFilterCode, "FieldName, FiltreGrubu");
    rtti::Class<TVtFiltreComboBox>(r, "TVtFiltreComboBox", "VtFiltreEdit")
        .Retype("F_FilterType", "TFilterType")
        .Retype("F_UpperType", "TVTFSQLUpperType")
        .Method("GetFilterCode", &TVtFiltreComboBox::GetFilterCode, "FieldName, FiltreGrubu")
        .Method("GetTanim", &TVtFiltreComboBox::GetTanim);
    // The date and time edits retype F_FilterType to TDateFilterType and F_FieldType to
    // TFiltreDateType, not to the plain edit's types. TVtFiltreCalcEdit retypes only F_FilterType,
    // also to TDateFilterType.
    rtti::Class<TVtFiltreDateEdit>(r, "TVtFiltreDateEdit", "VtFiltreEdit")
        .Retype("F_FilterType", "TDateFilterType")
        .Retype("F_FieldType", "TFiltreDateType")
        .Field("DatabaseType", &TVtFiltreDateEdit::DatabaseType)
        .Method("GetFilterCode", &TVtFiltreDateEdit::GetFilterCode, "FieldName, FiltreGrubu")
        .Method("GetTanim", &TVtFiltreDateEdit::GetTanim);
    rtti::Class<TVtFiltreTimeEdit>(r, "TVtFiltreTimeEdit", "VtFiltreEdit")
        .Retype("F_FilterType", "TDateFilterType")
        .Retype("F_FieldType", "TFiltreDateType")
        .Field("DatabaseType", &TVtFiltreTimeEdit::DatabaseType)
        .Method("GetFilterCode", &TVtFiltreTimeEdit::GetFilterCode, "FieldName, FiltreGrubu");
    rtti::Class<TVtFiltreCalcEdit>(r, "TVtFiltreCalcEdit", "VtFiltreEdit")
        .Retype("F_FilterType", "TDateFilterType")
        .Method("FiltreKoduBul", &TVtFiltreCalcEdit::FiltreKoduBul, "Value")
        .Method("GetFilterCode", &TVtFiltreCalcEdit::GetFilterCode, "FieldName, FiltreGrubu")
        .Method("GetTanim", &TVtFiltreCalcEdit::GetTanim);
    // Event names the handler member, its event type name TGetSqlEvent and its parameter names.
    // This class's GetFilterCode takes only AFiltreGrubu.
    rtti::Class<TVtFiltreCustom>(r, "TVtFiltreCustom", "VtFiltreEdit")
        .Event("FilterEvent", &TVtFiltreCustom::FilterEvent, "TGetSqlEvent", "AFiltreGrubu, AResult")
        .Method("GetFilterCode", &TVtFiltreCustom::GetFilterCode, "AFiltreGrubu");

    // The colour members are retyped to TColor, and the others to TFormBorderStyle, TOreiention
    // and TAlign; of these, only TOreiention is registered in this block.
    rtti::Class<TVTProgress>(r, "TVTProgress", "VTProgress")
        .Retype("BackColor", "TColor")
        .Retype("ForeColor", "TColor")
        .Retype("BorderStyle", "TFormBorderStyle")
        .Retype("Oriention", "TOreiention")
        .Retype("Align", "TAlign")
        .Event("OnProgressChangeText", &TVTProgress::OnProgressChangeText, "TProgressChangeText", "Sender, Txt")
        .Method("GetPosition", &TVTProgress::GetPosition)
        .Method("GetTanim", &TVTProgress::GetTanim);
    rtti::Class<TVtSplitter>(r, "TVtSplitter", "VtSplitterU")
        .Retype("Vt_ColorA", "TColor")
        .Retype("Vt_ColorB", "TColor")
        .Property("Control", &TVtSplitter::Control).Public();
    // VtGenelB is exposed through a getter and a setter over its Component and SetComponent, so
    // the registry reads and writes the held component, not the holder. Like the other pointer
    // properties below, it is marked AcceptsNil.
    rtti::Class<TVtFormBaseF>(r, "TVtFormBaseF", "VtFormBaseU")
        .Property("VtGenelB", [](TVtFormBaseF& f) { return f.VtGenelB.Component(); },
                  [](TVtFormBaseF& f, QObject* v) { f.VtGenelB.SetComponent(v); }).AcceptsNil().Public()
        .Field("VtFormLoaded", &TVtFormBaseF::VtFormLoaded)
        .Field("FNesneOzellestirmeYuklendi", &TVtFormBaseF::FNesneOzellestirmeYuklendi)
        .Method("GetComboSIRA", &TVtFormBaseF::GetComboSIRA);
    rtti::Class<TVtDualListDialog>(r, "TVtDualListDialog", "VtDualListDialog").Method("Execute", &TVtDualListDialog::Execute);
    // The dialog reference is read through data() and set by plain assignment of a typed
    // TVtDualListDialog pointer, so only that class can be stored; SkinManager below works the
    // same with TsSkinManagerVT.
    rtti::Class<TVtDualListBoxF>(r, "TVtDualListBoxF", "VtDualListBoxU")
        .Property("VtDualListDialog", [](TVtDualListBoxF& f) { return f.VtDualListDialog.data(); },
                  [](TVtDualListBoxF& f, TVtDualListDialog* v) { f.VtDualListDialog = v; }).AcceptsNil().Public();
    rtti::Class<TsSkinManagerVT>(r, "TsSkinManagerVT", "sSkinManagerVT")
        .Property("VtGenel1", [](TsSkinManagerVT& m) { return m.VtGenel1.Component(); },
                  [](TsSkinManagerVT& m, QObject* v) { m.VtGenel1.SetComponent(v); }).AcceptsNil().Public()
        .Method("GetFileName", &TsSkinManagerVT::GetFileName)
        .Method("AyarYukle", &TsSkinManagerVT::AyarYukle)
        .Method("Customize", &TsSkinManagerVT::Customize);
    rtti::Class<TVtSkinSettingF>(r, "TVtSkinSettingF", "VtSkinSetting")
        .Property("SkinManager", [](TVtSkinSettingF& f) { return f.SkinManager.data(); },
                  [](TVtSkinSettingF& f, TsSkinManagerVT* v) { f.SkinManager = v; }).AcceptsNil().Public();
    // Quality, ColorSpace and Lossless go through setter methods, so an assignment from the
    // registry runs the image's own setter code.
    rtti::Class<TWebPImage>(r, "TWebPImage", "Codec.WebP")
        .Property("Quality", &TWebPImage::Quality, &TWebPImage::SetQuality).Public()
        .Property("ColorSpace", &TWebPImage::ColorSpace, &TWebPImage::SetColorSpace).Public()
        .Property("Lossless", &TWebPImage::Lossless, &TWebPImage::SetLossless).Public();

    // Runs after every Class call above, so each lookup finds a description already built. The
    // list names the same fourteen classes as those calls and has to change together with them.
    for (const char* name : {"TVtFiltreEdit", "TVtFiltreComboBox", "TVtFiltreDateEdit", "TVtFiltreTimeEdit",
                             "TVtFiltreCalcEdit", "TVtFiltreCustom", "TVTProgress", "TVtSplitter", "TVtFormBaseF",
                             "TVtDualListDialog", "TVtDualListBoxF", "TsSkinManagerVT", "TVtSkinSettingF", "TWebPImage"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}
