#pragma once
// A late-bound automation object (the part of COM's IDispatch the framework uses): properties are
// read and written and methods called by name, names matched without regard to case. Objects of
// different automation servers implement it (see oleobject.h for how one is created).

#include "platform/ole/olevariant.h"

#include "platform/rtl/exception.h"

#include <QList>
#include <QString>

#include <initializer_list>

namespace vt::ole {

// A failure of the automation layer itself: an unknown class or member, a value of the wrong kind.
VT_DECLARE_EXCEPTION(EOleError, Exception);
// A class that is not registered, an automation server that cannot be started or reached.
VT_DECLARE_EXCEPTION(EOleSysError, EOleError);
// An exception the automation server raised; the message is the server's.
VT_DECLARE_EXCEPTION(EOleException, EOleSysError);

class IDispatch {
public:
    virtual ~IDispatch();

    // Reads a property; with arguments, an indexed property or a method that answers a value.
    virtual OleVariant GetProp(const QString& AName, const QList<OleVariant>& AArgs) = 0;
    // Writes a property.
    virtual void SetProp(const QString& AName, const OleVariant& AValue) = 0;
    // Calls a method; an argument the method gives back (an out parameter) replaces its entry in
    // AArgs. A property read with Invoke gives its value.
    virtual OleVariant Invoke(const QString& AName, QList<OleVariant>& AArgs) = 0;
    // The object's name in logs: the member that produced it.
    virtual QString DebugName() const = 0;

    OleVariant Get(const QString& AName, std::initializer_list<OleVariant> AArgs = {})
    {
        return GetProp(AName, QList<OleVariant>(AArgs));
    }
    void Set(const QString& AName, const OleVariant& AValue) { SetProp(AName, AValue); }
    OleVariant Call(const QString& AName, std::initializer_list<OleVariant> AArgs = {})
    {
        QList<OleVariant> args(AArgs);
        return Invoke(AName, args);
    }
};

}  // namespace vt::ole
