// Fuzz target of the TJSON parser: arbitrary bytes as UTF-8 text. The parsing error is the
// expected outcome of most inputs; any other exception, a read past the input, or a written text
// that does not read back is reported as a crash.
#include "tests/fuzz/json_fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString fault = vt::fuzz::FuzzJsonInput(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", fault.toUtf8().constData());
        std::abort();
    }
    return 0;
}
