// The one-pass marker step against the marker table applied the plain way (markers_reference.h),
// over statements made up by families of shapes, on the rules of Firebird, SQL Server and
// SQLite: both must give the same text. VT_MARKER_STATEMENTS sets how many statements each
// family makes (3,000 unless set).
#include "vtlib/core/data/sqlmarkers.h"
#include "vtlib/core/tests/markers_reference.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <random>

namespace vt {
namespace {

const QString Drivers[] = {QStringLiteral("IB"), QStringLiteral("MSSQL"), QStringLiteral("SQLite")};

// Statements of one family, from a fixed seed. Words stand apart with a blank wherever taking a
// pair out could join the characters on its two sides into something else (a marker, a comment,
// one literal of two); the shapes that need none are written without.
class TMarkerSql {
public:
    explicit TMarkerSql(unsigned seed) : FRandom(seed) {}

    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRandom); }
    bool Chance(int percent) { return Below(100) < percent; }
    template <size_t N>
    QString Pick(const char* const (&words)[N])
    {
        return QString::fromUtf8(words[Below(int(N))]);
    }

    QString Marker(int m) const { return QStringLiteral("#00%1").arg(m); }
    QString Bang(int m) const { return QStringLiteral("!00%1").arg(m); }
    int AnyMarker() { return 1 + Below(5); }

    QString Name()
    {
        static const char* const names[] = {"K", "S", "S1", "S2", "SART", "ŞART 1", "ŞART 2", "KOSUL-A",
                                            "KOSUL-B", "T.D", "A_B", "Ç1", "K K", "SART1"};
        if (Chance(3))
            return QString(70, u'N') + QString::number(Below(2));
        return Pick(names);
    }

    QString Expression()
    {
        static const char* const expressions[] = {"T.D", "A", "B.TARIH", "CURRENT_TIMESTAMP", "X+1", "'x'",
                                                  "\"Q\"", "COALESCE(A,B)", ":BAS", "'it''s'", "N'ş'"};
        return Pick(expressions);
    }

    QString Condition()
    {
        static const char* const conditions[] = {"AND A=1", "AND B='x''y'", "OR C IS NULL", "AND D >= :BAS",
                                                 "AND \"N\"='#004'", "AND E LIKE 'AB#004 #004'",
                                                 "AND F=1 /* #001 */", "AND G=2 -- #003\n"};
        return Pick(conditions);
    }

    // What a literal holds: words and markers.
    QString LiteralText()
    {
        static const char* const words[] = {"AB", "x", "it''s", " ", "#004", "#001", "#002", "#003", "#005",
                                            "!002!K", "!002", "#002#K#002", "%", "#000000"};
        QString s;
        for (int n = Below(6); n >= 0; --n)
            s += Pick(words) + (Chance(50) ? QStringLiteral(" ") : QString());
        return s;
    }

    // A value, as a parameter holds it: words and markers, blanks between.
    QString Value()
    {
        static const char* const words[] = {"AB", "x", "it's", "#004", "#001", "#002", "#003", "#005", "!002!K",
                                            "!002", "#002#K#002", "%", "#000000", "#001#005T#005#001", "-", "/*"};
        QStringList parts;
        for (int n = Below(8); n >= 0; --n)
            parts.append(Pick(words));
        return parts.join(u' ');
    }

    // A pair of m around inner, the markers against it or a blank apart.
    QString Pair(int m, const QString& inner)
    {
        const QString gap = Chance(50) ? QString() : QStringLiteral(" ");
        return Marker(m) + gap + inner + gap + Marker(m);
    }

    QString Reference(int m, const QString& name) { return Marker(m) + u'#' + name + Marker(m); }
    QString Block(int m, const QString& name, const QString& body)
    {
        return Bang(m) + u'!' + name + u' ' + body + Bang(m);
    }

