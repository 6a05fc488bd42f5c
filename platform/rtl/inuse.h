#pragma once
// An object whose own code is running (a data set moving its cursor, a list changing, a control
// hearing an event) must outlive that code, also when an event it fires frees it: a script that
// frees a data set in its AfterScroll would otherwise leave MoveBy working on freed memory. That
// code marks the object in use while it runs (TInUse); whoever frees an object that is marked, or
// that would take a marked one with it, does not destroy it then but hands the destruction over
// (Defer), to be done as soon as the marks that held it back have ended.
//
// An object being destroyed is marked too, so that an event its destructor fires (OnDestroy)
// cannot have it destroyed a second time, nor have something destroyed that would take it along:
// whoever deletes it marks it for the deletion (ikFreeing), a destructor that fires events marks
// its own object for that part (ikDestructor). The end of a mark inside a destructor does no
// deferred destruction: the object is not gone yet, and its owner may be among them.
//
// Code that waits in an event loop for as long as its object lives (a modal form) and copes with
// it going meanwhile lifts the object's marks for the wait (TLift): a form freed from one of its
// buttons then goes once the click is over, and the loop ends.
//
// Marks nest and are the thread's own, as the objects are.

#include <cstddef>
#include <functional>
#include <vector>

namespace vt {

class TInUse {
public:
    enum TKind {
        ikNone,        // no mark at all (code that fires no event this time)
        ikRunning,     // the object's own code runs
        ikFreeing,     // the object is being deleted by the holder of the mark
        ikDestructor,  // the object's destructor runs
        ikLifted,      // a running mark lifted by a TLift: holds nothing back
    };

    // Lifts the running marks AObject has now until the end of the scope.
    class TLift {
    public:
        explicit TLift(const void* AObject) noexcept;
        ~TLift();
        TLift(const TLift&) = delete;
        TLift& operator=(const TLift&) = delete;

    private:
        const void* FObject;
        std::vector<std::size_t> FLifted;
    };

    // Marks AObject (the address by which its holders know it; nullptr marks nothing) until the
    // end of the scope.
    explicit TInUse(const void* AObject, TKind AKind = ikRunning) noexcept;
    // Marks each of AObjects (null ones left out) as running until the end of the scope.
    TInUse(const void* const* AObjects, std::size_t ACount) noexcept;
    // Ends the marks; the deferred destructions they no longer hold back are done, and what
    // events raise in them goes to the enclosing TDestroyErrorScope.
    ~TInUse();
    TInUse(const TInUse&) = delete;
    TInUse& operator=(const TInUse&) = delete;

    // Ends the marks before the end of the scope, as the destructor does, and raises the first
    // error an event raised in the destructions done here.
    void Leave();

    // Whether AObject is marked on this thread.
    static bool IsMarked(const void* AObject);
    // Whether AObject is being destroyed (marked ikFreeing or ikDestructor) on this thread.
    static bool IsDying(const void* AObject);
    // Whether any mark is on this thread.
    static bool Any();
    // The objects marked on this thread, in the order they were marked.
    static std::vector<const void*> Marked();
    // Hands a destruction over: ATryDestroy is called after each mark of this thread ends (but
    // one inside a destructor) until it answers true, i.e. it destroyed its object or found
    // nothing more to do; it answers false while it still has to wait.
    static void Defer(std::function<bool()> ATryDestroy);

private:
    void Pop() noexcept;

    TKind FKind = ikNone;
    std::size_t FFirst = 0;
    std::size_t FCount = 0;
};

}  // namespace vt
