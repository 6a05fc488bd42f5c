#include "platform/http/urlencode.h"

#include <cstring>

namespace vt::http {

namespace {

bool IsAlnum(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

QByteArray Encode(const QString& text, const char* keep, bool blankAsPlus)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsAlnum(c) || (c != 0 && std::strchr(keep, ch)))
            out += ch;
        else if (c == ' ' && blankAsPlus)
            out += '+';
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

QByteArray FormField(const QString& name, const QString& value)
{
    return Encode(name, "*-._", true) + '=' + Encode(value, "*-._", true);
}

}  // namespace

QByteArray UrlEncode(const QString& text)
{
    return Encode(text, "-._~", false);
}

QByteArray FormEncode(const QList<QPair<QString, QString>>& fields)
{
    QByteArray out;
    for (const auto& f : fields) {
        if (!out.isEmpty())
            out += '&';
        out += FormField(f.first, f.second);
    }
    return out;
}

QByteArray FormEncode(const QStringList& nameValueLines)
{
    QList<QPair<QString, QString>> fields;
    for (const QString& line : nameValueLines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            fields.append({line, QString()});
        else
            fields.append({line.left(eq), line.mid(eq + 1)});
    }
    return FormEncode(fields);
}

}  // namespace vt::http
