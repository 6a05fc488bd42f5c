#pragma once
// Giving back a block taken from the global heap, with its size where the compiler allows it.

#include <cstddef>
#include <new>

namespace vt::script {

// Frees p, taken by ::operator new(size). The sized form spares the allocator a look-up, but
// only GCC declares it by default (clang before 19 only with -fsized-deallocation): elsewhere the
// plain form frees the same block, as the standard library's own allocator does.
inline void SizedDelete(void* p, std::size_t size) noexcept
{
#ifdef __cpp_sized_deallocation
    ::operator delete(p, size);
#else
    static_cast<void>(size);
    ::operator delete(p);
#endif
}

}  // namespace vt::script
