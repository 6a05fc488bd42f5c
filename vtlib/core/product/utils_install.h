#pragma once
// TUtils' installation helpers: uninstall entries and the Firebird check in the registry, the
// machine name, MD5 of values and files, byte counts as text, free file names, starting a
// program or opening a document as the Windows shell did, and a few small text helpers.

#include "platform/rtl/datetime.h"
#include "platform/rtl/variant.h"
#include "platform/win/registry.h"

#include <QString>

#include <functional>
#include <memory>

namespace vt::TUtils {

// Opens AKey below ARootKey read-only and, when it opens, calls AProc with the open registry
// object, which is freed afterwards. True when the key opened. Exceptions of AProc go on.
bool GetRegistry(win::HKEY ARootKey, const QString& AKey,
                 const std::function<void(win::TRegistry& ARegistry)>& AProc);
// The first non-empty "DisplayVersion" of the uninstall entry AInstallerName: under
// HKEY_LOCAL_MACHINE first in the WOW6432Node view, then in the plain one, then the same under
// HKEY_CURRENT_USER. "" when none has one; never raises.
QString ExeVersionRegistry(const QString& AInstallerName);
// True when the uninstall entry of a Firebird 2.1 or 2.5 server exists under
// HKEY_LOCAL_MACHINE; never raises.
bool FireBirdIsInstall();
// The computer's name, as Windows names the domain of a local account: the host name up to its
// first dot. "" when it cannot be read.
QString GetMachine();

// The part of AStr after the last character that is one of ADelimiter; the whole text when none
// of them occurs.
QString ExtractLast(const QString& AStr, const QString& ADelimiter);
// The file's text through the enciphered string list (deciphered when ACipper is set): its lines,
// each followed by CR LF; "" for a missing file.
QString FileToStr(const QString& AFileName, bool ACipper);
// aBytes with the unit that fits: "0 Byte(s)", "1024 Byte(s)", "1 KB", "1.50 GB"; two decimals
// from MB on, the process's decimal separator, a blank before the unit when Spaced.
QString FormatBytes(qint64 aBytes, bool Spaced);

// Frees the object and drops any exception its destructor raises. The pointer is cleared, as a
// unique_ptr that kept it would free it a second time.
template <typename T>
void FreeSafe(std::unique_ptr<T>& Obj) noexcept
{
    T* const object = Obj.release();
    try {
        delete object;
    } catch (...) {
    }
}

// Frees an object held by a plain owning pointer and drops any exception its destructor raises;
// the caller's pointer is left as it is (and must not be used again). Nothing for nullptr.
template <typename T>
void FreeSafe(T* Obj) noexcept
{
    try {
        delete Obj;
    } catch (...) {
    }
}

// MD5 of the value's text (VarToStr), with the program's cache key appended when
// IncludeChacheKey is set, taken over the ANSI bytes: 32 upper-case hexadecimal digits.
QString MD5(const Variant& AValue, bool IncludeChacheKey = false);
// MD5 of the file's bytes as 32 lower-case hexadecimal digits, read in blocks. EFOpenError when
// the file cannot be opened, EReadError when reading fails.
QString MD5File(const QString& AFileName);

// AFileName while nothing of that name exists; otherwise the first free name of the form
// folder + base name + the local time in AFormat (FormatDateTime) + 1, 2, ... + extension, the
// time read afresh for every candidate. A name held by a folder counts as taken.
QString NextFileName(const QString& AFileName, const QString& AFormat);
// The same with the clock given (for tests).
QString NextFileName(const QString& AFileName, const QString& AFormat,
                     const std::function<TDateTime()>& ANow);

// Starts FileName as the Windows shell did, without waiting. With the verb "open", "runas" or
// none, a program (an ELF file, a "#!" script or a name ending in ".exe" or ".com", or a program
// of PATH) is run with Parameters split by the Windows rules, in a session of its own; a web or
// mail address, a folder or a document goes to the desktop's opener. Other verbs are not
// supported. CmdShow is accepted and not used. True when it started; otherwise false, with the
// reason in *AError when given.
bool ShellExecEx(const QString& FileName, const QString& Parameters, const QString& Verb,
                 int CmdShow, QString* AError = nullptr);

}  // namespace vt::TUtils
