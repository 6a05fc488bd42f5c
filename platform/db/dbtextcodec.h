#pragma once
// Text in the bytes of a database connection's character set: UTF-8, or one of the single-byte
// sets the Windows program's connections ran in (WIN1254, ISO8859_9, ISO8859_1).

#include <QByteArray>
#include <QString>

namespace vt::db {

class TDbTextCodec {
public:
    enum TCode { tcUtf8, tcWin1254, tcIso8859_9, tcLatin1 };

    // UTF-8.
    TDbTextCodec() = default;
    // The codec of a Firebird character set name (without case): WIN1254, ISO8859_9, ISO8859_1;
    // UTF-8 for an empty name, UTF8, UNICODE_FSS, NONE and every set it has no table for.
    explicit TDbTextCodec(const QString& charSet);

    TCode Code() const { return FCode; }
    bool IsUtf8() const { return FCode == tcUtf8; }
    // Firebird's name of the set ("WIN1254"); "UTF8" for UTF-8.
    QString Name() const;

    // The text of size bytes at data; a byte the set has no character for keeps its number.
    QString Decode(const char* data, qsizetype size) const;
    QString Decode(const QByteArray& bytes) const { return Decode(bytes.constData(), bytes.size()); }
    // The bytes of text; a character the set has no byte for becomes "?".
    QByteArray Encode(const QString& text) const;
    // The first character of text the set has no byte for (a surrogate pair whole); empty when
    // the set holds all of text.
    QString Missing(const QString& text) const;

    bool operator==(const TDbTextCodec& other) const { return FCode == other.FCode; }

private:
    TCode FCode = tcUtf8;
};

}  // namespace vt::db
