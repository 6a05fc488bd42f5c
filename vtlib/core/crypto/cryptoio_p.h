#pragma once
// Writing the crypto files' bytes: a short write is an error, never a truncated file.

#include "platform/rtl/exception.h"

#include <QByteArray>
#include <QIODevice>

namespace vt {

// Writes all of ABytes to AOut; raises EWriteError ("Stream write error") when the device takes
// fewer.
inline void WriteAll(QIODevice& AOut, const QByteArray& ABytes)
{
    if (!ABytes.isEmpty() && AOut.write(ABytes) != ABytes.size())
        throw EWriteError(QStringLiteral("Stream write error"));
}

}  // namespace vt
