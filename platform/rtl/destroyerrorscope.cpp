/*
 * Keeps, per thread, a stack of open scopes linked through FOuter with its top in
 * tInnermostDestroyErrorScope. The constructor pushes and the destructor pops, forwarding any
 * pending error through Keep. Keep drops EAbort, stores only the first error in the top scope and
 * otherwise logs.
 */
#include "platform/rtl/destroyerrorscope.h"

#include "platform/rtl/exception.h"

#include <QtGlobal>

namespace vt {

namespace {

thread_local TDestroyErrorScope* tInnermostDestroyErrorScope = nullptr;

// The error's text for the log.
QString DestroyErrorText(const std::exception_ptr& AError)
{
    try {
        std::rethrow_exception(AError);
    } catch (const Exception& e) {
        return e.ClassName() + QStringLiteral(": ") + e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("an exception of unknown type");
    }
}

bool IsSilentAbort(const std::exception_ptr& AError)
{
    try {
        std::rethrow_exception(AError);
    } catch (const EAbort&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

TDestroyErrorScope::TDestroyErrorScope() noexcept : FOuter(tInnermostDestroyErrorScope)
{
    tInnermostDestroyErrorScope = this;
}

TDestroyErrorScope::~TDestroyErrorScope()
{
    // Popped before Keep, so the pending error goes to the outer scope or the log, not back into
    // this one.
    tInnermostDestroyErrorScope = FOuter;
    if (FError)
        Keep(std::exchange(FError, nullptr));
}

void TDestroyErrorScope::Rethrow()
{
    // Cleared before raising, so the destructor does not pass the same error on.
    if (FError)
        std::rethrow_exception(std::exchange(FError, nullptr));
}

void TDestroyErrorScope::Keep(std::exception_ptr AError) noexcept
{
    if (!AError || IsSilentAbort(AError))
        return;
    if (TDestroyErrorScope* scope = tInnermostDestroyErrorScope) {
        if (!scope->FError)
            scope->FError = std::move(AError);
        return;
    }
    // Keep is noexcept, so a throw while building the message would end the program.
    try {
        qWarning("An event raised while its object was being destroyed: %s", qUtf8Printable(DestroyErrorText(AError)));
    } catch (...) {
        // Nothing is left to tell it with.
    }
}

}  // namespace vt
