/*
 * Rewrites the query's SQL text and text parameters for the connection's server before each open
 * or execute, writes the text to the debug trace and the SQL debug file, and keeps the message of
 * the last execute, post, reconcile or update error in FLastError. The constructor wraps the
 * dataset's event handlers: each wrapper does its own step and then calls the handler that was set
 * before it. Loaded can add the lira-sign display after open. Before a refresh, the current row's
 * key value is put into the parameter that the text compares the key with.
 */
#include "vtlib/core/data/vtadquery.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/sysutils.h"
#include "vtlib/core/base/debugtrace.h"
#include "vtlib/core/data/lirasign.h"
#include "vtlib/core/data/sqldebug.h"
#include "vtlib/core/data/sqldialect.h"
#include "vtlib/core/data/vtadconnection.h"

namespace vt {

namespace {

// TranslateSqlDialect for AConnection, whose driver is ADriver.
QString TranslateFor(db::TADConnection* AConnection, const QString& ADriver, const QString& ASql)
{
    // The options come from the process-wide settings, the same way RewriteSqlForServer builds
    // them for parameter values.
    TSqlDialectOptions options;
    options.SqlTranslateEnabled = SqlTranslateEnabled;
    options.SqlUnicodeLiterals = SqlUnicodeLiterals;
    options.SqlUseSequences = SqlUseSequences;
    // Stays 0 unless a SQL Server insert may use sequences, because only then is the engine
    // version needed; connections of other types than TVtAdConnection also keep 0.
    int engineMajor = 0;
    if (SqlTranslateEnabled && SqlUseSequences && IsSqlServerDriver(ADriver) &&
        ASql.contains(QLatin1String("INSERT INTO"))) {
        if (auto* connection = dynamic_cast<TVtAdConnection*>(AConnection)) {
            // The connection is opened only to read the version; a failed open raises to the
            // caller.
            if (!connection->Connected())
                connection->Open();
            engineMajor = SqlEngineMajorVersion(connection->DBEngineVersion());
        }
    }
    return TranslateSqlDialect(ASql, ADriver, engineMajor, options);
}

}  // namespace

QString TranslateSqlDialect(db::TADConnection* AConnection, const QString& ASql)
{
    // A null connection gives an empty driver name, which TranslateSqlDialect gets as it is.
    return TranslateFor(AConnection, AConnection ? AConnection->DriverName() : QString(), ASql);
}

TVtAdQuery::TVtAdQuery(QObject* AOwner)
    : db::TADQuery(AOwner), FAliasList(std::make_unique<TStringList>())
{
    // Executed statements go through the same before-open step, so they are rewritten and logged
    // like opened ones.
    BeforeExecute = [this](db::TDataSet&) { DoBeforeOpen(); };
    AfterExecute = [this](db::TDataSet&) { DebugTrace(QStringLiteral("AfterExecute"), Name()); };

    // The handler set before this one is kept and called after the key is refreshed (see
    // OwnBeforeRefresh).
    FOldBeforeRefresh = BeforeRefresh;
    BeforeRefresh = [this](db::TDataSet& DataSet) { OwnBeforeRefresh(DataSet); };

    FOldExecuteError = OnExecuteError;
    OnExecuteError = [this](db::TDataSet& ASender, db::EDatabaseError& AException) {
        FLastError = AException.Message();
        if (FOldExecuteError)
            FOldExecuteError(ASender, AException);
    };
    FOldPostError = OnPostError;
    OnPostError = [this](db::TDataSet& DataSet, db::EDatabaseError& E, db::TDataAction& Action) {
        FLastError = E.Message();
        if (FOldPostError)
            FOldPostError(DataSet, E, Action);
    };
    FOldReConcileError = OnReconcileError;
    OnReconcileError = [this](db::TDataSet& ASender, db::EDatabaseError& AException,
                              db::TUpdateKind AUpdateKind, db::TADDAptReconcileAction& AAction) {
        // raAbort is set before the earlier handler runs, so that handler can still choose another
        // action.
        AAction = db::raAbort;
        FLastError = AException.Message();
        if (FOldReConcileError)
            FOldReConcileError(ASender, AException, AUpdateKind, AAction);
    };
    FOldUpdateError = OnUpdateError;
    OnUpdateError = [this](db::TDataSet& ASender, db::EDatabaseError& AException,
                           db::TUpdateKind AUpdateKind, db::TUpdateAction& AAction) {
        FLastError = AException.Message();
        if (FOldUpdateError)
            FOldUpdateError(ASender, AException, AUpdateKind, AAction);
    };

    // The framework's texts use "!" and "&" as they are (the generator and marker forms).
    ResourceOptions().MacroExpand = false;
}

TVtAdQuery::~TVtAdQuery() = default;

void TVtAdQuery::Loaded()
{
    // With the hook off, AfterOpen is left as it is.
    if (!QueryLiraSignHook)
        return;
    FOldAfterOpen = AfterOpen;
    AfterOpen = [this](db::TDataSet& DataSet) { LiraSignAfterOpen(DataSet); };
}

void TVtAdQuery::LiraSignAfterOpen(db::TDataSet& DataSet)
{
    if (FOldAfterOpen)
        FOldAfterOpen(DataSet);
    // Runs after any earlier AfterOpen handler, once the fields of the opened query exist.
    InstallLiraSignText(*this, {QStringLiteral("PARA_SIMGESI"), QStringLiteral("HESAP"),
                                QStringLiteral("HESAP_TURU"), QStringLiteral("PARABIRIMI"),
                                QStringLiteral("MALIYET_HESAP")});
}

void TVtAdQuery::GetTLGetText(db::TField& Sender, QString& Text, bool DisplayText)
{
    LiraSignGetText(Sender, Text, DisplayText);
}

void TVtAdQuery::Vt_CreateNewIndex(const QString& aIndexName, const QString& aFieldName,
                                   bool aSelected, bool aDescending)
{
    // The new index is always active; it becomes the current order only when aSelected is true.
    db::TADIndex* index = Indexes().Add();
    index->SetName(aIndexName);
    index->SetFields(aFieldName);
    if (aDescending)
        index->SetOptions(index->Options() | db::soDescending);
    index->SetActive(true);
    if (aSelected) {
        index->SetSelected(true);
        SetIndexName(aIndexName);
    }
}

QString TVtAdQuery::GetPrimaryKey() const
{
    // The first key field in field order wins, so a key of several fields gives only its first
    // name; empty when no field is in the key.
    for (int i = 0; i < FieldCount(); ++i) {
        const db::TField* field = Fields()[i];
        if (field->ProviderFlags().testFlag(db::pfInKey))
            return field->FieldName();
    }
    return QString();
}

int TVtAdQuery::ApplyUpdates(int maxErrors)
{
    // Cleared first, so FLastError after the call holds only an error of this apply.
    FLastError.clear();
    return db::TADQuery::ApplyUpdates(maxErrors);
}

// --- the before-open step --------------------------------------------------------------------

void TVtAdQuery::DoBeforeOpen()
{
    DebugTrace(QStringLiteral("-----------------"), QString());
    DebugTrace(QStringLiteral("BeforeOpen-Before"), Name());
    // The base step runs first; with no connection the text is still traced and logged, unchanged.
    db::TADQuery::DoBeforeOpen();
    if (Connection())
        RewriteSqlForServer(Connection(), SQL(), Params());
    WriteSqlDebug(SQL(), Params(), Name());
}

void RewriteSqlForServer(db::TADConnection* AConnection, TStringList& ASQL, db::TParams& AParams)
{
    const QString driver = AConnection->DriverName();
    const QString original = ASQL.Text();
    QString text = original;
    // On Firebird the text between "#003" markers stays: only the markers go.
    if (IsFirebirdDriver(driver))
        text = SqlDropRemovalMarkers(text, db::SqlQuotingOfDriver(driver));
    const QString translated = TranslateFor(AConnection, driver, text);
    // A text that neither the marker step nor the translation changed is not set again.
    if (translated != original)
        ASQL.SetText(translated);

    TSqlDialectOptions options;
    options.SqlTranslateEnabled = SqlTranslateEnabled;
    options.SqlUnicodeLiterals = SqlUnicodeLiterals;
    options.SqlUseSequences = SqlUseSequences;
    // Only non-null text parameters are translated; others keep their values.
    for (int i = 0; i < AParams.Count(); ++i) {
        db::TParam* param = AParams[i];
        if (!IsSqlTextParam(*param) || param->IsNull())
            continue;
        const QString value = param->AsString();
        const QString rewritten = TranslateSqlParamValue(value, driver, options);
        if (rewritten != value)
            param->SetValue(Variant(rewritten));
    }
}

void WriteSqlDebug(const TStringList& ASQL, const db::TParams& AParams, const QString& ASender)
{
    try {
        if (DebugTraceEnabled())
            DebugTrace(ASQL.Text(), ASender);
        if (!SqlDebugOn())
            return;
        const QString text = ASQL.Text();
        // The block starts with the time, " : ", a rule of 107 dashes and a line break.
        QString block = DateTimeToStr(Now()) + QLatin1String(" : ") + QString(107, QLatin1Char('-')) +
                        QLatin1String("\r\n");
        QString filled = SqlDebugFillParams(text, AParams);
        // Ensures the text ends with a line break, so the extra break below always leaves one
        // empty line between blocks.
        if (!filled.endsWith(QLatin1Char('\n')))
            filled += QLatin1String("\r\n");
        block += filled + QLatin1String("\r\n");
        WriteSqlDebugBlock(block);
    } catch (...) {
        // A missing, locked or unwritable debug file never stops a query.
    }
}

// --- trace lines of the other steps ----------------------------------------------------------

void TVtAdQuery::DoAfterOpen()
{
    db::TADQuery::DoAfterOpen();
    DebugTrace(QStringLiteral("AfterOpen-After"), Name());
}

void TVtAdQuery::DoBeforePost()
{
    DebugTrace(QStringLiteral("BeforePost-Before"), Name());
    db::TADQuery::DoBeforePost();
}

void TVtAdQuery::DoAfterPost()
{
    db::TADQuery::DoAfterPost();
    DebugTrace(QStringLiteral("AfterPost-After"), Name());
}

void TVtAdQuery::DoBeforeScroll()
{
    DebugTrace(QStringLiteral("BeforeScroll-Before"), Name());
    db::TADQuery::DoBeforeScroll();
}

void TVtAdQuery::DoAfterScroll()
{
    db::TADQuery::DoAfterScroll();
    DebugTrace(QStringLiteral("AfterScroll-After"), Name());
}

// --- refresh ---------------------------------------------------------------------------------

void TVtAdQuery::OwnBeforeRefresh(db::TDataSet& DataSet)
{
    const QString key = GetPrimaryKey();
    if (!key.isEmpty()) {
        const qint64 value = FieldByName(key)->AsLargeInt();
        // The key's parameter is named where the text compares the key with it: "KEY=:NAME".
        QString text = SQL().Text();
        // "\r\n" is turned into one space before the lone characters, so a line break never
        // becomes two spaces.
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        // The first occurrence of the key name is taken. For "... WHERE ID=:PID AND ...", key
        // "ID": from skips "ID=:" and the name runs to the next space, giving "PID".
        const qsizetype at = text.indexOf(key);
        if (at >= 0) {
            const qsizetype from = at + key.size() + 2;
            qsizetype to = text.indexOf(QLatin1Char(' '), from);
            if (to < 0)
                to = text.size();
            // A key at the very end leaves from past the text, giving no name and no parameter.
            const QString name = from < text.size() ? text.mid(from, to - from) : QString();
            if (db::TParam* param = name.isEmpty() ? nullptr : FindParam(name)) {
                // A parameter that took a one-byte type from a small value would cut a larger one.
                const bool retype = value > 255 && param->AsLargeInt() <= 255;
                if (retype)
                    param->SetDataType(db::ftUnknown);
                param->SetValue(Variant(value));
                if (retype) {
                    Close();
                    Open();
                }
            }
        }
    }
    // The earlier handler runs after the parameter holds the new key.
    if (FOldBeforeRefresh)
        FOldBeforeRefresh(DataSet);
}

}  // namespace vt
