#include "vtlib/core/base/lockable.h"

namespace vt {

TAbstractLockable::TAbstractLockable()
    : FSyncReaderWriter(std::make_unique<TMultiReadExclusiveWrite>())
{
}

TAbstractLockable::~TAbstractLockable()
{
    // Clear the field before the lock goes, so nothing reaches a lock being destroyed.
    std::unique_ptr<TMultiReadExclusiveWrite> lock = std::move(FSyncReaderWriter);
}

void TAbstractLockable::BeginRead()
{
    if (FThreadSafe)
        FSyncReaderWriter->BeginRead();
}

void TAbstractLockable::EndRead()
{
    if (FThreadSafe)
        FSyncReaderWriter->EndRead();
}

void TAbstractLockable::BeginWrite()
{
    if (FThreadSafe)
        FSyncReaderWriter->BeginWrite();
}

void TAbstractLockable::EndWrite()
{
    if (FThreadSafe)
        FSyncReaderWriter->EndWrite();
}

}  // namespace vt
