/*
 * Parses a mail message into a TMimeEntity tree. ParseMime turns LF-only line ends into CR LF, and
 * ParseEntity splits the head from the body, unfolds and collects the headers, and decodes the
 * body by its transfer encoding. For a multipart, ParseEntity recurses into each part found
 * between boundary delimiters. ParseParams splits a header value into its first token and its
 * parameters, QpDecode undoes quoted-printable, and DecodeWords handles encoded words. Input it
 * cannot make sense of sets malformed instead of failing.
 */
#include "tests/support/mimeparse.h"

#include <QRegularExpression>
#include <QUrl>

namespace vt::test {

namespace {

QByteArray QpDecode(const QByteArray& in)
{
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '=') {
            out += in[i];
            continue;
        }
        // A '=' at the end of a line is a soft break, so both it and the line end vanish.
        if (in.mid(i + 1, 2) == "\r\n") {  // soft break
            i += 2;
            continue;
        }
        if (in.mid(i + 1, 1) == "\n") {
            i += 1;
            continue;
        }
        bool ok = false;
        // Example: "=3D" gives the byte 0x3D, while "=G1", or a '=' followed by fewer than two
        // bytes, is kept as a literal '='.
        const int v = in.mid(i + 1, 2).toInt(&ok, 16);
        if (ok && in.mid(i + 1, 2).size() == 2) {
            out += char(v);
            i += 2;
        } else {
            out += '=';
        }
    }
    return out;
}

// Splits "type/sub; a=b; c=\"d\"" into the type and its parameters.
void ParseParams(const QByteArray& value, QByteArray* first, QList<QPair<QByteArray, QByteArray>>* params)
{
    QList<QByteArray> pieces;
    QByteArray cur;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // Inside quotes a backslash takes the next character as it is, so an escaped quote does
        // not end the quoted text.
        if (quoted && c == '\\' && i + 1 < value.size()) {
            cur += value[++i];
            continue;
        }
        if (c == '"') {
            quoted = !quoted;
            continue;  // quotes dropped
        }
        if (c == ';' && !quoted) {
            pieces << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    pieces << cur.trimmed();
    *first = pieces.value(0).toLower();
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const qsizetype eq = pieces[i].indexOf('=');
        if (eq > 0)
            params->append({pieces[i].left(eq).trimmed().toLower(), pieces[i].mid(eq + 1).trimmed()});
    }
}

