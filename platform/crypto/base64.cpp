#include "platform/crypto/base64.h"

#include "platform/rtl/exception.h"

namespace vt::crypto {

namespace {

// The value of a character of the standard alphabet, or -1.
int Sextet(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

}  // namespace

QByteArray Base64Encode(const QByteArray& data)
{
    return data.toBase64();
}

QByteArray Base64EncodeMime(const QByteArray& data)
{
    constexpr int LineLength = 76;
    const QByteArray flat = data.toBase64();
    if (flat.size() <= LineLength)
        return flat;
    QByteArray out;
    out.reserve(flat.size() + flat.size() / LineLength * 2);
    for (qsizetype pos = 0; pos < flat.size(); pos += LineLength) {
        if (pos > 0)
            out += "\r\n";
        out += QByteArrayView(flat).sliced(pos, std::min<qsizetype>(LineLength, flat.size() - pos));
    }
    return out;
}

QByteArray Base64Decode(const QByteArray& text)
{
    if (text.isEmpty())
        return {};
    // Qt's strict mode accepts a missing padding; the forms written here always pad, so a
    // length that is no multiple of 4 is damage.
    auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!result || text.size() % 4 != 0)
        throw EConvertError(QStringLiteral("The text is not valid base64"));
    return std::move(result.decoded);
}

QByteArray Base64DecodeMime(const QByteArray& text)
{
    QByteArray flat = text;
    flat.replace('\r', QByteArray()).replace('\n', QByteArray());
    return Base64Decode(flat);
}

QByteArray Base64DecodeGroups(const QByteArray& text)
{
    if (text.isEmpty() || text.size() % 4 != 0)
        return {};
    QByteArray out;
    out.reserve(text.size() / 4 * 3);
    for (qsizetype pos = 0; pos < text.size(); pos += 4) {
        quint32 bits = 0;
        int chars = 0;
        for (; chars < 4; ++chars) {
            const char c = text[pos + chars];
            if (c == '=')
                break;
            const int v = Sextet(c);
            if (v < 0)
                return {};
            bits |= quint32(v) << (18 - 6 * chars);
        }
        const int bytes = chars < 2 ? 0 : chars - 1;
        for (int i = 0; i < bytes; ++i)
            out += char((bits >> (16 - 8 * i)) & 0xFF);
        if (chars < 4)
            break;
    }
    return out;
}

}  // namespace vt::crypto
