#pragma once
// The system's ANSI code page, Windows-1254 (Turkish). Characters outside it become "?".

#include <QByteArray>
#include <QString>

namespace vt {

QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);
// True when every character of text has a Windows-1254 byte.
bool IsAnsiRepresentable(const QString& text);

}  // namespace vt
