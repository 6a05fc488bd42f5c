#pragma once
// How the Firebird back end reads and writes text that carries no character set of its own
// (character set NONE): in the connection's "CharacterSet". Not part of the public face.

#include <QByteArray>
#include <QString>

namespace vt::db {

// The code of text of character set NONE. The server hands such text over as the bytes it keeps,
// untouched by the attachment's UTF8; a database made by the Windows program keeps them in the
// character set that program connected with.
class TFbNoneText {
public:
    enum TCode { tcUtf8, tcWin1254, tcIso8859_9, tcLatin1 };

    // The code a "CharacterSet" value names (without case): WIN1254, ISO8859_9, ISO8859_1; UTF-8
    // for an empty value, UTF8, UNICODE_FSS, NONE and any set it has no table for.
    explicit TFbNoneText(const QString& charSet = QString());

    TCode Code() const { return FCode; }
    bool IsUtf8() const { return FCode == tcUtf8; }
    // The text of size bytes at data.
    QString Decode(const char* data, qsizetype size) const;
    QString Decode(const QByteArray& bytes) const { return Decode(bytes.constData(), bytes.size()); }
    // The bytes of text; a character the set has no byte for becomes "?".
    QByteArray Encode(const QString& text) const;

private:
    TCode FCode = tcUtf8;
};

}  // namespace vt::db
