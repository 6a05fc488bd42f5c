#pragma once
// Firebird through its client library (libfbclient): what the connection and the server tools
// share of it.
//
// Embedded engine. A database path without a server ("/data/x.fdb", not "host:/data/x.fdb") makes
// libfbclient load the engine plugin (Engine12) into this process; no server, no FIREBIRD
// variable (the library knows its own root) and no security database are needed: the engine
// takes the user name as given (SYSDBA) and ignores the password. The engine keeps its lock files
// in FIREBIRD_LOCK, /tmp/firebird by default; that folder is made by the first user who opens a
// database and closed to others (mode 0770), which PrepareFirebirdEmbedded works around. The
// engine runs as ServerMode Super and opens a file exclusively: a Firebird server, or another
// process, cannot open the same file while this process has it open, and the reverse.
//
// Column descriptions. The connection reads each statement's output descriptor (XSQLDA) for the
// source column of an aliased select item, the character set and the blob subtype, and the system
// tables (RDB$RELATION_FIELDS, RDB$FIELDS, RDB$RELATION_CONSTRAINTS) for precision, NOT NULL and
// the primary key, once per table per connection.

#include "platform/db/dbtextcodec.h"

#include <QString>

#include <cstdint>

namespace vt::db {

// Makes the process ready for the embedded engine; call before the first Firebird connection
// (the IB connections call it themselves). When FIREBIRD_LOCK is unset and /tmp/firebird exists
// but this user may not write there, points FIREBIRD_LOCK at a private folder of this user.
void PrepareFirebirdEmbedded();

// The messages of a Firebird status vector (ISC_STATUS is intptr_t), joined by " - " as the
// client library words them; the texts they carry (an exception's message, a value) are read in
// codec, the set of the attachment that reported them.
QString FirebirdStatusText(const intptr_t* AStatus, const TDbTextCodec& codec = TDbTextCodec());

}  // namespace vt::db
