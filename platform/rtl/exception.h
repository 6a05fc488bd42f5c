#pragma once
// The exception base of the run-time library layer. Every exception of the system derives from
// vt::Exception, which carries the Delphi class name so that texts built from ClassName() read as
// the Delphi program's did.

#include "platform/rtl/trackedobject.h"
#include <QByteArray>
#include <QString>
#include <exception>
#include <memory>

namespace vt {

class Exception : public std::exception, public TTrackedObject {
public:
    explicit Exception(const QString& msg = QString());
    ~Exception() override;

    // The message text (Delphi's Message property).
    const QString& Message() const { return FMessage; }
    void SetMessage(const QString& msg);

    // The Delphi class name of the exception ("Exception", "EConvertError", ...).
    virtual QString ClassName() const { return QStringLiteral("Exception"); }
    // Delphi's ToString: the message unless a class refines it.
    virtual QString ToString() const { return FMessage; }

    const char* what() const noexcept override { return FWhat.constData(); }

    // A copy of this exception of its own class, every field kept but the message, which becomes
    // msg: what Delphi's "raise ExceptClass(E.ClassType).Create(msg)" made, so that a handler
    // testing the class still sees the class the first raiser chose.
    std::unique_ptr<Exception> CloneWithMessage(const QString& msg) const;
    // Throws a copy of this exception as its own class (a plain "throw e" through a base reference
    // would throw the base).
    [[noreturn]] virtual void Raise() const { throw *this; }

protected:
    // A heap copy of this exception of its own class. Every class overrides it and Raise, through
    // VT_DECLARE_EXCEPTION or VT_EXCEPTION_COPYABLE.
    virtual Exception* NewCopy() const { return new Exception(*this); }

private:
    QString FMessage;
    QByteArray FWhat;
};

// The copy and re-raise overrides every exception class needs; a class written out by hand puts
// this in its public section.
#define VT_EXCEPTION_COPYABLE(Name)                                                      \
    [[noreturn]] void Raise() const override { throw *this; }                            \
                                                                                         \
protected:                                                                               \
    ::vt::Exception* NewCopy() const override { return new Name(*this); }                \
                                                                                         \
public:

// Declares an exception class that only adds its Delphi class name.
#define VT_DECLARE_EXCEPTION(Name, Base)                                      \
    class Name : public Base {                                                \
    public:                                                                   \
        using Base::Base;                                                     \
        QString ClassName() const override { return QStringLiteral(#Name); }  \
        VT_EXCEPTION_COPYABLE(Name)                                           \
    }

// The silent exception: every event dispatcher swallows it (Delphi's Abort).
VT_DECLARE_EXCEPTION(EAbort, Exception);
VT_DECLARE_EXCEPTION(EConvertError, Exception);
VT_DECLARE_EXCEPTION(EArgumentException, Exception);
VT_DECLARE_EXCEPTION(EArgumentOutOfRangeException, EArgumentException);
// nil given where an object is needed.
VT_DECLARE_EXCEPTION(EArgumentNilException, EArgumentException);
VT_DECLARE_EXCEPTION(EInvalidOperation, Exception);
// A method that a class declares but does not implement was called ("Abstract Error").
VT_DECLARE_EXCEPTION(EAbstractError, Exception);
VT_DECLARE_EXCEPTION(ENotSupportedException, Exception);
VT_DECLARE_EXCEPTION(EListError, Exception);
VT_DECLARE_EXCEPTION(EStringListError, Exception);
VT_DECLARE_EXCEPTION(EVariantError, Exception);
// A value taken as a type it cannot be converted to ("Invalid class typecast").
VT_DECLARE_EXCEPTION(EInvalidCast, Exception);
// A value outside the range its type or block can hold ("Range check error").
VT_DECLARE_EXCEPTION(ERangeError, Exception);
VT_DECLARE_EXCEPTION(EStreamError, Exception);
VT_DECLARE_EXCEPTION(EFilerError, EStreamError);
VT_DECLARE_EXCEPTION(EFOpenError, EFilerError);
VT_DECLARE_EXCEPTION(EFCreateError, EFilerError);
VT_DECLARE_EXCEPTION(EReadError, EFilerError);
VT_DECLARE_EXCEPTION(EWriteError, EFilerError);
VT_DECLARE_EXCEPTION(EEncodingError, Exception);
VT_DECLARE_EXCEPTION(EThread, Exception);
VT_DECLARE_EXCEPTION(EOSError, Exception);
// A failed run-time check (Delphi's Assert).
VT_DECLARE_EXCEPTION(EAssertionFailed, Exception);
VT_DECLARE_EXCEPTION(EIniFileException, Exception);
// Floating-point faults (Delphi's EMathError family): "Floating point division by zero" and
// "Invalid floating point operation".
VT_DECLARE_EXCEPTION(EMathError, Exception);
VT_DECLARE_EXCEPTION(EZeroDivide, EMathError);
VT_DECLARE_EXCEPTION(EInvalidOp, EMathError);
// A file mask that cannot be read ("[" without "]").
VT_DECLARE_EXCEPTION(EMaskException, Exception);

// Delphi's EInOutError: a file-system failure with the operating system's error number.
class EInOutError : public Exception {
public:
    explicit EInOutError(const QString& msg = QString(), int errorCode = 0)
        : Exception(msg), ErrorCode(errorCode) {}
    QString ClassName() const override { return QStringLiteral("EInOutError"); }
    VT_EXCEPTION_COPYABLE(EInOutError)
    int ErrorCode = 0;
};

// Raises the silent exception.
[[noreturn]] void Abort();

// True when e is the silent exception (or derives from it).
bool IsAbort(const std::exception& e);

// The class name of any exception: ClassName() for ours, "Exception" for a foreign one.
QString ExceptionClassName(const std::exception& e);
// The message of any exception: Message() for ours, what() as UTF-8 for a foreign one.
QString ExceptionMessage(const std::exception& e);

}  // namespace vt
