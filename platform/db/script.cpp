/*
 * Splits SQL script text into commands and runs them on a connection. SplitSqlScript lets
 * ScanSqlSegments divide the text into code, quoted and comment spans and looks for the terminator
 * only in code spans, so quoted text and comments never end a command. A SET TERM command changes
 * the terminator at once for the rest of the same scan. TADScript::ExecuteScript splits with the
 * quoting of the connection's driver and classifies each command with ScriptCommandKind. It then
 * sends COMMIT and ROLLBACK commands to the connection's transaction and every other command to
 * the server. FCurrent, FDone and FErrors are reset at the start of each run and kept afterwards
 * for the caller.
 */
#include "platform/db/script.h"

#include "platform/db/sqlscan.h"
#include "platform/db/transaction.h"

#include <QRegularExpression>

namespace vt::db {

namespace {

bool IsWordChar(QChar c)
{
    return IsSqlNameChar(c);
}

// True when term occurs at pos, ignoring case. A terminator with a word character at either end,
// such as "GO", also needs no word character just before or after it, so "GOTO" does not end a
// command; one like ";" matches anywhere.
bool TerminatorAt(const QString& s, int pos, const QString& term)
{
    if (term.isEmpty() || !QStringView(s).mid(pos).startsWith(term, Qt::CaseInsensitive))
        return false;
    if (!IsWordChar(term.front()) && !IsWordChar(term.back()))
        return true;
    const int end = pos + int(term.size());
    return (pos == 0 || !IsWordChar(s[pos - 1])) && (end >= s.size() || !IsWordChar(s[end]));
}

}  // namespace

QList<TADScriptCommand> SplitSqlScript(const QString& script, const QString& terminator, TSqlQuoting quoting)
{
    // Lines end at CR LF, LF or a lone CR, as comments do.
    QList<int> lineStarts{0};
    // Each entry is the index just after a line break; a CR LF pair adds one entry, at the LF.
    for (int i = 0; i < script.size(); ++i)
        if (script[i] == u'\n' || (script[i] == u'\r' && (i + 1 >= script.size() || script[i + 1] != u'\n')))
            lineStarts.append(i + 1);

    QList<TADScriptCommand> commands;
    QString term = terminator.isEmpty() ? QStringLiteral(";") : terminator;
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    auto emitCommand = [&](int start, int end) {
        if (start < 0)
            return;
        const QString text = script.mid(start, end - start).trimmed();
        if (text.isEmpty())
            return;
        // A SET TERM command is consumed here: it changes term for the rest of the running scan
        // and takes no Index.
        const QRegularExpressionMatch m = setTerm.match(text);
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        TADScriptCommand c;
        c.Index = int(commands.size());
        const auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), start);
        c.Line = int(it - lineStarts.begin());
        c.Column = start - lineStarts[c.Line - 1] + 1;
        c.Text = text;
        commands.append(c);
    };

    const int n = int(script.size());
    int start = -1;  // first significant character of the command being read
    ScanSqlSegments(QStringView(script), quoting, [&](qsizetype from, qsizetype to, TSqlSegmentKind kind) {
        if (kind == TSqlSegmentKind::Comment)
            return;
        // A quoted span is never searched for the terminator, but it can open a command.
        if (kind != TSqlSegmentKind::Code) {
            if (start < 0)
                start = int(from);
            return;
        }
        int pos = int(from);
        while (pos < int(to)) {
            // The whole terminator must lie inside this code span; one cut by a quote or a comment
            // is not seen.
            if (pos + int(term.size()) <= int(to) && TerminatorAt(script, pos, term)) {
                emitCommand(start, pos);
                start = -1;
                pos += int(term.size());
            } else {
                if (start < 0 && !script[pos].isSpace())
                    start = pos;
                ++pos;
            }
        }
    });
    // The text after the last terminator becomes the last command.
    emitCommand(start, n);
    return commands;
}

TADScriptCommandKind ScriptCommandKind(const QString& command)
{
    static const QRegularExpression re(
        QStringLiteral("^(COMMIT|ROLLBACK)(\\s+(WORK|TRAN|TRANSACTION))?(\\s+(RETAIN)(\\s+SNAPSHOT)?)?$"),
        QRegularExpression::CaseInsensitiveOption);
    // simplified collapses whitespace, so "commit  work\nretain" matches and group 5 makes it
    // skCommitRetaining.
    const QRegularExpressionMatch m = re.match(command.simplified());
    if (!m.hasMatch())
        return skSQL;
    const bool retain = !m.captured(5).isEmpty();
    if (m.captured(1).compare(QStringLiteral("COMMIT"), Qt::CaseInsensitive) == 0)
        return retain ? skCommitRetaining : skCommit;
    return retain ? skRollbackRetaining : skRollback;
}

QString ScriptPositionText(const TADScriptCommand& command)
{
    // Index is 0-based, so the first command is reported as Command 1.
    return QStringLiteral("Command %1 at line %2, column %3")
        .arg(command.Index + 1).arg(command.Line).arg(command.Column);
}

TADSQLScript* TADScript::AddScript()
{
    FScripts.push_back(std::make_unique<TADSQLScript>());
    return FScripts.back().get();
}

QStringList TADScript::CallStack() const
{
    return FHasCurrent ? QStringList{ScriptPositionText(FCurrent)} : QStringList();
}

bool TADScript::ExecuteAll()
{
    // With no scripts an empty text runs, which gives no commands and true once a connection is
    // set.
    return ExecuteScript(FScripts.empty() ? QString() : FScripts.front()->SQL().Text());
}

bool TADScript::ExecuteScript(const QString& AText)
{
    if (!FConnection)
        throw EDatabaseError(QStringLiteral("The script has no connection"));
    // A name the server reads as one must stay in one command.
    const QList<TADScriptCommand> commands =
        SplitSqlScript(AText, FOptions.CommandSeparator, SqlQuotingOfDriver(FConnection->DriverName()));
    FDone = 0;
    FErrors = 0;
    FHasCurrent = false;
    for (const TADScriptCommand& command : commands) {
        // Set before the command runs, so CallStack and OnError see the failing command.
        FCurrent = command;
        FHasCurrent = true;
        try {
            TADTransaction* tx = FConnection->Transaction();
            switch (ScriptCommandKind(command.Text)) {
            case skSQL:
                FConnection->Execute(command.Text, {});
                break;
            case skCommit:
                tx->Commit();
                break;
            case skCommitRetaining:
                tx->CommitRetaining();
                break;
            case skRollback:
                tx->Rollback();
                break;
            case skRollbackRetaining:
                tx->RollbackRetaining();
                break;
            }
        } catch (EDatabaseError& e) {
            ++FErrors;
            TADErrorAction action = eaDefault;
            if (OnError)
                OnError(this, command, e, action);
            // eaSkip, or eaDefault with BreakOnError off, counts the error and goes on without a
            // progress call.
            const bool stop = action == eaFail || (action == eaDefault && FOptions.BreakOnError);
            if (!stop)
                continue;
            if (OnError)
                return false;
            // The bare throw rethrows the same exception object, so the position added here and
            // any change OnError made reach the caller.
            e.SetMessage(e.Message() + QStringLiteral("\r\n") + ScriptPositionText(command));
            throw;
        }
        ++FDone;
        if (OnProgress)
            OnProgress(this, FDone, int(commands.size()));
    }
    // A failure that was skipped still makes the result false.
    return FErrors == 0;
}

}  // namespace vt::db
