#pragma once
// THelperValue: one named member of one object, as THelper's Fields, Propertys, Events and Methods
// hand it to a script. It is used once: reading or writing it through any typed property, asking
// Exists and calling Exec free it right after (also when the access fails), and a script that
// touches it again gets the engine's error for a freed object.

#include "platform/rtl/trackedobject.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "platform/rtti/objectref.h"
#include "platform/rtti/value.h"

#include <QList>
#include <QString>

#include <memory>

namespace vt::rtti {
class TRttiProperty;
}

namespace vt {

class TVtCalcHelperEvent;

// The kind of a named member.
enum TValType { vtProperty, vtField, vtEvent, vtMethod };

struct THelpValueType {
    QString Name;
    rtti::TObjectRef Self;
    TValType ValType = vtProperty;
};

// The class registry reaches these objects as themselves.
class THelperValue;
THelperValue* RttiRootOf(const THelperValue*);

class THelperValue : public TTrackedObject {
public:
    // A new value of the member; the script (or the first use) frees it.
    static THelperValue* New(const rtti::TObjectRef& ASelf, const QString& AName, TValType AValType);
    ~THelperValue();
    THelperValue(const THelperValue&) = delete;
    THelperValue& operator=(const THelperValue&) = delete;

    // The typed reads: for a field or a method the field of that name is read, for a property or
    // an event the property; EInvalidCast when the value does not convert, EPropertyError when
    // the object has no such member.
    qint32 AsInteger();
    bool AsBoolean();
    double AsExtended();
    qint64 AsInt64();
    QString AsString();
    Variant AsVariant();
    Currency AsCurrency();
    // An event's handler, or a method bound to the object, as a new TVtCalcHelperEvent (nil when
    // none); the member's object for the other kinds.
    rtti::TObjectRef AsObject();

    // The typed writes, to the field (field, method) or the property (property, event).
    void SetAsInteger(qint32 AValue);
    void SetAsBoolean(bool AValue);
    void SetAsExtended(double AValue);
    void SetAsInt64(qint64 AValue);
    void SetAsString(const QString& AValue);
    void SetAsVariant(const Variant& AValue);
    void SetAsCurrency(Currency AValue);
    // For an event: the handler AValue holds when it is a TVtCalcHelperEvent, else none (this one
    // does not free the value). For the other kinds: the object written to the member.
    void SetAsObject(const rtti::TObjectRef& AValue);

    // For a property, whether the class has one of that name; for the other kinds, a field.
    bool Exists();
    // Calls the member with the parameters: a method (its result), the handler in an event, or
    // for an event record held in a field or property, what it holds. An Integer that is a live
    // _Pobject box's handle, or the box's argument (TToIntClass::AsArgument), stands for what the
    // box holds and the box is freed; any other number stays a number. Every failure gives an
    // empty result and a line in the log.
    Variant Exec(const QList<Variant>& AParams);

    const THelpValueType& ValueSettings() const { return FValueSettings; }

private:
    THelperValue() = default;
    // The member the reads and writes use; raises EPropertyError when there is none.
    const rtti::TRttiProperty* Member() const;
    rtti::TValue Read() const;
    void Write(const rtti::TValue& AValue) const;
    // The target Exec calls: the event or method record AsObject gives (owned by AOwned when made).
    rtti::TObjectRef Target(std::unique_ptr<TVtCalcHelperEvent>& AOwned) const;

    THelpValueType FValueSettings;
};

}  // namespace vt
