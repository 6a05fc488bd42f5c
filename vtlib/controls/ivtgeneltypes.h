#pragma once
// The two settings of the helper component that the controls read through their face of it, in a
// header of their own so that the component's own type header can share them without the face.

namespace vt {

// The SQL dialect of the application's database.
enum TDatabaseType { dbtFirebird, dbtSQLServer };
// How child forms are sized.
enum TVtFormGosterimTipi { afgtNull, afgtSigdirBaslikGizle, afgtSigdir, afgtOrjBoyut };

}  // namespace vt
