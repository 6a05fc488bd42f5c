/*
 * Keeps the process-wide list of exception classes that scripts can name, each pairing a script
 * name and parent name with a test that tells whether a C++ exception belongs to it and a factory
 * that makes one from a message. The list is built on first use with the run-time library's
 * classes and then the engine's own, in registration order, so parents come before children. Later
 * registrations and readers share one mutex. A name already present, in any letter case, is kept
 * and the new entry is dropped.
 */
#include "platform/script/exceptionclasses.h"

#include "platform/script/fpchecks.h"
#include "platform/script/scripterror.h"

#include <deque>
#include <mutex>

namespace vt::script {

namespace {

// A deque, not a vector, so that appending never moves existing entries: the pointers that
// ScriptExceptionClasses hands out stay valid as classes are added.
struct Registry {
    std::mutex Lock;
    std::deque<TPSExceptionClass> Classes;
};

// The name check ignores case, so "econverterror" after "EConvertError" adds nothing; the first
// registration always wins.
void Add(Registry& r, TPSExceptionClass c)
{
    for (const TPSExceptionClass& e : r.Classes)
        if (e.Name.compare(c.Name, Qt::CaseInsensitive) == 0)
            return;
    r.Classes.push_back(std::move(c));
}

// Exception is the root of every class here, so its test answers true without a cast.
template <typename E>
bool IsA(const Exception& e)
{
    if constexpr (std::is_same_v<E, Exception>)
        return true;
    else
        return dynamic_cast<const E*>(&e) != nullptr;
}

template <typename E>
void AddT(Registry& r, const char* name, const char* parent)
{
    Add(r, TPSExceptionClass{QString::fromLatin1(name), QString::fromLatin1(parent), IsA<E>,
                             [](const QString& m) -> std::unique_ptr<Exception> { return std::make_unique<E>(m); }});
}

// The engine's errors are made with their code; one made by a script has the custom code.
template <typename E>
void AddScriptError(Registry& r, const char* name, const char* parent)
{
    Add(r, TPSExceptionClass{QString::fromLatin1(name), QString::fromLatin1(parent), IsA<E>,
                             [](const QString& m) -> std::unique_ptr<Exception> { return std::make_unique<E>(erCustomError, m); }});
}

Registry& Instance()
{
    // Built once, on the first call, by the thread-safe static initialisation; the registry is
    // then shared by every caller for the process's life.
    static Registry* r = [] {
        auto* reg = new Registry;
        // Exception goes first and every parent is added before its children, so the order of the
        // list is one in which parents come first.
        AddT<Exception>(*reg, "Exception", "");
        AddT<EAbort>(*reg, "EAbort", "Exception");
        AddT<EConvertError>(*reg, "EConvertError", "Exception");
        AddT<EVariantError>(*reg, "EVariantError", "Exception");
        AddT<EMathError>(*reg, "EMathError", "Exception");
        AddT<EZeroDivide>(*reg, "EZeroDivide", "EMathError");
        AddT<EInvalidOp>(*reg, "EInvalidOp", "EMathError");
        AddT<EOverflow>(*reg, "EOverflow", "EMathError");
        AddT<EArgumentException>(*reg, "EArgumentException", "Exception");
        AddT<EArgumentOutOfRangeException>(*reg, "EArgumentOutOfRangeException", "EArgumentException");
        AddT<EArgumentNilException>(*reg, "EArgumentNilException", "EArgumentException");
        AddT<EInvalidOperation>(*reg, "EInvalidOperation", "Exception");
        AddT<ENotSupportedException>(*reg, "ENotSupportedException", "Exception");
        AddT<EListError>(*reg, "EListError", "Exception");
        AddT<EStringListError>(*reg, "EStringListError", "Exception");
        AddT<EStreamError>(*reg, "EStreamError", "Exception");
        AddT<EFilerError>(*reg, "EFilerError", "EStreamError");
        AddT<EFOpenError>(*reg, "EFOpenError", "EFilerError");
        AddT<EFCreateError>(*reg, "EFCreateError", "EFilerError");
        AddT<EReadError>(*reg, "EReadError", "EFilerError");
        AddT<EWriteError>(*reg, "EWriteError", "EFilerError");
        AddT<EInOutError>(*reg, "EInOutError", "Exception");
        AddT<EOSError>(*reg, "EOSError", "Exception");
        AddT<EAssertionFailed>(*reg, "EAssertionFailed", "Exception");
        AddT<EEncodingError>(*reg, "EEncodingError", "Exception");
        AddScriptError<EScriptError>(*reg, "EScriptError", "Exception");
        AddScriptError<EDivByZero>(*reg, "EDivByZero", "EScriptError");
        AddScriptError<ERangeError>(*reg, "ERangeError", "EScriptError");
        AddScriptError<EAccessViolation>(*reg, "EAccessViolation", "EScriptError");
        AddScriptError<EInvalidCast>(*reg, "EInvalidCast", "EScriptError");
        AddScriptError<EStackOverflow>(*reg, "EStackOverflow", "EScriptError");
        AddScriptError<EOutOfMemory>(*reg, "EOutOfMemory", "EScriptError");
        AddScriptError<EIntOverflow>(*reg, "EIntOverflow", "EScriptError");
        return reg;
    }();
    return *r;
}

}  // namespace

void RegisterScriptExceptionClass(TPSExceptionClass AClass)
{
    Registry& r = Instance();
    std::lock_guard<std::mutex> lock(r.Lock);
    Add(r, std::move(AClass));
}

// Copies the addresses under the lock; the entries themselves can be read afterwards without it,
// because they never move or go away.
std::vector<const TPSExceptionClass*> ScriptExceptionClasses()
{
    Registry& r = Instance();
    std::lock_guard<std::mutex> lock(r.Lock);
    std::vector<const TPSExceptionClass*> out;
    out.reserve(r.Classes.size());
    for (const TPSExceptionClass& c : r.Classes)
        out.push_back(&c);
    return out;
}

}  // namespace vt::script
