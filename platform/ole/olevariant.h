#pragma once
// The values passed to and from automation objects (Delphi's OleVariant): empty, a Boolean, an
// integer, a double, a text, an automation object or an array of values. Objects are shared:
// copying a value that holds one copies the reference, so a change made through one copy is
// seen through all, as with COM's dispatch pointers.

#include <QList>
#include <QString>

#include <memory>

namespace vt::ole {

class IDispatch;
using TDispatchPtr = std::shared_ptr<IDispatch>;

class OleVariant {
public:
    enum TKind { okEmpty, okBool, okInt, okDouble, okString, okDispatch, okArray };

    OleVariant() = default;
    OleVariant(bool AValue) : FKind(okBool), FInt(AValue ? 1 : 0) {}
    OleVariant(int AValue) : FKind(okInt), FInt(AValue) {}
    OleVariant(qint64 AValue) : FKind(okInt), FInt(AValue) {}
    OleVariant(double AValue) : FKind(okDouble), FDouble(AValue) {}
    OleVariant(const QString& AValue) : FKind(okString), FString(AValue) {}
    OleVariant(const char* AValue) : FKind(okString), FString(QString::fromUtf8(AValue)) {}
    OleVariant(TDispatchPtr AValue);
    OleVariant(const QList<OleVariant>& AItems) : FKind(okArray), FItems(AItems) {}

    TKind Kind() const { return FKind; }
    bool IsEmpty() const { return FKind == okEmpty; }

    // Numbers are true when not 0; text "True"/"False" without regard to case; anything else
    // raises EOleError.
    bool ToBool() const;
    // Integers as they are, doubles cut toward zero, Booleans as -1 and 0, text read as a number;
    // empty is 0; anything else raises EOleError.
    qint64 ToInt64() const;
    int ToInt() const { return int(ToInt64()); }
    // Numbers as they are, text read as a number with "." as separator; empty is 0.
    double ToDouble() const;
    // Text as it is, numbers in plain decimal ("." as separator), Booleans "True"/"False", empty
    // "". Objects and arrays raise EOleError.
    QString ToString() const;
    // The object; raises EOleError for any other kind, empty included.
    TDispatchPtr ToDispatch() const;
    // The items of an array (none for other kinds); the mutable form turns any value into an
    // empty array first.
    const QList<OleVariant>& Items() const { return FItems; }
    QList<OleVariant>& Items();

    // A short text for logs and tests: 'text', 12, 2.5, True, [a, b], <object name>, Empty.
    QString DebugText() const;

private:
    TKind FKind = okEmpty;
    qint64 FInt = 0;
    double FDouble = 0;
    QString FString;
    TDispatchPtr FDispatch;
    QList<OleVariant> FItems;
};

}  // namespace vt::ole
