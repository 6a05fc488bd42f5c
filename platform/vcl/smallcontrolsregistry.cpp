// The calculator edit, splitter, bevel, track bar, folder edit and the graphic family in the class
// registry.

#include "platform/rtti/classbuilder.h"
#include "platform/vcl/bevel.h"
#include "platform/vcl/graphic.h"
#include "platform/vcl/jvcalcedit.h"
#include "platform/vcl/sdirectoryedit.h"
#include "platform/vcl/ssplitter.h"
#include "platform/vcl/strackbar.h"

VT_RTTI_REGISTRATION(vcl_smallcontrols)
{
    using namespace vt;
    using namespace vt::vcl;
    rtti::Enum<TBevelShape>(r, "TBevelShape",
                            {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"});
    rtti::Enum<TBevelStyle>(r, "TBevelStyle", {"bsLowered", "bsRaised"});

    rtti::Class<TJvCalcEdit>(r, "TJvCalcEdit", "JvToolEdit")
        .Property("CalculatorShown", &TJvCalcEdit::CalculatorShown).Public()
        .Method("CloseCalculator", &TJvCalcEdit::CloseCalculator, "Accept");
    rtti::Class<TsSplitter>(r, "TsSplitter", "sSplitter")
        .Retype("Align", "TAlign")
        .Event("OnMoved", &TsSplitter::OnMoved, "TNotifyEvent", "Sender")
        .Event("OnDblClick", &TsSplitter::OnDblClick, "TNotifyEvent", "Sender");
    rtti::Class<TBevel>(r, "TBevel", "ExtCtrls").Retype("Shape", "TBevelShape").Retype("Style", "TBevelStyle");
    rtti::Class<TsBevel>(r, "TsBevel", "sBevel");
    rtti::Class<TsTrackBar>(r, "TsTrackBar", "sTrackBar")
        .Event("OnChange", &TsTrackBar::OnChange, "TNotifyEvent", "Sender")
        .Event("OnMouseUp", &TsTrackBar::OnMouseUp, "TMouseEvent", "Sender, Button, Shift, X, Y");
    rtti::Class<TsDirectoryEdit>(r, "TsDirectoryEdit", "sToolEdit")
        .Event("OnAfterDialog", &TsDirectoryEdit::OnAfterDialog, "TExecOpenDialogEvent", "Sender, Name, Action");

    rtti::TRootFamily& graphics = r.Family(typeid(TGraphic));
    graphics.ClassOf = [](void* root) { return rtti::FindRttiClass(static_cast<TGraphic*>(root)->ClassName()); };
    graphics.Free = [](void* root) { delete static_cast<TGraphic*>(root); };
    rtti::Class<TGraphic>(r, "TGraphic", "Graphics")
        .Parent("TPersistent")
        .Property("Empty", &TGraphic::Empty).Public()
        .Property("Width", &TGraphic::Width, &TGraphic::SetWidth).Public()
        .Property("Height", &TGraphic::Height, &TGraphic::SetHeight).Public()
        .Method("LoadFromFile", &TGraphic::LoadFromFile, "FileName")
        .Method("SaveToFile", &TGraphic::SaveToFile, "FileName");

    for (const char* name : {"TJvCalcEdit", "TsSplitter", "TBevel", "TsBevel", "TsTrackBar", "TsDirectoryEdit"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}
