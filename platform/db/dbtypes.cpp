// The shared types are plain declarations; this file gives the library a translation unit of
// its own until the data-set and connection sources arrive.
#include "platform/db/dbtypes.h"
