#pragma once
// Creation of zip archives from files and folders, optionally encrypted with a password.

#include "platform/zip/zipresult.h"

#include <QString>
#include <QStringList>

namespace vt::zip {

enum TZipEncryption {
    zeZipCrypto,  // traditional PKWARE encryption: weak, but every unzip tool reads it
    zeAes128,     // WinZip AES, 128-bit key
    zeAes256,     // WinZip AES, 256-bit key
};

struct TCreateOptions {
    QString Password;                      // empty: no encryption; sent as UTF-8
    TZipEncryption Encryption = zeAes256;  // used only with a password
    // Store the folder names below a listed folder, and its empty folders; without it every file
    // is stored under its bare name.
    bool StoreFolders = true;
    int Level = 6;  // deflate level 1 (fast) to 9 (small)
};

// Adds the listed items to AArchive, which is created when missing; an entry of the same name
// is replaced. An item is a file (stored under its name), a folder (stored under its name with
// everything below it; folder links are not followed) or a file name whose last part holds
// wildcards ("/data/*.txt": the matching files of that folder). Ok only when every item was
// found and the archive was written; a failure leaves an existing archive as it was. Never throws.
TZipResult Create(const QString& AArchive, const QStringList& AItems,
                  const TCreateOptions& AOptions = {});

}  // namespace vt::zip
