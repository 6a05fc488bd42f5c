/*
 * Holds report functions in one list in registration order: RegisterFunction appends without
 * checking names, and Find returns the first match, so a later entry of the same name is never
 * found.
 */
#include "vtlib/vtrapor/qrfunctionlibrary.h"

#include "platform/rtl/sysutils.h"

namespace vt {

void TQRFunctionLibrary::RegisterFunction(const QString& AName, const QString& ADescription, const QString& AVendor,
                                          const QString& AArgCode, TQREvElementFunctionFactory AFactory)
{
    FEntries.append({AName, ADescription, AVendor, AArgCode, std::move(AFactory)});
}

const TQRLibraryEntry* TQRFunctionLibrary::Find(const QString& AName) const
{
    for (const TQRLibraryEntry& entry : FEntries)
        if (SameText(entry.Name, AName))
            return &entry;
    return nullptr;
}

TQRFunctionLibrary& QRFunctionLibrary()
{
    // A function-local static, built on the first call.
    static TQRFunctionLibrary library;
    return library;
}

}  // namespace vt
