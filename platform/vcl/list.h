#pragma once
// Delphi's TList as scripts use it: an ordered list of objects it does not own. An object that
// has been destroyed since it was added reads as gone (TObjectRef::Gone: nil to C++ code, a freed
// object to scripts), so a list never hands out a freed one as live.

#include "platform/rtti/objectref.h"

#include <QList>
#include <QObject>

namespace vt::vcl {

class TList : public QObject {
    Q_OBJECT
    Q_CLASSINFO("VclAncestors", "TObject")

public:
    TList() = default;

    int Count() const { return int(FItems.size()); }
    // The item at AIndex (gone once destroyed); EListError "List index out of bounds (n)" outside
    // the list.
    rtti::TObjectRef Items(int AIndex) const;
    // Appends the object; its index.
    int Add(const rtti::TObjectRef& AItem);
    void Insert(int AIndex, const rtti::TObjectRef& AItem);
    void Delete(int AIndex);
    void Clear() { FItems.clear(); }
    // The first index of the object's address, or -1: an object destroyed since (given as a gone
    // reference of its address) is found too, as Delphi compares the pointers.
    int IndexOf(const rtti::TObjectRef& AItem) const;
    // Takes the first entry of the object's address out (as IndexOf finds it); its former index,
    // or -1.
    int Remove(const rtti::TObjectRef& AItem);

private:
    void Check(int AIndex, int ACount) const;

    QList<rtti::TObjectWatch> FItems;
};

}  // namespace vt::vcl
