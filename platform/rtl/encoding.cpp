#include "platform/rtl/encoding.h"

#include "platform/rtl/ansi.h"

#include <QStringDecoder>

namespace vt {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LeBom("\xFF\xFE", 2);
const QByteArray kUtf16BeBom("\xFE\xFF", 2);

bool IsValidUtf8(const QByteArray& bytes, qsizetype from)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless
                                                       | QStringConverter::Flag::ConvertInitialBom);
    const QString ignored = decoder(QByteArrayView(bytes).sliced(from));
    return !decoder.hasError();
}

QString Utf16ToString(const QByteArray& bytes, bool bigEndian)
{
    QString out;
    const qsizetype n = bytes.size() / 2;  // an odd last byte is no character
    out.resize(n);
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    for (qsizetype i = 0; i < n; ++i) {
        const uchar a = p[2 * i];
        const uchar b = p[2 * i + 1];
        out[i] = QChar(bigEndian ? char16_t((a << 8) | b) : char16_t((b << 8) | a));
    }
    return out;
}

QByteArray StringToUtf16(const QString& text, bool bigEndian)
{
    QByteArray out;
    out.resize(text.size() * 2);
    char* p = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        const char hi = char(c >> 8);
        const char lo = char(c & 0xFF);
        p[2 * i] = bigEndian ? hi : lo;
        p[2 * i + 1] = bigEndian ? lo : hi;
    }
    return out;
}

}  // namespace

QByteArray TEncoding::GetPreamble() const
{
    switch (FKind) {
    case UTF8: return kUtf8Bom;
    case Unicode: return kUtf16LeBom;
    case BigEndianUnicode: return kUtf16BeBom;
    default: return QByteArray();
    }
}

QByteArray TEncoding::GetBytes(const QString& text) const
{
    switch (FKind) {
    case UTF8: return text.toUtf8();
    case Unicode: return StringToUtf16(text, false);
    case BigEndianUnicode: return StringToUtf16(text, true);
    default: return ToAnsi(text);
    }
}

QString TEncoding::GetString(const QByteArray& bytes) const
{
    switch (FKind) {
    case UTF8: {
        // A mark inside the data stays a character, as Delphi keeps it.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless
                                                           | QStringConverter::Flag::ConvertInitialBom);
        return decoder(bytes);
    }
    case Unicode: return Utf16ToString(bytes, false);
    case BigEndianUnicode: return Utf16ToString(bytes, true);
    default: return FromAnsi(bytes);
    }
}

QString TEncoding::EncodingName() const
{
    switch (FKind) {
    case ANSI: return QStringLiteral("ANSI");
    case UTF8: return QStringLiteral("UTF-8");
    case Unicode: return QStringLiteral("UTF-16LE");
    case BigEndianUnicode: return QStringLiteral("UTF-16BE");
    default: return QString();
    }
}

int TEncoding::Detect(const QByteArray& buffer, TEncoding& encoding, TEncoding defaultEncoding)
{
    if (buffer.startsWith(kUtf8Bom)) {
        encoding = UTF8;
    } else if (buffer.startsWith(kUtf16LeBom)) {
        encoding = Unicode;
    } else if (buffer.startsWith(kUtf16BeBom)) {
        encoding = BigEndianUnicode;
    } else {
        if (encoding.IsNil())
            encoding = defaultEncoding.IsNil() ? Default() : defaultEncoding;
        // Decoding such bytes as UTF-8 would turn every Turkish letter of an old ANSI file into
        // replacement characters, and a save would make the loss permanent.
        if (encoding == UTF8 && !IsValidUtf8(buffer, 0))
            encoding = ANSI;
        return 0;
    }
    // A mark is the writer's word: a damaged sequence in a marked file costs only its own
    // characters, never the decoding of the whole file.
    return int(encoding.GetPreamble().size());
}

}  // namespace vt
