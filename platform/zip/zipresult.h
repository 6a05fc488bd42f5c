#pragma once
// What one archive operation did and, when it failed, why.

#include <QString>

namespace vt::zip {

struct TZipResult {
    bool Ok = false;
    // Empty when Ok; otherwise the cause, led by the entry's name when one entry failed
    // ("bin/x.dll: wrong password").
    QString Error;
    int Files = 0;     // files written (extraction) or added (creation)
    int Folders = 0;   // folder entries made or added
    int Skipped = 0;   // existing files left alone because overwriting was off
    qint64 Bytes = 0;  // uncompressed bytes written or added
    // The failure was the target's volume having no room, not the archive.
    bool NoSpace = false;
};

}  // namespace vt::zip
