#include "platform/db/dbtextcodec.h"

#include "platform/rtl/ansi.h"

namespace vt::db {

namespace {

// ISO 8859-9 is Latin-1 with six Turkish letters in place of Icelandic ones.
char16_t Latin5Char(unsigned char b)
{
    switch (b) {
    case 0xD0: return 0x011E;
    case 0xDD: return 0x0130;
    case 0xDE: return 0x015E;
    case 0xF0: return 0x011F;
    case 0xFD: return 0x0131;
    case 0xFE: return 0x015F;
    default: return b;
    }
}

// The byte of c in ISO 8859-9, or -1.
int Latin5Byte(char16_t c)
{
    switch (c) {
    case 0x011E: return 0xD0;
    case 0x0130: return 0xDD;
    case 0x015E: return 0xDE;
    case 0x011F: return 0xF0;
    case 0x0131: return 0xFD;
    case 0x015F: return 0xFE;
    case 0xD0: case 0xDD: case 0xDE: case 0xF0: case 0xFD: case 0xFE:
        return -1;
    default:
        return c <= 0xFF ? int(c) : -1;
    }
}

}  // namespace

TDbTextCodec::TDbTextCodec(const QString& charSet)
{
    const QString name = charSet.trimmed().toUpper();
    if (name == u"WIN1254")
        FCode = tcWin1254;
    else if (name == u"ISO8859_9")
        FCode = tcIso8859_9;
    else if (name == u"ISO8859_1")
        FCode = tcLatin1;
}

QString TDbTextCodec::Name() const
{
    switch (FCode) {
    case tcWin1254:
        return QStringLiteral("WIN1254");
    case tcIso8859_9:
        return QStringLiteral("ISO8859_9");
    case tcLatin1:
        return QStringLiteral("ISO8859_1");
    case tcUtf8:
        break;
    }
    return QStringLiteral("UTF8");
}

QString TDbTextCodec::Decode(const char* data, qsizetype size) const
{
    switch (FCode) {
    case tcUtf8:
        return QString::fromUtf8(data, size);
    case tcWin1254:
        return FromAnsi(QByteArray::fromRawData(data, size));
    case tcLatin1:
        return QString::fromLatin1(data, size);
    case tcIso8859_9: {
        QString text(size, Qt::Uninitialized);
        QChar* out = text.data();
        for (qsizetype i = 0; i < size; ++i)
            out[i] = QChar(Latin5Char(static_cast<unsigned char>(data[i])));
        return text;
    }
    }
    return QString();
}

QByteArray TDbTextCodec::Encode(const QString& text) const
{
    switch (FCode) {
    case tcUtf8:
        return text.toUtf8();
    case tcWin1254:
        return ToAnsi(text);
    case tcLatin1:
    case tcIso8859_9: {
        QByteArray bytes;
        bytes.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text.at(i);
            // A surrogate pair is one character and becomes one "?".
            if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                bytes.append('?');
                ++i;
                continue;
            }
            const int b = FCode == tcLatin1 ? (ch.unicode() <= 0xFF ? int(ch.unicode()) : -1) : Latin5Byte(ch.unicode());
            bytes.append(b < 0 ? '?' : char(b));
        }
        return bytes;
    }
    }
    return QByteArray();
}

QString TDbTextCodec::Missing(const QString& text) const
{
    if (FCode == tcUtf8)
        return QString();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.unicode() < 0x80)
            continue;
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            return text.mid(i, 2);
        bool held = false;
        switch (FCode) {
        case tcWin1254:
            held = IsAnsiRepresentable(QString(ch));
            break;
        case tcLatin1:
            held = ch.unicode() <= 0xFF;
            break;
        case tcIso8859_9:
            held = Latin5Byte(ch.unicode()) >= 0;
            break;
        case tcUtf8:
            held = true;
            break;
        }
        if (!held)
            return QString(ch);
    }
    return QString();
}

}  // namespace vt::db
