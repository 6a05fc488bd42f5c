#include "platform/rtl/inuse.h"

#include "platform/rtl/destroyerrorscope.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vt {

namespace {

struct TMark {
    const void* Object;
    TInUse::TKind Kind;
};

struct TMarks {
    std::vector<TMark> Marked;
    std::vector<std::function<bool()>> Deferred;
    bool Running = false;
};

TMarks& Marks()
{
    thread_local TMarks marks;
    return marks;
}

// Does the deferred destructions that need not wait any more, in the order they were handed
// over. A destruction runs events that may mark, end marks and defer again: what becomes ready
// meanwhile is done by this same loop, not by a nested one.
void RunReady(TMarks& AMarks) noexcept
{
    if (AMarks.Running)
        return;
    AMarks.Running = true;
    for (bool progress = true; progress;) {
        progress = false;
        for (std::size_t i = 0; i < AMarks.Deferred.size();) {
            std::function<bool()> destroy = std::move(AMarks.Deferred[i]);
            AMarks.Deferred.erase(AMarks.Deferred.begin() + std::ptrdiff_t(i));
            bool done = true;
            TDestroyErrorScope::Run([&] { done = destroy(); });
            if (done) {
                progress = true;
                continue;
            }
            try {
                AMarks.Deferred.insert(AMarks.Deferred.begin() + std::ptrdiff_t(i), std::move(destroy));
            } catch (...) {
                // Without room to wait, the object is left as it is: never destroyed twice.
            }
            ++i;
        }
    }
    AMarks.Running = false;
}

template <class P>
bool AnyMark(P APredicate)
{
    const std::vector<TMark>& marked = Marks().Marked;
    return std::any_of(marked.begin(), marked.end(), APredicate);
}

}  // namespace

TInUse::TInUse(const void* AObject, TKind AKind) noexcept : TInUse(&AObject, AObject && AKind != ikNone ? 1 : 0)
{
    if (FCount > 0) {
        FKind = AKind;
        Marks().Marked[FFirst].Kind = AKind;
    }
}

TInUse::TInUse(const void* const* AObjects, std::size_t ACount) noexcept
{
    TMarks& marks = Marks();
    FFirst = marks.Marked.size();
    try {
        for (std::size_t i = 0; i < ACount; ++i)
            if (AObjects[i]) {
                marks.Marked.push_back(TMark{AObjects[i], ikRunning});
                ++FCount;
            }
    } catch (...) {
        // Without room for a mark the object is merely not protected.
    }
    FKind = FCount > 0 ? ikRunning : ikNone;
}

TInUse::~TInUse()
{
    Pop();
}

void TInUse::Pop() noexcept
{
    if (FCount == 0)
        return;
    const TKind kind = std::exchange(FKind, ikNone);
    TMarks& marks = Marks();
    // Marks end in the reverse order they were made; those that do not are taken out where they are.
    const std::size_t first = std::min(FFirst, marks.Marked.size());
    const std::size_t last = std::min(FFirst + std::exchange(FCount, 0), marks.Marked.size());
    marks.Marked.erase(marks.Marked.begin() + std::ptrdiff_t(first), marks.Marked.begin() + std::ptrdiff_t(last));
    if (kind != ikDestructor && !marks.Deferred.empty())
        RunReady(marks);
}

void TInUse::Leave()
{
    TDestroyErrorScope errors;
    Pop();
    errors.Rethrow();
}

bool TInUse::IsMarked(const void* AObject)
{
    return AObject && AnyMark([AObject](const TMark& m) { return m.Object == AObject; });
}

bool TInUse::IsDying(const void* AObject)
{
    return AObject && AnyMark([AObject](const TMark& m) {
               return m.Object == AObject && (m.Kind == ikFreeing || m.Kind == ikDestructor);
           });
}

bool TInUse::Any()
{
    return !Marks().Marked.empty();
}

std::vector<const void*> TInUse::Marked()
{
    std::vector<const void*> objects;
    for (const TMark& m : Marks().Marked)
        objects.push_back(m.Object);
    return objects;
}

void TInUse::Defer(std::function<bool()> ATryDestroy)
{
    TMarks& marks = Marks();
    marks.Deferred.push_back(std::move(ATryDestroy));
    if (marks.Marked.empty())
        RunReady(marks);
}

}  // namespace vt
