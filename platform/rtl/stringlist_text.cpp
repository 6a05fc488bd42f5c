// TStringList's lines as one text: line breaks, and delimited and comma texts.
#include "platform/rtl/stringlist.h"

#include "platform/rtl/stringlist_p.h"

#include <algorithm>

namespace vt {

// LineBreak is appended after every line, and the last one is chopped when TrailingLineBreak is
// off; an empty list gives an empty text either way. Example: lines a and b with CR LF give
// "a\r\nb\r\n", or "a\r\nb" without the trailing break.
QString TStringList::Text() const
{
    QString result;
    for (const Item& item : FList) {
        result += item.S;
        result += FLineBreak;
    }
    if (!FTrailingLineBreak && !FList.empty())
        result.chop(FLineBreak.size());
    return result;
}

void TStringList::SetText(const QString& Value)
{
    // Clear and the Adds run inside one update, so OnChanging and OnChange fire once for the whole
    // replacement. EndUpdate also runs when an Add raises.
    const TInUse inUse(this, ChangeMark(*this));
    BeginUpdate();
    try {
        Clear();
        const qsizetype n = Value.size();
        qsizetype p = 0;
        // With the CR LF break, a line ends at CR, LF or CR LF. One CR and then one LF are
        // skipped, so "a\r\n\nb" gives a, "" and b, and a final break adds no empty line.
        if (FLineBreak == QLatin1String("\r\n")) {
            while (p < n) {
                const qsizetype start = p;
                while (p < n && Value[p] != u'\r' && Value[p] != u'\n')
                    ++p;
                Add(Value.mid(start, p - start));
                if (p < n && Value[p] == u'\r')
                    ++p;
                if (p < n && Value[p] == u'\n')
                    ++p;
            }
        } else if (FLineBreak.isEmpty()) {
            // An empty line break never splits, so any non-empty text becomes one line.
            if (n > 0)
                Add(Value);
        } else {
            while (p < n) {
                // Any other break is matched as a whole string. Text after the last break becomes
                // a line, while a text ending in the break adds no empty line: "a|" with "|" gives
                // just a.
                qsizetype lb = Value.indexOf(FLineBreak, p);
                if (lb < 0)
                    lb = n;
                Add(Value.mid(p, lb - p));
                p = lb < n ? lb + FLineBreak.size() : n;
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

QString TStringList::CommaText() const
{
    return DelimitedTextWith(u',', u'"');
}

void TStringList::SetCommaText(const QString& Value)
{
    SetDelimitedTextWith(Value, u',', u'"');
}

QString TStringList::DelimitedText() const
{
    return DelimitedTextWith(FDelimiter, FQuoteChar);
}

void TStringList::SetDelimitedText(const QString& Value)
{
    SetDelimitedTextWith(Value, FDelimiter, FQuoteChar);
}

QString TStringList::DelimitedTextWith(QChar delimiter, QChar quoteChar) const
{
    // A single empty line is written as two quote characters, because an empty result would read
    // back as no lines at all.
    if (Count() == 1 && FList[0].S.isEmpty())
        return QString(2, quoteChar);
    QString result;
    for (const Item& item : FList) {
        const QString& s = item.S;
        // A line is quoted when it holds the quote or the delimiter, or, unless StrictDelimiter, a
        // character from U+0001 to space, because reading back splits on those. Example: a"b with
        // quote " is written "a""b".
        const bool quote = std::any_of(s.begin(), s.end(), [&](QChar c) {
            return c == quoteChar || c == delimiter
                   || (!FStrictDelimiter && c.unicode() >= 1 && c.unicode() <= u' ');
        });
        if (quote) {
            QString doubled = s;
            doubled.replace(quoteChar, QString(2, quoteChar));
            result += quoteChar + doubled + quoteChar;
        } else {
            result += s;
        }
        result += delimiter;
    }
    // Removes the delimiter after the last item; on an empty list the chop leaves the string
    // empty.
    result.chop(1);
    return result;
}

void TStringList::SetDelimitedTextWith(const QString& Value, QChar delimiter, QChar quoteChar)
{
    const TInUse inUse(this, ChangeMark(*this));
    // Delphi walks the text as a null-terminated string: a NUL ends it.
    qsizetype n = Value.indexOf(QChar(0));
    if (n < 0)
        n = Value.size();
    // Characters from U+0001 to space count as blank, and the test is false at n, so the skipping
    // loops stop at the NUL or at the end.
    auto isBlank = [&](qsizetype p) {
        return p < n && Value[p].unicode() >= 1 && Value[p].unicode() <= u' ';
    };
    BeginUpdate();
    try {
        Clear();
        qsizetype p = 0;
        // Unless StrictDelimiter is set, blanks are skipped at the start, after each item and
        // after each delimiter.
        if (!FStrictDelimiter)
            while (isBlank(p))
                ++p;
        while (p < n) {
            QString s;
            if (Value[p] == quoteChar) {
                // Delphi's AnsiExtractQuotedStr: up to the first lone quote, pairs become one quote;
                // without a closing quote the rest of the text is the item.
                ++p;
                while (p < n) {
                    if (Value[p] == quoteChar) {
                        if (p + 1 < n && Value[p + 1] == quoteChar) {
                            s += quoteChar;
                            p += 2;
                            continue;
                        }
                        ++p;
                        break;
                    }
                    s += Value[p++];
                }
            } else {
                // An unquoted item runs to the delimiter or, unless StrictDelimiter is set, to the
                // first blank, so "a b" gives two items.
                const qsizetype start = p;
                while (p < n && Value[p] != delimiter && (FStrictDelimiter || Value[p] > u' '))
                    ++p;
                s = Value.mid(start, p - start);
            }
            Add(s);
            if (!FStrictDelimiter)
                while (isBlank(p))
                    ++p;
            // After an item, one delimiter is consumed, plus any following blanks unless
            // StrictDelimiter is set. A delimiter ending the text adds an empty last item, so
            // "a,b," gives a, b and "". In "a,,b" the next pass reads an empty item between the
            // two delimiters.
            if (p < n && Value[p] == delimiter) {
                if (p + 1 == n)
                    Add(QString());
                do
                    ++p;
                while (!FStrictDelimiter && isBlank(p));
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

}  // namespace vt
