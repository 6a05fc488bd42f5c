#pragma once
// Opening a web page, a mail address, a folder or a document with the desktop's own program for
// it, as the Windows shell's "open" did: xdg-open, started through the process runner without
// waiting. Tests put a program of their own in its place (SetShellOpener or TAMRIX_OPENER), so
// that no browser starts.

#include <QString>

namespace vt::win {

// Hands ATarget (an address such as "https://..." or "mailto:...", or the path of an existing
// file or folder) to the opener and returns without waiting for it. An existing file goes as its
// absolute path. EOSError when the target is empty, would read as an option of the opener (a
// leading "-"), or the opener cannot be started.
void ShellOpen(const QString& ATarget);

// The opener program: the one set by SetShellOpener, else TAMRIX_OPENER, else "xdg-open".
QString ShellOpener();
// Replaces the opener program; "" goes back to TAMRIX_OPENER or "xdg-open".
void SetShellOpener(const QString& AProgram);

}  // namespace vt::win
