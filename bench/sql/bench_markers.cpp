// The marker step of a query, one pass over the text a marker, against the find-and-cut step it
// replaced (copied below as the reference), side by side on the same statements. Run by hand on
// a Release build:
//   bench_markers [--quick] [corpus file]
// Each row times both steps over the same texts (median of 7 rounds, 3 where a round takes over a
// second; the two in turns) and prints their times, the new step's time per kB and the ratio
// new/old; a ratio at or under 1 means the new step is no slower. The script rows grow the same
// script 1, 2 and 4 times (and the new step alone up to 32 times, where the old one would take
// minutes): a linear step's time per kB stays flat.
//
// The step on Firebird ("IB") is what a query sends: "#003" dropped, then the markers resolved; on
// SQL Server ("MSSQL") the markers are resolved.
#include "vtlib/core/data/sqldialect.h"
#include "vtlib/core/data/sqlmarkers.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace vt;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Rounds = 7;
constexpr int LongRounds = 3;

// --- the reference: the find-and-cut step as it stood -----------------------------------------

// Out of line, as the steps stood in their own unit and the new step stands in the library.
[[gnu::noinline]] QString OldResolveMarkers(const QString& ASql, bool sqlServerForms)
{
    if (!ASql.contains(u'#') || !ASql.contains(QLatin1String("#00")))
        return ASql;
    static const QString firebird[] = {
        QStringLiteral("CAST(CAST(%s AS DATE) AS TIMESTAMP)"), QStringLiteral("%s"), QString(),
        QString(), QStringLiteral("CAST(%s AS TIME)")};
    static const QString sqlServer[] = {
        QStringLiteral("DATEADD(DAY,DATEDIFF(DAY,0,%s),0)"), QStringLiteral("%s"), QString(),
        QStringLiteral("%"), QStringLiteral("CAST(%s AS TIME)")};
    const QString* forms = sqlServerForms ? sqlServer : firebird;

    QString s = ASql;
    for (int m = 1; m <= 5; ++m) {
        const QString digits = QStringLiteral("00") + QString::number(m);
        const QString marker = u'#' + digits;
        for (qsizetype p = s.indexOf(marker); p >= 0; p = s.indexOf(marker)) {
            const qsizetype q = s.indexOf(marker, p + marker.size());
            if (q < 0)
                break;
            const QString marked = s.mid(p + marker.size(), q - p - marker.size());
            s.remove(p, q + marker.size() - p);
            QString text;
            if (marked.startsWith(u'#')) {
                const QString name = marked.mid(1);
                const QString opening = u'!' + digits + u'!' + name;
                const QString closing = u'!' + digits;
                const qsizetype b = s.indexOf(opening);
                const qsizetype c = b < 0 ? -1 : s.indexOf(closing, b + opening.size());
                if (c >= 0) {
                    text = s.mid(b + opening.size(), c - b - opening.size());
                    s.remove(c, closing.size());
                    s.remove(b, opening.size());
                    if (c < p)
                        p -= closing.size();
                    if (b < p)
                        p -= opening.size();
                } else {
                    text = name;
                }
            } else {
                const QString& form = forms[m - 1];
                const qsizetype at = form.indexOf(QLatin1String("%s"));
                text = at < 0 ? form : form.left(at) + marked + form.mid(at + 2);
            }
            s.insert(p, text);
        }
    }
    return s;
}

[[gnu::noinline]] QString OldStep(const QString& ASql, bool sqlServer)
{
    if (sqlServer)
        return OldResolveMarkers(ASql, true);
    QString s = ASql;
    s.remove(QLatin1String("#003"));
    return OldResolveMarkers(s, false);
}

[[gnu::noinline]] QString NewStep(const QString& ASql, bool sqlServer)
{
    if (sqlServer)
        return SqlResolveMarkers(ASql, QStringLiteral("MSSQL"));
    return SqlResolveMarkers(SqlDropRemovalMarkers(ASql, db::TSqlQuoting::Firebird), QStringLiteral("IB"));
}

// --- the texts ---------------------------------------------------------------------------------

QStringList LoadCorpus(const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList entries;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.startsWith(QLatin1String("-- @@ ")))
            entries.append(QString());
        else if (!entries.isEmpty())
            entries.last() += line + u'\n';
    }
    for (QString& e : entries)
        e = e.trimmed();
    return entries;
}

// A script of updates, each line with a literal, a name and, by marker, one "#001" pair around a
// time stamp or one "#003" pair around an optional condition (0: no marker): about 100
// characters a line, so that 3,000 lines make some 300 kB.
QString Script(int lines, int marker)
{
    QString s;
    s.reserve(lines * 110);
    for (int i = 1; i <= lines; ++i) {
        const QString stamp = marker == 1 ? QStringLiteral("#001CURRENT_TIMESTAMP#001") : QStringLiteral("CURRENT_TIMESTAMP");
        const QString optional = marker == 3 ? QStringLiteral("#003 AND GRUP=1#003") : QStringLiteral(" AND GRUP=1");
        s += QStringLiteral("UPDATE STOK SET TARIH=%1, ADI='Kalem %2' WHERE \"ID\"=%2%3;\r\n")
                 .arg(stamp)
                 .arg(i, 6, 10, QLatin1Char('0'))
                 .arg(optional);
    }
    return s;
}

