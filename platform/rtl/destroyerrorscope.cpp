#include "platform/rtl/destroyerrorscope.h"

#include "platform/rtl/exception.h"

#include <QtGlobal>

namespace vt {

namespace {

thread_local TDestroyErrorScope* tInnermost = nullptr;

// The error's text for the log.
QString TextOf(const std::exception_ptr& AError)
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

bool IsAbort(const std::exception_ptr& AError)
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

TDestroyErrorScope::TDestroyErrorScope() noexcept : FOuter(tInnermost)
{
    tInnermost = this;
}

TDestroyErrorScope::~TDestroyErrorScope()
{
    tInnermost = FOuter;
    if (FError)
        Keep(std::exchange(FError, nullptr));
}

void TDestroyErrorScope::Rethrow()
{
    if (FError)
        std::rethrow_exception(std::exchange(FError, nullptr));
}

void TDestroyErrorScope::Keep(std::exception_ptr AError) noexcept
{
    if (!AError || IsAbort(AError))
        return;
    if (TDestroyErrorScope* scope = tInnermost) {
        if (!scope->FError)
            scope->FError = std::move(AError);
        return;
    }
    try {
        qWarning("An event raised while its object was being destroyed: %s", qUtf8Printable(TextOf(AError)));
    } catch (...) {
        // Nothing is left to tell it with.
    }
}

}  // namespace vt
