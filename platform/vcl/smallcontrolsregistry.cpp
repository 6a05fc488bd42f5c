// The calculator edit, splitter, bevel, track bar, spin edit, folder edit and file-name edit in the class registry.

#include "platform/rtti/classbuilder.h"
#include "platform/vcl/bevel.h"
#include "platform/vcl/jvcalcedit.h"
#include "platform/vcl/sdirectoryedit.h"
#include "platform/vcl/sfilenameedit.h"
#include "platform/vcl/sspinedit.h"
#include "platform/vcl/ssplitter.h"
#include "platform/vcl/strackbar.h"

VT_RTTI_REGISTRATION(vcl_smallcontrols)
{
    using namespace vt;
    using namespace vt::vcl;
    // Registers the bevel's shape and style enumerations under the type names that the Retype
    // calls below refer to.
    rtti::Enum<TBevelShape>(r, "TBevelShape",
                            {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine", "bsSpacer"});
    rtti::Enum<TBevelStyle>(r, "TBevelStyle", {"bsLowered", "bsRaised"});

    // Each class is registered under its name with a second name as the third argument. Each
    // chained call adds one property, method or event to its description.
    rtti::Class<TJvCalcEdit>(r, "TJvCalcEdit", "JvToolEdit")
        .Property("CalculatorShown", &TJvCalcEdit::CalculatorShown).Public()
        .Method("CloseCalculator", &TJvCalcEdit::CloseCalculator, "Accept");
    rtti::Class<TsSplitter>(r, "TsSplitter", "sSplitter")
        .Retype("Align", "TAlign")
        .Event("OnMoved", &TsSplitter::OnMoved, "TNotifyEvent", "Sender")
        .Event("OnDblClick", &TsSplitter::OnDblClick, "TNotifyEvent", "Sender");
    // Retype gives Shape and Style the enumeration types registered above.
    rtti::Class<TBevel>(r, "TBevel", "ExtCtrls").Retype("Shape", "TBevelShape").Retype("Style", "TBevelStyle");
    rtti::Class<TsBevel>(r, "TsBevel", "sBevel");
    rtti::Class<TsTrackBar>(r, "TsTrackBar", "sTrackBar")
        .Event("OnChange", &TsTrackBar::OnChange, "TNotifyEvent", "Sender")
        .Event("OnMouseUp", &TsTrackBar::OnMouseUp, "TMouseEvent", "Sender, Button, Shift, X, Y");
    rtti::Class<TsSpinEdit>(r, "TsSpinEdit", "sSpinEdit")
        .Event("OnChange", &TsSpinEdit::OnChange, "TNotifyEvent", "Sender");
    rtti::Class<TsDirectoryEdit>(r, "TsDirectoryEdit", "sToolEdit")
        .Event("OnAfterDialog", &TsDirectoryEdit::OnAfterDialog, "TExecOpenDialogEvent", "Sender, Name, Action");
    rtti::Class<TsFilenameEdit>(r, "TsFilenameEdit", "sToolEdit");

    // After every class is described, each is looked up by name and passed to rtti::RegisterClass.
    // A class described above but left out of this list is described without being passed to
    // RegisterClass.
    for (const char* name : {"TJvCalcEdit", "TsSplitter", "TBevel", "TsBevel", "TsTrackBar", "TsSpinEdit",
                             "TsDirectoryEdit", "TsFilenameEdit"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}
