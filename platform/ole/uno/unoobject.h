#pragma once
// A UNO object or struct of the office, called by name. Names are matched without regard to
// case; integers go to the office in the smallest UNO integer type that holds them (as the
// Windows bridge passes small numbers), so a property of any integer type, or of an enumeration,
// takes them.

#include "platform/ole/dispatch.h"

#include <com/sun/star/beans/XExactName.hpp>
#include <com/sun/star/script/XInvocation2.hpp>
#include <com/sun/star/uno/Any.hxx>

#include <memory>

namespace vt::ole::uno {

namespace css = com::sun::star;

class TUnoOffice;

class TUnoObject final : public IDispatch {
public:
    // Wraps AValue (an interface reference or a struct); AServiceManager marks the office's
    // service manager, which also answers Bridge_GetStruct.
    TUnoObject(std::shared_ptr<TUnoOffice> AOffice, const css::uno::Any& AValue, QString AName,
               bool AServiceManager = false);

    OleVariant GetProp(const QString& AName, const QList<OleVariant>& AArgs) override;
    void SetProp(const QString& AName, const OleVariant& AValue) override;
    OleVariant Invoke(const QString& AName, QList<OleVariant>& AArgs) override;
    QString DebugName() const override { return FName; }

    // The wrapped value as it stands now (a struct with the changes made through this object).
    css::uno::Any Value() const;

private:
    QString ExactName(const QString& AName) const;
    OleVariant FromAny(const css::uno::Any& AValue, const QString& AName) const;
    css::uno::Any ToAny(const OleVariant& AValue) const;

    std::shared_ptr<TUnoOffice> FOffice;
    css::uno::Any FValue;
    css::uno::Reference<css::script::XInvocation2> FInvocation;
    css::uno::Reference<css::beans::XExactName> FExact;
    QString FName;
    bool FServiceManager = false;
};

}  // namespace vt::ole::uno
