/*
 * Builds IBX's database, transaction and statement on AnyDAC: TIBDatabase owns one TADConnection
 * attachment, each TIBTransaction runs a TADLinkTransaction on it, and TIBSQL runs its text
 * through its transaction's link, keeping the rows in FResult. The three keep raw pointers to one
 * another in FTransactions and FStatements, and each destructor removes itself or clears the
 * others' pointers, so they can be freed in any order. Calls go in order: connect the database,
 * start the transaction, then run a statement. Driver failures pass through IbCall to become
 * EIBInterBaseError.
 */
#include "platform/db/ibx.h"

#include "platform/db/sqltext.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"

#include <QLoggingCategory>

#include <algorithm>

namespace vt::db {

namespace {

Q_LOGGING_CATEGORY(lcIbx, "vt.db.ibx")

// Runs f, raising a driver failure as IBX's class.
template <typename F>
auto IbCall(F&& f) -> decltype(f())
{
    try {
        return f();
    } catch (const EIBInterBaseError&) {
        throw;
    } catch (const EDbEngineError& e) {
        throw EIBInterBaseError(e.Message(), e.ErrorCode(), e.SQLState());
    }
}

template <typename T>
void Unlink(std::vector<T*>& list, T* item)
{
    // Removes every copy of item; an item not in the list leaves it as it was.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// --- TIBDatabase ---

TIBDatabase::TIBDatabase() = default;

TIBDatabase::~TIBDatabase()
{
    // Disconnecting commits the open transactions; a failure is the log's, as in ~TIBTransaction.
    try {
        SetConnected(false);
    } catch (const std::exception& e) {
        qCCritical(lcIbx).noquote() << "The commit of a transaction at the database's end failed:"
                                    << ExceptionMessage(e);
    } catch (...) {
        qCCritical(lcIbx) << "The commit of a transaction at the database's end failed";
    }
    // Transactions lose their database and link, statements their database, so none of them
    // touches this object after it goes.
    for (TIBTransaction* t : FTransactions) {
        t->FDatabase = nullptr;
        t->FLink.reset();
    }
    for (TIBSQL* s : FStatements)
        s->FDatabase = nullptr;
}

std::unique_ptr<TADConnection> TIBDatabase::NewAttachment() const
{
    auto c = std::make_unique<TADConnection>();
    c->SetDriverName(QStringLiteral("IB"));
    c->Params().SetValues(QStringLiteral("Database"), FDatabaseName);
    c->Params().SetValues(QStringLiteral("User_Name"), FParams.Values(QStringLiteral("user_name")));
    c->Params().SetValues(QStringLiteral("Password"), FParams.Values(QStringLiteral("password")));
    // IBX's lc_ctype is the connection's "CharacterSet": the attachment's character set.
    const QString charSet = FParams.Values(QStringLiteral("lc_ctype")).trimmed();
    // A blank lc_ctype gives UTF8.
    c->Params().SetValues(QStringLiteral("CharacterSet"), charSet.isEmpty() ? QStringLiteral("UTF8") : charSet);
    c->SetLoginPrompt(false);
    c->SetAutoConnect(false);
    return c;
}

bool TIBDatabase::Connected() const
{
    // Also when the link was lost since: the next transaction attaches again.
    return FAttachment != nullptr;
}

void TIBDatabase::SetConnected(bool Value)
{
    if (Value == Connected())
        return;
    if (Value) {
        // The attachment is kept only once Open succeeded, so a failed connect leaves the database
        // disconnected.
        std::unique_ptr<TADConnection> attachment = NewAttachment();
        IbCall([&] { attachment->Open(); });
        FAttachment = std::move(attachment);
        return;
    }
    // Every transaction is ended even when an earlier one fails; the first failure is raised after
    // the attachment is dropped, so the database ends disconnected either way.
    std::exception_ptr failure;
    for (TIBTransaction* t : FTransactions) {
        try {
            t->DatabaseClosing(true);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    FAttachment.reset();
    if (failure)
        std::rethrow_exception(failure);
}

void TIBDatabase::SetDefaultTransaction(TIBTransaction* Value)
{
    FDefaultTransaction = Value;
    // A transaction without a database is given this one; one with another database keeps it.
    if (Value && !Value->FDatabase)
        Value->SetDefaultDatabase(this);
}

QString TIBDatabase::EngineVersion()
{
    if (!Connected())
        return QString();
    return IbCall([&] { return FAttachment->ServerVersion(); });
}

// --- TIBTransaction ---

TIBTransaction::TIBTransaction(TIBDatabase* ADatabase)
{
    SetDefaultDatabase(ADatabase);
}

TIBTransaction::~TIBTransaction()
{
    // No caller is left to hear of a commit that fails here: the log is told, at error level, with
    // the server's message, since the transaction's work is lost.
    try {
        if (InTransaction())
            IbCall([&] { FLink->Commit(); });
    } catch (const std::exception& e) {
        qCCritical(lcIbx).noquote() << "The commit of a transaction that was freed while open failed:"
                                    << ExceptionMessage(e);
    } catch (...) {
        qCCritical(lcIbx) << "The commit of a transaction that was freed while open failed";
    }
    // The link is dropped after its commit, then the database and statements are told the
    // transaction is gone.
    FLink.reset();
    if (FDatabase) {
        Unlink(FDatabase->FTransactions, this);
        if (FDatabase->FDefaultTransaction == this)
            FDatabase->FDefaultTransaction = nullptr;
    }
    for (TIBSQL* s : FStatements)
        s->FTransaction = nullptr;
}

void TIBTransaction::SetDefaultDatabase(TIBDatabase* Value)
{
    if (Value == FDatabase)
        return;
    if (InTransaction())
        throw EIBClientError(QStringLiteral("Cannot change the database of an active transaction"));
    // The link belongs to the old database's attachment, so it is dropped and made again at the
    // next start.
    FLink.reset();
    if (FDatabase) {
        Unlink(FDatabase->FTransactions, this);
        if (FDatabase->FDefaultTransaction == this)
            FDatabase->FDefaultTransaction = nullptr;
    }
    FDatabase = Value;
    if (FDatabase)
        FDatabase->FTransactions.push_back(this);
}

bool TIBTransaction::InTransaction() const
{
    return FLink && FLink->Active();
}

void TIBTransaction::SetActive(bool Value)
{
    // Opening an open or closing a closed transaction does nothing; closing commits.
    if (Value && !InTransaction())
        StartTransaction();
    else if (!Value && InTransaction())
        Commit();
}

void TIBTransaction::StartTransaction()
{
    if (!FDatabase)
        throw EIBClientError(QStringLiteral("The transaction has no database"));
    if (!FDatabase->Connected())
        throw EIBClientError(QStringLiteral("Database not connected"));
    if (InTransaction())
        throw EIBClientError(QStringLiteral("Transaction is already active"));
    IbCall([&] {
        // An attachment that was lost attaches again, as a transaction's own attachment would.
        TADConnection& attachment = FDatabase->Attachment();
        if (!attachment.Connected())
            attachment.Open();
        // After the database reconnects, its attachment is a new connection, so an old link no
        // longer matches and a new one is made.
        if (!FLink || FLink->Connection() != &attachment)
            FLink = std::make_unique<TADLinkTransaction>(attachment);
        // The parameters go to the server as the transaction's parameter block, as IBX sends
        // them; without any, IBX sends none and the server starts its default.
        QStringList params = FParams.ToStringList();
        // Empty Params become the three lines concurrency, wait and write.
        if (params.isEmpty())
            params = {QStringLiteral("concurrency"), QStringLiteral("wait"), QStringLiteral("write")};
        FLink->Options().Params = params;
        FLink->StartTransaction();
    });
}

void TIBTransaction::CheckActive() const
{
    if (!InTransaction())
        throw EIBClientError(QStringLiteral("Transaction is not active"));
}

void TIBTransaction::Commit()
{
    CheckActive();
    IbCall([&] { FLink->Commit(); });
}

void TIBTransaction::Rollback()
{
    CheckActive();
    IbCall([&] { FLink->Rollback(); });
}

void TIBTransaction::CommitRetaining()
{
    CheckActive();
    IbCall([&] { FLink->CommitRetaining(); });
}

void TIBTransaction::RollbackRetaining()
{
    CheckActive();
    IbCall([&] { FLink->RollbackRetaining(); });
}

void TIBTransaction::DatabaseClosing(bool commit)
{
    // The link is taken out first, so the transaction is left without one even when the commit
    // raises.
    std::unique_ptr<TADLinkTransaction> link = std::move(FLink);
    if (link && link->Active()) {
        if (commit)
            IbCall([&] { link->Commit(); });
        else
            link->Rollback();
    }
}

void TIBTransaction::Detach(TIBSQL* statement)
{
    Unlink(FStatements, statement);
}

// --- TIBSQLField ---

QString TIBSQLField::AsString() const
{
    // NULL gives an empty string.
    return IsNull() ? QString() : VarToStr(AsVariant());
}

double TIBSQLField::AsDateTime() const
{
    if (IsNull())
        return 0;
    switch (FValue.metaType().id()) {
    case QMetaType::QDate:
        return QDateTimeToDateTime(FValue.toDate().startOfDay());
    case QMetaType::QTime:
        // A time is placed on 30 December 1899, the day TDateTime counts from.
        return QDateTimeToDateTime(QDateTime(QDate(1899, 12, 30), FValue.toTime()));
    case QMetaType::QDateTime:
        return QDateTimeToDateTime(FValue.toDateTime());
    default:
        return FValue.toDouble();
    }
}

// --- TIBSQL ---

TIBSQL::TIBSQL(TIBDatabase* ADatabase)
{
    // Any change closes the rows; the prepared statement is freed only when the text now differs
    // from the one it was prepared for, so assigning the same text again keeps it.
    FSQL.OnChange = [this](TStringList*) {
        Close();
        // The same text given again keeps its statement.
        if (!FRunText.isNull() && FSQL.Text() != FRunText)
            FreeHandle();
    };
    SetDatabase(ADatabase);
}

TIBSQL::~TIBSQL()
{
    FreeHandle();
    if (FTransaction)
        FTransaction->Detach(this);
    if (FDatabase)
        Unlink(FDatabase->FStatements, this);
}

void TIBSQL::SetDatabase(TIBDatabase* Value)
{
    if (Value == FDatabase)
        return;
    FreeHandle();
    if (FDatabase)
        Unlink(FDatabase->FStatements, this);
    FDatabase = Value;
    if (FDatabase) {
        FDatabase->FStatements.push_back(this);
        // The database's default transaction is taken only when the statement has none.
        if (!FTransaction)
            SetTransaction(FDatabase->DefaultTransaction());
    }
}

void TIBSQL::SetTransaction(TIBTransaction* Value)
{
    if (Value == FTransaction)
        return;
    // A new transaction drops the rows but keeps the prepared statement.
    Close();
    if (FTransaction)
        FTransaction->Detach(this);
    FTransaction = Value;
    if (FTransaction)
        FTransaction->FStatements.push_back(this);
}

void TIBSQL::SyncParams()
{
    const QString text = FSQL.Text();
    // Parameters are rebuilt only when the text changed; FParamsFor starts null, so the first call
    // builds them even for empty text.
    if (text == FParamsFor && !FParamsFor.isNull())
        return;
    QList<TDbParamValue> params;
    for (const QString& name : BindParamNames(text)) {
        TDbParamValue p;
        p.Name = name;
        // A value set before is kept for a name still in the text, matched without case: going
        // from ":A, :B" to ":B, :C" keeps B's value and gives C a fresh one.
        for (const TDbParamValue& old : FParams)
            if (old.Name.compare(name, Qt::CaseInsensitive) == 0)
                p = old;
        params.append(p);
    }
    FParams = params;
    FParamsFor = text;
}

QList<TDbParamValue>& TIBSQL::Params()
{
    SyncParams();
    return FParams;
}

TDbParamValue& TIBSQL::ParamByName(const QString& Name)
{
    for (TDbParamValue& p : Params())
        if (p.Name.compare(Name, Qt::CaseInsensitive) == 0)
            return p;
    throw EIBClientError(QStringLiteral("Parameter \"%1\" not found").arg(Name));
}

void TIBSQL::SetParam(const QString& Name, const QVariant& Value)
{
    TDbParamValue& p = ParamByName(Name);
    p.Value = Value;
    p.IsNull = !Value.isValid() || Value.isNull();
}

void TIBSQL::ExecQuery()
{
    Run(nullptr);
}

void TIBSQL::ExecQueryInto(IDbRowSink& ASink)
{
    Run(&ASink);
}

void TIBSQL::Run(IDbRowSink* ASink)
{
    if (!FTransaction)
        throw EIBClientError(QStringLiteral("The statement has no transaction"));
    if (!FTransaction->InTransaction())
        throw EIBClientError(QStringLiteral("Transaction is not active"));
    SyncParams();
    // The old rows are dropped, and the prepared statement is freed when the text differs from the
    // one it was prepared for.
    Close();
    const QString text = FSQL.Text();
    if (!FRunText.isNull() && text != FRunText)
        FreeHandle();
    FRunText = text;
    // FOwner ties the statements prepared here to this object; it is what FreeHandle releases on
    // the attachment.
    FResult = IbCall([&] { return FTransaction->FLink->Execute(text, FParams, ASink, &FOwner); });
    // The first row, if any, is current.
    FRow = 0;
    FOpen = true;
}

void TIBSQL::Close()
{
    FOpen = false;
    FRow = 0;
    FResult = TDbResult();
}

void TIBSQL::FreeHandle()
{
    FRunText = QString();
    // Without a connected database only the text is forgotten; nothing is released.
    if (FDatabase && FDatabase->Connected())
        FDatabase->Attachment().ReleaseStatements(FOwner);
}

void TIBSQL::Next()
{
    if (!Eof())
        ++FRow;
}

TIBSQLField TIBSQL::Fields(int Index) const
{
    if (Index < 0 || Index >= FieldCount())
        throw EIBClientError(QStringLiteral("Field index %1 out of range").arg(Index));
    // At Eof the value is invalid, read as NULL, while the name still comes from the column.
    const QVariant value = Eof() ? QVariant() : FResult.Rows[FRow].value(Index);
    return TIBSQLField(FResult.Columns[Index].Name, value);
}

TIBSQLField TIBSQL::FieldByName(const QString& Name) const
{
    // The first column of that name wins.
    for (int i = 0; i < FieldCount(); ++i)
        if (FResult.Columns[i].Name.compare(Name, Qt::CaseInsensitive) == 0)
            return Fields(i);
    throw EIBClientError(QStringLiteral("Field \"%1\" not found").arg(Name));
}

}  // namespace vt::db
