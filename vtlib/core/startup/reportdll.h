#pragma once
// The report library: a shared object shipped beside the program under the name
// "VtFastreport.dll" (the Windows name is kept, so the file layout and the texts match the
// Windows build). At start-up the program loads it from the program folder, checks its version
// and takes its report entry point; a library of another version ends the program.
//
// Contract for makers of the report library (C linkage, default visibility):
//   extern "C" const char16_t* GetVersion(void);
//     The library's version as zero-terminated UTF-16 text ("26.02.02"). The text must stay
//     valid while the library is loaded (a string literal such as u"26.02.02" does). UTF-16 and
//     not wchar_t, because wchar_t is 32-bit here and the text is a Windows wide string there.
//   extern "C" ... ReportDLL(...);
//     The report entry point. Only its address is taken here; its signature is an agreement
//     between the library and the report code that calls it.
// A library without "GetVersion" counts as version "0.0.0".

#include "vtlib/core/startup/helpervt.h"

#include <QString>

#include <functional>

namespace vt {

// The report library's exported version function (see the contract above).
using TVtDLLGetVersion = const char16_t* (*)();

// The entry points taken from the report library.
struct TVtRestFunctions {
    // The address of the export "ReportDLL"; null until a library of the right version is loaded.
    void* FastReport = nullptr;
};

// Loads the named library from one folder and reads its version; the record of one library.
// The caller takes the entry points of TFunctions with Proc once Load has succeeded.
template <typename TFunctions>
struct TVtDLL {
    QString FDLLName;
    bool FLoaded = false;
    QString FVersion;
    QString FLastError;
    void* FHandle = nullptr;
    TFunctions Functions{};
    TVtDLLGetVersion GetVersion = nullptr;

    TVtDLL() = default;
    TVtDLL(const TVtDLL&) = delete;
    TVtDLL& operator=(const TVtDLL&) = delete;
    // Frees the library.
    ~TVtDLL() { Reset(); }

    // Frees the library, if one is loaded, and clears every field.
    void Reset();
    // Resets the record, then loads ADLLName from AFolder (that folder only, by absolute path).
    // A missing file sets FLastError "DLL bulunamadi: <name>", a load failure
    // "Yukleme hatasi: <name> [<errno>]"; both return false. Otherwise FVersion is the text of
    // the "GetVersion" export ("0.0.0" without one), FLoaded is true and the result true.
    bool Load(const QString& AFolder, const QString& ADLLName);
    // The address of an export of the loaded library; null when there is none or none is loaded.
    void* Proc(const char* AName) const;
};

namespace reportdll_detail {
// The platform side of TVtDLL, shared by every instance of the template.
void* Open(const QString& AFolder, const QString& ADLLName, QString& ALastError);
void Close(void* AHandle);
void* Symbol(void* AHandle, const char* AName);
QString VersionText(TVtDLLGetVersion AGetVersion);
}  // namespace reportdll_detail

template <typename TFunctions>
void TVtDLL<TFunctions>::Reset()
{
    if (FHandle)
        reportdll_detail::Close(FHandle);
    FDLLName.clear();
    FLoaded = false;
    FVersion.clear();
    FLastError.clear();
    FHandle = nullptr;
    Functions = TFunctions{};
    GetVersion = nullptr;
}

template <typename TFunctions>
bool TVtDLL<TFunctions>::Load(const QString& AFolder, const QString& ADLLName)
{
    Reset();
    FDLLName = ADLLName;
    FHandle = reportdll_detail::Open(AFolder, ADLLName, FLastError);
    if (!FHandle)
        return false;
    GetVersion = reinterpret_cast<TVtDLLGetVersion>(Proc("GetVersion"));
    FVersion = GetVersion ? reportdll_detail::VersionText(GetVersion) : QStringLiteral("0.0.0");
    FLoaded = true;
    return true;
}

template <typename TFunctions>
void* TVtDLL<TFunctions>::Proc(const char* AName) const
{
    return FHandle ? reportdll_detail::Symbol(FHandle, AName) : nullptr;
}

// The file name of the report library in the program folder.
inline constexpr char16_t ReportDllName[] = u"VtFastreport.dll";
// The only report library version this program works with.
inline constexpr char16_t ReportDllVersion[] = u"26.02.02";
// The exit code of a program stopped by a report library of another version.
constexpr int ReportDllExitCode = 100;

// The process-wide report library record.
TVtDLL<TVtRestFunctions>& VtRestDLL();

// Shows an error text in a message box without owner (caption, text).
using TReportDllMessageHook = std::function<void(const QString& ACaption, const QString& AText)>;
// Replaces the message box of the version check; an empty hook restores the default: the text
// goes to the logger (error level), then to a QMessageBox with the error icon when a GUI
// application exists, otherwise to stderr.
void SetReportDllMessageHook(TReportDllMessageHook AHook);

// The check: loads the report library from AProgramFolder into VtRestDLL(). A missing or
// unloadable library leaves FLastError set and returns quietly. A library whose version is not
// ReportDllVersion gets its three-line FLastError shown through the message hook (caption
// "Hata"), then the process ends with Halt(ReportDllExitCode). Otherwise FastReport is set to
// the export "ReportDLL".
void CheckReportDll(const QString& AProgramFolder);
// The unit's start-up: in a program, adds ReportDllShutdown to the shutdown routines and runs
// CheckReportDll on the running program's folder; a library does nothing.
void ReportDllStartup(TModuleKind AKind = mkProgram);
// The unit's shutdown: frees the report library and resets the record (a library does nothing).
void ReportDllShutdown();

}  // namespace vt
