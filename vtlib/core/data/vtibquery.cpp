#include "vtlib/core/data/vtibquery.h"

#include "platform/rtl/format.h"
#include "platform/rtl/sysutils.h"
#include "vtlib/core/log/logger.h"
#include "vtlib/core/data/sqldebug.h"

#include <chrono>

namespace vt {

namespace {

quint32 TickCount()
{
    using namespace std::chrono;
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

QString StripIBQueryMarkers(const QString& AText)
{
    QString s = AText;
    for (const QLatin1String marker : {QLatin1String("#001"), QLatin1String("#002"),
                                       QLatin1String("#003"), QLatin1String("#004")}) {
        for (;;) {
            const qsizetype first = s.indexOf(marker);
            if (first < 0)
                break;
            const qsizetype second = s.indexOf(marker, first + marker.size());
            if (second < 0)
                break;
            s.remove(first, second + marker.size() - first);
        }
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
    if (stripped != text)
        SQL().SetText(stripped);
    for (int i = 0; i < ParamCount(); ++i) {
        db::TParam* param = Params()[i];
        if (IsSqlTextParam(*param) && !param->IsNull())
            param->SetValue(Variant(StripIBQueryMarkers(param->AsString())));
    }

    WriteSqlDebug();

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
        if (!SqlDebugOn())
            return;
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
