#include "platform/rtl/trackedobject.h"

namespace vt {

namespace detail {

// Shared by an object and the watches of it: one count for the object, one for each watch.
struct TLifeBlock {
    std::atomic<int> Refs{1};
    std::atomic<bool> Alive{true};
};

}  // namespace detail

namespace {

void Release(detail::TLifeBlock* ABlock) noexcept
{
    if (ABlock && ABlock->Refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete ABlock;
}

}  // namespace

TLifeWatch::TLifeWatch(detail::TLifeBlock* ABlock) noexcept : FBlock(ABlock)
{
    if (FBlock)
        FBlock->Refs.fetch_add(1, std::memory_order_relaxed);
}

TLifeWatch::TLifeWatch(const TLifeWatch& AOther) noexcept : TLifeWatch(AOther.FBlock) {}

TLifeWatch::~TLifeWatch()
{
    Release(FBlock);
}

bool TLifeWatch::Alive() const noexcept
{
    return FBlock && FBlock->Alive.load(std::memory_order_acquire);
}

TLifeWatch TTrackedObject::Watch() const
{
    detail::TLifeBlock* block = FLife.load(std::memory_order_acquire);
    if (!block) {
        // Made on the first watch; two threads asking at once keep the first one made.
        auto* made = new detail::TLifeBlock;
        if (FLife.compare_exchange_strong(block, made, std::memory_order_acq_rel))
            block = made;
        else
            delete made;
    }
    return TLifeWatch(block);
}

TTrackedObject::~TTrackedObject()
{
    if (detail::TLifeBlock* block = FLife.load(std::memory_order_acquire)) {
        block->Alive.store(false, std::memory_order_release);
        Release(block);
    }
}

}  // namespace vt
