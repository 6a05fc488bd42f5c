// The maintenance family of TVtGenelCmp: index switching and statistics, the server-side cipher
// and the audit user of the session.
#include "vtlib/genel/vtgenelcmp_bakim.h"

#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/genel/vtgenelcmp_rtti_p.h"

#include "vtlib/core/data/vtadconnection.h"

#include "platform/db/connection.h"
#include "platform/db/ibx.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "platform/rtti/classbuilder.h"

#include <QRegularExpression>

namespace vt {

namespace {

using namespace Qt::StringLiterals;

QString SqlServerIndexBatch(bool AIndexEnabled)
{
    return u"DECLARE @INDEXES TABLE( NUM INT IDENTITY(1,1) PRIMARY KEY CLUSTERED, TABLENAME NVARCHAR(255), "
           u"INDEXNAME NVARCHAR(255)) INSERT INTO @INDEXES(TABLENAME,INDEXNAME) SELECT SYS.OBJECTS.NAME "
           u"TABLENAME,SYS.indexes.NAME INDEXNAME FROM SYS.indexes JOIN SYS.OBJECTS ON SYS.indexes.OBJECT_ID = "
           u"SYS.OBJECTS.OBJECT_ID WHERE SYS.indexes.TYPE_DESC = 'NONCLUSTERED' AND SYS.OBJECTS.TYPE_DESC = "
           u"'USER_TABLE' DECLARE @MAX INT,@I INT; SET @MAX = @@ROWCOUNT; SET @I = 1; DECLARE @TBLNAME "
           u"NVARCHAR(255), @IDXNAME NVARCHAR(255), @SQL NVARCHAR(MAX); WHILE @I <= @MAX BEGIN SELECT @TBLNAME = "
           u"TABLENAME, @IDXNAME = INDEXNAME FROM @INDEXES WHERE NUM = @I "_s +
           u"SELECT @SQL = N'ALTER INDEX ' + @IDXNAME + N' ON ' + @TBLNAME + ' %1 ';"_s.arg(
               AIndexEnabled ? u"REBUILD"_s : u"DISABLE"_s) +
           u"EXEC SP_SQLEXEC @SQL "_s + u"SET @I = @I + 1 "_s + u"END "_s;
}

// Firebird 3 refuses to switch off the index of a foreign key ("Cannot deactivate index used by
// an integrity constraint"), and one refusal would stop the whole block: those indexes are left
// out, as unique ones are.
QString FirebirdIndexBlock(bool AIndexEnabled)
{
    return u"EXECUTE BLOCK AS DECLARE VARIABLE STMT VARCHAR(1000); BEGIN "_s +
           u"FOR SELECT 'ALTER INDEX ' || RDB$INDEX_NAME || ' %1;' FROM RDB$INDICES "_s.arg(
               AIndexEnabled ? u"ACTIVE"_s : u"INACTIVE"_s) +
           u"WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0 AND COALESCE(RDB$UNIQUE_FLAG,0)=0 AND RDB$FOREIGN_KEY IS NULL "_s +
           u"INTO :STMT DO "_s + u"EXECUTE STATEMENT :STMT; "_s + u"END;"_s;
}

const QString kIndexStatistics =
    u"EXECUTE BLOCK AS DECLARE VARIABLE INDEX_NAME varchar(31); BEGIN FOR SELECT RDB$INDEX_NAME FROM "
    u"RDB$INDICES INTO :INDEX_NAME DO EXECUTE STATEMENT 'set STATISTICS index ' || :INDEX_NAME || ';'; END"_s;

}  // namespace

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpBakim::TVtGenelCmpBakim() = default;

TVtGenelCmp& TVtGenelCmpBakim::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

void TVtGenelCmpBakim::DBIndexSetEnabled(db::TADConnection* ConnectionOrIBSQL, bool IndexEnabled)
{
    if (Cmp().DatabaseType() == dbtSQLServer)
        ConnectionOrIBSQL->ExecSQL(SqlServerIndexBatch(IndexEnabled));
    else if (dynamic_cast<TVtAdConnection*>(ConnectionOrIBSQL))
        ConnectionOrIBSQL->ExecSQL(FirebirdIndexBlock(IndexEnabled));
}

void TVtGenelCmpBakim::DBIndexSetEnabled(db::TIBSQL* ConnectionOrIBSQL, bool IndexEnabled)
{
    if (Cmp().DatabaseType() != dbtSQLServer)
        Cmp().SQLCalistirIB1(ConnectionOrIBSQL, FirebirdIndexBlock(IndexEnabled), true, true, false);
}

bool TVtGenelCmpBakim::ReBuildIndexInFB(db::TADConnection* Connection)
{
    if (Cmp().DatabaseType() == dbtSQLServer)
        return false;
    try {
        Connection->ExecSQL(kIndexStatistics);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

QString TVtGenelCmpBakim::EnDeCryptDB(TVtAdConnection* Connection, const QString& Value, int Index)
{
    // The text goes as a parameter: it is data (often a secret), and the debug files mask
    // parameters.
    return Cmp()
        .SQLCalistir1(Connection, u"SELECT ENDECRYPT(:DEGER,%1) FROM RDB$DATABASE"_s.arg(Index), {Variant(Value)},
                      Variant(Value), false, false)
        .ToString();
}

void TVtGenelCmpBakim::CreateAuditConstsOnDB(TVtAdConnection* aConnection)
{
    if (Cmp().DatabaseType() != dbtSQLServer) {
        // A context variable keeps the bytes it is given (character set NONE), and the audit
        // triggers write it into columns of the database's own set: the name goes in that set,
        // whatever set the connection runs in.
        const QString dbSet = Cmp()
                                  .SQLCalistir1(aConnection,
                                                u"SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"_s,
                                                QString(), false, false)
                                  .ToString()
                                  .trimmed()
                                  .toUpper();
        static const QRegularExpression setName(u"^[A-Z][A-Z0-9_]*$"_s);
        // The statement goes through the rewrite: the name is written so that it stays the name.
        QString name = genel::SQLMetinDegeri(Cmp().LoginUserName, dbtFirebird);
        if (dbSet != u"NONE" && setName.match(dbSet).hasMatch())
            name = u"CAST(%1 AS VARCHAR(255) CHARACTER SET %2)"_s.arg(name, dbSet);
        Cmp().SQLCalistir1(aConnection,
                           u"SELECT RDB$SET_CONTEXT('USER_SESSION', 'USER_NAME', %1) FROM RDB$DATABASE"_s.arg(name),
                           0, true, false);
        return;
    }
    const QStringList lines = {
        u"DECLARE @TNAME VARCHAR(32); "_s,
        u"DECLARE @SQL1 NVARCHAR(1000);"_s,
        u"DECLARE @USER NVARCHAR(32);"_s,
        u"SET @TNAME = '##SESSION_INFO_' + CAST(@@SPID AS VARCHAR); "_s,
        u"IF OBJECT_ID('tempdb..' + @TNAME) IS NOT NULL "_s,
        u"BEGIN"_s,
        u"SET @SQL1 = 'DROP TABLE ##SESSION_INFO_' + CAST(@@SPID AS VARCHAR);"_s,
        u"EXEC sp_executesql @SQL1;"_s,
        u"END"_s,
        u"SET @SQL1 = 'CREATE TABLE ##SESSION_INFO_' + CAST(@@SPID AS VARCHAR) + '(USER_NAME NVARCHAR(32));';"_s,
        u"SET @USER = %1;"_s.arg(QuotedStr(Cmp().LoginUserName)),
        u"EXEC sp_executesql @SQL1;"_s,
        u"SET @SQL1 = 'INSERT INTO ##SESSION_INFO_' + CAST(@@SPID AS VARCHAR) + ' VALUES(@USER)';"_s,
        u"EXEC sp_executesql @SQL1, N'@USER NVARCHAR(32)', @USER;"_s,
    };
    aConnection->ExecSQL(lines.join(u"\r\n"_s) + u"\r\n"_s);
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_bakim)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("DBIndexSetEnabled",
                [](TVtGenelCmp& AVtGenel, genel::TBaglantiVeyaIBSQL ConnectionOrIBSQL, bool IndexEnabled) {
                    if (ConnectionOrIBSQL.Connection)
                        AVtGenel.DBIndexSetEnabled(ConnectionOrIBSQL.Connection, IndexEnabled);
                    else if (ConnectionOrIBSQL.IBSQL)
                        AVtGenel.DBIndexSetEnabled(ConnectionOrIBSQL.IBSQL, IndexEnabled);
                },
                "ConnectionOrIBSQL, IndexEnabled")
        .Method("ReBuildIndexInFB", &TVtGenelCmp::ReBuildIndexInFB, "Connection")
        .Method("EnDeCryptDB", &TVtGenelCmp::EnDeCryptDB, "Connection, Value, Index")
        .Method("CreateAuditConstsOnDB", &TVtGenelCmp::CreateAuditConstsOnDB, "aConnection");
}
