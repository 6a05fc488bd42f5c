#pragma once
// Objects that are no QObjects but that others hold weakly, as QPointer holds a QObject: a class
// derives from TTrackedObject, and a TLifeWatch taken from one of its objects (or a TTrackedPtr to
// it) reads the object as gone once it has been destroyed, whoever destroyed it.
//
// An object also says whether whoever holds a reference to it may free it (Freeable): only when
// nothing else owns it, i.e. when it was made for its caller (a script's constructor call, a
// routine that hands a new object over) or when its keeper lets go of it as it goes (a field of
// a data set). An object an owner keeps (a query's SQL lines, a connection's transaction), or one
// that lives inside another object, is not freeable. A copy is a new object: it is not freeable
// until it is handed over too.

#include <atomic>
#include <memory>
#include <utility>

namespace vt {

namespace detail {
struct TLifeBlock;
}

// Tells whether one object still lives; a default watch watches nothing and reads as gone.
class TLifeWatch {
public:
    TLifeWatch() noexcept = default;
    TLifeWatch(const TLifeWatch& AOther) noexcept;
    TLifeWatch(TLifeWatch&& AOther) noexcept : FBlock(std::exchange(AOther.FBlock, nullptr)) {}
    TLifeWatch& operator=(TLifeWatch AOther) noexcept
    {
        std::swap(FBlock, AOther.FBlock);
        return *this;
    }
    ~TLifeWatch();

    // The watched object has not been destroyed.
    bool Alive() const noexcept;
    // The watch watches an object (alive or not).
    bool IsSet() const noexcept { return FBlock != nullptr; }

private:
    friend class TTrackedObject;
    explicit TLifeWatch(detail::TLifeBlock* ABlock) noexcept;
    detail::TLifeBlock* FBlock = nullptr;
};

class TTrackedObject {
public:
    TTrackedObject() noexcept = default;
    TTrackedObject(const TTrackedObject&) noexcept {}
    TTrackedObject& operator=(const TTrackedObject&) noexcept { return *this; }
    // Marks every watch of the object gone. (Not virtual: an object is never deleted as one.)
    ~TTrackedObject();

    // A watch of this object.
    TLifeWatch Watch() const;
    // Whoever holds a reference to the object may free it (see the head of this file).
    bool Freeable() const noexcept { return FFreeable; }
    // Hands the object over to whoever holds it (true), or takes it back into an owner's keeping.
    void SetFreeable(bool AValue) noexcept { FFreeable = AValue; }

private:
    mutable std::atomic<detail::TLifeBlock*> FLife{nullptr};
    bool FFreeable = false;
};

// Hands a new object over to its caller: whoever holds it may free it.
template <class T>
T* HandOver(std::unique_ptr<T> AObject)
{
    if (AObject)
        AObject->SetFreeable(true);
    return AObject.release();
}

// A pointer that reads null once its object has been destroyed (QPointer for a TTrackedObject).
template <class T>
class TTrackedPtr {
public:
    TTrackedPtr() noexcept = default;
    TTrackedPtr(T* AObject) : FObject(AObject), FWatch(AObject ? AObject->Watch() : TLifeWatch()) {}

    T* get() const noexcept { return FWatch.Alive() ? FObject : nullptr; }
    operator T*() const noexcept { return get(); }
    T* operator->() const noexcept { return get(); }
    // The pointer was set to an object that has been destroyed since.
    bool IsGone() const noexcept { return FObject && !FWatch.Alive(); }

private:
    T* FObject = nullptr;
    TLifeWatch FWatch;
};

}  // namespace vt
