/*
 * Calls a stored procedure by name through the query machinery of TADQuery. PrepareProc first asks
 * the catalogue whether the procedure exists (INFORMATION_SCHEMA on SQL Server, the RDB$ tables
 * otherwise). It then rebuilds Params from the procedure's parameter list and, on SQL Server,
 * keeps each parameter's declared type. FProcPrepared makes this happen once per name, and
 * SetStoredProcName resets it. ExecProc and FetchRows both prepare first, then build a statement
 * whose inputs are marks ":P1", ":P2", ... numbered by parameter position, and run it through Run.
 * ExecProc then copies the named columns of the first result row into the output parameters.
 */
#include "platform/db/storedproc.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/params.h"
#include "platform/db/sqltext.h"

#include <QRegularExpression>

namespace vt::db {

namespace {

// True only for an unquoted identifier: a letter or underscore, then letters, digits, "_" or "$".
// "MY_PROC" matches; "my proc" and "1X" do not.
bool PlainName(const QString& name)
{
    // Static, so the pattern is built once for all calls.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    return plain.match(name).hasMatch();
}

// The name the catalogue keeps: without quotes or brackets and schema; a plain Firebird name in
// capitals.
QString CatalogName(const QString& name, bool sqlServer)
{
    QString last = name.trimmed();
    if (sqlServer) {
        // On SQL Server only the part after the last dot is kept, so "dbo.[My Proc]" is looked up
        // as "My Proc".
        const qsizetype dot = last.lastIndexOf(u'.');
        if (dot >= 0)
            last = last.mid(dot + 1);
        if (last.startsWith(u'[') && last.endsWith(u']'))
            return last.mid(1, last.size() - 2);
        return last;
    }
    // The size check keeps a lone '"' from counting as both opening and closing quote. A doubled
    // quote inside becomes one: "a""b" (in quotes) gives a"b.
    if (last.size() >= 2 && last.startsWith(u'"') && last.endsWith(u'"'))
        return last.mid(1, last.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    // "proc1" gives "PROC1". A name like "my proc" is not plain and stays as written.
    return PlainName(last) ? last.toUpper() : last;
}

// SQL Server's type of a parameter as a declaration writes it.
QString SqlServerType(const QVariantList& row)
{
    // The row columns are those of PrepareProc's SQL Server catalogue select: 2 DATA_TYPE, 3
    // CHARACTER_MAXIMUM_LENGTH, 4 NUMERIC_PRECISION, 5 NUMERIC_SCALE.
    const QString type = row.value(2).toString();
    const QVariant length = row.value(3);
    if (type.endsWith(QLatin1String("char")) || type.endsWith(QLatin1String("binary"))) {
        const int n = length.toInt();
        // nvarchar with length 50 gives "nvarchar(50)". A negative length gives "(max)". A null or
        // 0 length becomes at least "(1)".
        return type + (n < 0 ? QStringLiteral("(max)") : QStringLiteral("(%1)").arg(qMax(n, 1)));
    }
    if (type == QLatin1String("decimal") || type == QLatin1String("numeric"))
        return type + QStringLiteral("(%1,%2)").arg(row.value(4).toInt()).arg(row.value(5).toInt());
    return type;
}

}  // namespace

TADStoredProc::TADStoredProc(QObject* parent) : TADQuery(parent) {}

TADStoredProc::~TADStoredProc() = default;

void TADStoredProc::SetStoredProcName(const QString& value)
{
    // The same name returns early, so values already set on the parameters survive.
    if (value == FStoredProcName)
        return;
    Close();
    Unprepare();
    FStoredProcName = value;
    FProcPrepared = false;
    FSqlServerTypes.clear();
    // The next PrepareProc reads the catalogue again for the new name.
    Params().Clear();
}

TParam* TADStoredProc::ParamByName(const QString& name)
{
    // Prepares first so that the catalogue's names exist before the lookup.
    PrepareProc();
    return TADQuery::ParamByName(name);
}

bool TADStoredProc::IsSqlServer() const
{
    // With no connection this is false, and the Firebird statements are built.
    return Connection() && Connection()->DriverName().compare(QLatin1String("MSSQL"), Qt::CaseInsensitive) == 0;
}

QString TADStoredProc::ProcSql() const
{
    const QString name = FStoredProcName.trimmed();
    // A name that is already quoted or bracketed, has a schema dot, or is plain is written as is.
    // A plain name stays unquoted, so Firebird upper-cases it as CatalogName does.
    if (name.startsWith(u'"') || name.startsWith(u'[') || name.contains(u'.') || PlainName(name))
        return name;
    QString quoted = name;
    // "my proc" becomes "my proc" in double quotes, with any inner quote doubled.
    return u'"' + quoted.replace(QLatin1String("\""), QLatin1String("\"\"")) + u'"';
}

void TADStoredProc::PrepareProc()
{
    if (FProcPrepared)
        return;
    if (FStoredProcName.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Stored procedure name is not set"));
    CheckRunnable();
    const bool sqlServer = IsSqlServer();
    // The single parameter N serves both catalogue queries.
    const QList<TDbParamValue> name{MakeParam(QStringLiteral("N"), CatalogName(FStoredProcName, sqlServer))};
    const QString exists = sqlServer
        ? QStringLiteral("SELECT COUNT(*) FROM INFORMATION_SCHEMA.ROUTINES WHERE ROUTINE_NAME = :N "
                         "AND ROUTINE_TYPE = 'PROCEDURE'")
        : QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :N");
    const TDbResult found = Connection()->Execute(exists, name);
    // No row or a zero count means no such procedure. FProcPrepared stays false, so the next call
    // checks again.
    if (found.Rows.isEmpty() || found.Rows.first().value(0).toInt() == 0)
        throw EDatabaseError(QStringLiteral("Stored procedure '%1' not found").arg(FStoredProcName));
    const QString catalogue = sqlServer
        ? QStringLiteral("SELECT PARAMETER_NAME, PARAMETER_MODE, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, "
                         "NUMERIC_PRECISION, NUMERIC_SCALE FROM INFORMATION_SCHEMA.PARAMETERS "
                         "WHERE SPECIFIC_NAME = :N AND PARAMETER_NAME <> '' ORDER BY ORDINAL_POSITION")
        : QStringLiteral("SELECT TRIM(RDB$PARAMETER_NAME), RDB$PARAMETER_TYPE FROM RDB$PROCEDURE_PARAMETERS "
                         "WHERE RDB$PROCEDURE_NAME = :N ORDER BY RDB$PARAMETER_TYPE, RDB$PARAMETER_NUMBER");
    // On Firebird, ordering by RDB$PARAMETER_TYPE puts inputs (0) before outputs, each in declared
    // order.
    const TDbResult list = Connection()->Execute(catalogue, name);
    Params().Clear();
    FSqlServerTypes.clear();
    for (const QVariantList& row : list.Rows) {
        const QString paramName = row.value(0).toString().trimmed();
        TParamType type = ptInput;
        if (sqlServer) {
            const QString mode = row.value(1).toString().trimmed().toUpper();
            // A mode other than IN or OUT becomes ptInputOutput.
            type = mode == QLatin1String("IN") ? ptInput : (mode == QLatin1String("OUT") ? ptOutput : ptInputOutput);
            // Keyed by the upper-case name, because ExecProc looks the type up by
            // param->Name().toUpper().
            FSqlServerTypes.insert(paramName.toUpper(), SqlServerType(row));
        } else {
            type = row.value(1).toInt() == 0 ? ptInput : ptOutput;
        }
        Params().CreateParam(ftUnknown, paramName, type);
    }
    // Set only after the whole list was read, so a failure above leaves the procedure unprepared.
    FProcPrepared = true;
}

// Appends to values without clearing it. On SQL Server, ExecProc adds the two-way values after
// these. Mark numbers follow parameter position, so with A input, B output and C input the list is
// ":P1, :P3", or "@A = :P1, @C = :P3" on SQL Server.
QString TADStoredProc::InputList(QList<TDbParamValue>& values, bool sqlServer) const
{
    QStringList items;
    const QList<TDbParamValue> all = Params().ToDbParamValues();
    for (int i = 0; i < Params().Count(); ++i) {
        const TParam* param = Params()[i];
        const TParamType type = param->ParamType();
        // SQL Server's two-way parameters go through variables (see ExecProc).
        if (type == ptOutput || type == ptResult || (sqlServer && type == ptInputOutput))
            continue;
        TDbParamValue value = all[i];
        value.Name = QStringLiteral("P%1").arg(i + 1);
        values.append(value);
        items.append(sqlServer ? param->Name() + QStringLiteral(" = :") + value.Name : u':' + value.Name);
    }
    return items.join(QLatin1String(", "));
}

void TADStoredProc::ExecProc()
{
    PrepareProc();
    // Runs before the statement is built, so parameter values set by BeforeExecute handlers are
    // the ones sent.
    DoBeforeExecute();
    const bool sqlServer = IsSqlServer();
    QList<TDbParamValue> values;
    QString sql;
    // Where each output's value comes back: the column of that name.
    QList<QPair<TParam*, QString>> outputs;
    if (!sqlServer) {
        const QString inputs = InputList(values, false);
        // For example "EXECUTE PROCEDURE P(:P1, :P2)". Each output is read from the result column
        // that has its own name.
        sql = QStringLiteral("EXECUTE PROCEDURE ") + ProcSql() + (inputs.isEmpty() ? QString() : u'(' + inputs + u')');
        for (int i = 0; i < Params().Count(); ++i)
            if (Params()[i]->ParamType() == ptOutput)
                outputs.append({Params()[i], Params()[i]->Name()});
    } else {
        // The outputs go through variables of their own type, read back by a final select.
        QStringList declare, args, select;
        const QString inputs = InputList(values, true);
        if (!inputs.isEmpty())
            args.append(inputs);
        const QList<TDbParamValue> all = Params().ToDbParamValues();
        for (int i = 0; i < Params().Count(); ++i) {
            TParam* param = Params()[i];
            if (param->ParamType() != ptOutput && param->ParamType() != ptInputOutput)
                continue;
            // Variables are numbered by parameter position, like the marks, so names never clash.
            const QString var = QStringLiteral("@vt_out%1").arg(i + 1);
            declare.append(QStringLiteral("DECLARE %1 %2;").arg(var, FSqlServerTypes.value(param->Name().toUpper())));
            if (param->ParamType() == ptInputOutput) {
                TDbParamValue value = all[i];
                value.Name = QStringLiteral("P%1").arg(i + 1);
                values.append(value);
                // A two-way parameter's value is loaded into its variable before the call.
                declare.append(QStringLiteral("SET %1 = :%2;").arg(var, value.Name));
            }
            args.append(param->Name() + QStringLiteral(" = ") + var + QStringLiteral(" OUTPUT"));
            const QString column = QStringLiteral("O%1").arg(i + 1);
            select.append(var + QStringLiteral(" AS ") + column);
            outputs.append({param, column});
        }
        // Input @A and two-way int @B give "SET NOCOUNT ON; DECLARE @vt_out2 int; SET @vt_out2 =
        // :P2; EXEC name @A = :P1, @B = @vt_out2 OUTPUT; SELECT @vt_out2 AS O2". The marks are
        // named, so :P2 can appear before :P1 in the text.
        sql = QStringLiteral("SET NOCOUNT ON; ") + declare.join(u' ') + (declare.isEmpty() ? QString() : QStringLiteral(" "))
            + QStringLiteral("EXEC ") + ProcSql() + (args.isEmpty() ? QString() : u' ' + args.join(QLatin1String(", ")))
            + (select.isEmpty() ? QString() : QStringLiteral("; SELECT ") + select.join(QLatin1String(", ")));
    }
    // A null sink means no rows go to the data set; only the result is returned.
    const TDbResult result = Run(sql, values, nullptr);
    // With no rows, every output keeps its previous value.
    if (!result.Rows.isEmpty()) {
        const QVariantList& row = result.Rows.first();
        for (const auto& [param, column] : outputs) {
            for (int c = 0; c < result.Columns.size(); ++c) {
                // A column that matches no output is ignored. An output whose column is missing is
                // left unchanged.
                if (result.Columns[c].Name.compare(column, Qt::CaseInsensitive) == 0) {
                    param->SetValue(Variant::FromQVariant(row.value(c)));
                    break;
                }
            }
        }
    }
    DoAfterExecute();
}

void TADStoredProc::FetchRows(IDbRowSink& sink)
{
    PrepareProc();
    const bool sqlServer = IsSqlServer();
    QList<TDbParamValue> values;
    // Outputs are left out: Open passes only inputs.
    const QString inputs = InputList(values, sqlServer);
    const QString sql = sqlServer
        ? QStringLiteral("EXEC ") + ProcSql() + (inputs.isEmpty() ? QString() : u' ' + inputs)
        : QStringLiteral("SELECT * FROM ") + ProcSql() + (inputs.isEmpty() ? QString() : u'(' + inputs + u')');
    Run(sql, values, &sink);
}

}  // namespace vt::db
