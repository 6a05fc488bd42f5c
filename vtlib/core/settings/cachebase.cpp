/*
 * Out-of-line helpers for TCacheBase: its default file name, the errors raised when a file
 * operation is unimplemented or has no file name, logging of a failed save during destruction, and
 * Variant equality.
 */
#include "vtlib/core/settings/cachebase.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "vtlib/core/log/logger.h"

namespace vt {

namespace detail {

QString DefaultCacheFileName()
{
    return ChangeFileExt(ApplicationExeName(), QStringLiteral(".json"));
}

void RaiseCacheAbstractError()
{
    throw EAbstractError(QStringLiteral("Abstract Error"));
}

void RaiseCacheFileNameMissing()
{
    throw EInvalidOperation(QStringLiteral("Dosya Adı Belirlenmemiş."));
}

void LogCacheDestroySaveFailure(const QString& AFileName, const std::exception& AError)
{
    TVtLogger::Instance()->Exception(QStringLiteral("TCacheBase.Destroy -> %1: %2: %3")
                                         .arg(AFileName, ExceptionClassName(AError),
                                              ExceptionMessage(AError)));
}

}  // namespace detail

bool CacheValueEquals(const Variant& a, const Variant& b)
{
    try {
        // A pair VarSameValue cannot compare raises; catching it lets ContainsValue skip that
        // entry.
        return VarSameValue(a, b);
    } catch (const Exception&) {
        return false;
    }
}

}  // namespace vt
