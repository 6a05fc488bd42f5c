#pragma once
// The exception classes scripts can name: in "on E: EConvertError do", in "raise
// EConvertError.Create(...)" and in "E is EConvertError". Each ties a script class name to a C++
// exception class: how to tell that an exception is of it (or a descendant) and how to make one.
// The run-time library's classes and the engine's own are there from the start; a host adds its
// own (RegisterScriptException<EVtException>("EVtException", "Exception")) before compiling.

#include "platform/rtl/exception.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace vt::script {

struct TPSExceptionClass {
    QString Name;
    QString Parent;  // empty for Exception itself
    std::function<bool(const Exception&)> Is;
    std::function<std::unique_ptr<Exception>(const QString& AMessage)> Create;
};

// Adds a class (its parent must already be there); a name that is already there is left alone.
void RegisterScriptExceptionClass(TPSExceptionClass AClass);

template <typename E>
void RegisterScriptException(const QString& AName, const QString& AParent)
{
    RegisterScriptExceptionClass(TPSExceptionClass{
        AName, AParent, [](const Exception& e) { return dynamic_cast<const E*>(&e) != nullptr; },
        [](const QString& m) -> std::unique_ptr<Exception> { return std::make_unique<E>(m); }});
}

// Every class, parents before children; the entries stay where they are for the process's life.
std::vector<const TPSExceptionClass*> ScriptExceptionClasses();

}  // namespace vt::script
