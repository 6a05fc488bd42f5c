// The user-interface components in the class registry.

#include "platform/rtti/classbuilder.h"
#include "platform/db/dbrtti.h"
#include "platform/db/fields.h"
#include "platform/vcl/spanel.h"
#include "vtlib/controls/ivtformheader.h"
#include "vtlib/controls/ivtgenel.h"
#include "vtlib/controls/jvballoonhint.h"
#include "vtlib/controls/k_panelpopupformf.h"
#include "vtlib/controls/popupform.h"
#include "vtlib/controls/vtalphacontrol.h"
#include "vtlib/controls/vtbtnedit.h"
#include "vtlib/controls/vtchecklistbox.h"
#include "vtlib/controls/vtcustomdialogs.h"
#include "vtlib/controls/vtdbcombobox.h"
#include "vtlib/controls/vtdbtimeedit.h"
#include "vtlib/controls/vtfiltretypes.h"
#include "vtlib/controls/vtlangcombobox.h"
#include "vtlib/controls/vtpopup.h"
#include "vtlib/controls/vttimeedit.h"

VT_RTTI_REGISTRATION(controls)
{
    using namespace vt;
    rtti::Enum<TFiltreDateType>(r, "TFiltreDateType", {"dtTimeStamp", "dtDateOrTime"});
    rtti::Enum<TJvIconKind>(r, "TJvIconKind",
                            {"ikCustom", "ikNone", "ikApplication", "ikError", "ikInformation", "ikQuestion", "ikWarning"});
    rtti::Class<TJvBalloonHint>(r, "TJvBalloonHint", "JvBalloonHint")
        .Method("ShowBalloon", &TJvBalloonHint::ShowBalloon, "AControl, AHeader, AText, AIcon, AVisibleTime")
        .Method("CancelHint", &TJvBalloonHint::CancelHint);
    rtti::Class<TsBitBtnVT>(r, "TsBitBtnVT", "VTAlphaControl").Field("LatestClickTime", &TsBitBtnVT::LatestClickTime);
    rtti::Class<TMessageForm>(r, "TMessageForm", "VtCustomDialogsU")
        .Field("FModalResult", &TMessageForm::FModalResult)
        .Method("GetFormText", &TMessageForm::GetFormText);

    rtti::Enum<TVtFFieldType>(r, "TVtFFieldType", {"FtString", "ftInteger"});
    rtti::Enum<TVtTimeFormat>(r, "TVtTimeFormat", {"AtfSSDD", "AtfSSDDSS"});
    rtti::Class<TVtBtnEdit>(r, "TVtBtnEdit", "VtEdit")
        .Property("ButtonWidth", &TVtBtnEdit::ButtonWidth).Public()
        .Method("GetTanim", &TVtBtnEdit::GetTanim);
    rtti::Class<TVtTimeEdit>(r, "TVtTimeEdit", "VtEdit")
        .Retype("TimeFormat", "TVtTimeFormat")
        .Property("Time", &TVtTimeEdit::Time, &TVtTimeEdit::SetTime).Public()
        .Retype("Time", "TDateTime")
        .Method("IsEmpty", &TVtTimeEdit::IsEmpty)
        .Method("GetDate", &TVtTimeEdit::GetDate)
        .Method("GetTanim", &TVtTimeEdit::GetTanim);
    rtti::Class<TVtDBTimeEdit>(r, "TVtDBTimeEdit", "VtDBEdit").Property("Field", &TVtDBTimeEdit::Field).Public();
    rtti::Class<TVtLangComboBox>(r, "TVtLangComboBox", "VtLangComboBox")
        .Event("OnKeyPress", &TVtLangComboBox::OnKeyPress, "TKeyPressEvent", "Sender, Key")
        .Method("GetValue", &TVtLangComboBox::GetValue)
        .Method("GetTanim", &TVtLangComboBox::GetTanim);
    rtti::Class<TVtDBComboBox>(r, "TVtDBComboBox", "VtDBComboBox")
        .Retype("OutItemColor", "TColor")
        .Event("OutValueControl", &TVtDBComboBox::OutValueControl, "TOutValueControlEvent", "AValue, AColor: TColor")
        .Property("ItemState", &TVtDBComboBox::ItemState).Public()
        .Method("RefreshData", &TVtDBComboBox::RefreshData);
    rtti::Class<TVtCheckListBox>(r, "TVtCheckListBox", "VtCheckListBox")
        .Method("GetChecked", &TVtCheckListBox::GetChecked, "AAyrac")
        .Method("SetChecked",
                static_cast<void (TVtCheckListBox::*)(const QString&, const QString&)>(&TVtCheckListBox::SetChecked),
                "AValues, AAyrac")
        .Method("GetCheckedCount", &TVtCheckListBox::GetCheckedCount);
    rtti::Class<TVtPopup>(r, "TVtPopup", "VtPopupU")
        .Event("OnPopupClose", &TVtPopup::OnPopupClose, "TCloseEvent", "Sender, Action")
        .Event("OnPopupShow", &TVtPopup::OnPopupShow, "TNotifyEvent", "Sender")
        .Event("OnPopupActive", &TVtPopup::OnPopupActive, "TNotifyEvent", "Sender")
        .Event("OnPopupCreate", &TVtPopup::OnPopupCreate, "TNotifyEvent", "Sender")
        .Property("Animate", &TVtPopup::Animate, &TVtPopup::SetAnimate).Public()
        .Property("PopupForm", &TVtPopup::PopupForm).Public()
        .Property("PopupControl", &TVtPopup::PopupControl).Public()
        .Field("NotClosePopup", &TVtPopup::NotClosePopup)
        .Field("PopupAlign", &TVtPopup::PopupAlign)
        .Field("ControlPositionAlign", &TVtPopup::ControlPositionAlign)
        .Field("Kapatiliyor", &TVtPopup::Kapatiliyor)
        .Field("SetFocus", &TVtPopup::SetFocus)
        .Method("ShowPopup",
                static_cast<void (TVtPopup::*)(QWidget*, QWidget*, vcl::TAlign)>(&TVtPopup::ShowPopup),
                "APopupControl, APositionControl, AAlign")
        .Method("FormPopupClose", &TVtPopup::FormPopupClose);
    rtti::Class<TPopupForm>(r, "TPopupForm", "PopupFormU")
        .Field("CancelState", &TPopupForm::CancelState)
        .Field("Deactivate", &TPopupForm::Deactivate)
        .Field("CloseCall", &TPopupForm::CloseCall)
        .Property("VtPopup", [](TPopupForm& f) { return f.VtPopup.data(); }).Public();
    rtti::Class<TK_PanelPopupFormF>(r, "TK_PanelPopupFormF", "K_PanelPopupFormU")
        .Field("Closed", &TK_PanelPopupFormF::Closed)
        .Property("ExTsPanel", [](TK_PanelPopupFormF& f) { return f.ExTsPanel.data(); },
                  [](TK_PanelPopupFormF& f, vcl::TsPanel* v) { f.ExTsPanel = v; }).AcceptsNil().Public()
        .Property("ExTsPanelOldParent", [](TK_PanelPopupFormF& f) { return f.ExTsPanelOldParent.data(); },
                  [](TK_PanelPopupFormF& f, QWidget* v) { f.ExTsPanelOldParent = v; }).AcceptsNil().Public();
    for (const char* name : {"TJvBalloonHint", "TsBitBtnVT", "TMessageForm", "TVtBtnEdit", "TVtTimeEdit", "TVtDBTimeEdit",
                             "TVtLangComboBox", "TVtDBComboBox", "TVtCheckListBox", "TVtPopup", "TPopupForm",
                             "TK_PanelPopupFormF"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}
