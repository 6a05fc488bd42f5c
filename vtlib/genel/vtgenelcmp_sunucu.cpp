// The server family of TVtGenelCmp: the server clock and the engine versions.
#include "vtlib/genel/vtgenelcmp_sunucu.h"

#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/genel/vtgenelcmp_rtti_p.h"

#include "vtlib/core/data/vtadconnection.h"

#include "platform/db/connection.h"
#include "platform/db/ibx.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "platform/rtti/classbuilder.h"

#include <QTimer>

#include <chrono>

namespace vt {

namespace {

using namespace Qt::StringLiterals;

constexpr int kSaatAraligi = 1000;
constexpr double kGunMs = 86400000.0;

quint32 SistemTick()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return quint32(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

namespace genel {

int MSSQLEngineVersionInt(const QString& AVersion)
{
    const qsizetype dot = AVersion.indexOf(u'.');
    if (dot < 0)
        return 0;
    int major = 0;
    return TryStrToInt(AVersion.left(dot), major) ? major : 0;
}

TMSSQLDBEnginge MSSQLDBEngine(int AMajor)
{
    switch (AMajor) {
    case 9: return msDBEngVrs2005;
    case 10: return msDBEngVrs2008;
    case 11: return msDBEngVrs2012;
    case 12: return msDBEngVrs2014;
    case 13: return msDBEngVrs2016;
    case 14: return msDBEngVrs2017;
    default: return AMajor >= 15 && AMajor <= 20 ? msDBEngVrs2017Over : msDBEngVrsOther;
    }
}

}  // namespace genel

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpSunucu::TVtGenelCmpSunucu() : TickCount(&SistemTick)
{
}

TVtGenelCmp& TVtGenelCmpSunucu::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

quint32 TVtGenelCmpSunucu::Tick() const
{
    return TickCount ? TickCount() : SistemTick();
}

TDateTime TVtGenelCmpSunucu::GetServerDate(TDBLink Connection)
{
    QString sql = u"SELECT CURRENT_TIMESTAMP"_s;
    if (Cmp().DatabaseType() == dbtFirebird)
        sql += u" FROM RDB$DATABASE"_s;
    try {
        if (db::TADConnection* connection = Connection.Connection())
            return Cmp().SQLCalistir1(connection, sql, 0, false, false).ToDateTime();
        if (db::TIBDatabase* database = Connection.Database())
            return Cmp().SQLCalistirIB3(database->DefaultTransaction(), sql, 0, false).ToDateTime();
    } catch (const std::exception&) {
    }
    return 0;
}

void TVtGenelCmpSunucu::ServerTarihCreate()
{
    if (!ServerTimer) {
        ServerTimer = new QTimer(&Cmp());
        ServerTimer->setObjectName(u"ServerTimer"_s);
        QObject::connect(ServerTimer, &QTimer::timeout, &Cmp(), [this] { ServerTimerTimer(); });
    }
    ServerTimer->stop();
    ServerTimer->setInterval(kSaatAraligi);
    ServerTimer->start();
    BaslangicSure = Tick();
    // The first tick always reads the server's time: a millisecond that passes between the two
    // readings of the tick count must not turn it into an advance of a clock that was never set.
    SaatIlerlet(true);
}

void TVtGenelCmpSunucu::ServerTarihSet(TDateTime ADateTime)
{
    const bool running = ServerTimer && ServerTimer->isActive();
    if (ServerTimer)
        ServerTimer->stop();
    BaslangicSure = Tick() - 1;
    ServerDate = ADateTime;
    if (running)
        ServerTimer->start();
}

void TVtGenelCmpSunucu::ServerTimerTimer()
{
    SaatIlerlet(false);
}

void TVtGenelCmpSunucu::SaatIlerlet(bool ASunucudanOku)
{
    if (!Master_DB)
        return;
    const quint32 now = Tick();
    if (!ASunucudanOku && now > BaslangicSure) {
        ServerDate += (now - BaslangicSure) / kGunMs;
    } else {
        // A server that cannot be asked leaves the local clock; the next start asks it again.
        const TDateTime server = GetServerDate(Master_DB);
        ServerDate = server != 0 ? server : Now();
    }
    BaslangicSure = now;
}

QString TVtGenelCmpSunucu::GetDBEngineVersion(TDBLink Connection)
{
    if (auto* connection = dynamic_cast<TVtAdConnection*>(Connection.Connection()))
        return connection->DBEngineVersion();
    db::TIBDatabase* database = Connection.Database();
    if (database && database->DefaultTransaction())
        return Cmp()
            .SQLCalistirIB3(database->DefaultTransaction(),
                            u"SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE;"_s, QString(), false)
            .ToString();
    return QString();
}

int TVtGenelCmpSunucu::GetMSSQLEngineVersionInt(TDBLink aConnection)
{
    return genel::MSSQLEngineVersionInt(GetDBEngineVersion(aConnection));
}

TMSSQLDBEnginge TVtGenelCmpSunucu::GetMSSQLEngineVersion(TDBLink aConnection)
{
    return genel::MSSQLDBEngine(GetMSSQLEngineVersionInt(aConnection));
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_sunucu)
{
    using namespace vt;
    rtti::Enum<TMSSQLDBEnginge>(r, "TMSSQLDBEnginge",
                                {"msDBEngVrsOther", "msDBEngVrs2005", "msDBEngVrs2008", "msDBEngVrs2012",
                                 "msDBEngVrs2014", "msDBEngVrs2016", "msDBEngVrs2017", "msDBEngVrs2017Over"});
    rtti::Extend<TVtGenelCmp>(r)
        .Field("ServerDate", &TVtGenelCmp::ServerDate).Type("TDateTime")
        .Field("Master_DB", &TVtGenelCmp::Master_DB)
        .Method("GetServerDate", &TVtGenelCmp::GetServerDate, "Connection").AcceptsNil("Connection").Returns("TDateTime")
        .Method("ServerTarihCreate", &TVtGenelCmp::ServerTarihCreate)
        .Method("ServerTarihSet", &TVtGenelCmp::ServerTarihSet, "ADateTime: TDateTime")
        .Method("ServerTimerTimer", &TVtGenelCmp::ServerTimerTimer)
        .Method("GetDBEngineVersion", &TVtGenelCmp::GetDBEngineVersion, "Connection").AcceptsNil("Connection")
        .Method("GetMSSQLEngineVersionInt", &TVtGenelCmp::GetMSSQLEngineVersionInt, "aConnection").AcceptsNil("aConnection")
        .Method("GetMSSQLEngineVersion", &TVtGenelCmp::GetMSSQLEngineVersion, "aConnection").AcceptsNil("aConnection");
}
