// Fuzz target of the script compiler: arbitrary text is compiled against a small host, and what
// compiles runs under a short time limit. Messages and script errors are the expected outcomes;
// a crash, a sanitizer report or a hang is a fault.
#include "tests/fuzz/scriptfuzzhost.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    vt::script::fuzz::CompileAndRun(text, 20);
    return 0;
}
