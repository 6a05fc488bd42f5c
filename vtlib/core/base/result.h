#pragma once
// The outcome of a "try" operation that reports failure instead of raising: a value, an error
// text and a success flag.

#include "platform/rtl/exception.h"

#include <QString>

#include <exception>

namespace vt {

template <typename T>
struct TResult {
    T FValue{};
    QString FErrorMsg;
    bool FSuccess = false;

    // Success with value; clears an earlier error text.
    void Ok(const T& value)
    {
        FValue = value;
        FSuccess = true;
        FErrorMsg.clear();
    }
    // Failure with text; the value becomes empty.
    void Fail(const QString& text)
    {
        FValue = T{};
        FSuccess = false;
        FErrorMsg = text;
    }
    // Failure with the exception's message.
    void Fail(const std::exception& e) { Fail(ExceptionMessage(e)); }
};

}  // namespace vt
