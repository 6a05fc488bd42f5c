#pragma once
// How zip entry names are read: the Windows-style file masks that pick entries, and the check
// that turns an entry's name into a path below the target folder. Archives made on Windows may
// separate folders with "\", so "\" counts as a separator here as "/" does.

#include <QString>
#include <QStringList>

namespace vt::zip {

// The masks of a comma-separated list, each trimmed; empty items are dropped.
QStringList SplitMasks(const QString& AList);

// Windows wildcard match without case: "*" any run, "?" one character; "*" and "*.*" match every
// name, and "name.*" also matches "name" without an extension.
bool MatchesWildcard(const QString& AName, const QString& AMask);

// True when AMasks is empty or one mask matches. A mask with a folder separator is matched
// against the whole entry path, one without against the entry's last name part only, so "*.exe"
// picks executables in every folder.
bool MatchesAnyMask(const QString& AEntryPath, const QStringList& AMasks);

// Turns an entry name into a relative path ("a/b/c.txt") below the target folder: "\" becomes
// "/", "." parts and repeated separators are dropped, and a trailing separator (a folder entry)
// is removed. False, with the reason, for a name that is empty, absolute, starts with a drive
// letter ("C:") or has a ".." part.
bool SafeEntryPath(const QString& AEntryName, QString* ARelPath, QString* AReason);

}  // namespace vt::zip
