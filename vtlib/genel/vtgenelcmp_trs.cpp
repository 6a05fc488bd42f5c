// The transaction family of TVtGenelCmp: commits and rollbacks, and cached updates saved with
// scripts in one transaction.
#include "vtlib/genel/vtgenelcmp_trs.h"

#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/genel/vtgenelcmp_sql_p.h"

#include "vtlib/core/data/vtadquery.h"

#include "platform/db/connection.h"
#include "platform/db/dbrtti.h"
#include "platform/db/ibx.h"
#include "platform/db/transaction.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtti/classbuilder.h"

namespace vt {

namespace {

using namespace Qt::StringLiterals;

// Writes Query's pending changes and leaves them in its cache: they count as saved only once the
// transaction they went into has been committed.
int Uygula(TVtAdQuery* Query)
{
    bool& otomatik = Query->UpdateOptions().AutoCommitUpdates;
    const bool eski = otomatik;
    otomatik = false;
    try {
        const int errors = Query->ApplyUpdates(-1);
        otomatik = eski;
        return errors;
    } catch (...) {
        otomatik = eski;
        throw;
    }
}

// The changes of every active data set count as saved.
void Kaydedildi(const QList<TVtAdQuery*>& AQuery)
{
    for (TVtAdQuery* query : AQuery)
        if (query && query->Active())
            query->CommitUpdates();
}

}  // namespace

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpTrs::TVtGenelCmpTrs() = default;

TVtGenelCmp& TVtGenelCmpTrs::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

void TVtGenelCmpTrs::TrsCommit(db::TADConnection* Connection)
{
    db::TADTransaction* transaction = Connection->Transaction();
    if (!transaction->Active())
        return;
    if (Cmp().DatabaseType() == dbtSQLServer)
        transaction->Commit();
    else
        transaction->CommitRetaining();
}

void TVtGenelCmpTrs::TrsRollBack(db::TADConnection* Connection)
{
    db::TADTransaction* transaction = Connection->Transaction();
    if (transaction->Active())
        transaction->RollbackRetaining();
}

void TVtGenelCmpTrs::TrsCommitIB(db::TIBTransaction* Trs)
{
    if (Trs->Active())
        Trs->CommitRetaining();
}

void TVtGenelCmpTrs::TrsRollbackIB(db::TIBTransaction* Trs)
{
    if (Trs->Active())
        Trs->RollbackRetaining();
}

void TVtGenelCmpTrs::Kaydet(db::TADConnection* Connection, const QList<TVtAdQuery*>& Query,
                            const QList<TStringList*>& SQLList, bool CursorChange, bool Commit, bool AKaydet)
{
    try {
        genel::TImlecDegistir imlec(CursorChange);
        if (!Connection->Transaction()->Active())
            Connection->Transaction()->StartTransaction();
        for (TVtAdQuery* query : Query) {
            if (!query || !query->Active() || !query->UpdatesPending())
                continue;
            if (Uygula(query) > 0)
                throw Exception(query->GetLastError());
        }
        Cmp().SQLCalistirScr(Connection, SQLList, false, u";"_s, false);
        if (Commit)
            TrsCommit(Connection);
        if (AKaydet)
            Kaydedildi(Query);
    } catch (const Exception& e) {
        const QString message = e.Message();
        TrsRollBack(Connection);
        TVtAdQuery* first = Query.value(0);
        if (first && first->Active() && first->UpdatesPending())
            first->Edit();
        throw Exception(message);
    }
}

void TVtGenelCmpTrs::TrsCommitA(db::TADConnection* Connection, const QList<TVtAdQuery*>& Query,
                                const QList<TStringList*>& SQLList, bool CursorChange, bool Commit)
{
    if (!Connection)
        throw EArgumentException(u"TrsCommitA: bağlantı yok"_s);
    Kaydet(Connection, Query, SQLList, CursorChange, Commit, true);
}

void TVtGenelCmpTrs::TrsCommitA1(db::TADConnection* Connection, const QList<TVtAdQuery*>& Query,
                                 const QList<TStringList*>& SQLList, bool CursorChange, bool Commit)
{
    const auto serbest = [&SQLList] {
        for (TStringList* list : SQLList)
            delete list;
    };
    try {
        TrsCommitA(Connection, Query, SQLList, CursorChange, Commit);
    } catch (...) {
        serbest();
        throw;
    }
    serbest();
}

void TVtGenelCmpTrs::TrsCommitB(db::TADConnection* Connection, const QList<TVtAdQuery*>& Query,
                                const QList<TStringList*>& SQLList, db::TADConnection* MhConnection,
                                TStringList* MhList)
{
    if (!Connection)
        throw EArgumentException(u"TrsCommitB: bağlantı yok"_s);
    try {
        genel::TImlecDegistir imlec(true);
        Kaydet(Connection, Query, SQLList, false, false, false);
        if (MhConnection && MhConnection->Connected())
            Kaydet(MhConnection, {}, {MhList}, false, false, false);
        TrsCommit(Connection);
        if (MhConnection)
            TrsCommit(MhConnection);
        Kaydedildi(Query);
    } catch (const Exception& e) {
        const QString message = e.Message();
        if (Connection->Transaction()->Active())
            Connection->Transaction()->Rollback();
        TVtAdQuery* first = Query.value(0);
        if (first && first->Active())
            first->Edit();
        if (MhConnection && MhConnection->Transaction()->Active())
            TrsRollBack(MhConnection);
        throw Exception(message);
    }
}

void TVtGenelCmpTrs::TrsRollbackA(const QList<TVtAdQuery*>& Query)
{
    for (TVtAdQuery* query : Query)
        if (query && query->Active())
            query->CancelUpdates();
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_trs)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("TrsCommit", &TVtGenelCmp::TrsCommit, "Connection")
        .Method("TrsRollBack", &TVtGenelCmp::TrsRollBack, "Connection")
        .Method("TrsCommitIB", &TVtGenelCmp::TrsCommitIB, "Trs")
        .Method("TrsRollbackIB", &TVtGenelCmp::TrsRollbackIB, "Trs")
        .Method("TrsCommitA", &TVtGenelCmp::TrsCommitA, "Connection, Query, SQLList, CursorChange, Commit")
        .Method("TrsCommitA1", &TVtGenelCmp::TrsCommitA1, "Connection, Query, SQLList, CursorChange, Commit")
        .Method("TrsCommitB", &TVtGenelCmp::TrsCommitB, "Connection, Query, SQLList, MhConnection, MhList").AcceptsNil("MhConnection, MhList")
        .Method("TrsRollbackA", &TVtGenelCmp::TrsRollbackA, "Query");
}
