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
    // Firebird's name of the set ("WIN1254"); "UTF8" for UTF-8.
    QString Name() const;
    // The text of size bytes at data.
    QString Decode(const char* data, qsizetype size) const;
    QString Decode(const QByteArray& bytes) const { return Decode(bytes.constData(), bytes.size()); }
    // The bytes of text; a character the set has no byte for becomes "?".
    QByteArray Encode(const QString& text) const;
    // sql with each text literal that holds characters beyond ASCII, all of which the set has,
    // written as a literal of the set (_WIN1254 x'C761F0'): the server then takes its bytes as
    // the Windows program's SQL gave them, stores them as they are in a column of character set
    // NONE and compares them with that column's bytes, and transliterates them for any other.
    // Literals with an introducer or a prefix of their own (x'..', q'..', N'..') stay as they are;
    // so does all of sql for UTF-8.
    QString InSetLiterals(const QString& sql) const;

private:
    TCode FCode = tcUtf8;
};

}  // namespace vt::db
