/*
 * A memory data set that, when MemoryDataLiraSignHook is on at Loaded, wraps its AfterOpen handler
 * so that after the kept handler runs, the currency-code columns get GetTLGetText as their text
 * handler.
 */
#include "vtlib/core/data/vtmemorydata.h"

#include "platform/rtl/sysutils.h"
#include "vtlib/core/data/lirasign.h"

namespace vt {

TVtMemoryData::TVtMemoryData(QObject* AOwner) : db::TJvMemoryData(AOwner) {}

void TVtMemoryData::Loaded()
{
    if (!MemoryDataLiraSignHook)
        return;
    // Loaded runs once, so only the handler assigned by then is kept; one assigned later replaces
    // the hook.
    FOldAfterOpen = AfterOpen;
    AfterOpen = [this](db::TDataSet& DataSet) { LiraSignAfterOpen(DataSet); };
}

void TVtMemoryData::GetTLGetText(db::TField& Sender, QString& Text, bool DisplayText)
{
    LiraSignGetText(Sender, Text, DisplayText);
}

void TVtMemoryData::LiraSignAfterOpen(db::TDataSet& DataSet)
{
    // The kept handler runs first; the text handlers are installed on the fields as they stand
    // after it.
    if (FOldAfterOpen)
        FOldAfterOpen(DataSet);
    // This list has "SIMGE" where the query's has "MALIYET_HESAP".
    InstallLiraSignText(*this, {QStringLiteral("PARA_SIMGESI"), QStringLiteral("HESAP"),
                                QStringLiteral("SIMGE"), QStringLiteral("HESAP_TURU"),
                                QStringLiteral("PARABIRIMI")});
}

}  // namespace vt
