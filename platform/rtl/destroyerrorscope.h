#pragma once
// What an event raises while its object is being destroyed (a form's OnDestroy, a data source
// hearing that its data set goes). A destructor cannot pass an exception on, and one that tried
// would end the program; so the destructor hands it here (Run, Keep) and the object is destroyed
// to the end. Whoever destroys objects and can report an error opens a scope around the
// destruction: a script's Free raises the first error kept to the script, the application shows
// it in its error box. Scopes nest, the innermost takes what is kept; without a scope the error
// is written to the log. Scopes are the thread's own.

#include <exception>
#include <utility>

namespace vt {

class TDestroyErrorScope {
public:
    TDestroyErrorScope() noexcept;
    // An error kept and not raised passes on to the enclosing scope.
    ~TDestroyErrorScope();
    TDestroyErrorScope(const TDestroyErrorScope&) = delete;
    TDestroyErrorScope& operator=(const TDestroyErrorScope&) = delete;

    // Whether an error has been kept in this scope (and not raised yet).
    bool HasError() const noexcept { return static_cast<bool>(FError); }
    // Raises the first error kept in this scope (the scope forgets it); nothing when none was.
    void Rethrow();

    // Hands an error raised while an object was being destroyed to the innermost scope: the
    // first one a scope gets is the one it keeps. EAbort, the silent exception, is dropped.
    static void Keep(std::exception_ptr AError) noexcept;
    // Runs AEvent, a part of a destructor that fires events; what it raises is kept.
    template <class F>
    static void Run(F&& AEvent) noexcept
    {
        try {
            std::forward<F>(AEvent)();
        } catch (...) {
            Keep(std::current_exception());
        }
    }

private:
    std::exception_ptr FError;
    TDestroyErrorScope* FOuter = nullptr;
};

}  // namespace vt
