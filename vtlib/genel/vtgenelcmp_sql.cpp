// The SQL execution family of TVtGenelCmp: single statements and their first value, queries
// opened with a new text, and scripts.
#include "vtlib/genel/vtgenelcmp_sql.h"

#include "vtlib/genel/vtgenelcmp.h"
#include "vtlib/genel/vtgenelcmp_sql_p.h"

#include "vtlib/core/base/debugtrace.h"
#include "vtlib/core/data/sqldebug.h"
#include "vtlib/core/data/vtadquery.h"
#include "vtlib/core/data/vtibquery.h"

#include "platform/db/connection.h"
#include "platform/db/dbrtti.h"
#include "platform/db/firstvalue.h"
#include "platform/db/ibdataset.h"
#include "platform/db/ibx.h"
#include "platform/db/script.h"
#include "platform/db/sqltext.h"
#include "platform/db/transaction.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"
#include "platform/rtti/classbuilder.h"

namespace vt {

namespace {

using namespace Qt::StringLiterals;

// The debug copy of a script; a folder that cannot take it never stops the script.
void ScriptKopyasiYaz(const QString& AText)
{
    if (!SqlDebugOn())
        return;
    try {
        SaveSqlDebugFile(u"sqlquery2.txt"_s, AText);
    } catch (...) {
    }
}

// The text holds "select" in any case. Only S, E, L, C and T lower-case to those letters, so
// this is the test on the lower-cased text without lower-casing all of it.
bool IcerirSelect(const QString& AText)
{
    static const char kSelect[] = "select";
    const qsizetype n = AText.size();
    for (qsizetype i = 0; i + 6 <= n; ++i) {
        qsizetype k = 0;
        while (k < 6 && AText[i + k].unicode() < 128 && (AText[i + k].unicode() | 0x20) == kSelect[k])
            ++k;
        if (k == 6)
            return true;
    }
    return false;
}

// The text starts with "insert into", "delete from" or "update " in any case, as AnsiLowerCase
// lowers it. A start in plain ASCII, the usual one, is compared without lowering a copy.
bool YazanBaslangic(const QString& AText)
{
    const QStringView head = QStringView(AText).left(11);
    for (const QChar c : head) {
        if (c.unicode() >= 128) {
            const QString lower = AnsiLowerCase(head.toString());
            return lower == u"insert into"_s || lower == u"delete from"_s || lower.left(7) == u"update "_s;
        }
    }
    return head.startsWith(u"insert into", Qt::CaseInsensitive) || head.startsWith(u"delete from", Qt::CaseInsensitive) ||
           head.startsWith(u"update ", Qt::CaseInsensitive);
}

// Field 0 of the current row; ADefault when it is null or there is no row.
Variant IlkDeger(const Variant& AValue, const Variant& ADefault)
{
    return AValue.IsNull() || AValue.IsEmpty() ? ADefault : AValue;
}

}  // namespace

// Defined here, so that a program with the component always links this family's registration.
TVtGenelCmpSql::TVtGenelCmpSql() = default;

TVtGenelCmp& TVtGenelCmpSql::Cmp()
{
    // Only TVtGenelCmp derives from a family, so this object is always one.
    return static_cast<TVtGenelCmp&>(*this);
}

Variant TVtGenelCmpSql::SQLCalistir1(db::TADConnection* Connection, const QString& SQLStr, const Variant& DefaultValue,
                                     bool ShowException, bool AExecSQL)
{
    return SQLCalistir1(Connection, SQLStr, QList<Variant>(), DefaultValue, ShowException, AExecSQL);
}

namespace {

// The statement runs with no result set: a write, or what the caller asks to execute.
bool CalistirilacakMi(const QString& SQLStr, bool AExecSQL)
{
    return AExecSQL || YazanBaslangic(SQLStr) || !IcerirSelect(SQLStr);
}

// What SQLCalistir1 does through a temporary query, whose steps write their trace lines.
Variant SorguIleCalistir(TVtGenelCmp& ACmp, db::TADConnection* Connection, const QString& SQLStr,
                         const QList<Variant>& AParams, const Variant& DefaultValue, bool ShowException,
                         bool AExecSQL)
{
    Variant result = DefaultValue;
    TVtAdQuery query;
    query.SetConnection(Connection);
    if (!Connection->Connected())
        Connection->Open();
    if (!Connection->Transaction()->Active())
        Connection->Transaction()->StartTransaction();
    query.SQL().SetText(SQLStr);
    if (!AParams.isEmpty() && AParams.size() != query.ParamCount())
        throw EArgumentException(
            u"SQLCalistir1: %1 parametre, %2 değer"_s.arg(query.ParamCount()).arg(AParams.size()));
    for (int i = 0; i < AParams.size(); ++i)
        query.Params()[i]->SetValue(AParams[i]);

    try {
        if (CalistirilacakMi(SQLStr, AExecSQL))
            query.ExecSQL();
        else
            query.Open();
    } catch (const Exception& e) {
        if (ShowException) {
            const QString message = e.Message();
            ACmp.TrsCommit(Connection);
            throw Exception(message);
        }
    }
    ACmp.TrsCommit(Connection);
    if (query.FieldCount() > 0)
        result = IlkDeger(query.Fields()[0]->AsVariant(), DefaultValue);
    return result;
}

}  // namespace

Variant TVtGenelCmpSql::SQLCalistir1(db::TADConnection* Connection, const QString& SQLStr,
                                     const QList<Variant>& AParams, const Variant& DefaultValue, bool ShowException,
                                     bool AExecSQL)
{
    if (!Connection)
        throw EArgumentException(u"SQLCalistir1: bağlantı yok"_s);
    // The trace tells each step of a query; only the query takes them all.
    if (DebugTraceEnabled())
        return SorguIleCalistir(Cmp(), Connection, SQLStr, AParams, DefaultValue, ShowException, AExecSQL);

    // The statement runs as the temporary query would run it, without the query: for the
    // programs' one-value look-ups the data set, its fields and records would cost more than
    // the statement itself.
    if (!Connection->Connected())
        Connection->Open();
    if (!Connection->Transaction()->Active())
        Connection->Transaction()->StartTransaction();
    // The text and the parameters as the query keeps them: the parameters follow the text.
    TStringList sql;
    QString text;
    db::TParams params;
    const db::TSqlQuoting quoting = db::SqlQuotingOfDriver(Connection->DriverName());
    sql.OnChange = [&](TStringList*) {
        text = sql.Text();
        params.SyncNames(db::BindParamNames(text, quoting));
    };
    sql.SetText(SQLStr);
    if (!AParams.isEmpty() && AParams.size() != params.Count())
        throw EArgumentException(u"SQLCalistir1: %1 parametre, %2 değer"_s.arg(params.Count()).arg(AParams.size()));
    for (int i = 0; i < AParams.size(); ++i)
        params[i]->SetValue(AParams[i]);

    db::TFirstValue first;
    try {
        const bool calistir = CalistirilacakMi(SQLStr, AExecSQL);
        RewriteSqlForServer(Connection, sql, params);
        WriteSqlDebug(sql, params, QString());
        if (calistir)
            db::ExecReadingRows(*Connection, text, params.ToDbParamValues());
        else
            first = db::OpenFirstValue(*Connection, text, params.ToDbParamValues());
    } catch (const Exception& e) {
        first = db::TFirstValue();
        if (ShowException) {
            const QString message = e.Message();
            Cmp().TrsCommit(Connection);
            throw Exception(message);
        }
    }
    Cmp().TrsCommit(Connection);
    return first.HasField ? IlkDeger(first.Value, DefaultValue) : DefaultValue;
}

bool TVtGenelCmpSql::SQLCalistir2(TVtAdQuery* Query, const QString& SQLStr)
{
    db::TADTransaction* transaction = Query->Transaction();
    if (transaction && !transaction->Active())
        transaction->StartTransaction();
    Query->Close();
    Query->SQL().SetText(SQLStr);
    Query->Open();
    return Query->RecordCount() > 0;
}

Variant TVtGenelCmpSql::SQLCalistirIB1(db::TIBSQL* IBSQL, const QString& SQLStr, const Variant& DefaultValue,
                                       bool SonucuKapat, bool Commit)
{
    Variant result = DefaultValue;
    if (IBSQL->Database() && !IBSQL->Database()->Connected())
        IBSQL->Database()->Open();
    if (IBSQL->Transaction() && !IBSQL->Transaction()->InTransaction())
        IBSQL->Transaction()->StartTransaction();
    IBSQL->Close();
    IBSQL->SQL().SetText(SQLStr);
    try {
        IBSQL->ExecQuery();
        if (IBSQL->FieldCount() > 0)
            result = IlkDeger(IBSQL->Fields(0).AsVariant(), DefaultValue);
        if (Commit)
            Cmp().TrsCommitIB(IBSQL->Transaction());
    } catch (const std::exception&) {
    }
    if (SonucuKapat)
        IBSQL->Close();
    return result;
}

namespace {

// The steps of SQLCalistirIB2 and SQLCalistirIB4 on any IBX query.
bool IBSorguAc(db::TIBQuery* Query, TStringList& ASql, const QString& SQLStr)
{
    if (Query->Database() && !Query->Database()->Connected())
        Query->Database()->Open();
    if (Query->Transaction() && !Query->Transaction()->InTransaction())
        Query->Transaction()->StartTransaction();
    Query->Close();
    ASql.SetText(SQLStr);
    Query->Open();
    if (!Query->UniDirectional()) {
        Query->Next();
        Query->First();
    }
    return Query->RecordCount() > 0;
}

}  // namespace

bool TVtGenelCmpSql::SQLCalistirIB2(TVtIBQuery* Query, const QString& SQLStr)
{
    return IBSorguAc(Query, Query->SQL(), SQLStr);
}

bool TVtGenelCmpSql::SQLCalistirIB4(db::TIBDataSet* DataSet, const QString& SQLStr)
{
    return IBSorguAc(DataSet, DataSet->SelectSQL(), SQLStr);
}

Variant TVtGenelCmpSql::SQLCalistirIB3(db::TIBTransaction* Trs, const QString& SQLStr, const Variant& DefaultValue,
                                       bool Commit)
{
    if (!Trs)
        throw EArgumentException(u"SQLCalistirIB3: işlem (transaction) yok"_s);
    db::TIBSQL statement(Trs->DefaultDatabase());
    statement.SetTransaction(Trs);
    return SQLCalistirIB1(&statement, SQLStr, DefaultValue, true, Commit);
}

QString TVtGenelCmpSql::ScriptMetni(const QList<TStringList*>& AList, const QString& AEndChar)
{
    QStringList lines;
    for (TStringList* list : AList) {
        if (!list)
            continue;
        for (int i = 0; i < list->Count(); ++i)
            lines.append((*list)[i] + AEndChar);
        list->Clear();
    }
    return lines.join(u"\r\n"_s);
}

bool TVtGenelCmpSql::SQLCalistirScr(db::TADConnection* Connection, const QList<TStringList*>& List, bool Commit,
                                    const QString& CommandEndChar, bool CursorChange)
{
    if (!Connection || !Connection->Connected() || List.isEmpty())
        return false;
    genel::TImlecDegistir imlec(CursorChange);
    if (!Connection->Transaction()->Active())
        Connection->Transaction()->StartTransaction();

    db::TADScript script(Connection);
    script.OnError = [this](db::TADScript* Sender, const db::TADScriptCommand&, db::EDatabaseError& AException,
                            db::TADErrorAction&) {
        // The script stops at its first failure, so only that one is kept.
        FUpdateError = AException.Message() + u"\r\n"_s + Sender->CallStack().join(u"\r\n"_s);
    };
    TStringList& sql = script.AddScript()->SQL();
    sql.SetText(ScriptMetni(List, CommandEndChar));
    script.ScriptOptions().BreakOnError = true;
    FUpdateError.clear();
    sql.SetText(TranslateSqlDialect(Connection, sql.Text()));
    if (Cmp().DatabaseType() == dbtSQLServer)
        sql.Insert(0, u"SET NOCOUNT ON;"_s);
    ScriptKopyasiYaz(sql.Text());
    script.ExecuteAll();
    script.ClearScripts();

    if (!FUpdateError.isEmpty())
        throw Exception(FUpdateError);
    if (Commit)
        Cmp().TrsCommit(Connection);
    return true;
}

bool TVtGenelCmpSql::SQLCalistirScrIB(db::TIBTransaction* Trs, const QList<TStringList*>& List, bool Commit,
                                      const QString& CommandEndChar, bool CursorChange)
{
    if (!Trs || !Trs->DefaultDatabase() || !Trs->DefaultDatabase()->Connected() || List.isEmpty())
        return false;
    genel::TImlecDegistir imlec(CursorChange);
    if (!Trs->InTransaction())
        Trs->StartTransaction();
    const QString text = ScriptMetni(List, CommandEndChar);
    FUpdateError.clear();
    ScriptKopyasiYaz(text);

    db::TIBSQL statement(Trs->DefaultDatabase());
    statement.SetTransaction(Trs);
    try {
        for (const db::TADScriptCommand& command : db::SplitSqlScript(text)) {
            switch (db::ScriptCommandKind(command.Text)) {
            case db::skCommit: Trs->Commit(); break;
            case db::skCommitRetaining: Trs->CommitRetaining(); break;
            case db::skRollback: Trs->Rollback(); break;
            case db::skRollbackRetaining: Trs->RollbackRetaining(); break;
            case db::skSQL:
                if (!Trs->InTransaction())
                    Trs->StartTransaction();
                statement.SQL().SetText(command.Text);
                statement.ExecQuery();
                statement.Close();
                break;
            }
        }
    } catch (const db::EDatabaseError& e) {
        FUpdateError = e.Message();
    }

    if (!FUpdateError.isEmpty()) {
        if (Commit)
            Cmp().TrsRollbackIB(Trs);
        throw Exception(FUpdateError);
    }
    if (Commit)
        Cmp().TrsCommitIB(Trs);
    return true;
}

}  // namespace vt

