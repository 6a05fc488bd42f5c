#pragma once
// The maintenance family of TVtGenelCmp: switching the database's ordinary indexes off for a bulk
// load and on again, recomputing index statistics, the server-side text cipher and recording the
// logged-in user in the database session for the database's own audit code.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). The database objects
// these statements call (the function ENDECRYPT, the audit triggers) belong to the applications'
// databases.

#include <QString>

namespace vt {

class TVtAdConnection;
class TVtGenelCmp;
namespace db {
class TADConnection;
class TIBSQL;
}  // namespace db

class TVtGenelCmpBakim {
public:
    // Switches every ordinary index on (IndexEnabled) or off. SQL Server: every non-clustered
    // index of every user table is rebuilt or disabled, on any connection. Firebird: every index
    // that is neither a system index, nor unique, nor the index of a foreign key (the server
    // refuses to switch those) is made ACTIVE or INACTIVE; only on a TVtAdConnection, other
    // connections are left alone. Failures reach the caller.
    void DBIndexSetEnabled(db::TADConnection* ConnectionOrIBSQL, bool IndexEnabled);
    // Firebird only: the same through the IBX statement (SQLCalistirIB1, failures swallowed, no
    // commit); nothing on SQL Server.
    void DBIndexSetEnabled(db::TIBSQL* ConnectionOrIBSQL, bool IndexEnabled);
    // Firebird only: recomputes the selectivity of every index, system indexes included; true on
    // success, false when it failed or the component is set to SQL Server (nothing is run then).
    bool ReBuildIndexInFB(db::TADConnection* Connection);
    // The database function ENDECRYPT of Value and Index as text, Value passed as a parameter;
    // Value itself when the call fails.
    QString EnDeCryptDB(TVtAdConnection* Connection, const QString& Value, int Index);
    // Records LoginUserName as the user of aConnection's session: the session context
    // USER_SESSION.USER_NAME on Firebird; on SQL Server a global temporary table
    // "##SESSION_INFO_" + the session id with one row (USER_NAME), made anew on every call,
    // which the database's triggers read. Failures reach the caller.
    void CreateAuditConstsOnDB(TVtAdConnection* aConnection);

protected:
    TVtGenelCmpBakim();
    ~TVtGenelCmpBakim() = default;
    TVtGenelCmpBakim(const TVtGenelCmpBakim&) = delete;
    TVtGenelCmpBakim& operator=(const TVtGenelCmpBakim&) = delete;

private:
    TVtGenelCmp& Cmp();
};

}  // namespace vt
