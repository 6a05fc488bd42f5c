#pragma once
// The program family of TVtGenelCmp: restarting the program, counting the running copies of a
// program, the debugger output line, the shell's "open" of a program, document or address, and compiled help.
//
// A base class of TVtGenelCmp like every family (see vtgenelcmp_mesaj.h). Programs and documents
// go through the shell runner in use (platform/win/shellrunner.h), which tests replace to record
// the calls. None of these needs a component: they are static.

#include <QString>

class QWidget;

namespace vt {

class TStringList;

namespace genel {

// The number of running processes whose executable file name (without folder) equals ExeName,
// compared in upper case, read from the process folders below AProcRoot: the target of each
// process's "exe" link, or where that may not be read (another user's process), the first word
// of its command line. 0 for an empty ExeName or when the folder cannot be listed.
int CalisanProgramSay(const QString& ExeName, const QString& AProcRoot = QStringLiteral("/proc"));

}  // namespace genel

class TVtGenelCmpProgram {
public:
    // Starts the program's own executable again (ShellExec, no parameters) and ends this process
    // at once (ApplicationTerminate).
    [[noreturn]] static void ApplicationRestart();
    // genel::CalisanProgramSay over the system's processes.
    static int CalisanProgramSay(const QString& ExeName);
    // The copies of this program in other users' remote desktop sessions. There are none here:
    // this system has no terminal-server sessions, so the count is 0.
    static int GetTerServExeCount();
    // Sends "<program file name> - AValue" to the debug output (not only while tracing is on).
    static void OutputString(const QString& AValue);
    // The shell's "open" of FileName with the Windows parameter string Params, shown normally,
    // without waiting: a program starts, a document or address opens. True when it started.
    static bool ShellExec(const QString& FileName, const QString& Params = QString());
    // Compiled help: with ActiveForm, "hh" with "\"ChmFile::/topic\"", the topic being the value of
    // the form's class name in ChmFormList (name=value lines; empty when missing); without, the
    // shell's "open" of ChmFile as a document, never started as a program. True when it started.
    static bool RunCHMFile(const QString& ChmFile, QWidget* ActiveForm, const TStringList* ChmFormList);

protected:
    TVtGenelCmpProgram();
    ~TVtGenelCmpProgram() = default;
    TVtGenelCmpProgram(const TVtGenelCmpProgram&) = delete;
    TVtGenelCmpProgram& operator=(const TVtGenelCmpProgram&) = delete;
};

}  // namespace vt
