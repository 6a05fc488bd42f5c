#pragma once
// The report functions the system adds to the report engine at start-up: the named expression
// LineBreak (a carriage return and a line feed), STRINGREPLACE and YAZIILE.

namespace vt {

// Registers them in the process-wide environment and function library; once per process.
void QRFunctionsStartup();

}  // namespace vt
