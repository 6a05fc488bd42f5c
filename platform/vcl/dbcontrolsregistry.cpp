// The skinned data-aware check box and memo and the group box in the class registry.

#include "platform/db/datasource.h"
#include "platform/db/dbrtti.h"
#include "platform/db/fields.h"
#include "platform/rtti/classbuilder.h"
#include "platform/vcl/sdbcheckbox.h"
#include "platform/vcl/sdbmemo.h"
#include "platform/vcl/sgroupbox.h"

VT_RTTI_REGISTRATION(vcl_dbcontrols)
{
    using namespace vt;
    using namespace vt::vcl;
    rtti::Class<TsDBCheckBox>(r, "TsDBCheckBox", "sDBCheckBox").Property("Field", &TsDBCheckBox::Field).Public();
    rtti::Class<TsDBMemo>(r, "TsDBMemo", "sDBMemo").Property("Field", &TsDBMemo::Field).Public();
    rtti::Class<TsGroupBox>(r, "TsGroupBox", "sGroupBox");
    for (const char* name : {"TsDBCheckBox", "TsDBMemo", "TsGroupBox"})
        rtti::RegisterClass(rtti::FindRttiClass(QString::fromLatin1(name)));
}
