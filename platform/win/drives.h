#pragma once
// The drive map: which folder stands for each Windows drive letter.
//
// With TAMRIX_DRIVES_ROOT=<dir> every one-letter sub-folder of <dir> is a fixed drive ("d" or
// "D" is drive D:; when both exist the upper-case one counts). Without it there is one drive, C:,
// a per-user folder (<generic data>/tamrix/drive_c), so that nothing needs root rights. The
// folders are not made here: who writes below a drive makes what it needs.

#include <QChar>
#include <QList>
#include <QString>

namespace vt::win {

// The fixed drives' letters, upper case, in alphabetical order.
QList<QChar> FixedDrives();
// The folder of drive ADrive (either case), without a trailing "/"; "" when it is not mapped.
QString DriveRoot(QChar ADrive);
// The Linux path of a Windows path: "D:\VELTROSA\Tamrix9" -> "<root of D>/VELTROSA/Tamrix9".
// "\" and "/" both separate; "." parts are dropped and ".." never climbs above the drive's
// folder (Windows stops at a drive's root too); "D:" alone is the drive's folder. A Linux path
// ("/...") comes back as it is, and a relative one with "/" for "\". Raises EInOutError for a
// path on a drive that is not mapped, for a network path ("\\server\share") and for a path from
// the root of no named drive ("\VELTROSA").
QString MapWindowsPath(const QString& APath);

}  // namespace vt::win
