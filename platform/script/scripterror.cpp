#include "platform/script/scripterror.h"

namespace vt::script {

TPSError ErrorCodeOf(const std::exception& e)
{
    if (const auto* s = dynamic_cast<const EScriptError*>(&e); s && s->FromEngine)
        return s->ErrorCode;
    return erException;
}

namespace {

template <typename E>
[[noreturn]] void Throw(TPSError code, const QString& msg, const SrcPos& pos)
{
    E e(code, msg, pos);
    e.FromEngine = true;
    throw e;
}

}  // namespace

void RaiseScriptError(TPSError ACode, const QString& AMsg, const SrcPos& APos)
{
    switch (ACode) {
    case ErDivideByZero: Throw<EDivByZero>(ACode, AMsg, APos);
    case ErOutOfRange: Throw<ERangeError>(ACode, AMsg, APos);
    case erNullPointerException: Throw<EAccessViolation>(ACode, AMsg, APos);
    case erInvalidCast: Throw<EInvalidCast>(ACode, AMsg, APos);
    case erOutOfStackRange: Throw<EStackOverflow>(ACode, AMsg, APos);
    case erOutOfMemory: Throw<EOutOfMemory>(ACode, AMsg, APos);
    case ErMathError: Throw<EIntOverflow>(ACode, AMsg, APos);
    default: Throw<EScriptError>(ACode, AMsg, APos);
    }
}

void RaiseScriptError(TPSError ACode, const QString& AMsg, CodePos APos)
{
    const SourceMap* map = SourceMap::Reading();
    RaiseScriptError(ACode, AMsg, map ? map->Unpack(APos) : SrcPos());
}

}  // namespace vt::script
