#pragma once
// Extraction of zip archives into a folder, in the safe form: an entry whose name is absolute,
// starts with a drive letter or has a ".." part is refused, symbolic-link entries are refused,
// no file is written through a link that leads outside the target folder, and one archive may
// write only so many bytes and entries. Hostile names, links and the caps are checked before
// anything is written; a later failure (damaged data, wrong password, a full disk) keeps what was
// extracted up to then, never leaves a half-written file, and is reported with the entry's name.
// Before anything is written, the sizes the entries declare are weighed against the free space of
// the target's volume: an archive that would fill it is refused whole (TZipResult::NoSpace); the
// data is still checked against those sizes while it is written.
//
// Password archives are read with the traditional (ZipCrypto) and the WinZip AES methods. AES
// entries are decrypted and authenticated by our own reader (see zipentryreader_p.h), because
// libzip 1.7 fails 7-Zip's AES entries of 20 bytes or more with a false CRC error.

#include "platform/zip/zipresult.h"

#include <QString>
#include <QStringList>

namespace vt::zip {

struct TExtractOptions {
    static constexpr qint64 DefaultMaxTotalBytes = qint64(8) << 30;
    static constexpr qint64 DefaultMaxEntries = 100000;

    bool Overwrite = false;  // replace existing files; without it they are skipped
    bool KeepFolders = true; // recreate the stored folders; without it every file lands in the target
    bool KeepTimes = true;   // give files the modification time stored in the archive
    QString Password;        // for encrypted entries, sent as UTF-8
    qint64 MaxTotalBytes = DefaultMaxTotalBytes;  // uncompressed bytes one call may write
    qint64 MaxEntries = DefaultMaxEntries;        // files and folders one call may make
};

// Extracts the entries of AArchive that match AMasks (Windows wildcards, see MatchesAnyMask;
// empty: all) into ATargetFolder, which is created when missing. Ok only when every selected
// entry was written or, without overwriting, skipped because it existed. Never throws.
TZipResult Extract(const QString& AArchive, const QString& ATargetFolder,
                   const QStringList& AMasks = {}, const TExtractOptions& AOptions = {});

}  // namespace vt::zip
