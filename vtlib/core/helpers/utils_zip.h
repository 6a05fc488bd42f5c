#pragma once
// TUtils' zip extraction: the update and setup packages are unpacked through it, in the safe form
// of the zip layer (no entry lands outside the folder, one archive writes at most 8 GiB and
// 100,000 entries).

#include <QFlags>
#include <QString>

namespace vt {

// Extraction options of the zip component.
enum TZMExtrOpt {
    ExtrOverWrite = 0x1,  // replace existing files; without it they are left as they are
};
Q_DECLARE_FLAGS(TZMExtrOpts, TZMExtrOpt)
Q_DECLARE_OPERATORS_FOR_FLAGS(TZMExtrOpts)

namespace TUtils {

// Unpacks the entries of AZipFile matching the comma-separated Windows file masks of
// AExtractType (empty: all) into AFolder, keeping the stored folders. False, without touching
// AFolder, when the archive does not exist; otherwise true only when every entry was unpacked
// (or, without ExtrOverWrite, skipped because it existed). Never throws.
bool ZipUnpack(const QString& AZipFile, const QString& AFolder, TZMExtrOpts AOpt = {},
               const QString& AExtractType = QString());
// Why the calling thread's last ZipUnpack failed, led by the entry's name when one entry failed;
// empty after a call that went well.
QString ZipLastError();
// True when the calling thread's last ZipUnpack failed for want of room on the folder's volume
// (refused before writing, or a full disk), not for the archive.
bool ZipLastFailedForSpace();

}  // namespace TUtils
}  // namespace vt
