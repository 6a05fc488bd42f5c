#pragma once
// AnyDAC's script executor: a script is split into commands on the terminator, and the commands run
// in order on a connection, in its transaction (see connection.h).
//
// Splitting. The terminator is ";" unless ScriptOptions().CommandSeparator says otherwise, and
// "SET TERM <new> <old>" (itself ended by the current terminator) changes it for the rest of the
// script, so that procedure and trigger bodies can hold ";". Terminators inside '...' literals,
// quoted names ("...", and as the connection's server writes them [...] on SQL Server and SQLite
// and `...` on SQLite), -- comments and /* */ comments do not count; an alphabetic terminator
// ("GO") counts only as a word of its own. Comments between commands and empty commands are dropped; the
// text after the last terminator is a command too.
//
// Running. COMMIT [WORK] [RETAIN] and ROLLBACK [WORK] [RETAIN] act on the connection's transaction
// (nothing when none is open); every other command goes to the server as it is. A failing command
// goes to OnError, which may let the script go on (eaSkip) or stop it (eaFail); eaDefault stops
// when BreakOnError is on (the default). A script stopped with an OnError handler returns false
// from ExecuteAll; without a handler the failure is raised, its message followed by a line that
// gives the failing command's number and its line and column in the script.

#include "platform/rtl/trackedobject.h"
#include "platform/db/connection.h"
#include "platform/db/sqlscan.h"
#include "platform/rtl/stringlist.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace vt::db {

// One command of a script.
struct TADScriptCommand {
    int Index = 0;   // 0-based, in the order the commands run (SET TERM is not a command)
    int Line = 1;    // 1-based line of the command's first character in the script
    int Column = 1;  // 1-based
    QString Text;    // without the terminator, trimmed
};

// Splits script into its commands (see the head of this file), read as quoting reads quotes.
QList<TADScriptCommand> SplitSqlScript(const QString& script, const QString& terminator = QStringLiteral(";"),
                                       TSqlQuoting quoting = TSqlQuoting::Firebird);

// What a script command does.
enum TADScriptCommandKind { skSQL, skCommit, skCommitRetaining, skRollback, skRollbackRetaining };
TADScriptCommandKind ScriptCommandKind(const QString& command);

// The position of a command as the scripts report it: "Command 3 at line 12, column 1".
QString ScriptPositionText(const TADScriptCommand& command);

// Delphi's TADErrorAction, as far as scripts use it.
enum TADErrorAction { eaDefault, eaFail, eaSkip };

// One script text of a TADScript.
class TADSQLScript {
public:
    QString Name;
    TStringList& SQL() { return FSQL; }

private:
    TStringList FSQL;
};

class TADScript : public TTrackedObject {
public:
    // Called for a failing command; may change the exception's text and set AAction.
    using TErrorEvent = std::function<void(TADScript* Sender, const TADScriptCommand& ACommand,
                                           EDatabaseError& AException, TADErrorAction& AAction)>;
    // Called after each command that ran, with the count run so far and the command count.
    using TProgressEvent = std::function<void(TADScript* Sender, int ADone, int ATotal)>;

    struct TADScriptOptions {
        QString CommandSeparator = QStringLiteral(";");
        bool BreakOnError = true;
    };

    explicit TADScript(TADConnection* AConnection = nullptr) : FConnection(AConnection) {}

    TADConnection* Connection() const { return FConnection; }
    void SetConnection(TADConnection* Value) { FConnection = Value; }
    TADScriptOptions& ScriptOptions() { return FOptions; }

    // The script texts; ExecuteAll runs the first (the others are kept for the caller).
    TADSQLScript* AddScript();
    int ScriptCount() const { return int(FScripts.size()); }
    TADSQLScript* Scripts(int Index) const { return FScripts.at(Index).get(); }
    void ClearScripts() { FScripts.clear(); }

    // Runs the first script; true when every command ran. Raises EDatabaseError when there is no
    // connection, and a command's failure when no OnError handler is set.
    bool ExecuteAll();
    // Runs AText as a script, as ExecuteAll does.
    bool ExecuteScript(const QString& AText);

    // Commands that ran and commands that failed in the last run.
    int TotalJobDone() const { return FDone; }
    int TotalErrors() const { return FErrors; }
    // The command running, or the last one of the last run.
    const TADScriptCommand& CurrentCommand() const { return FCurrent; }
    // The position of that command, one line (ScriptPositionText); empty before any run.
    QStringList CallStack() const;

    TErrorEvent OnError;
    TProgressEvent OnProgress;

private:
    // Nil once the connection is freed.
    TTrackedPtr<TADConnection> FConnection;
    TADScriptOptions FOptions;
    std::vector<std::unique_ptr<TADSQLScript>> FScripts;
    TADScriptCommand FCurrent;
    bool FHasCurrent = false;
    int FDone = 0;
    int FErrors = 0;
};

}  // namespace vt::db