VT_RTTI_REGISTRATION(genel_sql)
{
    using namespace vt;
    rtti::Extend<TVtGenelCmp>(r)
        .Method("SQLCalistir1",
                static_cast<Variant (TVtGenelCmp::*)(db::TADConnection*, const QString&, const Variant&, bool, bool)>(
                    &TVtGenelCmp::SQLCalistir1),
                "Connection, SQLStr, DefaultValue, ShowException, AExecSQL")
        .Method("SQLCalistir2", &TVtGenelCmp::SQLCalistir2, "Query, SQLStr")
        .Method("SQLCalistirIB1", &TVtGenelCmp::SQLCalistirIB1, "IBSQL, SQLStr, DefaultValue, SonucuKapat, Commit")
        .Method("SQLCalistirIB2", &TVtGenelCmp::SQLCalistirIB2, "Query, SQLStr")
        .Method("SQLCalistirIB4", &TVtGenelCmp::SQLCalistirIB4, "DataSet, SQLStr")
        .Method("SQLCalistirIB3", &TVtGenelCmp::SQLCalistirIB3, "Trs, SQLStr, DefaultValue, Commit")
        .Method("SQLCalistirScr", &TVtGenelCmp::SQLCalistirScr, "Connection, List, Commit, CommandEndChar, CursorChange");
}
