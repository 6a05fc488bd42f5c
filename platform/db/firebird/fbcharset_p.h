#pragma once
// Where text crosses into the Firebird client library: the attachment's character set, and the
// locale the library runs under. Not part of the public face.

#include "platform/db/dbtextcodec.h"

#include <locale.h>

namespace vt::db {

// The character set ids of the server (RDB$CHARACTER_SETS).
enum TFbCharSetId { fcsNone = 0, fcsOctets = 1, fcsUtf8 = 4, fcsIso8859_1 = 21, fcsIso8859_9 = 39, fcsWin1254 = 55 };

// The id of the set codec stands for.
TFbCharSetId FbCharSetId(const TDbTextCodec& codec);

// Runs the client library, for the life of the object on this thread, under the C locale's rules.
// The library reads its configuration files (plugins.conf, databases.conf) with the C library's
// case functions, which the Turkish locale the program takes on at start turns for "i" and "I":
// it then refuses its own files and no database opens. The rest of the program keeps the locale.
class TFbClientScope {
public:
    TFbClientScope();
    ~TFbClientScope();
    TFbClientScope(const TFbClientScope&) = delete;
    TFbClientScope& operator=(const TFbClientScope&) = delete;

private:
    locale_t FOld;
};

}  // namespace vt::db
