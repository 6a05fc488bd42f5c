#pragma once
// The desktop's default program for a kind of file, in place of the Windows registry's file-type
// associations: the file's MIME type by its extension, the default application that "xdg-mime"
// names for it, and the command line ("Exec") of that application's desktop entry, found in the
// XDG data folders.

#include <QString>

namespace vt::win {

// The command line of the program that opens files with the extension AExtension (".doc"), as its
// desktop entry writes it ("libreoffice --writer %U"); empty when the extension has no known type,
// no default program, or its entry has no command.
QString FileTypeCommand(const QString& AExtension);

}  // namespace vt::win
