#include "platform/rtl/inuse.h"

#include "platform/rtl/destroyerrorscope.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace vt {

namespace {

struct TInUseMark {
    const void* Object;
    TInUse::TKind Kind;
};

struct TInUseMarks {
    std::vector<TInUseMark> Marked;
    std::vector<std::function<bool()>> Deferred;
    bool Running = false;
};

TInUseMarks& InUseMarks()
{
    thread_local TInUseMarks marks;
    return marks;
}

// Does the deferred destructions that need not wait any more, in the order they were handed
// over. A destruction runs events that may mark, end marks and defer again: what becomes ready
// meanwhile is done by this same loop, not by a nested one.
void RunReadyDestructions(TInUseMarks& AMarks) noexcept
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
bool AnyInUseMark(P APredicate)
{
    const std::vector<TInUseMark>& marked = InUseMarks().Marked;
    return std::any_of(marked.begin(), marked.end(), APredicate);
}

}  // namespace

TInUse::TInUse(const void* AObject, TKind AKind) noexcept : TInUse(&AObject, AObject && AKind != ikNone ? 1 : 0)
{
    if (FCount > 0) {
        FKind = AKind;
        InUseMarks().Marked[FFirst].Kind = AKind;
    }
}

TInUse::TInUse(const void* const* AObjects, std::size_t ACount) noexcept
{
    TInUseMarks& marks = InUseMarks();
    FFirst = marks.Marked.size();
    try {
        for (std::size_t i = 0; i < ACount; ++i)
            if (AObjects[i]) {
                marks.Marked.push_back(TInUseMark{AObjects[i], ikRunning});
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
    TInUseMarks& marks = InUseMarks();
    // InUseMarks end in the reverse order they were made; those that do not are taken out where they are.
    const std::size_t first = std::min(FFirst, marks.Marked.size());
    const std::size_t last = std::min(FFirst + std::exchange(FCount, 0), marks.Marked.size());
    marks.Marked.erase(marks.Marked.begin() + std::ptrdiff_t(first), marks.Marked.begin() + std::ptrdiff_t(last));
    if (kind != ikDestructor && !marks.Deferred.empty())
        RunReadyDestructions(marks);
}

void TInUse::Leave()
{
    TDestroyErrorScope errors;
    Pop();
    errors.Rethrow();
}

bool TInUse::IsMarked(const void* AObject)
{
    return AObject && AnyInUseMark([AObject](const TInUseMark& m) { return m.Object == AObject && m.Kind != ikLifted; });
}

bool TInUse::IsDying(const void* AObject)
{
    return AObject && AnyInUseMark([AObject](const TInUseMark& m) {
               return m.Object == AObject && (m.Kind == ikFreeing || m.Kind == ikDestructor);
           });
}

bool TInUse::Any()
{
    return !InUseMarks().Marked.empty();
}

std::vector<const void*> TInUse::Marked()
{
    std::vector<const void*> objects;
    for (const TInUseMark& m : InUseMarks().Marked)
        if (m.Kind != ikLifted)
            objects.push_back(m.Object);
    return objects;
}

TInUse::TLift::TLift(const void* AObject) noexcept : FObject(AObject)
{
    TInUseMarks& marks = InUseMarks();
    try {
        for (std::size_t i = 0; i < marks.Marked.size(); ++i)
            if (marks.Marked[i].Object == AObject && marks.Marked[i].Kind == ikRunning) {
                FLifted.push_back(i);
                marks.Marked[i].Kind = ikLifted;
            }
    } catch (...) {
        // A mark that could not be noted stays as it is.
    }
    if (!FLifted.empty() && !marks.Deferred.empty())
        RunReadyDestructions(marks);
}

TInUse::TLift::~TLift()
{
    // The marks lifted are older than any made since, so they are where they were.
    TInUseMarks& marks = InUseMarks();
    for (std::size_t i : FLifted)
        if (i < marks.Marked.size() && marks.Marked[i].Object == FObject && marks.Marked[i].Kind == ikLifted)
            marks.Marked[i].Kind = ikRunning;
}

void TInUse::Defer(std::function<bool()> ATryDestroy)
{
    TInUseMarks& marks = InUseMarks();
    marks.Deferred.push_back(std::move(ATryDestroy));
    if (marks.Marked.empty())
        RunReadyDestructions(marks);
}

}  // namespace vt
