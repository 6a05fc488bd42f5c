/*
 * Converts between Qt strings and the bytes of character-set-NONE text in one of four codes,
 * chosen once from a connection's character set name. The constructor picks the code, and Name,
 * Decode and Encode switch on it. InSetLiterals scans SQL for quoted literals and rewrites each
 * non-ASCII one as a hex literal introduced by Name(), but only when an Encode then Decode round
 * trip gives back the same text.
 */
#include "platform/db/firebird/fbtext_p.h"

#include "platform/db/sqlscan.h"
#include "platform/rtl/ansi.h"

namespace vt::db {

namespace {

// ISO 8859-9 is Latin-1 with six Turkish letters in place of Icelandic ones.
char16_t Latin5Char(unsigned char b)
{
    // Bytes other than the six listed map to the code point of the same value, so the table
    // differs from Latin-1 only there.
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

char Latin5Byte(char16_t c)
{
    switch (c) {
    case 0x011E: return char(0xD0);
    case 0x0130: return char(0xDD);
    case 0x015E: return char(0xDE);
    case 0x011F: return char(0xF0);
    case 0x0131: return char(0xFD);
    case 0x015F: return char(0xFE);
    // The Latin-1 characters whose bytes this set gives to other letters have no byte here, so
    // they become "?" instead of turning into a different letter.
    case 0xD0: case 0xDD: case 0xDE: case 0xF0: case 0xFD: case 0xFE:
        return '?';
    default:
        return c <= 0xFF ? char(c) : '?';
    }
}

}  // namespace

TFbNoneText::TFbNoneText(const QString& charSet)
{
    const QString name = charSet.trimmed().toUpper();
    // The name is compared after trimming and upper-casing, so " win1254" picks tcWin1254. Any
    // other name leaves FCode at its tcUtf8 default.
    if (name == u"WIN1254")
        FCode = tcWin1254;
    else if (name == u"ISO8859_9")
        FCode = tcIso8859_9;
    else if (name == u"ISO8859_1")
        FCode = tcLatin1;
}

QString TFbNoneText::Name() const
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
    // tcUtf8 falls out of the switch to here.
    return QStringLiteral("UTF8");
}

QString TFbNoneText::InSetLiterals(const QString& sql) const
{
    if (FCode == tcUtf8)
        return sql;
    const QStringView view(sql);
    QString out;
    qsizetype copied = 0;
    ScanSqlSegments(view, [&](qsizetype from, qsizetype to, TSqlSegmentKind kind) {
        // Only complete quoted literals count; a segment shorter than two characters or left
        // unclosed is kept as written.
        if (kind != TSqlSegmentKind::Literal || to - from < 2 || !SqlSegmentClosed(view, from, to, kind))
            return;
        // A prefix (x'..', q'..', N'..') or an introducer (_UTF8 '..') gives the literal its own kind.
        qsizetype before = from;
        // A name character right against the opening quote is a prefix such as x or N.
        if (before > 0 && IsSqlNameChar(sql[before - 1]))
            return;
        while (before > 0 && sql[before - 1].isSpace())
            --before;
        qsizetype word = before;
        while (word > 0 && IsSqlNameChar(sql[word - 1]))
            --word;
        // Going back over spaces and then a word: for _UTF8 'é' the word starts at "_", so the
        // literal keeps its introducer.
        if (word < before && sql[word] == u'_')
            return;
        // The inner text with doubled quotes undone: 'it''s' gives it's.
        const QString text = sql.mid(from + 1, to - from - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            return;
        const QByteArray bytes = Encode(text);
        // If any character would become "?", the literal stays as written rather than change its
        // text.
        if (Decode(bytes) != text)
            return;
        out += view.mid(copied, from - copied);
        out += u'_' + Name() + QStringLiteral(" x'") + QString::fromLatin1(bytes.toHex().toUpper()) + u'\'';
        copied = to;
    });
    // copied is still 0 only if no literal was rewritten.
    if (copied == 0)
        return sql;
    out += view.mid(copied);
    return out;
}

QString TFbNoneText::Decode(const char* data, qsizetype size) const
{
    switch (FCode) {
    case tcUtf8:
        return QString::fromUtf8(data, size);
    case tcWin1254:
        return FromAnsi(QByteArray::fromRawData(data, size));
    case tcLatin1:
        return QString::fromLatin1(data, size);
    case tcIso8859_9: {
        // Each byte gives exactly one UTF-16 unit, so the string is sized once and filled in
        // place.
        QString text(size, Qt::Uninitialized);
        QChar* out = text.data();
        for (qsizetype i = 0; i < size; ++i)
            out[i] = QChar(Latin5Char(static_cast<unsigned char>(data[i])));
        return text;
    }
    }
    return QString();
}

QByteArray TFbNoneText::Encode(const QString& text) const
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
                // The low half is skipped, so a character outside the BMP gives one "?" and not
                // two.
                bytes.append('?');
                ++i;
            } else if (FCode == tcLatin1) {
                bytes.append(ch.unicode() <= 0xFF ? char(ch.unicode()) : '?');
            } else {
                bytes.append(Latin5Byte(ch.unicode()));
            }
        }
        return bytes;
    }
    }
    return QByteArray();
}

}  // namespace vt::db
