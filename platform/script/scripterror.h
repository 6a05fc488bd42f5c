#pragma once
// Run-time errors the engine itself finds (an index out of range, a nil object, a division by
// zero, a stack that runs out...). They are exceptions of the EScriptError family carrying an
// error code and where they happened; scripts catch them like any other exception. Exceptions
// raised by host routines or by a script's raise keep their own classes and get the code
// erException.

#include "platform/script/srcpos.h"

#include "platform/rtl/exception.h"

namespace vt::script {

enum TPSError {
    erNoError,
    erCannotImport,            // a host binding is missing or does not fit its declaration
    erInvalidOpcode,           // kept for hosts that drop these codes; never raised by this engine
    erInvalidOpcodeParameter,  // likewise
    ErOutOfRange,              // an index or a value outside its range
    erOutOfStackRange,         // recursion too deep
    ErDivideByZero,
    ErMathError,               // an integer operation without a result (the lowest value div -1)
    erCouldNotCallProc,        // an outside library or automation object, a nil procedure value
    erOutOfMemory,
    erException,               // an exception object (raised by the host or by a script)
    erNullPointerException,    // a nil or freed object, an unbound pointer variable
    erInvalidCast,
    erStopped,                 // the host stopped the run, or its time ran out
    erCustomError,
};

// The engine's error with its code and position; Message() is the engine's text.
class EScriptError : public Exception {
public:
    EScriptError(TPSError ACode, const QString& AMsg, const SrcPos& APos = SrcPos())
        : Exception(AMsg), ErrorCode(ACode), Pos(APos) {}
    QString ClassName() const override { return QStringLiteral("EScriptError"); }
    VT_EXCEPTION_COPYABLE(EScriptError)

    TPSError ErrorCode;
    SrcPos Pos;
    // Raised by the engine itself (an error without an exception object of the script's making).
    bool FromEngine = false;
};

// The script-visible classes of the engine's own errors, named as Delphi names its run-time errors.
#define VT_SCRIPT_ERROR_CLASS(Name)                                                        \
    class Name : public EScriptError {                                                     \
    public:                                                                                \
        using EScriptError::EScriptError;                                                  \
        QString ClassName() const override { return QStringLiteral(#Name); }               \
        VT_EXCEPTION_COPYABLE(Name)                                                        \
    }
VT_SCRIPT_ERROR_CLASS(EDivByZero);
VT_SCRIPT_ERROR_CLASS(ERangeError);
VT_SCRIPT_ERROR_CLASS(EAccessViolation);
VT_SCRIPT_ERROR_CLASS(EInvalidCast);
VT_SCRIPT_ERROR_CLASS(EStackOverflow);
VT_SCRIPT_ERROR_CLASS(EOutOfMemory);
VT_SCRIPT_ERROR_CLASS(EIntOverflow);
#undef VT_SCRIPT_ERROR_CLASS

// The code of any exception that ends a script: its own for the engine's errors, erException
// for every other exception.
TPSError ErrorCodeOf(const std::exception& e);

// Raises the engine's error of that code (in its class) with the text at pos.
[[noreturn]] void RaiseScriptError(TPSError ACode, const QString& AMsg, const SrcPos& APos);
// The same at a node's position, read from the map of the program that runs.
[[noreturn]] void RaiseScriptError(TPSError ACode, const QString& AMsg, CodePos APos);

// The text of the error for a use of an object that has been freed.
QString TextFreedObject();

// Thrown (not as an exception a script can catch) to end a run the host stopped.
struct ScriptStopped {};

}  // namespace vt::script
