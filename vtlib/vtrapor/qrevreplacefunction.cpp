/*
 * Checks STRINGREPLACE's argument count and kinds, then replaces through StringReplace with
 * rfReplaceAll; an exception raised there becomes the error result.
 */
#include "vtlib/vtrapor/qrevreplacefunction.h"

#include "platform/rtl/sysutils.h"

#include <exception>

namespace vt {

TQREvResult TQREvReplaceFunction::Calculate(const QList<TQREvResult>& ArgList)
{
    // STRINGREPLACE('a-b-c', '-', '+') gives 'a+b+c'; two arguments, or a number among three, give
    // the error result.
    if (ArgList.size() != 3)
        return TQREvResult::Error();
    for (const TQREvResult& arg : ArgList)
        if (arg.Kind != resString)
            return TQREvResult::Error();
    try {
        return TQREvResult::String(StringReplace(ArgList[0].strResult, ArgList[1].strResult, ArgList[2].strResult, rfReplaceAll));
    } catch (const std::exception&) {
        return TQREvResult::Error();
    }
}

}  // namespace vt
