// The runtime core's components in the class registry: the query and connection classes, the
// memory data set and the settings component.

#include "platform/db/dbrtti.h"
#include "platform/rtti/classbuilder.h"
#include "vtlib/core/data/vtadconnection.h"
#include "vtlib/core/data/vtadquery.h"
#include "vtlib/core/data/vtibquery.h"
#include "vtlib/core/data/vtmemorydata.h"
#include "vtlib/core/helpers/utils_ui.h"
#include "vtlib/core/settings/vtstorage.h"

namespace vt {

namespace {

// Describes the message-dialog enum and the five runtime classes to the registrar. Each chain
// gives the C++ type and two names, then lists properties, fields and methods; a method's argument
// names come as one comma-separated string.
void DescribeData(rtti::TRegistrar& r)
{
    rtti::Enum<TMsgDlgType>(r, "TMsgDlgType", {"mtWarning", "mtError", "mtInformation", "mtConfirmation", "mtCustom"});
    rtti::Class<TVtAdQuery>(r, "TVtAdQuery", "VtAdQuery")
        .Property("GetLastError", &TVtAdQuery::GetLastError)
        .Property("AliasList", &TVtAdQuery::AliasList).Public()
        .Method("Vt_CreateNewIndex", &TVtAdQuery::Vt_CreateNewIndex, "aIndexName, aFieldName, aSelected, aDescending")
        .Method("GetPrimaryKey", &TVtAdQuery::GetPrimaryKey)
        .Method("GetTLGetText", &TVtAdQuery::GetTLGetText, "Sender, Text, DisplayText");
    rtti::Class<TVtIBQuery>(r, "TVtIBQuery", "VtIBQuery")
        .Property("OwnTransaction", &TVtIBQuery::OwnTransaction).Public()
        .Method("FreeTransaction", &TVtIBQuery::FreeTransaction);
    rtti::Class<TVtMemoryData>(r, "TVtMemoryData", "VtMemoryData")
        .Method("GetTLGetText", &TVtMemoryData::GetTLGetText, "Sender, Text, DisplayText");
    // The parent is given by its registry name, not by a C++ type.
    rtti::Class<TVtAdConnection>(r, "TVtAdConnection", "VtAdConnection")
        .Parent("TADConnection")
        .Property("DBEngineVersion", &TVtAdConnection::DBEngineVersion)
        .Field("ConnSupply", &TVtAdConnection::ConnSupply)
        .Method("ConTestTimerTick", &TVtAdConnection::ConTestTimerTick);
    // Only Active and FileName get a setter beside the getter; the other properties in this
    // function pass a single accessor.
    rtti::Class<TVtStorage>(r, "TVtStorage", "VtStorage")
        .Property("Active", &TVtStorage::Active, &TVtStorage::SetActive)
        .Property("FileName", &TVtStorage::FileName, &TVtStorage::SetFileName)
        .Method("RestoreValues", &TVtStorage::RestoreValues)
        .Method("SaveValues", &TVtStorage::SaveValues)
        .Method("StoredValue", &TVtStorage::StoredValue, "Name")
        .Method("SetStoredValue", &TVtStorage::SetStoredValue, "Name, Value");
}

}  // namespace

}  // namespace vt

VT_RTTI_REGISTRATION(core)
{
    vt::DescribeData(r);
    // After describing, each of the five classes is looked up by the exact name given to
    // rtti::Class above and then registered. Renaming a class means changing both strings. The
    // enum is not in this list.
    for (const char* name : {"TVtAdQuery", "TVtIBQuery", "TVtMemoryData", "TVtAdConnection", "TVtStorage"})
        vt::rtti::RegisterClass(vt::rtti::FindRttiClass(QString::fromLatin1(name)));
}
