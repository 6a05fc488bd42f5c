#pragma once
// A class reference (Delphi's TClass) as scripts hold it. The script language has no class
// reference types, so a TClass reaches scripts as an object that stands for one class of the
// registry: one object per class, made when first asked for and kept; a script that frees it
// only makes the next request make a new one.

#include <QObject>
#include <QString>

namespace vt {

namespace rtti {
class TRttiClass;
}

class TClassReference : public QObject {
    Q_OBJECT

public:
    // The object that stands for AClass; nullptr for no class.
    static TClassReference* Of(const rtti::TRttiClass* AClass);

    const rtti::TRttiClass* Class() const { return FClass; }

    // What Delphi's TClass answers of its class.
    QString ClassName() const;
    bool ClassNameIs(const QString& AName) const;
    QString UnitName() const;
    const rtti::TRttiClass* ClassParent() const;
    bool InheritsFrom(const rtti::TRttiClass* AClass) const;

private:
    explicit TClassReference(const rtti::TRttiClass* AClass) : FClass(AClass) {}
    const rtti::TRttiClass* FClass;
};

}  // namespace vt
