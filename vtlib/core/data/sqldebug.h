#pragma once
// The SQL debug files of the query classes. While "sqldebug.txt" stands in the program folder,
// the queries write what they send to "sqlquery.txt" beside it, so that a developer at a
// customer's machine can see the statements without a debugger.
//
// Parameter values never reach these files: passwords, identity numbers and other personal data
// travel as parameters. Each value is written as "NULL" when it is null and as a mask otherwise
// ('***' for the text kinds, *** for the others), so the statement's shape stays readable.

#include "platform/db/params.h"

#include <QString>

namespace vt {

inline constexpr char SqlDebugMarkerFile[] = "sqldebug.txt";
inline constexpr char SqlDebugQueryFile[] = "sqlquery.txt";
// Past this size an appending "sqlquery.txt" starts anew.
inline constexpr qint64 SqlDebugMaxFileSize = 20000000;

// A file of the program folder by name.
QString SqlDebugPath(const QString& AFileName);
// "sqldebug.txt" stands in the program folder.
bool SqlDebugOn();
// True for the parameter kinds the framework rewrites and strips: string, memo, wide string and
// wide memo.
bool IsSqlTextParam(const db::TParam& AParam);
// What the debug files show in place of the parameter's value (see the head of this file).
QString SqlDebugParamText(const db::TParam& AParam);
// ASql with each ":NAME" mark of a parameter of AParams replaced by SqlDebugParamText; marks in
// literals and comments, and names that merely begin with a parameter's name, stay.
QString SqlDebugFillParams(const QString& ASql, const db::TParams& AParams);
// Adds ABlock to "sqlquery.txt" as the AnyDAC query does: appended while "sqldebug.txt" holds
// ALLSQL=1 and the file is at most 20,000,000 bytes, else the file is written anew. UTF-8.
// Raises on a failure to read or write; callers swallow.
void WriteSqlDebugBlock(const QString& ABlock);
// Writes AText as the whole of the program-folder file AFileName in UTF-8. Raises on failure.
void SaveSqlDebugFile(const QString& AFileName, const QString& AText);

}  // namespace vt