TMimeEntity ParseEntity(const QByteArray& text)
{
    TMimeEntity e;
    // The head ends at the first empty line.
    qsizetype headEnd = text.indexOf("\r\n\r\n");
    qsizetype bodyStart = headEnd + 4;
    const qsizetype lfEnd = text.indexOf("\n\n");
    if (headEnd < 0 || (lfEnd >= 0 && lfEnd < headEnd)) {
        headEnd = lfEnd;
        bodyStart = lfEnd + 2;
    }
    if (text.startsWith("\r\n")) {
        headEnd = 0;
        bodyStart = 2;
    }
    if (headEnd < 0) {
        headEnd = text.size();
        bodyStart = text.size();
    }
    for (QByteArray line : text.left(headEnd).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // A line starting with a blank continues the previous header.
        if ((line[0] == ' ' || line[0] == '\t') && !e.headers.isEmpty()) {
            e.headers.last().second += line;  // unfolding keeps the blank that starts the line
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        // A line with no colon, or one starting with it, has no header name.
        if (colon <= 0) {
            e.malformed = true;
            continue;
        }
        e.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    e.rawBody = text.mid(bodyStart);
    QByteArray type = e.header("Content-Type");
    if (type.isEmpty())
        type = "text/plain";
    ParseParams(type, &e.mediaType, &e.params);

    // Any other or missing encoding leaves the body exactly as it stood.
    const QByteArray cte = e.header("Content-Transfer-Encoding").toLower();
    if (cte == "base64")
        e.body = QByteArray::fromBase64(e.rawBody);
    else if (cte == "quoted-printable")
        e.body = QpDecode(e.rawBody);
    else
        e.body = e.rawBody;

    if (!e.mediaType.startsWith("multipart/"))
        return e;
    const QByteArray boundary = e.param("boundary");
    if (boundary.isEmpty()) {
        e.malformed = true;
        return e;
    }
    // Delimiters are "--boundary" at the start of a line; the line break before one belongs to it.
    const QByteArray delimiter = "--" + boundary;
    // The leading CR LF lets a delimiter on the body's first line match the same pattern as the
    // later ones.
    QByteArray body = "\r\n" + e.rawBody;
    qsizetype pos = body.indexOf("\r\n" + delimiter);
    bool closed = false;
    while (pos >= 0) {
        // "--" right after the delimiter marks the closing one; the preamble before the first
        // delimiter and the text after the closing one are ignored.
        const qsizetype after = pos + 2 + delimiter.size();
        if (body.mid(after, 2) == "--") {
            closed = true;
            break;
        }
        const qsizetype lineEnd = body.indexOf("\r\n", after);
        if (lineEnd < 0)
            break;
        const qsizetype next = body.indexOf("\r\n" + delimiter, lineEnd);
        if (next < 0)
            break;
        // Example: body "--b\r\nX\r\n--b--" becomes "\r\n--b\r\nX\r\n--b--", so pos is 0, after 5,
        // lineEnd 5 and next 8, and the part is the single byte "X".
        e.parts << ParseEntity(body.mid(lineEnd + 2, next - lineEnd - 2));
        pos = next;
    }
    // Parts found before a missing closing delimiter are kept, but the entity is marked malformed.
    e.malformed = e.malformed || !closed;
    return e;
}

}  // namespace

QByteArray TMimeEntity::header(const QByteArray& name) const
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

int TMimeEntity::headerCount(const QByteArray& name) const
{
    int n = 0;
    for (const auto& h : headers)
        n += h.first.compare(name, Qt::CaseInsensitive) == 0;
    return n;
}

QByteArray TMimeEntity::param(const QByteArray& name) const
{
    for (const auto& p : params) {
        // Parameter names are stored in lower case, so only the query is folded.
        if (p.first == name.toLower())
            return p.second;
    }
    return QByteArray();
}

QString TMimeEntity::dispositionParam(const QByteArray& name) const
{
    QByteArray first;
    QList<QPair<QByteArray, QByteArray>> ps;
    ParseParams(header("Content-Disposition"), &first, &ps);
    for (const auto& p : ps) {
        // The RFC 2231 form name*=charset'lang'text is searched first: its third field is
        // percent-decoded and read as UTF-8.
        if (p.first == name.toLower() + '*') {
            const QList<QByteArray> parts = p.second.split('\'');
            return QString::fromUtf8(QByteArray::fromPercentEncoding(parts.value(2)));
        }
    }
    for (const auto& p : ps) {
        // A plain value may still hold RFC 2047 words.
        if (p.first == name.toLower())
            return DecodeWords(p.second);
    }
    return QString();
}

TMimeEntity ParseMime(const QByteArray& message)
{
    QByteArray text = message;
    // Only a message with no CR LF at all is converted; mixed line ends are left as they are.
    if (!text.contains("\r\n"))
        text.replace("\n", "\r\n");
    return ParseEntity(text);
}

QString DecodeWords(const QByteArray& value)
{
    // The groups are the charset, the encoding letter and the text; the bytes are read as UTF-8
    // whatever charset is named.
    static const QRegularExpression word(
        QStringLiteral("=\\?([^?]+)\\?([bBqQ])\\?([^?]*)\\?="));
    // Latin-1 maps each byte to one character, so toLatin1 gives the captured bytes back
    // unchanged.
    const QString text = QString::fromLatin1(value);
    QString out;
    qsizetype pos = 0;
    bool lastWasWord = false;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString between = text.mid(pos, m.capturedStart() - pos);
        // Example: "=?utf-8?Q?a?= =?utf-8?Q?b?=" gives "ab", while the blank between plain text
        // and a word is kept.
        if (!(lastWasWord && between.trimmed().isEmpty()))
            out += between;
        const QByteArray data = m.captured(3).toLatin1();
        QByteArray bytes;
        if (m.captured(2).toUpper() == QLatin1String("B")) {
            bytes = QByteArray::fromBase64(data);
        } else {
            QByteArray q = data;
            // In the Q form '_' stands for a space; the rest is quoted-printable.
            q.replace('_', ' ');
            bytes = QpDecode(q);
        }
        out += QString::fromUtf8(bytes);
        pos = m.capturedEnd();
        lastWasWord = true;
    }
    out += text.mid(pos);
    return out;
}

}  // namespace vt::test
