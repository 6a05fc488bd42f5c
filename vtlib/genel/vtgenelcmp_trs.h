#pragma once
// The transaction family of TVtGenelCmp: commits and rollbacks as each server needs them, and
// saving several cached-update data sets together with scripts in one transaction, on one
// connection or on two.
//
// On Firebird every commit here is a commit retaining, so a connection's default transaction
// stays open for its life; on SQL Server commits are hard and the next helper starts a new
// transaction. Rollbacks are retaining on both.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h).

#include <QList>

namespace vt {

class TStringList;
class TVtAdQuery;
class TVtGenelCmp;
namespace db {
class TADConnection;
class TIBTransaction;
}  // namespace db

class TVtGenelCmpTrs {
public:
    // Nothing when the connection's transaction is not active; Firebird commits retaining, SQL
    // Server commits.
    void TrsCommit(db::TADConnection* Connection);
    // Nothing when the transaction is not active; rolls back retaining on both servers.
    void TrsRollBack(db::TADConnection* Connection);
    // Commits / rolls back retaining when the transaction is active.
    void TrsCommitIB(db::TIBTransaction* Trs);
    void TrsRollbackIB(db::TIBTransaction* Trs);
    // Saves the cached updates of the active data sets of Query that have some, then runs the
    // scripts of SQLList (SQLCalistirScr, ";"), all in the connection's transaction; with Commit
    // it is committed (TrsCommit). The data sets' changes count as saved (CommitUpdates) only
    // after that commit, or, without Commit, once the scripts ran. A failure (a data set's apply
    // error raises its GetLastError text) rolls back (TrsRollBack), puts the first data set back
    // into edit with its changes still pending, and raises Exception with the message.
    // CursorChange shows cursor 1 meanwhile. EArgumentException, before any work, without a
    // connection.
    void TrsCommitA(db::TADConnection* Connection, const QList<TVtAdQuery*>& Query, const QList<TStringList*>& SQLList,
                    bool CursorChange, bool Commit);
    // TrsCommitA, then every list of SQLList is freed, also when it failed: the caller hands
    // them over.
    void TrsCommitA1(db::TADConnection* Connection, const QList<TVtAdQuery*>& Query,
                     const QList<TStringList*>& SQLList, bool CursorChange, bool Commit);
    // The same over two connections: the work of both runs first (MhList on MhConnection when it
    // is given and connected), then both commit, then the data sets' changes count as saved. A
    // failure rolls the main connection back hard and MhConnection back retaining, puts the first
    // data set into edit and raises Exception with the message. EArgumentException, before any
    // work, without the main connection.
    void TrsCommitB(db::TADConnection* Connection, const QList<TVtAdQuery*>& Query, const QList<TStringList*>& SQLList,
                    db::TADConnection* MhConnection, TStringList* MhList);
    // Cancels the pending cached updates of every active data set given.
    void TrsRollbackA(const QList<TVtAdQuery*>& Query);

protected:
    TVtGenelCmpTrs();
    ~TVtGenelCmpTrs() = default;
    TVtGenelCmpTrs(const TVtGenelCmpTrs&) = delete;
    TVtGenelCmpTrs& operator=(const TVtGenelCmpTrs&) = delete;

private:
    TVtGenelCmp& Cmp();
    // TrsCommitA's work; AKaydet marks the data sets' changes saved at its end.
    void Kaydet(db::TADConnection* Connection, const QList<TVtAdQuery*>& Query, const QList<TStringList*>& SQLList,
                bool CursorChange, bool Commit, bool AKaydet);
};

}  // namespace vt
