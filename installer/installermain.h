#pragma once
// The installer's entry routine.

#include <functional>

namespace vt {

class TAnaFormF;

// Runs the installer: the units' start-up (the debug trace switch, which SIGUSR1 and SIGUSR2 work
// from now on; the report library check, which ends the program with 100 when the library beside
// it has another version), the settings cache, the application's identity and the version check
// of the own product (which ends a mismatched program), the main window and the message loop.
// AOnMainWindow, when given, is called with the main window once it exists and before the loop
// runs (the end-to-end host drives the window from there). Returns the program's exit code.
int InstallerMain(int argc, char** argv,
                  const std::function<void(TAnaFormF*)>& AOnMainWindow = {});

}  // namespace vt
