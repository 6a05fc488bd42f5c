#pragma once
// Compiles and runs a script with a Print routine that collects what it prints, for tables of
// snippets and their output.

#include "platform/script/compiler.h"
#include "platform/script/exec.h"

#include <QStringList>

#include <functional>
#include <vector>

namespace vt::script::test {

struct ScriptRun {
    bool Compiled = false;
    QString CompileErrors;  // every message, one a line
    bool Ran = false;
    QString Error;          // the executor's last error text
    TPSError Code = erNoError;
    quint32 Row = 0, Col = 0;
    QStringList Out;
    QString Printed() const { return Out.join(u'|'); }
};

using Declare = std::function<void(TPSPascalCompiler&)>;
using Binder = std::function<void(TPSExec&)>;

// Compiles text (Print(const V: Variant) declared), loads and runs it.
ScriptRun RunScriptText(const QString& text, const Declare& declare = {}, const Binder& bind = {});

// One snippet of a table and what it must print.
struct SnippetRow {
    const char* Name;
    const char* Script;
    const char* Printed;
};

// Runs each row and expects it to compile, run and print its text (failures name the row).
void RunSnippetTable(const std::vector<SnippetRow>& rows);

}  // namespace vt::script::test
