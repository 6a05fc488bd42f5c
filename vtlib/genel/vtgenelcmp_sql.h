#pragma once
// The SQL execution family of TVtGenelCmp: one statement and its first value on an AnyDAC
// connection or an IBX statement, a query opened with a new text, and whole scripts built from
// string lists, run in the connection's transaction and stopped at the first failing command.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). Statements are written
// in the Firebird dialect: the AnyDAC routines rewrite them for the connection's server (the
// query class does it for single statements, the script runner for the whole script); the IBX
// routines serve Firebird only and send the text as it is.

#include <QList>
#include <QString>

namespace vt {

class TStringList;
class TVtAdQuery;
class TVtGenelCmp;
class TVtIBQuery;
class Variant;
namespace db {
class TADConnection;
class TIBDataSet;
class TIBSQL;
class TIBTransaction;
}  // namespace db

class TVtGenelCmpSql {
public:
    // --- single statements ---------------------------------------------------------------------
    // Runs SQLStr on Connection (connected and its transaction started first) and returns field 0
    // of the first row, DefaultValue when there is none or it is null. Texts that begin with
    // "insert into", "delete from" or "update " (any case), and every text with AExecSQL, are
    // executed; others are opened when they hold "select" anywhere. The work is committed
    // (TrsCommit) before the routine returns. A failure returns DefaultValue, or with
    // ShowException is raised again as Exception with its message after the commit.
    Variant SQLCalistir1(db::TADConnection* Connection, const QString& SQLStr, const Variant& DefaultValue,
                         bool ShowException, bool AExecSQL);
    // The same with values bound to the text's ":NAME" marks, in order of first use; a value
    // that is data, not SQL, goes in this way (the SQL debug files show it masked).
    Variant SQLCalistir1(db::TADConnection* Connection, const QString& SQLStr, const QList<Variant>& AParams,
                         const Variant& DefaultValue, bool ShowException, bool AExecSQL);
    // Closes Query, gives it SQLStr and opens it (its transaction started when it has an inactive
    // one); true when it holds a record. Failures reach the caller.
    bool SQLCalistir2(TVtAdQuery* Query, const QString& SQLStr);
    // Runs SQLStr on IBSQL (its database connected and transaction started first) and returns
    // field 0 of the first row, DefaultValue when there is none, it is null or the statement
    // failed (never raised); with Commit the transaction is committed retaining, with SonucuKapat
    // the statement is closed afterwards.
    Variant SQLCalistirIB1(db::TIBSQL* IBSQL, const QString& SQLStr, const Variant& DefaultValue, bool SonucuKapat,
                           bool Commit);
    // SQLCalistir2 for an IBX query, which is also moved to its second record and back to its first
    // when it is not unidirectional.
    bool SQLCalistirIB2(TVtIBQuery* Query, const QString& SQLStr);
    // SQLCalistirIB2 for an IBX data set: the text goes into its select statement.
    bool SQLCalistirIB4(db::TIBDataSet* DataSet, const QString& SQLStr);
    // SQLCalistirIB1 on a statement of its own on Trs and its default database, closed afterwards.
    Variant SQLCalistirIB3(db::TIBTransaction* Trs, const QString& SQLStr, const Variant& DefaultValue, bool Commit);

    // --- scripts -------------------------------------------------------------------------------
    // Runs every line of every list, each with CommandEndChar appended, as one script on
    // Connection, in its transaction (started when it is not active); the lists are emptied as
    // they are taken. The script is rewritten for the connection's server, begins with
    // "SET NOCOUNT ON;" on SQL Server, and is saved as "sqlquery2.txt" while "sqldebug.txt"
    // stands in the program folder. The first failing command stops it: Exception with the
    // driver's message and the command's position, the transaction left to the caller. With
    // Commit the work is committed (TrsCommit). False, with the lists untouched, when the
    // connection is closed or List holds no list. CursorChange shows cursor 1 meanwhile.
    bool SQLCalistirScr(db::TADConnection* Connection, const QList<TStringList*>& List, bool Commit,
                        const QString& CommandEndChar, bool CursorChange);
    // The same in Trs on its default database, without rewriting or "SET NOCOUNT ON;"; a failure
    // raises the driver's message alone and, with Commit, rolls back retaining first; success
    // with Commit commits retaining.
    bool SQLCalistirScrIB(db::TIBTransaction* Trs, const QList<TStringList*>& List, bool Commit,
                          const QString& CommandEndChar, bool CursorChange);

protected:
    TVtGenelCmpSql();
    ~TVtGenelCmpSql() = default;
    TVtGenelCmpSql(const TVtGenelCmpSql&) = delete;
    TVtGenelCmpSql& operator=(const TVtGenelCmpSql&) = delete;

private:
    TVtGenelCmp& Cmp();
    // The lines of every list with AEndChar appended, the lists emptied.
    static QString ScriptMetni(const QList<TStringList*>& AList, const QString& AEndChar);

    // The error of the last script run; cleared when a run starts.
    QString FUpdateError;
};

}  // namespace vt
