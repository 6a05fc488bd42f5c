/*
 * Lays out frames, builds routine records and supplies the block allocator that a program's nodes
 * come from. FrameLayout places each value at the next multiple of its alignment, and LayoutFor
 * runs through a signature's parameters and then its result. NodeArena::Current is a per-thread
 * pointer that the checker sets. While it is set, New cuts sizes rounded to 8 bytes from growing
 * blocks, and Delete chains freed pieces of up to 512 bytes into per-size free lists for later
 * reuse. While it is null, New falls back to the heap and Delete does nothing, which is why
 * Program's destructor clears it around freeing its nodes.
 */
#include "platform/script/program.h"

#include "platform/script/classes.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace vt::script {

int FrameLayout::Add(const Type* t)
{
    // An alignment of 0 counts as 1. For example, with Size 5 and Align 4, off = (5+3)/4*4 = 8,
    // and Size becomes 8 plus the type's size.
    const int a = std::max(1, t->Align);
    const int off = (Size + a - 1) / a * a;
    // A zero-sized type still takes one byte, so no two values share an offset.
    Size = off + std::max(t->Size, 1);
    // Managed types are listed with their offset so the frame's setup and release can find them.
    if (t->Managed)
        Managed.emplace_back(off, t);
    return off;
}

int FrameLayout::AddPointer()
{
    // This uses the same rounding as Add, at pointer alignment, and a pointer slot is never listed
    // in Managed.
    const int a = int(alignof(void*));
    const int off = (Size + a - 1) / a * a;
    Size = off + int(sizeof(void*));
    return off;
}

PassKind PassKindOf(const ParamInfo& p)
{
    // The open-array check comes first, so a var or const open array still travels as a view.
    if (p.T && p.T->Kind == TypeKind::OpenArray)
        return PassKind::OpenArray;  // a view of the caller's elements, whatever the mode
    if (p.Mode == ParamMode::Var || p.Mode == ParamMode::Out)
        return PassKind::Pointer;
    // Only const records and static arrays go by pointer; other const parameters are copied.
    if (p.Mode == ParamMode::Const && p.T && (p.T->Kind == TypeKind::Record || p.T->Kind == TypeKind::StaticArray))
        return PassKind::Pointer;
    return PassKind::Value;
}

FrameLayout LayoutFor(const Signature& sig)
{
    FrameLayout l;
    for (const ParamInfo& p : sig.Params) {
        switch (PassKindOf(p)) {
        case PassKind::Pointer: l.ParamOffsets.push_back(l.AddPointer()); break;
        // Value and OpenArray both reserve room for the parameter's own type.
        default: l.ParamOffsets.push_back(l.Add(p.T)); break;
        }
    }
    if (sig.Result)
        l.ResultOffset = l.Add(sig.Result);
    return l;
}

std::unique_ptr<Stmt> Expr::StoreToLocalInt32(int, const SrcPos&) const
{
    // No cheaper form by default; MakeAssign then builds its own store node.
    return nullptr;
}

RoutineInfo::RoutineInfo(Kind k) : K(k)
{
    // Only the union member for k is started: Body and Lib need placement new, while Native and
    // ImportIndex are just assigned.
    switch (k) {
    case Script: new (&Body) StmtP(); break;
    case Import: ImportIndex = -1; break;
    case Engine: Native = nullptr; break;
    case External: new (&Lib) std::unique_ptr<LibraryRef>(); break;
    }
}

RoutineInfo::~RoutineInfo()
{
    // Only the member chosen by K is destroyed; the other two members have nothing to release.
    if (K == Script)
        Body.~StmtP();
    else if (K == External)
        Lib.~unique_ptr();
}

Program::Program() : Types(std::make_shared<TypeStore>()) {}

Program::~Program()
{
    // Nodes go before the types they point at. Their memory goes with the arena: none of it may
    // be kept for a program that is being compiled meanwhile.
    NodeArena*& current = NodeArena::Current();
    // The arena is nulled while the nodes go, so NodeArena::Delete returns at once instead of
    // pushing this program's memory onto a compile in progress; afterwards it is restored.
    NodeArena* const compiling = current;
    current = nullptr;
    Main.reset();
    Init.clear();
    Routines.clear();
    current = compiling;
}

namespace {

constexpr size_t kFirstBlock = 16 * 1024;
constexpr size_t kHugeBlock = 2 * 1024 * 1024;

}  // namespace

