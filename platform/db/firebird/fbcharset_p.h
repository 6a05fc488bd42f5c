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

// Runs the client library, for the life of the object on this thread, under the C locale's rules
// with UTF-8 for its code set (C.UTF-8), whatever locale the desktop gave the program. The library
// reads its configuration files (plugins.conf, databases.conf) with the C library's case
// functions, which the Turkish locale turns for "i" and "I": it then refuses its own files and no
// database opens. It takes the code set of its first call for the file names it hands the
// operating system, and the program gives it every path, alias, user name and password in UTF-8,
// as the Windows client handed them to the server: under plain C no name with a Turkish letter
// would open. Every entry into the library runs in such a scope, from the first one on. The rest
// of the program keeps the desktop's locale.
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
