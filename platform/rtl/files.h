#pragma once
// Delphi's file-name and file-system helpers (SysUtils, Masks) on Linux. Names are built with "/";
// the functions that only take a name apart accept "\" as a delimiter as well, because names
// written by the Windows program ("D:\VELTROSA\Tamrix9\x.exe") still pass through them. Functions
// that touch the disk take the name as it is: "\" is an ordinary character in a Linux file name.

#include "platform/rtl/datetime.h"
#include "platform/rtl/exception.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

namespace vt {

inline constexpr QChar PathDelim = QChar(u'/');

// True when the character at the 1-based Index of S is "/" or "\".
bool IsPathDelimiter(const QString& S, int Index);
// The folder part with its trailing delimiter ("/a/b/" of "/a/b/c.txt"); "" when there is none.
QString ExtractFilePath(const QString& FileName);
// The folder part without its trailing delimiter, except for a root ("/" of "/c.txt").
QString ExtractFileDir(const QString& FileName);
// The part after the last delimiter.
QString ExtractFileName(const QString& FileName);
// The extension with its dot (".txt"); "" when the name part has no dot.
QString ExtractFileExt(const QString& FileName);
// FileName with its extension replaced by Extension (which brings its own dot, or is empty).
QString ChangeFileExt(const QString& FileName, const QString& Extension);
// S ending in a delimiter: "/" is added unless S ends in "/" or "\" ("" becomes "/", as in Delphi).
QString IncludeTrailingPathDelimiter(const QString& S);
// S without one trailing "/" or "\".
QString ExcludeTrailingPathDelimiter(const QString& S);
// The path from the folder of BaseName to DestName with ".." steps ("../c/d.txt" from "/a/b/" to
// "/a/c/d.txt"); names are compared with case, as Linux does.
QString ExtractRelativePath(const QString& BaseName, const QString& DestName);
// The absolute form of FileName against the current folder, with "." and ".." resolved and a
// trailing "/" kept; symbolic links are not resolved; "" stays "".
QString ExpandFileName(const QString& FileName);

// True only for a regular file (or a link to one); a folder of that name is not a file.
bool FileExists(const QString& FileName);
bool DirectoryExists(const QString& Directory);
// Creates Dir and every missing parent; true when the folder exists afterwards. Raises
// EInOutError "Unable to create directory" for an empty name.
bool ForceDirectories(const QString& Dir);
// Creates one folder; false when it exists already or cannot be made.
bool CreateDir(const QString& Dir);
// Removes an empty folder.
bool RemoveDir(const QString& Dir);
// Removes a file (or link); false for a folder or a missing file.
bool DeleteFile(const QString& FileName);
// Renames or moves a file or folder; false when NewName exists already (never overwrites). A file
// also moves across file systems, as Windows' MoveFile does.
bool RenameFile(const QString& OldName, const QString& NewName);
// Writes a file through AWrite into a temporary file beside it, which replaces FileName only once
// it is complete: a full disk, a size limit or a failure in AWrite leaves the old file as it was.
// Where the folder takes no new file but the file itself may be written, it is written in place.
// EFCreateError when the file cannot be made or put in place, EWriteError when a write fails;
// whatever AWrite raises passes through.
void SaveFileReplacing(const QString& FileName, const std::function<void(QIODevice&)>& AWrite);
// The same for bytes.
void SaveFileReplacing(const QString& FileName, const QByteArray& Bytes);
// The last-modified local time of a regular file; false (FileDateTime unchanged) otherwise.
bool FileAge(const QString& FileName, TDateTime& FileDateTime);
// The size of a regular file in bytes, or -1 when there is none.
qint64 FileGetSize(const QString& FileName);
QString GetCurrentDir();
bool SetCurrentDir(const QString& Dir);
// The running program's file (ParamStr(0)): from the application object when there is one,
// else from /proc/self/exe.
QString ApplicationExeName();

// The names (not paths) of the regular files in Folder matching a Windows wildcard mask without
// case: "*" any run, "?" one character, "*.*" everything, "name.*" also "name"; sorted by name.
QStringList FindFiles(const QString& Folder, const QString& Mask);
// The same for sub-folders ("." and ".." excluded).
QStringList FindDirectories(const QString& Folder, const QString& Mask);
// Delphi's MatchesMask: "*", "?", sets "[abc]", ranges "[a-z]" and "[!...]", without case;
// "*.*" needs a dot. Raises EMaskException for a set without "]".
bool MatchesMask(const QString& FileName, const QString& Mask);

}  // namespace vt
