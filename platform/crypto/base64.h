#pragma once
// The base64 forms the system writes and reads. All use the standard alphabet (A-Z, a-z, 0-9,
// "+", "/") with "=" padding.

#include <QByteArray>

namespace vt::crypto {

// One line, no breaks.
QByteArray Base64Encode(const QByteArray& data);
// The MIME form of the run-time library: a carriage return and line feed after every 76
// characters (none after the last line).
QByteArray Base64EncodeMime(const QByteArray& data);
// Strict decoding of the one-line form: EConvertError for a character outside the alphabet,
// misplaced padding or a length that cannot be base64. Empty text decodes to nothing.
QByteArray Base64Decode(const QByteArray& text);
// Base64Decode after dropping every carriage return and line feed, for the MIME form.
QByteArray Base64DecodeMime(const QByteArray& text);
// The lenient group decoder of the Blowfish text form: a length that is 0 or not a multiple of
// 4, or a character outside the alphabet before the first "=", gives an empty result; decoding
// ends at the first "=" (one "=" in a group drops its last byte, two drop two).
QByteArray Base64DecodeGroups(const QByteArray& text);

}  // namespace vt::crypto
