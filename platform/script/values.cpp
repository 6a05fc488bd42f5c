#include "platform/script/values.h"

#include "platform/script/scripterror.h"
#include "platform/script/types.h"

#include <cstdlib>
#include <new>

namespace vt::script {

DynArray* DynAlloc(const Type* elem, qint64 len)
{
    if (len <= 0)
        return nullptr;
    const qint64 size = std::max(1, elem->Size);
    if (len > kMaxArrayBytes / size)
        RaiseScriptError(erOutOfMemory, QStringLiteral("Out of memory"), SrcPos());
    void* mem = std::calloc(1, size_t(DynArray::HeaderSize + len * size));
    if (!mem)
        RaiseScriptError(erOutOfMemory, QStringLiteral("Out of memory"), SrcPos());
    auto* a = static_cast<DynArray*>(mem);
    a->Refs = 1;
    a->Length = len;
    a->Elem = elem;
    if (elem->Managed)
        for (qint64 i = 0; i < len; ++i)
            InitValue(elem, static_cast<char*>(a->Data()) + i * elem->Size);
    return a;
}

void DynAddRef(DynArray* a)
{
    if (a)
        ++a->Refs;
}

void DynRelease(DynArray* a)
{
    if (!a || --a->Refs > 0)
        return;
    if (a->Elem->Managed)
        for (qint64 i = 0; i < a->Length; ++i)
            FinalizeValue(a->Elem, static_cast<char*>(a->Data()) + i * a->Elem->Size);
    std::free(a);
}

void DynSetLength(DynArray*& slot, const Type* elem, qint64 len)
{
    if (len < 0)
        len = 0;
    DynArray* old = slot;
    if (old && old->Refs == 1 && len > 0) {
        // The only holder: resize in place. Every managed value here (QString, Variant, object
        // references, array blocks) stays valid when its bytes move.
        const qint64 size = std::max(1, elem->Size);
        if (len > kMaxArrayBytes / size)
            RaiseScriptError(erOutOfMemory, QStringLiteral("Out of memory"), SrcPos());
        if (elem->Managed)
            for (qint64 i = len; i < old->Length; ++i)
                FinalizeValue(elem, static_cast<char*>(old->Data()) + i * size);
        void* mem = std::realloc(old, size_t(DynArray::HeaderSize + len * size));
        if (!mem) {
            old->Length = std::min(old->Length, len);
            RaiseScriptError(erOutOfMemory, QStringLiteral("Out of memory"), SrcPos());
        }
        auto* a = static_cast<DynArray*>(mem);
        for (qint64 i = a->Length; i < len; ++i)
            InitValue(elem, static_cast<char*>(a->Data()) + i * size);
        a->Length = len;
        slot = a;
        return;
    }
    DynArray* a = DynAlloc(elem, len);
    const qint64 keep = std::min(len, DynLength(old));
    for (qint64 i = 0; i < keep; ++i)
        CopyValue(elem, static_cast<char*>(a->Data()) + i * elem->Size,
                  static_cast<const char*>(old->Data()) + i * elem->Size);
    slot = a;
    DynRelease(old);
}

DynArray* DynCopyRange(const DynArray* src, const Type* elem, qint64 from, qint64 count)
{
    const qint64 len = DynLength(src);
    from = std::clamp<qint64>(from, 0, len);
    count = std::clamp<qint64>(count, 0, len - from);
    DynArray* a = DynAlloc(elem, count);
    for (qint64 i = 0; i < count; ++i)
        CopyValue(elem, static_cast<char*>(a->Data()) + i * elem->Size,
                  static_cast<const char*>(const_cast<DynArray*>(src)->Data()) + (from + i) * elem->Size);
    return a;
}

}  // namespace vt::script
