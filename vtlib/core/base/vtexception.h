#pragma once
// The framework's exception: a message with an integer ErrorCode, which writes one line to the
// log as it is raised.
//
// C++ has no hook that runs as an exception is raised, and an EVtException is only ever built to
// be thrown, so the constructors write the line: "<class name> (ErrorCode: <code>): <message>"
// at exception level with an empty category on the process-wide logger. The logger only queues
// the line, so raising never waits for file output; any failure while formatting or logging is
// swallowed, so the exception always propagates. Copies (as made while it propagates) do not log.
//
// A subclass must report its own class name, which a base constructor cannot see: it builds the
// base with the NoLog tag and calls LogRaise() in its own constructors (VT_DECLARE_VTEXCEPTION).

#include "platform/rtl/exception.h"

namespace vt {

class EVtException : public Exception {
public:
    // Message AMsg, ErrorCode 0.
    explicit EVtException(const QString& AMsg = QString());
    // Delphi's CreateAs: message AMsg, ErrorCode AErrorNo.
    EVtException(const QString& AMsg, int AErrorNo);

    QString ClassName() const override { return QStringLiteral("EVtException"); }
    // The message, followed by " (ErrorCode: <code>)" when the code is not 0.
    QString ToString() const override;
    // Copies do not log: a copy is the same raise seen again.
    VT_EXCEPTION_COPYABLE(EVtException)

    int ErrorCode = 0;

protected:
    struct NoLog {};
    EVtException(NoLog, const QString& AMsg, int AErrorNo) : Exception(AMsg), ErrorCode(AErrorNo) {}
    // Queues the raise line on the process-wide logger; never throws.
    void LogRaise() const noexcept;
};

// Declares a subclass of EVtException (or of one of its subclasses) that only adds its class name.
#define VT_DECLARE_VTEXCEPTION(Name, Base)                                         \
    class Name : public Base {                                                     \
    public:                                                                        \
        explicit Name(const QString& AMsg = QString()) : Base(NoLog{}, AMsg, 0)    \
        {                                                                          \
            LogRaise();                                                            \
        }                                                                          \
        Name(const QString& AMsg, int AErrorNo) : Base(NoLog{}, AMsg, AErrorNo)    \
        {                                                                          \
            LogRaise();                                                            \
        }                                                                          \
        QString ClassName() const override { return QStringLiteral(#Name); }       \
        VT_EXCEPTION_COPYABLE(Name)                                                \
                                                                                   \
    protected:                                                                     \
        Name(NoLog tag, const QString& AMsg, int AErrorNo) : Base(tag, AMsg, AErrorNo) {} \
    }

// A damaged or unreadable container file.
VT_DECLARE_VTEXCEPTION(EVtCryptoStreamError, EVtException);

}  // namespace vt