    // Pairs inside pairs, of any markers, to the given depth.
    QString Nested(int depth)
    {
        if (depth == 0 || Chance(30))
            return Chance(15) ? Reference(AnyMarker(), Name()) : Expression();
        QString inner = Nested(depth - 1);
        if (Chance(30))
            inner += u' ' + Nested(depth - 1);
        return Pair(AnyMarker(), inner);
    }

    QString Statement(int family)
    {
        switch (family) {
        case 0: {  // pairs one after another
            QStringList parts{QStringLiteral("SELECT")};
            for (int n = Below(6); n >= 0; --n)
                parts.append(Chance(70) ? Pair(AnyMarker(), Expression()) : Expression());
            parts.append(QStringLiteral("FROM T WHERE 1=1"));
            for (int n = Below(3); n >= 0; --n)
                parts.append(Chance(50) ? Pair(3, Condition()) : Condition());
            return parts.join(u' ');
        }
        case 1:  // pairs inside pairs
            return QStringLiteral("SELECT ") + Nested(4) + QStringLiteral(" FROM T WHERE ") + Nested(3);
        case 2: {  // blocks and references, in any order, some in removed or marked text
            QStringList parts{QStringLiteral("SELECT A FROM T WHERE 1=1")};
            for (int n = Below(7); n >= 0; --n) {
                const int m = 1 + Below(4);
                switch (Below(5)) {
                case 0:
                case 1:
                    parts.append(Block(m, Name(), Condition()));
                    break;
                case 2:
                    parts.append(Reference(m, Name()));
                    break;
                case 3:
                    parts.append(Pair(AnyMarker(), Reference(m, Name())));
                    break;
                default:
                    parts.append(Pair(AnyMarker(), Block(m, Name(), Condition())));
                }
                if (Chance(30))
                    parts.append(QStringLiteral("UNION SELECT A FROM U WHERE 1=1"));
            }
            return parts.join(u' ');
        }
        case 3: {  // blocks side by side, and a block inside a block, without a blank between
            const int m = 1 + Below(5);
            const int inner = 1 + Below(5);
            const QString a = Name();
            const QString b = Name();
            // Two blocks, or one inside the other, ending together.
            const QString blocks = Chance(50)
                                       ? Block(m, a, Condition()) + Block(m, b, Condition())
                                       : Bang(m) + u'!' + a + u' ' + Condition() + Block(inner, b, Condition()) + Bang(m);
            QString sql = QStringLiteral("SELECT A FROM T WHERE 1=1 ") + blocks
                          + QStringLiteral(" UNION SELECT A FROM U WHERE 1=1 ");
            const QString refA = Reference(m, a);
            const QString refB = Reference(Chance(50) ? m : inner, b);
            sql += Chance(50) ? refA + refB : refB + u' ' + refA;
            return Chance(30) ? refB + u' ' + sql : sql;
        }
        case 4: {  // a pair whose text begins with another marker's pair or reference
            const int outer = AnyMarker();
            const int inner = AnyMarker();
            const QString first = Chance(70) ? Pair(inner, Expression()) : Reference(inner, Name());
            QString sql = QStringLiteral("SELECT ") + Marker(outer) + first
                          + (Chance(50) ? QStringLiteral(" >= :BAS") : QString()) + Marker(outer)
                          + QStringLiteral(" FROM T");
            if (Chance(40))
                sql += u' ' + Block(Chance(50) ? outer : inner, Name(), Condition());
            if (Chance(20))
                sql += QStringLiteral(" WHERE ") + Marker(AnyMarker());
            return sql;
        }
        case 5: {  // markers in literals, quoted names and comments, pairs around them
            QStringList parts{QStringLiteral("SELECT")};
            for (int n = Below(6); n >= 0; --n) {
                switch (Below(6)) {
                case 0:
                    parts.append(u'\'' + LiteralText() + u'\'');
                    break;
                case 1:
                    parts.append(Pair(AnyMarker(), u'\'' + LiteralText() + u'\''));
                    break;
                case 2:
                    parts.append(u'"' + Marker(AnyMarker()) + QStringLiteral("A\""));
                    break;
                case 3:
                    parts.append(QStringLiteral("/* ") + Marker(AnyMarker()) + QStringLiteral(" */"));
                    break;
                case 4:
                    parts.append(QStringLiteral("[") + Marker(AnyMarker()) + QStringLiteral("]"));
                    break;
                default:
                    parts.append(Chance(50) ? Pair(AnyMarker(), Expression()) : Marker(AnyMarker()));
                }
            }
            parts.append(QStringLiteral("FROM T"));
            return parts.join(u' ');
        }
        case 6: {  // markers left alone, and pairs that cross
            QStringList parts{QStringLiteral("SELECT")};
            for (int n = 2 + Below(10); n >= 0; --n)
                parts.append(Chance(55) ? Marker(AnyMarker()) : Expression());
            return parts.join(u' ');
        }
        case 7: {  // anything of the above as words, a blank between
            static const char* const words[] = {"#001", "#002", "#003", "#004", "#005", "!001!K", "!002!K",
                                                "!002!S1", "!003!ŞART 1", "!001", "!002", "!003", "#002#K#002",
                                                "#002#S#002", "#001#K#001", "#003#ŞART 1#003", "A", "'x#004 #004'",
                                                "AND B=1", "\"#002\"", "(", ")", "#", "!", "T.D", ":BAS"};
            QStringList parts;
            for (int n = 3 + Below(14); n >= 0; --n)
                parts.append(Pick(words));
            return parts.join(u' ');
        }
        default: {  // a script: the statements of the other families, one a line
            QStringList lines;
            for (int n = Below(8); n >= 0; --n)
                lines.append(Statement(Below(8)) + u';');
            return lines.join(QStringLiteral("\r\n"));
        }
        }
    }

private:
    std::mt19937 FRandom;
};

