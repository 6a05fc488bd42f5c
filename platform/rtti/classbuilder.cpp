/*
 * Parses the parameter list texts of registrations: SplitOutsideQuotes cuts the text at commas
 * outside single quotes, ParseParamList reads each entry's default, type name and name, and
 * DefaultValue turns a default's text into a Variant.
 */
#include "platform/rtti/classbuilder.h"

#include <climits>

namespace vt::rtti {

namespace detail {

namespace {

// The text split at commas outside quotes.
QStringList SplitOutsideQuotes(const QString& AText)
{
    QStringList parts;
    QString current;
    bool quoted = false;
    for (QChar c : AText) {
        // A doubled quote toggles twice, so 'a,''b' stays one entry.
        if (c == u'\'')
            quoted = !quoted;
        if (c == u',' && !quoted) {
            parts.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // Blank text gives no entries, so "" means no parameters.
    if (!current.trimmed().isEmpty() || !parts.isEmpty())
        parts.append(current);
    return parts;
}

Variant DefaultValue(const QString& AText)
{
    const QString text = AText.trimmed();
    if (SameIdent(text, u"nil") || text == u"[]")
        return Variant();
    if (SameIdent(text, u"True"))
        return Variant(true);
    if (SameIdent(text, u"False"))
        return Variant(false);
    // Outer quotes go and each doubled quote becomes one: 'it''s' gives it's.
    if (text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\''))
        return Variant(text.mid(1, text.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'")));
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    // 42 gives varInteger; 3000000000, beyond 32 bits, gives varInt64.
    if (ok)
        return n >= INT_MIN && n <= INT_MAX ? Variant(int(n)) : Variant(n);
    const double d = text.toDouble(&ok);
    if (ok)
        return Variant(d);
    return Variant(text);
}

}  // namespace

QList<TParamDecl> ParseParamList(const char* AText)
{
    QList<TParamDecl> result;
    for (const QString& part : SplitOutsideQuotes(QString::fromUtf8(AText))) {
        TParamDecl decl;
        QString text = part.trimmed();
        // The default is cut off first, so in "X: string = 'a:b'" the quoted colon is not read as
        // the type separator.
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            decl.HasDefault = true;
            decl.Default = DefaultValue(text.mid(equals + 1));
            // Both nil and [] give Unassigned, so this flag records which one was written.
            decl.NilDefault = SameIdent(text.mid(equals + 1).trimmed(), u"nil");
            text = text.left(equals).trimmed();
        }
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            decl.TypeName = text.mid(colon + 1).trimmed();
            text = text.left(colon).trimmed();
        }
        decl.Name = text;
        result.append(decl);
    }
    return result;
}

}  // namespace detail

}  // namespace vt::rtti
