/*
 * Small node allocations are served from a per-thread pool of growing blocks, with everything else
 * going to the heap. An AstPoolScope installs its Pool as the thread's current one and puts back
 * the outer pool when it ends. AstMemory::New rounds each size to an 8-byte grain and cuts it from
 * the current pool while a Pause is not in effect. AstMemory::Delete hands memory back to the pool
 * only when one of the pool's blocks holds it.
 */
#include "platform/script/ast.h"
#include "platform/script/sizeddelete.h"

#include <cstdlib>
#include <new>

namespace vt::script {

namespace {

constexpr size_t kGrain = 8;
constexpr size_t kMaxPooled = 512;
constexpr size_t kFirstBlock = 64 * 1024;

}  // namespace

struct AstPoolScope::Pool {
    struct Block {
        char* Mem;
        size_t Size;
    };
    std::vector<Block> Blocks;  // each twice the one before, so there are few to search
    char* Next = nullptr;
    char* End = nullptr;
    // One free list per rounded size, indexed by size / kGrain, so sizes 8 to 512 use slots 1 to
    // 64. A freed slot's first word links to the next free slot.
    void* Free[kMaxPooled / kGrain + 1] = {};
    size_t Live = 0;
    bool Taking = true;

    ~Pool()
    {
        for (const Block& b : Blocks)
            std::free(b.Mem);
    }

    bool Owns(const void* p) const
    {
        const char* c = static_cast<const char*>(p);
        for (const Block& b : Blocks)
            if (c >= b.Mem && c < b.Mem + b.Size)
                return true;
        return false;
    }

    void* Take(size_t size)
    {
        // For example, a 20-byte node rounds to 24 and reuses the head of Free[3] before cutting
        // new memory.
        void*& head = Free[size / kGrain];
        void* mem = head;
        if (mem) {
            head = *static_cast<void**>(mem);
        } else {
            if (size_t(End - Next) < size) {
                // Blocks grow as 64 KiB, 128 KiB, 256 KiB and so on. What is left of the previous
                // block stays unused.
                const size_t blockSize = Blocks.empty() ? kFirstBlock : Blocks.back().Size * 2;
                char* b = static_cast<char*>(std::malloc(blockSize));
                if (!b)
                    throw std::bad_alloc();
                Blocks.push_back(Block{b, blockSize});
                Next = b;
                End = b + blockSize;
            }
            mem = Next;
            Next += size;
        }
        ++Live;
        return mem;
    }

    void Give(void* mem, size_t size)
    {
        if (--Live == 0) {
            // No node is left (between two declarations): the first block is used again from
            // its start; the others go back to the heap.
            for (size_t i = 1; i < Blocks.size(); ++i)
                std::free(Blocks[i].Mem);
            Blocks.resize(1);
            Next = Blocks[0].Mem;
            End = Blocks[0].Mem + Blocks[0].Size;
            for (void*& f : Free)
                f = nullptr;
            return;
        }
        void*& head = Free[size / kGrain];
        *static_cast<void**>(mem) = head;
        head = mem;
    }
};

namespace {

AstPoolScope::Pool*& CurrentPool()
{
    thread_local AstPoolScope::Pool* pool = nullptr;
    return pool;
}

size_t Rounded(size_t size)
{
    // Every size is at least a pointer, so a freed slot can hold the free-list link. On a 64-bit
    // build, 1 becomes 8 and 13 becomes 16.
    return (std::max(size, sizeof(void*)) + kGrain - 1) / kGrain * kGrain;
}

}  // namespace

AstPoolScope::AstPoolScope() : FPool(std::make_unique<Pool>()), FOuter(CurrentPool())
{
    CurrentPool() = FPool.get();
}

AstPoolScope::~AstPoolScope()
{
    CurrentPool() = FOuter;
}

AstPoolScope::Pause::Pause() : FSaved(false)
{
    if (Pool* p = CurrentPool()) {
        FSaved = p->Taking;
        p->Taking = false;
    }
}

AstPoolScope::Pause::~Pause()
{
    if (Pool* p = CurrentPool())
        p->Taking = FSaved;
}

void* AstMemory::New(size_t size)
{
    size = Rounded(size);
    AstPoolScope::Pool* p = CurrentPool();
    if (p && p->Taking && size <= kMaxPooled)
        return p->Take(size);
    return ::operator new(size);
}

void AstMemory::Delete(void* mem, size_t size) noexcept
{
    if (!mem)
        return;
    size = Rounded(size);
    AstPoolScope::Pool* p = CurrentPool();
    // Nodes made during a Pause, or larger than kMaxPooled, came from the heap even while this
    // pool is current, so ownership is checked by address.
    if (p && size <= kMaxPooled && p->Owns(mem)) {
        p->Give(mem, size);
        return;
    }
    SizedDelete(mem, size);
}

}  // namespace vt::script
