#include "platform/db/firebird/fbcharset_p.h"

namespace vt::db {

TFbCharSetId FbCharSetId(const TDbTextCodec& codec)
{
    switch (codec.Code()) {
    case TDbTextCodec::tcWin1254:
        return fcsWin1254;
    case TDbTextCodec::tcIso8859_9:
        return fcsIso8859_9;
    case TDbTextCodec::tcLatin1:
        return fcsIso8859_1;
    case TDbTextCodec::tcUtf8:
        break;
    }
    return fcsUtf8;
}

TFbClientScope::TFbClientScope()
{
    // Made once and kept: a locale object is used by whichever thread calls the library. C.UTF-8
    // is built into the C library; plain C stands in only where it is not.
    static const locale_t c = [] {
        locale_t made = newlocale(LC_ALL_MASK, "C.UTF-8", locale_t(nullptr));
        return made ? made : newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    }();
    FOld = uselocale(c);
}

TFbClientScope::~TFbClientScope()
{
    uselocale(FOld);
}

}  // namespace vt::db
