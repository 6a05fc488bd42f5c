#pragma once
// Types the filter editors share with the helper component.

namespace vt {

// How a date goes into SQL: as a time stamp, or as a date or a time alone.
enum TFiltreDateType { dtTimeStamp, dtDateOrTime };

}  // namespace vt
