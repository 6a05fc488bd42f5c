/*
 * Before each open the query strips the framework's "#001" to "#004" marker pairs from its SQL and
 * from the values of its text parameters, writes the SQL debug file, and, behind switches, gives
 * itself a read-committed transaction and logs how long the open took. The constructor puts
 * OwnBeforeOpen and OwnAfterOpen in front of the handlers assigned so far; both call the kept
 * handler last. FTransaction is made by OwnBeforeOpen and ended by FreeTransaction, which the
 * destructor also calls.
 */
#include "vtlib/core/data/vtibquery.h"

#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/data/sqldebug.h"

#include <chrono>

namespace vt {

namespace {

// Steady-clock milliseconds cut to 32 bits; the count wraps, which the unsigned subtraction in
// OwnAfterOpen absorbs: a start of 4294967290 and a now of 10 give 16 ms.
quint32 TickCount()
{
    using namespace std::chrono;
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

QString StripIBQueryMarkers(const QString& AText)
{
    // Every marker begins with "#", so text without one comes back as it is.
    if (!AText.contains(u'#'))
        return AText;
    QString s = AText;
    for (const QStringView marker : {u"#001", u"#002", u"#003", u"#004"}) {
        // One pass a marker: its first and second occurrence make a pair, its third and fourth
        // the next, each pair going with what stands between.
        QString out;
        qsizetype last = 0;
        // Trace for "#001" in "a#001x#001b#001y": the first pair removes "#001x#001", the third
        // occurrence finds no partner and the loop stops, leaving "ab#001y".
        for (qsizetype first = s.indexOf(marker); first >= 0;) {
            const qsizetype second = s.indexOf(marker, first + marker.size());
            if (second < 0)
                break;
            if (out.isNull())
                out.reserve(s.size());
            out += QStringView(s).mid(last, first - last);
            last = second + marker.size();
            first = s.indexOf(marker, last);
        }
        // No pair of this marker was found, so s stays as it is and the next marker is tried.
        if (out.isNull())
            continue;
        out += QStringView(s).mid(last);
        s = out;
    }
    return s;
}

TVtIBQuery::TVtIBQuery(QObject* AOwner) : db::TIBQuery(AOwner)
{
    FOldBeforeOpen = BeforeOpen;
    FOldAfterOpen = AfterOpen;
    BeforeOpen = [this](db::TDataSet& DataSet) { OwnBeforeOpen(DataSet); };
    AfterOpen = [this](db::TDataSet& DataSet) { OwnAfterOpen(DataSet); };
}

TVtIBQuery::~TVtIBQuery()
{
    FreeTransaction();
}

void TVtIBQuery::FreeTransaction()
{
    try {
        // Only an active transaction is rolled back and freed, and the query is detached only
        // while it still points at this transaction, so one the program set meanwhile stays.
        if (FTransaction && FTransaction->InTransaction()) {
            FTransaction->RollbackRetaining();
            if (Transaction() == FTransaction.get())
                SetTransaction(nullptr);
            FTransaction.reset();
        }
    } catch (...) {
    }
}

void TVtIBQuery::OwnBeforeOpen(db::TDataSet& DataSet)
{
    // The transaction is made once per query and reused by later opens until FreeTransaction; its
    // parameters ask for read committed with record versions and no waiting on lock conflicts.
    if (IBQueryOwnTransaction && Database() && !FTransaction) {
        FTransaction = std::make_unique<db::TIBTransaction>(Database());
        SetTransaction(FTransaction.get());
        FTransaction->Params().Clear();
        FTransaction->Params().Add(QStringLiteral("read_committed"));
        FTransaction->Params().Add(QStringLiteral("rec_version"));
        FTransaction->Params().Add(QStringLiteral("nowait"));
    }

    const QString text = SQL().Text();
    const QString stripped = StripIBQueryMarkers(text);
    // The text is set only when something was removed.
    if (stripped != text)
        SQL().SetText(stripped);
    for (int i = 0; i < ParamCount(); ++i) {
        db::TParam* param = Params()[i];
        if (IsSqlTextParam(*param) && !param->IsNull())
            param->SetValue(Variant(StripIBQueryMarkers(param->AsString())));
    }

    // Written after stripping, so the file shows the text that goes to the server.
    WriteSqlDebug();

    // The measured span covers the program's BeforeOpen handler and the open itself, but not its
    // AfterOpen handler.
    if (IBQueryTiming)
        FStartTime = TickCount();
    if (FOldBeforeOpen)
        FOldBeforeOpen(DataSet);
}

void TVtIBQuery::OwnAfterOpen(db::TDataSet& DataSet)
{
    if (IBQueryTiming) {
        try {
            QString line = SQL().Text();
            // CR LF is replaced first so it becomes one blank, not two; each open logs a single
            // line, such as "SELECT * FROM T --Executing Time=16 ms".
            line.replace(QLatin1String("\r\n"), QLatin1String(" "));
            line.replace(QLatin1Char('\n'), QLatin1Char(' '));
            line.replace(QLatin1Char('\r'), QLatin1Char(' '));
            line += Format(QStringLiteral(" --Executing Time=%d ms"),
                           {qint64(quint32(TickCount() - FStartTime))});
            TVtLogger::Instance()->Debug(line, QStringLiteral("VtIBQuery"));
        } catch (...) {
        }
    }
    if (FOldAfterOpen)
        FOldAfterOpen(DataSet);
}

void TVtIBQuery::WriteSqlDebug()
{
    try {
        // Checked first, so nothing is built while the debug marker is absent.
        if (!SqlDebugOn())
            return;
        // The file holds the SQL lines, then "//Parameters" and one "name=value" line per
        // parameter, each line ended by CR LF.
        QStringList lines = SQL().ToStringList();
        if (ParamCount() > 0) {
            lines.append(QStringLiteral("//Parameters"));
            for (int i = 0; i < ParamCount(); ++i) {
                const db::TParam* param = Params()[i];
                lines.append(param->Name() + QLatin1Char('=') + SqlDebugParamText(*param));
            }
        }
        SaveSqlDebugFile(QLatin1String(SqlDebugQueryFile), lines.join(QLatin1String("\r\n")) +
                                                               QLatin1String("\r\n"));
    } catch (...) {
    }
}

}  // namespace vt