NodeArena*& NodeArena::Current()
{
    // Each thread has its own pointer, so compiles on different threads do not share an arena.
    thread_local NodeArena* current = nullptr;
    return current;
}

NodeArena::~NodeArena()
{
    for (const Block& b : FBlocks) {
        // Mapped blocks were trimmed in Grow to exactly Size bytes, so munmap releases the whole
        // block.
        if (b.Mapped)
            munmap(b.Mem, b.Size);
        else
            std::free(b.Mem);
    }
}

void* NodeArena::New(size_t size)
{
    NodeArena* a = Current();
    // Nodes are made by the checker only; one made elsewhere is an ordinary heap object, which
    // at worst is never given back.
    return a ? a->Allocate(size) : ::operator new(size);
}

void NodeArena::Delete(void* p, size_t size) noexcept
{
    NodeArena* a = Current();
    // With no arena, or a null pointer, the memory is just left in its block.
    if (!a || !p)
        return;
    // This uses the same rounding as Allocate: a 20-byte node goes to the 24-byte list, index 3.
    size = (size + kGrain - 1) / kGrain * kGrain;
    if (size > kMaxReused)
        return;
    void*& head = a->FFree[size / kGrain];
    *static_cast<void**>(p) = head;
    head = p;
}

void* NodeArena::Allocate(size_t size)
{
    // At least one pointer is taken, so a freed piece can hold the list link. For example, 13
    // rounds to 16, index 2.
    size = (std::max(size, sizeof(void*)) + kGrain - 1) / kGrain * kGrain;
    if (size <= kMaxReused) {
        void*& head = FFree[size / kGrain];
        if (head) {
            void* p = head;
            head = *static_cast<void**>(p);
            return p;
        }
    }
    // If the rest of the current block is too small it is abandoned and a new block starts.
    if (size_t(FEnd - FNext) < size)
        Grow(size);
    void* p = FNext;
    FNext += size;
    return p;
}

void NodeArena::Grow(size_t need)
{
    // Block sizes double from 16 KB up to a 2 MB cap and then double further until need fits. For
    // example, the first block for a 40 KB need is 64 KB.
    size_t size = FBlocks.empty() ? kFirstBlock : std::min(FBlocks.back().Size * 2, kHugeBlock);
    while (size < need)
        size *= 2;
    Block b{nullptr, size, false};
    if (size >= kHugeBlock) {
        // Aligned to the huge page size, so that the system can back it with huge pages.
        const size_t span = size + kHugeBlock;
        void* m = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m != MAP_FAILED) {
            char* base = static_cast<char*>(m);
            // The base is rounded up to the next multiple of 2 MB; the head before that point and
            // the tail after aligned+size are unmapped.
            char* aligned = reinterpret_cast<char*>((reinterpret_cast<quintptr>(base) + kHugeBlock - 1) & ~quintptr(kHugeBlock - 1));
            if (aligned > base)
                munmap(base, size_t(aligned - base));
            char* end = aligned + size;
            if (base + span > end)
                munmap(end, size_t(base + span - end));
#ifdef MADV_HUGEPAGE
            madvise(aligned, size, MADV_HUGEPAGE);
#endif
            b.Mem = aligned;
            b.Mapped = true;
        }
    }
    // The heap is used for small blocks, or when mmap failed.
    if (!b.Mem) {
        b.Mem = static_cast<char*>(std::malloc(size));
        if (!b.Mem)
            throw std::bad_alloc();
    }
    FBlocks.push_back(b);
    FNext = b.Mem;
    FEnd = b.Mem + size;
}

const RoutineInfo* Program::FindRoutine(const QString& name) const
{
    // This is a linear scan over defined script routines only; the first name match wins.
    for (const auto& r : Routines)
        if (r->K == RoutineInfo::Script && r->Defined && r->Name.compare(name, Qt::CaseInsensitive) == 0)
            return r.get();
    return nullptr;
}

const GlobalVar* Program::FindVar(const QString& name) const
{
    for (const GlobalVar& v : Vars)
        if (v.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

const TPSCompileTimeClass* Program::FindClass(const QString& name) const
{
    // The index is built once, on first lookup, from the classes present then. Keys are
    // upper-cased, and among classes of one name the last inserted wins.
    if (FClassIndex.isEmpty())
        for (const auto& c : Types->Classes)
            FClassIndex.insert(c->Name.toUpper(), c.get());
    return FClassIndex.value(name.toUpper());
}

}  // namespace vt::script
