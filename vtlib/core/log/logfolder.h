#pragma once
// Where a program's log goes when the program's own folder cannot be written.
//
// ApplyLoggerStartupDefaults (logger.h) sets <programFolder>/Logs/<programBaseName>.log; when that
// file cannot be written (the program's folder is read-only to the user), the log goes to
// UserLogFolder() + <programBaseName>.log instead, if that can be written.

#include <QString>

namespace vt {

// The user's own folder for the logs of programs whose folder the user cannot write:
// "Tamrix/Logs/" in $XDG_STATE_HOME, else in ~/.local/state; with a trailing "/".
QString UserLogFolder();

}  // namespace vt