int StatementsPerFamily()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("VT_MARKER_STATEMENTS", &ok);
    return ok && n > 0 ? n : 3000;
}

// Every family on every server's rules, the statement as the rewrite and as a Firebird query
// sends it, and the values of literals as parameters.
TEST(SqlMarkersDifferential, TheOnePassStepGivesWhatTheMarkerTableGivesPairByPair)
{
    const char* const families[] = {"pairs",    "nested pairs",  "blocks and references", "blocks side by side",
                                    "a pair opening with a pair", "literals, names and comments",
                                    "lone and crossing markers", "words", "scripts"};
    const int count = StatementsPerFamily();
    int differ = 0;
    for (int family = 0; family < int(std::size(families)); ++family) {
        TMarkerSql gen(unsigned(1000 + family));
        int shown = 0;
        for (int n = 0; n < count; ++n) {
            const QString sql = gen.Statement(family);
            const QString value = gen.Value();
            for (const QString& driver : Drivers) {
                const auto check = [&](const char* path, const QString& text, const QString& got, const QString& want) {
                    if (got == want)
                        return;
                    ++differ;
                    if (shown++ < 5)
                        ADD_FAILURE() << families[family] << ", " << path << " on " << driver.toStdString() << ":\n  "
                                      << text.toStdString() << "\n  gives " << got.toStdString()
                                      << "\n  where the table gives " << want.toStdString();
                };
                check("the rewrite", sql, SqlResolveMarkers(sql, driver), test::ReferenceResolveMarkers(sql, driver));
                check("a value", value, SqlResolveValueMarkers(value, driver),
                      test::ReferenceResolveValueMarkers(value, driver));
                if (driver == Drivers[0]) {
                    check("a query", sql,
                          SqlResolveMarkers(SqlDropRemovalMarkers(sql, db::TSqlQuoting::Firebird), driver),
                          test::ReferenceResolveMarkers(
                              test::ReferenceDropRemovalMarkers(sql, db::TSqlQuoting::Firebird), driver));
                }
            }
        }
    }
    EXPECT_EQ(differ, 0) << "of " << count * int(std::size(families)) << " statements a family";
}

}  // namespace
}  // namespace vt