struct Figures {
    double oldSeconds;
    double newSeconds;
};

// Both steps over the texts, passes times each a round, in turns; the medians.
Figures Time(const QStringList& texts, bool sqlServer, int passes, bool withOld)
{
    qint64 sink = 0;
    const auto run = [&](const std::function<QString(const QString&, bool)>& step) {
        const auto start = Clock::now();
        for (int p = 0; p < passes; ++p)
            for (const QString& t : texts)
                sink += step(t, sqlServer).size();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    std::vector<double> olds, news;
    int rounds = Rounds;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0 && withOld) {
            olds.push_back(run(OldStep));
            news.push_back(run(NewStep));
        } else {
            news.push_back(run(NewStep));
            if (withOld)
                olds.push_back(run(OldStep));
        }
        if (round == 0 && (news.back() > 1 || (withOld && olds.back() > 1)))
            rounds = LongRounds;
    }
    std::sort(olds.begin(), olds.end());
    std::sort(news.begin(), news.end());
    if (sink == 0)
        std::printf("(nothing)\n");
    return {withOld ? olds[olds.size() / 2] / passes : 0, news[news.size() / 2] / passes};
}

// Passes enough for a round of some 100 ms of the steps.
int PassesFor(const QStringList& texts, bool sqlServer, bool withOld)
{
    int passes = 1;
    for (;;) {
        const auto start = Clock::now();
        for (int p = 0; p < passes; ++p)
            for (const QString& t : texts) {
                if (withOld)
                    (void)OldStep(t, sqlServer);
                (void)NewStep(t, sqlServer);
            }
        if (std::chrono::duration<double>(Clock::now() - start).count() > 0.1 || passes >= (1 << 20))
            return passes;
        passes *= 2;
    }
}

void Row(const char* name, const QStringList& texts, bool sqlServer, bool withOld = true)
{
    qint64 chars = 0;
    for (const QString& t : texts)
        chars += t.size();
    const Figures f = Time(texts, sqlServer, PassesFor(texts, sqlServer, withOld), withOld);
    const double kb = double(chars) / 1000;
    if (withOld)
        std::printf("%-46s %-5s %9.1f kB %13.1f us %13.1f us %9.3f us %7.2f\n", name, sqlServer ? "MSSQL" : "IB", kb,
                    f.oldSeconds * 1e6, f.newSeconds * 1e6, f.newSeconds * 1e6 / kb, f.newSeconds / f.oldSeconds);
    else
        std::printf("%-46s %-5s %9.1f kB %13s    %13.1f us %9.3f us\n", name, sqlServer ? "MSSQL" : "IB", kb, "-",
                    f.newSeconds * 1e6, f.newSeconds * 1e6 / kb);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    // --quick leaves out the scripts of 6,000 lines and more.
    bool quick = false;
    QString file = QStringLiteral(VT_SQL_CORPUS);
    for (int i = 1; i < argc; ++i) {
        if (QLatin1String(argv[i]) == QLatin1String("--quick"))
            quick = true;
        else
            file = QString::fromLocal8Bit(argv[i]);
    }
    const QStringList corpus = LoadCorpus(file);
    if (corpus.isEmpty()) {
        std::fprintf(stderr, "no statements in %s\n", qPrintable(file));
        return 1;
    }
    QStringList marked, plain, literals;
    for (const QString& e : corpus) {
        (e.contains(QLatin1String("#00")) ? marked : plain).append(e);
        if (e.contains(QLatin1String("#004 #004'")))
            literals.append(e);
    }
    int differ = 0;
    for (const QString& e : corpus)
        for (const bool sqlServer : {false, true})
            differ += OldStep(e, sqlServer) != NewStep(e, sqlServer);
    std::printf("%lld corpus statements (%lld with markers); %d of the corpus results differ from the old step's\n",
                static_cast<long long>(corpus.size()), static_cast<long long>(marked.size()), differ);
    std::printf("%-46s %-5s %12s %16s %16s %12s %7s\n", "texts", "", "size", "old step", "new step", "new per kB",
                "new/old");
    std::fflush(stdout);
    for (const bool sqlServer : {false, true}) {
        Row("corpus, every statement", corpus, sqlServer);
        Row("corpus, statements with markers", marked, sqlServer);
        Row("corpus, statements without markers", plain, sqlServer);
        Row("corpus, LIKE wildcards in literals", literals, sqlServer);
        Row("script, 3000 lines without markers", {Script(3000, 0)}, sqlServer);
        Row("script, 3000 lines with a #003 pair", {Script(3000, 3)}, sqlServer);
        for (const int times : {1, 2, 4, 8, 32}) {
            if (quick && times > 1)
                break;
            const QByteArray name = QStringLiteral("script, %1 lines with a #001 pair").arg(3000 * times).toUtf8();
            Row(name.constData(), {Script(3000 * times, 1)}, sqlServer, times <= 4);
        }
    }
    return 0;
}
